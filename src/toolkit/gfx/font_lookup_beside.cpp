// The font lookup without fontconfig: the Liberation fonts in the fonts folder beside the program.
#include "toolkit/gfx/font_lookup.h"

namespace brimto {

FontFace ResolveFontFamily(const std::string& family) { return ResolveBesideFont(family, FontFolderBesideProgram()); }

}  // namespace brimto
