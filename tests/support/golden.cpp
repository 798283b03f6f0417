// Golden pictures as 16-bit BMP files.
#include "golden.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace brimto {

namespace {
// Appends the low `bytes` bytes of value, least significant first, the byte order of BMP fields:
// Put(v, 0xF800, 4) adds 00 F8 00 00.
void Put(std::vector<std::uint8_t>& v, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) v.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
// The reverse of Put: it starts at the highest byte and shifts down to the one at `at`. It does no
// bounds check, so the caller must know that at + bytes lies within v.
std::uint32_t Get(const std::vector<std::uint8_t>& v, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | v[at + i];
  return value;
}
constexpr std::uint32_t kHeader = 14 + 40 + 12;  // file header, info header, three masks

// A variable that is set but empty counts as unset and gives the fallback.
std::string EnvOr(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}
}  // namespace

// Pixels go out as the low 16 bits of GetPixel without conversion, so the surface must already be
// RGB565 to fit the masks written here.
void SaveRgb565Bmp(const Surface& surface, const std::string& path) {
  const int w = surface.Width(), h = surface.Height();
  // BMP rows are padded to a multiple of four bytes: a width of 3 takes 6 bytes of pixels and
  // gives (6 + 3) / 4 * 4 = 8.
  const std::uint32_t row = static_cast<std::uint32_t>((w * 2 + 3) / 4 * 4);
  std::vector<std::uint8_t> v{'B', 'M'};
  Put(v, kHeader + row * h, 4);
  Put(v, 0, 4);
  Put(v, kHeader, 4);
  Put(v, 40, 4);
  Put(v, static_cast<std::uint32_t>(w), 4);
  Put(v, static_cast<std::uint32_t>(h), 4);  // bottom-up
  Put(v, 1, 2);
  Put(v, 16, 2);
  Put(v, 3, 4);  // bit fields
  Put(v, row * h, 4);
  Put(v, 2835, 4);
  Put(v, 2835, 4);
  Put(v, 0, 4);
  Put(v, 0, 4);
  Put(v, 0xF800, 4);
  Put(v, 0x07E0, 4);
  Put(v, 0x001F, 4);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) Put(v, surface.GetPixel(x, y), 2);
    for (std::uint32_t pad = static_cast<std::uint32_t>(w) * 2; pad < row; ++pad) v.push_back(0);
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
}

std::optional<Surface> LoadRgb565Bmp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::vector<std::uint8_t> v{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The size test must come first: it keeps the Get calls after it, which reach up to byte 65,
  // inside the buffer.
  if (v.size() < kHeader || v[0] != 'B' || v[1] != 'M' || Get(v, 28, 2) != 16 || Get(v, 30, 4) != 3 ||
      Get(v, 54, 4) != 0xF800 || Get(v, 58, 4) != 0x07E0 || Get(v, 62, 4) != 0x001F)
    return std::nullopt;
  const int w = static_cast<int>(Get(v, 18, 4)), h = static_cast<int>(Get(v, 22, 4));
  const std::size_t offset = Get(v, 10, 4);
  const std::size_t row = static_cast<std::size_t>((w * 2 + 3) / 4 * 4);
  if (w <= 0 || h <= 0 || v.size() < offset + row * h) return std::nullopt;
  Surface s(w, h, PixelFormat::RGB565);
  // The file holds the bottom row first, so with h = 48 the surface's row 0 comes from file row
  // 47.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.SetPixel(x, y, Get(v, offset + row * (h - 1 - y) + 2 * x, 2));
  return s;
}

std::string CompareWithGolden(const Surface& actual, const std::string& group, const std::string& name) {
  const std::string golden =
      EnvOr("BRIMTO_SOURCE_DIR", BRIMTO_TEST_SOURCE_DIR) + "/tests/" + group + "/golden/" + name + ".bmp";
  // In this mode nothing is compared: the reference is overwritten and the call reports a match.
  if (EnvOr("BRIMTO_UPDATE_GOLDEN", "") == "1") {
    SaveRgb565Bmp(actual, golden);
    return "";
  }
  const std::optional<Surface> expected = LoadRgb565Bmp(golden);
  // Slashes become underscores so that the name stays one file in the working folder:
  // "headless/field" and "start" give ./headless_field_golden_start_actual.bmp.
  std::string prefix = group;
  for (char& c : prefix)
    if (c == '/') c = '_';
  const std::string actualPath = "./" + prefix + "_golden_" + name + "_actual.bmp";
  if (!expected) {
    SaveRgb565Bmp(actual, actualPath);
    return "no reference picture " + golden +
           " (run with BRIMTO_UPDATE_GOLDEN=1 to make it); actual frame: " + actualPath;
  }
  // The loop below reads both surfaces at the same coordinates, so their sizes must agree first.
  if (expected->Width() != actual.Width() || expected->Height() != actual.Height())
    return "the reference " + golden + " has another size";
  int differing = 0, firstX = -1, firstY = -1;
  // differing++ runs only for unequal pixels and is 0 just once, so firstX and firstY keep the
  // topmost difference, leftmost in its row.
  for (int y = 0; y < actual.Height(); ++y)
    for (int x = 0; x < actual.Width(); ++x)
      if (expected->GetPixel(x, y) != actual.GetPixel(x, y) && differing++ == 0) {
        firstX = x;
        firstY = y;
      }
  if (differing == 0) return "";
  SaveRgb565Bmp(actual, actualPath);
  std::ostringstream text;
  text << differing << " pixels differ from " << golden << ", the first at (" << firstX << ", " << firstY
       << "); actual frame: " << actualPath;
  return text.str();
}

}  // namespace brimto
