#include "tables/real_cells.h"

#include <algorithm>

#include "util/number_text.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vamro {
namespace {

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

}  // namespace

DateRead ReadDateCell(std::string_view cell, const DateReading& reading) {
  if (!reading.format.empty()) return ReadDateWithFormat(cell, reading.format);
  return ReadDate(cell, reading.order);
}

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

// Makes a row of plain numbers in the file's dialect a line of the blank dialect: each
// delimiter and quote a blank, the decimal mark a point. Sixteen characters at a time where
// SSE2 is there.
void ToBlankDialect(char* text, std::size_t size, char delimiter, char mark) {
  std::size_t i = 0;
#ifdef __SSE2__
  const __m128i d = _mm_set1_epi8(delimiter), quote = _mm_set1_epi8('"'), m = _mm_set1_epi8(mark),
                blank = _mm_set1_epi8(' '), point = _mm_set1_epi8('.');
  for (; i + 16 <= size; i += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    const __m128i to_blank = _mm_or_si128(_mm_cmpeq_epi8(x, d), _mm_cmpeq_epi8(x, quote));
    const __m128i to_point = _mm_cmpeq_epi8(x, m);
    x = _mm_or_si128(_mm_andnot_si128(to_blank, x), _mm_and_si128(to_blank, blank));
    x = _mm_or_si128(_mm_andnot_si128(to_point, x), _mm_and_si128(to_point, point));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(text + i), x);
  }
#endif
  for (; i < size; ++i) {
    const char c = text[i];
    text[i] = c == delimiter || c == '"' ? ' ' : c == mark ? '.' : c;
  }
}

CellNumber CellConverter::ReadNumber(std::string_view text, bool quoted) const {
  Real6 value;
  if (SimpleNumber(text, style_.decimal_mark, value)) return {CellNumberKind::kNumber, value};
  return ReadCellNumber(text, quoted ? quoted_style_ : style_);
}
// A row whose kept cells are all numbers of the commonest shape ("-123.456") in number
// columns, read in one call of the program's own row reader, as the blank dialect reads a
// line. False (and `row` then unused) for any other row.
bool CellConverter::SimpleRow(Record& record, std::vector<Real6>& row) {
  if (!all_numbers_) return false;
  if (all_in_order_ && record.size == kept_.size()) return SimpleWholeRow(record, row);
  std::size_t room = 0;
  for (const std::size_t field : kept_) {
    if (field >= record.size || record.field(field).size() > kMaxSimpleNumber) return false;
    room += record.field(field).size() + 1;
  }
  if (batch_.size() < room) batch_.resize(room * 2);
  char* o = batch_.data();
  const char mark = style_.decimal_mark;
  for (const std::size_t field : kept_) {
    const std::string_view cell = record.field(field);
    const char* c = cell.data();
    const char* const end = c + cell.size();
    if (c != end && *c == '-') *o++ = *c++;
    if (c == end || !IsDigitChar(*c)) return false;
    while (c != end && IsDigitChar(*c)) *o++ = *c++;
    if (c != end) {
      if (*c != mark || c + 1 == end) return false;
      *o++ = '.';
      ++c;
      while (c != end && IsDigitChar(*c)) *o++ = *c++;
      if (c != end) return false;
    }
    *o++ = ' ';
  }
  std::string_view rest(batch_.data(), static_cast<std::size_t>(o - batch_.data()));
  const NumbersTaken taken = NextNumbers(rest, row.data(), kept_.size());
  return taken.count == kept_.size() && !taken.failed;
}

// A whole line whose fields are the kept columns in order, each a number of the commonest
// shape, quoted or not: rewritten as a line of the blank dialect and read as it reads one,
// without splitting it into fields first. False for any other line, which is then read as
// a record.
bool CellConverter::FastRow(std::string& line, std::vector<Real6>& row) {
  const char d = dialect_.delimiter, mark = style_.decimal_mark;
  if (!all_numbers_ || !all_in_order_ || dialect_.whitespace || mark == d) return false;
  // First only looked at: a line that is not of this shape is read as a record, unchanged.
  // The string's closing NUL ends every run of digits.
  const char* c = line.c_str();
  const char* const end = c + line.size();
  std::size_t fields = 0;
  for (;;) {
    const bool quote = *c == '"';
    c += quote ? 1 : 0;
    const char* const start = c;
    c += *c == '-' ? 1 : 0;
    if (!IsDigitChar(*c)) return false;
    do ++c;
    while (IsDigitChar(*c));
    if (*c == mark) {
      if (!IsDigitChar(*++c)) return false;
      do ++c;
      while (IsDigitChar(*c));
    }
    // Short enough that no value is too small to hold (the reader would give 0 silently).
    if (c - start > kMaxSimpleNumber) return false;
    if (quote && *c++ != '"') return false;
    ++fields;
    if (c == end) break;
    if (*c != d || ++c == end) return false;
  }
  if (fields != kept_.size()) return false;
  // Then made a line of the blank dialect in place, and read as it reads one.
  ToBlankDialect(line.data(), line.size(), d, mark);
  std::string_view rest(line);
  const NumbersTaken taken = NextNumbers(rest, row.data(), kept_.size());
  return taken.count == kept_.size() && !taken.failed;
}

// SimpleRow for a row whose fields are the kept columns in order: read where it stands.
bool CellConverter::SimpleWholeRow(Record& record, std::vector<Real6>& row) {
  const char mark = style_.decimal_mark;
  const char* c = record.text.data();
  const char* const end = c + record.used;
  std::size_t fields = 0;
  while (c != end) {
    ++fields;
    if (*c == '-') ++c;
    if (c == end || !IsDigitChar(*c)) return false;
    const char* const start = c;
    while (IsDigitChar(*c)) ++c;  // the field ends at its blank
    if (*c == mark) {
      ++c;
      if (!IsDigitChar(*c)) return false;
      while (IsDigitChar(*c)) ++c;
    }
    if (*c != ' ' || c - start > kMaxSimpleNumber) return false;
    ++c;
  }
  // A blank inside a quoted field would make two numbers of it.
  if (fields != record.size) return false;
  if (mark != '.')
    std::replace(record.text.begin(),
                 record.text.begin() + static_cast<std::ptrdiff_t>(record.used), mark, '.');
  std::string_view rest(record.text.data(), record.used);
  const NumbersTaken taken = NextNumbers(rest, row.data(), kept_.size());
  return taken.count == kept_.size() && !taken.failed;
}

}  // namespace vamro
