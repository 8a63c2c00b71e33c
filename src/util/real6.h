// The six-byte real of every binary file.
//
// Layout, in file order: byte 0 is the biased exponent e (bias 129; e = 0 means zero,
// whatever the other bytes hold); bytes 1..5 hold the 39-bit fraction, least significant byte
// first, with bit 7 of byte 5 the sign. Value: (-1)^sign * (1 + f/2^39) * 2^(e-129).
// Range: 2^-128 (about 2.9387358771e-39) to (2 - 2^-39) * 2^126 (about 1.7014118346e38);
// no infinities, no NaNs, no subnormal values.
#ifndef VAMRO_UTIL_REAL6_H_
#define VAMRO_UTIL_REAL6_H_

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace vamro {

struct Real6 {
  std::array<std::uint8_t, 6> bytes{};
  bool operator==(const Real6&) const = default;  // byte equality; see CompareReal6
};

inline constexpr Real6 kReal6Zero{};

// Exact: every Real6 is a double.
double Real6ToDouble(const Real6& r);

// Rounds to 40 significant bits, halves away from zero. Returns false on overflow (magnitude
// of 2^127 or more after rounding); values below 2^-128 give six zero bytes. Infinities and
// NaNs count as overflow. On false `out` is six zero bytes.
bool DoubleToReal6(double value, Real6& out);

// Numeric comparison: negative, 0 or positive. Every zero equals every other zero.
int CompareReal6(const Real6& a, const Real6& b);

inline Real6 Real6FromBytes(const std::uint8_t* p) {
  Real6 r;
  for (int i = 0; i < 6; ++i) r.bytes[static_cast<std::size_t>(i)] = p[i];
  return r;
}

// The parts of a value, for exact integer arithmetic on the significand. A non-zero value
// has exponent 1..255 (byte 0) and significand in [2^39, 2^40) (the implied leading one
// included); its magnitude is significand * 2^(exponent - 168). Zero has exponent 0,
// significand 0 and is never negative.
struct Real6Parts {
  bool negative = false;
  int exponent = 0;
  std::uint64_t significand = 0;
};
inline constexpr int kReal6Bias = 129;
inline constexpr int kReal6SignificandBits = 40;
inline constexpr std::uint64_t kReal6Hidden = std::uint64_t{1} << 39;

constexpr Real6Parts SplitReal6(const Real6& r) {
  const auto& b = r.bytes;
  if (b[0] == 0) return {};
  const std::uint64_t fraction =
      static_cast<std::uint64_t>(b[1]) | static_cast<std::uint64_t>(b[2]) << 8 |
      static_cast<std::uint64_t>(b[3]) << 16 | static_cast<std::uint64_t>(b[4]) << 24 |
      static_cast<std::uint64_t>(b[5] & 0x7F) << 32;
  return {(b[5] & 0x80) != 0, b[0], kReal6Hidden | fraction};
}

// The six bytes as one 48-bit word, byte 0 in the lowest bits: the one place that lays out a
// value. Exponent 0 gives zero; otherwise exponent must lie in 1..255 and significand in
// [2^39, 2^40).
constexpr std::uint64_t Real6Word(const Real6Parts& parts) {
  if (parts.exponent == 0) return 0;
  return static_cast<std::uint64_t>(parts.exponent) | (parts.significand - kReal6Hidden) << 8 |
         (parts.negative ? std::uint64_t{1} << 47 : 0);
}

constexpr Real6 Real6FromWord(std::uint64_t word) {
  Real6 r;
  if (std::is_constant_evaluated() || std::endian::native != std::endian::little) {
    for (std::size_t i = 0; i < 6; ++i) r.bytes[i] = static_cast<std::uint8_t>(word >> (8 * i));
  } else {
    std::memcpy(r.bytes.data(), &word, 6);  // two stores instead of six
  }
  return r;
}

// The inverse of SplitReal6.
constexpr Real6 PackReal6(const Real6Parts& parts) { return Real6FromWord(Real6Word(parts)); }

// The one rounding rule of every conversion to a Real6. q * 2^exponent2 is the magnitude with
// q holding exactly 41 bits (2^40 <= q < 2^41); the bits below them were dropped by a floor.
// Halves round away from zero, so the 41st bit alone decides: the kept 40 bits go up by one
// unit when it is 1, and a carry out of them (41 bits all set) bumps the exponent. Gives the
// Real6 as a word (Real6Word). Returns false on overflow (2^127 or more after rounding), the
// word then 0; a result below 2^-128 gives 0.
constexpr bool RoundToReal6(std::uint64_t q, int exponent2, bool negative, std::uint64_t& word) {
  std::uint64_t significand = (q >> 1) + (q & 1);
  int exponent = exponent2 + kReal6SignificandBits + kReal6Bias;
  if (significand == std::uint64_t{1} << kReal6SignificandBits) {
    significand >>= 1;
    ++exponent;
  }
  word = exponent < 1 || exponent > 255 ? 0 : Real6Word({negative, exponent, significand});
  return exponent <= 255;
}

// A key that orders magnitudes: 0 for zero, else exponent * 2^39 + fraction.
constexpr std::uint64_t Real6MagnitudeKey(const Real6Parts& p) {
  return p.exponent == 0
             ? 0
             : (static_cast<std::uint64_t>(p.exponent) << 39) | (p.significand - kReal6Hidden);
}

}  // namespace vamro

#endif  // VAMRO_UTIL_REAL6_H_
