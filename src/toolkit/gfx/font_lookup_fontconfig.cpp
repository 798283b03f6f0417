// The font lookup through fontconfig: the file of the exact Liberation face a family stands for.
#include <fontconfig/fontconfig.h>

#include <stdexcept>
#include <string>

#include "toolkit/gfx/font_lookup.h"

namespace brimto {

FontFace ResolveFontFamily(const std::string& family) {
  const ShippedFont font = ShippedFontFor(family);
  const std::string what = "Cannot find the font \"" + family + "\" (" + font.Family + ")";
  static const bool started = FcInit() == FcTrue;
  if (!started) throw std::runtime_error(what + ": fontconfig did not start");

  // Listed, not matched: a match would hand back whatever face the machine's configuration prefers when
  // the family is missing (DejaVu on one machine, another Liberation face on the next), and every picture
  // and box size would follow the machine. The regular upright face of normal width, as the files named in
  // ShippedFont are.
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FONTVERSION, nullptr);
  if (!pattern || !objects) {
    if (pattern) FcPatternDestroy(pattern);
    if (objects) FcObjectSetDestroy(objects);
    throw std::runtime_error(what + ": out of memory");
  }
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.Family));
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);  // sizes are scaled, so bitmap faces will not do
  FcFontSet* faces = FcFontList(nullptr, pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);

  // Where both generations of the Liberation fonts are installed, the newer (fonts-liberation2, which the
  // package depends on) is drawn; the file name breaks a tie, so the choice never follows the listing order.
  FontFace face;
  int bestVersion = -1;
  for (int i = 0; faces && i < faces->nfont; ++i) {
    FcChar8* file = nullptr;
    int version = 0, index = 0;
    if (FcPatternGetString(faces->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
    FcPatternGetInteger(faces->fonts[i], FC_FONTVERSION, 0, &version);
    FcPatternGetInteger(faces->fonts[i], FC_INDEX, 0, &index);
    const std::string name = reinterpret_cast<const char*>(file);
    if (version > bestVersion || (version == bestVersion && name < face.File)) {
      bestVersion = version;
      face = {name, index, font.Family};
    }
  }
  if (faces) FcFontSetDestroy(faces);
  if (face.File.empty())
    throw std::runtime_error(what + ": fontconfig knows no regular " + font.Family +
                             " face; install fonts-liberation2");
  return face;
}

}  // namespace brimto
