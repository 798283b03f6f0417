// Fuzz target: the record reader over arbitrary bytes, checked against a plain second reading of them.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/textfile.h"
#include "storage/record_file.h"

namespace brimto {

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

// The number a taken word stands for, worked out another way (std::from_chars); none when invalid.
std::optional<std::int32_t> ExpectedNumber(std::string_view word) {
  bool negative = false;
  if (!word.empty() && (word[0] == '+' || word[0] == '-')) {
    negative = word[0] == '-';
    word.remove_prefix(1);
  }
  int base = 10;
  if (word.starts_with("$") || word.starts_with("x") || word.starts_with("X")) {
    base = 16;
    word.remove_prefix(1);
  } else if (word.starts_with("0x") || word.starts_with("0X")) {
    base = 16;
    word.remove_prefix(2);
  }
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
  if (word.empty() || ec != std::errc{} || end != word.data() + word.size()) return std::nullopt;
  const std::uint64_t limit = base == 16 ? 0xFFFFFFFFu : (negative ? 2147483648u : 2147483647u);
  if (value > limit) return std::nullopt;
  auto bits = static_cast<std::uint32_t>(value);
  return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

}  // namespace

}  // namespace brimto

using namespace brimto;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  AnsiString name;
  std::int32_t money = 0;
  const int code = Read(bytes, name, money);

  // Bytes in memory cannot fail to read; only the number can be invalid.
  Require(code == 0 || code == ioInvalidNumeric);

  // The name is line 1 up to its LF, every CR dropped.
  const std::size_t lf = bytes.find('\n');
  std::string line1 = bytes.substr(0, lf);
  line1.erase(std::remove(line1.begin(), line1.end(), '\r'), line1.end());
  Require(name == line1);

  // The number is the first word after line 1: at most 32 characters above code 32.
  std::size_t at = lf == std::string::npos ? bytes.size() : lf + 1;
  while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) <= 32) ++at;
  std::size_t stop = at;
  while (stop < bytes.size() && stop - at < 32 && static_cast<unsigned char>(bytes[stop]) > 32) ++stop;
  if (at == bytes.size()) {
    Require(code == 0 && money == 0);
  } else {
    const auto expected = ExpectedNumber(std::string_view(bytes).substr(at, stop - at));
    Require(expected ? code == 0 && money == *expected : code == ioInvalidNumeric);
  }

  // What was read, written the way the record write writes it, reads back the same.
  if (code == 0) {
    AnsiString again;
    std::int32_t moneyAgain = 0;
    Require(Read(name + "\r\n" + std::to_string(money) + "\r\n", again, moneyAgain) == 0);
    Require(again == name && moneyAgain == money);
  }
  return 0;
}
