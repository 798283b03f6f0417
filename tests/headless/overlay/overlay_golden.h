// The font the overlay's golden pictures were made with.
#pragma once

#include <string>

namespace brimto {

// The font file the overlay's texts come from, for a failure message: the pictures hold its glyphs.
std::string DescribeOverlayFont();

}  // namespace brimto
