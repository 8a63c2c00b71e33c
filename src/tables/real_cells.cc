/*
 * Turns cell text into values, trying a cheap reading of plain numbers first and leaving other
 * shapes to slower readers. FastRow takes an unsplit line, SimpleRow a split record and ReadNumber
 * a single cell; a row reader that returns false leaves the row to the next, slower way. The kept
 * columns, the styles and the two flags must be set before rows are read.
 */
#include "tables/real_cells.h"

#include <algorithm>

#include "util/number_text.h"

namespace vamro {
namespace {

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

}  // namespace

DateRead ReadDateCell(std::string_view cell, const DateReading& reading) {
  if (!reading.format.empty()) return ReadDateWithFormat(cell, reading.format);
  return ReadDate(cell, reading.order);
}

// The cell is copied with its mark made a point: with ',' as the mark, "-1,5" becomes "-1.5". A
// mark needs a digit on both sides, so ".5", "5." and a lone "-" give false.
bool SimpleNumber(std::string_view cell, char decimal_mark, Real6& value) {
  constexpr std::size_t kMaxSimple = static_cast<std::size_t>(kMaxSimpleNumber);
  if (cell.empty() || cell.size() > kMaxSimple) return false;
  char text[kMaxSimple];
  std::size_t i = cell[0] == '-' ? 1 : 0;
  text[0] = cell[0];
  if (i == cell.size() || !IsDigitChar(cell[i])) return false;
  bool mark = false;
  for (; i < cell.size(); ++i) {
    const char c = cell[i];
    if (IsDigitChar(c)) {
      text[i] = c;
    } else if (c == decimal_mark && !mark && i + 1 < cell.size() && IsDigitChar(cell[i + 1])) {
      mark = true;
      text[i] = '.';
    } else {
      return false;
    }
  }
  std::string_view rest(text, cell.size());
  return NextNumber(rest, value) && rest.empty();
}

CellNumber CellConverter::ReadNumber(std::string_view text, bool quoted) const {
  Real6 value;
  if (SimpleNumber(text, style_.decimal_mark, value)) return {CellNumberKind::kNumber, value};
  return ReadCellNumber(text, quoted ? quoted_style_ : style_);
}
bool CellConverter::SimpleRow(Record& record, std::vector<Real6>& row) {
  if (!all_numbers_) return false;
  // A record with extra fields, even empty ones, takes the path below, which gathers the kept
  // cells alone.
  if (all_in_order_ && record.size == kept_.size()) return SimpleWholeRow(record, row);
  batch_.clear();
  for (const std::size_t field : kept_) {
    if (field >= record.size) return false;
    const std::string_view cell = record.field(field);
    batch_.insert(batch_.end(), cell.begin(), cell.end());
    batch_.push_back(' ');
  }
  return ReadNumberFields(std::string_view(batch_.data(), batch_.size()), kept_.size(),
                          style_.decimal_mark, row.data(), fast_scratch_);
}

bool CellConverter::FastRow(std::string& line, std::vector<Real6>& row) {
  if (!all_in_order_) return false;
  const FastRowDialect dialect{dialect_.delimiter, dialect_.whitespace, style_.decimal_mark};
  return ReadNumberLine(line, dialect, row.data(), kept_.size(), fast_scratch_,
                        all_numbers_ ? nullptr : &date_fields_);
}

// SimpleRow for a row whose fields are the kept columns in order: read where it stands.
bool CellConverter::SimpleWholeRow(Record& record, std::vector<Real6>& row) {
  // The text buffer keeps its size between records, so the view stops at used: bytes beyond it
  // belong to no field of this record.
  return ReadNumberFields(std::string_view(record.text.data(), record.used), record.size,
                          style_.decimal_mark, row.data(), fast_scratch_);
}

}  // namespace vamro
