/*
 * Checks table reading and the description built on it against small files written for each case.
 * The reader tests cover names, counts, record order and failed opens; the description tests cover
 * the figures per column, the comparison of the data file's size with the counts, and inputs that
 * cannot be read.
 */
#include "tables/vamro_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_runner.h"
#include "tables/table_bytes.h"
#include "tables/table_info.h"
#include "util/real6.h"

namespace vamro {
namespace {

// A value that cannot be converted fails the test here instead of passing as a wrong expected
// value.
Real6 R(double v) {
  Real6 r;
  EXPECT_TRUE(DoubleToReal6(v, r));
  return r;
}

using testing::DataBytes;
using testing::TempDir;
using testing::WriteFileBytes;

TEST(VamroTable, ReadsTheDefinitionAndThePointsInOrder) {
  TempDir dir;
  WriteFileBytes(dir.File("T.DEF"), "points 2\r\nVariables  tid , X,\r\nignored\r\n");
  // Two points of three columns need 6 records; the file has 7 and one stray byte, so the size
  // must differ from what the definition expects.
  WriteFileBytes(dir.File("T.TAB"), DataBytes({1, 2, 0, 3, 4, 0.5, 9}) + "\x01");
  VamroTable table;
  ASSERT_TRUE(table.Open(dir.File("T.DEF"), dir.File("T.TAB")).ok());
  table.ReadDefinition();
  EXPECT_EQ(table.points(), 2);
  EXPECT_EQ(table.columns(), 3);
  EXPECT_EQ(table.names_text(), "  tid , X,");
  EXPECT_EQ(table.Names(), (std::vector<std::string>{"tid", "X", ""}));
  EXPECT_EQ(table.ExpectedRecords(), 6u);
  const DataFileSize size = table.DataSize();
  EXPECT_EQ(size.error, 0);
  EXPECT_EQ(size.records, 7u);
  EXPECT_EQ(size.partial_bytes, 1u);
  std::vector<Real6> point(3);
  // Both points go into the same buffer, so the values checked below are those of the second:
  // reading carries on where the first point ended.
  table.ReadPoint(point.data());
  table.ReadPoint(point.data());
  EXPECT_EQ(point, (std::vector<Real6>{R(3), R(4), R(0.5)}));
  table.Close();
}

TEST(VamroTable, OneNamePerColumnWhateverStandsBeforeTheKeyword) {
  static const struct {
    const char* names_line;
    std::uint16_t columns;
    std::vector<std::string> names;
  } kCases[] = {
      {"Variables A,B", 2, {"A", "B"}},
      {"x,y,z,Variables A,B", 5, {"A", "B", "", "", ""}},
      {",Variables ", 2, {"", ""}},
      {"A,B", 2, {"", ""}},  // no keyword: the names text starts at the ninth character
      {"", 1, {""}},
  };
  // The column count is one more than the commas in the whole line, while names come only from the
  // text behind the keyword. "x,y,z,Variables A,B" has four commas, hence five columns, but just
  // two names, and three empty ones fill up the rest.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.names_line);
    TempDir dir;
    WriteFileBytes(dir.File("T.DEF"), std::string("Points 1\r\n") + c.names_line + "\r\n");
    WriteFileBytes(dir.File("T.TAB"), "");
    VamroTable table;
    ASSERT_TRUE(table.Open(dir.File("T.DEF"), dir.File("T.TAB")).ok());
    table.ReadDefinition();
    EXPECT_EQ(table.columns(), c.columns);
    EXPECT_EQ(table.Names(), c.names);
    table.Close();
  }
}

TEST(VamroTable, BothOpensAreTriedAndNeitherStaysOpen) {
  TempDir dir;
  WriteFileBytes(dir.File("T.DEF"), "Points      0\r\nVariables A\r\n");
  VamroTable table;
  // T.TAB was never written, and 2 is the error number for a file that is not found.
  const VamroTableOpen opened = table.Open(dir.File("T.DEF"), dir.File("T.TAB"));
  EXPECT_EQ(opened.definition_error, 0);
  EXPECT_EQ(opened.data_error, 2);
  // The same object is opened again after a failure, which relies on the first call having closed
  // the definition file it did open.
  const VamroTableOpen neither = table.Open(dir.File("N.DEF"), dir.File("N.TAB"));
  EXPECT_EQ(neither.definition_error, 2);
  EXPECT_EQ(neither.data_error, 2);
}

TEST(DescribeTable, FiguresPerVariableAndTheRecordCheck) {
  static const struct {
    const char* definition;
    std::string data;
    std::uint64_t records, partial;
    bool consistent;
  } kCases[] = {
      {"Points      2\r\nVariables A,B\r\n", DataBytes({0, 5, 1, -2.5}), 4, 0, true},
      {"Points      2\r\nVariables A,B\r\n", DataBytes({0, 5, 1}), 3, 0, false},
      {"Points      2\r\nVariables A,B\r\n", DataBytes({0, 5, 1, -2.5, 7}), 5, 0, false},
      {"Points      2\r\nVariables A,B\r\n", DataBytes({0, 5, 1, -2.5}) + "xy", 4, 2, false},
  };
  // Two points of two variables need 4 records. Only exactly 4 with no bytes left over is
  // consistent; 3, 5, or 4 and a partial one are not.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.records);
    TempDir dir;
    WriteFileBytes(dir.File("T.DEF"), c.definition);
    WriteFileBytes(dir.File("T.TAB"), c.data);
    const TableDescription d = DescribeTable(dir.File("T.DEF"), dir.File("T.TAB"));
    ASSERT_TRUE(d.readable());
    EXPECT_EQ(d.size.records, c.records);
    EXPECT_EQ(d.size.partial_bytes, c.partial);
    EXPECT_EQ(d.consistent(), c.consistent);
    ASSERT_EQ(d.figures.size(), 2u);
    // Only the records the table needs are counted in the figures.
    EXPECT_EQ(d.figures[0].min, R(0));
    // Records alternate between A and B, so A gets 0 and 1. The surplus 7 in the third case would
    // fall to A and raise its maximum if it were counted.
    EXPECT_EQ(d.figures[0].max, R(1));
    EXPECT_EQ(d.figures[1].first, R(5));
    // With only three records the second point has no B, so B's last value is still its first, 5.
    EXPECT_EQ(d.figures[1].last, R(c.records >= 4 ? -2.5 : 5));
  }
}

TEST(DescribeTable, SaysWhyAnInputCannotBeRead) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("D.TAB"));
  WriteFileBytes(dir.File("D.DEF"), "Points      0\r\nVariables A\r\n");
  const TableDescription d = DescribeTable(dir.File("D.DEF"), dir.File("D.TAB"));
  EXPECT_FALSE(d.readable());
  EXPECT_TRUE(d.definition.ok());
  EXPECT_TRUE(d.data.directory);
  // Here the definition is the missing one, and an ordinary file stands in as data: the data side
  // is still looked at and reported on its own.
  const TableDescription missing = DescribeTable(dir.File("M.DEF"), dir.File("D.DEF"));
  EXPECT_EQ(missing.definition.error, 2);
  EXPECT_TRUE(missing.data.ok());
}

}  // namespace
}  // namespace vamro
