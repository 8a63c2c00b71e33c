// Number texts: reading reals and integers from text, cutting numbers off the front of a
// line, and writing numbers into columns.
#ifndef VAMRO_UTIL_NUMBER_TEXT_H_
#define VAMRO_UTIL_NUMBER_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "util/real6.h"

namespace vamro {

// Error position: 0 when the whole text is a valid number text, else the 1-based position of
// the first character not taken (length + 1 when every character was taken). The value is 0
// when the text is invalid. Never stops the program.
struct RealParse {
  Real6 value;
  int error_pos;
};
RealParse TextToReal(std::string_view text);

struct IntParse {
  std::int32_t value;
  int error_pos;
};
IntParse TextToInteger(std::string_view text);

std::string RealToText(const Real6& x, int width, int decimals);
std::string IntegerToText(std::int32_t value, int width);

// Takes the next number off the front of `s`: returns true and sets `x` when the token is a
// number; otherwise false and x = 0. `s` is advanced past the token as the rules say (past
// the number alone when a non-blank follows it, past the token and its blanks otherwise).
// The end of `s` acts as the appended blank, so lines of any length may be given.
bool NextNumber(std::string_view& s, Real6& x);
// The same on a text that is replaced by its rest.
bool NextNumber(std::string& s, Real6& x);

std::string CompactReal(const Real6& x, int width, int decimals);
std::string FormatReal(const Real6& x, int width, int decimals);
// Appends FormatReal(x, width, decimals) to `out` (no temporary string on the hot path).
void AppendFormatReal(std::string& out, const Real6& x, int width, int decimals);

}  // namespace vamro

#endif  // VAMRO_UTIL_NUMBER_TEXT_H_
