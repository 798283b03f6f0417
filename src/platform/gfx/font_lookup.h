// The font lookup seam: a family name becomes a font file. Where the system has fontconfig it picks
// (font_lookup_fontconfig.cpp); elsewhere the Liberation fonts travel in a folder beside the program
// (font_lookup_beside.cpp). The build links one of the two.
#pragma once

#include <filesystem>
#include <string>

namespace brimto {

// A font file and the face in it.
struct FontFace {
  std::string File;    // UTF-8
  int Index = 0;       // face index inside the file
  std::string Family;  // the family chosen for the name asked for
};

// The face for a family name (substitutions included: "Times New Roman" becomes Liberation Serif where
// the real font is absent). Throws std::runtime_error naming the family.
FontFace ResolveFontFamily(const std::string& family);

// The fonts that travel with the program: the serif for the serif families the game asks for
// ("Times New Roman", "serif"), the sans (whose widths follow Arial's) for every other.
struct BesideFont {
  const char* File;
  const char* Family;
};
BesideFont BesideFontFor(const std::string& family);
// The face of a family in a folder of travelling fonts; throws naming the family and the missing file.
FontFace ResolveBesideFont(const std::string& family, const std::filesystem::path& folder);
// The folder the travelling fonts are in: "fonts" beside the executable.
std::filesystem::path FontFolderBesideProgram();

}  // namespace brimto
