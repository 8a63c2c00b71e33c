/*
 * Checks the path from raw table cells to stored numbers: cells are recognised as numbers or
 * missing marks, they add evidence about marks and separators, the evidence and the delimiter
 * decide a style, and a cell is read in that style. Values are compared with what TextToReal gives
 * for the plain spelling, not with constants, so the two readers are held to the same rounding.
 * The style tests run the counting and the deciding together, so a change in either can show up
 * there.
 */
#include "util/cell_number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "util/number_text.h"

namespace vamro {
namespace {

using K = CellNumberKind;
// The styles differ in what a second mark means: "1.135" is 1.135 with kPoint, 1135 with
// kCommaGrouped, and no number at all with kComma. DecideNumberStyle does not return kComma, since
// with a decimal comma it picks either points or spaces as the separator.
constexpr NumberStyle kPoint{'.', Thousands::kNone};
constexpr NumberStyle kPointGrouped{'.', Thousands::kComma};
constexpr NumberStyle kComma{',', Thousands::kNone};
constexpr NumberStyle kCommaGrouped{',', Thousands::kPoint};
constexpr NumberStyle kCommaSpaced{',', Thousands::kSpace};

// Gives the kinds as words so that a failed check prints them readably. The results are C strings,
// so the tests compare them with EXPECT_STREQ, which looks at the text and not the pointers.
const char* KindName(K k) {
  switch (k) {
    case K::kNumber: return "number";
    case K::kOutOfRange: return "out of range";
    case K::kUnderflow: return "underflow";
    case K::kNotNumber: return "not a number";
  }
  return "?";
}

// A number cell holds exactly the six bytes that the program's own reader gives for the same
// number written plainly.
TEST(ReadCellNumber, ValueIsTheReadersForThePlainText) {
  // Some rows build long runs of zeros, so the cells are std::string. Literals are split after an
  // escape such as \xA0 because a hex escape takes in all the hex digits that follow it: "\xA012"
  // would be read as one escape.
  static const struct {
    std::string cell;
    NumberStyle style;
    const char* plain;
  } kCases[] = {
      {"12.5", kPoint, "12.5"},
      {"12.5", {';', Thousands::kNone}, "12.5"},  // a mark that is not ',' is '.'
      {"  -3 \t", kPoint, "-3"},
      {"\xC2\xA0"
       "12,5\xC2\xA0",
       kCommaGrouped, "12.5"},
      {"\xC2\xA0"
       "1\xC2\xA0"
       "234,5 \xC2\xA0",
       kCommaSpaced, "1234.5"},
      {"21,5", kComma, "21.5"},
      {"0,1", kCommaGrouped, "0.1"},
      {"1.135", kCommaGrouped, "1135"},
      {"66.116.589", kCommaGrouped, "66116589"},
      {"-66.116.589,25", kCommaGrouped, "-66116589.25"},
      {"1,234,567", kPointGrouped, "1234567"},
      {"1,234,567.5", kPointGrouped, "1234567.5"},
      {"1 234,5", kCommaSpaced, "1234.5"},
      {"1\xC2\xA0"
       "234\xE2\x80\xAF"
       "567\xE2\x80\x89"
       "000,5",
       kCommaSpaced, "1234567000.5"},
      {"1,5E-3", kComma, "1.5E-3"},
      {"1.5e+07", kPoint, "1.5e7"},
      {"\xE2\x88\x92"
       "4.5",
       kPoint, "-4.5"},
      {"+.5", kPoint, ".5"},
      {"12.", kPoint, "12"},
      {"0.1", kPoint, "0.1"},
      {"0.30000000000000004", kPoint, "0.30000000000000004"},
      {"1.7014118346e38", kPoint, "1.7014118346e38"},
      {"3e-39", kPoint, "3e-39"},
      {"-0", kPoint, "0"},
      {"0,000", kComma, "0"},
      {"0e999999999999", kPoint, "0"},
      // Forms the reader's own limits refuse but whose value it holds: many zeros, an
      // exponent beyond 63, more digits than it takes.
      {"123" + std::string(40, '0') + "e-40", kPoint, "123"},
      {"0." + std::string(70, '0') + "5e75", kPoint, "50000"},
      {"0." + std::string(58, '0') + "1e64", kPoint, "100000"},
      {"3.14159265358979323846264338327950288419716939937510", kPoint,
       "3.14159265358979323846264338327950"},
      {"99999999999999999999999999999999999999999999", kPoint, "1e44"},  // out of range
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.cell);
    const RealParse plain = TextToReal(c.plain);
    const CellNumber r = ReadCellNumber(c.cell, c.style);
    // A plain text that TextToReal itself refuses stands for a value too large. For the row of
    // nines, the kept digits and the kept digits plus one both lie beyond 10^39, so the two bounds
    // agree on out of range.
    if (plain.error_pos != 0) {
      EXPECT_STREQ(KindName(r.kind), "out of range");
      continue;
    }
    EXPECT_STREQ(KindName(r.kind), "number");
    EXPECT_EQ(r.value, plain.value);
  }
}

// The range rows take two routes. 1e39 and 1e-400 are settled by the power of ten of their first
// digit (39 or more, -41 or less), while 2^127 - 1, with first digit at 10^38, and 1e-39 get past
// that test and depend on what TextToReal makes of them. In the grouping rows a separator needs
// one to three digits before it and exactly three after it, so "1234.567" and "1.1355" both fail
// with point groups.
TEST(ReadCellNumber, TellsRangeUnderflowAndNotANumberApart) {
  static const struct {
    std::string cell;
    NumberStyle style;
    K kind;
  } kCases[] = {
      {"1e39", kPoint, K::kOutOfRange},
      {"1e400", kPoint, K::kOutOfRange},
      {"-2e38", kPoint, K::kOutOfRange},
      {"170141183460469231731687303715884105727", kPoint, K::kOutOfRange},  // 2^127 - 1
      {"1,7E39", kComma, K::kOutOfRange},
      {"1e-39", kPoint, K::kUnderflow},
      {"-1e-40", kPoint, K::kUnderflow},
      {"1e-400", kPoint, K::kUnderflow},
      {"0." + std::string(60, '0') + "15", kPoint, K::kUnderflow},
      {"", kPoint, K::kNotNumber},
      {"-", kPoint, K::kNotNumber},
      {".", kPoint, K::kNotNumber},
      {"1e", kPoint, K::kNotNumber},
      {"1e+", kPoint, K::kNotNumber},
      {"e5", kPoint, K::kNotNumber},
      {"12abc", kPoint, K::kNotNumber},
      {"1E$A", kPoint, K::kNotNumber},
      {"1.2.3", kPoint, K::kNotNumber},
      {"7,5", kPoint, K::kNotNumber},
      {"7.5", kComma, K::kNotNumber},
      {"1,234,567", kPoint, K::kNotNumber},
      {"1.13", kCommaGrouped, K::kNotNumber},
      {"1.1355", kCommaGrouped, K::kNotNumber},
      {"1234.567", kCommaGrouped, K::kNotNumber},
      {".135", kCommaGrouped, K::kNotNumber},
      {"1.135.", kCommaGrouped, K::kNotNumber},
      {"1,234,5678", kPointGrouped, K::kNotNumber},
      {"1,234,56.5", kPointGrouped, K::kNotNumber},
      {"12 5", kPoint, K::kNotNumber},
      {"1 23", kCommaSpaced, K::kNotNumber},
      {"1  234", kCommaSpaced, K::kNotNumber},
      {"--1", kPoint, K::kNotNumber},
      {"1-", kPoint, K::kNotNumber},
      {"I alt", kComma, K::kNotNumber},
      {"2020-03-26", kPoint, K::kNotNumber},
      {"inf", kPoint, K::kNotNumber},
      // 1 + 2^-40 is the exact half between two six-byte reals, and its 41 digits are more
      // than can be read exactly: refused rather than rounded twice.
      {"1.0000000000009094947017729282379150390625", kPoint, K::kNotNumber},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.cell);
    const CellNumber r = ReadCellNumber(c.cell, c.style);
    EXPECT_STREQ(KindName(r.kind), KindName(c.kind));
    // The value is 0 for every kind in this table, so a caller must look at the kind to tell an
    // underflow from a cell that is no number.
    EXPECT_EQ(r.value, kReal6Zero);
  }
}

// The separator is dropped, not the decimal mark, so the cell is 1.135 and not 1135.
TEST(ReadCellNumber, ASeparatorLikeTheDecimalMarkCountsAsNone) {
  const CellNumber r = ReadCellNumber("1.135", NumberStyle{'.', Thousands::kPoint});
  EXPECT_EQ(r.kind, K::kNumber);
  EXPECT_EQ(r.value, TextToReal("1.135").value);
}

// Only a point style without a separator gains one. With a decimal comma, a comma inside quotes is
// still the decimal mark, and a separator already chosen is kept.
TEST(QuotedCellStyle, AddsTheCommaSeparatorToAPointStyleOnly) {
  static const struct {
    NumberStyle in;
    NumberStyle out;
  } kCases[] = {
      {kPoint, kPointGrouped},
      {kPointGrouped, kPointGrouped},
      {{'.', Thousands::kSpace}, {'.', Thousands::kSpace}},
      {kCommaGrouped, kCommaGrouped},
      {kComma, kComma},
  };
  for (const auto& c : kCases) {
    const NumberStyle s = QuotedCellStyle(c.in);
    EXPECT_EQ(s.decimal_mark, c.out.decimal_mark);
    EXPECT_EQ(s.thousands, c.out.thousands);
  }
}

// The whole trimmed cell must equal a mark, with letter case ignored for the words.
TEST(IsMissingCell, KnowsTheMissingMarks) {
  for (const char* cell : {"", "  ", "\t", "NA", "na", "N/A", "n/a", "NaN", "nan", "NAN", "null",
                           "NULL", "Null", "-", " - ", "..", "?"}) {
    EXPECT_TRUE(IsMissingCell(cell)) << '"' << cell << '"';
  }
  // These lie close to the marks: a mark with something added ("NA.", "-1", "..."), a mark cut
  // short ("N"), or a word that is not on the list ("none", "nil").
  for (const char* cell : {"0", "N", "NA.", "-1", "...", "??", "none", "nil", "I alt", "--"}) {
    EXPECT_FALSE(IsMissingCell(cell)) << '"' << cell << '"';
  }
}

// A cell passes when at least one of the four tried styles takes it to its last character. Size
// does not matter, so "1e400" passes although it cannot be stored.
TEST(LooksLikeNumberCell, AcceptsEveryStyleAndNothingElse) {
  for (const char* cell : {"1", " 12 ", "-1,5", "1.5", "1.234,5", "1,234.5", "1 234", "66.116.589",
                           "1e400", "+.5", "1,5E-3"}) {
    EXPECT_TRUE(LooksLikeNumberCell(cell)) << cell;
  }
  // "1,2.5" fails in each style: as a thousands separator the comma lacks three digits after it,
  // and as a decimal mark it leaves ".5" unread. The date "26.03.2020" fails in the same way, as
  // "03" is no group of three.
  for (const char* cell : {"", "NA", "-", "2020-03-26", "26.03.2020", "12abc", "1.2.3", "1,2.5",
                           "uge 46 2022", "14:30", "0x10"}) {
    EXPECT_FALSE(LooksLikeNumberCell(cell)) << cell;
  }
}

// A single mark is ambiguous only if it could separate thousands. The rows rule that out one
// reason at a time: a leading zero in "0.125", four digits in front in "1234.567", none in ".135",
// an exponent in "1.135E3". With both marks present the last one is the decimal mark, so "1.234,5"
// counts in two fields.
TEST(AddNumberEvidence, CountsWhatEachCellShows) {
  using Field = int NumberEvidence::*;
  static const struct {
    const char* cell;
    std::initializer_list<Field> fields;  // each counts the cell once; the others not
  } kCases[] = {
      {"21.5", {&NumberEvidence::decimal_point}},
      {"0.125", {&NumberEvidence::decimal_point}},
      {"-0.135", {&NumberEvidence::decimal_point}},
      {"1234.567", {&NumberEvidence::decimal_point}},
      {"1.135E3", {&NumberEvidence::decimal_point}},
      {".135", {&NumberEvidence::decimal_point}},
      {"21,5", {&NumberEvidence::decimal_comma}},
      {"0,125", {&NumberEvidence::decimal_comma}},
      {"66.116.589", {&NumberEvidence::point_groups}},
      {"1,234,567", {&NumberEvidence::comma_groups}},
      {"1.234,5", {&NumberEvidence::decimal_comma, &NumberEvidence::point_groups}},
      {"1,234.5", {&NumberEvidence::decimal_point, &NumberEvidence::comma_groups}},
      {"1.135", {&NumberEvidence::ambiguous_point}},
      {"-1.135", {&NumberEvidence::ambiguous_point}},
      {"1,135", {&NumberEvidence::ambiguous_comma}},
      {"12", {&NumberEvidence::plain}},
      {"-3E5", {&NumberEvidence::plain}},
      {"1 234,5", {&NumberEvidence::decimal_comma, &NumberEvidence::space_groups}},
      {"1\xC2\xA0"
       "234",
       {&NumberEvidence::plain, &NumberEvidence::space_groups}},
      {"1\xE2\x80\x89"
       "234.5",
       {&NumberEvidence::decimal_point, &NumberEvidence::space_groups}},
      {"NA", {}},
      {"2020-03-26", {}},
      {"1.2.3", {}},
      {"1 23", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.cell);
    NumberEvidence e;
    AddNumberEvidence(e, c.cell);
    // Goes through all the counters, so a count in the wrong field fails as well as a missing one.
    // A counter added to NumberEvidence must be added here too, or it goes unchecked.
    for (Field field : {&NumberEvidence::decimal_point, &NumberEvidence::decimal_comma,
                        &NumberEvidence::point_groups, &NumberEvidence::comma_groups,
                        &NumberEvidence::ambiguous_point, &NumberEvidence::ambiguous_comma,
                        &NumberEvidence::plain, &NumberEvidence::space_groups}) {
      const bool counted = std::find(c.fields.begin(), c.fields.end(), field) != c.fields.end();
      EXPECT_EQ(e.*field, counted ? 1 : 0);
    }
  }
}

// With a semicolon the comma wins unless only a decimal point is shown; with a tab or blanks the
// point wins unless only a comma is shown. That is why the same two cells, "21.5" and "21,5", give
// opposite styles in the two "both marks" rows. Point groups count as a sign of a decimal comma,
// even in "66.116.589", where no comma occurs, but ambiguous cells do not sway the choice.
TEST(DecideNumberStyle, FollowsTheDelimiterAndTheNumbers) {
  static const struct {
    const char* what;
    std::initializer_list<const char*> cells;
    char delimiter;
    NumberStyle style;
  } kCases[] = {
      {"Danish export", {"21,5", "1.135", "66.116.589", "I alt"}, ';', kCommaGrouped},
      {"semicolon, whole numbers", {"12", "1.135"}, ';', kCommaGrouped},
      {"semicolon, nothing", {}, ';', kCommaGrouped},
      {"semicolon, decimal point", {"21.5", "3"}, ';', kPoint},
      {"semicolon, both marks", {"21.5", "21,5"}, ';', kCommaGrouped},
      {"comma", {"21.5", "1"}, ',', kPoint},
      {"comma, quoted decimal commas", {"21,5"}, ',', kPoint},
      {"tab, decimal comma", {"21,5", "3"}, '\t', kCommaGrouped},
      {"tab, point groups", {"66.116.589"}, '\t', kCommaGrouped},
      {"tab, ambiguous comma", {"1,135"}, '\t', kPoint},
      {"tab, ambiguous point", {"1.135"}, '\t', kPoint},
      {"tab, both marks", {"21,5", "21.5"}, '\t', kPoint},
      {"tab, 1.234,5", {"1.234,5"}, '\t', kCommaGrouped},
      {"tab, 1,234.5", {"1,234.5"}, '\t', kPoint},
      {"blanks, decimal comma", {"0,5", "12"}, ' ', kCommaGrouped},
      {"blanks, no numbers", {"abc", "2020-03-26"}, ' ', kPoint},
      {"semicolon, spaced groups", {"1 234,5", "12,5"}, ';', kCommaSpaced},
      {"semicolon, spaced and point groups", {"1 234,5", "1.234,5"}, ';', kCommaGrouped},
      {"tab, spaced groups with a point",
       {"1\xE2\x80\x89"
        "234.5"},
       '\t',
       {'.', Thousands::kSpace}},
      {"comma, spaced groups", {"1 234.5"}, ',', {'.', Thousands::kSpace}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    NumberEvidence e;
    for (const char* cell : c.cells) AddNumberEvidence(e, cell);
    const NumberStyle s = DecideNumberStyle(e, c.delimiter);
    EXPECT_EQ(s.decimal_mark, c.style.decimal_mark);
    EXPECT_EQ(s.thousands, c.style.thousands);
  }
}

}  // namespace
}  // namespace vamro
