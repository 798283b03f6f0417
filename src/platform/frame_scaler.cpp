// Sharp-bilinear taps and the two-pass (across, then down) scaling of an RGB565 frame to XRGB8888.
#include "platform/frame_scaler.h"

#include <algorithm>
#include <cstring>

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

// Each channel widened by repeating its top bits.
inline std::uint32_t Widen(std::uint16_t p) {
  const std::uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
  return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

// a and b mixed per channel, w 256ths of b, rounded; w = 0 gives a exactly.
inline std::uint32_t Blend(std::uint32_t a, std::uint32_t b, int w) {
  const std::uint32_t wb = static_cast<std::uint32_t>(w), wa = 256 - wb;
  const std::uint32_t rb = (((a & 0xFF00FFu) * wa + (b & 0xFF00FFu) * wb + 0x800080u) >> 8) & 0xFF00FFu;
  const std::uint32_t g = (((a & 0x00FF00u) * wa + (b & 0x00FF00u) * wb + 0x008000u) >> 8) & 0x00FF00u;
  return rb | g;
}

// Two rows mixed byte by byte, the same rounding as Blend; written so the compiler can do it 16 bytes at a time.
void BlendRows(const std::uint8_t* __restrict a, const std::uint8_t* __restrict b, std::uint8_t* __restrict out,
               std::size_t bytes, int w) {
  const auto wb = static_cast<std::uint16_t>(w), wa = static_cast<std::uint16_t>(256 - w);
  for (std::size_t i = 0; i < bytes; ++i)
    out[i] = static_cast<std::uint8_t>((a[i] * wa + b[i] * wb + 128) >> 8);
}

}  // namespace

const std::uint32_t* SharpBilinearScaler::Row(const Surface& frame, int row) {
  for (int slot = 0; slot < 2; ++slot)
    if (scaledRow_[slot] == row) return scaled_[slot].data();
  // Rows are asked for top to bottom: the slot of the lower-numbered row is the one to reuse.
  const int slot = scaledRow_[0] < scaledRow_[1] ? 0 : 1;
  const auto* in = reinterpret_cast<const std::uint16_t*>(static_cast<const std::uint8_t*>(frame.Pixels()) +
                                                          static_cast<std::ptrdiff_t>(row) * frame.Pitch());
  for (int x = 0; x < frameWidth_; ++x) widened_[static_cast<std::size_t>(x)] = Widen(in[x]);
  std::uint32_t* out = scaled_[slot].data();
  const std::uint32_t* wide = widened_.data();
  const ScaleTap* taps = columns_.data();
  for (int x = 0; x < outWidth_; ++x) out[x] = Blend(wide[taps[x].From], wide[taps[x].To], taps[x].Weight);
  scaledRow_[slot] = row;
  return out;
}

void SharpBilinearScaler::Scale(const Surface& frame, int rows, int wholeFactor, int outWidth, int outHeight,
                                void* out, int outPitch) {
  if (frame.Format() != PixelFormat::RGB565 || rows <= 0 || outWidth <= 0 || outHeight <= 0) return;
  rows = std::min(rows, frame.Height());
  if (outWidth != outWidth_ || outHeight != outHeight_ || frame.Width() != frameWidth_ || rows != frameRows_ ||
      wholeFactor != factor_) {
    outWidth_ = outWidth, outHeight_ = outHeight, frameWidth_ = frame.Width(), frameRows_ = rows;
    factor_ = wholeFactor;
    columns_ = SharpBilinearTaps(outWidth, frameWidth_, wholeFactor);
    rows_ = SharpBilinearTaps(outHeight, rows, wholeFactor);
    widened_.assign(static_cast<std::size_t>(frameWidth_), 0);
    for (auto& s : scaled_) s.assign(static_cast<std::size_t>(outWidth), 0);
  }
  scaledRow_[0] = scaledRow_[1] = -1;  // a new frame
  for (int y = 0; y < outHeight; ++y) {
    const ScaleTap& t = rows_[static_cast<std::size_t>(y)];
    auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out) + static_cast<std::ptrdiff_t>(y) * outPitch);
    const std::uint32_t* upper = Row(frame, t.From);
    if (!t.Weight) {
      std::memcpy(dst, upper, static_cast<std::size_t>(outWidth) * sizeof(std::uint32_t));
      continue;
    }
    const std::uint32_t* lower = Row(frame, t.To);  // the other slot: `upper` stays where it is
    BlendRows(reinterpret_cast<const std::uint8_t*>(upper), reinterpret_cast<const std::uint8_t*>(lower),
              reinterpret_cast<std::uint8_t*>(dst), static_cast<std::size_t>(outWidth) * sizeof(std::uint32_t),
              t.Weight);
  }
}
