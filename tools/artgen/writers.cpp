// Byte-exact encoders for the picture files the generator writes: BMP (24, 8 and 4 bits), PNG and text.
#include "writers.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>

#include <zlib.h>

namespace artgen {

namespace {

// Writes the low byte first whatever the host's byte order, as BMP needs; bits above the lower 16
// are dropped.
void put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void put32(Bytes& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// PNG stores its lengths, sizes and checksums with the high byte first, unlike BMP.
void put32be(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
}

// File header and BITMAPINFOHEADER; `paletteSize` entries of 4 bytes follow them.
Bytes bmpHeaders(int width, int height, int bits, std::uint32_t paletteSize, std::uint32_t imageSize) {
  // Pixels start after both headers and the palette: at byte 54 with no palette, at 1078 with 256
  // entries.
  const std::uint32_t offset = 14 + 40 + paletteSize * 4;
  Bytes out;
  out.push_back('B');
  out.push_back('M');
  put32(out, offset + imageSize);
  put32(out, 0);  // reserved
  put32(out, offset);
  put32(out, 40);
  put32(out, static_cast<std::uint32_t>(width));
  put32(out, static_cast<std::uint32_t>(height));  // positive: rows stored bottom-up
  put16(out, 1);                                   // planes
  put16(out, static_cast<std::uint32_t>(bits));
  put32(out, 0);  // BI_RGB
  put32(out, imageSize);
  put32(out, 2835);  // 72 pixels per inch
  put32(out, 2835);
  put32(out, paletteSize);
  put32(out, 0);  // all colours important
  return out;
}

// BMP rows are padded to a multiple of 4 bytes: 341 pixels at 8 bits take 344 bytes, and 22 pixels
// at 24 bits take 68.
std::uint32_t rowStride(int width, int bits) { return static_cast<std::uint32_t>(((width * bits + 31) / 32) * 4); }

// Built once, on the first call. Each entry is the effect of one byte pushed through the
// bit-reversed CRC-32 polynomial, low bit first.
const std::array<std::uint32_t, 256>& crcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

void pngChunk(Bytes& out, const char* type, const Bytes& data) {
  put32be(out, static_cast<std::uint32_t>(data.size()));
  // The checksum covers the type and the data but not the length, so those two are joined before
  // it is computed. The type must supply four characters.
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  put32be(out, crc32(body.data(), body.size()));
}

}  // namespace

Bytes encodeBmp24(const Image& img) {
  const std::uint32_t stride = rowStride(img.width(), 24);
  Bytes out = bmpHeaders(img.width(), img.height(), 24, 0, stride * static_cast<std::uint32_t>(img.height()));
  // Runs from the last row to the first, to match the positive height in the header.
  for (int y = img.height() - 1; y >= 0; --y) {
    std::uint32_t written = 0;
    for (int x = 0; x < img.width(); ++x) {
      const Rgb& p = img.at(x, y);
      out.push_back(p.b);
      out.push_back(p.g);
      out.push_back(p.r);
      written += 3;
    }
    for (; written < stride; ++written) out.push_back(0);
  }
  return out;
}

Bytes encodeBmpIndexed(int width, int height, int bits, const std::vector<std::uint8_t>& indices,
                       const std::vector<Rgb>& palette) {
  if (bits != 8 && bits != 4) throw std::invalid_argument("indexed BMP needs 8 or 4 bits");
  const std::uint32_t entries = 1u << bits;
  // The palette must be full, 256 or 16 colours, because the header announces exactly that many
  // entries; a shorter one has to be filled up by the caller.
  if (palette.size() != entries || indices.size() != static_cast<std::size_t>(width) * height) {
    throw std::invalid_argument("indexed BMP: palette or pixel count does not match");
  }
  const std::uint32_t stride = rowStride(width, bits);
  Bytes out = bmpHeaders(width, height, bits, entries, stride * static_cast<std::uint32_t>(height));
  for (const Rgb& c : palette) {
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
  for (int y = height - 1; y >= 0; --y) {
    // The zeros serve as row padding and also give the 4-bit case an empty byte to OR its two
    // halves into.
    Bytes row(stride, 0);
    for (int x = 0; x < width; ++x) {
      const std::uint8_t v = indices[static_cast<std::size_t>(y) * width + x];
      // This can only trigger at 4 bits, since a byte never exceeds 255.
      if (v >= entries) throw std::invalid_argument("indexed BMP: index beyond the palette");
      if (bits == 8) {
        row[x] = v;
      } else {
        // Neighbouring indices 3 and 10 share the byte 0x3A.
        row[x / 2] = static_cast<std::uint8_t>(row[x / 2] | (x % 2 == 0 ? v << 4 : v));  // high nibble first
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// Inverting on the way in and out lets an earlier result be passed as crc to continue over more
// data; empty data returns crc unchanged. Inside this namespace the name hides zlib's own crc32.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
  std::uint32_t c = crc ^ 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) c = crcTable()[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t a = 1, b = 0;
  for (std::size_t i = 0; i < size; ++i) {
    // Reducing both sums at every byte keeps each within 16 bits, so they fit the packed result.
    // No data gives 1.
    a = (a + data[i]) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

Bytes encodePng(const Image& img) {
  Bytes raw;  // each row: filter type 0, then R, G, B
  for (int y = 0; y < img.height(); ++y) {
    raw.push_back(0);
    for (int x = 0; x < img.width(); ++x) {
      raw.push_back(img.at(x, y).r);
      raw.push_back(img.at(x, y).g);
      raw.push_back(img.at(x, y).b);
    }
  }
  // zlib at its best level; the result depends only on the bytes and the level, so every run writes the same.
  uLongf zSize = compressBound(static_cast<uLong>(raw.size()));
  // The buffer has zlib's worst-case size; compress2 then overwrites zSize with the real length,
  // and the resize below cuts off the unused tail.
  Bytes z(zSize);
  if (compress2(z.data(), &zSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("zlib could not compress a PNG's pixels");
  }
  z.resize(zSize);

  Bytes out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes ihdr;
  put32be(ihdr, static_cast<std::uint32_t>(img.width()));
  put32be(ihdr, static_cast<std::uint32_t>(img.height()));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, truecolour, deflate, adaptive filter, no interlace
  // PNG requires IHDR first and IEND last; all the pixels go into a single IDAT between them.
  pngChunk(out, "IHDR", ihdr);
  pngChunk(out, "IDAT", z);
  pngChunk(out, "IEND", {});
  return out;
}

void writeFile(const std::string& path, const Bytes& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // One test covers opening and writing, because writing to a stream that failed to open leaves it
  // in a failed state.
  if (!f) throw std::runtime_error("cannot write " + path);
}

// The text goes through the binary writer, so line ends reach the file unchanged on every
// platform.
void writeFile(const std::string& path, const std::string& text) { writeFile(path, Bytes(text.begin(), text.end())); }

}  // namespace artgen
