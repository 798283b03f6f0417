// Extended against the x87's own long double, bit for bit, on the operations and values the motion uses.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "game/extended.h"

namespace brimto {

namespace {

constexpr bool kHaveX87 = std::numeric_limits<long double>::digits == 64;

// The parts of an x87 long double, in Extended's terms; zero is mantissa 0.
struct Parts {
  bool Negative;
  int Exponent;
  std::uint64_t Mantissa;
  bool operator==(const Parts&) const = default;
};
Parts Of(long double v) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &v, sizeof v);
  std::uint64_t mantissa;
  std::memcpy(&mantissa, bytes, 8);
  const int field = (bytes[8] | (bytes[9] << 8)) & 0x7FFF;
  return {(bytes[9] & 0x80) != 0, mantissa ? field - 16383 : 0, mantissa};
}
Parts Of(const Extended& e) { return {e.Negative(), e.Mantissa() ? e.Exponent() : 0, e.Mantissa()}; }
std::ostream& operator<<(std::ostream& os, const Parts& p) {
  return os << (p.Negative ? "-" : "+") << std::hex << p.Mantissa << std::dec << "p" << p.Exponent;
}
double DoubleOf(std::uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

class ExtendedTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!kHaveX87) GTEST_SKIP() << "no x87 long double here to compare with";
  }
};

TEST_F(ExtendedTest, TheLiteralsAndConversionsAreTheCompilersOwn) {
  EXPECT_EQ(Of(Extended::Tenth()), Of(0.1L));
  EXPECT_EQ(Of(Extended::Twentieth()), Of(0.05L));
  for (std::int32_t i : {0, 1, -1, 7, 100, 200, -200, 2147483647, -2147483647 - 1})
    EXPECT_EQ(Of(Extended::FromInt(i)), Of(static_cast<long double>(i))) << i;
  for (double d : {0.0, 1.0, -2.5, 0.1, 1e-300, 4.9e-324, 123456.789, -1e300})
    EXPECT_EQ(Of(Extended::FromDouble(d)), Of(static_cast<long double>(d))) << d;
}

// Ties and near-ties of the roundings, built bit by bit: to 64 bits in a sum, to 53 bits back to double.
TEST_F(ExtendedTest, TiesRoundToEvenInSumsAndInTheWayBackToDouble) {
  const double one = 1.0;
  const double halfUlp64 = 0x1p-64, ulp64 = 0x1p-63;  // one and a half ulp of 1 in 64 bits
  struct Case {
    double a, b;
  } sums[] = {
      {one, halfUlp64},             // tie, mantissa even: stays 1
      {one + 0x1p-52, halfUlp64},   // not a 64-bit tie
      {one, halfUlp64 + 0x1p-100},  // just above the tie: up
      {one, -halfUlp64},            // below one: exact in 64 bits
      {one, ulp64 + halfUlp64},     // tie with an odd mantissa: up to even
      {0x1p60, -0x1p-10},           // a small subtrahend far below, sticky bits only
      {1.0, -1.0},                  // exact cancellation
      {3.0, -0x1.8p1},
  };
  for (const Case& c : sums) {
    const long double native = static_cast<long double>(c.a) + static_cast<long double>(c.b);
    const Extended sum = Extended::FromDouble(c.a) + Extended::FromDouble(c.b);
    EXPECT_EQ(Of(sum), Of(native)) << c.a << " + " << c.b;
    EXPECT_EQ(sum.ToDouble(), static_cast<double>(native)) << c.a << " + " << c.b;
  }
  // Just above a tie by a bit that falls off the aligned addend (2^-127): only the sticky bit rounds it up.
  const Extended above = (Extended::FromDouble(1.0) + Extended::FromDouble(0x1p-63)) * Extended::FromDouble(0x1p-64);
  const long double nativeAbove = (1.0L + 0x1p-63L) * 0x1p-64L;
  EXPECT_EQ(Of(Extended::FromDouble(1.0) + above), Of(1.0L + nativeAbove));
  EXPECT_EQ(Of(Extended::FromDouble(1.0) + -above), Of(1.0L - nativeAbove));
  // Back to double: 1 + k·2^-64 for k around the 53-bit tie (k = 2^10) and its odd twin.
  for (std::uint64_t k : {1023u, 1024u, 1025u, 3072u, 2047u, 2048u}) {
    const long double native = 1.0L + static_cast<long double>(k) * 0x1p-63L;
    const Extended e =
        Extended::FromDouble(1.0) + Extended::FromInt(static_cast<std::int32_t>(k)) * Extended::FromDouble(0x1p-63);
    EXPECT_EQ(Of(e), Of(native)) << k;
    EXPECT_EQ(e.ToDouble(), static_cast<double>(native)) << k;
  }
}

// The motion's own expressions over many paces, lags and positions: the step, the new X, the view.
TEST_F(ExtendedTest, TheMotionComesOutAsTheX87MovesIt) {
  std::mt19937_64 gen(20);
  std::uniform_int_distribution<int> pace(0, 100), lag(1, 12);
  std::uniform_real_distribution<double> start(-50.0, 6000.0);
  for (int i = 0; i < 200000; ++i) {
    const int p = pace(gen), l = lag(gen);
    // Positions with every low bit in play: a real draw, or a raw pattern of bits within the range.
    const double x = (i & 1) ? start(gen) : DoubleOf((gen() & 0x000FFFFFFFFFFFFFu) | 0x40A0000000000000u);
    const long double nativeStep = static_cast<long double>(p) * 0.1L * 0.05L * static_cast<long double>(l);
    const Extended step = Extended::FromInt(p) * Extended::Tenth() * Extended::Twentieth() * Extended::FromInt(l);
    ASSERT_EQ(Of(step), Of(nativeStep)) << p << " " << l;
    const double nativeX = static_cast<double>(static_cast<long double>(x) + nativeStep);
    ASSERT_EQ((Extended::FromDouble(x) + step).ToDouble(), nativeX) << x << " " << p << " " << l;
    const double nativeView = static_cast<double>(-static_cast<long double>(nativeX) + 200);
    ASSERT_EQ((-Extended::FromDouble(nativeX) + Extended::FromInt(200)).ToDouble(), nativeView) << nativeX;
  }
}

// Arbitrary products and sums of doubles of every magnitude the motion can meet, both signs.
TEST_F(ExtendedTest, ArbitraryProductsAndSumsMatch) {
  std::mt19937_64 gen(7);
  auto draw = [&] {  // exponents 2^-40 … 2^40, any mantissa, either sign
    const std::uint64_t exponent = 1023 - 40 + gen() % 81;
    return DoubleOf((gen() & 0x800FFFFFFFFFFFFFu) | (exponent << 52));
  };
  for (int i = 0; i < 200000; ++i) {
    const double a = draw(), b = draw(), c = draw();
    const long double nativeProduct = static_cast<long double>(a) * static_cast<long double>(b);
    const Extended product = Extended::FromDouble(a) * Extended::FromDouble(b);
    ASSERT_EQ(Of(product), Of(nativeProduct)) << a << " * " << b;
    const long double nativeSum = nativeProduct + static_cast<long double>(c);
    const Extended sum = product + Extended::FromDouble(c);
    ASSERT_EQ(Of(sum), Of(nativeSum)) << a << " * " << b << " + " << c;
    ASSERT_EQ(sum.ToDouble(), static_cast<double>(nativeSum)) << a << " * " << b << " + " << c;
  }
}

}  // namespace

}  // namespace brimto
