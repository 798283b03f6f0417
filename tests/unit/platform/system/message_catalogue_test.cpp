// The .mo reader: msgfmt's layout in both byte orders, what it keeps, and every kind of damaged file.
#include "platform/system/message_catalogue.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace brimto {

namespace {

using Bytes = std::vector<unsigned char>;

// A .mo file as msgfmt lays it out: header, the two tables, then the strings each ended by a NUL.
Bytes MakeMo(const std::vector<std::pair<std::string, std::string>>& entries, bool bigEndian = false,
             std::uint32_t revision = 0) {
  Bytes out;
  // Appends one 32-bit word in the chosen byte order: 0x950412de becomes DE 12 04 95 in
  // little-endian and 95 04 12 DE in big-endian.
  auto word = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      const int shift = bigEndian ? 24 - 8 * i : 8 * i;
      out.push_back(static_cast<unsigned char>(v >> shift));
    }
  };
  const auto n = static_cast<std::uint32_t>(entries.size());
  // The header is seven words, 28 bytes, and each table row is a length and an offset, 8 bytes.
  // With five entries the originals' table starts at 28, the translations' at 68 and the strings
  // at 108.
  const std::uint32_t originals = 28, translations = originals + 8 * n, strings = translations + 8 * n;
  word(0x950412de);
  word(revision);
  word(n);
  word(originals);
  word(translations);
  word(0);
  word(0);
  std::string pool;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> o, t;
  for (const auto& [source, _] : entries) {
    // The length leaves out the closing NUL, and the offset counts from the start of the file. The
    // strings keep the order of the entries, originals first, so the file ends with the NUL of the
    // last translation; the damage cases below rely on that.
    o.push_back({static_cast<std::uint32_t>(source.size()), strings + static_cast<std::uint32_t>(pool.size())});
    pool += source + '\0';
  }
  for (const auto& [_, translation] : entries) {
    t.push_back({static_cast<std::uint32_t>(translation.size()), strings + static_cast<std::uint32_t>(pool.size())});
    pool += translation + '\0';
  }
  for (const auto& [len, off] : o) word(len), word(off);
  for (const auto& [len, off] : t) word(len), word(off);
  out.insert(out.end(), pool.begin(), pool.end());
  return out;
}

// The plural strings need explicit lengths to keep their inner NUL: four and five Cyrillic letters
// of two bytes each, plus the NUL, make 19.
const std::vector<std::pair<std::string, std::string>> kEntries = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"Вы проиграли", "You have lost"},
    {"Ставка:", "Stake:"},
    {std::string("файл\0файлы", 19), std::string("file\0files", 10)},  // a plural entry
    {"нет перевода", ""},
};

TEST(MessageCatalogue, ReadsBothByteOrdersAndKeepsWhatItShould) {
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    MessageCatalogue c;
    // A leftover text shows that a successful load clears the error.
    std::string error = "stale";
    ASSERT_TRUE(c.Load(MakeMo(kEntries, big), error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(c.Find("Вы проиграли"), "You have lost");
    EXPECT_EQ(c.Find("Ставка:"), "Stake:");
    EXPECT_EQ(c.Find("файл"), "file") << "a plural entry gives its singular";
    EXPECT_EQ(c.Find(""), "") << "the header is no message";
    EXPECT_EQ(c.Find("нет перевода"), "") << "an untranslated entry";
    EXPECT_EQ(c.Find("Ставка"), "") << "found whole, not by its start";
    // Five entries less the header and the untranslated one.
    EXPECT_EQ(c.Size(), 3u);
  }
}

// The label of a case is also the text its error must contain, which is why four different kinds
// of damage share the word "outside".
TEST(MessageCatalogue, RefusesDamagedFilesAndKeepsNothingOfThem) {
  const Bytes good = MakeMo(kEntries);
  std::vector<std::pair<std::string, Bytes>> cases;
  cases.push_back({"too short", Bytes(good.begin(), good.begin() + 20)});
  Bytes magic = good;
  // The changed first byte fits the magic number in neither byte order.
  magic[0] ^= 0xFF;
  cases.push_back({"wrong magic number", magic});
  cases.push_back({"unknown revision", MakeMo(kEntries, false, 2u << 16)});
  // The cut takes the NUL of the empty last translation, the plural's closing NUL and the "les"
  // before it.
  cases.push_back({"outside", Bytes(good.begin(), good.end() - 5)});  // the last string cut short
  Bytes count = good;
  // Byte 8 is the low byte of the entry count, so 5 becomes 255; the two tables would then need
  // 4080 bytes in a file of 265.
  count[8] = 0xFF;  // more entries than the tables hold
  cases.push_back({"outside", count});
  Bytes offset = good;
  // The second row of the originals starts at 36 and its offset word at 40; setting the lowest and
  // highest bytes of that word turns 109 into 0x7F0000F0.
  offset[28 + 12] = 0xF0;  // the second original's offset far beyond the end
  offset[28 + 15] = 0x7F;
  cases.push_back({"outside", offset});
  Bytes nul = good;
  nul.back() = 'x';  // the last string without its NUL
  cases.push_back({"outside", nul});
  for (const auto& [why, bytes] : cases) {
    MessageCatalogue c;
    std::string error;
    // The good file is loaded first, so the checks below show that a failed load also empties a
    // catalogue that was filled.
    ASSERT_TRUE(c.Load(good, error));
    EXPECT_FALSE(c.Load(bytes, error)) << why;
    EXPECT_NE(error.find(why), std::string::npos) << why << ": " << error;
    EXPECT_EQ(c.Size(), 0u) << why;
    EXPECT_EQ(c.Find("Вы проиграли"), "") << why;
  }
}

TEST(MessageCatalogue, AnEmptyCatalogueIsACatalogue) {
  MessageCatalogue c;
  std::string error;
  EXPECT_TRUE(c.Load(MakeMo({}), error)) << error;
  EXPECT_EQ(c.Size(), 0u);
}

}  // namespace

}  // namespace brimto
