// The display's hot pixel loops: filling rows, widening RGB565 pixels to XRGB8888 (also enlarged), blending rows
// and scaling them across, each in the widest instruction set the processor has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace brimto {

// Sets `count` pixels to `value`.
void FillPixels16(std::uint16_t* pixels, std::size_t count, std::uint16_t value);
void FillPixels32(std::uint32_t* pixels, std::size_t count, std::uint32_t value);

// RGB565 to XRGB8888, each channel widened by repeating its top bits (as SDL's own conversion does).
void WidenRgb565(const std::uint16_t* in, std::uint32_t* out, std::size_t count);
// The same one pixel at a time: the loop for other processors, and the reference for the fast ones.
void WidenRgb565Plain(const std::uint16_t* in, std::uint32_t* out, std::size_t count);

// Widened and enlarged across by a whole factor at once: each pixel becomes `factor` equal pixels in a row
// (count * factor written). The plain variant is the reference.
void WidenRgb565Enlarged(const std::uint16_t* in, std::uint32_t* out, std::size_t count, int factor);
void WidenRgb565EnlargedPlain(const std::uint16_t* in, std::uint32_t* out, std::size_t count, int factor);

// Pixels of a and b mixed channel by channel, w 256ths of b (0..256), rounded: (a(256 - w) + bw + 128) / 256.
// The plain loop, the reference for the others.
void BlendRowsPlain(const std::uint32_t* a, const std::uint32_t* b, int w, std::uint32_t* out, std::size_t count);

// For rows written once and not read again by this core (the window's surface), stored past the cache:
// BlendRowsPlain's pixels, a plain copy, and a row widened and enlarged across by `factor` into each of the
// `factor` rows at `rows` (a frame row enlarged by a whole factor both ways; 1 is the row widened).
// FinishStreamedStores orders them before anything written after it; call it once the surface is complete.
void BlendRowsStreamed(const std::uint32_t* a, const std::uint32_t* b, int w, std::uint32_t* out, std::size_t count);
void CopyPixelsStreamed(const std::uint32_t* in, std::uint32_t* out, std::size_t count);
void WidenRgb565EnlargedStreamed(const std::uint16_t* in, std::uint32_t* const* rows, int factor, std::size_t count);
void FinishStreamedStores();

// One output column (or row) of a scaled frame: a blend of two frame pixels, `Weight` 256ths of `To`.
struct ScaleTap {
  int From = 0, To = 0;
  int Weight = 0;
  bool operator==(const ScaleTap&) const = default;
};

// The output columns of a row scaled across, laid out once for each loop below. Every tap's To is its From or
// From + 1. The loops may read kAcrossSpare widened pixels past the frame's width (they never show).
inline constexpr std::size_t kAcrossSpare = 8;
struct ColumnTaps {
  std::vector<std::int32_t> from, to;
  std::vector<std::uint16_t> weights;
  // For each group of four columns, two vectors of eight 16-bit lanes: columns 0 and 1's weights (four lanes
  // each), then 2 and 3's.
  std::vector<std::uint16_t> pairWeights;
  // For each group of eight columns: the first widened pixel it reads, then which of the eight from there each
  // column mixes (eight 32-bit picks of the left pixels, eight of the right: lane permutations), and its
  // weights times 128 in two vectors of sixteen 16-bit lanes laid out as a 256-bit unpack leaves them
  // (columns 0, 1, 4, 5; then 2, 3, 6, 7).
  // groupsFit says every group reads within eight pixels (a row enlarged, not reduced).
  std::vector<std::int32_t> groupStart;
  std::vector<std::int32_t> groupPicks;
  std::vector<std::int16_t> groupWeights;
  bool groupsFit = false;
};
ColumnTaps LayOutColumnTaps(std::span<const ScaleTap> taps);

// The loops of one instruction set, all giving exactly the pixels of the plain ones. The functions above run
// the chosen set's.
struct PixelLoops {
  const char* name;
  void (*widen)(const std::uint16_t* in, std::uint32_t* out, std::size_t count);
  void (*widenEnlarged)(const std::uint16_t* in, std::uint32_t* out, std::size_t count, int factor);
  void (*blendRowsStreamed)(const std::uint32_t* a, const std::uint32_t* b, int w, std::uint32_t* out,
                            std::size_t count);
  void (*copyStreamed)(const std::uint32_t* in, std::uint32_t* out, std::size_t count);
  void (*widenEnlargedStreamed)(const std::uint16_t* in, std::uint32_t* const* rows, int factor, std::size_t count);
  // A widened row (with kAcrossSpare pixels to spare) scaled across to taps.from.size() pixels.
  void (*scaleAcross)(const std::uint32_t* widened, const ColumnTaps& taps, std::uint32_t* out);
};

// Every set this processor runs, the plain one first; the last is the one chosen, once, for the functions above.
std::span<const PixelLoops* const> PixelPaths();
const PixelLoops& ChosenPixelLoops();

}  // namespace brimto
