/*
 * Checks RowScanner one line at a time: what reaches the sink, whether the line was a row, and
 * what is reported of padding, dropped values and empty fields. ScanLine does the scanning for all
 * the tests and gathers the outcome in a Scan. It cuts the line into pieces, since the outcome
 * must be the same wherever a piece ends. Plain lines are compared with StoreRow as a reference,
 * delimited ones with outcomes written out in a table, and the last tests go to the limits of
 * token and line length.
 */
#include "tables/row_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reference/store_row.h"
#include "tables/table_bytes.h"
#include "tables/table_formats.h"

namespace vamro {
namespace {

using testing::DataBytes;

// Keeps the six bytes of each value one after another. PutMany is not overridden, so the blocks
// the scanner sends arrive here value by value through the base class.
class Collect final : public ValueSink {
 public:
  void Put(const Real6& value) override { bytes.append(value.bytes.begin(), value.bytes.end()); }
  std::string bytes;
};

// The defaults let a case name only the first members and leave the rest. The order counts, since
// the cases fill them by position: row, values, learned, padded, dropped, empty.
struct Scan {
  bool row = false;
  std::string values;
  std::uint16_t learned = 0;
  bool padded = false, dropped = false, empty = false;
  bool operator==(const Scan&) const = default;
};

// Scans `line` fed in pieces of at most `piece` characters (0: the whole line at once).
Scan ScanLine(const TableDialect& dialect, std::string_view line, bool learn, std::uint16_t columns,
              std::size_t piece = 0) {
  // Declared before the scanner, which keeps a reference to it, and therefore destroyed after it.
  Collect sink;
  RowScanner scanner(dialect, sink);
  scanner.StartLine(learn, columns);
  if (piece != 0) {
    // Strictly greater, so that the last piece goes to EndLine and not to Feed: "1 2 3" in pieces
    // of 2 is fed "1 " and "2 ", and EndLine gets "3".
    while (line.size() > piece) {
      scanner.Feed(line.substr(0, piece));
      line.remove_prefix(piece);
    }
  }
  Scan s;
  s.row = scanner.EndLine(line);
  s.values = sink.bytes;
  // Read after EndLine, when the count is final. When not learning, the count includes the padding
  // and says nothing of the line, so 0 stands for it.
  s.learned = learn ? scanner.LearnedColumns() : 0;
  s.padded = scanner.Padded();
  s.dropped = scanner.Dropped();
  s.empty = scanner.EmptyField();
  return s;
}

std::string Trace(std::string_view line, std::size_t piece) {
  return "«" + std::string(line) + "» in pieces of " + std::to_string(piece);
}

TEST(RowScanner, PlainLinesGiveWhatStoreRowGivesWhereverThePiecesEnd) {
  static const struct {
    const char* line;
    bool learn;
    std::uint16_t columns;
  } kCases[] = {
      {"1 2 3", true, 0},    {"  1.5   -2.5 x 7", true, 0},
      {"x 1 2", true, 0},    {"", true, 0},
      {"1.5E 3", true, 0},   {"1 2 3 4", false, 3},
      {"1 2", false, 3},     {"x 1 2", false, 3},
      {"   ", false, 3},     {"1\t2 3", false, 3},
      {"1,5 2", false, 3},   {"12abc 5", false, 3},
      {"1-2 5", false, 3},   {"1.5.5", false, 3},
      {"1e5e5 2", false, 3}, {"-0.25 4 end 5", false, 4},
      {"  7  ", false, 2},   {"123456789012 -3E-2", true, 0},
  };
  const TableDialect plain;
  for (const auto& c : kCases) {
    std::string expected;
    // A copy that StoreRow can change: the learning cases start from 0, and the count compared
    // below is the one it leaves here.
    std::uint16_t columns = c.columns;
    const bool row = StoreRow(c.line, c.learn, columns, [&](const Real6& v) {
      expected.append(v.bytes.begin(), v.bytes.end());
    });
    // Short pieces make the scanner carry tokens over. In pieces of 4 the number 123456789012 is
    // gathered from three pieces and read when the blank of the fourth arrives.
    for (std::size_t piece = 0; piece <= 4; ++piece) {
      SCOPED_TRACE(Trace(c.line, piece));
      const Scan s = ScanLine(plain, c.line, c.learn, c.columns, piece);
      EXPECT_EQ(s.row, row);
      EXPECT_EQ(s.values, expected);
      if (c.learn && row) {
        EXPECT_EQ(s.learned, columns);
      }
    }
  }
}

// Dropped needs a real number behind a full row, as the 4 in "1 2 3 4". In "1 x 3" the row ends at
// x and is padded to 1, 0, 0; the 3 is never looked at, so it does not count as dropped.
TEST(RowScanner, TalliesPaddedAndDroppedRows) {
  static const struct {
    const char* line;
    bool padded, dropped;
  } kCases[] = {
      {"1 2 3", false, false},   {"1 2", true, false}, {"1 2 3 4", false, true},
      {"1 2 3 x", false, false},  // a token that is not a number ends the row: nothing lost
      {"1 x 3", true, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    const Scan s = ScanLine(TableDialect{}, c.line, false, 3);
    EXPECT_TRUE(s.row);
    EXPECT_EQ(s.padded, c.padded);
    EXPECT_EQ(s.dropped, c.dropped);
  }
}

TEST(RowScanner, DelimitedFieldsEmptyFieldsAndTheDecimalComma) {
  const TableDialect tab{'\t', false, false};
  const TableDialect semicolon{';', true, false};
  const TableDialect comma{',', true, false};  // the decimal comma has no effect here
  const TableDialect blank_comma{' ', true, false};
  // For "\t2\t3" the empty field waits until 2 shows that the line is a row, and then its 0 goes
  // in first. In "\t\t" no number comes, so nothing is put and no empty field is reported. With a
  // decimal comma "1.5;2" gives 1 and ends there, as the point is no part of a number.
  static const struct {
    const TableDialect* dialect;
    const char* line;
    std::uint16_t columns;  // 0: learn
    Scan scan;
  } kCases[] = {
      {&tab, "1\t2\t3", 3, {true, DataBytes({1, 2, 3})}},
      {&tab, " 1 \t  2\t3 ", 3, {true, DataBytes({1, 2, 3})}},
      {&tab, "1\t\t3", 3, {true, DataBytes({1, 0, 3}), 0, false, false, true}},
      {&tab, "\t2\t3", 3, {true, DataBytes({0, 2, 3}), 0, false, false, true}},
      {&tab, "1\t2\t", 3, {true, DataBytes({1, 2, 0}), 0, false, false, true}},
      {&tab, "1\t2", 3, {true, DataBytes({1, 2, 0}), 0, true}},
      {&tab, "1\t2\t3\t4", 3, {true, DataBytes({1, 2, 3}), 0, false, true}},
      {&tab, "1\t2\t3\t\t", 3, {true, DataBytes({1, 2, 3})}},  // empty fields behind: no loss
      {&tab, "1 2\t3", 3, {true, DataBytes({1, 0, 0}), 0, true}},
      {&tab, "12abc\t3", 3, {true, DataBytes({12, 0, 0}), 0, true}},
      {&tab, "x\t1", 3, {false, ""}},
      {&tab, "\t\t", 3, {false, ""}},
      {&tab, "", 3, {false, ""}},
      {&tab, "1\t\t3\t", 0, {true, DataBytes({1, 0, 3, 0}), 4, false, false, true}},
      {&semicolon, "1,5;-2,25;3", 3, {true, DataBytes({1.5, -2.25, 3})}},
      {&semicolon, "1.5;2", 3, {true, DataBytes({1, 0, 0}), 0, true}},
      {&semicolon, "1,5E3;;", 3, {true, DataBytes({1500, 0, 0}), 0, false, false, true}},
      {&comma, "1,5,2", 3, {true, DataBytes({1, 5, 2})}},
      {&comma, "1.5,2", 2, {true, DataBytes({1.5, 2})}},
      {&blank_comma, "1,5  -0,5 2", 3, {true, DataBytes({1.5, -0.5, 2})}},
      {&blank_comma, "1.5 2", 3, {true, DataBytes({1, 0, 0}), 0, true}},
  };
  for (const auto& c : kCases) {
    // In pieces of 1 a closing delimiter comes alone in EndLine and must still give its empty
    // field, as in "1\t2\t".
    for (std::size_t piece = 0; piece <= 3; ++piece) {
      SCOPED_TRACE(Trace(c.line, piece));
      Scan s = ScanLine(*c.dialect, c.line, c.columns == 0, c.columns, piece);
      EXPECT_EQ(s, c.scan);
    }
  }
}

TEST(RowScanner, ATokenLongerThanTheBoundIsNotANumber) {
  // A number token is never that long; the bound keeps a line without blanks from filling
  // memory.
  const std::string zeros(kMaxToken - 1, '0');
  const TableDialect plain;
  EXPECT_EQ(ScanLine(plain, "5 " + zeros + "1 7", false, 3, 1000).values, DataBytes({5, 1, 7}));
  const Scan s = ScanLine(plain, "5 " + zeros + "01 7", false, 3, 1000);
  EXPECT_EQ(s.values, DataBytes({5, 0, 0}));
  EXPECT_TRUE(s.padded);
  // The token passes the bound before any number was found, so the line is no row and the 1 behind
  // it changes nothing.
  EXPECT_FALSE(ScanLine(plain, std::string(3 * kMaxToken, 'x') + " 1", true, 0, 4096).row);
}

// The line is about 131000 characters, longer than kMaxToken, which bounds a token and not a line.
// A full piece of 4096 holds more than 512 values, so the pending block fills and is emptied in
// the middle of a piece too.
TEST(RowScanner, KeepsEveryValueOfALongLine) {
  std::string line;
  std::vector<double> values;
  for (int i = 0; i < 20000; ++i) {
    line += "  " + std::to_string(1000 + i);
    values.push_back(1000 + i);
  }
  std::string expected;
  for (const double v : values) expected += testing::Real6Bytes(v);
  const Scan s = ScanLine(TableDialect{}, line, true, 0, 4096);
  EXPECT_EQ(s.learned, 20000);
  EXPECT_EQ(s.values, expected);
}

}  // namespace
}  // namespace vamro
