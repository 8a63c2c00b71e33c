// The types of a real table's columns, decided on the cells of the sample's body: a number
// column when more than half of its filled cells (those that only begin like a number, such as
// "12abc", left aside) are numbers, a date column when more than half are dates, empty when no
// cell of it is filled, else a text column.
#ifndef VAMRO_TABLES_COLUMN_TYPES_H_
#define VAMRO_TABLES_COLUMN_TYPES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/cell_number.h"
#include "util/date_text.h"

namespace vamro {

// A record of the sample: its first line's number and its fields.
struct SampleRecord {
  std::uint32_t line = 0;
  std::vector<std::string> fields;
  std::vector<char> quoted;
};

enum class ColumnKind { kNumber, kDate, kText, kEmpty };

// What the sample's body shows of one column.
struct ColumnSample {
  ColumnKind kind = ColumnKind::kEmpty;
  std::size_t filled = 0;   // cells neither empty nor a missing marker
  std::size_t numbers = 0;  // cells that read as numbers in the decided style
  std::size_t dates = 0;    // cells in a date form
  std::size_t junk = 0;     // cells that only begin like a number: "12abc"
  // The first lines whose date reads in one order only (0 for none).
  std::uint32_t day_first_line = 0, month_first_line = 0;
  std::size_t ambiguous = 0;  // dates that name another day in the other order: 01/02/2020
};

// How the cells of a dialect read.
struct CellReader {
  NumberStyle style, quoted_style;
  std::string_view date_format;

  bool Filled(std::string_view cell) const { return !cell.empty() && !IsMissingCell(cell); }
  bool Number(std::string_view cell, bool quoted) const;
  bool Date(std::string_view cell) const;
  // A number, a date, a missing marker or empty: a cell of a known type.
  bool Typed(std::string_view cell, bool quoted) const {
    return !Filled(cell) || Number(cell, quoted) || Date(cell);
  }
  // Text that names something: filled, and neither a number nor a date.
  bool Text(std::string_view cell, bool quoted) const {
    return Filled(cell) && !Number(cell, quoted) && !Date(cell);
  }
};

// The columns of the body records[from..], `width` of them.
std::vector<ColumnSample> TypeColumns(const std::vector<SampleRecord>& records, std::size_t from,
                                      std::size_t width, const CellReader& reader);

// One filled or empty cell of a column counted, and the column's kind settled on its counts:
// the pieces of TypeColumns, for cells met after the sample.
void CountCell(ColumnSample& column, std::string_view cell, bool quoted, std::uint32_t line,
               const CellReader& reader);
void SettleKind(ColumnSample& column);

// True when a cell begins like a number but is none: a sign or not, then a digit ("12abc",
// "4219 2nd Road"). Such a cell counts as an invalid number, never as text.
bool BeginsLikeNumber(std::string_view cell);

}  // namespace vamro

#endif  // VAMRO_TABLES_COLUMN_TYPES_H_
