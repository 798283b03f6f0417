// Windows-1251 <-> UTF-8 conversion through SDL's iconv.
#include "platform/system/cp1251.h"

#include <SDL.h>

#include <stdexcept>

namespace {

constexpr const char* kCp1251 = "CP1251";
constexpr const char* kUtf8 = "UTF-8";

// A conversion descriptor of SDL's iconv.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(SDL_iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<SDL_iconv_t>(-1))
      throw std::runtime_error(std::string("No text conversion from ") + from + " to " + to);
  }
  ~Converter() { SDL_iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Appends the conversion of in to out; a byte the converter rejects is skipped. Lengths are explicit
  // (SDL_iconv_string's C-string result loses NUL bytes and is not reliably terminated).
  void Append(std::string_view in, std::string& out) {
    const char* src = in.data();
    std::size_t srcLeft = in.size();
    while (srcLeft > 0) {
      char buffer[256];
      char* dst = buffer;
      std::size_t dstLeft = sizeof buffer;
      const std::size_t rc = SDL_iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, static_cast<std::size_t>(dst - buffer));
      if (rc == SDL_ICONV_EILSEQ) {
        ++src;
        --srcLeft;
      } else if (rc == SDL_ICONV_EINVAL || rc == SDL_ICONV_ERROR) {
        break;  // an incomplete sequence at the end
      }
    }
  }

 private:
  SDL_iconv_t cd_;
};

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at the start of s (RFC 3629: no overlongs, no
// surrogates, nothing above U+10FFFF), or 0 when the first byte does not start one.
std::size_t SequenceLength(std::string_view s) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 < 0x80) return 1;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  const auto b1 = static_cast<unsigned char>(s[1]);
  if (b1 < lo || b1 > hi) return 0;
  for (std::size_t i = 2; i < n; ++i)
    if (!IsContinuation(static_cast<unsigned char>(s[i]))) return 0;
  return n;
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view cp1251) {
  std::string out;
  if (cp1251.empty()) return out;
  out.reserve(cp1251.size() * 2);
  Converter(kUtf8, kCp1251).Append(cp1251, out);
  return out;
}

AnsiString Utf8ToCp1251(std::string_view utf8) {
  // One code point at a time: malformed bytes are dropped one by one, and a character with no
  // Windows-1251 form converts to nothing without disturbing its neighbours.
  AnsiString out;
  if (utf8.empty()) return out;
  out.reserve(utf8.size());
  Converter converter(kCp1251, kUtf8);
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t n = SequenceLength(utf8.substr(i));
    if (n == 0) {
      ++i;
      continue;
    }
    if (n == 1)
      out += utf8[i];  // ASCII, NUL included, is the same in both
    else
      converter.Append(utf8.substr(i, n), out);
    i += n;
  }
  return out;
}
