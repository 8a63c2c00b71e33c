/*
 * Runs DecideSample over small tables held as strings and compares what it finds (delimiter,
 * decimal mark, preamble, header and column kinds) with what each text was built to hold. Lines
 * cuts a text into the numbered lines that DecideSample takes, so the line numbers in its answers
 * can be checked too. A table of hand-written cases covers the awkward layouts, short tests cover
 * the options, the stated reason for a header and the line numbers, and a last test writes random
 * tables from known settings and expects those settings back.
 */
#include "tables/table_sniffer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace vamro {
namespace {

std::vector<SampleLine> Lines(std::string_view text) {
  std::vector<SampleLine> lines;
  std::uint32_t number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // Without a further line end, end is npos and substr takes all that is left; the break below
    // must then come before remove_prefix, as npos + 1 would wrap to 0 and the loop would never
    // end.
    lines.push_back({++number, std::string(text.substr(0, end))});
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Short names keep the expected kinds of a case on one line, in column order.
constexpr ColumnKind N = ColumnKind::kNumber, D = ColumnKind::kDate, T = ColumnKind::kText,
                     E = ColumnKind::kEmpty;
// Only marks a case of the table below. DecideSample reports blanks through its whitespace flag,
// so the loop never compares this character with d.delimiter.
constexpr char kWhitespace = ' ';

std::string LongCommaFile() {
  std::string file = "id,address,v\n";
  for (int i = 1; i <= 30; ++i) {
    file += std::to_string(i) + "," + (i == 18 ? "4219 2nd Road N" : "Main Street") + "," +
            std::to_string(i) + ".5\n";
  }
  return file;
}

TEST(DecideSample, FindsDialectTableHeaderAndTypesByHowTheWholeSampleFits) {
  // The texts are built once; each case is independent of the others, so a new one can go anywhere
  // in the list.
  static const struct {
    const char* what;
    std::string text;
    char delimiter;  // kWhitespace for runs of blanks and tabs
    char decimal_mark;
    // Blank lines and comment lines are not counted. The case with a title, a key;value line and a
    // blank line above its header expects 2, and the one whose header stands in a comment expects
    // 0.
    std::uint32_t preamble;
    HeaderSource header;
    std::vector<std::string> names;  // checked when a header is found
    // Where a header is expected there is one kind for each name. Three names over rows of five
    // values give three kinds, and a third name over rows of two fields gives E.
    std::vector<ColumnKind> kinds;
  } kCases[] = {
      {"timestamps with a blank do not veto the comma",
       "tid,v\n2020-03-26 10:00:00,1.5\n2020-03-27 12:30:00,2.5\n",
       ',',
       '.',
       0,
       HeaderSource::kFirstLine,
       {"tid", "v"},
       {D, N}},
      {"a street address deep in a comma file",
       LongCommaFile(),
       ',',
       '.',
       0,
       HeaderSource::kFirstLine,
       {"id", "address", "v"},
       {N, T, N}},
      {"a date with blanks between words",
       "d,v\nJan 1 2000,1\nFeb 2 2000,2\n",
       ',',
       '.',
       0,
       HeaderSource::kFirstLine,
       {"d", "v"},
       {T, N}},
      {"digits around a blank inside a comma field",
       "a,b\n1 2,3\n4 5,6\n",
       ',',
       '.',
       0,
       HeaderSource::kFirstLine,
       {"a", "b"},
       {T, N}},
      {"a time with an offset",
       "t,x\n1990-01-01 01:00:00-05:00,0.0\n1990-01-01 02:00:00-05:00,1.0\n",
       ',',
       '.',
       0,
       HeaderSource::kFirstLine,
       {"t", "x"},
       {D, N}},
      {"tabs and blanks mixed",
       "1\t 2  3\n4 \t5\t6\n",
       kWhitespace,
       '.',
       0,
       HeaderSource::kNone,
       {},
       {N, N, N}},
      {"aligned scientific table, tabs in some lines",
       "  1.03307\t 2.5E-3   7\n  1.04\t   3.5E-3\t8\n  1.05    4.5E-3   9\n",
       kWhitespace,
       '.',
       0,
       HeaderSource::kNone,
       {},
       {N, N, N}},
      {"headerless, a quoted class label",
       "0.23001961,'-1'\n0.5,'1'\n0.7,'-1'\n",
       ',',
       '.',
       0,
       HeaderSource::kNone,
       {},
       {N, T}},
      {"headerless, a flag column",
       "53131 C 1.5\n53132 A 2.5\n53133 C 3.5\n",
       kWhitespace,
       '.',
       0,
       HeaderSource::kNone,
       {},
       {N, T, N}},
      {"headerless, interval labels",
       "20190101_2,1,2\n20190102_1,3,4\n",
       ',',
       '.',
       0,
       HeaderSource::kNone,
       {},
       {T, N, N}},
      {"the header in the last comment line",
       "# made by station 7\n# time;GHI;BHI\n2020-01-01 00:00;0;0\n2020-01-01 01:00;5,5;3\n",
       ';',
       ',',
       0,
       HeaderSource::kCommentLine,
       {"time", "GHI", "BHI"},
       {D, N, N}},
      {"a trailing delimiter on every line",
       "a,b,\n1,2,\n3,4,\n",
       ',',
       '.',
       0,
       HeaderSource::kFirstLine,
       {"a", "b", ""},
       {N, N, E}},
      {"a header name with no field under it",
       "a,b,c\n1,2\n3,4\n",
       ',',
       '.',
       0,
       HeaderSource::kFirstLine,
       {"a", "b", "c"},
       {N, N, E}},
      {"a preamble of title and key;value lines",
       "Station;Geneva\nLatitude;46.2\n\nTime;GHI;BHI\n2020-01-01;1,5;2\n2020-01-02;2,5;3\n",
       ';',
       ',',
       2,
       HeaderSource::kFirstLine,
       {"Time", "GHI", "BHI"},
       {D, N, N}},
      {"a header with fewer names than the rows have fields is the header",
       "Year\tMonth\tTemperatures "
       "(C)\n2018\t8\t16.31\t20.50\t17.1\t\n2018\t9\t17.06\t20.44\t17.2\t\n",
       '\t',
       '.',
       0,
       HeaderSource::kFirstLine,
       {"Year", "Month", "Temperatures (C)"},
       {N, N, N}},
      {"a short first row is a row, never a preamble",
       "1,2\n3,4,5\n6,7,8\n",
       ',',
       '.',
       0,
       HeaderSource::kNone,
       {},
       {N, N, N}},
      {"junk that begins like a number is an invalid number",
       "a\n1\n12abc\n3\n",
       kWhitespace,
       '.',
       0,
       HeaderSource::kFirstLine,
       {"a"},
       {N}},
      {"a quote inside an unquoted field, decimal comma",
       "na\"me\tv\n1\t2,5\n3\t4,5\n",
       '\t',
       ',',
       0,
       HeaderSource::kFirstLine,
       {"na\"me", "v"},
       {N, N}},
      {"a decimal comma beside text, tab-separated",
       "614,24\tHovedstaden nord\n699,29\tSyd\n",
       '\t',
       ',',
       0,
       HeaderSource::kNone,
       {},
       {N, T}},
      {"pipes", "a|b\n1|2.5\n3|4.5\n", '|', '.', 0, HeaderSource::kFirstLine, {"a", "b"}, {N, N}},
      {"semicolon, decimal comma, headerless",
       "1,5;2,5\n3,5;4,5\n",
       ';',
       ',',
       0,
       HeaderSource::kNone,
       {},
       {N, N}},
      {"comma and blanks",
       "x, y, z\n1, 2, 3\n4, 5, 6\n",
       ',',
       '.',
       0,
       HeaderSource::kFirstLine,
       {"x", "y", "z"},
       {N, N, N}},
      {"the program's own header",
       " A,B,C\n1 2 3\n4 5 6\n",
       kWhitespace,
       '.',
       0,
       HeaderSource::kFirstLine,
       {"A", "B", "C"},
       {N, N, N}},
      {"a label over a text column agrees",
       "x,DK,1\ny,SE,2\n",
       ',',
       '.',
       0,
       HeaderSource::kNone,
       {},
       {T, T, N}},
      {"blank-aligned with decimal commas",
       "1,5  2,5\n3,5  4,5\n",
       kWhitespace,
       ',',
       0,
       HeaderSource::kNone,
       {},
       {N, N}},
      {"one column", "v\n1\n2\n", kWhitespace, '.', 0, HeaderSource::kFirstLine, {"v"}, {N}},
      {"one name over two fields is the header, which the rows do not fit",
       "v\n1,5\n2,5\n",
       ',',
       '.',
       0,
       HeaderSource::kFirstLine,
       {"v"},
       {N}},
      {"two columns, no blank anywhere",
       "a,b\n1,2\n3,4\n",
       ',',
       '.',
       0,
       HeaderSource::kFirstLine,
       {"a", "b"},
       {N, N}},
  };
  for (const auto& c : kCases) {
    // Puts the case's description into each failure message; the checks are EXPECTs, so a failing
    // case does not hide those after it.
    SCOPED_TRACE(c.what);
    // The empty options leave everything for DecideSample to find.
    const SampleDecision d = DecideSample(Lines(c.text), {});
    if (c.delimiter == kWhitespace) {
      EXPECT_TRUE(d.whitespace);
    } else {
      EXPECT_FALSE(d.whitespace);
      EXPECT_EQ(d.delimiter, c.delimiter);
    }
    EXPECT_EQ(d.style.decimal_mark, c.decimal_mark);
    EXPECT_EQ(d.preamble, c.preamble);
    EXPECT_EQ(d.header, c.header);
    // Without a header the names are left unchecked, so those cases give an empty list.
    if (c.header != HeaderSource::kNone) {
      EXPECT_EQ(d.names, c.names);
    }
    std::vector<ColumnKind> kinds;
    for (const ColumnSample& column : d.columns) kinds.push_back(column.kind);
    // Comparing whole vectors also catches a wrong number of columns.
    EXPECT_EQ(kinds, c.kinds);
  }
}

// Each part fixes one choice on a text that could be read in another way, and expects the choice
// to win. The options are reset between parts so that no earlier choice carries over.
TEST(DecideSample, OptionsFixTheirPart) {
  SampleOptions options;
  options.delimiter = DelimiterChoice::kComma;
  SampleDecision d = DecideSample(Lines("a b,c\n1 2,3\n"), options);
  EXPECT_FALSE(d.whitespace);
  EXPECT_EQ(d.delimiter, ',');
  // The delimiter was given, not found, and the decision has to say so.
  EXPECT_FALSE(d.delimiter_found);

  options = {};
  // The first line splits at either sign and the second holds a comma inside 1,5; the given sign
  // settles it.
  options.separator_line = ';';
  d = DecideSample(Lines("a,b;c\n1,5;2\n"), options);
  EXPECT_EQ(d.delimiter, ';');

  options = {};
  // Here 1,5 looks like a number with a decimal comma, yet the given point must stay.
  options.decimal = DecimalChoice::kPoint;
  d = DecideSample(Lines("a;b\n1,5;2\n"), options);
  EXPECT_EQ(d.style.decimal_mark, '.');

  // With the lines before the table given, none is passed over.
  options = {};
  // The first line has two fields and the next ones three, the shape that passes for a preamble
  // when the search is on.
  options.find_preamble = false;
  d = DecideSample(Lines("Station;Geneva\nt;x;y\n1;2;3\n"), options);
  EXPECT_EQ(d.preamble, 0u);
}

TEST(DecideSample, LongCommentsBeforeTheTableDoNotHideIt) {
  std::string file;
  // Each comment holds a semicolon, a comma, a bar and blanks, so 400 of them would outweigh the
  // three table lines if their signs were counted.
  for (int i = 0; i < 400; ++i) file += "# a note; with, every | sign\n";
  file += "t,x\n1,2.5\n4,5.5\n";
  const SampleDecision d = DecideSample(Lines(file), {});
  EXPECT_FALSE(d.whitespace);
  EXPECT_EQ(d.delimiter, ',');
  EXPECT_EQ(d.table_line, 401u);
}

TEST(DecideSample, TheHeaderSaysWhy) {
  SampleDecision d = DecideSample(Lines("t,temp\n0,21.5\n"), {});
  EXPECT_EQ(d.reason, HeaderReason::kTextOverValues);
  // Columns count from 0 here: the name t stands over the value 0 in the first column.
  EXPECT_EQ(d.reason_column, 0u);
  d = DecideSample(Lines("1,2\n3,4\n"), {});
  // The first line is as numeric as the one below it, so it is taken as a row.
  EXPECT_EQ(d.reason, HeaderReason::kAgrees);
  d = DecideSample(Lines("t,x\n"), {});
  EXPECT_EQ(d.reason, HeaderReason::kOnlyLine);
  // A single line leaves no rows to compare it with, which is why the reason and has_body are
  // checked together.
  EXPECT_FALSE(d.has_body);
}

TEST(DecideSample, DateOrderEvidenceOverTheWholeSample) {
  std::string file = "d,v\n";
  // 01/02/1999 can be read in both orders, so these 300 lines decide nothing.
  for (int i = 0; i < 300; ++i) file += "01/02/1999,1\n";
  file += "10/23/1999,2\n";
  const SampleDecision d = DecideSample(Lines(file), {});
  // An ASSERT, since the checks below index the columns.
  ASSERT_EQ(d.columns.size(), 2u);
  EXPECT_EQ(d.columns[0].kind, ColumnKind::kDate);
  EXPECT_EQ(d.columns[0].month_first_line, 302u);
  // 0 means that no such line was seen; real line numbers start at 1.
  EXPECT_EQ(d.columns[0].day_first_line, 0u);
}

// Random tables written in every dialect: the decision recovers the dialect, the header and the
// columns' types.
TEST(DecideSample, RecoversTheDialectOfRandomTables) {
  // The fixed seed gives the same tables on each run. Plain remainders are used in place of the
  // standard distributions, whose results may differ between libraries.
  std::mt19937 random(24);
  struct Dialect {
    char delimiter;  // ' ' for aligned blanks
    char decimal;
  };
  static const Dialect kDialects[] = {{',', '.'},  {';', ','}, {'\t', '.'},
                                      {'\t', ','}, {'|', '.'}, {' ', '.'}};
  for (int round = 0; round < 200; ++round) {
    const Dialect dialect = kDialects[random() % std::size(kDialects)];
    // Two to six columns and, below, 3 to 42 rows.
    const int columns = 2 + static_cast<int>(random() % 5);
    const int rows = 3 + static_cast<int>(random() % 40);
    const bool header = random() % 3 != 0;
    // The preamble's second line has two fields, so a two-column table could not be told from it;
    // hence at least three columns. Aligned blanks are left out because the title's own blanks
    // would split it.
    const bool preamble = dialect.delimiter != ' ' && header && columns >= 3 && random() % 3 == 0;
    const bool quotes = dialect.delimiter != ' ' && random() % 2 == 0;
    std::vector<ColumnKind> kinds;
    for (int c = 0; c < columns; ++c) {
      const int k = static_cast<int>(random() % 6);
      // One column in six is text and one in six a date. With aligned blanks a 0 falls through to
      // a number, as the text cells contain blanks.
      kinds.push_back(k == 0 && dialect.delimiter != ' ' ? T : k == 1 ? D : N);
    }
    // Guarantees a column of numbers or dates in every table, so a header has at least one name
    // standing over values of another kind.
    if (kinds[0] == T) kinds[0] = N;
    const char sep = dialect.delimiter == ' ' ? ' ' : dialect.delimiter;
    std::string text;
    // Two lines with text and a blank one; the blank is not counted, so 2 is expected at the end
    // of the round.
    if (preamble) text += "Exported by logger\nStation" + std::string(1, sep) + "7\n\n";
    if (header) {
      for (int c = 0; c < columns; ++c) {
        if (c > 0) text += dialect.delimiter == ' ' ? "   " : std::string(1, sep);
        const std::string name = "col " + std::to_string(c);
        // The names contain a blank ("col 0"), which would split them under aligned blanks; there
        // they become "c0".
        text += dialect.delimiter == ' ' ? "c" + std::to_string(c)
                : quotes                 ? "\"" + name + "\""
                                         : name;
      }
      text += "\n";
    }
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        if (c > 0)
          text +=
              dialect.delimiter == ' ' ? std::string(1 + random() % 3, ' ') : std::string(1, sep);
        std::string cell;
        switch (kinds[static_cast<std::size_t>(c)]) {
          case ColumnKind::kNumber: {
            // Whole part from -1000 to 999.
            cell = std::to_string(static_cast<int>(random() % 2000) - 1000);
            if (random() % 2 == 0)
              cell += std::string(1, dialect.decimal) + std::to_string(random() % 100);
            // A missing value must not turn the column into text. The first row is spared, so each
            // number column starts with a real number.
            if (r > 0 && random() % 10 == 0) cell = "NA";
            break;
          }
          case ColumnKind::kDate: {
            char date[32];
            // Days stop at 28, so each month and day pair is a real date. The time is dropped
            // under aligned blanks, where its leading blank would start a new field.
            std::snprintf(date, sizeof date, "2020-%02d-%02d%s", 1 + r % 12, 1 + r % 28,
                          dialect.delimiter == ' ' ? "" : " 10:30:00");
            cell = date;
            break;
          }
          default:
            // The comma appears only when quotes are on, and a text cell is then quoted without
            // exception; unquoted it would add a field to a comma table.
            cell = r % 2 == 0 ? "Hovedstaden nord" : quotes ? "Syd, vest" : "Syd vest";
            break;
        }
        // Other cells are quoted about one time in four, so quotes alone must not make a number or
        // date column text.
        const bool quote = quotes && (kinds[static_cast<std::size_t>(c)] == T || random() % 4 == 0);
        text += quote ? "\"" + cell + "\"" : cell;
      }
      text += "\n";
    }
    // A failure prints the whole generated table, which can then be copied into a case of its own.
    SCOPED_TRACE(text);
    const SampleDecision d = DecideSample(Lines(text), {});
    if (dialect.delimiter == ' ') {
      EXPECT_TRUE(d.whitespace);
    } else {
      ASSERT_FALSE(d.whitespace);
      EXPECT_EQ(d.delimiter, dialect.delimiter);
    }
    bool any_fraction = false;
    // Stays false for dialects with a decimal point, so the mark is checked only where a comma is
    // expected and one was written.
    for (const char c : text) any_fraction |= c == dialect.decimal && dialect.decimal == ',';
    if (any_fraction) {
      EXPECT_EQ(d.style.decimal_mark, ',');
    }
    EXPECT_EQ(d.preamble, preamble ? 2u : 0u);
    EXPECT_EQ(d.header, header ? HeaderSource::kFirstLine : HeaderSource::kNone);
    std::vector<ColumnKind> got;
    for (const ColumnSample& column : d.columns) got.push_back(column.kind);
    EXPECT_EQ(got, kinds);
  }
}

}  // namespace
}  // namespace vamro
