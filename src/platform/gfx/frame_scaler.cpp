// Sharp-bilinear taps and the two-pass (across, then down) scaling of an RGB565 frame to XRGB8888.
#include "platform/gfx/frame_scaler.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Pixels of a and b mixed channel by channel with the same rounding as Blend, weights[i] 256ths of b[i]:
// four pixels at a time with SSE2 (every x86-64), the rest one by one. a * (256 - w) + b * w + 128 stays
// below 65536, so 16-bit lanes hold it.
void BlendPixels(const std::uint32_t* a, const std::uint32_t* b, const std::uint16_t* weights, std::uint32_t* out,
                 std::size_t count) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256), half = _mm_set1_epi16(128);
  // Each pixel's weight in all four of its 16-bit lanes.
  auto lanes = [](const std::uint16_t* w) {
    return _mm_set_epi16(static_cast<short>(w[1]), static_cast<short>(w[1]), static_cast<short>(w[1]),
                         static_cast<short>(w[1]), static_cast<short>(w[0]), static_cast<short>(w[0]),
                         static_cast<short>(w[0]), static_cast<short>(w[0]));
  };
  auto mix = [&](__m128i xa, __m128i xb, __m128i wb) {
    const __m128i wa = _mm_sub_epi16(full, wb);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(xa, wa), _mm_mullo_epi16(xb, wb)), half), 8);
  };
  for (; i + 4 <= count; i += 4) {
    const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    const __m128i lo = mix(_mm_unpacklo_epi8(pa, zero), _mm_unpacklo_epi8(pb, zero), lanes(weights + i));
    const __m128i hi = mix(_mm_unpackhi_epi8(pa, zero), _mm_unpackhi_epi8(pb, zero), lanes(weights + i + 2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < count; ++i) out[i] = Blend(a[i], b[i], weights[i]);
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
  // Each output pixel's two frame pixels side by side, then all of them mixed at once.
  const std::uint32_t* wide = widened_.data();
  const ScaleTap* taps = columns_.data();
  for (int x = 0; x < outWidth_; ++x) {
    left_[static_cast<std::size_t>(x)] = wide[taps[x].From];
    right_[static_cast<std::size_t>(x)] = wide[taps[x].To];
  }
  std::uint32_t* out = scaled_[slot].data();
  BlendPixels(left_.data(), right_.data(), columnWeights_.data(), out, static_cast<std::size_t>(outWidth_));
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
    left_.assign(static_cast<std::size_t>(outWidth), 0);
    right_.assign(static_cast<std::size_t>(outWidth), 0);
    columnWeights_.resize(static_cast<std::size_t>(outWidth));
    for (int x = 0; x < outWidth; ++x)
      columnWeights_[static_cast<std::size_t>(x)] = static_cast<std::uint16_t>(columns_[static_cast<std::size_t>(x)].Weight);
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
    rowWeight_.assign(static_cast<std::size_t>(outWidth), static_cast<std::uint16_t>(t.Weight));
    BlendPixels(upper, lower, rowWeight_.data(), dst, static_cast<std::size_t>(outWidth));
  }
}
