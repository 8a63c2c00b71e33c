#include "util/real_shortest.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "util/big_integer.h"
#include "util/power_tables.h"

namespace vamro {
namespace {

using number_internal::kPow10U64;
using number_internal::Uint128;

// 5^0 .. 5^55: 5^55 is the largest power a scale needs, and still fits in 128 bits.
constexpr std::array<Uint128, 56> kPow5 = [] {
  std::array<Uint128, 56> t{};
  Uint128 v = 1;
  for (auto& x : t) {
    x = v;
    v *= 5;
  }
  return t;
}();
// The powers of five below 2^63: a 42-bit end times one of them fits in 105 bits.
constexpr int kPow5In64 = 27;

// A value n * 2^p / 10^k as its floor and whether it is a whole number.
struct Scaled {
  std::uint64_t floor;
  bool exact;
};

// n * 2^p / 10^k, exactly, for an end n < 2^42 of a rounding interval. The exponents are those
// of one binary exponent of a Real6 (see Interval), so that the result lies below 2^58.
Scaled Scale(std::uint64_t n, int p, int k) {
  if (k >= 0) {
    // Values from 10^16 up: n * 2^(p - k) / 5^k with p - k in 12..64 and k at most 21.
    const Uint128 num = static_cast<Uint128>(n) << (p - k);
    const auto five = static_cast<std::uint64_t>(kPow5[static_cast<std::size_t>(k)]);
    const Uint128 q = num / five;
    return {static_cast<std::uint64_t>(q), num - q * five == 0};
  }
  // n * 5^j * 2^(p + j), j = -k.
  const int j = -k;
  const int s = p + j;
  if (j <= kPow5In64) {
    const Uint128 product =
        static_cast<Uint128>(n) * static_cast<std::uint64_t>(kPow5[static_cast<std::size_t>(j)]);
    if (s >= 0) return {static_cast<std::uint64_t>(product << s), true};
    const int t = -s;
    return {static_cast<std::uint64_t>(product >> t),
            (product & ((static_cast<Uint128>(1) << t) - 1)) == 0};
  }
  // Values below 10^-11: the product needs up to 170 bits, held in three limbs, and is cut
  // by t = -(p + j), which lies in 50..114 there.
  const Uint128 five = kPow5[static_cast<std::size_t>(j)];
  const Uint128 low = static_cast<Uint128>(n) * static_cast<std::uint64_t>(five);
  const Uint128 high = static_cast<Uint128>(n) * static_cast<std::uint64_t>(five >> 64) + (low >> 64);
  const auto w0 = static_cast<std::uint64_t>(low);
  const int t = -s;
  if (t < 64) {
    const auto w1 = static_cast<std::uint64_t>(high);
    return {(w0 >> t) | (w1 << (64 - t)), (w0 & ((std::uint64_t{1} << t) - 1)) == 0};
  }
  const int u = t - 64;
  return {static_cast<std::uint64_t>(high >> u),
          w0 == 0 && (high & ((static_cast<Uint128>(1) << u) - 1)) == 0};
}

// The shortest decimal of a value: digits * 10^exponent, the digits without trailing zeros.
struct Shortest {
  std::uint64_t digits;
  int exponent;
};

// floor(log10(v)) for 1 <= v < 10^19.
int Log10(std::uint64_t v) {
  const int guess = (static_cast<int>(std::bit_width(v)) * 1233) >> 12;
  return guess - (v < kPow10U64[static_cast<std::size_t>(guess)] ? 1 : 0);
}

// v without its trailing decimal zeros, and how many there were.
std::uint64_t StripZeros(std::uint64_t v, int& zeros) {
  while (v % 10000 == 0) {
    v /= 10000;
    zeros += 4;
  }
  if (v % 100 == 0) {
    v /= 100;
    zeros += 2;
  }
  if (v % 10 == 0) {
    v /= 10;
    zeros += 1;
  }
  return v;
}

// The answer from a..b and the centre, with 10^j <= b - a + 1 < 10^(j + 1), `unit` = 10^j (see
// Interval). Inlined with a constant unit, its divisions become multiplications.
inline Shortest FromLevel(std::uint64_t a, std::uint64_t b, const Scaled& centre, int j,
                          std::uint64_t unit) {
  const std::uint64_t above = 10 * unit;
  const std::uint64_t multiple = b / above;
  if (multiple * above >= a) {
    int zeros = j + 1;
    const std::uint64_t digits = StripZeros(multiple, zeros);
    return {digits, zeros};
  }
  const std::uint64_t first = (a + unit - 1) / unit;
  const std::uint64_t last = b / unit;
  std::uint64_t nearest = centre.floor / unit;
  const std::uint64_t twice_rest = 2 * (centre.floor - nearest * unit);
  // A half rounds to the even multiple, as the nearest digits of an exact value are cut.
  if (twice_rest > unit || (twice_rest == unit && (!centre.exact || nearest % 2 != 0))) ++nearest;
  return {nearest < first ? first : nearest > last ? last : nearest, j};
}

// The decimal with the fewest digits in x's rounding interval, the nearest to x when several
// have that few. TextToReal rounds to nearest with halves away from zero, so the interval
// runs from the midpoint below x (included) to the midpoint above (excluded); below a power
// of two the values lie twice as close, so the lower half is half as wide. In units of
// 2^p = 2^(exponent - 170) the ends and x are the integers lo, hi and 4 * significand,
// below 2^42.
//
// The three are scaled by 10^-k to whole numbers of 17 or 18 digits, exactly (Scale), which
// turns the interval into the integers a..b, of which there are about 9,000 to 360,000.
// With 10^j <= b - a + 1 < 10^(j + 1), a..b holds a multiple of 10^j and at most one of
// 10^(j + 1). When it holds that one, it is the answer, with every trailing zero it has;
// otherwise the answer is the multiple of 10^j nearest to x: x rounded to it, held inside
// a..b, a half going to the even one (2^-19 = 1.9073486328125E-6 lies halfway between
// ...812E-18 and ...813E-18, both in its interval).
Shortest Interval(std::uint32_t exponent, std::uint64_t significand) {
  const std::uint64_t mid = 4 * significand;
  const std::uint64_t lo = mid - (significand == kReal6Hidden ? 1 : 2);
  const std::uint64_t hi = mid + 2;
  const int p = static_cast<int>(exponent) - 170;
  // floor(log10(2^(exponent - 129))), the power of ten of the smallest value of the binade;
  // the scaled values then lie in [10^16, 2 * 10^17).
  const int decade = ((static_cast<int>(exponent) - 129) * 78913) >> 18;
  const int k = decade - 16;
  Scaled low, high, centre;
  const int t = -(p - k);  // values from 10^-11 to about 10^10: a cut by 1..50 bits
  if (k < 0 && -k <= kPow5In64 && t > 0 && t < 64) {
    // Scale's commonest case, for the three at once.
    const auto five = static_cast<std::uint64_t>(kPow5[static_cast<std::size_t>(-k)]);
    const Uint128 at_mid = static_cast<Uint128>(mid) * five;
    const Uint128 at_lo = at_mid - static_cast<Uint128>(mid - lo) * five;
    const Uint128 at_hi = at_mid + static_cast<Uint128>(2 * five);
    const auto cut = [t](Uint128 v) {
      const auto w0 = static_cast<std::uint64_t>(v);
      const auto w1 = static_cast<std::uint64_t>(v >> 64);
      return Scaled{(w0 >> t) | (w1 << (64 - t)), (w0 << (64 - t)) == 0};
    };
    low = cut(at_lo);
    high = cut(at_hi);
    centre = cut(at_mid);
  } else {
    low = Scale(lo, p, k);
    high = Scale(hi, p, k);
    centre = Scale(mid, p, k);
  }
  const std::uint64_t a = low.exact ? low.floor : low.floor + 1;  // the least whole number in it
  const std::uint64_t b = high.exact ? high.floor - 1 : high.floor;  // the largest
  const int j = Log10(b - a + 1);
  Shortest d;
  switch (j) {
    case 3: d = FromLevel(a, b, centre, 3, 1000); break;
    case 4: d = FromLevel(a, b, centre, 4, 10000); break;
    case 5: d = FromLevel(a, b, centre, 5, 100000); break;
    default: d = FromLevel(a, b, centre, j, kPow10U64[static_cast<std::size_t>(j)]); break;
  }
  d.exponent += k;
  return d;
}

// The two-digit texts "00" .. "99".
constexpr std::array<char, 200> kPairs = [] {
  std::array<char, 200> t{};
  for (int i = 0; i < 100; ++i) {
    t[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    t[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

// The decimal digits of v (below 10^16) at the end of `end`'s buffer; returns their start.
char* Digits(std::uint64_t v, char* end) {
  while (v >= 100) {
    const std::uint64_t q = v / 100;
    end -= 2;
    std::memcpy(end, &kPairs[static_cast<std::size_t>(2 * (v - 100 * q))], 2);
    v = q;
  }
  if (v >= 10) {
    end -= 2;
    std::memcpy(end, &kPairs[static_cast<std::size_t>(2 * v)], 2);
  } else {
    *--end = static_cast<char>('0' + v);
  }
  return end;
}

}  // namespace

char* WriteShortestReal(char* out, const Real6& x) {
  const Real6Parts parts = SplitReal6(x);
  if (parts.exponent == 0) {
    *out = '0';
    return out + 1;
  }
  const Shortest d = Interval(static_cast<std::uint32_t>(parts.exponent), parts.significand);
  // The digits end at the middle of the buffer, so that copies of 16 bytes from any digit stay
  // inside it; what they copy behind the digits lands in `out`'s room and is overwritten or
  // left behind the end.
  char buffer[48] = {};
  char* const digits_end = buffer + 24;
  const char* const digits = Digits(d.digits, digits_end);
  const int n = static_cast<int>(digits_end - digits);
  const int e = d.exponent + n - 1;  // the power of ten of the first digit
  if (parts.negative) *out++ = '-';
  // Lengths without the sign: the fixed form against "d.dddE-ee". The fixed form wins only
  // from 0.001 on and up to 4 zeros behind the digits.
  const int magnitude = e < 0 ? -e : e;
  const int e_length = n + (n > 1 ? 1 : 0) + 1 + (e < 0 ? 1 : 0) + (magnitude >= 10 ? 2 : 1);
  const int fixed_length = e >= n - 1 ? e + 1 : (e >= 0 ? n + 1 : n + 1 - e);
  if (fixed_length <= e_length) {
    if (e >= n - 1) {
      std::memcpy(out, digits, 16);
      std::memset(out + n, '0', 8);
      return out + e + 1;
    }
    if (e >= 0) {
      std::memcpy(out, digits, 16);
      out[e + 1] = '.';
      std::memcpy(out + e + 2, digits + e + 1, 16);
      return out + n + 1;
    }
    std::memcpy(out, "0.000", 5);
    std::memcpy(out + 1 - e, digits, 16);
    return out + n + 1 - e;
  }
  out[0] = digits[0];
  out[1] = '.';
  std::memcpy(out + 2, digits + 1, 16);
  out += n > 1 ? n + 1 : 1;
  *out++ = 'E';
  if (e < 0) *out++ = '-';
  if (magnitude >= 10) {
    std::memcpy(out, &kPairs[static_cast<std::size_t>(2 * magnitude)], 2);
    return out + 2;
  }
  *out = static_cast<char>('0' + magnitude);
  return out + 1;
}

std::string ShortestRealText(const Real6& x) {
  char text[kShortestRealRoom];
  return std::string(text, WriteShortestReal(text, x));
}

}  // namespace vamro
