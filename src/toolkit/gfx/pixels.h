// The display's hot pixel loops: filling rows, widening RGB565 pixels to XRGB8888 (also enlarged), blending rows.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brimto {

// Sets `count` pixels to `value`.
void FillPixels16(std::uint16_t* pixels, std::size_t count, std::uint16_t value);
void FillPixels32(std::uint32_t* pixels, std::size_t count, std::uint32_t value);

// RGB565 to XRGB8888, each channel widened by repeating its top bits (as SDL's own conversion does).
// SSE2 where the compiler targets it (always on x86-64), the plain loop elsewhere.
void WidenRgb565(const std::uint16_t* in, std::uint32_t* out, std::size_t count);
// The same one pixel at a time: the loop for other processors, and the reference for the fast one.
void WidenRgb565Plain(const std::uint16_t* in, std::uint32_t* out, std::size_t count);

// Widened and enlarged across by a whole factor at once: each pixel becomes `factor` equal pixels in a row
// (count * factor written). The plain variant is the reference.
void WidenRgb565Enlarged(const std::uint16_t* in, std::uint32_t* out, std::size_t count, int factor);
void WidenRgb565EnlargedPlain(const std::uint16_t* in, std::uint32_t* out, std::size_t count, int factor);

// Pixels of a and b mixed channel by channel, w 256ths of b (0..256), rounded: (a(256 - w) + bw + 128) / 256.
void BlendRows(const std::uint32_t* a, const std::uint32_t* b, int w, std::uint32_t* out, std::size_t count);
void BlendRowsPlain(const std::uint32_t* a, const std::uint32_t* b, int w, std::uint32_t* out, std::size_t count);

// For rows written once and not read again by this core (the window's surface): the same pixels as
// WidenRgb565, BlendRows and a plain copy, stored past the cache. FinishStreamedStores orders them before anything
// written after it; call it once the surface is complete.
void WidenRgb565Streamed(const std::uint16_t* in, std::uint32_t* out, std::size_t count);
void BlendRowsStreamed(const std::uint32_t* a, const std::uint32_t* b, int w, std::uint32_t* out, std::size_t count);
void CopyPixelsStreamed(const std::uint32_t* in, std::uint32_t* out, std::size_t count);
// A row widened and doubled across (as WidenRgb565Enlarged by 2) into two rows at once, streamed.
void WidenRgb565DoubledStreamed(const std::uint16_t* in, std::uint32_t* first, std::uint32_t* second,
                                std::size_t count);
void FinishStreamedStores();

}  // namespace brimto
