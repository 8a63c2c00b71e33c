/*
 * Checks the six-byte real format against doubles in both directions, and its comparison. In the
 * worked bytes, byte 0 is the power of two plus 0x81, the top bit of byte 5 is the sign, and the
 * other 39 bits are the fraction after an implied leading one, lowest byte first. Tables fix exact
 * bytes at ties and range ends; random tests then hold encoding, decoding and comparing against
 * each other and against a separate rounding in double arithmetic.
 */
#include "util/real6.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

#include "platform/runtime.h"
#include "platform/terminal.h"

namespace vamro {
namespace {

using Bytes = std::array<std::uint8_t, 6>;

Real6 R(const Bytes& b) { return Real6{b}; }

Real6 Encode(double v) {
  Real6 r;
  EXPECT_TRUE(DoubleToReal6(v, r)) << v;
  return r;
}

// 2^e as a double, for the boundaries of the format.
double P2(int e) { return std::ldexp(1.0, e); }

TEST(Real6, EncodesAndDecodesWorkedValues) {
  static const struct {
    double value;
    Bytes bytes;
  } kCases[] = {
      {0.0, {0x00, 0, 0, 0, 0, 0x00}},
      {0.5, {0x80, 0, 0, 0, 0, 0x00}},
      {1.0, {0x81, 0, 0, 0, 0, 0x00}},
      {-1.0, {0x81, 0, 0, 0, 0, 0x80}},
      {10.0, {0x84, 0, 0, 0, 0, 0x20}},
      {10000.0, {0x8E, 0, 0, 0, 0x40, 0x1C}},
      {100000000.0, {0x9B, 0, 0, 0x20, 0xBC, 0x3E}},
      {0.20000000000004547, {0x7E, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
      // Largest magnitude, (2 - 2^-39) * 2^126, and the smallest, 2^-128.
      {(2 - P2(-39)) * P2(126), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {-(2 - P2(-39)) * P2(126), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {P2(-128), {0x01, 0, 0, 0, 0, 0x00}},
  };
  // 10.0 is 1.25 * 2^3: byte 0 is 0x81 + 3 = 0x84, and the fraction 0.25 is 0x20 of 0x80 in byte
  // 5. Decoding can be compared exactly because 40 significant bits fit in a double's 53.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Encode(c.value).bytes, c.bytes);
    EXPECT_EQ(Real6ToDouble(R(c.bytes)), c.value);
  }
}

TEST(Real6, TwoTenthsIsStoredRoundedAndReadsBackExactly) {
  const Real6 r = Encode(0.2);
  EXPECT_EQ(r.bytes, (Bytes{0x7E, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}));
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", Real6ToDouble(r));
  EXPECT_STREQ(text, "0.20000000000004547");
}

TEST(Real6, ZeroExponentReadsAsZeroWhateverTheOtherBytes) {
  for (const Bytes& b : {Bytes{0x00, 0x12, 0x34, 0x56, 0x78, 0x9A}, Bytes{0, 0, 0, 0, 0, 0x80},
                         Bytes{0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}) {
    const double v = Real6ToDouble(R(b));
    EXPECT_EQ(v, 0.0);
    // -0.0 == 0.0 holds, so only the sign bit shows that a set top bit in byte 5 was dropped.
    EXPECT_FALSE(std::signbit(v));
    EXPECT_EQ(Encode(v), kReal6Zero);
    EXPECT_EQ(CompareReal6(R(b), kReal6Zero), 0);
  }
  EXPECT_EQ(Encode(-0.0), kReal6Zero);
}

TEST(Real6, RoundsHalvesAwayFromZeroAt40Bits) {
  // 1 + k * 2^-39 are neighbours; the halfway point between k and k + 1 goes to k + 1.
  const double ulp = P2(-39);
  // One double step between 1 and 2 is 2^-52, which is 2^-13 of ulp, so 0.5 - P2(-13) is the last
  // double below the tie.
  static const struct {
    double offset_in_ulps;
    Bytes bytes;
  } kCases[] = {
      {0.5 - P2(-13), {0x81, 0, 0, 0, 0, 0}},  // just below the tie
      {0.5, {0x81, 1, 0, 0, 0, 0}},            // the tie
      {0.5 + P2(-13), {0x81, 1, 0, 0, 0, 0}},  // just above
      {1.5, {0x81, 2, 0, 0, 0, 0}},           {2.5 - P2(-12), {0x81, 2, 0, 0, 0, 0}},
      {2.5, {0x81, 3, 0, 0, 0, 0}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.offset_in_ulps);
    EXPECT_EQ(Encode(1 + c.offset_in_ulps * ulp).bytes, c.bytes);
    Bytes negative = c.bytes;
    negative[5] |= 0x80;
    EXPECT_EQ(Encode(-(1 + c.offset_in_ulps * ulp)).bytes, negative);
  }
  // All 40 bits set plus half a unit carries into the next exponent.
  EXPECT_EQ(Encode(2 - ulp / 2).bytes, (Bytes{0x82, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Encode(2 - ulp / 2 - P2(-52)).bytes, (Bytes{0x81, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
}

TEST(Real6, LimitsOfTheRange) {
  Real6 r;
  // Tiny values become six zero bytes, whatever their sign.
  for (double v :
       {1e-39, -1e-39, P2(-129), -P2(-129), P2(-128) * (1 - P2(-40)) - P2(-180),
        std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::min()}) {
    SCOPED_TRACE(v);
    ASSERT_TRUE(DoubleToReal6(v, r));
    EXPECT_EQ(r, kReal6Zero);
  }
  // Just below 2^-128 by less than half a unit: rounding reaches the smallest magnitude.
  EXPECT_EQ(Encode(P2(-128) * (1 - P2(-41))).bytes, (Bytes{0x01, 0, 0, 0, 0, 0}));
  // Values just below 2^-128 lie 2^-168 apart at 40 bits, so 2^-169 under it is a tie and rounds
  // away from zero. The sign is kept, unlike for values that become zero.
  EXPECT_EQ(Encode(-P2(-128) * (1 - P2(-41))).bytes, (Bytes{0x01, 0, 0, 0, 0, 0x80}));

  EXPECT_TRUE(DoubleToReal6(1e38, r));
  EXPECT_EQ(Real6ToDouble(r), 9.9999999999991819e+37);
  const double largest = (2 - P2(-39)) * P2(126);
  // Neighbours here are 2^87 apart, so 2^86 above the largest is the tie; 2^74 is one double step.
  EXPECT_TRUE(DoubleToReal6(largest + P2(86) - P2(74), r));  // below the tie: stays largest
  EXPECT_EQ(Real6ToDouble(r), largest);
  // The tie itself would round to 2^127, which has no encoding. r still holds the largest value on
  // entry, so the check for zero shows that a refusal overwrites it.
  for (double v :
       {2e38, -2e38, largest + P2(86), P2(127), 1e300, std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(v);
    EXPECT_FALSE(DoubleToReal6(v, r));
    EXPECT_EQ(r, kReal6Zero);
  }
}

TEST(Real6, ComparesAsNumbers) {
  const Real6 garbage_zero = R({0x00, 0x12, 0x34, 0x56, 0x78, 0x9A});
  static const struct {
    double a, b;
  } kOrdered[] = {
      {-2.0, -1.5},           {-1.0, -0.5}, {-1e-30, 0.0}, {0.0, 1e-30},     {0.5, 1.0},
      {1.0, 1.0000000000018}, {1.5, 2.0},   {-1e30, 1e30}, {P2(-128), 1e38},
  };
  for (const auto& c : kOrdered) {
    SCOPED_TRACE(testing::Message() << c.a << " < " << c.b);
    EXPECT_LT(CompareReal6(Encode(c.a), Encode(c.b)), 0);
    EXPECT_GT(CompareReal6(Encode(c.b), Encode(c.a)), 0);
    EXPECT_EQ(CompareReal6(Encode(c.a), Encode(c.a)), 0);
  }
  EXPECT_EQ(CompareReal6(garbage_zero, kReal6Zero), 0);
  // The leftover sign bit and fraction must not place this zero below a tiny negative number.
  EXPECT_LT(CompareReal6(Encode(-1e-38), garbage_zero), 0);
  EXPECT_GT(CompareReal6(Encode(1e-38), garbage_zero), 0);
}

// Reference rounding of a double (normal, positive) to 40 bits, halves away, through frexp.
double RoundTo40Bits(double v) {
  // A carry needs no special case: 2 - 2^-40 gives scaled = 2^40 - 0.5, kept + 1 = 2^40, and e -
  // 40 = -39 scales that to 2.
  int e;
  const double m = std::frexp(v, &e);       // [0.5, 1)
  const double scaled = std::ldexp(m, 40);  // exact: at most 53 bits
  const double kept = std::floor(scaled);
  return std::ldexp(kept + (scaled - kept >= 0.5 ? 1 : 0), e - 40);
}

TEST(Real6Property, RandomPatternsRoundTripAndEncodingRoundsToNearest) {
  std::mt19937_64 rng(20240604);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t bits = rng();
    Bytes b;
    for (int k = 0; k < 6; ++k)
      b[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(bits >> (8 * k));
    // Exponent 0 decodes to zero whatever the other bytes hold, so such a pattern could not
    // round-trip.
    if (b[0] == 0) b[0] = 1;
    const double v = Real6ToDouble(R(b));
    ASSERT_EQ(Encode(v).bytes, b) << v;

    // Any double inside the range rounds to the nearest 40-bit value.
    const double d = std::ldexp(static_cast<double>(rng() >> 11) / P2(53) + 1,
                                static_cast<int>(rng() % 250) - 126);
    const double expected = RoundTo40Bits(d);
    if (expected >= P2(127)) continue;
    ASSERT_EQ(Real6ToDouble(Encode(d)), expected) << d;
    ASSERT_EQ(Real6ToDouble(Encode(-d)), -expected) << d;
  }
}

TEST(Real6Property, EncodingKeepsTheOrderOfValues) {
  std::mt19937_64 rng(7);
  std::vector<double> values;
  for (int i = 0; i < 20000; ++i) {
    const double m = static_cast<double>(rng() >> 11) / P2(53) + 1;
    // Exponents run from -128 to 125, so rounding up cannot leave the range.
    const double v = std::ldexp(m, static_cast<int>(rng() % 254) - 128);
    values.push_back(rng() % 2 ? v : -v);
    // Neighbours one double apart often share their Real6: order must still hold.
    values.push_back(std::nextafter(values.back(), 0.0));
  }
  values.push_back(0.0);
  std::sort(values.begin(), values.end());
  for (std::size_t i = 1; i < values.size(); ++i) {
    const Real6 a = Encode(values[i - 1]);
    const Real6 b = Encode(values[i]);
    // Neighbours may share an encoding, so equality is allowed; sorting first makes the expected
    // order of each pair known.
    ASSERT_LE(CompareReal6(a, b), 0) << values[i - 1] << " " << values[i];
    const double da = Real6ToDouble(a);
    const double db = Real6ToDouble(b);
    // Elsewhere only the sign of the result counts; here it must be exactly -1, 0 or 1.
    ASSERT_EQ(CompareReal6(a, b), da < db ? -1 : (da > db ? 1 : 0));
  }
}

}  // namespace
}  // namespace vamro
