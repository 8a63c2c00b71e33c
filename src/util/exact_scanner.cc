/*
 * Reads a number text into a Real6 word with no rounding before the last step. ScanExact gathers
 * the digits before and after the point into one whole number M and works out a power of ten from
 * the point and the exponent. ScaleExact turns the two into a fraction of big integers and takes
 * its 41 leading bits, which PackRounded lines up for RoundToReal6.
 */
#include "util/exact_scanner.h"

#include <algorithm>

#include "util/real6.h"

namespace vamro::number_internal {
namespace {

using std::uint64_t;

// M of any length: the digits as one whole number, which may not exceed the largest Real6
// magnitude, (2^40 - 1) * 2^87.
struct LongMantissa {
  static constexpr Uint128 kMax = static_cast<Uint128>(2 * kReal6Hidden - 1) << 87;
  static constexpr Uint128 kMaxDiv10 = kMax / 10;
  static constexpr unsigned kMaxMod10 = static_cast<unsigned>(kMax % 10);
  Uint128 value = 0;
  // False when the digit takes M above the largest magnitude.
  bool Take(unsigned digit) {
    // Tested before multiplying, so the 128-bit value cannot wrap. kMax ends in the digit 0, so at
    // kMaxDiv10 only another 0 is accepted. Leading zeros leave the value at 0 and never fail.
    if (value > kMaxDiv10 || (value == kMaxDiv10 && digit > kMaxMod10)) return false;
    value = value * 10 + digit;
    return true;
  }
};

}  // namespace

bool PackRounded(Uint128 q, int exponent2, bool negative, uint64_t& out) {
  const int length = BitLength(q);
  // Brings q to exactly 41 bits, the 40 of a Real6 and one that decides the rounding. As halves
  // round away from zero, the bits shifted out cannot change the result.
  if (length > 41) {
    q >>= length - 41;
    exponent2 += length - 41;
  } else {
    q <<= 41 - length;
    exponent2 -= 41 - length;
  }
  return RoundToReal6(static_cast<uint64_t>(q), exponent2, negative, out);
}

bool ScaleExact(Uint128 m, int scale, bool negative, uint64_t& out) {
  Big num = BigFrom(m);
  Big den = BigFrom(1);
  // 1.25 arrives as M = 125 with scale -2 and becomes 125 / 100.
  if (scale >= 0)
    MulPow10(num, scale);
  else
    MulPow10(den, -scale);
  int exponent2 = 0;
  const uint64_t q = LeadingQuotientBits(num, den, 41, exponent2);
  // The lowest of the 41 bits weighs 2^40 times less than the leading one.
  return PackRounded(q, exponent2 - 40, negative, out);
}

RealScan ScanExact(const char* const begin, const char* const end) {
  const auto fail = [begin](const char* at) {
    return RealScan{static_cast<std::size_t>(at - begin), false, {}};
  };
  const char* p = begin;
  while (p != end && *p == ' ') ++p;
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  LongMantissa m;
  const char* const integer_start = p;
  for (; p != end && IsDigit(*p); ++p)
    if (!m.Take(static_cast<unsigned>(*p - '0'))) return fail(p + 1);  // that digit taken
  // Without integer digits only a point may follow, as in ".5".
  if (p == integer_start && (p == end || *p != '.')) return fail(p);
  std::size_t fraction_digits = 0;
  if (p != end && *p == '.') {
    const char* const fraction_start = ++p;
    for (; p != end && IsDigit(*p); ++p)
      if (!m.Take(static_cast<unsigned>(*p - '0'))) return fail(p + 1);
    fraction_digits = static_cast<std::size_t>(p - fraction_start);
  }
  int exponent = 0;
  if (p != end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool exponent_negative = false;
    if (p != end && (*p == '+' || *p == '-')) exponent_negative = *p++ == '-';
    constexpr int kSaturated = 1000;  // anything above 63 fails alike
    int value = 0;
    const char* digits_start;
    if (p != end && *p == '$') {
      digits_start = ++p;
      for (int h; p != end && (h = HexValue(*p)) >= 0; ++p)
        value = std::min(value * 16 + h, kSaturated);
    } else {
      digits_start = p;
      for (; p != end && IsDigit(*p); ++p) value = std::min(value * 10 + (*p - '0'), kSaturated);
    }
    if (p == digits_start || value > 63) return fail(p);
    exponent = exponent_negative ? -value : value;
  }
  // "12.5E3" has M = 125 and scale 3 - 1 = 2. Capping the digit count at 1000 changes nothing, as
  // such a scale is far below -74 anyway.
  const long long scale =
      exponent - static_cast<long long>(std::min<std::size_t>(fraction_digits, 1000));
  if (scale < -74 || scale > 38) return fail(p);
  RealScan result{static_cast<std::size_t>(p - begin), true, {}};
  // ScaleExact needs M above 0, so a zero skips it and keeps the word 0, also after a minus sign.
  if (m.value != 0 && !ScaleExact(m.value, static_cast<int>(scale), negative, result.value))
    return fail(p);
  return result;
}

}  // namespace vamro::number_internal
