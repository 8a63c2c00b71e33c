// Golden bytes for table tests, made without the program's own number code.
#ifndef VAMRO_TESTS_TABLES_TABLE_BYTES_H_
#define VAMRO_TESTS_TABLES_TABLE_BYTES_H_

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace vamro::testing {

// The six bytes of a value that a Real6 holds exactly (at most 40 significant bits): biased
// exponent (129), then the 39-bit fraction least significant byte first, the sign in bit 7 of
// the last byte. Zero is six zero bytes.
inline std::string Real6Bytes(double v) {
  std::string out(6, '\0');
  if (v == 0) return out;
  int e = 0;
  const double m = std::frexp(std::fabs(v), &e);  // |v| = m * 2^e, 0.5 <= m < 1
  const auto fraction = static_cast<std::uint64_t>(std::ldexp(2 * m - 1, 39));
  out[0] = static_cast<char>(128 + e);
  for (int i = 1; i <= 5; ++i)
    out[static_cast<std::size_t>(i)] = static_cast<char>((fraction >> (8 * (i - 1))) & 0xFF);
  if (v < 0) out[5] = static_cast<char>(static_cast<unsigned char>(out[5]) | 0x80);
  return out;
}

// A data file of these values in order.
inline std::string DataBytes(std::initializer_list<double> values) {
  std::string out;
  for (double v : values) out += Real6Bytes(v);
  return out;
}

}  // namespace vamro::testing

#endif  // VAMRO_TESTS_TABLES_TABLE_BYTES_H_
