// The shortest text of a six-byte real that reads back to the same six bytes.
#ifndef VAMRO_UTIL_REAL_SHORTEST_H_
#define VAMRO_UTIL_REAL_SHORTEST_H_

#include <string>

#include "util/real6.h"

namespace vamro {

// The room WriteShortestReal needs at `out`: the text is at most 21 characters (a sign, 15
// digits, the point, "E-" and two exponent digits), and the rest is scratch for its copies.
inline constexpr int kShortestRealRoom = 40;

// The fewest significant digits that TextToReal reads back to exactly `x`, written in fixed
// form ("0.00123", "-1.5", "1500") or, where that is shorter, in E-form ("5.754699609675E-4",
// "1E6"); a tie goes to the fixed form. Of several decimals with that few digits, the one
// nearest to x. Fixed numbers keep a "0" before the point. Every zero is "0" (its other bytes
// carry nothing). Written at `out`, which has room for kShortestRealRoom characters (those
// behind the text are left undefined); returns the end of the text.
char* WriteShortestReal(char* out, const Real6& x);

// The same text as a string.
std::string ShortestRealText(const Real6& x);

}  // namespace vamro

#endif  // VAMRO_UTIL_REAL_SHORTEST_H_
