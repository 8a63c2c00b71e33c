// Number texts: reading reals and integers from text, cutting numbers off the front of a
// line, and writing numbers into columns. Only the blank (0x20) counts as a blank; a tab is
// an ordinary character. Every reader and writer is exact: a text is read as the Real6
// nearest to its decimal value, and digits are written from the exact Real6 value, both
// with halves rounded away from zero.
//
// The pipeline by stage: big_integer.h and power_tables.h hold the arithmetic; real texts are
// read by fast_scanner.cc, which hands what its fast paths do not cover to exact_scanner.h,
// and written by fast_writer.cc under the rules of real_forms.h; integer_text.cc reads and
// writes integers.
#ifndef VAMRO_UTIL_NUMBER_TEXT_H_
#define VAMRO_UTIL_NUMBER_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/real6.h"

namespace vamro {

// The longest text that the readers and writers deal in: a line of 255 characters.
inline constexpr int kMaxTextLength = 255;

// Error position: 0 when the whole text is a valid number text, else the 1-based position of
// the first character not taken (length + 1 when every character was taken). The value is 0
// when the text is invalid. Never stops the program.
//
// A real number text: blanks, an optional sign, digits, an optional "." with digits (at
// least one digit in all, or the "."), an optional exponent "E"/"e" with an optional sign
// and decimal digits or "$" and hexadecimal digits, value -63..63. M, all the digits as one
// number, may not exceed the largest Real6 (the text fails at the digit that takes it above,
// that digit being taken); the scale, exponent minus the count of fraction digits, lies in
// -74..38; the value M * 10^scale is rounded to the nearest Real6, a value too small gives 0,
// one too large fails.
struct RealParse {
  Real6 value;
  int error_pos;
};
RealParse TextToReal(std::string_view text);

// Blanks, an optional sign, then decimal digits (magnitude up to 2147483647; the digit that
// would exceed it fails, not taken) or "$" and up to 8 significant hexadecimal digits (the
// 32-bit pattern; the sign negates it modulo 2^32).
struct IntParse {
  std::int32_t value;
  int error_pos;
};
IntParse TextToInteger(std::string_view text);

// The integer text rule with the bounds of the caller: an optional sign, then decimal digits
// or "$" and hexadecimal digits, and nothing else (no blanks in front). A digit that takes the
// magnitude above the bound of its notation fails, not taken. The error position is as above;
// magnitude and sign are 0 and false when the text is invalid.
struct IntegerText {
  std::uint32_t magnitude;
  bool negative;
  int error_pos;
};
IntegerText ReadIntegerText(std::string_view text, std::uint32_t decimal_limit,
                            std::uint32_t hex_limit);

// decimals >= 0: the fixed form with min(decimals, 11) decimal places and at most 11
// significant digits, "-" in front of a negative value (also when every digit is 0).
// decimals < 0: the scientific form " d.dddE+dd" ("-" for the blank when negative) with
// width - 6 significant digits, at least 2 and at most 11. Blanks in front up to the width
// (a width above 255 counts as 255); a longer text stays whole.
std::string RealToText(const Real6& x, int width, int decimals);
// The decimal digits, "-" in front when negative, blanks in front up to the width (at most
// 255); a longer text stays whole.
std::string IntegerToText(std::int32_t value, int width);

// Takes the next number off the front of `s`: returns true and sets `x` when the token is a
// number; otherwise false and x = 0. `s` is advanced past the token as the rules say (past
// the number alone when a non-blank follows it, past the token and its blanks otherwise).
// The end of `s` acts as the appended blank, so lines of any length may be given.
bool NextNumber(std::string_view& s, Real6& x);
// Takes numbers off the front of `s` one after another, as NextNumber does with the blanks
// in front of each passed over, into `out`, at most `max` of them. Stops when `s` holds only
// blanks (it is then empty), when `max` numbers are taken (`s` then begins at the next
// token), or at a token that is not a number: `failed` is then true and `s` advanced past
// it as NextNumber advances.
struct NumbersTaken {
  std::size_t count;
  bool failed;
};
NumbersTaken NextNumbers(std::string_view& s, Real6* out, std::size_t max);
// The same on a text that is replaced by its rest. A blank is appended to the text first
// unless it already holds 255 characters, and a rest that is not empty keeps that blank at
// its end («12abc 5» gives 12 and leaves «abc 5 »).
bool NextNumber(std::string& s, Real6& x);

// decimals >= 0: RealToText(x, width, decimals). decimals < 0: the fixed form with 11
// decimals and no width, with its trailing zeros and then a trailing "." removed.
std::string CompactReal(const Real6& x, int width, int decimals);
// The column writer: the compact text when it fits the width (and, for decimals >= 0, when
// x is 0 or |x| is at least the Real6 nearest to 10^-decimals; every non-zero value is from
// 39 decimals on), else a scientific form. A width above 255 counts as 255. Never stops
// the program.
std::string FormatReal(const Real6& x, int width, int decimals);
// Appends FormatReal(x, width, decimals) to `out` (no temporary string on the hot path).
void AppendFormatReal(std::string& out, const Real6& x, int width, int decimals);
// Writes FormatReal(x, width, decimals) at `out`, which must have room for kFormatRoom
// characters (the text is at most 255 of them; the rest is scratch room), and returns the
// end of the text. For writers that fill one buffer with many values.
inline constexpr int kFormatRoom = 336;
char* WriteFormatReal(char* out, const Real6& x, int width, int decimals);
// Writes `count` values at `out`, each as `gap` blanks and then WriteFormatReal's text, and
// returns the end. `out` must have room for count * (gap + kFormatRoom) characters.
char* WriteFormatRow(char* out, const Real6* values, std::size_t count, int width, int decimals,
                     int gap);

}  // namespace vamro

#endif  // VAMRO_UTIL_NUMBER_TEXT_H_
