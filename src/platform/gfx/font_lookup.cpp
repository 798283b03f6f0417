// The travelling fonts: which Liberation file stands for a family, and where the files are.
#include "platform/gfx/font_lookup.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace brimto {

namespace {

std::string Lower(const std::string& s) {
  std::string lower;
  for (char c : s) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower;
}

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string s = path.u8string();
  return {s.begin(), s.end()};
}

}  // namespace

BesideFont BesideFontFor(const std::string& family) {
  const std::string lower = Lower(family);
  if (lower == "times new roman" || lower == "serif" || lower == "liberation serif")
    return {"LiberationSerif-Regular.ttf", "Liberation Serif"};
  return {"LiberationSans-Regular.ttf", "Liberation Sans"};
}

FontFace ResolveBesideFont(const std::string& family, const std::filesystem::path& folder) {
  const BesideFont font = BesideFontFor(family);
  const std::string file = Utf8(folder / font.File);
  // SDL opens UTF-8 names on every system (wide calls on Windows), as SDL_ttf will.
  SDL_RWops* probe = SDL_RWFromFile(file.c_str(), "rb");
  if (!probe) throw std::runtime_error("Cannot find the font \"" + family + "\": " + file + " is missing");
  SDL_RWclose(probe);
  return {file, 0, font.Family};
}

std::filesystem::path FontFolderBesideProgram() {
  std::filesystem::path folder;
  if (char* base = SDL_GetBasePath()) {
    const std::string utf8 = base;
    SDL_free(base);
    folder = std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
  }
  return folder / "fonts";
}

}  // namespace brimto
