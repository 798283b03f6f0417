// Sharp-bilinear scaling of the frame on the processor, for renderers that would filter it slowly.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/surface.h"

// One output column (or row) of a scaled frame: a blend of two frame pixels, `Weight` 256ths of `To`.
struct ScaleTap {
  int From = 0, To = 0;
  int Weight = 0;
  bool operator==(const ScaleTap&) const = default;
};

// The taps that enlarge frameSize pixels to outSize: nearest-neighbour by wholeFactor, then linear to
// outSize, sampled at pixel centres and clamped at the edges. Where both taps of a blend fall on one
// frame pixel (inside a whole-factor block) the tap is that pixel alone, with weight 0.
std::vector<ScaleTap> SharpBilinearTaps(int outSize, int frameSize, int wholeFactor);

// Scales the top `rows` rows of an RGB565 frame to outWidth x outHeight XRGB8888 pixels at `out`.
class SharpBilinearScaler {
 public:
  void Scale(const Surface& frame, int rows, int wholeFactor, int outWidth, int outHeight, void* out, int outPitch);

 private:
  const std::uint32_t* Row(const Surface& frame, int row);  // frame row `row`, widened and scaled across
  std::vector<ScaleTap> columns_, rows_;
  int outWidth_ = 0, outHeight_ = 0, frameWidth_ = 0, frameRows_ = 0, factor_ = 0;
  std::vector<std::uint32_t> widened_, left_, right_;
  std::vector<std::uint16_t> columnWeights_, rowWeight_;
  std::vector<std::uint32_t> scaled_[2];  // the two frame rows the current output row blends
  int scaledRow_[2] = {-1, -1};
};
