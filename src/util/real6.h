// The six-byte real of every binary file.
//
// Layout, in file order: byte 0 is the biased exponent e (bias 129; e = 0 means zero,
// whatever the other bytes hold); bytes 1..5 hold the 39-bit fraction, least significant byte
// first, with bit 7 of byte 5 the sign. Value: (-1)^sign * (1 + f/2^39) * 2^(e-129).
#ifndef VAMRO_UTIL_REAL6_H_
#define VAMRO_UTIL_REAL6_H_

#include <array>
#include <cstdint>
#include <source_location>

namespace vamro {

struct Real6 {
  std::array<std::uint8_t, 6> bytes{};
  bool operator==(const Real6&) const = default;  // byte equality; see CompareReal6
};

inline constexpr Real6 kReal6Zero{};

// Exact: every Real6 is a double.
double Real6ToDouble(const Real6& r);

// Rounds to 40 significant bits, halves away from zero. Returns false on overflow (magnitude
// of 2^127 or more after rounding); values below 2^-128 give six zero bytes.
bool DoubleToReal6(double value, Real6& out);

// As DoubleToReal6, but an overflow stops the program with run-time error 205.
Real6 ToReal6(double value, std::source_location where = std::source_location::current());

// Numeric comparison: negative, 0 or positive. Every zero equals every other zero.
int CompareReal6(const Real6& a, const Real6& b);

inline Real6 Real6FromBytes(const std::uint8_t* p) {
  Real6 r;
  for (int i = 0; i < 6; ++i) r.bytes[static_cast<std::size_t>(i)] = p[i];
  return r;
}

}  // namespace vamro

#endif  // VAMRO_UTIL_REAL6_H_
