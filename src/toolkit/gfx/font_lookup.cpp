// Which Liberation face stands for a family, and the travelling fonts' files and folder.
#include "toolkit/gfx/font_lookup.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace brimto {

namespace {

// Folds only ASCII A to Z, whatever the locale; the bytes of multi-byte UTF-8 characters pass
// through unchanged.
std::string Lower(const std::string& s) {
  std::string lower;
  for (char c : s) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower;
}

// u8string() yields char8_t units, a type of their own in C++20, so they are copied one by one
// into a plain string.
std::string Utf8(const std::filesystem::path& path) {
  const std::u8string s = path.u8string();
  return {s.begin(), s.end()};
}

}  // namespace

ShippedFont ShippedFontFor(const std::string& family) {
  // Only the argument is lowered before the comparison, so an entry spelt with a capital could
  // never match. The pointers handed back are to string literals and stay valid for the whole run.
  static constexpr struct {
    const char* name;  // lower case
    ShippedFont font;
  } kFaces[] = {
      {"times new roman", {"Liberation Serif", "LiberationSerif-Regular.ttf"}},
      {"liberation serif", {"Liberation Serif", "LiberationSerif-Regular.ttf"}},
      {"ms sans serif", {"Liberation Sans", "LiberationSans-Regular.ttf"}},
      {"liberation sans", {"Liberation Sans", "LiberationSans-Regular.ttf"}},
  };
  const std::string lower = Lower(family);
  for (const auto& f : kFaces)
    if (lower == f.name) return f.font;
  throw std::runtime_error("No font for the family \"" + family +
                           "\": the program draws Times New Roman in Liberation Serif and MS Sans Serif in "
                           "Liberation Sans, and no other family");
}

FontFace ResolveBesideFont(const std::string& family, const std::filesystem::path& folder) {
  const ShippedFont font = ShippedFontFor(family);
  const std::string file = Utf8(folder / font.File);
  // SDL opens UTF-8 names on every system (wide calls on Windows), as SDL_ttf will.
  SDL_RWops* probe = SDL_RWFromFile(file.c_str(), "rb");
  // The probe only shows that the file opens; the caller gets its path, not the handle.
  if (!probe)
    throw std::runtime_error("Cannot find the font \"" + family + "\" (" + font.Family + "): " + file + " is missing");
  SDL_RWclose(probe);
  return {file, 0, font.Family};
}

std::filesystem::path FontFolderBesideProgram() {
  std::filesystem::path folder;
  // SDL allocates this string, so it is copied and then released with SDL_free. On null the folder
  // stays empty and the result is the relative path "fonts".
  if (char* base = SDL_GetBasePath()) {
    const std::string utf8 = base;
    SDL_free(base);
    // Going through u8string makes the path read the bytes as UTF-8; Windows would take a plain
    // string in its ANSI code page.
    folder = std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
  }
  return folder / "fonts";
}

}  // namespace brimto
