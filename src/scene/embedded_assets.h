// The pictures built into the program: each assets/<name>.bmp as bytes, found by its file name.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace brimto {

struct EmbeddedAsset {
  std::string_view Name;  // the file name without ".bmp", as spelled in assets/
  const unsigned char* Data;
  std::size_t Size;
};

// Every embedded file, sorted by name (generated at build time).
std::span<const EmbeddedAsset> EmbeddedAssets();
// The file with exactly this name; nullptr when there is none.
const EmbeddedAsset* FindEmbeddedAsset(std::string_view name);

}  // namespace brimto
