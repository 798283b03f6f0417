// Scaling the frame on the processor (whole factors, then linear for the rest), for renderers that would do it slowly.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "toolkit/gfx/pixels.h"
#include "toolkit/gfx/surface.h"

namespace brimto {

// The taps that enlarge frameSize pixels to outSize: nearest-neighbour by wholeFactor, then linear to
// outSize, sampled at pixel centres and clamped at the edges. Where both taps of a blend fall on one
// frame pixel (inside a whole-factor block) the tap is that pixel alone, with weight 0.
std::vector<ScaleTap> SharpBilinearTaps(int outSize, int frameSize, int wholeFactor);

// Scales the top `rows` rows of an RGB565 frame to outWidth x outHeight XRGB8888 pixels at `out` in one pass:
// each frame row is read once, widened and enlarged across (by wholeFactor, then linearly to outWidth where
// that is not yet the width), and each output row is that row or a blend of two of them. At exactly
// wholeFactor times the frame's size it is a nearest-neighbour enlargement.
// Frame rows First to Last, both included; all of them unless told otherwise.
struct FrameRows {
  int First = 0, Last = std::numeric_limits<int>::max();
};
// Output rows Begin up to End, End not included.
struct OutputRows {
  int Begin = 0, End = 0;
};

class FrameScaler {
 public:
  // Only the output rows that show the frame rows `changed` are written (what the scale of an output
  // already holding the frame's other rows needs); they are returned.
  OutputRows Scale(const Surface& frame, int rows, int wholeFactor, int outWidth, int outHeight, void* out,
                   int outPitch, FrameRows changed = {});

 private:
  void Plan(const Surface& frame, int rows, int wholeFactor, int outWidth, int outHeight);
  const std::uint32_t* Row(const Surface& frame, int row);  // frame row `row`, widened and scaled across
  OutputRows RowsShowing(FrameRows changed) const;          // by the taps down
  void ScaleAcross(const std::uint16_t* in, std::uint32_t* out);
  std::vector<ScaleTap> rows_;
  int outWidth_ = 0, outHeight_ = 0, frameWidth_ = 0, frameRows_ = 0, factor_ = 0;
  bool wholeAcross_ = false;  // the width is wholeFactor times the frame's: no blending across
  std::vector<std::uint32_t> widened_;
  ColumnTaps columns_;
  std::vector<std::uint32_t*> enlargedRows_;  // the output rows of one frame row at a whole factor
  // The two frame rows the current output row blends, each at a 64-byte boundary within its store: the
  // vector loads and stores of a row then never straddle two cache lines.
  std::vector<std::uint32_t> scaledStore_[2];
  std::uint32_t* scaled_[2] = {nullptr, nullptr};
  int scaledRow_[2] = {-1, -1};
};

}  // namespace brimto
