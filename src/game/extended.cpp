// Extended precision in integers: the exact result of each operation, then one rounding to 64 bits.
#include "game/extended.h"

#include <cmath>
#include <cstring>

namespace brimto {

namespace {
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

int LeadingZeros(std::uint64_t v) { return v ? __builtin_clzll(v) : 64; }
int LeadingZeros(ExtendedWide v) {
  const auto high = static_cast<std::uint64_t>(v >> 64);
  return high ? LeadingZeros(high) : 64 + LeadingZeros(static_cast<std::uint64_t>(v));
}
}  // namespace

Extended Extended::FromDouble(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const int field = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (field == 0 && fraction == 0) return {negative, 0, 0};
  if (field == 0) {  // subnormal: normalised here, as the x87 holds it
    const int shift = LeadingZeros(fraction << 11);
    return {negative, -1022 - shift, (fraction << 11) << shift};
  }
  return {negative, field - 1023, (fraction | (std::uint64_t{1} << 52)) << 11};
}

Extended Extended::FromInt(std::int32_t value) {
  if (value == 0) return {};
  const std::uint64_t magnitude = value < 0
                                      ? std::uint64_t{0} - static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                                      : static_cast<std::uint64_t>(value);
  const int shift = LeadingZeros(magnitude);
  return {value < 0, 63 - shift, magnitude << shift};
}

// 0.1 is 1.6 × 2^-4: the hexadecimal mantissa C CCCC…, whose 65th bit onwards (CCC…) round it up.
Extended Extended::Tenth() { return {false, -4, 0xCCCCCCCCCCCCCCCDu}; }
Extended Extended::Twentieth() { return {false, -5, 0xCCCCCCCCCCCCCCCDu}; }

Extended Extended::Round(bool negative, int exponent, ExtendedWide wide) {
  const int shift = LeadingZeros(wide);
  wide <<= shift;
  exponent -= shift;
  std::uint64_t mantissa = static_cast<std::uint64_t>(wide >> 64);
  const auto rest = static_cast<std::uint64_t>(wide);
  if (rest > kTop || (rest == kTop && (mantissa & 1))) {
    if (++mantissa == 0) {  // 1.111… rounded up to 10.000…
      mantissa = kTop;
      ++exponent;
    }
  }
  return {negative, exponent, mantissa};
}

Extended operator*(const Extended& a, const Extended& b) {
  const bool negative = a.negative_ != b.negative_;
  if (a.mantissa_ == 0 || b.mantissa_ == 0) return {negative, 0, 0};
  // ma × 2^(ea−63) × mb × 2^(eb−63) = product × 2^((ea+eb+1) − 127)
  return Extended::Round(negative, a.exponent_ + b.exponent_ + 1, static_cast<ExtendedWide>(a.mantissa_) * b.mantissa_);
}

Extended operator+(const Extended& a, const Extended& b) {
  if (b.mantissa_ == 0) return a.mantissa_ == 0 ? Extended{a.negative_ && b.negative_, 0, 0} : a;
  if (a.mantissa_ == 0) return b;
  // The larger magnitude first.
  const bool swap = a.exponent_ < b.exponent_ || (a.exponent_ == b.exponent_ && a.mantissa_ < b.mantissa_);
  const Extended& big = swap ? b : a;
  const Extended& small = swap ? a : b;
  // Both with 63 bits below their mantissas and one above for the carry: big × 2^((eb+1) − 127). The
  // smaller, aligned to it, keeps every bit unless it is shifted past those 63; what falls off is folded
  // into the lowest bit, far below the rounding point, which is all the rounding needs to know of it.
  const ExtendedWide bigWide = static_cast<ExtendedWide>(big.mantissa_) << 63;
  const ExtendedWide smallFull = static_cast<ExtendedWide>(small.mantissa_) << 63;
  const int distance = big.exponent_ - small.exponent_;
  ExtendedWide smallWide = 1;
  if (distance < 127) {
    smallWide = smallFull >> distance;
    if (distance > 0 && (smallFull & ((ExtendedWide{1} << distance) - 1)) != 0) smallWide |= 1;
  }
  if (big.negative_ == small.negative_) return Extended::Round(big.negative_, big.exponent_ + 1, bigWide + smallWide);
  const ExtendedWide difference = bigWide - smallWide;
  if (difference == 0) return {};  // x − x is +0 when rounding to nearest
  return Extended::Round(big.negative_, big.exponent_ + 1, difference);
}

Extended Extended::operator-() const { return {!negative_, exponent_, mantissa_}; }

double Extended::ToDouble() const {
  if (mantissa_ == 0) return negative_ ? -0.0 : 0.0;
  // 64 bits to 53: the 11 bits below decide, ties to even.
  std::uint64_t kept = mantissa_ >> 11;
  const std::uint64_t rest = mantissa_ & 0x7FF;
  int exponent = exponent_;
  if (rest > 0x400 || (rest == 0x400 && (kept & 1))) {
    if (++kept == std::uint64_t{1} << 53) {
      kept >>= 1;
      ++exponent;
    }
  }
  // Exact: kept has 53 bits and the result is a normal double.
  const double magnitude = std::ldexp(static_cast<double>(kept), exponent - 52);
  return negative_ ? -magnitude : magnitude;
}

}  // namespace brimto
