// The record of the first release (its file at c:\program files, or the copy Windows virtualised) taken
// over when this one has no record file yet: read as the starting record, copied into ours, never written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/textfile.h"
#include "storage/record_file.h"
#include "support/scratch_folder.h"

namespace brimto {

namespace fs = std::filesystem;

namespace {

const std::string kDefaultRecord = "Player\r\n1000\r\n";
const std::string kBoris = "\xC1\xEE\xF0\xE8\xF1\r\n5000\r\n";  // "Борис" in Windows-1251, 5000
const std::string kAnna = "\xC0\xED\xFF\r\n7000\r\n";           // "Аня", 7000

class RecordImport : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ours_ = dir_ / "appdata" / "qumofiles" / "rec.jpg";
    virtualised_ = dir_ / "store" / "qumofiles" / "rec.jpg";
    original_ = dir_ / "program files" / "qumofiles" / "rec.jpg";
  }
  static void Put(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    PutBytes(file, bytes);
  }
  RecordFile Record() const { return RecordFile(ours_, {virtualised_, original_}); }

  fs::path ours_, virtualised_, original_;
};

TEST_F(RecordImport, TheFirstFormerRecordFoundStartsTheGameAndIsCopiedIntoOurs) {
  const struct {
    const char* what;
    std::string virtualised, original;  // empty: no such file
    std::string name;
    std::int32_t money;
    std::string ours;
  } cases[] = {
      {"the original's file", "", kBoris, "\xC1\xEE\xF0\xE8\xF1", 5000, kBoris},
      {"the virtualised copy first", kAnna, kBoris, "\xC0\xED\xFF", 7000, kAnna},
      {"no former file", "", "", "unchanged", 42, kDefaultRecord},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (!c.virtualised.empty()) Put(virtualised_, c.virtualised);
    if (!c.original.empty()) Put(original_, c.original);
    AnsiString name = "unchanged";
    std::int32_t money = 42;
    RecordFile record = Record();
    ASSERT_NO_THROW(record.ReadOrCreate(name, money));
    EXPECT_EQ(name, AnsiString(c.name));
    EXPECT_EQ(money, c.money);
    EXPECT_EQ(Bytes(ours_), c.ours);
    // The former files are only ever read.
    if (!c.virtualised.empty()) {
      EXPECT_EQ(Bytes(virtualised_), c.virtualised);
    }
    if (!c.original.empty()) {
      EXPECT_EQ(Bytes(original_), c.original);
    }
  }
}

TEST_F(RecordImport, OursOnceThereIsTheOnlyOneReadAndWritten) {
  Put(original_, kBoris);
  {
    AnsiString name;
    std::int32_t money = 0;
    RecordFile record = Record();
    record.ReadOrCreate(name, money);
    // A better record later goes into ours alone.
    EXPECT_FALSE(record.Write("\xC0\xED\xFF", 9000));
  }
  EXPECT_EQ(Bytes(ours_), "\xC0\xED\xFF\r\n9000\r\n");
  EXPECT_EQ(Bytes(original_), kBoris);
  // The next start reads ours, not the former one.
  AnsiString name;
  std::int32_t money = 0;
  Record().ReadOrCreate(name, money);
  EXPECT_EQ(name, AnsiString("\xC0\xED\xFF"));
  EXPECT_EQ(money, 9000);
}

TEST_F(RecordImport, ADamagedFormerRecordIsReportedOnceAndLosesNothing) {
  const std::string damaged = "\xC1\xEE\xF0\xE8\xF1\r\nlots\r\n";
  Put(original_, damaged);
  AnsiString name = "unchanged";
  std::int32_t money = 42;
  RecordFile record = Record();
  try {
    record.ReadOrCreate(name, money);
    ADD_FAILURE() << "no error for a damaged former record";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode, ioInvalidNumeric);
    EXPECT_NE(e.Detail.find("program files"), std::string::npos) << e.Detail;
  }
  EXPECT_EQ(name, AnsiString("unchanged"));
  EXPECT_EQ(money, 42);
  EXPECT_EQ(Bytes(original_), damaged);
  // Ours now exists with the defaults, so the next start asks nothing of the damaged file.
  EXPECT_EQ(Bytes(ours_), kDefaultRecord);
  EXPECT_NO_THROW(Record().ReadOrCreate(name, money));
}

}  // namespace

}  // namespace brimto
