#include "tables/row_writer.h"

#include <algorithm>
#include <cstring>

#include "util/charset.h"
#include "util/number_text.h"
#include "util/real_shortest.h"

namespace vamro {
namespace {

constexpr std::size_t kPlainGap = 2;

class DialectRowWriter : public RowWriter {
 public:
  DialectRowWriter(const TableDialect& dialect, ColumnFormat format)
      : dialect_(dialect), format_(format) {}

  std::string Header(std::string_view names_text) const override {
    std::string header =
        dialect_.Plain() ? std::string(names_text) : NamesAsFields(names_text, dialect_.delimiter);
    return dialect_.utf8 ? Cp865ToUtf8(header) : header;
  }

  std::size_t RowRoom(std::size_t count) const override {
    return count * (kPlainGap + static_cast<std::size_t>(kFormatRoom));
  }

 protected:
  // The shortest text of `x`, right-aligned in the width (a longer text stays whole).
  // The text is written into the room behind the column and moved in place with copies of
  // fixed size (the room is scratch until the next value overwrites it).
  char* WriteShortest(char* out, const Real6& x) const {
    const std::size_t width = static_cast<std::size_t>(std::clamp<int>(format_.width, 0, 255));
    if (width > kShortestAligned) return WriteShortestWide(out, x, width);
    char text[kShortestRealRoom];
    const auto size = static_cast<std::size_t>(WriteShortestReal(text, x) - text);
    std::memset(out, ' ', kShortestAligned);
    const std::size_t at = size < width ? width - size : 0;
    std::memcpy(out + at, text, kShortestRealRoom);
    return out + at + size;
  }
  static char* WriteShortestWide(char* out, const Real6& x, std::size_t width) {
    char text[kShortestRealRoom];
    const auto size = static_cast<std::size_t>(WriteShortestReal(text, x) - text);
    if (size < width) {
      std::memset(out, ' ', width - size);
      out += width - size;
    }
    std::memcpy(out, text, size);
    return out + size;
  }
  // The widths WriteShortest aligns in with fixed copies.
  static constexpr std::size_t kShortestAligned = 16;

  const TableDialect dialect_;
  const ColumnFormat format_;
};

// The plain form with the decimal point: FormatReal's texts as they are.
class PlainRowWriter final : public DialectRowWriter {
 public:
  using DialectRowWriter::DialectRowWriter;
  char* WriteRow(const Real6* values, std::size_t count, char* out) const override {
    return WriteFormatRow(out, values, count, format_.width, format_.decimals, kPlainGap);
  }
};

// A delimited form, the plain form with a decimal comma, or any form with the shortest texts.
class FieldRowWriter final : public DialectRowWriter {
 public:
  using DialectRowWriter::DialectRowWriter;
  char* WriteRow(const Real6* values, std::size_t count, char* o) const override {
    const bool plain = dialect_.Plain();
    const bool decimal_comma = dialect_.ReadsDecimalComma();
    for (std::size_t i = 0; i < count; ++i) {
      if (plain) {
        o[0] = ' ';
        o[1] = ' ';
        o += kPlainGap;
      } else if (i > 0) {
        *o++ = dialect_.delimiter;
      }
      char* const at = o;
      o = format_.shortest ? WriteShortest(o, values[i])
                           : WriteFormatReal(o, values[i], format_.width, format_.decimals);
      if (!plain) {
        // A delimited field needs no blanks to stand in its column.
        char* digits = at;
        while (digits != o && *digits == ' ') ++digits;
        if (digits != at) {
          std::memmove(at, digits, static_cast<std::size_t>(o - digits));
          o -= digits - at;
        }
      }
      if (decimal_comma) std::replace(at, o, '.', ',');
    }
    return o;
  }
};

}  // namespace

std::unique_ptr<RowWriter> MakeRowWriter(const TableDialect& dialect, ColumnFormat format) {
  if (dialect.WritesFormatAsIs() && !format.shortest)
    return std::make_unique<PlainRowWriter>(dialect, format);
  return std::make_unique<FieldRowWriter>(dialect, format);
}

}  // namespace vamro
