// The font lookup seam: a family name the program draws in becomes a font file. Every family stands for
// one of the two Liberation faces the package depends on (fonts-liberation2), named exactly, so a picture
// is the same on every machine whatever else it has installed. Where the system has fontconfig it finds
// that face's file (font_lookup_fontconfig.cpp); elsewhere the files travel in a folder beside the program
// (font_lookup_beside.cpp). The build links one of the two.
#pragma once

#include <filesystem>
#include <string>

namespace brimto {

// A font file and the face in it.
struct FontFace {
  std::string File;    // UTF-8
  int Index = 0;       // face index inside the file
  std::string Family;  // the Liberation family drawn for the name asked for
};

// The face the program draws a family in: "Times New Roman" (the overlay's) in Liberation Serif, "MS Sans
// Serif" (the dialogs') in Liberation Sans, whose widths follow the design fonts', and the two Liberation
// families themselves. Any other name, a generic alias such as "sans-serif" among them, throws
// std::runtime_error naming it: it would pick whatever face a machine prefers.
struct ShippedFont {
  const char* Family;  // the exact family name
  const char* File;    // its regular face's file in fonts-liberation2
};
ShippedFont ShippedFontFor(const std::string& family);

// The file and face of a family's shipped font. Throws std::runtime_error naming the family, the face it
// stands for and the package to install when that face is not there; never another face in its place.
FontFace ResolveFontFamily(const std::string& family);

// The face of a family in a folder of travelling fonts; throws naming the family and the missing file.
FontFace ResolveBesideFont(const std::string& family, const std::filesystem::path& folder);
// The folder the travelling fonts are in: "fonts" beside the executable.
std::filesystem::path FontFolderBesideProgram();

}  // namespace brimto
