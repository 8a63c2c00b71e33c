// Fuzz target: a row of an ASCII table: StoreRow on a whole line and RowScanner, the reader
// that takes a line in pieces, in every dialect, learning the column count or with a known
// one. Checks that StoreRow puts the line's leading numbers (as NextNumber cuts them off) in
// order; that a known count puts exactly `columns` values (padded with zeros, never more);
// that a learned count is the number of values put; that a line without a leading number
// puts nothing and leaves the count alone; that the scanner gives the same values whatever
// the pieces, and in the plain form the values of StoreRow.
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "reference/store_row.h"
#include "tables/row_scanner.h"
#include "tables/table_formats.h"
#include "util/number_text.h"
#include "util/real6.h"

namespace vamro {
namespace {

std::vector<Real6> LeadingNumbers(std::string_view line) {
  std::vector<Real6> values;
  Real6 x;
  while (NextNumber(line, x)) values.push_back(x);
  return values;
}

struct Collect : ValueSink {
  std::vector<Real6> values;
  void Put(const Real6& value) override { values.push_back(value); }
};

struct Scanned {
  bool row;
  std::vector<Real6> values;
  std::uint16_t learned;
  bool padded, dropped, empty;
  bool operator==(const Scanned&) const = default;
};

// The line through a RowScanner, in pieces of 1 to 8 characters (by `pattern`), or whole
// when `pattern` is negative.
Scanned Scan(const TableDialect& dialect, std::string_view line, bool learn, std::uint16_t columns,
             int pattern) {
  Collect sink;
  RowScanner scanner(dialect, sink);
  scanner.StartLine(learn, columns);
  if (pattern >= 0) {
    for (int i = 0; line.size() > 8; ++i) {
      const auto n = static_cast<std::size_t>(1 + (pattern * 3 + i) % 8);
      scanner.Feed(line.substr(0, n));
      line.remove_prefix(n);
    }
  }
  const bool row = scanner.EndLine(line);
  return {row,
          sink.values,
          scanner.LearnedColumns(),
          scanner.Padded(),
          scanner.Dropped(),
          scanner.EmptyField()};
}

}  // namespace
}  // namespace vamro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vamro;
  fuzz::InputReader in(data, size);
  const std::uint8_t flags = in.Byte();
  const bool learn = (flags & 1) != 0;
  static constexpr char kDelimiters[] = {' ', '\t', ',', ';'};
  const TableDialect dialect{kDelimiters[(flags >> 1) & 3], (flags & 8) != 0, false};
  const int pattern = flags >> 4;
  // Known counts up to 1023: a larger one only pads more zeros.
  const auto given = static_cast<std::uint16_t>(in.Word() & 0x3FF);
  const std::string_view line = in.Rest();

  // The scanner: the same values in pieces as in one; exactly the known count of them.
  const Scanned whole = Scan(dialect, line, learn, given, -1);
  FUZZ_CHECK(Scan(dialect, line, learn, given, pattern) == whole);
  if (!whole.row) {
    FUZZ_CHECK(whole.values.empty());
  } else if (learn) {
    FUZZ_CHECK(!whole.values.empty() && whole.learned == whole.values.size());
    FUZZ_CHECK(!whole.padded && !whole.dropped);
  } else {
    FUZZ_CHECK(whole.values.size() == given);
  }

  // StoreRow, and the scanner's plain form against it.
  std::uint16_t columns = given;
  std::vector<Real6> put;
  const bool row = StoreRow(line, learn, columns, [&](const Real6& v) { put.push_back(v); });
  if (dialect.delimiter == ' ' && !dialect.decimal_comma) {
    FUZZ_CHECK(whole.row == row && whole.values == put);
    if (row && learn) FUZZ_CHECK(whole.learned == columns);
  }

  const std::vector<Real6> numbers = LeadingNumbers(line);
  if (numbers.empty()) {
    FUZZ_CHECK(!row && put.empty() && columns == given);
    return 0;
  }
  FUZZ_CHECK(row);
  if (learn) {
    FUZZ_CHECK(put == numbers);
    FUZZ_CHECK(columns == (numbers.size() < kMaxPoints ? numbers.size() : kMaxPoints));
    return 0;
  }
  FUZZ_CHECK(columns == given);
  FUZZ_CHECK(put.size() == given);
  for (std::size_t i = 0; i < put.size(); ++i)
    FUZZ_CHECK(put[i] == (i < numbers.size() ? numbers[i] : kReal6Zero));
  return 0;
}
