// Fuzz target: the record reader over arbitrary bytes, checked against what the two lines must give.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/textfile.h"
#include "storage/record_file.h"

namespace {

// Reads a record from bytes; gives the error code, 0 when none.
int Read(const std::string& bytes, AnsiString& name, std::int32_t& money) {
  TextFile file;
  file.OpenReadBytes(bytes);
  try {
    ReadRecord(file, name, money);
  } catch (const EInOutError& e) {
    return e.ErrorCode;
  }
  return 0;
}

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  AnsiString name;
  std::int32_t money = 0;
  const int code = Read(bytes, name, money);

  // Bytes in memory cannot fail to read; only the number can be invalid.
  Require(code == 0 || code == ioInvalidNumeric);

  // The name is line 1 up to its LF, every CR dropped.
  std::string line1 = bytes.substr(0, bytes.find('\n'));
  line1.erase(std::remove(line1.begin(), line1.end(), '\r'), line1.end());
  Require(name == line1);

  // What was read, written the way the record write writes it, reads back the same.
  if (code == 0) {
    AnsiString again;
    std::int32_t moneyAgain = 0;
    Require(Read(name + "\r\n" + std::to_string(money) + "\r\n", again, moneyAgain) == 0);
    Require(again == name && moneyAgain == money);
  }
  return 0;
}
