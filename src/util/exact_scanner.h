// The exact scanner of real number texts (the rule is told in util/number_text.h): one
// character at a time, with the value by long division. It reads every text; the fast
// scanner (fast_scanner.cc) hands it the texts that its own paths do not cover.
#ifndef VAMRO_UTIL_EXACT_SCANNER_H_
#define VAMRO_UTIL_EXACT_SCANNER_H_

#include <climits>
#include <cstddef>
#include <cstdint>

#include "util/big_integer.h"

namespace vamro::number_internal {

// A scan of a number text from the front of a text.
struct RealScan {
  std::size_t stop;     // index of the first character not taken
  bool valid;           // the characters taken form a valid number text
  std::uint64_t value;  // zero unless valid: the Real6 as a word (Real6Word)
};

// The scan of [begin, end) as far as it goes. The stop is where a whole-text reading fails
// when anything follows; `valid` tells whether the characters taken would be read as a
// number.
RealScan ScanExact(const char* begin, const char* end);

// M * 10^scale (M > 0 of any size up to 2^127, scale -74..38) rounded to the nearest Real6
// word into `out`, from the 41 leading bits of the quotient by long division. False on
// overflow.
bool ScaleExact(Uint128 m, int scale, bool negative, std::uint64_t& out);

// Rounds q * 2^exponent2 to a Real6 word, q > 0 holding the magnitude's leading bits, at
// least 41 of them unless it is exact; bits below were dropped by a floor. False on overflow.
bool PackRounded(Uint128 q, int exponent2, bool negative, std::uint64_t& out);

inline bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// 0..15 for a hexadecimal digit of either case, else -1.
inline int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The 1-based error position of the character at `index`, held within int.
inline int ErrorPosition(std::size_t index) {
  return index >= static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(index) + 1;
}

}  // namespace vamro::number_internal

#endif  // VAMRO_UTIL_EXACT_SCANNER_H_
