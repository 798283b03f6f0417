// Sharp-bilinear taps and the one-pass scaling of an RGB565 frame to XRGB8888 (across, then down, row by row).
#include "toolkit/gfx/frame_scaler.h"

#include "toolkit/gfx/pixels.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// a and b mixed per channel, w 256ths of b, rounded; w = 0 gives a exactly.
inline std::uint32_t Blend(std::uint32_t a, std::uint32_t b, int w) {
  const std::uint32_t wb = static_cast<std::uint32_t>(w), wa = 256 - wb;
  const std::uint32_t rb = (((a & 0xFF00FFu) * wa + (b & 0xFF00FFu) * wb + 0x800080u) >> 8) & 0xFF00FFu;
  const std::uint32_t g = (((a & 0x00FF00u) * wa + (b & 0x00FF00u) * wb + 0x008000u) >> 8) & 0x00FF00u;
  return rb | g;
}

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
  const std::vector<ScaleTap> columns = SharpBilinearTaps(outWidth, frameWidth_, wholeFactor);
  from_.resize(static_cast<std::size_t>(outWidth));
  to_.resize(static_cast<std::size_t>(outWidth));
  weights_.resize(static_cast<std::size_t>(outWidth));
  // For each group of four output pixels, four vectors of eight 16-bit lanes: pixels 0 and 1's weights of
  // the left pixel (256 - w, four lanes each), then of the right (w), then the same for pixels 2 and 3.
  weightLanes_.assign((static_cast<std::size_t>(outWidth) + 3) / 4 * 32, 0);
  for (std::size_t x = 0; x < columns.size(); ++x) {
    from_[x] = columns[x].From;
    to_[x] = columns[x].To;
    weights_[x] = static_cast<std::uint16_t>(columns[x].Weight);
    const std::size_t group = x / 4 * 32, pixel = x % 4, half = pixel / 2 * 16, lane = pixel % 2 * 4;
    for (std::size_t k = 0; k < 4; ++k) {
      weightLanes_[group + half + lane + k] = static_cast<std::uint16_t>(256 - columns[x].Weight);
      weightLanes_[group + half + 8 + lane + k] = static_cast<std::uint16_t>(columns[x].Weight);
    }
  }
  widened_.assign(static_cast<std::size_t>(frameWidth_) + 1, 0);  // one to spare: the pair load past the end
  for (auto& s : scaled_) s.assign(static_cast<std::size_t>(outWidth), 0);
}

void FrameScaler::ScaleAcross(const std::uint16_t* in, std::uint32_t* out) {
  if (wholeAcross_) {
    WidenRgb565Enlarged(in, out, static_cast<std::size_t>(frameWidth_), factor_);
    return;
  }
  WidenRgb565(in, widened_.data(), static_cast<std::size_t>(frameWidth_));
  const std::uint32_t* wide = widened_.data();
  const std::int32_t* from = from_.data();
  std::size_t x = 0;
  const auto width = static_cast<std::size_t>(outWidth_);
#if defined(__SSE2__)
  // Four output pixels at a time. Each one's two frame pixels sit side by side (To is From or From + 1;
  // the widened row has one pixel to spare at its end), so one 64-bit load fetches both; two such pairs
  // sorted into the four left and the four right pixels, then mixed in 16-bit lanes with the weights laid
  // out beforehand: a * (256 - w) + b * w + 128 stays below 65536.
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
  const auto* lanes = reinterpret_cast<const __m128i*>(weightLanes_.data());
  auto pair = [wide](std::int32_t f) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(wide + f)); };
  for (; x + 4 <= width; x += 4) {
    const __m128 p01 = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(from[x]), pair(from[x + 1])));
    const __m128 p23 = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(from[x + 2]), pair(from[x + 3])));
    const __m128i pa = _mm_castps_si128(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i pb = _mm_castps_si128(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1)));
    // lanes: per two pixels, the left weights' 16-bit lanes, then the right ones'.
    const __m128i* w = lanes + x;
    const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), w[0]),
                                                                  _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), w[1])),
                                                    half),
                                      8);
    const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), w[2]),
                                                                  _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), w[3])),
                                                    half),
                                      8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; x < width; ++x) out[x] = Blend(wide[from[x]], wide[to_[x]], weights_[x]);
}

const std::uint32_t* FrameScaler::Row(const Surface& frame, int row) {
  for (int slot = 0; slot < 2; ++slot)
    if (scaledRow_[slot] == row) return scaled_[slot].data();
  // Rows are asked for top to bottom: the slot of the lower-numbered row is the one to reuse.
  const int slot = scaledRow_[0] < scaledRow_[1] ? 0 : 1;
  ScaleAcross(FrameRow(frame, row), scaled_[slot].data());
  scaledRow_[slot] = row;
  return scaled_[slot].data();
}

void FrameScaler::Scale(const Surface& frame, int rows, int wholeFactor, int outWidth, int outHeight, void* out,
                        int outPitch) {
  if (frame.Format() != PixelFormat::RGB565 || rows <= 0 || outWidth <= 0 || outHeight <= 0) return;
  rows = std::min(rows, frame.Height());
  wholeFactor = std::max(1, wholeFactor);
  if (outWidth != outWidth_ || outHeight != outHeight_ || frame.Width() != frameWidth_ || rows != frameRows_ ||
      wholeFactor != factor_)
    Plan(frame, rows, wholeFactor, outWidth, outHeight);
  const auto width = static_cast<std::size_t>(outWidth);
  // Every output row is made in the cache (a scaled row) or straight from two of them, and streamed to the
  // surface, which is written once and read next by the windowing system, not by us.
  if (wholeFactor == 1 && wholeAcross_ && outHeight == rows) {
    // The frame as it is: each row widened straight into the surface.
    for (int y = 0; y < rows; ++y)
      WidenRgb565Streamed(FrameRow(frame, y), OutRow(out, outPitch, y), static_cast<std::size_t>(frameWidth_));
    FinishStreamedStores();
    return;
  }
  if (wholeAcross_ && outHeight == rows * 2 && wholeFactor == 2) {
    // Twice the size, the most common enlargement: each frame row goes from the registers into both its rows.
    for (int y = 0; y < rows; ++y)
      WidenRgb565DoubledStreamed(FrameRow(frame, y), OutRow(out, outPitch, 2 * y), OutRow(out, outPitch, 2 * y + 1),
                                 static_cast<std::size_t>(frameWidth_));
    FinishStreamedStores();
    return;
  }
  if (wholeAcross_ && outHeight == rows * wholeFactor) {
    // A whole factor both ways: each frame row enlarged once, then streamed into each of its output rows.
    std::uint32_t* scaled = scaled_[0].data();
    for (int y = 0; y < rows; ++y) {
      ScaleAcross(FrameRow(frame, y), scaled);
      for (int k = 0; k < wholeFactor; ++k)
        CopyPixelsStreamed(scaled, OutRow(out, outPitch, y * wholeFactor + k), width);
    }
    scaledRow_[0] = scaledRow_[1] = -1;  // the slot holds no row a later frame could reuse
    FinishStreamedStores();
    return;
  }
  scaledRow_[0] = scaledRow_[1] = -1;  // a new frame
  for (int y = 0; y < outHeight; ++y) {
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
}

}  // namespace brimto
