// Fuzz target: the real-table reader's fast path on any line in any dialect. A line it takes
// holds exactly the fields asked for, and each value is the one the cell by cell reading
// gives (the line split as the reader splits it, each field read by ReadCellNumber in the
// file's style); a line with a field that is missing, not a number, beyond the range or too
// small to hold is never taken. The record form (ReadNumberFields) is held to the same.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "tables/fast_rows.h"
#include "tables/field_splitter.h"
#include "util/cell_number.h"

namespace {

using namespace vamro;

// The fields' values as the cells read them, or false.
bool CellByCell(std::string_view line, const FastRowDialect& d, std::vector<Real6>& values) {
  std::string text(line);
  if (d.whitespace) std::replace(text.begin(), text.end(), '\t', ' ');
  const NumberStyle style{d.decimal_mark == ',' ? ',' : '.',
                          d.decimal_mark == ',' ? Thousands::kPoint : Thousands::kNone};
  bool ok = true;
  values.clear();
  FieldSplitter splitter(d.whitespace ? ' ' : d.delimiter, true, FieldSplitter::kNoLimit,
                         d.whitespace);
  splitter.End(text, [&](const SplitField& f) {
    const std::string_view cell = f.text;
    const bool missing =
        cell.empty() || ((cell.back() < '0' || cell.back() > '9') && IsMissingCell(cell));
    const CellNumber n = ReadCellNumber(cell, f.quoted ? QuotedCellStyle(style) : style);
    ok = ok && !missing && n.kind == CellNumberKind::kNumber;
    values.push_back(n.value);
    return true;
  });
  return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputReader in(data, size);
  static const char kDelimiters[] = {',', ';', '\t', '|'};
  const std::uint8_t shape = in.Byte();
  FastRowDialect d;
  d.whitespace = (shape & 1) != 0;
  d.delimiter = kDelimiters[(shape >> 1) & 3];
  d.decimal_mark = (shape & 8) != 0 ? ',' : '.';
  const std::size_t count = 1 + in.Byte() % 40;
  const std::string line(in.Rest());
  std::vector<Real6> values(count), expected;
  std::vector<char> scratch;
  if (ReadNumberLine(line, d, values.data(), count, scratch)) {
    FUZZ_CHECK(CellByCell(line, d, expected));
    FUZZ_CHECK(expected.size() == count && std::equal(expected.begin(), expected.end(), values.begin()));
  }
  // The same text as a record's fields, each followed by one blank.
  if (line.find_first_of(" \t\"") == std::string::npos) {
    std::string record;
    for (const char c : line) record += c == d.delimiter ? ' ' : c;
    record += ' ';
    if (ReadNumberFields(record, count, d.decimal_mark, values.data(), scratch)) {
      const FastRowDialect runs{',', true, d.decimal_mark};
      FUZZ_CHECK(CellByCell(record, runs, expected));
      FUZZ_CHECK(expected.size() == count &&
                 std::equal(expected.begin(), expected.end(), values.begin()));
    }
  }
  return 0;
}
