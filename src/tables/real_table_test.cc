/*
 * Runs ConvertRealTable on delimited text held in memory and compares the definition and data
 * files it writes, or the failure it reports, with what each test expects. A Reading carries one
 * run: a test adjusts its request first, then calls Convert, which feeds the text through a
 * StringSource and stores the result, and only then looks at the notices and files. Runs that fail
 * are also checked for leaving no new file behind. The random tests use fixed seeds and build the
 * expected bytes beside the input, so a failure comes back on the next run.
 */
#include "tables/real_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "support/program_runner.h"
#include "tables/table_bytes.h"
#include "util/number_text.h"

namespace vamro {
namespace {

using testing::DataBytes;
using testing::ListDir;
using testing::ReadFileBytes;
using testing::TempDir;

// The bytes of a string as a ByteSource, a few at a time so that pieces cut lines, characters
// and quoted fields.
class StringSource final : public ByteSource {
 public:
  // Takes its own copy of the bytes, so a temporary may be passed. The piece size must be above
  // zero, as a size of 0 would give empty pieces from the first call on.
  explicit StringSource(std::string bytes, std::size_t piece = 7)
      : bytes_(std::move(bytes)), piece_(piece) {}
  // Hands out views into bytes_, so a piece is valid only while the source lives. The last piece
  // may be short, and after it each call returns an empty view. With 10 bytes and pieces of 7 the
  // calls give 7, 3, 0, 0 bytes.
  std::string_view ReadPiece() override {
    const std::string_view rest = std::string_view(bytes_).substr(at_);
    const std::string_view piece = rest.substr(0, piece_);
    // Moves on by the length really taken, not by piece_. So at_ stops exactly at the size of
    // bytes_ and the substr above never starts beyond the end, which would throw.
    at_ += piece.size();
    return piece;
  }

 private:
  std::string bytes_;
  std::size_t piece_;
  std::size_t at_ = 0;
};

// One conversion with its own directory. Tests that convert twice make a second Reading, so that
// files of the first run can neither clash with the second nor be mistaken for its output.
struct Reading {
  TempDir dir;
  RealTableRequest request;
  RealTableResult result;
  Reading() {
    request.input_name = "in.csv";
    // The stem has no extension; the conversion adds .DEF and .TAB to it, or _1.DEF, _1.TAB and so
    // on when the table is split.
    request.stem = dir.File("T");
  }
  // Replaces the whole result, so pointers that Find gave before this call no longer hold. Changes
  // to the request count only if they are made before it.
  void Convert(const std::string& bytes, std::size_t piece = 7) {
    StringSource source(bytes, piece);
    result = ConvertRealTable(request, source);
  }
  std::string Definition() const { return ReadFileBytes(dir.File("T.DEF")); }
  std::string Data() const { return ReadFileBytes(dir.File("T.TAB")); }
  std::vector<std::string> Files() const { return ListDir(dir.path()); }
  // Gives the first notice of the kind, or null when there is none, so callers assert on the
  // pointer before they read through it. It points into result.notices and is not owned by the
  // caller.
  const RealTableNotice* Find(NoticeKind kind) const {
    for (const RealTableNotice& n : result.notices) {
      if (n.kind == kind) return &n;
    }
    return nullptr;
  }
};

// The definition file expected for a table: the point count right-aligned in seven places, then
// the names exactly as given, each line ended by CR LF. Two points give "Points", six blanks and
// "2". The count may have at most seven digits, since the unsigned subtraction would wrap beyond
// that.
std::string Def(int points, std::string_view names) {
  std::string count = std::to_string(points);
  return "Points" + std::string(7 - count.size(), ' ') + count + "\r\nVariables " +
         std::string(names) + "\r\n";
}

using Tweak = std::function<void(RealTableRequest&)>;
// For cases that run with the request as Reading sets it up, where the dialect has to be worked
// out from the file alone.
const Tweak kAsIs = [](RealTableRequest&) {};

// Each case pairs a file with the exact bytes of both outputs. Names are expected in upper case,
// with characters such as a comma, a blank or a line end turned into underscores: "name, unit"
// becomes NAME__UNIT, one underscore for the comma and one for the blank.
TEST(ConvertRealTable, ReadsTablesAsTheyAreWritten) {
  static const struct {
    const char* what;
    std::string file;
    Tweak tweak;
    std::string definition;
    std::string data;
  } kCases[] = {
      {"comma CSV", "tid,x\n0,1.5\n1,2.5\n", kAsIs, Def(2, "TID,X"), DataBytes({0, 1.5, 1, 2.5})},
      {"tab file", "id\trate\r\n1\t0.25\r\n", kAsIs, Def(1, "ID,RATE"), DataBytes({1, 0.25})},
      {"semicolon, decimal comma, thousands", "a;b\n1.135;2,5\n66.116.589;-0,25\n", kAsIs,
       Def(2, "A,B"), DataBytes({1135, 2.5, 66116589, -0.25})},
      {"quoted fields", "\"name, unit\",\"v\"\n\"1\",\"2,000\"\n", kAsIs, Def(1, "NAME__UNIT,V"),
       DataBytes({1, 2000})},
      {"comments and blank lines", "# made by a logger\n\nt\tx\n# pause\n1\t2\n\n", kAsIs,
       Def(1, "T,X"), DataBytes({1, 2})},
      {"sep= line", "sep=;\nx;y\n1,5;2\n", kAsIs, Def(1, "X,Y"), DataBytes({1.5, 2})},
      {"no header: V1, V2", "1 2\n3  4\n", kAsIs, Def(2, "V1,V2"), DataBytes({1, 2, 3, 4})},
      {"blanks and tabs mixed", "t \t x\n1\t  2\n", kAsIs, Def(1, "T,X"), DataBytes({1, 2})},
      {"blank-separated: header names split at commas too", " T,X , Y\n1 2 3\n", kAsIs,
       Def(1, "T,X,Y"), DataBytes({1, 2, 3})},
      {"blank-separated: a quoted name keeps its comma", "\"a,b\" c\n1 2\n", kAsIs, Def(1, "A_B,C"),
       DataBytes({1, 2})},
      {"text column left out", "land,n\nDK,3\nSE,4\n", kAsIs, Def(2, "N"), DataBytes({3, 4})},
      {"utf-8 BOM not in the name", "\xEF\xBB\xBFtid,x\n1,2\n", kAsIs, Def(1, "TID,X"),
       DataBytes({1, 2})},
      {"Windows-1252 letters", "Sj\xE6lland;\xF8\n1;2\n", kAsIs, Def(1, "SJ\x92LLAND,\x9D"),
       DataBytes({1, 2})},
      {"UTF-16 LE with BOM",
       std::string("\xFF\xFE"
                   "a\0,\0b\0\n\0"
                   "1\0,\0"
                   "2\0\n\0",
                   18),
       kAsIs, Def(1, "A,B"), DataBytes({1, 2})},
      {"empty and duplicate names", ",x,x\n1,2,3\n", kAsIs, Def(1, "V1,X,X_2"),
       DataBytes({1, 2, 3})},
      {"--names replaces the header", "a,b\n1,2\n", [](RealTableRequest& r) { r.names = "tid,y"; },
       Def(1, "TID,Y"), DataBytes({1, 2})},
      {"--columns by name and number, in order", "a,b,c\n1,2,3\n",
       [](RealTableRequest& r) {
         // Columns may be picked by name or by number counted from 1, and the output follows the
         // order of the request, not of the file: "c" and then "1" give C,A with the values 3, 1.
         r.columns = {"c", "1"};
       },
       Def(1, "C,A"), DataBytes({3, 1})},
      {"--columns range", "a,b,c,d\n1,2,3,4\n", [](RealTableRequest& r) { r.columns = {"2-3"}; },
       Def(1, "B,C"), DataBytes({2, 3})},
      {"--rows slice", "x\n1\n2\n3\n4\n",
       [](RealTableRequest& r) {
         // Rows are counted from 1 over the data rows, without the header, and both ends belong to
         // the slice. So 2 to 3 takes two rows, and Points says 2, not 4.
         r.first_row = 2;
         r.last_row = 3;
       },
       Def(2, "X"), DataBytes({2, 3})},
      {"--missing zero", "a,b\n1,\n,NA\n2,3\n",
       [](RealTableRequest& r) { r.missing = MissingRule::kZero; }, Def(3, "A,B"),
       DataBytes({1, 0, 0, 0, 2, 3})},
      {"--missing previous", "a\n1\n-\n3\n",
       [](RealTableRequest& r) { r.missing = MissingRule::kPrevious; }, Def(3, "A"),
       DataBytes({1, 1, 3})},
      {"--missing interpolate", "a,b\nNA,1\n2,\n4,2\n,3\n",
       [](RealTableRequest& r) { r.missing = MissingRule::kInterpolate; }, Def(4, "A,B"),
       DataBytes({2, 1, 2, 1.5, 4, 2, 4, 3})},
      {"--missing skip-row", "a,b\n1,2\n3,\n5,6\n",
       [](RealTableRequest& r) { r.missing = MissingRule::kSkipRow; }, Def(2, "A,B"),
       DataBytes({1, 2, 5, 6})},
      {"--skip-invalid-rows drops a totals line", "uge;antal\n1;5\n2;6\nI alt;11\n",
       [](RealTableRequest& r) { r.skip_invalid_rows = true; }, Def(2, "UGE,ANTAL"),
       DataBytes({1, 5, 2, 6})},
      {"--delimiter whitespace", "a b\n1 2\n",
       [](RealTableRequest& r) { r.delimiter = DelimiterChoice::kWhitespace; }, Def(1, "A,B"),
       DataBytes({1, 2})},
      {"--decimal point in a semicolon file", "a;b\n1.5;2\n",
       [](RealTableRequest& r) { r.decimal = DecimalChoice::kPoint; }, Def(1, "A,B"),
       DataBytes({1.5, 2})},
      {"--thousands , with a decimal point", "a\t b\n1,234,567\t2\n",
       [](RealTableRequest& r) { r.thousands = ThousandsChoice::kComma; }, Def(1, "A,B"),
       DataBytes({1234567, 2})},
      {"--comment none", "#a,b\n1,2\n", [](RealTableRequest& r) { r.comment = 0; }, Def(1, "#A,B"),
       DataBytes({1, 2})},
      {"a line end inside quotes", "\"a\nb\",c\n1,2\n", kAsIs, Def(1, "A_B,C"), DataBytes({1, 2})},
      {"underflow becomes 0", "a\n1e-60\n", kAsIs, Def(1, "A"), DataBytes({0})},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // Pieces of 1 byte cut every CR LF, UTF-8 sequence and UTF-16 unit in two, 7 cuts at shifting
    // places, and 4096 gives each of these files in one piece. The output must be the same for all
    // three.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
      SCOPED_TRACE(piece);
      Reading run;
      c.tweak(run.request);
      run.Convert(c.file, piece);
      ASSERT_EQ(run.result.failure, RealTableFailure::kNone)
          << run.result.text << " " << run.result.tally.count << " "
          << (run.result.tally.first.empty() ? "" : run.result.tally.first[0].column);
      EXPECT_EQ(run.Definition(), c.definition);
      EXPECT_EQ(run.Data(), c.data);
    }
  }
}

// Rows past the first ones are read by quicker paths for the commonest cells; every form of
// cell, in every dialect, must still give the value the program's own reader gives for it.
TEST(ConvertRealTable, EveryRowGivesTheReadersValueWhateverPathReadsIt) {
  std::mt19937 random(17);
  // The first four shapes are the common ones: 8 draws in 10 choose among them and the other 2
  // among all nine. The exponents stay below 30, so the largest value is 99999e29, under the 1e39
  // that another test expects to be refused.
  static const char* const kShapes[] = {
      "%d",    "-%d",       "%d.%d",
      "-0.%d", "00%d.5",    "%d.%d00000000000000000000001",
      "%de%d", "%d.%dE-%d", "0.0000000000000000000000000000000000000000000001%d",
  };
  std::vector<std::vector<std::string>> cells;  // in the decimal point's form
  for (int row = 0; row < 600; ++row) {
    std::vector<std::string> line;
    for (int column = 0; column < 4; ++column) {
      // Most rows of the commonest shapes; now and then another.
      const std::size_t shape = random() % 10 < 8 ? random() % 4 : random() % 9;
      char cell[96];
      // Three numbers are passed whatever the shape uses; snprintf ignores the spare ones. The
      // language leaves open in which order the arguments are drawn, so cells may differ between
      // compilers, which does no harm since the expected bytes come from the same cells.
      std::snprintf(cell, sizeof cell, kShapes[shape], static_cast<int>(random() % 100000),
                    static_cast<int>(random() % 30), static_cast<int>(random() % 9));
      line.emplace_back(cell);
    }
    cells.push_back(line);
  }
  // Values are appended row by row, six bytes each, in the order the data file holds them. They
  // come from the cells before any delimiter, mark or quotes are applied, so one string serves
  // every form below.
  std::string expected;
  for (const auto& line : cells) {
    for (const std::string& cell : line) {
      const RealParse parsed = TextToReal(cell);
      ASSERT_EQ(parsed.error_pos, 0) << cell;
      expected.append(reinterpret_cast<const char*>(parsed.value.bytes.data()), 6);
    }
  }
  // Writes the same cells in one dialect. An unquoted form needs a delimiter that differs from the
  // decimal mark, or 1,5 would fall apart into two fields. The header ends in LF and the rows in
  // CR LF, so both line ends occur in one file.
  const auto form = [&](char delimiter, char mark, bool quoted) {
    std::string file = "a;b;c;d\n";
    std::replace(file.begin(), file.end(), ';', delimiter);
    for (const auto& line : cells) {
      for (std::size_t i = 0; i < line.size(); ++i) {
        std::string cell = line[i];
        std::replace(cell.begin(), cell.end(), '.', mark);
        if (i > 0) file += delimiter;
        file += quoted ? "\"" + cell + "\"" : cell;
      }
      file += "\r\n";
    }
    return file;
  };
  static const struct {
    char delimiter, mark;
    bool quoted;
  } kForms[] = {{';', ',', false},  {',', '.', true}, {',', '.', false},
                {'\t', '.', false}, {';', ',', true}, {' ', '.', false}};
  for (const auto& f : kForms) {
    SCOPED_TRACE(std::string(1, f.delimiter) + f.mark + (f.quoted ? " quoted" : ""));
    Reading run;
    // The decimal mark and the thousands rule are given, not worked out from the file, so a
    // difference in the output points to the reading of cells and not to the choice of dialect.
    run.request.decimal = f.mark == ',' ? DecimalChoice::kComma : DecimalChoice::kPoint;
    run.request.thousands = ThousandsChoice::kNone;
    run.Convert(form(f.delimiter, f.mark, f.quoted), 4096);
    ASSERT_EQ(run.result.failure, RealTableFailure::kNone) << run.result.text;
    EXPECT_EQ(run.Data(), expected);
  }
}

// A header, then `rows` rows whose third cell is empty, then one row that fills it. The value
// stands on line rows + 2: 20002 for the default and 800002 for 800000 rows. How far down it comes
// decides which of two failures the cases below expect.
std::string EmptyColumnFillingLate(int rows = 20000) {
  std::string file = "a,b,c\n";
  for (int i = 0; i < rows; ++i) file += "1,2,\n";
  return file + "1,2,3\n";
}

TEST(ConvertRealTable, FailsWithThePlacesAndLeavesNothing) {
  static const struct {
    const char* what;
    std::string file;
    Tweak tweak;
    RealTableFailure failure;
    // Chooses what is checked. Above 0, the tally must have this count and its first place must
    // match the line, column and text below. At 0, first_line is compared with the result's own
    // line instead, and if that is 0 too, only the kind of failure is checked.
    std::uint64_t count;
    std::uint32_t first_line;
    const char* first_column;
    const char* first_text;
  } kCases[] = {
      {"missing cells", "a,b\n1,\n2,NA\n,3\n,4\n", kAsIs, RealTableFailure::kMissingCells, 4, 2,
       "B", ""},
      {"invalid cells", "a;b\n1;12abc\n2;7.5.1\n3;4\n4;5\n5;6\n", kAsIs,
       RealTableFailure::kInvalidCells, 2, 2, "B", "12abc"},
      {"a totals line", "uge;antal\n1;5\n2;6\nI alt;11\n", kAsIs, RealTableFailure::kInvalidCells,
       1, 4, "UGE", "I alt"},
      {"out of range", "a\n1\n1e39\n", kAsIs, RealTableFailure::kInvalidCells, 1, 3, "A", "1e39"},
      {"more fields than the header", "a,b\n1,2\n1,2,3\n", kAsIs, RealTableFailure::kInvalidCells,
       1, 3, "", "3"},
      {"no header, a row longer than the first: the first misses a cell", "1,2\n3,4,5\n", kAsIs,
       RealTableFailure::kMissingCells, 1, 1, "V3", ""},
      {"a chosen text column", "land,n\nDK,1\n", [](RealTableRequest& r) { r.columns = {"land"}; },
       RealTableFailure::kTextColumn, 0, 0, "", ""},
      {"an unknown column", "a,n\n1,1\n", [](RealTableRequest& r) { r.columns = {"zz"}; },
       RealTableFailure::kUnknownColumn, 0, 0, "", ""},
      {"no number column", "a,b\nx,y\n", kAsIs, RealTableFailure::kNoColumns, 0, 0, "", ""},
      {"nothing at all", "# only a comment\n\n", kAsIs, RealTableFailure::kEmpty, 0, 0, "", ""},
      {"a name code page 865 lacks", "\xE2\x82\xAC,x\n1,2\n", kAsIs, RealTableFailure::kNotCp865, 0,
       1, "", ""},
      {"only a header", "a,b\n", kAsIs, RealTableFailure::kNoDataRows, 0, 1, "", ""},
      {"every row invalid and left out", "a\n1e39\n1e40\n",
       [](RealTableRequest& r) { r.skip_invalid_rows = true; }, RealTableFailure::kNoRowsLeft, 0, 0,
       "", ""},
      {"every row missing a cell and left out", "a,b\n1,\n,2\n",
       [](RealTableRequest& r) { r.missing = MissingRule::kSkipRow; },
       RealTableFailure::kNoRowsLeft, 0, 0, "", ""},
      {"a --rows slice beyond the rows", "a\n1\n2\n",
       [](RealTableRequest& r) {
         // No row is in reach here, so the failure is kNoDataRows. The cases that leave out every
         // row they have read expect kNoRowsLeft instead.
         r.first_row = 5;
         r.last_row = 9;
       },
       RealTableFailure::kNoDataRows, 0, 0, "", ""},
      {"fewer names than columns", "a,b,c\n1,2,3\n", [](RealTableRequest& r) { r.names = "x,y"; },
       RealTableFailure::kNamesCount, 0, 0, "", ""},
      // Typed on every row, a column with one value is a number column with gaps.
      {"an empty column that fills behind the sample", EmptyColumnFillingLate(), kAsIs,
       RealTableFailure::kMissingCells, 20000, 2, "C", ""},
      // Beyond the lines held for typing, the column stays empty and the value fails the file.
      {"an empty column that fills behind the lines held", EmptyColumnFillingLate(800000), kAsIs,
       RealTableFailure::kEmptyColumnFilled, 0, 800002, "", ""},
      {"bytes not of the encoding", "a\n1\n\xFF\n",
       [](RealTableRequest& r) { r.encoding = EncodingChoice::kUtf8; }, RealTableFailure::kEncoding,
       0, 3, "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Reading run;
    c.tweak(run.request);
    run.Convert(c.file);
    EXPECT_EQ(run.result.failure, c.failure);
    if (c.count != 0) {
      EXPECT_EQ(run.result.tally.count, c.count);
      ASSERT_FALSE(run.result.tally.first.empty());
      EXPECT_EQ(run.result.tally.first[0].line, c.first_line);
      EXPECT_EQ(run.result.tally.first[0].column, c.first_column);
      EXPECT_EQ(run.result.tally.first[0].text, c.first_text);
      EXPECT_LE(run.result.tally.first.size(), 3u);
    } else if (c.first_line != 0) {
      EXPECT_EQ(run.result.line, c.first_line);
    }
    EXPECT_EQ(run.Files(), std::vector<std::string>{});
  }
}

TEST(ConvertRealTable, KeepsAnOutputFoundAtTheCommitUnlessAllowedToReplaceIt) {
  for (const CommitMode mode : {CommitMode::kNeverReplace, CommitMode::kMayReplace}) {
    Reading run;
    // The name differs from the run's T.DEF only in case, so the file must be recognised without
    // regard to case, even where the file system tells the two apart.
    testing::WriteFileBytes(run.dir.File("t.def"), "someone else's\r\n");
    run.request.commit = mode;
    run.Convert("a,b\n1,2\n");
    if (mode == CommitMode::kNeverReplace) {
      EXPECT_EQ(run.result.failure, RealTableFailure::kOutputExists);
      // Not only must the old file keep its contents: the data file, which had no clash of its
      // own, must not be left behind either.
      EXPECT_EQ(run.Files(), std::vector<std::string>{"t.def"});
      EXPECT_EQ(ReadFileBytes(run.dir.File("t.def")), "someone else's\r\n");
    } else {
      EXPECT_EQ(run.result.failure, RealTableFailure::kNone);
      // Replaced under the spelling it had.
      EXPECT_EQ(ReadFileBytes(run.dir.File("t.def")), Def(1, "A,B"));
    }
  }
}

TEST(ConvertRealTable, SaysEachDecisionOnce) {
  Reading run;
  run.Convert(
      "\xEF\xBB\xBFkommune;dato;antal\nK\xC3\xB8"
      "ge;x;1.135\nRoskilde;y;2,5\n");
  ASSERT_EQ(run.result.failure, RealTableFailure::kNone);
  const RealTableNotice* delimiter = run.Find(NoticeKind::kDelimiter);
  ASSERT_NE(delimiter, nullptr);
  EXPECT_EQ(delimiter->delimiter, DelimiterChoice::kSemicolon);
  EXPECT_TRUE(delimiter->found);
  ASSERT_NE(run.Find(NoticeKind::kDecimalMark), nullptr);
  EXPECT_EQ(run.Find(NoticeKind::kDecimalMark)->decimal_mark, ',');
  ASSERT_NE(run.Find(NoticeKind::kEncoding), nullptr);
  EXPECT_EQ(run.Find(NoticeKind::kEncoding)->encoding, TextEncoding::kUtf8);
  ASSERT_NE(run.Find(NoticeKind::kTextColumnsOut), nullptr);
  EXPECT_EQ(run.Find(NoticeKind::kTextColumnsOut)->names,
            (std::vector<std::string>{"KOMMUNE", "DATO"}));
  std::map<NoticeKind, int> seen;
  // The increment gives 1 the first time a kind is seen and 2 the second, so a repeated notice
  // fails here whatever its kind.
  for (const RealTableNotice& n : run.result.notices) EXPECT_EQ(++seen[n.kind], 1);
  EXPECT_EQ(run.Definition(), Def(2, "ANTAL"));
  // The comma in 2,5 settles the decimal mark for the column, which makes the point in 1.135 a
  // thousands mark: the value is 1135, not 1.135.
  EXPECT_EQ(run.Data(), DataBytes({1135, 2.5}));
}

// The day/month order is the column's: month first when some date reads only so, wherever
// in the sample; a column needing both orders fails naming a line of each.
TEST(ConvertRealTable, DateOrderIsDecidedOverTheColumn) {
  std::string month_first = "d,v\n";
  for (int i = 0; i < 268; ++i) month_first += "01/02/1999,1\n";
  // 01/02 can be read either way, but 23 is no month, so this last row alone makes the column
  // month first and the rows above it 2 January. The last 12 bytes of the data are this row, a
  // date and a value, and the date is stored as days since the first one.
  month_first += "10/23/1999,2\n";
  Reading run;
  run.Convert(month_first, 4096);
  ASSERT_EQ(run.result.failure, RealTableFailure::kNone);
  ASSERT_NE(run.Find(NoticeKind::kMonthFirst), nullptr);
  // 1999-01-02 to 1999-10-23.
  EXPECT_EQ(run.Data().substr(run.Data().size() - 12, 6), DataBytes({294}));

  // However far down the first date that reads one way only stands.
  std::string far = "d,v\n";
  for (int i = 0; i < 6000; ++i) far += "01/02/2020,1\n";
  far += "03/27/2020,2\n";
  Reading far_run;
  far_run.Convert(far, 4096);
  ASSERT_EQ(far_run.result.failure, RealTableFailure::kNone);
  ASSERT_NE(far_run.Find(NoticeKind::kMonthFirst), nullptr);
  // 2020-01-02 to 2020-03-27.
  EXPECT_EQ(far_run.Data().substr(far_run.Data().size() - 12, 6), DataBytes({85}));

  static const struct {
    const char* what;
    int rows;            // of the first form
    const char* first;   // the first form
    std::uint32_t line;  // the failure's day-first line
  } kCases[] = {
      {"both in the sample", 3, "26/03/2020", 2},
      {"day first in the sample, month first behind it", 6000, "26/03/2020", 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::string file = "d,v\n";
    for (int i = 0; i < c.rows; ++i) file += std::string(c.first) + ",1\n";
    // 27 is no month, so this date needs month first, while 26/03 above needs day first. No single
    // order fits the column.
    file += "03/27/2020,2\n";
    Reading both;
    both.Convert(file, 4096);
    EXPECT_EQ(both.result.failure, RealTableFailure::kDateOrders);
    EXPECT_EQ(both.result.text, "D");
    EXPECT_EQ(both.result.line, c.line);
    // For this failure count is not an amount: it carries the line of the month-first date, while
    // line carries that of the day-first one.
    EXPECT_EQ(both.result.count, static_cast<std::uint64_t>(c.rows) + 2);
    EXPECT_EQ(both.Files(), std::vector<std::string>{});
  }
}

// Random tables written in every dialect (numbers in several shapes, dates, text columns,
// missing markers, quotes, lines before the table, a header or none) read back to the table
// they hold.
TEST(ConvertRealTable, RandomTablesInEveryDialectReadBackToTheirTable) {
  std::mt19937 random(2401);
  struct Dialect {
    char delimiter;  // ' ': aligned blanks
    char decimal;
  };
  static const Dialect kDialects[] = {{',', '.'},  {';', ','}, {'\t', '.'},
                                      {'\t', ','}, {'|', '.'}, {' ', '.'}};
  for (int round = 0; round < 120; ++round) {
    const Dialect dialect = kDialects[random() % std::size(kDialects)];
    const bool blanks = dialect.delimiter == ' ';
    const int columns = 2 + static_cast<int>(random() % 4);
    // At most 31 rows, because row r of a date column is written as day r + 1 of January 2020 and
    // must remain a real date.
    const int rows = 2 + static_cast<int>(random() % 30);
    const bool header = random() % 3 != 0;
    // The lines before the table have one or two fields, so the table needs at least three columns
    // to stand out from them. In a blank-separated file their words would count as fields, so such
    // files get none.
    const bool preamble = !blanks && header && columns >= 3 && random() % 3 == 0;
    const bool quotes = !blanks && random() % 2 == 0;
    enum Kind { kNumber, kDate, kText };
    // The first column is always a number, so every table has at least one column to keep. Text is
    // not used with blanks as delimiter, since "Hovedstaden nord" would split into two fields;
    // such a draw becomes a number column.
    std::vector<Kind> kinds{kNumber};
    for (int c = 1; c < columns; ++c) {
      const int k = static_cast<int>(random() % 5);
      kinds.push_back(k == 0 && !blanks ? kText : k == 1 ? kDate : kNumber);
    }
    const std::string sep = blanks ? "  " : std::string(1, dialect.delimiter);
    std::string file;
    if (preamble) file += "Eksport fra logger 7\nStation" + sep + "Hovedstaden\n\n";
    std::string names;
    if (header) {
      for (int c = 0; c < columns; ++c) {
        if (c > 0) file += sep;
        const std::string name = "K" + std::to_string(c);
        file += quotes ? "\"" + name + "\"" : name;
        if (kinds[static_cast<std::size_t>(c)] != kText) names += (names.empty() ? "" : ",") + name;
      }
      file += "\n";
    } else {
      for (int c = 0; c < columns; ++c) {
        if (kinds[static_cast<std::size_t>(c)] == kText) continue;
        // Without a header the number in the name is the column's place in the file, text columns
        // included. If the second of three columns is text, the names are V1,V3.
        names += (names.empty() ? "V" : ",V") + std::to_string(c + 1);
      }
    }
    std::string data;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        if (c > 0) file += sep;
        std::string cell, bytes;
        switch (kinds[static_cast<std::size_t>(c)]) {
          case kNumber: {
            const int whole = static_cast<int>(random() % 2000) - 1000;
            const int fraction = static_cast<int>(random() % 100);
            // The fraction is not padded: 5 is written as .5 and 50 as .50. That is harmless,
            // because the expected bytes are read from this same text, always with a point, before
            // the cell gets the dialect's mark.
            std::string point = std::to_string(whole) + "." + std::to_string(fraction);
            cell = point;
            if (dialect.decimal == ',') cell[cell.find('.')] = ',';
            const Real6 value = TextToReal(point).value;
            bytes.assign(reinterpret_cast<const char*>(value.bytes.data()), value.bytes.size());
            // The first row never has a gap. Later ones have one in about an eighth of their
            // number cells, and a zero is expected there, in keeping with MissingRule::kZero set
            // below.
            if (r > 0 && random() % 8 == 0) {
              cell = "NA";
              bytes = DataBytes({0});
            }
            break;
          }
          case kDate:
            cell = "2020-01-" + std::string(r + 1 < 10 ? "0" : "") + std::to_string(r + 1);
            // A date is stored as the days since the column's first date. The first row is 1
            // January, so row r holds r.
            bytes = DataBytes({static_cast<double>(r)});
            break;
          // `bytes` stays empty here, so a text cell goes into the file but adds nothing to the
          // expected data.
          case kText: cell = r % 2 == 0 ? "Hovedstaden nord" : "Syd"; break;
        }
        file += quotes && random() % 2 == 0 ? "\"" + cell + "\"" : cell;
        data += bytes;
      }
      file += "\n";
    }
    // Prints the whole generated file with a failure, which shows the table without having to
    // replay the rounds before it.
    SCOPED_TRACE(file);
    Reading run;
    run.request.missing = MissingRule::kZero;
    run.Convert(file);
    ASSERT_EQ(run.result.failure, RealTableFailure::kNone)
        << static_cast<int>(run.result.failure) << " " << run.result.line;
    EXPECT_EQ(run.Definition(), Def(rows, names));
    EXPECT_EQ(run.Data(), data);
  }
}

TEST(ConvertRealTable, MoreRowsThanATableHoldsNeedASlice) {
  std::string file = "x\n";
  // One row more than fits. The failure must report all 65536, and a slice that leaves out just
  // the first row gives 65535, the largest table accepted.
  for (int i = 0; i < 65536; ++i) file += "1\n";
  Reading run;
  run.Convert(file, 65536);
  EXPECT_EQ(run.result.failure, RealTableFailure::kTooManyRows);
  EXPECT_EQ(run.result.count, 65536u);
  EXPECT_EQ(run.Files(), std::vector<std::string>{});
  Reading slice;
  slice.request.first_row = 2;
  slice.request.last_row = 65536;
  slice.Convert(file, 65536);
  ASSERT_EQ(slice.result.failure, RealTableFailure::kNone);
  EXPECT_EQ(slice.result.points, 65535u);
}

TEST(ConvertRealTable, ManyColumnsFailOrSplit) {
  // 120 columns of 6-character names: 840 characters of names.
  std::string header = "tid", row = "0";
  for (int i = 1; i < 120; ++i) {
    header += ",kol" + std::to_string(100 + i);
    row += "," + std::to_string(i);
  }
  const std::string file = header + "\n" + row + "\n";
  Reading run;
  run.Convert(file);
  EXPECT_EQ(run.result.failure, RealTableFailure::kNamesTooLong);
  EXPECT_EQ(run.result.total, 120u);
  // 3 + 34 * 7 = 241 characters; one more comma and name would make 248, over the limit.
  EXPECT_EQ(run.result.count, 35u);  // "TID" and 34 of 7 characters each fit in 245
  EXPECT_EQ(run.Files(), std::vector<std::string>{});

  Reading split;
  split.request.split = true;
  split.Convert(file);
  ASSERT_EQ(split.result.failure, RealTableFailure::kNone);
  // A part has room for the time axis and 34 more columns, so the other 119 need at least four
  // parts. The loop below takes the size of `written` as the number of parts.
  ASSERT_GE(split.result.written.size(), 4u);
  const std::string first = ReadFileBytes(split.dir.File("T_1.DEF"));
  EXPECT_EQ(first.substr(0, 32), "Points      1\r\nVariables TID,KOL");
  // Each part begins with the time axis and holds the columns in order, none twice.
  std::string all;
  for (std::size_t p = 1; p <= split.result.written.size(); ++p) {
    const std::string def = ReadFileBytes(split.dir.File("T_" + std::to_string(p) + ".DEF"));
    // 14 is the length of the text searched for, so `names` is the place of the first name after
    // TID. If the text is not found, the sum wraps around, and the next line compares with the
    // same wrapped sum.
    const std::size_t names = def.find("Variables TID,") + 14;
    ASSERT_NE(names, std::string::npos + 14);
    // The names run from there to the closing CR LF, hence the 2 taken off; the 4 puts back
    // "TID,", which counts towards the limit in every part.
    EXPECT_LE(def.size() - names - 2 + 4, 245u);
    all += def.substr(names, def.size() - names - 2) + ",";
    EXPECT_EQ(ReadFileBytes(split.dir.File("T_" + std::to_string(p) + ".TAB")).substr(0, 6),
              DataBytes({0}));
  }
  std::string expected;
  // Ends in a comma like `all`, where each part's names get one added. Equal strings mean that no
  // column is lost, repeated or out of order across the parts.
  for (int i = 1; i < 120; ++i) expected += "KOL" + std::to_string(100 + i) + ",";
  EXPECT_EQ(all, expected);
}

}  // namespace
}  // namespace vamro
