// The cells of a real table's rows read as values: numbers in the file's style (rows of
// numbers at the speed of the blank dialect, whole rows at a time), dates in their column's
// reading.
#ifndef VAMRO_TABLES_REAL_CELLS_H_
#define VAMRO_TABLES_REAL_CELLS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tables/fast_rows.h"
#include "tables/real_records.h"
#include "util/cell_number.h"
#include "util/date_text.h"
#include "util/real6.h"

namespace vamro {

// Dates: how a date column is read, in the order its cells show or in a given format.
struct DateReading {
  DateOrder order = DateOrder::kDayFirst;
  std::string format;
};

DateRead ReadDateCell(std::string_view cell, const DateReading& reading);

// The commonest cell, "-123.456" (with the file's decimal mark), read by the program's own
// number reader at the speed of the blank dialect; the value is the one ReadCellNumber gives.
// False for any other shape, which ReadCellNumber then reads.
inline constexpr std::ptrdiff_t kMaxSimpleNumber = 38;  // "0." and 36 digits is still 1e-37
bool SimpleNumber(std::string_view cell, char decimal_mark, Real6& value);

// The readers of number cells and of whole rows of numbers, in the file's dialect and style,
// for the kept columns: the base of the conversion, which sets them once decided.
class CellConverter {
 protected:
  CellNumber ReadNumber(std::string_view text, bool quoted) const;
  // A row whose kept cells are all numbers of the plain form in number columns, read as the
  // blank dialect reads a line (tables/fast_rows.h); false (and `row` then unused) for any
  // other.
  bool SimpleRow(Record& record, std::vector<Real6>& row);
  // A whole line of such numbers and of dates (read by date_fields_), the kept columns in
  // order, read without splitting it; false for any other line, which is left unchanged.
  bool FastRow(std::string& line, std::vector<Real6>& row);
  bool SimpleWholeRow(Record& record, std::vector<Real6>& row);

  Dialect dialect_;
  NumberStyle style_, quoted_style_;
  std::vector<std::size_t> kept_;  // the columns kept, in the table's order
  bool all_numbers_ = false;       // every kept column is a number column
  bool all_in_order_ = false;      // the kept columns are the fields, in order
  std::vector<char> batch_, fast_scratch_;
  OtherFields date_fields_;  // the kept date columns, by their place among the kept
};

}  // namespace vamro

#endif  // VAMRO_TABLES_REAL_CELLS_H_
