#include "util/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <type_traits>

namespace vamro {
namespace {

// Exact steps need more than 64 bits: M of a number text goes up to 2^127, and 40 significand
// bits times a power of ten up to 10^26 still fit in 128.
__extension__ typedef unsigned __int128 Uint128;

using std::uint64_t;

constexpr int kMaxTextLength = 255;
constexpr uint64_t kOne40 = uint64_t{1} << 40;

// 10^0 .. 10^(N-1) in type T.
template <typename T, std::size_t N>
constexpr std::array<T, N> PowersOfTen() {
  std::array<T, N> t{};
  T v = 1;
  for (auto& x : t) {
    x = v;
    v *= 10;
  }
  return t;
}

constexpr auto kPow10U64 = PowersOfTen<uint64_t, 20>();
constexpr auto kPow10U128 = PowersOfTen<Uint128, 39>();
// Powers of ten that a double holds exactly.
constexpr auto kPow10Double = PowersOfTen<double, 23>();

constexpr int BitLength(Uint128 v) {
  const auto high = static_cast<uint64_t>(v >> 64);
  return high != 0 ? 128 - std::countl_zero(high)
                   : 64 - std::countl_zero(static_cast<uint64_t>(v));
}

// ---------------------------------------------------------------------------------------
// Unsigned integers of up to 320 bits, least significant limb first, for the rare exact
// steps that 128 bits cannot hold: M * 10^38 needs 254 bits, 10^74 needs 246, and a 40-bit
// significand times 10^49 some 203. Every operation keeps within the limbs for those uses.

struct Big {
  static constexpr int kLimbs = 5;
  std::array<uint64_t, kLimbs> limb{};
};

Big BigFrom(Uint128 v) {
  Big b;
  b.limb[0] = static_cast<uint64_t>(v);
  b.limb[1] = static_cast<uint64_t>(v >> 64);
  return b;
}

void MulSmall(Big& b, uint64_t factor) {
  uint64_t carry = 0;
  for (auto& l : b.limb) {
    const Uint128 t = static_cast<Uint128>(l) * factor + carry;
    l = static_cast<uint64_t>(t);
    carry = static_cast<uint64_t>(t >> 64);
  }
}

void MulPow10(Big& b, int n) {
  for (; n >= 19; n -= 19) MulSmall(b, kPow10U64[19]);
  if (n > 0) MulSmall(b, kPow10U64[static_cast<std::size_t>(n)]);
}

void ShiftLeft(Big& b, int n) {
  const int limbs = n / 64;
  const int bits = n % 64;
  for (int i = Big::kLimbs - 1; i >= 0; --i) {
    const int from = i - limbs;
    uint64_t v = 0;
    if (from >= 0) {
      v = b.limb[static_cast<std::size_t>(from)] << bits;
      if (bits != 0 && from > 0) v |= b.limb[static_cast<std::size_t>(from - 1)] >> (64 - bits);
    }
    b.limb[static_cast<std::size_t>(i)] = v;
  }
}

int BitLength(const Big& b) {
  for (int i = Big::kLimbs - 1; i >= 0; --i) {
    const uint64_t l = b.limb[static_cast<std::size_t>(i)];
    if (l != 0) return 64 * i + 64 - std::countl_zero(l);
  }
  return 0;
}

int Compare(const Big& a, const Big& b) {
  for (int i = Big::kLimbs - 1; i >= 0; --i) {
    const auto k = static_cast<std::size_t>(i);
    if (a.limb[k] != b.limb[k]) return a.limb[k] < b.limb[k] ? -1 : 1;
  }
  return 0;
}

// a -= b, with a >= b.
void Subtract(Big& a, const Big& b) {
  uint64_t borrow = 0;
  for (std::size_t i = 0; i < Big::kLimbs; ++i) {
    const uint64_t d = a.limb[i] - b.limb[i];
    const uint64_t next = (a.limb[i] < b.limb[i]) || (d < borrow) ? 1 : 0;
    a.limb[i] = d - borrow;
    borrow = next;
  }
}

// Bits pos .. pos + count - 1 of b (count 1..64).
uint64_t BitsAt(const Big& b, int pos, int count) {
  const int limb = pos / 64;
  const int bit = pos % 64;
  uint64_t v = 0;
  if (limb < Big::kLimbs) v = b.limb[static_cast<std::size_t>(limb)] >> bit;
  if (bit != 0 && limb + 1 < Big::kLimbs)
    v |= b.limb[static_cast<std::size_t>(limb + 1)] << (64 - bit);
  return count == 64 ? v : v & ((uint64_t{1} << count) - 1);
}

// Shift-and-subtract division. num and den shifted to the same length keep num < 2 * den,
// so each round yields one quotient bit; `bits` rounds give the quotient scaled so that its
// leading one is bit bits - 1, and `exponent2` is set so that num / den lies in
// [2^exponent2, 2^(exponent2 + 1)).
uint64_t LeadingQuotientBits(Big num, Big den, int bits, int& exponent2) {
  int t = BitLength(num) - BitLength(den);
  if (t >= 0) ShiftLeft(den, t); else ShiftLeft(num, -t);
  if (Compare(num, den) < 0) {
    ShiftLeft(num, 1);
    --t;
  }
  uint64_t q = 0;
  for (int i = 0; i < bits; ++i) {
    q <<= 1;
    if (Compare(num, den) >= 0) {
      Subtract(num, den);
      q |= 1;
    }
    ShiftLeft(num, 1);
  }
  exponent2 = t;
  return q;
}

// ---------------------------------------------------------------------------------------
// Powers of ten as Real6 magnitude keys (exponent * 2^39 + fraction).

constexpr uint64_t Pow10Key(int k, bool upward) {
  uint64_t significand = 0;  // 40 bits, leading one at bit 39
  int exponent2 = 0;         // the value is significand / 2^39 * 2^exponent2
  bool round_bit = false;
  bool sticky = false;
  if (k >= 0) {
    const Uint128 v = kPow10U128[static_cast<std::size_t>(k)];
    const int length = BitLength(v);
    if (length <= 40) {
      significand = static_cast<uint64_t>(v << (40 - length));
    } else {
      const int drop = length - 40;
      significand = static_cast<uint64_t>(v >> drop);
      round_bit = ((v >> (drop - 1)) & 1) != 0;
      sticky = (v & ((static_cast<Uint128>(1) << (drop - 1)) - 1)) != 0;
    }
    exponent2 = length - 1;
  } else {
    // 10^k = 2^k / 5^-k; 2^a / 5^-k lies in (1, 2) for a = the bit length of 5^-k.
    const int j = -k;
    Uint128 d = 1;
    for (int i = 0; i < j; ++i) d *= 5;
    const int a = BitLength(d);
    Uint128 r = (static_cast<Uint128>(1) << a) - d;
    uint64_t q = 1;
    for (int i = 0; i < 40; ++i) {
      r <<= 1;
      q <<= 1;
      if (r >= d) {
        r -= d;
        q |= 1;
      }
    }
    significand = q >> 1;
    round_bit = (q & 1) != 0;
    sticky = r != 0;
    exponent2 = -a - j;
  }
  if (upward ? (round_bit || sticky) : round_bit) {
    if (++significand == kOne40) {
      significand >>= 1;
      ++exponent2;
    }
  }
  return static_cast<uint64_t>(exponent2 + kReal6Bias) << 39 | (significand - kReal6Hidden);
}

// The smallest Real6 at or above 10^k, k = -38..38: a Real6 x has x >= 10^k exactly when
// its key is at least this one.
constexpr std::array<uint64_t, 77> kPow10UpKeys = [] {
  std::array<uint64_t, 77> t{};
  for (int k = -38; k <= 38; ++k) t[static_cast<std::size_t>(k + 38)] = Pow10Key(k, true);
  return t;
}();

// 10^-d rounded to the nearest Real6, d = 0..38: the threshold of the column writer.
// 10^-39 and below round to zero.
constexpr std::array<uint64_t, 39> kPow10NearestNegKeys = [] {
  std::array<uint64_t, 39> t{};
  for (int d = 0; d <= 38; ++d) t[static_cast<std::size_t>(d)] = Pow10Key(-d, false);
  return t;
}();

// The power of ten of the first significant digit of a non-zero value, exactly.
int DecimalExponent(const Real6Parts& x) {
  const uint64_t key = Real6MagnitudeKey(x);
  // 78913 / 2^18 is just below log10(2): the guess is off by at most one.
  int k = ((x.exponent - kReal6Bias) * 78913) >> 18;
  while (k > -39 && key < kPow10UpKeys[static_cast<std::size_t>(k + 38)]) --k;
  while (k < 38 && key >= kPow10UpKeys[static_cast<std::size_t>(k + 39)]) ++k;
  return k;
}

// ---------------------------------------------------------------------------------------
// Writing.

// The exact value K * 2^q (K the 40-bit significand) divided by 10^p and rounded to a whole
// number, halves away from zero. The callers take p from the exact power of ten E of the
// first digit, p = max(-decimals, E - 10) for the fixed form or E - digits + 1 for the
// scientific one, so the result has at most 12 digits, and these cases arise:
//  - q >= 0: the value is an integer of 2^39 or more, so E >= 11 and 1 <= p <= 37;
//  - q < 0, p <= 0: K * 10^-p is shifted right by -q; 10^-p reaches 10^49 for the smallest
//    values in 11 digits;
//  - q < 0, p > 0: the value lies below 2^40 and at or above 10^(p+1), so 2^-q * 10^p is
//    below 2^40 / 10.
uint64_t RoundScaled(uint64_t significand, int q, int p) {
  if (q >= 0) {
    const Uint128 v = static_cast<Uint128>(significand) << q;
    const Uint128 d = kPow10U128[static_cast<std::size_t>(p)];
    return static_cast<uint64_t>((v + d / 2) / d);
  }
  const int s = -q;
  if (p <= 0) {
    // Halves away from zero: the first bit shifted out decides.
    const int m = -p;
    if (m <= 26) {  // significand * 10^26 < 2^127
      const Uint128 n =
          static_cast<Uint128>(significand) * kPow10U128[static_cast<std::size_t>(m)];
      if (s >= 128) return 0;
      return static_cast<uint64_t>(n >> s) + static_cast<uint64_t>((n >> (s - 1)) & 1);
    }
    Big n = BigFrom(significand);
    MulPow10(n, m);
    return BitsAt(n, s, 64) + BitsAt(n, s - 1, 1);
  }
  // floor(K / h + 1/2) with h = 2^s * 10^p.
  const uint64_t h = kPow10U64[static_cast<std::size_t>(p)] << s;
  return (2 * significand + h) / (2 * h);
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the decimal digits of v ("0" for zero) ending just before `end`; returns the
// start.
char* WriteDigitsBackward(uint64_t v, char* end) {
  while (v >= 100) {
    const auto pair = static_cast<std::size_t>(v % 100) * 2;
    v /= 100;
    *--end = kDigitPairs[pair + 1];
    *--end = kDigitPairs[pair];
  }
  if (v >= 10) {
    const auto pair = static_cast<std::size_t>(v) * 2;
    *--end = kDigitPairs[pair + 1];
    *--end = kDigitPairs[pair];
  } else {
    *--end = static_cast<char>('0' + v);
  }
  return end;
}

// Scratch room for an unpadded text: a fixed text has at most "-" + 40 digits + "." + 11.
constexpr int kScratch = 64;

// The fixed form with `decimals` (0..11) decimal places, unpadded. Returns the length.
int WriteFixed(const Real6Parts& x, int decimals, char* out) {
  uint64_t r = 0;
  int p = -decimals;  // r counts units of 10^p
  if (x.exponent != 0) {
    // At most 11 significant digits, and no more decimals than asked for.
    p = std::max(-decimals, DecimalExponent(x) - 10);
    r = RoundScaled(x.significand, x.exponent - 168, p);
  }
  char digit_room[24];
  char* const digits_end = digit_room + sizeof digit_room;
  const char* digits = WriteDigitsBackward(r, digits_end);
  const int n = static_cast<int>(digits_end - digits);
  char* o = out;
  if (x.negative) *o++ = '-';
  if (p >= 0) {
    std::memcpy(o, digits, static_cast<std::size_t>(n));
    o += n;
    if (r != 0) {
      std::memset(o, '0', static_cast<std::size_t>(p));
      o += p;
    }
    if (decimals > 0) {
      *o++ = '.';
      std::memset(o, '0', static_cast<std::size_t>(decimals));
      o += decimals;
    }
  } else {
    const int places = -p;  // 1..decimals of them held by r
    if (n > places) {
      std::memcpy(o, digits, static_cast<std::size_t>(n - places));
      o += n - places;
      *o++ = '.';
      std::memcpy(o, digits + (n - places), static_cast<std::size_t>(places));
      o += places;
    } else {
      *o++ = '0';
      *o++ = '.';
      std::memset(o, '0', static_cast<std::size_t>(places - n));
      o += places - n;
      std::memcpy(o, digits, static_cast<std::size_t>(n));
      o += n;
    }
    std::memset(o, '0', static_cast<std::size_t>(decimals - places));
    o += decimals - places;
  }
  return static_cast<int>(o - out);
}

// The scientific form with `digits` (2..11) significant digits: sign or blank, d.ddd,
// "E", sign, two exponent digits. Returns the length, digits + 6.
int WriteScientific(const Real6Parts& x, int digits, char* out) {
  uint64_t r = 0;
  int e = 0;
  if (x.exponent != 0) {
    e = DecimalExponent(x);
    r = RoundScaled(x.significand, x.exponent - 168, e - digits + 1);
    // A carry out of the first digit: 9.99... becomes 1.00... one place further up.
    if (r == kPow10U64[static_cast<std::size_t>(digits)]) {
      r = kPow10U64[static_cast<std::size_t>(digits - 1)];
      ++e;
    }
  }
  char digit_room[24];
  char* const digits_end = digit_room + sizeof digit_room;
  char* first = WriteDigitsBackward(r, digits_end);
  while (digits_end - first < digits) *--first = '0';  // zero: all digits "0"
  char* o = out;
  *o++ = x.negative ? '-' : ' ';
  *o++ = first[0];
  *o++ = '.';
  std::memcpy(o, first + 1, static_cast<std::size_t>(digits - 1));
  o += digits - 1;
  *o++ = 'E';
  *o++ = e < 0 ? '-' : '+';
  const int magnitude = e < 0 ? -e : e;
  *o++ = static_cast<char>('0' + magnitude / 10);
  *o++ = static_cast<char>('0' + magnitude % 10);
  return static_cast<int>(o - out);
}

int ScientificDigitsForWidth(int width) { return width < 8 ? 2 : std::min(width - 6, 11); }

// Appends blanks up to `width` (at most 255), then the text.
void AppendPadded(std::string& out, const char* text, int length, int width) {
  width = std::min(width, kMaxTextLength);
  if (length < width) out.append(static_cast<std::size_t>(width - length), ' ');
  out.append(text, static_cast<std::size_t>(length));
}

// The fixed text with 11 decimals, then trailing zeros and a trailing point removed.
int WriteCompact(const Real6Parts& x, char* out) {
  int n = WriteFixed(x, 11, out);
  while (out[n - 1] == '0') --n;  // stops at the point at the latest
  if (out[n - 1] == '.') --n;
  return n;
}

// ---------------------------------------------------------------------------------------
// Reading.

// Rounds q * 2^exponent2 to a Real6. q holds the magnitude's leading bits, at least 41 of
// them unless it is exact; bits below were dropped by a floor. Halves round away from zero:
// the 41st bit alone decides, as the kept 40 bits go up by one unit when it is 1; a carry
// out of the 40 bits bumps the exponent (41 bits all set become 2^40). Returns false on
// overflow; a result below 2^-128 gives six zero bytes.
bool PackRounded(Uint128 q, int exponent2, bool negative, uint64_t& out) {
  const int length = BitLength(q);
  if (length > 41) {
    q >>= length - 41;
    exponent2 += length - 41;
  } else {
    q <<= 41 - length;
    exponent2 -= 41 - length;
  }
  uint64_t significand = static_cast<uint64_t>(q >> 1) + static_cast<uint64_t>(q & 1);
  int exponent = exponent2 + 40 + kReal6Bias;
  if (significand == kOne40) {
    significand >>= 1;
    ++exponent;
  }
  if (exponent > 255) return false;
  out = exponent < 1 ? 0
                     : static_cast<uint64_t>(exponent) | (significand - kReal6Hidden) << 8 |
                           (negative ? uint64_t{1} << 47 : 0);
  return true;
}

// M * 10^scale (M > 0 of any size up to 2^127, scale -74..38), exactly: the 41 leading bits
// of the quotient by long division. False on overflow.
[[gnu::noinline]] bool ScaleExact(Uint128 m, int scale, bool negative, uint64_t& out) {
  Big num = BigFrom(m);
  Big den = BigFrom(1);
  if (scale >= 0) MulPow10(num, scale); else MulPow10(den, -scale);
  int exponent2 = 0;
  const uint64_t q = LeadingQuotientBits(num, den, 41, exponent2);
  return PackRounded(q, exponent2 - 40, negative, out);
}

// M * 10^scale for M > 0 below 2^64 (up to 19 digits), rounded to the nearest Real6.
bool Scale(uint64_t m, int scale, bool negative, uint64_t& out) {
  if (m < (uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
    // One correctly rounded double operation on exact operands. Rounding that double again
    // to 40 bits is exact unless it lies on a 40-bit halfway point (the first dropped bit
    // 1, the other twelve 0), where the double may have rounded onto it from either side:
    // 797982499423E-14 lies below such a point, and 1099511627777 (2^40 + 1) on one. Those
    // take the integer paths below. The result lies between 10^-22 and 10^38, inside the
    // Real6 range.
    const auto k = static_cast<std::size_t>(scale >= 0 ? scale : -scale);
    const double d = scale >= 0 ? static_cast<double>(m) * kPow10Double[k]
                                : static_cast<double>(m) / kPow10Double[k];
    const uint64_t bits = std::bit_cast<uint64_t>(d);
    if ((bits & 0x1FFF) != 0x1000) {
      const uint64_t significand53 = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
      return PackRounded(significand53, static_cast<int>(bits >> 52) - 1075, negative, out);
    }
  }
  if (scale >= 0 && scale <= 19)  // the exact product, below 2^128
    return PackRounded(static_cast<Uint128>(m) * kPow10U64[static_cast<std::size_t>(scale)], 0,
                       negative, out);
  if (scale < 0 && scale >= -26) {
    // m / 10^k with a dividend of 41 + bits(10^k) <= 128 bits: the floor of the quotient
    // holds at least the 41 bits that the rounding needs.
    const Uint128 den = kPow10U128[static_cast<std::size_t>(-scale)];
    const int shift = std::max(0, 41 + BitLength(den) - BitLength(static_cast<Uint128>(m)));
    return PackRounded((static_cast<Uint128>(m) << shift) / den, -shift, negative, out);
  }
  return ScaleExact(m, scale, negative, out);
}

bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

using U8 = std::uint8_t;
Real6 Real6FromBits(uint64_t b) {
  return Real6{{U8(b), U8(b >> 8), U8(b >> 16), U8(b >> 24), U8(b >> 32), U8(b >> 40)}};
}

struct RealScan {
  std::size_t stop;  // index of the first character not taken
  bool valid;        // the characters taken form a valid number text
  uint64_t value;    // zero unless valid: the six bytes, byte 0 lowest
};

// M of any length: the digits as one whole number, which may not exceed the largest Real6
// magnitude, (2^40 - 1) * 2^87.
struct LongMantissa {
  static constexpr Uint128 kMax = static_cast<Uint128>(kOne40 - 1) << 87;
  static constexpr Uint128 kMaxDiv10 = kMax / 10;
  static constexpr unsigned kMaxMod10 = static_cast<unsigned>(kMax % 10);
  Uint128 value = 0;
  // False when the digit takes M above the largest magnitude.
  bool Take(unsigned digit) {
    if (value > kMaxDiv10 || (value == kMaxDiv10 && digit > kMaxMod10)) return false;
    value = value * 10 + digit;
    return true;
  }
};

// Below this a uint64_t M takes another digit.
constexpr uint64_t kNarrowLimit = kPow10U64[18];

// The scan of a number text from the front of [begin, end), as far as it goes, with M kept
// in `Mantissa` (uint64_t while below 10^19, LongMantissa for any M). The stop is where a
// whole-text reading fails when anything follows; `valid` tells whether the characters
// taken would be read as a number. Returns false, with no result, when M outgrows the
// uint64_t form, so that the caller can scan again with the long one.
template <typename Mantissa>
bool ScanNumber(const char* const begin, const char* const end, RealScan& result) {
  const auto fail = [&](const char* at) {
    result = {static_cast<std::size_t>(at - begin), false, {}};
    return true;
  };
  const char* p = begin;
  while (p != end && *p == ' ') ++p;
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  Mantissa m{};
  const char* const integer_start = p;
  for (; p != end && IsDigit(*p); ++p) {
    if constexpr (std::is_same_v<Mantissa, uint64_t>) {
      if (m >= kNarrowLimit) return false;
      m = m * 10 + static_cast<unsigned>(*p - '0');
    } else if (!m.Take(static_cast<unsigned>(*p - '0'))) {
      return fail(p + 1);  // that digit taken
    }
  }
  if (p == integer_start && (p == end || *p != '.')) return fail(p);
  std::size_t fraction_digits = 0;
  if (p != end && *p == '.') {
    const char* const fraction_start = ++p;
    for (; p != end && IsDigit(*p); ++p) {
      if constexpr (std::is_same_v<Mantissa, uint64_t>) {
        if (m >= kNarrowLimit) return false;
        m = m * 10 + static_cast<unsigned>(*p - '0');
      } else if (!m.Take(static_cast<unsigned>(*p - '0'))) {
        return fail(p + 1);
      }
    }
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
  const long long scale =
      exponent - static_cast<long long>(std::min<std::size_t>(fraction_digits, 1000));
  if (scale < -74 || scale > 38) return fail(p);
  result = {static_cast<std::size_t>(p - begin), true, {}};
  bool in_range = true;
  if constexpr (std::is_same_v<Mantissa, uint64_t>) {
    if (m != 0) in_range = Scale(m, static_cast<int>(scale), negative, result.value);
  } else {
    if (m.value != 0) in_range = ScaleExact(m.value, static_cast<int>(scale), negative, result.value);
  }
  return in_range ? true : fail(p);
}

RealScan ScanReal(const char* const begin, const char* const end) {
  RealScan result;
  if (!ScanNumber<uint64_t>(begin, end, result)) ScanNumber<LongMantissa>(begin, end, result);
  return result;
}

int Position(std::size_t index) {
  return index >= static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(index) + 1;
}

}  // namespace

RealParse TextToReal(std::string_view text) {
  const RealScan scan = ScanReal(text.data(), text.data() + text.size());
  if (scan.valid && scan.stop == text.size()) return {Real6FromBits(scan.value), 0};
  return {{}, Position(scan.stop)};
}

IntParse TextToInteger(std::string_view text) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* p = begin;
  const auto fail = [begin](const char* at) {
    return IntParse{0, Position(static_cast<std::size_t>(at - begin))};
  };
  while (p != end && *p == ' ') ++p;
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  std::uint32_t v = 0;
  const char* digits_start;
  if (p != end && *p == '$') {
    // Up to 8 significant hexadecimal digits, taken as the 32-bit pattern.
    digits_start = ++p;
    int significant = 0;
    for (int h; p != end && (h = HexValue(*p)) >= 0; ++p) {
      if ((v != 0 || h != 0) && ++significant > 8) return fail(p);  // that digit not taken
      v = v * 16 + static_cast<std::uint32_t>(h);
    }
  } else {
    digits_start = p;
    for (; p != end && IsDigit(*p); ++p) {
      const auto d = static_cast<std::uint32_t>(*p - '0');
      if (v > (2147483647u - d) / 10) return fail(p);  // that digit not taken
      v = v * 10 + d;
    }
  }
  if (p == digits_start || p != end) return fail(p);
  return {static_cast<std::int32_t>(negative ? 0u - v : v), 0};
}

std::string RealToText(const Real6& x, int width, int decimals) {
  const Real6Parts parts = SplitReal6(x);
  char text[kScratch];
  const int n = decimals >= 0 ? WriteFixed(parts, std::min(decimals, 11), text)
                              : WriteScientific(parts, ScientificDigitsForWidth(width), text);
  std::string out;
  AppendPadded(out, text, n, width);
  return out;
}

std::string IntegerToText(std::int32_t value, int width) {
  char room[16];
  char* const end = room + sizeof room;
  const std::uint32_t magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  char* first = WriteDigitsBackward(magnitude, end);
  if (value < 0) *--first = '-';
  std::string out;
  AppendPadded(out, first, static_cast<int>(end - first), width);
  return out;
}

bool NextNumber(std::string_view& s, Real6& x) {
  const char* const begin = s.data();
  const char* const end = begin + s.size();
  const RealScan scan = ScanReal(begin, end);
  const char* p = begin + scan.stop;
  x = Real6FromBits(scan.value);
  if (!scan.valid)
    while (p != end && *p != ' ') ++p;  // the rest of the token that is not a number
  while (p != end && *p == ' ') ++p;
  s.remove_prefix(static_cast<std::size_t>(p - begin));
  return scan.valid;
}

bool NextNumber(std::string& s, Real6& x) {
  // The line gets its blank appended unless it is full; that blank stays at the end of a
  // rest that is not empty.
  const bool blank_appended = s.size() < static_cast<std::size_t>(kMaxTextLength);
  std::string_view rest(s);
  const bool ok = NextNumber(rest, x);
  s.erase(0, s.size() - rest.size());
  if (blank_appended && !s.empty()) s.push_back(' ');
  return ok;
}

std::string CompactReal(const Real6& x, int width, int decimals) {
  if (decimals >= 0) return RealToText(x, width, decimals);
  char text[kScratch];
  return std::string(text, static_cast<std::size_t>(WriteCompact(SplitReal6(x), text)));
}

std::string FormatReal(const Real6& x, int width, int decimals) {
  std::string out;
  AppendFormatReal(out, x, width, decimals);
  return out;
}

void AppendFormatReal(std::string& out, const Real6& x, int width, int decimals) {
  // Widths above 255 count as 255, so that every result is a text of at most 255.
  width = std::min(width, kMaxTextLength);
  const Real6Parts parts = SplitReal6(x);
  char text[kScratch];
  if (decimals < 0) {
    const int n = WriteCompact(parts, text);
    if (n <= width) {
      out.append(text, static_cast<std::size_t>(n));
      return;
    }
    // The scientific form with 11 digits, without its leading blank, and without the
    // zeros and the point in front of the "E" (never the first character).
    int length = WriteScientific(parts, 11, text);
    const char* t = text;
    if (*t == ' ') {
      ++t;
      --length;
    }
    const int e_at = length - 4;
    int keep = e_at;
    while (keep > 1 && (t[keep - 1] == '0' || t[keep - 1] == '.')) --keep;
    out.append(t, static_cast<std::size_t>(keep));
    out.append(t + e_at, 4);
    return;
  }
  const int n = WriteFixed(parts, std::min(decimals, 11), text);
  if (n <= width) {
    // |x| >= 10^-decimals, with 10^-decimals the nearest Real6 to it. Every non-zero Real6
    // is at least 2^-128, above 10^-39: from 39 decimals on every value passes.
    const bool large_enough =
        parts.exponent == 0 || decimals >= 39 ||
        Real6MagnitudeKey(parts) >= kPow10NearestNegKeys[static_cast<std::size_t>(decimals)];
    if (large_enough) {
      AppendPadded(out, text, n, width);
      return;
    }
  }
  // The scientific form in decimals + 6 places (one more for the sign), at most the width,
  // right-aligned to the width.
  const long long places = std::min<long long>(
      static_cast<long long>(decimals) + 6 + (parts.negative ? 1 : 0), width);
  const int digits = ScientificDigitsForWidth(static_cast<int>(std::max<long long>(places, 0)));
  const int length = WriteScientific(parts, digits, text);
  AppendPadded(out, text, length, width);
}

}  // namespace vamro
