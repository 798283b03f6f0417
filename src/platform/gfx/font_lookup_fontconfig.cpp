// The font lookup through fontconfig: a family name becomes the file and face fontconfig picks for it.
#include <fontconfig/fontconfig.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gfx/font_lookup.h"

namespace brimto {

namespace {

// Families to try after a design family that fontconfig cannot offer. "MS Sans Serif" is a raster
// font; its outline successor is Microsoft Sans Serif, whose widths Arial (and so Liberation Sans)
// follow closely. Left to fontconfig alone it becomes a much wider sans, and the about box's
// two-line instruction would need three.
std::vector<std::string> FallbackFamilies(const std::string& family) {
  std::string lower;
  for (char c : family) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower == "ms sans serif") return {"Microsoft Sans Serif", "Arial"};
  return {};
}

}  // namespace

FontFace ResolveFontFamily(const std::string& family) {
  static const bool started = FcInit() == FcTrue;
  if (!started) throw std::runtime_error("Cannot find the font \"" + family + "\": fontconfig did not start");

  FcPattern* pattern = FcPatternCreate();
  if (!pattern) throw std::runtime_error("Cannot find the font \"" + family + "\": out of memory");
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  for (const std::string& fallback : FallbackFamilies(family))
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(fallback.c_str()));
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);  // sizes are scaled, so bitmap faces will not do
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) throw std::runtime_error("Cannot find the font \"" + family + "\": no font matches");

  FontFace face;
  FcChar8* file = nullptr;
  FcChar8* chosen = nullptr;
  int index = 0;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
    face.File = reinterpret_cast<const char*>(file);
  if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face.Index = index;
  if (FcPatternGetString(match, FC_FAMILY, 0, &chosen) == FcResultMatch && chosen)
    face.Family = reinterpret_cast<const char*>(chosen);
  FcPatternDestroy(match);
  if (face.File.empty()) throw std::runtime_error("Cannot find the font \"" + family + "\": the match has no file");
  return face;
}

}  // namespace brimto
