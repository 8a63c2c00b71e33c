/*
 * Types columns by majority vote over their cells. TypeColumns hands the cells of each body record
 * to CountCell, which adds a filled cell to at most one of the numbers, dates and junk counts.
 * SettleKind then turns the counts into a kind. It reads nothing but the counts, so it can run
 * again after further cells are counted.
 */
#include "tables/column_types.h"

#include <algorithm>

namespace vamro {
namespace {

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

bool IsDate(std::string_view cell, std::string_view format) {
  if (!format.empty()) return ReadDateWithFormat(cell, format).status != DateStatus::kNotDate;
  return ClassifyDate(cell).form;
}

// The commonest number cell, "-123.456" (with the style's mark) or "12E-3": a number without
// the full reading, which only the value needs.
bool PlainNumber(std::string_view cell, char mark) {
  std::size_t i = 0;
  const std::size_t n = cell.size();
  if (i < n && (cell[i] == '-' || cell[i] == '+')) ++i;
  const std::size_t digits = i;
  while (i < n && IsDigitChar(cell[i])) ++i;
  if (i == digits) return false;
  if (i < n && cell[i] == mark) {
    const std::size_t fraction = ++i;
    while (i < n && IsDigitChar(cell[i])) ++i;
    // "5." fails here and ".5" above, so a false result settles nothing: CellReader::Number goes
    // on to the full reading.
    if (i == fraction) return false;
  }
  if (i < n && (cell[i] == 'e' || cell[i] == 'E')) {
    ++i;
    if (i < n && (cell[i] == '-' || cell[i] == '+')) ++i;
    const std::size_t exponent = i;
    while (i < n && IsDigitChar(cell[i])) ++i;
    if (i == exponent) return false;
  }
  return i == n;
}

}  // namespace

bool CellReader::Number(std::string_view cell, bool quoted) const {
  if (PlainNumber(cell, style.decimal_mark)) return true;
  return ReadCellNumber(cell, quoted ? quoted_style : style).kind != CellNumberKind::kNotNumber;
}

bool CellReader::Date(std::string_view cell) const { return IsDate(cell, date_format); }

void CountCell(ColumnSample& column, std::string_view cell, bool quoted, std::uint32_t line,
               const CellReader& reader) {
  if (!reader.Filled(cell)) return;
  ++column.filled;
  // The order of the tests matters: a cell that reads both as a number and as a date counts as a
  // number, and BeginsLikeNumber, which also accepts real numbers, must come last.
  if (reader.Number(cell, quoted)) {
    ++column.numbers;
  } else if (reader.Date(cell)) {
    ++column.dates;
    if (reader.date_format.empty()) {
      const DateClass date = ClassifyDate(cell);
      // 0 stands for no line yet, so the first such line is kept, provided lines are numbered from
      // 1.
      if (date.day_first && !date.month_first && column.day_first_line == 0)
        column.day_first_line = line;
      if (date.month_first && !date.day_first && column.month_first_line == 0)
        column.month_first_line = line;
      if (date.day_first && date.month_first &&
          !(ReadDate(cell, DateOrder::kDayFirst).value ==
            ReadDate(cell, DateOrder::kMonthFirst).value)) {
        ++column.ambiguous;
      }
    }
  } else if (BeginsLikeNumber(cell)) {
    ++column.junk;
  }
}

void SettleKind(ColumnSample& column) {
  // Cells that only begin like a number are invalid ones of a number or date column, never
  // evidence of text.
  const std::size_t counted = column.filled - column.junk;
  // With 10 filled cells, 4 of them junk, 4 numbers win, as 8 > 6. A tie of 3 numbers and 3 dates
  // gives text, and so does a column of junk alone.
  if (column.filled == 0) {
    column.kind = ColumnKind::kEmpty;
  } else if (column.numbers > 0 && column.numbers * 2 > counted) {
    column.kind = ColumnKind::kNumber;
  } else if (column.dates > 0 && column.dates * 2 > counted) {
    column.kind = ColumnKind::kDate;
  } else {
    column.kind = ColumnKind::kText;
  }
}

std::vector<ColumnSample> TypeColumns(const std::vector<SampleRecord>& records, std::size_t from,
                                      std::size_t width, const CellReader& reader) {
  std::vector<ColumnSample> columns(width);
  for (std::size_t r = from; r < records.size(); ++r) {
    const SampleRecord& record = records[r];
    // A short record adds nothing to the columns it lacks, and fields beyond the width are
    // ignored.
    for (std::size_t c = 0; c < std::min(width, record.fields.size()); ++c)
      CountCell(columns[c], record.fields[c], record.quoted[c] != 0, record.line, reader);
  }
  for (ColumnSample& column : columns) SettleKind(column);
  return columns;
}

// " -.5x" is cut down to "5x" and passes; "- 5" fails, as blanks are skipped only before the sign.
bool BeginsLikeNumber(std::string_view cell) {
  while (!cell.empty() && cell.front() == ' ') cell.remove_prefix(1);
  if (!cell.empty() && (cell.front() == '-' || cell.front() == '+')) cell.remove_prefix(1);
  if (cell.size() >= 2 && (cell[0] == '.' || cell[0] == ',')) cell.remove_prefix(1);
  return !cell.empty() && IsDigitChar(cell.front());
}

}  // namespace vamro
