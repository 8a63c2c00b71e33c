#include "util/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

constexpr int BitLength(Uint128 v) {
  const auto high = static_cast<uint64_t>(v >> 64);
  return high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(static_cast<uint64_t>(v));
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

// a += b, the sum within the limbs.
void Add(Big& a, const Big& b) {
  uint64_t carry = 0;
  for (std::size_t i = 0; i < Big::kLimbs; ++i) {
    const Uint128 t = static_cast<Uint128>(a.limb[i]) + b.limb[i] + carry;
    a.limb[i] = static_cast<uint64_t>(t);
    carry = static_cast<uint64_t>(t >> 64);
  }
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

// floor(num / den) for a quotient below 2^64, by shift and subtract; den * 2^63 must fit.
uint64_t SmallQuotient(Big num, const Big& den) {
  uint64_t q = 0;
  for (int i = 63; i >= 0; --i) {
    Big shifted = den;
    ShiftLeft(shifted, i);
    if (Compare(num, shifted) >= 0) {
      Subtract(num, shifted);
      q |= uint64_t{1} << i;
    }
  }
  return q;
}

// Shift-and-subtract division. num and den shifted to the same length keep num < 2 * den,
// so each round yields one quotient bit; `bits` rounds give the quotient scaled so that its
// leading one is bit bits - 1, and `exponent2` is set so that num / den lies in
// [2^exponent2, 2^(exponent2 + 1)).
uint64_t LeadingQuotientBits(Big num, Big den, int bits, int& exponent2) {
  int t = BitLength(num) - BitLength(den);
  if (t >= 0)
    ShiftLeft(den, t);
  else
    ShiftLeft(num, -t);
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
  return Real6MagnitudeKey({false, exponent2 + kReal6Bias, significand});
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
[[gnu::always_inline]] constexpr int DecimalExponent(const Real6Parts& x) {
  const uint64_t key = Real6MagnitudeKey(x);
  // 78913 / 2^18 is just below log10(2): the guess is off by at most one.
  int k = ((x.exponent - kReal6Bias) * 78913) >> 18;
  while (k > -39 && key < kPow10UpKeys[static_cast<std::size_t>(k + 38)]) --k;
  while (k < 38 && key >= kPow10UpKeys[static_cast<std::size_t>(k + 39)]) ++k;
  return k;
}

// The same by one look-up: the values of one binary exponent span less than a factor of
// ten, so they hold at most one power of ten. For each exponent the power of the smallest
// of them, and the key from which on the next power holds.
struct Binade {
  int first;
  uint64_t next_key;
};

constexpr std::array<Binade, 256> kBinades = [] {
  std::array<Binade, 256> t{};
  for (int e = 1; e <= 255; ++e) {
    const int first = DecimalExponent({false, e, kReal6Hidden});
    t[static_cast<std::size_t>(e)] = {
        first, first < 38 ? kPow10UpKeys[static_cast<std::size_t>(first + 39)] : ~uint64_t{0}};
  }
  return t;
}();

[[gnu::always_inline]] inline int DecimalExponentByTable(const Real6Parts& x) {
  const Binade& b = kBinades[static_cast<std::size_t>(x.exponent)];
  return b.first + (Real6MagnitudeKey(x) >= b.next_key ? 1 : 0);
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
[[gnu::noinline]] uint64_t RoundScaledRare(uint64_t significand, int q, int p) {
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
      const Uint128 n = static_cast<Uint128>(significand) * kPow10U128[static_cast<std::size_t>(m)];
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

// The common case inline: a value below 2^39 with p of -19..0, K * 10^-p below 2^104.
[[gnu::always_inline]] inline uint64_t RoundScaled(uint64_t significand, int q, int p) {
  if (q < 0 && q > -128 && p <= 0 && p >= -19) {
    const Uint128 n = static_cast<Uint128>(significand) * kPow10U64[static_cast<std::size_t>(-p)];
    const int s = -q;
    return static_cast<uint64_t>(n >> s) + static_cast<uint64_t>((n >> (s - 1)) & 1);
  }
  return RoundScaledRare(significand, q, p);
}

// The same by plain long arithmetic, for the reference writer: floor((2n + d) / 2d) for the
// value n / d. Every operand fits the limbs: n reaches K * 10^49 or K * 2^87, d 2^168 or
// 10^37, and the quotient is below 2^64.
uint64_t RoundScaledExact(uint64_t significand, int q, int p) {
  Big num = BigFrom(significand);
  Big den = BigFrom(1);
  if (q >= 0)
    ShiftLeft(num, q);
  else
    ShiftLeft(den, -q);
  if (p >= 0)
    MulPow10(den, p);
  else
    MulPow10(num, -p);
  ShiftLeft(num, 1);
  Add(num, den);
  ShiftLeft(den, 1);
  return SmallQuotient(num, den);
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

// Scratch room for an unpadded text: a fixed text has at most "-" + 40 digits + "." + 11;
// the fast writers store up to 16 characters beyond the end of their text.
constexpr int kScratch = 80;

int ScientificDigitsForWidth(int width) { return width < 8 ? 2 : std::min(width - 6, 11); }

// The reference writer: digit by digit from the exactly rounded value.
struct ReferenceWriter {
  // The fixed form with `decimals` (0..11) decimal places, unpadded. Returns the length.
  static int Fixed(const Real6Parts& x, int decimals, char* out) {
    uint64_t r = 0;
    int p = -decimals;  // r counts units of 10^p
    if (x.exponent != 0) {
      // At most 11 significant digits, and no more decimals than asked for.
      p = std::max(-decimals, DecimalExponent(x) - 10);
      r = RoundScaledExact(x.significand, x.exponent - 168, p);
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

  // The fixed text with 11 decimals, then trailing zeros and a trailing point removed.
  static int Compact(const Real6Parts& x, char* out) {
    int n = Fixed(x, 11, out);
    while (out[n - 1] == '0') --n;  // stops at the point at the latest
    if (out[n - 1] == '.') --n;
    return n;
  }

  // The scientific form with `digits` (2..11) significant digits: sign or blank, d.ddd,
  // "E", sign, two exponent digits. Returns the length, digits + 6.
  [[gnu::noinline]] static int Scientific(const Real6Parts& x, int digits, char* out) {
    uint64_t r = 0;
    int e = 0;
    if (x.exponent != 0) {
      e = DecimalExponent(x);
      r = RoundScaledExact(x.significand, x.exponent - 168, e - digits + 1);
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
};

// The digits of a value below 10^16, eight bytes at a time: the text holds the 16 digits with
// leading zeros, then 16 "0"s, so that fixed-size copies out of it may run past the digits.
struct SixteenDigits {
  char text[32];
  int length;          // significant digits, 0 for the value 0
  int trailing_zeros;  // 16 for the value 0
};

// The digits of v < 10^8 as eight byte values 0..9, the first digit in the lowest byte:
// v splits into two halves of four digits in 32-bit lanes, each into two of two digits in
// 16-bit lanes, each into single digits in bytes. x * 10486 >> 20 is x / 100 for x < 10^4,
// x * 103 >> 10 is x / 10 for x < 100, and no lane's product reaches the next lane.
constexpr uint64_t EightDigitValues(uint32_t v) {
  const uint64_t fours = (v / 10000) | static_cast<uint64_t>(v % 10000) << 32;
  const uint64_t hundreds = ((fours * 10486) >> 20) & 0x0000007F0000007F;
  const uint64_t twos = hundreds | (fours - hundreds * 100) << 16;
  const uint64_t tens = ((twos * 103) >> 10) & 0x000F000F000F000F;
  return tens | (twos - tens * 10) << 8;
}

constexpr uint64_t kZeroBytes = 0x3030303030303030;

// Eight characters at `out`, the lowest byte of `text` first.
[[gnu::always_inline]] inline void Store8(char* out, uint64_t text) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &text, 8);
  } else {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<char>(static_cast<uint8_t>(text >> (8 * i)));
  }
}

[[gnu::always_inline]] inline void DigitsOf(uint64_t v, SixteenDigits& d) {
  const uint64_t high = EightDigitValues(static_cast<uint32_t>(v / 100000000));
  const uint64_t low = EightDigitValues(static_cast<uint32_t>(v % 100000000));
  Store8(d.text, high + kZeroBytes);
  Store8(d.text + 8, low + kZeroBytes);
  std::memset(d.text + 16, '0', 16);
  // The first digit is the lowest byte of each word.
  const int leading =
      high != 0 ? std::countr_zero(high) / 8 : (low != 0 ? 8 + std::countr_zero(low) / 8 : 16);
  d.length = 16 - leading;
  d.trailing_zeros =
      low != 0 ? std::countl_zero(low) / 8 : (high != 0 ? 8 + std::countl_zero(high) / 8 : 16);
}

// The writer of every text: the same texts as the reference, from 128-bit integer rounding
// and eight digits at a time, with fixed-size copies into scratch room.
struct FastWriter {
  // The fixed form with `decimals` (0..11) decimal places, unpadded; `compact` drops the
  // trailing zeros of the decimals and then a trailing point. Returns the length.
  [[gnu::always_inline]] static int Fixed(const Real6Parts& x, int decimals, bool compact,
                                          char* out) {
    uint64_t r = 0;
    int p = -decimals;  // r counts units of 10^p
    if (x.exponent != 0) {
      p = std::max(-decimals, DecimalExponentByTable(x) - 10);
      r = RoundScaled(x.significand, x.exponent - 168, p);
    }
    SixteenDigits d;
    DigitsOf(r, d);
    char* o = out;
    *o = '-';
    o += x.negative ? 1 : 0;
    if (p >= 0) {  // a whole number: its digits, then p zeros unless it is 0
      if (r == 0) {
        *o++ = '0';
      } else {
        std::memcpy(o, d.text + 16 - d.length, 16);
        o += d.length;
        std::memset(o, '0', static_cast<std::size_t>(p));
        o += p;
      }
      if (!compact && decimals > 0) {
        *o++ = '.';
        std::memset(o, '0', static_cast<std::size_t>(decimals));
        o += decimals;
      }
      return static_cast<int>(o - out);
    }
    const int places = -p;  // 1..decimals of them held by r
    if (d.length > places) {
      const int whole = d.length - places;
      std::memcpy(o, d.text + 16 - d.length, 16);
      o += whole;
      const int fraction = compact ? places - std::min(d.trailing_zeros, places) : decimals;
      if (fraction == 0) return static_cast<int>(o - out);
      *o = '.';
      std::memcpy(o + 1, d.text + 16 - places, 16);  // the places, then zeros
      return static_cast<int>(o + 1 + fraction - out);
    }
    if (compact && r == 0) {
      *o++ = '0';
      return static_cast<int>(o - out);
    }
    o[0] = '0';
    o[1] = '.';
    std::memcpy(o + 2, d.text + 16 - places, 16);  // leading zeros, digits, then zeros
    const int fraction = compact ? places - d.trailing_zeros : decimals;
    return static_cast<int>(o + 2 + fraction - out);
  }
  static int Fixed(const Real6Parts& x, int decimals, char* out) {
    return Fixed(x, decimals, false, out);
  }
  static int Compact(const Real6Parts& x, char* out) { return Fixed(x, 11, true, out); }

  [[gnu::noinline]] static int Scientific(const Real6Parts& x, int digits, char* out) {
    uint64_t r = 0;
    int e = 0;
    if (x.exponent != 0) {
      e = DecimalExponentByTable(x);
      r = RoundScaled(x.significand, x.exponent - 168, e - digits + 1);
      if (r == kPow10U64[static_cast<std::size_t>(digits)]) {
        r = kPow10U64[static_cast<std::size_t>(digits - 1)];
        ++e;
      }
    }
    SixteenDigits d;
    DigitsOf(r, d);
    const char* const first = d.text + 16 - digits;
    out[0] = x.negative ? '-' : ' ';
    out[1] = first[0];
    out[2] = '.';
    std::memcpy(out + 3, first + 1, 16);
    char* const o = out + 2 + digits;
    o[0] = 'E';
    o[1] = e < 0 ? '-' : '+';
    const auto pair = static_cast<std::size_t>(e < 0 ? -e : e) * 2;
    o[2] = kDigitPairs[pair];
    o[3] = kDigitPairs[pair + 1];
    return digits + 6;
  }
};

// The compact text of the commonest values, fast: those whose first digit lies at 10^-1 ..
// 10^10, which the fixed form with 11 decimals writes with 11 significant digits (at most
// 14 characters). The same text as FastWriter::Compact, in two steps, so that a row of
// values can take the first step for all of them before the texts are laid out.
// SplitReal6 from one load of the six bytes.
[[gnu::always_inline]] inline Real6Parts SplitWord(const Real6& r) {
  if constexpr (std::endian::native == std::endian::little) {
    uint32_t low;
    uint16_t high;
    std::memcpy(&low, r.bytes.data(), 4);
    std::memcpy(&high, r.bytes.data() + 4, 2);
    const uint64_t w = low | static_cast<uint64_t>(high) << 32;
    const int exponent = static_cast<int>(w & 0xFF);
    if (exponent == 0) return {};
    return {(w >> 47) != 0, exponent, kReal6Hidden | ((w >> 8) & (kReal6Hidden - 1))};
  }
  return SplitReal6(r);
}

// The three digits of 0..999 as byte values, the first in the lowest byte.
constexpr std::array<uint32_t, 1000> kThreeDigitValues = [] {
  std::array<uint32_t, 1000> t{};
  for (uint32_t v = 0; v < 1000; ++v) t[v] = v / 100 | (v / 10 % 10) << 8 | (v % 10) << 16;
  return t;
}();

struct CommonDigits {
  uint64_t high_values;  // the first three digits as byte values, in bytes 5..7
  uint64_t low_values;   // the other eight
  int exponent;          // the power of ten of the first digit, -1..10
  bool negative;
};

// The digits, or false for every other value (zero, a rounding that carries into a 12th
// digit), which the general writer takes.
[[gnu::always_inline]] inline bool CommonDigitsOf(const Real6Parts& x, CommonDigits& d) {
  if (x.exponent == 0) return false;
  const int e = DecimalExponentByTable(x);
  if (e < -1 || e > 10) return false;
  // r = the value in units of 10^(e - 10), rounded, halves away from zero: 11 digits. The
  // value lies in [10^-1, 10^11), so it is K * 2^-s with s of 3..43.
  const int s = 168 - x.exponent;
  const Uint128 n =
      static_cast<Uint128>(x.significand) * kPow10U64[static_cast<std::size_t>(10 - e)];
  const uint64_t r = static_cast<uint64_t>(n >> s) + static_cast<uint64_t>((n >> (s - 1)) & 1);
  if (r >= kPow10U64[11]) return false;
  d.high_values = static_cast<uint64_t>(kThreeDigitValues[r / 100000000]) << 40;  // 100..999
  d.low_values = EightDigitValues(static_cast<uint32_t>(r % 100000000));
  d.exponent = e;
  d.negative = x.negative;
  return true;
}

// Lays out the text of CommonDigitsOf at `out` (with 32 characters of room); returns its end.
[[gnu::always_inline]] inline char* CommonText(const CommonDigits& d, char* out) {
  // The 11 digits as text in two words, the first digit in the lowest byte, built in
  // registers so that no store is read back.
  const uint64_t high = d.high_values + kZeroBytes;
  const uint64_t low = d.low_values + kZeroBytes;
  const uint64_t first8 = (high >> 40) | (low << 24);
  const uint64_t last3 = low >> 40;
  // Zero digits are zero bytes; the last digit is the highest byte.
  const int trailing_zeros = d.low_values != 0 ? std::countl_zero(d.low_values) / 8
                                               : 8 + std::countl_zero(d.high_values) / 8;
  char* o = out;
  *o = '-';
  o += d.negative ? 1 : 0;
  if (d.exponent < 0) {  // 0.ddddddddddd
    o[0] = '0';
    o[1] = '.';
    Store8(o + 2, first8);
    Store8(o + 10, last3);
    return o + 2 + 11 - trailing_zeros;
  }
  // The point goes in behind `whole` digits: the bytes from there on move up by one.
  const int whole = d.exponent + 1;                    // 1..11
  const auto with_point = [](uint64_t word, int at) {  // at = 0..7
    const uint64_t front = (uint64_t{1} << (8 * at)) - 1;
    return (word & front) | (uint64_t{'.'} << (8 * at)) | ((word & ~front) << 8);
  };
  if (whole < 8) {
    Store8(o, with_point(first8, whole));
    Store8(o + 8, (first8 >> 56) | (last3 << 8));
  } else {
    Store8(o, first8);
    Store8(o + 8, with_point(last3, whole - 8));
  }
  const int fraction = 11 - whole - std::min(trailing_zeros, 11 - whole);
  return o + whole + (fraction == 0 ? 0 : 1 + fraction);
}

// Every common text is at most this long: "-", 11 digits and the point, or "-0." and 11.
constexpr int kCommonTextMax = 14;

// A text to be put behind `pad` blanks.
struct Padded {
  int pad;
  const char* text;
  int length;
};

Padded PadTo(int width, const char* text, int length) {
  // Widths above 255 count as 255.
  width = std::min(width, kMaxTextLength);
  return {width > length ? width - length : 0, text, length};
}

template <typename Writer>
Padded RealText(const Real6& x, int width, int decimals, char* scratch) {
  const Real6Parts parts = SplitReal6(x);
  const int n = decimals >= 0 ? Writer::Fixed(parts, std::min(decimals, 11), scratch)
                              : Writer::Scientific(parts, ScientificDigitsForWidth(width), scratch);
  return PadTo(width, scratch, n);
}

// The column writer's rules, for either writer.
template <typename Writer>
[[gnu::always_inline]] inline Padded FormattedText(const Real6& x, int width, int decimals,
                                                   char* scratch) {
  // Widths above 255 count as 255, so that every result is a text of at most 255.
  width = std::min(width, kMaxTextLength);
  const Real6Parts parts = SplitReal6(x);
  if (decimals < 0) {
    const int n = Writer::Compact(parts, scratch);
    if (n <= width) return {0, scratch, n};
    // The scientific form with 11 digits, without its leading blank, and without the
    // zeros and the point in front of the "E" (never the first character).
    int length = Writer::Scientific(parts, 11, scratch);
    char* t = scratch;
    if (*t == ' ') {
      ++t;
      --length;
    }
    const int e_at = length - 4;
    int keep = e_at;
    while (keep > 1 && (t[keep - 1] == '0' || t[keep - 1] == '.')) --keep;
    std::memmove(t + keep, t + e_at, 4);
    return {0, t, keep + 4};
  }
  const int n = Writer::Fixed(parts, std::min(decimals, 11), scratch);
  if (n <= width) {
    // |x| >= 10^-decimals, with 10^-decimals the nearest Real6 to it. Every non-zero Real6
    // is at least 2^-128, above 10^-39: from 39 decimals on every value passes.
    const bool large_enough =
        parts.exponent == 0 || decimals >= 39 ||
        Real6MagnitudeKey(parts) >= kPow10NearestNegKeys[static_cast<std::size_t>(decimals)];
    if (large_enough) return PadTo(width, scratch, n);
  }
  // The scientific form in decimals + 6 places (one more for the sign), at most the width,
  // right-aligned to the width.
  const long long places =
      std::min<long long>(static_cast<long long>(decimals) + 6 + (parts.negative ? 1 : 0), width);
  const int digits = ScientificDigitsForWidth(static_cast<int>(std::max<long long>(places, 0)));
  return PadTo(width, scratch, Writer::Scientific(parts, digits, scratch));
}

void AppendPadded(std::string& out, const Padded& t) {
  if (t.pad > 0) out.append(static_cast<std::size_t>(t.pad), ' ');
  out.append(t.text, static_cast<std::size_t>(t.length));
}

std::string PaddedString(const Padded& t) {
  std::string out;
  AppendPadded(out, t);
  return out;
}

// ---------------------------------------------------------------------------------------
// Reading.

// Rounds q * 2^exponent2 to a Real6, q > 0 holding the magnitude's leading bits, at least 41
// of them unless it is exact; bits below were dropped by a floor. False on overflow.
bool PackRounded(Uint128 q, int exponent2, bool negative, uint64_t& out) {
  const int length = BitLength(q);
  if (length > 41) {
    q >>= length - 41;
    exponent2 += length - 41;
  } else {
    q <<= 41 - length;
    exponent2 -= 41 - length;
  }
  return RoundToReal6(static_cast<uint64_t>(q), exponent2, negative, out);
}

// M * 10^scale (M > 0 of any size up to 2^127, scale -74..38), exactly: the 41 leading bits
// of the quotient by long division. False on overflow.
[[gnu::noinline]] bool ScaleExact(Uint128 m, int scale, bool negative, uint64_t& out) {
  Big num = BigFrom(m);
  Big den = BigFrom(1);
  if (scale >= 0)
    MulPow10(num, scale);
  else
    MulPow10(den, -scale);
  int exponent2 = 0;
  const uint64_t q = LeadingQuotientBits(num, den, 41, exponent2);
  return PackRounded(q, exponent2 - 40, negative, out);
}

bool ScaleRare(uint64_t m, int scale, bool negative, uint64_t& out);

// 10^k for k = -38..38 as a 64-bit significand P (leading one at bit 63, the bits below cut
// off) and the power of two b with 10^k = (P + t) * 2^b, 0 <= t < 1; t = 0 for k = 0..27,
// where 10^k has at most 64 significant bits.
struct Pow10Word {
  uint64_t significand;
  int binary_exponent;
};

constexpr Pow10Word Pow10Truncated(int k) {
  if (k >= 0) {
    const Uint128 v = kPow10U128[static_cast<std::size_t>(k)];
    const int length = BitLength(v);
    if (length <= 64) return {static_cast<uint64_t>(v << (64 - length)), length - 64};
    return {static_cast<uint64_t>(v >> (length - 64)), length - 64};
  }
  // 10^k = 1 / d with 2^(a-1) < d < 2^a: the leading 64 bits of 2^(a-1) / d, which lies in
  // (1/2, 1), by long division.
  const Uint128 d = kPow10U128[static_cast<std::size_t>(-k)];
  const int a = BitLength(d);
  Uint128 r = static_cast<Uint128>(1) << (a - 1);
  uint64_t q = 0;
  for (int i = 0; i < 64; ++i) {
    r <<= 1;
    q <<= 1;
    if (r >= d) {
      r -= d;
      q |= 1;
    }
  }
  // q = floor(2^(a-1+64) / d) with its leading one at bit 63.
  return {q, -(a - 1 + 64)};
}

constexpr std::array<Pow10Word, 77> kPow10Words = [] {
  std::array<Pow10Word, 77> t{};
  for (int k = -38; k <= 38; ++k) t[static_cast<std::size_t>(k + 38)] = Pow10Truncated(k);
  return t;
}();

bool ScaleRare(uint64_t m, int scale, bool negative, uint64_t& out);

// 10^0 .. 10^7 as doubles, exactly.
constexpr auto kPow10Double = PowersOfTen<double, 8>();

// M / 10^f for 0 < M < 2^53 and f = 0..7, rounded to the nearest Real6: one correctly
// rounded double division of exact operands, whose latency overlaps where many numbers are
// read at once. Rounding that double again to 40 bits is exact unless it lies on a 40-bit
// halfway point (the first dropped bit 1, the other twelve 0), where it may have rounded
// onto it from either side; those take the integer paths.
[[gnu::always_inline]] inline bool ScaleDown(uint64_t m, int f, bool negative, uint64_t& out) {
  const double d = static_cast<double>(m) / kPow10Double[static_cast<std::size_t>(f)];
  const uint64_t bits = std::bit_cast<uint64_t>(d);
  if ((bits & 0x1FFF) != 0x1000) {
    const uint64_t significand53 = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    return RoundToReal6(significand53 >> 12, static_cast<int>(bits >> 52) - 1063, negative, out);
  }
  return ScaleRare(m, -f, negative, out);
}

// M * 10^scale for M > 0 below 2^64 (up to 19 digits), rounded to the nearest Real6.
[[gnu::always_inline]] inline bool Scale(uint64_t m, int scale, bool negative, uint64_t& out) {
  if (scale >= -38 && scale <= 38) {
    // M normalized times the cut power: the 128-bit product lies at most M below the exact
    // one, so the exact product's high word is H or H + 1. The 41 leading bits that the
    // rounding takes are those of H unless H's bits below them are all ones (one text in
    // millions), where a carry could reach them; those take the integer paths below.
    const Pow10Word w = kPow10Words[static_cast<std::size_t>(scale + 38)];
    const int lz = std::countl_zero(m);
    const Uint128 product = static_cast<Uint128>(m << lz) * w.significand;
    const auto high = static_cast<uint64_t>(product >> 64);
    const int top = static_cast<int>(high >> 63);  // 1 when H has 64 bits, else 63
    const int drop = 22 + top;
    const uint64_t low_mask = (uint64_t{1} << drop) - 1;
    if ((high & low_mask) != low_mask)
      return RoundToReal6(high >> drop, drop + 64 - lz + w.binary_exponent, negative, out);
  }
  return ScaleRare(m, scale, negative, out);
}

// The other cases of Scale, by integers.
[[gnu::noinline]] bool ScaleRare(uint64_t m, int scale, bool negative, uint64_t& out) {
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

struct RealScan {
  std::size_t stop;  // index of the first character not taken
  bool valid;        // the characters taken form a valid number text
  uint64_t value;    // zero unless valid: the Real6 as a word (Real6Word)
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

// The exact scan of a number text from the front of [begin, end), one character at a time,
// as far as it goes, with the value by long division. The stop is where a whole-text reading
// fails when anything follows; `valid` tells whether the characters taken would be read as a
// number.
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
  const long long scale =
      exponent - static_cast<long long>(std::min<std::size_t>(fraction_digits, 1000));
  if (scale < -74 || scale > 38) return fail(p);
  RealScan result{static_cast<std::size_t>(p - begin), true, {}};
  if (m.value != 0 && !ScaleExact(m.value, static_cast<int>(scale), negative, result.value))
    return fail(p);
  return result;
}

// Eight characters as one little-endian word: ASCII digits are 0x30..0x39, so the word xor
// "00000000" holds digit values 0..9 in bytes where the text has digits.
constexpr uint64_t kAsciiZeros = 0x3030303030303030;

// The bytes of `values` that are not 0..9 get their high bit set: a byte of 10 or more has
// it after adding 0x76 to its low seven bits (no carry leaves a byte), one of 0x80 or more
// has it already.
constexpr uint64_t NonDigitBytes(uint64_t values) {
  return (((values & 0x7F7F7F7F7F7F7F7F) + 0x7676767676767676) | values) & 0x8080808080808080;
}

// Eight digit values, the first in the lowest byte, as one number: pairs, then fours, then
// the eight.
constexpr uint32_t EightDigitsValue(uint64_t values) {
  values = values * 10 + (values >> 8);
  values = (((values & 0x000000FF000000FF) * (100 + (uint64_t{1000000} << 32))) +
            (((values >> 16) & 0x000000FF000000FF) * (1 + (uint64_t{10000} << 32)))) >>
           32;
  return static_cast<uint32_t>(values);
}

// Takes the decimal digits from p on into m (m * 10 + digit each, modulo 2^64), eight at a
// time while eight characters remain. Returns the first character that is not a digit.
[[gnu::always_inline]] inline const char* TakeDigits(const char* p, const char* const end,
                                                     uint64_t& m) {
  if constexpr (std::endian::native == std::endian::little) {
    while (end - p >= 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      const uint64_t values = word ^ kAsciiZeros;
      const uint64_t non_digits = NonDigitBytes(values);
      if (non_digits == 0) {
        m = m * 100000000 + EightDigitsValue(values);
        p += 8;
        continue;
      }
      const int n = std::countr_zero(non_digits) / 8;
      // The n digits moved to the top bytes, zeros in front of them.
      if (n != 0)
        m = m * kPow10U64[static_cast<std::size_t>(n)] + EightDigitsValue(values << (64 - 8 * n));
      return p + n;
    }
  }
  for (; p != end && IsDigit(*p); ++p) m = m * 10 + static_cast<unsigned>(*p - '0');
  return p;
}

// The common texts, fast: blanks, a sign, at most 19 digits with or without a point, and an
// optional decimal exponent, the value in range. Gives the same scan as ScanExact, or false
// for every other text (a hexadecimal exponent, more digits, a text that is not a number or
// out of range), which the exact scan then reads.
[[gnu::always_inline]] inline bool ScanCommon(const char* const begin, const char* const end,
                                              RealScan& result) {
  const char* p = begin;
  while (p != end && *p == ' ') ++p;
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  if constexpr (std::endian::native == std::endian::little) {
    // The commonest shape, with sixteen characters to look at: up to seven digits, and a
    // point and up to seven more, not followed by an exponent. Two words, no loop.
    if (end - p >= 16) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      const uint64_t integer = word ^ kAsciiZeros;
      const uint64_t integer_stops = NonDigitBytes(integer);
      const int n = std::countr_zero(integer_stops) / 8;  // 8 when there is no stop
      if (n < 8 && p[n] == '.') {
        const char* const fraction_start = p + n + 1;
        std::memcpy(&word, fraction_start, 8);
        const uint64_t fraction = word ^ kAsciiZeros;
        const int f = std::countr_zero(NonDigitBytes(fraction)) / 8;
        if (f < 8 && n + f > 0 && fraction_start[f] != 'E' && fraction_start[f] != 'e') {
          // Up to eight digits in all go into one word: the integer digits in front of
          // the fraction digits, at its top.
          const uint64_t m = n + f <= 8
                                 ? EightDigitsValue((((integer << (56 - 8 * n)) << 8) >> (8 * f)) |
                                                    ((fraction << (56 - 8 * f)) << 8))
                                 : EightDigitsValue((integer << (56 - 8 * n)) << 8) *
                                           kPow10U64[static_cast<std::size_t>(f)] +
                                       EightDigitsValue((fraction << (56 - 8 * f)) << 8);
          result = {static_cast<std::size_t>(fraction_start + f - begin), true, {}};
          return m == 0 || Scale(m, -f, negative, result.value);
        }
      } else if (n > 0 && n < 8 && p[n] != 'E' && p[n] != 'e') {
        const uint64_t m = EightDigitsValue((integer << (56 - 8 * n)) << 8);
        result = {static_cast<std::size_t>(p + n - begin), true, {}};
        return m == 0 || Scale(m, 0, negative, result.value);
      }
    }
  }
  uint64_t m = 0;
  const char* const integer_start = p;
  p = TakeDigits(p, end, m);
  std::ptrdiff_t digits = p - integer_start;
  int fraction_digits = 0;
  if (p != end && *p == '.') {
    const char* const fraction_start = ++p;
    p = TakeDigits(p, end, m);
    fraction_digits = static_cast<int>(std::min<std::ptrdiff_t>(p - fraction_start, 20));
    digits += p - fraction_start;
  } else if (digits == 0) {
    return false;
  }
  if (digits > 19) return false;
  int exponent = 0;
  if (p != end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool exponent_negative = false;
    if (p != end && (*p == '+' || *p == '-')) exponent_negative = *p++ == '-';
    const char* const digits_start = p;
    for (; p != end && IsDigit(*p); ++p) {
      if (p - digits_start == 2) return false;  // a third digit: leading zeros or too large
      exponent = exponent * 10 + (*p - '0');
    }
    if (p == digits_start || exponent > 63) return false;
    if (exponent_negative) exponent = -exponent;
  }
  const int scale = exponent - fraction_digits;
  if (scale < -74 || scale > 38) return false;
  result = {static_cast<std::size_t>(p - begin), true, {}};
  return m == 0 || Scale(m, scale, negative, result.value);
}

RealScan ScanReal(const char* const begin, const char* const end) {
  RealScan result;
  if (ScanCommon(begin, end, result)) return result;
  return ScanExact(begin, end);
}

int Position(std::size_t index) {
  return index >= static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(index) + 1;
}

}  // namespace

RealParse TextToReal(std::string_view text) {
  const RealScan scan = ScanReal(text.data(), text.data() + text.size());
  if (scan.valid && scan.stop == text.size()) return {Real6FromWord(scan.value), 0};
  return {{}, Position(scan.stop)};
}

RealParse TextToRealExact(std::string_view text) {
  const RealScan scan = ScanExact(text.data(), text.data() + text.size());
  if (scan.valid && scan.stop == text.size()) return {Real6FromWord(scan.value), 0};
  return {{}, Position(scan.stop)};
}

IntegerText ReadIntegerText(std::string_view text, std::uint32_t decimal_limit,
                            std::uint32_t hex_limit) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* p = begin;
  const auto fail = [begin](const char* at) {
    return IntegerText{0, false, Position(static_cast<std::size_t>(at - begin))};
  };
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  std::uint32_t v = 0;
  const char* digits_start;
  if (p != end && *p == '$') {
    digits_start = ++p;
    for (int h; p != end && (h = HexValue(*p)) >= 0; ++p) {
      const auto d = static_cast<std::uint32_t>(h);
      if (v > (hex_limit - d) / 16 || d > hex_limit) return fail(p);  // that digit not taken
      v = v * 16 + d;
    }
  } else {
    digits_start = p;
    for (; p != end && IsDigit(*p); ++p) {
      const auto d = static_cast<std::uint32_t>(*p - '0');
      if (v > (decimal_limit - d) / 10 || d > decimal_limit) return fail(p);
      v = v * 10 + d;
    }
  }
  if (p == digits_start || p != end) return fail(p);
  return {v, negative, 0};
}

IntParse TextToInteger(std::string_view text) {
  std::size_t blanks = 0;
  while (blanks < text.size() && text[blanks] == ' ') ++blanks;
  // Up to 2147483647 in decimal; up to 8 significant hexadecimal digits, the 32-bit pattern.
  const IntegerText t = ReadIntegerText(text.substr(blanks), 2147483647u, 0xFFFFFFFFu);
  if (t.error_pos != 0) return {0, Position(blanks + static_cast<std::size_t>(t.error_pos) - 1)};
  return {static_cast<std::int32_t>(t.negative ? 0u - t.magnitude : t.magnitude), 0};
}

std::string RealToText(const Real6& x, int width, int decimals) {
  char scratch[kScratch];
  return PaddedString(RealText<FastWriter>(x, width, decimals, scratch));
}

std::string RealToTextReference(const Real6& x, int width, int decimals) {
  char scratch[kScratch];
  return PaddedString(RealText<ReferenceWriter>(x, width, decimals, scratch));
}

std::string IntegerToText(std::int32_t value, int width) {
  char room[16];
  char* const end = room + sizeof room;
  const std::uint32_t magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  char* first = WriteDigitsBackward(magnitude, end);
  if (value < 0) *--first = '-';
  return PaddedString(PadTo(width, first, static_cast<int>(end - first)));
}

bool NextNumber(std::string_view& s, Real6& x) {
  const char* const begin = s.data();
  const char* const end = begin + s.size();
  RealScan scan;
  if (!ScanCommon(begin, end, scan)) scan = ScanExact(begin, end);
  const char* p = begin + scan.stop;
  x = Real6FromWord(scan.value);
  if (!scan.valid)
    while (p != end && *p != ' ') ++p;  // the rest of the token that is not a number
  while (p != end && *p == ' ') ++p;
  s.remove_prefix(static_cast<std::size_t>(p - begin));
  return scan.valid;
}

namespace {

// The first character from p on that is not a blank, eight at a time.
[[gnu::always_inline]] inline const char* SkipBlanks(const char* p, const char* const end) {
  if constexpr (std::endian::native == std::endian::little) {
    while (end - p >= 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      const uint64_t others = word ^ 0x2020202020202020;
      if (others != 0) return p + std::countr_zero(others) / 8;
      p += 8;
    }
  }
  while (p != end && *p == ' ') ++p;
  return p;
}

// Real6FromWord straight into its place.
[[gnu::always_inline]] inline void StoreWord(Real6& x, uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(x.bytes.data(), &word, 6);
  } else {
    x = Real6FromWord(word);
  }
}

}  // namespace

NumbersTaken NextNumbers(std::string_view& s, Real6* out, std::size_t max) {
  const char* p = s.data();
  const char* const end = p + s.size();
  NumbersTaken taken{0, false};
#ifdef __SSE2__
  // The tokens are found from masks of the blanks, points and other non-digits of 64
  // characters at a time, so that where one begins does not wait on the reading of the one
  // in front, and the commonest shape (a sign, up to seven digits, a point and up to seven
  // more) is read from the masks and two words. Another token is read by the scan; one that
  // is not a number ending at a blank, and the last 64 characters, are read one token after
  // another from it as below.
  p = SkipBlanks(p, end);
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i point = _mm_set1_epi8('.');
  const __m128i zero = _mm_set1_epi8('0');
  const __m128i nine = _mm_set1_epi8(9);
  const auto mask = [](__m128i hits) {
    return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hits)));
  };
  const char* block = p;
  uint64_t before = 1;  // the character in front of the block counts as a blank
  bool regular = true;
  while (regular && end - block >= 64) {
    uint64_t blanks = 0, points = 0, digits = 0;
    for (int k = 0; k < 4; ++k) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k));
      const __m128i value = _mm_sub_epi8(x, zero);
      blanks |= mask(_mm_cmpeq_epi8(x, blank)) << (16 * k);
      points |= mask(_mm_cmpeq_epi8(x, point)) << (16 * k);
      digits |= mask(_mm_cmpeq_epi8(_mm_subs_epu8(value, nine), _mm_setzero_si128())) << (16 * k);
    }
    uint64_t starts = ~blanks & (blanks << 1 | before);
    before = blanks >> 63;
    // Tokens already taken lie in front of p.
    if (p > block) starts &= p - block < 64 ? ~uint64_t{0} << (p - block) : 0;
    for (; starts != 0; starts &= starts - 1) {
      const int i = std::countr_zero(starts);
      const char* const t = block + i;
      if (taken.count == max) {
        s.remove_prefix(static_cast<std::size_t>(t - s.data()));
        return taken;
      }
      const uint64_t after = blanks >> i;
      if (after != 0 && end - t >= 16) {
        const int length = std::countr_zero(after);  // 1..63: the token ends in the block
        const uint64_t token = (uint64_t{1} << length) - 1;
        const bool negative = t[0] == '-';
        const int sign = negative || t[0] == '+' ? 1 : 0;
        const uint64_t dot = (points >> i) & token;
        const uint64_t others = ~(digits >> i) & token & ~static_cast<uint64_t>(sign);
        if (others == dot && (dot & (dot - 1)) == 0) {
          const int at = dot != 0 ? std::countr_zero(dot) : length;
          const int n = at - sign;
          const int f = dot != 0 ? length - at - 1 : 0;
          if (n <= 7 && f <= 7 && n + f > 0) {
            uint64_t word;
            std::memcpy(&word, t + sign, 8);
            const uint64_t integer = word ^ kAsciiZeros;
            std::memcpy(&word, t + at + 1, 8);
            const uint64_t fraction = f > 0 ? word ^ kAsciiZeros : 0;
            const uint64_t m =
                n + f <= 8 ? EightDigitsValue((((integer << (56 - 8 * n)) << 8) >> (8 * f)) |
                                              ((fraction << (56 - 8 * f)) << 8))
                           : EightDigitsValue((integer << (56 - 8 * n)) << 8) *
                                     kPow10U64[static_cast<std::size_t>(f)] +
                                 EightDigitsValue((fraction << (56 - 8 * f)) << 8);
            uint64_t value = 0;
            if (m == 0 || ScaleDown(m, f, negative, value)) {
              StoreWord(out[taken.count++], value);
              p = t + length;
              continue;
            }
          }
        }
      }
      RealScan scan;
      if (!ScanCommon(t, end, scan) || t + scan.stop == end || t[scan.stop] != ' ') {
        p = t;
        regular = false;
        break;
      }
      StoreWord(out[taken.count++], scan.value);
      p = t + scan.stop;
    }
    if (regular) block += 64;
  }
#endif
  for (;;) {
    p = SkipBlanks(p, end);
    if (p == end || taken.count == max) break;
    RealScan scan;
    if (!ScanCommon(p, end, scan)) scan = ScanExact(p, end);
    p += scan.stop;
    if (!scan.valid) {
      while (p != end && *p != ' ') ++p;  // the rest of the token that is not a number
      p = SkipBlanks(p, end);
      taken.failed = true;
      break;
    }
    out[taken.count++] = Real6FromWord(scan.value);
  }
  s.remove_prefix(static_cast<std::size_t>(p - s.data()));
  return taken;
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
  char scratch[kScratch];
  return std::string(scratch,
                     static_cast<std::size_t>(FastWriter::Compact(SplitReal6(x), scratch)));
}

std::string FormatReal(const Real6& x, int width, int decimals) {
  std::string out;
  AppendFormatReal(out, x, width, decimals);
  return out;
}

std::string FormatRealReference(const Real6& x, int width, int decimals) {
  char scratch[kScratch];
  return PaddedString(FormattedText<ReferenceWriter>(x, width, decimals, scratch));
}

char* WriteFormatReal(char* out, const Real6& x, int width, int decimals) {
  static_assert(kFormatRoom >= kScratch + kMaxTextLength);
  if (decimals < 0 && width >= kCommonTextMax) {
    // The compact text stands unpadded when it fits the width.
    CommonDigits d;
    if (CommonDigitsOf(SplitWord(x), d)) return CommonText(d, out);
  }
  // The text is written in place; only a padded one moves behind its blanks.
  const Padded t = FormattedText<FastWriter>(x, width, decimals, out);
  if (t.pad == 0 && t.text == out) return out + t.length;
  std::memmove(out + t.pad, t.text, static_cast<std::size_t>(t.length));
  std::memset(out, ' ', static_cast<std::size_t>(t.pad));
  return out + t.pad + t.length;
}

char* WriteFormatRow(char* out, const Real6* values, std::size_t count, int width, int decimals,
                     int gap) {
  if (decimals >= 0 || width < kCommonTextMax) {
    for (std::size_t i = 0; i < count; ++i) {
      for (int g = 0; g < gap; ++g) *out++ = ' ';
      out = WriteFormatReal(out, values[i], width, decimals);
    }
    return out;
  }
  // A batch of values through the digits first: their work is independent, so it overlaps,
  // while the texts behind one another wait on each other's lengths.
  constexpr std::size_t kBatch = 16;
  CommonDigits digits[kBatch];
  bool common[kBatch];
  for (std::size_t start = 0; start < count; start += kBatch) {
    const std::size_t n = std::min(kBatch, count - start);
    for (std::size_t i = 0; i < n; ++i)
      common[i] = CommonDigitsOf(SplitWord(values[start + i]), digits[i]);
    for (std::size_t i = 0; i < n; ++i) {
      if (gap <= 8) {
        std::memcpy(out, "        ", 8);  // within the room of the text behind
        out += gap;
      } else {
        for (int g = 0; g < gap; ++g) *out++ = ' ';
      }
      out = common[i] ? CommonText(digits[i], out)
                      : WriteFormatReal(out, values[start + i], width, decimals);
    }
  }
  return out;
}

void AppendFormatReal(std::string& out, const Real6& x, int width, int decimals) {
  char room[kFormatRoom];
  out.append(room, static_cast<std::size_t>(WriteFormatReal(room, x, width, decimals) - room));
}

}  // namespace vamro
