/*
 * Checks the conversions between decimal text and six-byte Real6 values, and between text and
 * integers, against fixed tables and independent decimal arithmetic. The expected results come
 * from helpers that print a double exactly, keep it as a digit string with a power of ten, and
 * compare or round those strings. Reading is judged by whether the text's exact value lies in the
 * interval that rounds to the result; writing is judged by comparing whole strings. The random
 * tests seed their own generators with constants, so a failing case recurs on the next run, and
 * SCOPED_TRACE or the assertion message usually names the input.
 */
#include "util/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/runtime.h"

namespace vamro {
namespace {

using Bytes = std::array<std::uint8_t, 6>;

// The Real6 a valid text reads as.
Real6 T(std::string_view text) {
  // Used to build both inputs and expected values. A text that fails to parse is recorded as a
  // failure but does not stop the test, so the comparison that follows then works with the value
  // returned for the failed text.
  const RealParse p = TextToReal(text);
  EXPECT_EQ(p.error_pos, 0) << text;
  return p.value;
}

// Takes the binary route through DoubleToReal6, so a table's expected value does not depend on the
// text reader under test.
Real6 Encode(double v) {
  Real6 r;
  EXPECT_TRUE(DoubleToReal6(v, r)) << v;
  return r;
}

// The Real6 one unit of the last place below (toward zero) a non-zero value.
Real6 OneUnitSmaller(const Real6& x) {
  // A Real6 is significand * 2^(exponent - 168), with the significand from 2^39 (kReal6Hidden) to
  // 2^40 - 1. At the bottom of that range the neighbour below has the next lower exponent and all
  // 40 bits set: 1.0 is 2^39 at exponent 129, and its neighbour is (2^40 - 1) at exponent 128,
  // which is 1 - 2^-40.
  Real6Parts p = SplitReal6(x);
  if (p.significand == kReal6Hidden) {
    p.significand = (std::uint64_t{1} << 40) - 1;
    --p.exponent;
  } else {
    --p.significand;
  }
  return PackReal6(p);
}

// Works on the magnitude alone and carries into the exponent when the significand would need 41
// bits. The caller must keep the exponent below its maximum, since nothing here handles a carry
// out of it.
Real6Parts NextUp(Real6Parts p) {
  if (++p.significand == std::uint64_t{1} << 40) {
    p.significand = kReal6Hidden;
    ++p.exponent;
  }
  return p;
}

// The sign is the top bit of the last byte. Use this on non-zero values only: on zero it would
// give bytes that the reader does not produce, since "-0" reads as six zero bytes.
Real6 Negated(Real6 x) {
  x.bytes[5] ^= 0x80;
  return x;
}

// ---------------------------------------------------------------------------------------
// Exact decimal values, for the reference checks: digits without leading or trailing zeros,
// value = d.ddd * 10^exponent. glibc prints every digit of a double exactly.

struct Decimal {
  // The digits carry no point: 12.5 is "125" with exponent 1, the power of ten of its first digit.
  std::string digits;  // empty for zero
  int exponent = 0;
};

// Dropping a leading zero moves the first digit one place down, so the exponent falls with it;
// dropping trailing zeros leaves it alone. "00120" with exponent 4 becomes "12" with exponent 2.
// CompareDecimal relies on this form.
Decimal Normalized(std::string digits, int exponent_of_first) {
  std::size_t lead = 0;
  while (lead < digits.size() && digits[lead] == '0') ++lead;
  digits.erase(0, lead);
  exponent_of_first -= static_cast<int>(lead);
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  // Zero gets one fixed form, no digits and exponent 0, whatever exponent came in.
  if (digits.empty()) return {};
  return {digits, exponent_of_first};
}

Decimal ExactDecimal(double v) {  // v > 0
  char text[512];
  // 401 significant digits are enough for the values used here: a 41-bit integer times 2^-169 has
  // at most 131 of them. The rest print as zeros, which Normalized removes.
  std::snprintf(text, sizeof text, "%.400e", v);
  std::string s(text);
  const std::size_t e = s.find('e');
  // Joins the digit before the point to those between the point and the 'e', skipping the point
  // itself at index 1.
  std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
  return Normalized(digits, std::stoi(s.substr(e + 1)));
}

// M * 10^n from M's digits.
Decimal DecimalOf(const std::string& m, int n) {
  // The last digit of M stands at 10^n, so the first stands at 10^(n + length - 1): "125" with n =
  // -1 is 12.5, exponent 1.
  return Normalized(m, static_cast<int>(m.size()) - 1 + n);
}

int CompareDecimal(const Decimal& a, const Decimal& b) {  // both positive
  // Both first digits are non-zero in normalized form, so a larger exponent means a larger value
  // and the digits matter only when the exponents agree.
  if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
  const std::size_t n = std::max(a.digits.size(), b.digits.size());
  for (std::size_t i = 0; i < n; ++i) {
    // The shorter string is read as if padded with zeros, so "12" compares below "125" at the same
    // exponent.
    const char ca = i < a.digits.size() ? a.digits[i] : '0';
    const char cb = i < b.digits.size() ? b.digits[i] : '0';
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

// The first n digits of d rounded half away from zero (n >= 1); one digit more on a carry.
std::string RoundDigits(const Decimal& d, int n) {
  // A value with fewer than n digits is padded with zeros and needs no rounding.
  std::string r = d.digits.substr(
      0, static_cast<std::size_t>(std::min<int>(n, static_cast<int>(d.digits.size()))));
  r.resize(static_cast<std::size_t>(n), '0');
  // The digit string is exact, so the first dropped digit settles the matter: 5 or more means at
  // least half a unit, and an exact half goes up in magnitude.
  if (static_cast<int>(d.digits.size()) > n && d.digits[static_cast<std::size_t>(n)] >= '5') {
    // The carry turns trailing nines into zeros. If all n digits were nines a 1 goes in front:
    // "996" to two digits becomes "99", then "00", then "100", and the caller must allow for the
    // extra digit.
    int i = n - 1;
    while (i >= 0 && r[static_cast<std::size_t>(i)] == '9') r[static_cast<std::size_t>(i--)] = '0';
    if (i < 0)
      r.insert(r.begin(), '1');
    else
      ++r[static_cast<std::size_t>(i)];
  }
  return r;
}

// Reference texts built on decimal digit strings.
std::string ReferenceFixed(const Real6& x, int decimals) {
  const double v = Real6ToDouble(x);
  std::string units = "0";  // the rounded value in units of 10^p
  int p = -decimals;
  if (v != 0) {
    const Decimal d = ExactDecimal(std::fabs(v));
    // The last place kept is the coarser of the requested decimals and the 11th significant digit.
    // For 123456789.123 with 5 decimals the exponent is 8, so p = max(-5, -2) = -2 and two real
    // decimals remain; zeros fill the other three.
    p = std::max(-decimals, d.exponent - 10);
    // The number of digits at or above 10^p, at most 11. It is 0 when the first digit stands just
    // below the unit, as for 0.006 with 2 decimals, where the 6 rounds up to one unit and gives
    // 0.01. When negative, the value is under a tenth of a unit and stays "0".
    const int kept = d.exponent - p + 1;
    if (kept == 0) units = d.digits[0] >= '5' ? "1" : "0";
    if (kept > 0) units = RoundDigits(d, kept);
  }
  std::string integer, fraction;
  if (p >= 0) {
    integer = units == "0" ? "0" : units + std::string(static_cast<std::size_t>(p), '0');
  } else {
    const std::size_t places = static_cast<std::size_t>(-p);
    // Guarantees at least one digit before the point: "1" with two places becomes "001", which
    // splits into "0" and "01".
    if (units.size() <= places) units.insert(0, places + 1 - units.size(), '0');
    integer = units.substr(0, units.size() - places);
    fraction = units.substr(units.size() - places);
  }
  // Fills the places that the limit of 11 significant digits left unrounded.
  fraction.resize(static_cast<std::size_t>(decimals), '0');
  // The sign follows the value, not the rounded digits, so -0.0004 with 2 decimals is "-0.00".
  return std::string(v < 0 ? "-" : "") + integer + (decimals > 0 ? "." + fraction : "");
}

std::string ReferenceScientific(const Real6& x, int digits) {
  const double v = Real6ToDouble(x);
  std::string r(static_cast<std::size_t>(digits), '0');
  int e = 0;
  if (v != 0) {
    const Decimal d = ExactDecimal(std::fabs(v));
    r = RoundDigits(d, digits);
    e = d.exponent;
    // After a carry the digits are a 1 followed by zeros, one too many, so the last zero goes and
    // the exponent rises: 9.96 to two digits is "100", then "10" with exponent 1, written 1.0E+01.
    if (static_cast<int>(r.size()) > digits) {
      r.pop_back();
      ++e;
    }
  }
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
  // A positive value has a blank in the sign's column, so both signs give the same length.
  return std::string(v < 0 ? "-" : " ") + r.substr(0, 1) + "." + r.substr(1) + exponent;
}

Real6 RandomReal6(std::mt19937_64& rng) {
  const std::uint64_t bits = rng();
  Real6 r;
  for (int k = 0; k < 6; ++k)
    r.bytes[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(bits >> (8 * k));
  // A first byte of 0 is the exponent of zero. Replacing it with 1 keeps the result non-zero,
  // which OneUnitSmaller, the division-free intervals and the reference checks count on.
  if (r.bytes[0] == 0) r.bytes[0] = 1;
  return r;
}

// The interval of exact values that round to a positive Real6 r: [low, high).
void RoundingInterval(const Real6& r, Decimal& low, Decimal& high) {
  // With k the significand, the upper midpoint is (2k + 1) * 2^(exponent - 169) and the lower one
  // (2k - 1) at the same scale. At a power of two the values below lie twice as close, so the
  // lower midpoint is (4k - 1) * 2^(exponent - 170). The low end belongs to r because halves round
  // away from zero. r must be non-zero.
  const Real6Parts p = SplitReal6(r);
  const auto k = static_cast<double>(p.significand);
  low = p.significand == kReal6Hidden ? ExactDecimal(std::ldexp(4 * k - 1, p.exponent - 170))
                                      : ExactDecimal(std::ldexp(2 * k - 1, p.exponent - 169));
  high = ExactDecimal(std::ldexp(2 * k + 1, p.exponent - 169));
}

// ---------------------------------------------------------------------------------------

TEST(TextToReal, ReadsValidTexts) {
  // A lone point counts as a number with value 0, and a '$' in the exponent makes its digits
  // hexadecimal, so "1E$A" is 1e10. Texts too small for a Real6, such as "1E-40", read as 0
  // without an error.
  static const struct {
    const char* text;
    double value;  // exact in a Real6
  } kCases[] = {
      {"  12.5", 12.5},
      {"12", 12},
      {"12.", 12},
      {".5", 0.5},
      {"-.5", -0.5},
      {"+.5", 0.5},
      {".", 0},
      {"-.", 0},
      {"-0", 0},
      {"-0.000", 0},
      {"0E38", 0},
      {"1E-63", 0},
      {"0.00000000001E-63", 0},
      {"1E-40", 0},
      {".E5", 0},
      {"1E$A", 1e10},
      {"1e$a", 1e10},
      {"2.5e+3", 2500},
      {"-2e3", -2000},
      {"1E+$10", 1e16},
      {"25E-1", 2.5},
      {"00000000000000000000000000000000000000000000000001", 1},
      {"0.5E0", 0.5},
      {"1E-$3F", 0},
      {"0.00000000000000000000000000000000000000000000000000000000000000001E-9", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const RealParse p = TextToReal(c.text);
    ASSERT_EQ(p.error_pos, 0);
    EXPECT_EQ(p.value, Encode(c.value));
  }
  // Powers such as 10^37 do not fit in 40 bits, so these are compared with another spelling of the
  // same value instead of a double.
  EXPECT_EQ(T("1E$25"), T("1E37"));
  EXPECT_EQ(T("0.5E38"), T("5E37"));
  EXPECT_EQ(T("-0").bytes, (Bytes{0, 0, 0, 0, 0, 0}));  // never a negative zero
  EXPECT_EQ(T("1e-$a"), T("0.0000000001"));
  EXPECT_EQ(T("0.2").bytes, (Bytes{0x7E, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}));
  // 10000 is 1.220703125 * 2^13. The exponent byte is 13 + 129 = 0x8E; the fraction times 128 is
  // 28.25, which puts 0x1C in the last byte and the remaining quarter, 0x40, in the byte before
  // it.
  EXPECT_EQ(T("10000").bytes, (Bytes{0x8E, 0, 0, 0, 0x40, 0x1C}));
}

TEST(TextToReal, ReportsTheFirstCharacterNotTaken) {
  // Positions count from 1, and a text that ends too early reports its length plus 1. A misplaced
  // character is reported where it stands, while an exponent or value out of range in this table
  // is reported just after the number's last character, so "1E64" gives 5.
  static const struct {
    const char* text;
    int error_pos;
  } kCases[] = {
      {"", 1},
      {"   ", 4},
      {"+", 2},
      {"-", 2},
      {"+-1", 2},
      {"x", 1},
      {"E5", 1},
      {"12.5 ", 5},
      {"1 ", 2},
      {"1,5", 2},
      {"12a", 3},
      {"\t1", 1},
      {"1\t", 2},
      {"1.5.2", 4},
      {"1e", 3},
      {"1E+", 4},
      {"1E-", 4},
      {"1Ex", 3},
      {"1E$", 4},
      {"1E+$", 5},
      {"1E$G", 4},
      {"1e5e", 4},
      {"1E5 ", 4},
      {"1E64", 5},
      {"1E-64", 6},
      {"1E$40", 6},
      {"1E0000000064", 13},
      {"1E39", 5},                 // scale above 38
      {"0.000000000001E-63", 19},  // scale below -74
      {"0.1E-74", 8},              // exponent below -63
      {"1000E36", 8},              // 1E39: too large
      {"0.5E39", 7},               // 5E38: too large
      {"1E39 ", 5},
      {"1E-80x", 6},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const RealParse p = TextToReal(c.text);
    EXPECT_EQ(p.error_pos, c.error_pos);
    EXPECT_EQ(p.value, kReal6Zero);
  }
}

TEST(TextToReal, MayNotExceedTheLargestMagnitude) {
  // M, the digits as one number, fails at the digit that takes it above (2^40 - 1) * 2^87,
  // that digit being taken.
  const std::string largest = "170141183460314489226776631181521715200";  // 39 digits
  const std::string above = "170141183460314489226776631181521715201";
  // The same number as (2^40 - 1) * 2^87. Its 40 significant bits fit in a double, so the equality
  // is exact.
  EXPECT_EQ(Real6ToDouble(T(largest)), (2 - std::ldexp(1.0, -39)) * std::ldexp(1.0, 126));
  static const struct {
    std::string text;
    int error_pos;
  } kCases[] = {
      {above, 40},
      {above + "5 ", 40},
      {"-" + above + "x", 41},
      {"0." + above, 42},
      {"1" + std::string(39, '0'), 41},
      {"1" + std::string(40, '0'), 41},
      {"1." + std::string(39, '0'), 42},  // trailing zeros count in M
      // M fits, but the value rounds to 2^127 or more (from 1.70141183460391860479e38 on).
      {"17014118346039186047923196744870291047E1", 41},
      {"1.7014118346039186048E38", 25},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const RealParse p = TextToReal(c.text);
    EXPECT_EQ(p.error_pos, c.error_pos);
    EXPECT_EQ(p.value, kReal6Zero);
  }
  // Each text is one lower in its last digit than a rounding failure in the table above, and is
  // still read, as the largest value.
  EXPECT_EQ(T("17014118346039186047923196744870291046E1"), T(largest));
  EXPECT_EQ(T("1.7014118346039186047E38"), T(largest));
}

TEST(TextToReal, RoundsToTheNearestWithHalvesAwayFromZero) {
  // 0xA9 is binary exponent 40, where neighbours lie 2 apart, so the second byte counts steps
  // above 2^40. 1099511627779 is 2^40 + 3, halfway between steps 1 and 2, and goes to 2.
  static const struct {
    const char* text;
    Bytes bytes;
  } kCases[] = {
      // 2^40 + 1 lies halfway between 2^40 and 2^40 + 2.
      {"1099511627776.9999999", {0xA9, 0, 0, 0, 0, 0}},
      {"1099511627777", {0xA9, 1, 0, 0, 0, 0}},
      {"-1099511627777", {0xA9, 1, 0, 0, 0, 0x80}},
      {"1099511627777.0000001", {0xA9, 1, 0, 0, 0, 0}},
      {"1099511627779", {0xA9, 2, 0, 0, 0, 0}},
      {"109951162777.7E1", {0xA9, 1, 0, 0, 0, 0}},
      {"0.1099511627777E13", {0xA9, 1, 0, 0, 0, 0}},
      // (2^40 + 1) / 8, halfway between 2^37 and 2^37 + 1/4.
      {"137438953472.125", {0xA6, 1, 0, 0, 0, 0}},
      {"137438953472.12499999999999999999999999", {0xA6, 0, 0, 0, 0, 0}},
      {"13743895347212500000000000000000000000E-26", {0xA6, 1, 0, 0, 0, 0}},
      // The double quotient rounds up onto a 40-bit halfway point; the exact value lies
      // below it.
      {"797982499423E-14", {0x7A, 0x31, 0xD8, 0xCF, 0xBD, 0x02}},
      {"638061971610E-13", {0x7D, 0xB5, 0xD0, 0xD2, 0xAC, 0x02}},
      {"402202906686E-13", {0x7C, 0xEA, 0x10, 0x08, 0xBE, 0x24}},
      {"604766496243E-6", {0x94, 0x9C, 0xF0, 0xE7, 0xA5, 0x13}},
      // The smallest magnitude 2^-128 takes everything from (2^41 - 1) * 2^-169 up.
      {"2.938735877054382387566795246E-39", {0x01, 0, 0, 0, 0, 0}},
      {"2.938735877054382387566795245E-39", {0, 0, 0, 0, 0, 0}},
      {"-2.938735877054382387566795245E-39", {0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(T(c.text).bytes, c.bytes);
  }
}

TEST(TextToReal, HalfwayTextsOfRandomNeighboursRoundAway) {
  // The exact decimal text of the point halfway between two neighbours goes to the larger
  // magnitude; texts a hair below and above it go to either side.
  std::mt19937_64 rng(42);
  for (int i = 0; i < 3000; ++i) {
    Real6 r = RandomReal6(rng);
    // Stopping at exponent 250 also leaves NextUp room to carry.
    r.bytes[0] = static_cast<std::uint8_t>(140 + rng() % 111);  // midpoints of up to 38 digits
    r.bytes[5] &= 0x7F;
    const Real6Parts p = SplitReal6(r);
    // 2k + 1 has 41 bits, so the double holds the midpoint exactly and ExactDecimal loses nothing.
    const Decimal mid =
        ExactDecimal(std::ldexp(2.0 * static_cast<double>(p.significand) + 1, p.exponent - 169));
    ASSERT_LE(mid.digits.size(), 38u);
    // n is the power of ten of the last digit, which makes the digits an integer D.
    const int n = mid.exponent - static_cast<int>(mid.digits.size()) + 1;
    // mid = D * 10^n. D * 10^k - 1 and D * 10^k + 1 at 10^(n - k) lie within a unit of the
    // last binary place below and above it.
    const int k = std::min(38 - static_cast<int>(mid.digits.size()), n + 63);
    // The two bounds on k keep these texts readable: 38 digits stay under the largest M allowed,
    // and n - k does not fall below -63, the lowest exponent accepted.
    std::string below = mid.digits + std::string(static_cast<std::size_t>(k), '0');
    std::string above = below;
    // Subtracts one by hand: trailing zeros become nines and the first non-zero digit gives up
    // one, as 1250 becomes 1249. The search ends because normalized digits do not end in zero.
    std::size_t i_last = below.size() - 1;
    while (below[i_last] == '0') below[i_last--] = '9';
    --below[i_last];
    // The padding leaves a 0 in the last place here, so adding one needs no carry.
    ++above.back();
    const Real6 up = PackReal6(NextUp(p));
    const std::string e = "E" + std::to_string(n), e_k = "E" + std::to_string(n - k);
    SCOPED_TRACE(mid.digits + e);
    EXPECT_EQ(T(mid.digits + e), up);
    EXPECT_EQ(T("-" + mid.digits + e), Negated(up));
    EXPECT_EQ(T(below + e_k), r);
    EXPECT_EQ(T(above + e_k), up);
  }
}

// A random text for M and scale N, written with a point and an exponent in one of many ways.
std::string WriteText(std::mt19937_64& rng, const std::string& m, int n) {
  // Up to two places more than there are digits, so some texts have zeros right after the point.
  int places = static_cast<int>(rng() % (m.size() + 3));  // digits after the point
  // Keep the exponent within -63..63.
  places = std::clamp(places, -63 - n, 63 - n);
  std::string digits = m;
  // With more places than digits, the padding makes the string exactly `places` long and the
  // integer part empty: "12" with 5 places is written ".00012".
  if (places > static_cast<int>(digits.size()))
    digits.insert(0, static_cast<std::size_t>(places) - digits.size(), '0');
  std::string text = digits.substr(0, digits.size() - static_cast<std::size_t>(places));
  // Without fraction digits a bare point is sometimes written, as in "12.", which is valid too.
  if (places > 0 || rng() % 4 == 0)
    text += "." + digits.substr(digits.size() - static_cast<std::size_t>(places));
  // Moving the point left by `places` is made up for in the exponent, so the text still means M *
  // 10^n.
  const int exponent = n + places;
  if (exponent != 0 || rng() % 3 == 0) {
    text += rng() % 2 ? "E" : "e";
    if (exponent < 0)
      text += "-";
    else if (rng() % 2)
      text += "+";
    char number[16];
    std::snprintf(number, sizeof number, rng() % 4 == 0 ? "$%X" : "%d", std::abs(exponent));
    text += number;
  }
  if (rng() % 3 == 0) text.insert(0, static_cast<std::size_t>(rng() % 3), ' ');
  return text;
}

TEST(TextToReal, IsExactAgainstDecimalReference) {
  std::mt19937_64 rng(1234);
  for (int i = 0; i < 40000; ++i) {
    // Mostly table-like texts of up to 12 significant digits and scale within +-17, then
    // long ones over the whole range.
    const bool table_like = i % 4 != 0;
    // At most 38 digits keeps M itself within its limit, so the only failure expected below is a
    // value that rounds out of range.
    const int length =
        table_like ? 1 + static_cast<int>(rng() % 12) : 1 + static_cast<int>(rng() % 38);
    std::string m(1, static_cast<char>('1' + rng() % 9));
    for (int k = 1; k < length; ++k) m += static_cast<char>('0' + rng() % 10);
    const int n =
        table_like ? static_cast<int>(rng() % 35) - 17 : static_cast<int>(rng() % 113) - 74;
    const std::string text = WriteText(rng, m, n);
    const RealParse p = TextToReal(text);
    SCOPED_TRACE(text);
    const Decimal v = DecimalOf(m, n);
    // Rounding reaches 2^127 from (2^41 - 1) * 2^86 on; below (2^41 - 1) * 2^-169 it is 0.
    const Decimal overflow = ExactDecimal(std::ldexp(std::ldexp(1.0, 41) - 1, 86));
    const Decimal underflow = ExactDecimal(std::ldexp(std::ldexp(1.0, 41) - 1, -169));
    if (CompareDecimal(v, overflow) >= 0) {
      // The text is well formed and fails only on its value, so the error stands just after its
      // last character.
      EXPECT_EQ(p.error_pos, static_cast<int>(text.size()) + 1);
      continue;
    }
    ASSERT_EQ(p.error_pos, 0);
    if (CompareDecimal(v, underflow) < 0) {
      EXPECT_EQ(p.value, kReal6Zero);
      continue;
    }
    Decimal low, high;
    // The result is checked by asking whether the exact value of the text lies in the interval
    // that rounds to it, so no second rounding routine is needed to predict the bits.
    RoundingInterval(p.value, low, high);
    EXPECT_LE(CompareDecimal(low, v), 0) << "too large";
    EXPECT_LT(CompareDecimal(v, high), 0) << "too small";
  }
}

TEST(TextToInteger, ReadsDecimalAndHexadecimal) {
  // A decimal number may reach 2147483647 in magnitude under either sign, so -2147483648 fails.
  // Hexadecimal digits fill all 32 bits and are then negated with wraparound: $FFFFFFFF is -1 and
  // -$FFFFFFFF is 1. The digit that breaks a bound is reported at its own position, unlike in
  // TextToReal, which reports the position after it.
  static const struct {
    const char* text;
    std::int32_t value;
    int error_pos;
  } kCases[] = {
      {"  42", 42, 0},
      {"-42", -42, 0},
      {"+7", 7, 0},
      {"0", 0, 0},
      {"-0", 0, 0},
      {"$1F", 31, 0},
      {"$1f", 31, 0},
      {"-$10", -16, 0},
      {"+$a", 10, 0},
      {"2147483647", 2147483647, 0},
      {"-2147483647", -2147483647, 0},
      {"000000000002147483647", 2147483647, 0},
      {"$7FFFFFFF", 2147483647, 0},
      {"$FFFFFFFF", -1, 0},
      {"$80000000", INT32_MIN, 0},
      {"-$80000000", INT32_MIN, 0},
      {"-$FFFFFFFF", 1, 0},
      {"$000000000FFFFFFFF", -1, 0},
      // Failures: value 0, the first character not taken.
      {"", 0, 1},
      {"   ", 0, 4},
      {"42 ", 0, 3},
      {"+", 0, 2},
      {"-", 0, 2},
      {"$", 0, 2},
      {"-$", 0, 3},
      {"$G", 0, 2},
      {"12.0", 0, 3},
      {"1e3", 0, 2},
      {"x", 0, 1},
      {"2147483648", 0, 10},
      {"-2147483648", 0, 11},
      {"21474836470", 0, 11},
      {"99999999999", 0, 10},
      {"$100000000", 0, 10},
      {"$123456789", 0, 10},
      {"\t1", 0, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const IntParse p = TextToInteger(c.text);
    EXPECT_EQ(p.value, c.value);
    EXPECT_EQ(p.error_pos, c.error_pos);
  }
}

TEST(ReadIntegerText, HoldsEachNotationToItsBound) {
  // Leading blanks are refused here, though TextToInteger skips them. Leading zeros do not count
  // towards the bound, and a failure gives magnitude 0 with `negative` false even after a minus
  // sign, as "-$FFFFFFF7" shows.
  static const struct {
    const char* text;
    std::uint32_t magnitude;
    bool negative;
    int error_pos;
  } kCases[] = {
      {"65535", 65535, false, 0}, {"-$FFFF", 65535, true, 0}, {"+$0000FFFF", 65535, false, 0},
      {"65536", 0, false, 5},     {"$10000", 0, false, 6},    {"-$FFFFFFF7", 0, false, 7},
      {"99999", 0, false, 5},     {" 5", 0, false, 1},        {"5 ", 0, false, 2},
      {"", 0, false, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const IntegerText t = ReadIntegerText(c.text, 0xFFFF, 0xFFFF);
    EXPECT_EQ(t.magnitude, c.magnitude);
    EXPECT_EQ(t.negative, c.negative);
    EXPECT_EQ(t.error_pos, c.error_pos);
  }
}

TEST(RealToText, WritesWorkedExamples) {
  static const struct {
    const char* x;
    // With decimals -1 the width chooses the digits: width - 6, held between 2 and 11. Width 12
    // writes 6 digits, width 7 or -5 still writes 2, and width 20 writes 11 and pads with blanks.
    int width, decimals;
    const char* text;
  } kCases[] = {
      {"3.14159", 8, 2, "    3.14"},
      {"-0.001", 0, 2, "-0.00"},
      {"1234.5", 0, 0, "1235"},
      {"0.006", 0, 2, "0.01"},
      {"9.9999999999", 0, 2, "10.00"},
      {"123456789.123", 0, 5, "123456789.12000"},
      {"1.0", 17, -1, " 1.0000000000E+00"},
      {"12345.678", 12, -1, " 1.23457E+04"},
      {"0", 10, -1, " 0.000E+00"},
      {"-2.5E-7", 9, -1, "-2.50E-07"},
      // Halves away from zero, with ties that a Real6 holds exactly.
      {"0.125", 0, 2, "0.13"},
      {"0.12499", 0, 2, "0.12"},
      {"-0.125", 0, 2, "-0.13"},
      {"2.5", 0, 0, "3"},
      {"-2.5", 0, 0, "-3"},
      {"0.5", 0, 0, "1"},
      {"0.49999", 0, 0, "0"},
      {"0.004", 0, 2, "0.00"},
      {"0.0049", 0, 2, "0.00"},
      {"0.005", 0, 2, "0.01"},
      {"0.0004", 0, 2, "0.00"},
      {"-0.0004", 5, 2, "-0.00"},
      {"9.75", 0, -1, " 9.8E+00"},
      {"9.96", 8, -1, " 1.0E+01"},
      {"-9.96", 0, -1, "-1.0E+01"},
      // At most 11 significant digits; the places beyond are written as 0.
      {"0.333333333333333", 0, 15, "0.33333333333"},
      {"0.666666666666666", 0, 11, "0.66666666667"},
      {"123456789012.5", 0, 2, "123456789010.00"},
      {"99999999999.5", 0, 3, "100000000000.000"},
      {"1E20", 0, 0, "100000000000000000000"},
      {"-1E20", 0, 1, "-100000000000000000000.0"},
      {"1.7014118346E38", 0, 0, "170141183460000000000000000000000000000"},
      {"1E-38", 0, 11, "0.00000000000"},
      {"0", 0, 0, "0"},
      {"0", 0, 3, "0.000"},
      {"0", 5, 0, "    0"},
      {"-0", 0, 1, "0.0"},
      // Digits and widths of the scientific form.
      {"3.14159", 7, -1, " 3.1E+00"},
      {"3.14159", -5, -1, " 3.1E+00"},
      {"3.14159", 20, -1, "    3.1415900000E+00"},
      {"-3.14159", 12, -1, "-3.14159E+00"},
      {"1E-38", 10, -1, " 1.000E-38"},
      {"1.7014118346E38", 17, -1, " 1.7014118346E+38"},
      {"2.9387358770557E-39", 17, -1, " 2.9387358771E-39"},
      // A longer text stays whole.
      {"123.456", 3, 2, "123.46"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.width << " " << c.decimals);
    EXPECT_EQ(RealToText(T(c.x), c.width, c.decimals), c.text);
  }
  // Widths stop at 255, here 252 blanks and three characters. The INT_MIN and INT_MAX arguments
  // must be bounded before any arithmetic, since a plain width - 6 would overflow.
  EXPECT_EQ(RealToText(T("1.5"), 300, 1), std::string(252, ' ') + "1.5");
  EXPECT_EQ(RealToText(T("1.5"), INT_MIN, -1), " 1.5E+00");
  EXPECT_EQ(FormatReal(T("1.5"), INT_MIN, INT_MAX), " 1.5E+00");
}

TEST(RealToText, MatchesExactDecimalReference) {
  std::mt19937_64 rng(99);
  for (int i = 0; i < 6000; ++i) {
    Real6 x = RandomReal6(rng);
    // Two thirds of the values sit at a power of ten or one unit below it, where a rounding carry
    // can add a digit and change the exponent.
    if (i % 3 == 0) x = OneUnitSmaller(T("1E" + std::to_string(static_cast<int>(rng() % 77) - 38)));
    if (i % 3 == 1) x = T("1E" + std::to_string(static_cast<int>(rng() % 77) - 38));
    SCOPED_TRACE(testing::Message() << Real6ToDouble(x));
    for (int d = 0; d <= 11; ++d) ASSERT_EQ(RealToText(x, 0, d), ReferenceFixed(x, d)) << d;
    // s digits take s + 6 characters: the sign column, the point, the 'E', the exponent's sign and
    // its two digits.
    for (int s = 2; s <= 11; ++s)
      ASSERT_EQ(RealToText(x, s + 6, -1), ReferenceScientific(x, s)) << s;
  }
}

TEST(RealToText, ElevenDigitsReadBackWithinOneUnitOfTheLastDigit) {
  std::mt19937_64 rng(5);
  for (int i = 0; i < 100000; ++i) {
    const Real6 x = RandomReal6(rng);
    const std::string text = RealToText(x, 17, -1);
    const RealParse back = TextToReal(text);
    ASSERT_EQ(back.error_pos, 0) << text;
    const double v = Real6ToDouble(x);
    // The last three characters are the exponent's sign and two digits, which is enough for the
    // whole range of a Real6.
    const int e = std::stoi(text.substr(text.size() - 3));
    const double unit = std::pow(10.0, e - 10);
    // Writing errs by at most half a unit of the 11th digit. Reading back adds at most half a
    // binary step, about 2^-40 of the value and less than a tenth of that unit, so the sum stays
    // under one unit.
    ASSERT_LE(std::fabs(Real6ToDouble(back.value) - v), unit) << text;
  }
}

TEST(IntegerToText, WritesDigitsAndPadding) {
  static const struct {
    std::int32_t value;
    int width;
    const char* text;
  } kCases[] = {
      {0, 0, "0"},
      {42, 0, "42"},
      {-5, 4, "  -5"},
      {12345, 3, "12345"},
      {7, -3, "7"},
      {2147483647, 0, "2147483647"},
      {INT32_MIN, 12, " -2147483648"},
  };
  for (const auto& c : kCases) EXPECT_EQ(IntegerToText(c.value, c.width), c.text);
  // The width is cut to 255 here as well.
  EXPECT_EQ(IntegerToText(1, 1000).size(), 255u);
}

struct Token {
  bool ok;
  const char* value;  // text of the value, read with TextToReal
  const char* rest;
};

TEST(NextNumber, CutsTokensOffALine) {
  // A valid number ends where its characters end, not at a blank, so "12abc 5" gives 12 and leaves
  // "abc 5". A failing token is dropped up to the next blank and gives 0. In both cases the blanks
  // that follow are skipped too.
  static const struct {
    std::string line;
    std::vector<Token> tokens;
  } kCases[] = {
      {"  1.5   -2e3 x 7",
       {{true, "1.5", "-2e3 x 7"},
        {true, "-2000", "x 7"},
        {false, "0", "7"},
        {true, "7", ""},
        {false, "0", ""}}},
      {"1.5E 3", {{false, "0", "3"}, {true, "3", ""}}},
      {"12abc 5", {{true, "12", "abc 5"}, {false, "0", "5"}, {true, "5", ""}}},
      {"1,5", {{true, "1", ",5"}, {false, "0", ""}}},
      {"1\t2", {{true, "1", "\t2"}, {false, "0", ""}}},
      {"", {{false, "0", ""}}},
      {"    ", {{false, "0", ""}}},
      {"-", {{false, "0", ""}}},
      {"1E99 2", {{false, "0", "2"}, {true, "2", ""}}},
      {"1" + std::string(45, '0') + "5 6", {{false, "0", "6"}}},
      {"+.5e-1-3", {{true, "0.05", "-3"}, {true, "-3", ""}}},
  };
  for (const auto& c : kCases) {
    // The string and string_view forms walk the same line side by side, and each must give the
    // same results as the other.
    std::string text = c.line;
    std::string_view view = c.line;
    std::string blanks;
    for (const Token& t : c.tokens) {
      SCOPED_TRACE(testing::Message() << "«" << c.line << "» at «" << text << "»");
      // Starting from 99 shows that a failed call really stores 0 instead of leaving the argument
      // alone.
      Real6 x = T("99"), y = T("99");
      EXPECT_EQ(NextNumber(view, x), t.ok);
      EXPECT_EQ(x, T(t.value));
      EXPECT_EQ(view, t.rest);
      // The text form appends a blank on each call, and the rest keeps it.
      blanks += ' ';
      EXPECT_EQ(NextNumber(text, y), t.ok);
      EXPECT_EQ(y, x);
      // Once nothing but blanks remains they are all skipped, so the appended ones vanish as well.
      EXPECT_EQ(text, *t.rest ? t.rest + blanks : "");
    }
  }
  std::string line = "12abc 5";
  Real6 x;
  EXPECT_TRUE(NextNumber(line, x));
  EXPECT_EQ(line, "abc 5 ");
}

TEST(NextNumber, FullTextHasNoBlankAppended) {
  std::string full = "1" + std::string(253, ' ') + "x";  // 255 characters
  Real6 x;
  EXPECT_TRUE(NextNumber(full, x));
  EXPECT_EQ(full, "x");
  // With 254 characters there is still room for the blank, and it shows up in the rest.
  std::string shorter = "1" + std::string(252, ' ') + "x";
  EXPECT_TRUE(NextNumber(shorter, x));
  EXPECT_EQ(shorter, "x ");
  // The number fills the text to its 255th character, so it must be ended by the end of the text
  // and not by a blank.
  std::string number_to_the_end = std::string(250, ' ') + "1.5E3";
  EXPECT_TRUE(NextNumber(number_to_the_end, x));
  EXPECT_EQ(x, T("1500"));
  EXPECT_EQ(number_to_the_end, "");
  std::string cut_exponent = std::string(253, ' ') + "1E";
  EXPECT_FALSE(NextNumber(cut_exponent, x));
  EXPECT_EQ(cut_exponent, "");
}

TEST(NextNumber, ReadsLinesLongerThan255Characters) {
  std::string line;
  for (int i = 0; i < 400; ++i) line += std::to_string(i) + ".25 ";
  std::string_view view = line;
  for (int i = 0; i < 400; ++i) {
    Real6 x;
    ASSERT_TRUE(NextNumber(view, x)) << i;
    // Each value is a multiple of a quarter below 400 and so exact in both types, which allows a
    // plain equality.
    ASSERT_EQ(Real6ToDouble(x), i + 0.25);
  }
  Real6 x;
  EXPECT_FALSE(NextNumber(view, x));
  EXPECT_TRUE(view.empty());
}

// The block reading of NextNumbers looks at words ahead of a token; near the end of the text
// it may look only as far as the text goes. Each token stands `from_end` characters before
// the end of a text in a buffer of exactly its size, behind blocks of 64 characters of other
// numbers, with blanks behind it.
TEST(NextNumbers, ReadsNothingPastTheEndOfTheText) {
  static constexpr const char* kTokens[] = {"+1234567",   "-1234567.5", "1234567.1234567",
                                            "+1.2345678", "-7654321.",  "12345678"};
  for (const char* token : kTokens) {
    for (std::size_t length : {64u, 128u}) {
      for (std::size_t from_end = 9; from_end <= 24; ++from_end) {
        // The number of "7 " pairs is at / 2 rounded down, with one extra blank when `at` is odd;
        // the token itself makes the count at / 2 + 1. That is 60 at most, so the 80 slots never
        // end the reading early.
        const std::size_t at = length - from_end;
        std::string text;
        while (text.size() + 2 <= at) text += "7 ";
        text.resize(at, ' ');
        text += token;
        // The text is padded but not cut: "1234567.1234567" has 15 characters, so with `from_end`
        // 9 it runs 6 past `length`.
        if (text.size() < length) text.resize(length, ' ');
        SCOPED_TRACE(testing::Message() << "«" << text << "»");
        // A std::string keeps a terminator behind its characters and may hold spare room. This
        // allocation ends with the last character, so a memory checker can notice a read beyond
        // it.
        const auto buffer = std::make_unique<char[]>(text.size());
        std::memcpy(buffer.get(), text.data(), text.size());
        std::string_view rest(buffer.get(), text.size());
        Real6 values[80];
        const NumbersTaken taken = NextNumbers(rest, values, 80);
        ASSERT_FALSE(taken.failed);
        ASSERT_EQ(taken.count, at / 2 + 1);
        EXPECT_EQ(values[0], T("7"));
        EXPECT_EQ(values[taken.count - 1], T(token));
        EXPECT_TRUE(rest.empty());
      }
    }
  }
}

TEST(CompactReal, DropsTrailingZerosOfElevenDecimals) {
  // With decimals -1 the width is ignored and the value is rounded to 11 places before zeros are
  // dropped: 4.9E-12 becomes "0" and 5.1E-12 becomes "0.00000000001". The sign of a negative value
  // survives as "-0". With other decimals the rows look like RealToText's fixed form.
  static const struct {
    const char* x;
    int width, decimals;
    const char* text;
  } kCases[] = {
      {"12.5", 15, -1, "12.5"},
      {"100", 15, -1, "100"},
      {"0.2", 15, -1, "0.2"},
      {"0.333333333333", 0, -1, "0.33333333333"},
      {"1.23456789E-9", 15, -1, "0.00000000123"},
      {"0", 15, -1, "0"},
      {"4.9E-12", 15, -1, "0"},
      {"-4.9E-12", 15, -1, "-0"},
      {"5.1E-12", 15, -1, "0.00000000001"},
      {"-1E20", 3, -1, "-100000000000000000000"},
      {"3.14159", 8, 2, "    3.14"},
      {"3.14159", 0, 0, "3"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(CompactReal(T(c.x), c.width, c.decimals), c.text);
  }
}

TEST(FormatReal, WritesWorkedExamples) {
  // The fixed form needs a value that is zero or at least 10^-D, and a text that fits the width.
  // Otherwise the scientific form gets K characters, in these rows the smaller of the width and D
  // + 6, plus one for a negative value: 0.004 at 10:2 has K = 8, and its text is then padded to
  // 10.
  static const struct {
    const char* x;
    int width, decimals;
    const char* text;
  } kCases[] = {
      {"3.14159", 10, 2, "      3.14"},
      {"0", 10, 2, "      0.00"},
      {"0.004", 10, 2, "   4.0E-03"},
      {"-0.004", 10, 2, " -4.00E-03"},
      {"123456789", 10, 3, "  1.23E+08"},
      {"-123456789", 10, 3, "-1.235E+08"},
      {"123456789", 8, 2, " 1.2E+08"},
      {"0.4", 10, 0, "   4.0E-01"},
      {"12.5", 15, -1, "12.5"},
      {"-2.5", 15, -1, "-2.5"},
      {"0.00001", 15, -1, "0.00001"},
      {"1E15", 15, -1, "1E+15"},
      {"1E20", 15, -1, "1E+20"},
      {"123456.7", 5, -1, "1.234567E+05"},
      {"1.5E-12", 15, -1, "0"},
      {"-1.5E-12", 15, -1, "-0"},
      {"0", 0, -1, "0E+00"},
      // Width 0 and decimals -1: every non-zero value in the compact scientific form.
      {"12.5", 0, -1, "1.25E+01"},
      {"-1", 0, -1, "-1E+00"},
      {"0.1", 0, -1, "1E-01"},
      {"100000000000000", 15, -1, "100000000000000"},
      {"1.23456789012E-5", 15, -1, "0.00001234568"},
      {"-1.2345678901E15", 15, -1, "-1.2345678901E+15"},
      {"3.14159", 2, 2, " 3.1E+00"},  // the fixed text is too long; K = min(8, 2)
      {"3.14159", -1, 2, " 3.1E+00"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.width << " " << c.decimals);
    EXPECT_EQ(FormatReal(T(c.x), c.width, c.decimals), c.text);
    // Text already in the string must stay in front of what is appended.
    std::string appended = "ab";
    AppendFormatReal(appended, T(c.x), c.width, c.decimals);
    EXPECT_EQ(appended, std::string("ab") + c.text);
  }
}

TEST(FormatReal, ComparesWithTheNearestReal6OfTenToTheMinusD) {
  // 0.001 typed is stored just below 10^-3, and is still written in the fixed form; one
  // unit below it is not.
  static const struct {
    const char* x;
    int decimals;
    const char *at, *below;
  } kCases[] = {
      {"1", 0, "         1", "   1.0E+00"},
      {"0.01", 2, "      0.01", "   1.0E-02"},
      {"0.001", 3, "     0.001", "  1.00E-03"},
      {"-0.001", 3, "    -0.001", "-1.000E-03"},
      {"1E-11", 11, "0.00000000001", " 1.000000000E-11"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.x);
    // The fixed text for 11 decimals has 13 characters and would not fit in a width of 10, which
    // would force the scientific form for the wrong reason.
    const int width = c.decimals == 11 ? 16 : 10;
    EXPECT_EQ(FormatReal(T(c.x), width, c.decimals),
              std::string(static_cast<std::size_t>(width) - std::strlen(c.at), ' ') + c.at);
    // The stored value is compared, not its rounded text: one unit below 1 still prints as 1.0,
    // yet in the scientific form.
    EXPECT_EQ(FormatReal(OneUnitSmaller(T(c.x)), width, c.decimals), c.below);
  }
}

TEST(FormatReal, ManyDecimalsWriteTheFixedTextWithoutStopping) {
  // Every non-zero Real6 is at least 2^-128 > 10^-39, so from 39 decimals on the fixed text
  // is the result whenever it fits.
  const Real6 smallest = Real6{{0x01, 0, 0, 0, 0, 0}};
  for (int decimals : {39, 40, 100, 32767}) {
    SCOPED_TRACE(decimals);
    // However many decimals are asked for, 11 are written, so the smallest value appears as zeros.
    EXPECT_EQ(FormatReal(smallest, 20, decimals), "       0.00000000000");
    EXPECT_EQ(FormatReal(T("-2.5"), 15, decimals), " -2.50000000000");
    EXPECT_EQ(FormatReal(T("12"), 5, decimals), " 1.2E+01");  // too long: scientific, K = 5
  }
  // Below 39 decimals a value under 10^-D is still written in the scientific form.
  EXPECT_EQ(FormatReal(smallest, 20, 38), "    2.9387358771E-39");
  // The value equals the bound for 38 decimals, so the fixed form is used even though its 11
  // decimals are all zero.
  EXPECT_EQ(FormatReal(T("1E-38"), 20, 38), "       0.00000000000");
}

TEST(FormatReal, WidthsAbove255CountAs255) {
  EXPECT_EQ(FormatReal(T("1.5"), 1000, 2), std::string(251, ' ') + "1.50");
  EXPECT_EQ(FormatReal(T("0.0001"), 1000, 2).size(), 255u);
  // The compact form is not padded, so a large width only widens what may fit.
  EXPECT_EQ(FormatReal(T("1.5"), 1000, -1), "1.5");
}

TEST(FormatReal, NeverStopsOnAnyValueOrFormat) {
  std::mt19937_64 rng(11);
  for (int i = 0; i < 20000; ++i) {
    const Real6 x = RandomReal6(rng);
    // Widths run from -5 to 34 and decimals from -10 to 49, so negative arguments other than -1
    // are covered as well.
    const int width = static_cast<int>(rng() % 40) - 5;
    const int decimals = static_cast<int>(rng() % 60) - 10;
    const std::string text = FormatReal(x, width, decimals);
    ASSERT_LE(text.size(), 255u);
    ASSERT_FALSE(text.empty());
  }
}

}  // namespace
}  // namespace vamro
