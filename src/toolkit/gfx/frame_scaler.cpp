// Sharp-bilinear taps and the one-pass scaling of an RGB565 frame to XRGB8888 (across, then down, row by row).
#include "toolkit/gfx/frame_scaler.h"

#include "toolkit/gfx/pixels.h"

#include <algorithm>

namespace brimto {

std::vector<ScaleTap> SharpBilinearTaps(int outSize, int frameSize, int wholeFactor) {
  std::vector<ScaleTap> taps;
  if (outSize <= 0 || frameSize <= 0) return taps;
  const long long n = std::max(1, wholeFactor);
  const long long enlarged = n * frameSize;
  const long long den = 2LL * outSize;
  taps.resize(static_cast<std::size_t>(outSize));
  for (int i = 0; i < outSize; ++i) {
    // The output pixel's centre in the enlarged picture, less half a pixel: (2i + 1) * enlarged / den - 1/2.
    const long long num = (2LL * i + 1) * enlarged - outSize;
    long long at = num / den;
    if (num % den != 0 && num < 0) --at;
    long long frac = num - at * den;
    if (at < 0) at = 0, frac = 0;
    if (at >= enlarged - 1) at = enlarged - 1, frac = 0;
    ScaleTap& t = taps[static_cast<std::size_t>(i)];
    t.From = static_cast<int>(at / n);
    t.To = static_cast<int>(std::min(at + 1, enlarged - 1) / n);
    t.Weight = t.From == t.To ? 0 : static_cast<int>((frac * 256 + den / 2) / den);
    if (t.Weight == 0) t.To = t.From;
  }
  return taps;
}

namespace {

const std::uint16_t* FrameRow(const Surface& frame, int row) {
  return reinterpret_cast<const std::uint16_t*>(static_cast<const std::uint8_t*>(frame.Pixels()) +
                                                static_cast<std::ptrdiff_t>(row) * frame.Pitch());
}

std::uint32_t* OutRow(void* out, int outPitch, int row) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out) +
                                          static_cast<std::ptrdiff_t>(row) * outPitch);
}

}  // namespace

void FrameScaler::Plan(const Surface& frame, int rows, int wholeFactor, int outWidth, int outHeight) {
  outWidth_ = outWidth, outHeight_ = outHeight, frameWidth_ = frame.Width(), frameRows_ = rows;
  factor_ = wholeFactor;
  wholeAcross_ = outWidth == frameWidth_ * std::max(1, wholeFactor);
  rows_ = SharpBilinearTaps(outHeight, rows, wholeFactor);
  columns_ = LayOutColumnTaps(SharpBilinearTaps(outWidth, frameWidth_, wholeFactor));
  widened_.assign(static_cast<std::size_t>(frameWidth_) + kAcrossSpare, 0);
  for (int slot = 0; slot < 2; ++slot) {
    std::vector<std::uint32_t>& store = scaledStore_[slot];
    store.assign(static_cast<std::size_t>(outWidth) + 16, 0);
    const auto misaligned = reinterpret_cast<std::uintptr_t>(store.data()) % 64 / sizeof(std::uint32_t);
    scaled_[slot] = store.data() + (misaligned ? 16 - misaligned : 0);
  }
}

void FrameScaler::ScaleAcross(const std::uint16_t* in, std::uint32_t* out) {
  if (wholeAcross_) {
    WidenRgb565Enlarged(in, out, static_cast<std::size_t>(frameWidth_), factor_);
    return;
  }
  WidenRgb565(in, widened_.data(), static_cast<std::size_t>(frameWidth_));
  ChosenPixelLoops().scaleAcross(widened_.data(), columns_, out);
}

const std::uint32_t* FrameScaler::Row(const Surface& frame, int row) {
  for (int slot = 0; slot < 2; ++slot)
    if (scaledRow_[slot] == row) return scaled_[slot];
  // Rows are asked for top to bottom: the slot of the lower-numbered row is the one to reuse.
  const int slot = scaledRow_[0] < scaledRow_[1] ? 0 : 1;
  ScaleAcross(FrameRow(frame, row), scaled_[slot]);
  scaledRow_[slot] = row;
  return scaled_[slot];
}

OutputRows FrameScaler::Scale(const Surface& frame, int rows, int wholeFactor, int outWidth, int outHeight, void* out,
                              int outPitch, FrameRows changed) {
  if (frame.Format() != PixelFormat::RGB565 || rows <= 0 || outWidth <= 0 || outHeight <= 0) return {};
  rows = std::min(rows, frame.Height());
  wholeFactor = std::max(1, wholeFactor);
  changed.First = std::max(changed.First, 0);
  changed.Last = std::min(changed.Last, rows - 1);
  if (changed.First > changed.Last) return {};
  if (outWidth != outWidth_ || outHeight != outHeight_ || frame.Width() != frameWidth_ || rows != frameRows_ ||
      wholeFactor != factor_)
    Plan(frame, rows, wholeFactor, outWidth, outHeight);
  const auto width = static_cast<std::size_t>(outWidth);
  // Every output row is made in the cache (a scaled row) or straight from two of them, and streamed to the
  // surface, which is written once and read next by the windowing system, not by us.
  if (wholeAcross_ && outHeight == rows * wholeFactor) {
    // A whole factor both ways (1 included): each frame row widened and enlarged straight from the registers
    // into its output rows, with no row made in the cache and copied.
    enlargedRows_.resize(static_cast<std::size_t>(wholeFactor));
    for (int y = changed.First; y <= changed.Last; ++y) {
      for (int k = 0; k < wholeFactor; ++k)
        enlargedRows_[static_cast<std::size_t>(k)] = OutRow(out, outPitch, y * wholeFactor + k);
      WidenRgb565EnlargedStreamed(FrameRow(frame, y), enlargedRows_.data(), wholeFactor,
                                  static_cast<std::size_t>(frameWidth_));
    }
    FinishStreamedStores();
    return {changed.First * wholeFactor, (changed.Last + 1) * wholeFactor};
  }
  scaledRow_[0] = scaledRow_[1] = -1;  // a new frame
  const OutputRows shown = RowsShowing(changed);
  for (int y = shown.Begin; y < shown.End; ++y) {
    const ScaleTap& t = rows_[static_cast<std::size_t>(y)];
    std::uint32_t* dst = OutRow(out, outPitch, y);
    const std::uint32_t* upper = Row(frame, t.From);
    if (!t.Weight) {
      CopyPixelsStreamed(upper, dst, width);
      continue;
    }
    const std::uint32_t* lower = Row(frame, t.To);  // the other slot: `upper` stays where it is
    BlendRowsStreamed(upper, lower, t.Weight, dst, width);
  }
  FinishStreamedStores();
  return shown;
}

OutputRows FrameScaler::RowsShowing(FrameRows changed) const {
  // An output row shows its taps' frame rows, which go down with it (To is From or the row below).
  OutputRows shown{outHeight_, outHeight_};
  for (int y = 0; y < outHeight_; ++y) {
    const ScaleTap& t = rows_[static_cast<std::size_t>(y)];
    if (t.To < changed.First || t.From > changed.Last) continue;
    if (shown.Begin == outHeight_) shown.Begin = y;
    shown.End = y + 1;
  }
  return shown;
}

}  // namespace brimto
