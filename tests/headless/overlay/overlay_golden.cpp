// The font behind the overlay's golden pictures, named in their failure messages.
#include "overlay_golden.h"

#include <exception>

#include "scene/overlay.h"
#include "toolkit/gfx/text.h"

namespace brimto {

std::string DescribeOverlayFont() {
  try {
    const FontFace face = ResolveFontFamily(OverlayFontName);
    return face.Family + " (" + face.File + ", face " + std::to_string(face.Index) + ")";
  } catch (const std::exception& e) {
    return e.what();
  }
}

}  // namespace brimto
