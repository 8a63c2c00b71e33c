// The real-table reader's fast path: a row that holds only numbers, in any of the reader's
// dialects, read straight into values as the blank rule reads a line, without splitting it
// into fields. Each function either takes the whole row, with exactly the values that the
// cell by cell reading (ReadCellNumber) gives, or refuses it, the line left as it is (and the
// values undefined), so that the row is read cell by cell. A row is refused when a cell of a
// number column
// - is not a number of the plain form: an optional "+" or "-", digits with at most one
//   decimal mark (at least one digit), an optional "E" or "e" with an optional sign and
//   digits; so thousands separators, "$", missing marks, dates and text are refused;
// - is quoted with anything inside the quotes but the number, or has a tab around it where
//   the tab is not a separator;
// - is beyond the largest six-byte real, or in E-form or long and read as 0 (a value too
//   small to hold, which the cell by cell reading reports);
// or when the row has another number of fields than asked for.
#ifndef VAMRO_TABLES_FAST_ROWS_H_
#define VAMRO_TABLES_FAST_ROWS_H_

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "util/real6.h"

namespace vamro {

struct FastRowDialect {
  char delimiter = ',';     // tab, ';', ',', '|', ...; unused when `whitespace`
  bool whitespace = false;  // runs of blanks and tabs separate, none at the ends count
  char decimal_mark = '.';  // ',' or (any other) '.'
};

// The fields of a row that are not numbers (dates), read by the caller: `fields` in
// ascending order, at most kMaxOtherFields of them; `read` gets a field's text as the cells
// have it (inside its quotes; unquoted, without the blanks around it) and gives its value,
// or false to leave the row to the cell by cell reading. Such a field may hold anything but
// quotes and tabs inside its quotes, and, unquoted, anything but separators and tabs.
struct OtherFields {
  std::vector<std::size_t> fields;
  std::function<bool(std::size_t field, std::string_view text, Real6& value)> read;
};
inline constexpr std::size_t kMaxOtherFields = 8;

// A line of the file as `count` fields, each a number, plain or double-quoted, with blanks
// around it (and between fields: the delimiter, or a run of blanks and tabs), but the
// `other` fields. `scratch` is reused between calls. A delimiter equal to the decimal mark
// refuses every line.
bool ReadNumberLine(std::string_view line, const FastRowDialect& dialect, Real6* values,
                    std::size_t count, std::vector<char>& scratch,
                    const OtherFields* other = nullptr);

// Fields already split: `text` holds `count` fields, each followed by one blank (a record's
// text), each a plain number with nothing around it.
bool ReadNumberFields(std::string_view text, std::size_t count, char decimal_mark,
                      Real6* values, std::vector<char>& scratch);

}  // namespace vamro

#endif  // VAMRO_TABLES_FAST_ROWS_H_
