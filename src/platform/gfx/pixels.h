// The back surface's hot pixel loops: filling rows and widening RGB565 pixels to XRGB8888.
#pragma once

#include <cstddef>
#include <cstdint>

// Sets `count` pixels to `value`.
void FillPixels16(std::uint16_t* pixels, std::size_t count, std::uint16_t value);
void FillPixels32(std::uint32_t* pixels, std::size_t count, std::uint32_t value);

// RGB565 to XRGB8888, each channel widened by repeating its top bits (as SDL's own conversion does).
// SSE2 where the compiler targets it (always on x86-64), the plain loop elsewhere.
void WidenRgb565(const std::uint16_t* in, std::uint32_t* out, std::size_t count);
// The same one pixel at a time: the loop for other processors, and the reference for the fast one.
void WidenRgb565Plain(const std::uint16_t* in, std::uint32_t* out, std::size_t count);
