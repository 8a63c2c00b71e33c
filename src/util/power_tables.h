// Powers of ten as the number readers and writers need them, computed at compile time: as
// integers and doubles, as Real6 magnitude keys (to find the first digit of a value and the
// threshold of the column writer), and as 64-bit significands (to scale a read number).
#ifndef VAMRO_UTIL_POWER_TABLES_H_
#define VAMRO_UTIL_POWER_TABLES_H_

#include <array>
#include <cstddef>
#include <cstdint>

#include "util/big_integer.h"
#include "util/real6.h"

namespace vamro::number_internal {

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

inline constexpr auto kPow10U64 = PowersOfTen<std::uint64_t, 20>();
inline constexpr auto kPow10U128 = PowersOfTen<Uint128, 39>();
// 10^0 .. 10^7 as doubles, exactly.
inline constexpr auto kPow10Double = PowersOfTen<double, 8>();

// 10^k (k = -38..38) as a Real6 magnitude key (exponent * 2^39 + fraction): rounded to the
// nearest Real6, halves away from zero, or upward to the smallest Real6 at or above it.
constexpr std::uint64_t Pow10Key(int k, bool upward) {
  constexpr std::uint64_t kOne40 = std::uint64_t{1} << 40;
  std::uint64_t significand = 0;  // 40 bits, leading one at bit 39
  int exponent2 = 0;              // the value is significand / 2^39 * 2^exponent2
  bool round_bit = false;
  bool sticky = false;
  if (k >= 0) {
    const Uint128 v = kPow10U128[static_cast<std::size_t>(k)];
    const int length = BitLength(v);
    if (length <= 40) {
      significand = static_cast<std::uint64_t>(v << (40 - length));
    } else {
      const int drop = length - 40;
      significand = static_cast<std::uint64_t>(v >> drop);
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
    std::uint64_t q = 1;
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
inline constexpr std::array<std::uint64_t, 77> kPow10UpKeys = [] {
  std::array<std::uint64_t, 77> t{};
  for (int k = -38; k <= 38; ++k) t[static_cast<std::size_t>(k + 38)] = Pow10Key(k, true);
  return t;
}();

// 10^-d rounded to the nearest Real6, d = 0..38: the threshold of the column writer.
// 10^-39 and below round to zero.
inline constexpr std::array<std::uint64_t, 39> kPow10NearestNegKeys = [] {
  std::array<std::uint64_t, 39> t{};
  for (int d = 0; d <= 38; ++d) t[static_cast<std::size_t>(d)] = Pow10Key(-d, false);
  return t;
}();

// The power of ten of the first significant digit of a non-zero value, exactly.
[[gnu::always_inline]] constexpr int DecimalExponent(const Real6Parts& x) {
  const std::uint64_t key = Real6MagnitudeKey(x);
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
  std::uint64_t next_key;
};

inline constexpr std::array<Binade, 256> kBinades = [] {
  std::array<Binade, 256> t{};
  for (int e = 1; e <= 255; ++e) {
    const int first = DecimalExponent({false, e, kReal6Hidden});
    t[static_cast<std::size_t>(e)] = {
        first, first < 38 ? kPow10UpKeys[static_cast<std::size_t>(first + 39)] : ~std::uint64_t{0}};
  }
  return t;
}();

[[gnu::always_inline]] inline int DecimalExponentByTable(const Real6Parts& x) {
  const Binade& b = kBinades[static_cast<std::size_t>(x.exponent)];
  return b.first + (Real6MagnitudeKey(x) >= b.next_key ? 1 : 0);
}

// 10^k for k = -38..38 as a 64-bit significand P (leading one at bit 63, the bits below cut
// off) and the power of two b with 10^k = (P + t) * 2^b, 0 <= t < 1; t = 0 for k = 0..27,
// where 10^k has at most 64 significant bits.
struct Pow10Word {
  std::uint64_t significand;
  int binary_exponent;
};

constexpr Pow10Word Pow10Truncated(int k) {
  if (k >= 0) {
    const Uint128 v = kPow10U128[static_cast<std::size_t>(k)];
    const int length = BitLength(v);
    if (length <= 64) return {static_cast<std::uint64_t>(v << (64 - length)), length - 64};
    return {static_cast<std::uint64_t>(v >> (length - 64)), length - 64};
  }
  // 10^k = 1 / d with 2^(a-1) < d < 2^a: the leading 64 bits of 2^(a-1) / d, which lies in
  // (1/2, 1), by long division.
  const Uint128 d = kPow10U128[static_cast<std::size_t>(-k)];
  const int a = BitLength(d);
  Uint128 r = static_cast<Uint128>(1) << (a - 1);
  std::uint64_t q = 0;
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

inline constexpr std::array<Pow10Word, 77> kPow10Words = [] {
  std::array<Pow10Word, 77> t{};
  for (int k = -38; k <= 38; ++k) t[static_cast<std::size_t>(k + 38)] = Pow10Truncated(k);
  return t;
}();

}  // namespace vamro::number_internal

#endif  // VAMRO_UTIL_POWER_TABLES_H_
