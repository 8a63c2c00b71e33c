// Numbers in the cells of tables written by other programs: a decimal point or comma,
// thousands separators, missing-value marks, and the evidence that decides a file's style.
// A cell's value is always the one the program's own number reader (util/number_text.h)
// gives for the same number written plainly, so a cell stores the same six bytes in every
// dialect.
#ifndef VAMRO_UTIL_CELL_NUMBER_H_
#define VAMRO_UTIL_CELL_NUMBER_H_

#include <string_view>

#include "util/real6.h"

namespace vamro {

enum class Thousands { kNone, kPoint, kComma, kSpace };

// How the numbers of a file are written. `decimal_mark` is '.' or ','. A thousands separator
// is taken only between groups of exactly three digits in front of the decimal mark
// ("1.135", "66.116.589", "1 234,5"); kSpace takes a blank, a no-break space (U+00A0), a
// narrow no-break space (U+202F) and a thin space (U+2009). A separator equal to the decimal
// mark counts as none; a decimal mark other than ',' counts as '.'.
struct NumberStyle {
  char decimal_mark = '.';
  Thousands thousands = Thousands::kNone;
};

enum class CellNumberKind {
  kNumber,      // `value` holds it
  kOutOfRange,  // beyond the largest six-byte real (1e39, 1e400, -2e38): never stored as 0
  kUnderflow,   // not 0 but too small for a six-byte real: `value` is 0 (worth a notice)
  kNotNumber,
};
struct CellNumber {
  CellNumberKind kind;
  Real6 value;  // 0 unless kind is kNumber
};

// Reads one cell as a number in `style`. Blanks, tabs and no-break spaces around the cell are
// passed over. The form: an optional sign ("+", "-" or U+2212), digits (with thousands separators
// as the style says), an optional decimal mark and digits (at least one digit in all), and an
// optional exponent "E" or "e" with an optional sign and digits ("1,5E-3" with a decimal
// comma). The value is the six-byte real nearest to the decimal value, halves away from zero,
// exactly as TextToReal rounds; a number of more than 35 significant digits so close to a
// rounding boundary that they cannot be read exactly is kNotNumber.
CellNumber ReadCellNumber(std::string_view cell, const NumberStyle& style);

// The style for a cell that was quoted: in a file with a decimal point and no thousands
// separator, a comma inside quotes ("1,234,567") is a thousands separator. Other styles stay.
NumberStyle QuotedCellStyle(const NumberStyle& style);

// A cell that holds no value: empty or blank, or one of NA, N/A, NaN, null (in any case),
// "-", ".." or "?", with blanks, tabs and no-break spaces around it passed over.
bool IsMissingCell(std::string_view cell);

// True when the cell reads as a number (in range or not) in some style: a decimal point or
// comma, with or without thousands separators. For deciding a column's type before the
// file's style is known.
bool LooksLikeNumberCell(std::string_view cell);

// What the number cells of a file show about their decimal mark and thousands separator.
// Each field counts sample cells:
struct NumberEvidence {
  int decimal_point = 0;    // a "." that can only be a decimal point: "21.5", "0.125", "1.5E3"
  int decimal_comma = 0;    // a "," that can only be a decimal comma: "21,5", "0,125"
  int point_groups = 0;     // "." that can only separate thousands: "66.116.589", "1.234,5"
  int comma_groups = 0;     // "," that can only separate thousands: "1,234,567", "1,234.5"
  int ambiguous_point = 0;  // "1.135": a decimal point or a thousands separator
  int ambiguous_comma = 0;  // "1,135": a decimal comma or a thousands separator
  int space_groups = 0;     // blanks between groups of three: "1 234", "1 234,5" (also counted
                            // in the field its mark decides)
  int plain = 0;            // numbers with neither: "12", "-3E5"
};

// Adds what one cell shows; a cell that LooksLikeNumberCell rejects adds nothing.
void AddNumberEvidence(NumberEvidence& evidence, std::string_view cell);

// The style of a file from its evidence and its delimiter (';', ',', '\t', or ' ' for blanks):
// - a semicolon file has a decimal comma, unless its numbers show a decimal point and no
//   decimal comma;
// - a comma file has a decimal point;
// - a tab or blank file has a decimal comma when its numbers show one and no decimal point,
//   else a decimal point;
// with a decimal comma the thousands separator is "." (never mistaken there: "1.135" is
// 1135), with a decimal point none (a quoted cell may still use QuotedCellStyle); either way
// it is a space when the numbers show blanks between groups (and, with a decimal comma, no
// "." groups), since a space is never a decimal mark.
NumberStyle DecideNumberStyle(const NumberEvidence& evidence, char delimiter);

}  // namespace vamro

#endif  // VAMRO_UTIL_CELL_NUMBER_H_
