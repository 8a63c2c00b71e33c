// The row rule of the plain ASCII table form on a whole line, kept as the reference that
// RowScanner (tables/row_scanner.h), which takes a line in pieces, must agree with.
#ifndef VAMRO_REFERENCE_STORE_ROW_H_
#define VAMRO_REFERENCE_STORE_ROW_H_

#include <cstdint>
#include <string_view>

#include "tables/table_formats.h"
#include "util/number_text.h"
#include "util/real6.h"

namespace vamro {

// One text line of an ASCII table file as one row of the data file. The values are the
// leading numbers of the line (NextNumber): they end at the first token that is not a number
// or at the end of the line. Each goes to `put` (a callable taking const Real6&), in order.
//
// learn = true (first line of the file): every leading number is put and `columns` becomes
// their count (a count above 65535 is held as 65535, which no names line can match).
// learn = false: at most `columns` values are put, further numbers are ignored, and a short
// row is padded with zeros to exactly `columns` values.
//
// Returns false, puts nothing and leaves `columns` alone when the line has no leading number
// (empty, all blanks, or beginning with anything else).
template <typename Put>
bool StoreRow(std::string_view line, bool learn, std::uint16_t& columns, Put&& put) {
  Real6 value;
  if (!NextNumber(line, value)) return false;
  std::uint32_t count = 0;
  if (learn) {
    do {
      put(value);
      ++count;
    } while (NextNumber(line, value));
    columns = static_cast<std::uint16_t>(count < kMaxPoints ? count : kMaxPoints);
    return true;
  }
  while (count < columns) {
    put(value);
    ++count;
    if (count == columns || !NextNumber(line, value)) break;
  }
  for (; count < columns; ++count) put(kReal6Zero);
  return true;
}

}  // namespace vamro

#endif  // VAMRO_REFERENCE_STORE_ROW_H_
