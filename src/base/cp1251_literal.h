// The program's own texts as Windows-1251 bytes, converted from the UTF-8 of the source at compile time.
#pragma once

#include <cstddef>
#include <string_view>

namespace brimto {

namespace cp1251 {

// Compile-time UTF-8 to Windows-1251 for the program's own texts: ASCII, the Cyrillic
// letters А..я and Ё/ё. Any other character is a build error.
template <std::size_t N>
struct Literal {
  char bytes[N] = {};
  std::size_t size = 0;
  consteval Literal(const char8_t (&utf8)[N]) {
    std::size_t i = 0;
    while (i + 1 < N) {
      const unsigned c = utf8[i];
      if (c < 0x80) {
        bytes[size++] = static_cast<char>(c);
        ++i;
        continue;
      }
      if ((c & 0xE0) != 0xC0 || i + 2 >= N) throw "only two-byte UTF-8 sequences are expected";
      const unsigned cp = ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
      unsigned out = 0;
      if (cp >= 0x410 && cp <= 0x44F)
        out = cp - 0x410 + 0xC0;
      else if (cp == 0x401)
        out = 0xA8;
      else if (cp == 0x451)
        out = 0xB8;
      else
        throw "character without a Windows-1251 form";
      bytes[size++] = static_cast<char>(static_cast<unsigned char>(out));
      i += 2;
    }
  }
  constexpr std::string_view view() const { return {bytes, size}; }
};

}  // namespace cp1251

// A Windows-1251 text written in UTF-8 in the source: CP1251(u8"Ставка:").
#define CP1251(utf8)                                           \
  ([]() -> std::string_view {                                  \
    static constexpr ::brimto::cp1251::Literal literal_{utf8}; \
    return literal_.view();                                    \
  }())

}  // namespace brimto
