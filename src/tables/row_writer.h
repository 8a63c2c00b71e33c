// The lines of an ASCII table file as each output form writes them. A new form is one new
// RowWriter; ConvertTableToAscii drives any of them.
#ifndef VAMRO_TABLES_ROW_WRITER_H_
#define VAMRO_TABLES_ROW_WRITER_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "tables/table_formats.h"
#include "util/real6.h"

namespace vamro {

class RowWriter {
 public:
  virtual ~RowWriter() = default;
  // The header line for the definition file's names text.
  virtual std::string Header(std::string_view names_text) const = 0;
  // The most characters WriteRow writes for `count` values.
  virtual std::size_t RowRoom(std::size_t count) const = 0;
  // Writes the text of one point's `count` values at `out` (no line end); returns the end.
  virtual char* WriteRow(const Real6* values, std::size_t count, char* out) const = 0;
};

// The writer of a dialect, every value in `format`:
// - the plain form: the names text unchanged; each value as "  " and FormatReal's text;
// - a delimited form: one name per field (NamesAsFields); each value as FormatReal writes it
//   without its leading blanks, the values joined by the delimiter.
// A decimal comma replaces the point in each value. With utf8 the header is UTF-8.
std::unique_ptr<RowWriter> MakeRowWriter(const TableDialect& dialect, ColumnFormat format);

}  // namespace vamro

#endif  // VAMRO_TABLES_ROW_WRITER_H_
