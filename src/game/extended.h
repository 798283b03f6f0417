// Extended precision as the racer's motion is defined in: a 64-bit mantissa rounded to nearest, even on
// ties, the x87's long double. Computed in integers, so every target (the browser's wasm has no such
// type) moves the racers to the same bits.
#pragma once

#include <cstdint>

namespace brimto {

// A product of two mantissas, and a sum with the alignment's bits kept (GCC's and clang's 128-bit integer).
__extension__ typedef unsigned __int128 ExtendedWide;

class Extended {
 public:
  constexpr Extended() = default;
  // Exact: every double and every 32-bit integer has an extended value.
  static Extended FromDouble(double value);
  static Extended FromInt(std::int32_t value);
  // The literals the motion uses, as a compiler rounds them to a 64-bit mantissa (0.1L, 0.05L).
  static Extended Tenth();
  static Extended Twentieth();

  // Each rounds its exact result once, to nearest with ties to even.
  friend Extended operator*(const Extended& a, const Extended& b);
  friend Extended operator+(const Extended& a, const Extended& b);
  Extended operator-() const;
  // Rounded to the nearest double, ties to even (the values of the motion are far from double's limits).
  double ToDouble() const;

  // The value's parts: mantissa (its top bit set unless the value is zero) × 2^(exponent − 63).
  bool Negative() const { return negative_; }
  int Exponent() const { return exponent_; }
  std::uint64_t Mantissa() const { return mantissa_; }

 private:
  constexpr Extended(bool negative, int exponent, std::uint64_t mantissa)
      : negative_(negative), exponent_(exponent), mantissa_(mantissa) {}
  // The exact value `wide` × 2^(exponent − 127) (sticky bits below folded into the lowest bit), rounded.
  static Extended Round(bool negative, int exponent, ExtendedWide wide);

  bool negative_ = false;
  int exponent_ = 0;
  std::uint64_t mantissa_ = 0;  // 0: the value is zero
};

}  // namespace brimto
