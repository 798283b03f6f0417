// The loop sets behind pixels.h one by one: the plain and SSE2 ones (pixels.cpp), the AVX2 one (pixels_avx2.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolkit/gfx/pixels.h"

namespace brimto {

const PixelLoops& PlainPixelLoops();
const PixelLoops* Sse2PixelLoops();  // none where the compiler does not target SSE2
const PixelLoops* Avx2PixelLoops();  // none where it is not built or the processor lacks it

// How many pixels come before `out` reaches a boundary of `alignment` bytes (streamed stores need one); the
// whole row where it never does (a pixel that does not start on four bytes).
inline std::size_t PixelsBeforeAligned(const std::uint32_t* out, std::size_t count, std::size_t alignment) {
  const auto misaligned = reinterpret_cast<std::uintptr_t>(out) % alignment;
  if (misaligned % 4 != 0) return count;
  const std::size_t before = misaligned ? (alignment - misaligned) / 4 : 0;
  return before < count ? before : count;
}

}  // namespace brimto
