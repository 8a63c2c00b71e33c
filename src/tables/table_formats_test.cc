/*
 * Pins down the text rules of the table formats: storing a row of numbers, building and reading
 * the Variables and Points lines, and parsing a width and decimals answer. The table-driven tests
 * run static cases, with SCOPED_TRACE naming the input of a case that fails. Stored values are
 * compared as raw bytes through Bytes and Expected. Some tests feed the output of one function to
 * another, so building, counting and splitting names have to agree.
 */
#include "tables/table_formats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reference/store_row.h"
#include "tables/table_bytes.h"

namespace vamro {
namespace {

using testing::Real6Bytes;

// Joins the raw bytes of the values, so two lists compare equal only when every encoding matches;
// a missing or extra value shows as a difference in length.
std::string Bytes(const std::vector<Real6>& values) {
  std::string out;
  for (const Real6& v : values) out.append(v.bytes.begin(), v.bytes.end());
  return out;
}

std::string Expected(const std::vector<double>& values) {
  std::string out;
  for (double v : values) out += Real6Bytes(v);
  return out;
}

// With learn set, the count comes out as the number of values taken, or stays as it was when the
// line gives none. Without it, the count is fixed: extra values are dropped and short rows filled
// with zeros. Reading stops at the first bad spot, so "12abc 5" yields 12 and not the 5, while
// "1.5E 3" yields no row at all.
TEST(StoreRow, TakesLeadingNumbersLearnsOrPadsToTheColumnCount) {
  static const struct {
    const char* line;
    bool learn;
    // The learning cases start from 9, which shows whether the count was replaced ("5" gives 1) or
    // left alone ("x 1 2" keeps 9).
    std::uint16_t columns_in;
    bool row;
    std::vector<double> values;
    std::uint16_t columns_out;
  } kCases[] = {
      {"1 2 3", true, 0, true, {1, 2, 3}, 3},
      {"  1.5   -2.5 x 7", true, 0, true, {1.5, -2.5}, 2},
      {"5", true, 9, true, {5}, 1},
      // No leading number: nothing written, the count stays to be learned.
      {"x 1 2", true, 9, false, {}, 9},
      {"", true, 9, false, {}, 9},
      {"1.5E 3", true, 9, false, {}, 9},
      {"1 2 3 4", false, 3, true, {1, 2, 3}, 3},
      {"1 2", false, 3, true, {1, 2, 0}, 3},
      {"7 8", false, 1, true, {7}, 1},
      {"x 1 2", false, 3, false, {}, 3},
      {"   ", false, 3, false, {}, 3},
      // Only the blank separates values.
      {"1\t2 3", false, 3, true, {1, 0, 0}, 3},
      {"1,5 2", false, 3, true, {1, 0, 0}, 3},
      {"12abc 5", false, 3, true, {12, 0, 0}, 3},
      {"-0.25 4 end 5", false, 4, true, {-0.25, 4, 0, 0}, 4},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    std::vector<Real6> written;
    std::uint16_t columns = c.columns_in;
    const bool row =
        StoreRow(c.line, c.learn, columns, [&](const Real6& v) { written.push_back(v); });
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(Bytes(written), Expected(c.values));
    EXPECT_EQ(columns, c.columns_out);
  }
}

TEST(StoreRow, KeepsEveryValueOfALineLongerThan255Characters) {
  std::string line;
  std::vector<double> values;
  for (int i = 0; i < 100; ++i) {
    // Two blanks and four digits make 6 characters a value, 600 in all.
    line += "  " + std::to_string(1000 + i);
    values.push_back(1000 + i);
  }
  ASSERT_GT(line.size(), 255u);
  std::vector<Real6> written;
  std::uint16_t columns = 0;
  ASSERT_TRUE(StoreRow(line, true, columns, [&](const Real6& v) { written.push_back(v); }));
  EXPECT_EQ(columns, 100);
  EXPECT_EQ(Bytes(written), Expected(values));

  // The second pass uses the 100 columns learned above. The callback appends, so without the clear
  // the list would hold 200 values.
  written.clear();
  ASSERT_TRUE(StoreRow(line, false, columns, [&](const Real6& v) { written.push_back(v); }));
  EXPECT_EQ(Bytes(written), Expected(values));
}

// The limit applies to the count alone: all 70000 values still reach the callback. Plain 16-bit
// wrapping would give 4464 instead.
TEST(StoreRow, LearnedCountAbove65535IsHeldAs65535) {
  std::string line;
  for (int i = 0; i < 70000; ++i) line += "1 ";
  std::size_t written = 0;
  std::uint16_t columns = 0;
  ASSERT_TRUE(StoreRow(line, true, columns, [&](const Real6&) { ++written; }));
  EXPECT_EQ(written, 70000u);
  EXPECT_EQ(columns, 65535);
}

// A blank between two names becomes a comma, but one beside a comma stays a blank, so "a  b" turns
// into "A, B". Separators in front are dropped. The count follows the commas: "a,,b" has three
// names, the middle one empty, and an empty text still counts as one.
TEST(BuildVariablesLine, NormalisesNamesAndCountsThem) {
  // The literals are split after some hex escapes because a following b or B would be read as one
  // more hex digit.
  static const struct {
    const char* names;
    const char* line;
    std::uint16_t count;
  } kCases[] = {
      {"a b c", "Variables A,B,C", 3},
      {"a  b", "Variables A, B", 2},
      {", a , b", "Variables A , B", 2},
      {"a,,b", "Variables A,,B", 3},
      {"a b ", "Variables A,B ", 2},
      {"a, b", "Variables A, B", 2},
      {"a ,b", "Variables A ,B", 2},
      {" ,, time x1", "Variables TIME,X1", 2},
      {"a\tb", "Variables A\tB", 1},
      {"\x91"
       "ble \x9bl \x86",
       "Variables \x92"
       "BLE,\x9dL,\x8f",
       3},
      {"", "Variables ", 1},
      {" , ", "Variables ", 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.names);
    const std::string line = BuildVariablesLine(c.names);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(CountVariables(line), c.count);
  }
}

// "Variables " takes 10 of the 255 characters and leaves 245 for names. The cut falls between a
// name and its comma, so the last name left is whole and is counted.
TEST(BuildVariablesLine, CutsTheLineTo255AndCountsWhatRemains) {
  std::string names, full = "Variables ";
  for (int i = 0; i < 100; ++i) {
    names += "ab ";
    // The last blank has no name behind it and therefore stays a blank.
    full += i < 99 ? "AB," : "AB ";
  }
  const std::string line = BuildVariablesLine(names);
  EXPECT_EQ(line, full.substr(0, 255));
  // 245 characters of names: 81 times "AB," and then "AB".
  EXPECT_EQ(CountVariables(line), 82);
}

// 245 is the room left behind "Variables ". Losing trailing blanks is accepted; losing a letter or
// even a comma is not.
TEST(NamesFitTheLine, OnlyBlanksMayBeCut) {
  const std::string names245(245, 'n');
  EXPECT_TRUE(NamesFitTheLine(names245));
  EXPECT_TRUE(NamesFitTheLine(names245 + "   "));
  EXPECT_TRUE(NamesFitTheLine(" ,, " + names245));  // separators in front are dropped first
  EXPECT_FALSE(NamesFitTheLine(names245 + "n"));
  EXPECT_FALSE(NamesFitTheLine(names245 + " ,"));
  EXPECT_FALSE(NamesFitTheLine(names245 + "  b"));
}

// Each field is trimmed, and blanks or commas inside it become underscores; otherwise "b c" would
// turn into two names and shift the later columns. Empty fields stay as empty names, so ";a;"
// keeps its three positions.
TEST(BuildFieldNamesLine, OneNamePerFieldAndBackAgain) {
  static const struct {
    const char* header;
    char delimiter;
    const char* line;
    const char* fields;  // NamesAsFields of the names text
  } kCases[] = {
      {"a;b;c", ';', "Variables A,B,C", "A;B;C"},
      {" a ;  b c ; d,e", ';', "Variables A,B_C,D_E", "A;B_C;D_E"},
      {";a;", ';', "Variables ,A,", ";A;"},
      {"", '\t', "Variables ", ""},
      {"\x91"
       "ble\tx",
       '\t',
       "Variables \x92"
       "BLE,X",
       "\x92"
       "BLE\tX"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.header);
    const std::string line = BuildFieldNamesLine(c.header, c.delimiter);
    EXPECT_EQ(line, c.line);
    // The way back drops the blank behind the keyword and puts the field delimiter in place of the
    // commas.
    EXPECT_EQ(NamesAsFields(NamesTextOf(line), c.delimiter), c.fields);
  }
}

TEST(CountLine, RightAlignsTheCountInSeven) {
  EXPECT_EQ(CountLine(0), "Points      0");
  EXPECT_EQ(CountLine(12), "Points     12");
  EXPECT_EQ(CountLine(65535), "Points  65535");
}

// The keyword is found in either case and anywhere in the line. Everything behind it must form one
// integer, or the result is 0. Larger values keep their low 16 bits: 70000 - 65536 = 4464.
TEST(PointCountOf, ReadsTheIntegerBehindTheKeyword) {
  static const struct {
    const char* line;
    std::uint16_t points;
  } kCases[] = {
      {"Points     12", 12},    {"points 7", 7},    {"POINTS7", 7},
      {"xx Points 3", 3},       {"Points $10", 16}, {"Points 7 ", 0},  // a blank behind the number
      {"Points 12.0", 0},       {"Points", 0},      {"", 0},
      {"Points 1 Points 2", 0},  // the first keyword counts
      {"Count 42", 42},          // no keyword: from the sixth character on
      {"Points -1", 65535},      // low 16 bits
      {"Points 70000", 4464},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(PointCountOf(c.line), c.points);
  }
}

// The blank behind the keyword belongs to the result. Without the keyword the text is taken by
// position, so a line shorter than nine characters gives an empty one.
TEST(NamesTextOf, TakesTheRestBehindTheKeywordUnchanged) {
  static const struct {
    const char* line;
    const char* names;
  } kCases[] = {
      {"Variables A,B", " A,B"},
      {"variables a,b", " a,b"},
      {"xVARIABLESy", "y"},
      {"Variables ", " "},
      {"Variables", ""},
      {"", ""},
      {"Names:  A,B", "A,B"},  // no keyword: from the ninth character on
      {"Names", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(NamesTextOf(c.line), c.names);
  }
}

// A missing or unusable width falls back to 15 and missing or unusable decimals to -1. The width
// accepts a leading number, so "12x:3" gives 12, but the decimals must be a number to the end:
// "8:2x" and "1:2:3" both give -1.
TEST(ParseFormatAnswer, GivesWidthAndDecimals) {
  static const struct {
    const char* answer;
    std::int16_t width, decimals;
  } kCases[] = {
      {"12:3", 12, 3}, {"12 : 3", 12, 3}, {"12", 12, -1},   {"", 15, -1},
      {":3", 15, 3},   {"12:", 12, -1},   {"12.3", 12, -1}, {"abc", 15, -1},
      {"  7", 7, -1},  {"8:2x", 8, -1},   {"-3:2", -3, 2},  {"$10 : $2", 16, 2},
      {"x:3", 15, 3},  {"12x:3", 12, 3},  {"1:2:3", 1, -1}, {"70000", 4464, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.answer);
    const ColumnFormat expected{c.width, c.decimals};
    EXPECT_EQ(ParseFormatAnswer(c.answer), expected);
  }
}

}  // namespace
}  // namespace vamro
