// Byte-exact encoders for the picture files the generator writes: BMP (24, 8 and 4 bits), PNG and text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster.h"

namespace artgen {

using Bytes = std::vector<std::uint8_t>;

// 24 bits per pixel, bottom-up, BI_RGB.
Bytes encodeBmp24(const Image& img);
// Palette-indexed, bottom-up, BI_RGB; bits is 8 or 4, the palette has 2^bits entries.
Bytes encodeBmpIndexed(int width, int height, int bits, const std::vector<std::uint8_t>& indices,
                       const std::vector<Rgb>& palette);
// 8-bit RGB PNG, no row filters, its pixels deflated by zlib at the best level.
Bytes encodePng(const Image& img);

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t adler32(const std::uint8_t* data, std::size_t size);

void writeFile(const std::string& path, const Bytes& bytes);
void writeFile(const std::string& path, const std::string& text);

}  // namespace artgen
