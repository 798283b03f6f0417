// Golden pictures: 16-bit (RGB565) surfaces stored as BMP files and compared pixel by pixel.
#pragma once

#include <optional>
#include <string>

#include "toolkit/gfx/surface.h"

namespace brimto {

// Writes an RGB565 surface as a 16-bit BMP with 5-6-5 bit fields.
void SaveRgb565Bmp(const Surface& surface, const std::string& path);
// Reads a file written by SaveRgb565Bmp; nothing when it is missing or of another kind.
std::optional<Surface> LoadRgb565Bmp(const std::string& path);

// Compares `actual` with <group>/golden/<name>.bmp, group being a folder of tests/ such as "headless/field".
// With BRIMTO_UPDATE_GOLDEN=1 it rewrites the reference instead. Returns an empty text on a match, else
// what differs (the actual frame is then written into the working folder for a look).
std::string CompareWithGolden(const Surface& actual, const std::string& group, const std::string& name);

}  // namespace brimto
