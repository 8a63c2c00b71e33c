/*
 * Runs ConvertAsciiToTable on small text tables in temporary directories and compares the outcome,
 * the result's fields and the exact bytes left on disk. Table writes the input and builds a
 * request naming it and the two outputs; Answers stands in for the user, supplying names for a
 * headerless table and accepting or refusing the result. Many cases run under both output
 * policies, because a refusal may leave different files behind in each. The later tests feed the
 * same bytes through StringSource in pieces and expect what the file gave.
 */
#include "tables/ascii_to_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "support/program_runner.h"
#include "tables/table_bytes.h"

namespace vamro {
namespace {

using testing::DataBytes;
using testing::FileExists;
using testing::ListDir;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Answers as the test says; records what it was asked.
class Answers final : public AsciiToTableObserver {
 public:
  // Left unset, the observer gives no names, which ends a headerless conversion with kNoNames; a
  // table with a header converts without it.
  std::optional<std::string> names;
  bool accept = true;
  std::vector<std::string> asked;  // the first lines shown
  bool converting = false;
  std::optional<std::string> NamesForRow(std::string_view first_line,
                                         std::uint16_t columns) override {
    // Text and column count are joined into one string, so a single comparison checks both: three
    // columns of "0 1 2" give "0 1 2 /3". Entries pile up if one Answers serves several
    // conversions.
    asked.push_back(std::string(first_line) + " /" + std::to_string(columns));
    return names;
  }
  void Converting() override { converting = true; }
  bool Accept(const AsciiToTableResult&) override { return accept; }
};

// Builds the expected definition file: the count is right-aligned in seven places behind "Points",
// so 2 gives six blanks and then the digit. A count of more than seven digits would make the
// padding length wrap around.
std::string Definition(int points, const std::string& names_line) {
  std::string count = std::to_string(points);
  return "Points" + std::string(7 - count.size(), ' ') + count + "\r\n" + names_line + "\r\n";
}

// The directory is a member, so the files last as long as the Table does. A test may change the
// request after construction, but Def and Tab go on reading T1.DEF and T1.TAB.
struct Table {
  TempDir dir;
  AsciiToTableRequest request;
  explicit Table(std::string_view text, OutputPolicy outputs = OutputPolicy::kInPlace) {
    WriteFileBytes(dir.File("T1.TXT"), text);
    request = {dir.File("T1.TXT"), dir.File("T1.DEF"), dir.File("T1.TAB"), {}, outputs};
  }
  std::string Def() const { return ReadFileBytes(dir.File("T1.DEF")); }
  std::string Tab() const { return ReadFileBytes(dir.File("T1.TAB")); }
  std::vector<std::string> Files() const { return ListDir(dir.path()); }
};

// Listings are compared as whole ordered vectors, so a stray temporary file fails the test as
// surely as a missing output does.
const std::vector<std::string> kInputOnly = {"T1.TXT"};
const std::vector<std::string> kAll = {"T1.DEF", "T1.TAB", "T1.TXT"};

// The first line is all numbers, so it is both shown to the observer and kept as a row. The second
// row has two values for three columns and gets a 0 as its third.
TEST(ConvertAsciiToTable, AHeaderlessTableTakesTheObserversNames) {
  for (const OutputPolicy policy : {OutputPolicy::kInPlace, OutputPolicy::kWhenComplete}) {
    Table t("0 1 2\r\n1 3\r\n", policy);
    Answers answers;
    answers.names = "t x y";
    const AsciiToTableResult r = ConvertAsciiToTable(t.request, answers);
    EXPECT_EQ(r.outcome, AsciiToTableOutcome::kConverted);
    EXPECT_EQ(answers.asked, std::vector<std::string>{"0 1 2 /3"});
    EXPECT_TRUE(answers.converting);
    EXPECT_TRUE(r.first_line_is_row);
    EXPECT_EQ(r.first_line, "0 1 2");
    EXPECT_EQ(r.points, 2u);
    EXPECT_EQ(r.columns, 3);
    EXPECT_EQ(r.names_line, "Variables T,X,Y");
    EXPECT_EQ(t.Def(), Definition(2, "Variables T,X,Y"));
    EXPECT_EQ(t.Tab(), DataBytes({0, 1, 2, 1, 3, 0}));
    EXPECT_EQ(t.Files(), kAll);  // no temporary file left beside them
  }
}

TEST(ConvertAsciiToTable, ANamesMismatchKeepsTheFirstRowInPlaceOnlyAndNoNamesNothing) {
  {
    Table t("0 1 2\r\n1 3\r\n");
    Answers answers;
    answers.names = "t x";
    EXPECT_EQ(ConvertAsciiToTable(t.request, answers).outcome, AsciiToTableOutcome::kNamesMismatch);
    // Two names for three columns must be refused before Converting is called.
    EXPECT_FALSE(answers.converting);
    EXPECT_EQ(t.Def(), "");
    // The first row is already in the data file when the mismatch ends an in-place conversion; the
    // second row, 1 3, never gets there.
    EXPECT_EQ(t.Tab(), DataBytes({0, 1, 2}));
  }
  {
    Table t("0 1 2\r\n1 3\r\n", OutputPolicy::kWhenComplete);
    Answers answers;
    answers.names = "t x";
    EXPECT_EQ(ConvertAsciiToTable(t.request, answers).outcome, AsciiToTableOutcome::kNamesMismatch);
    EXPECT_EQ(t.Files(), kInputOnly);
  }
  for (const OutputPolicy policy : {OutputPolicy::kInPlace, OutputPolicy::kWhenComplete}) {
    Table no_names("0 1 2\r\n", policy);
    Answers answers;
    EXPECT_EQ(ConvertAsciiToTable(no_names.request, answers).outcome,
              AsciiToTableOutcome::kNoNames);
    EXPECT_EQ(no_names.Files(), kInputOnly);
  }
}

// Three refusals that come at different points: while rows are counted, when the names line is
// built, and when the observer judges the finished result. None may leave an output under either
// policy.
TEST(ConvertAsciiToTable, RefusalsAfterTheOutputsAreOpenLeaveNone) {
  std::string rows = "a\r\n";
  // 65536 data rows under one header line are one more than a 16-bit count can hold (65535).
  for (int i = 0; i < 65536; ++i) rows += "1\r\n";
  for (const OutputPolicy policy : {OutputPolicy::kInPlace, OutputPolicy::kWhenComplete}) {
    Table too_many(rows, policy);
    Answers answers;
    const AsciiToTableResult r = ConvertAsciiToTable(too_many.request, answers);
    EXPECT_EQ(r.outcome, AsciiToTableOutcome::kTooManyPoints);
    EXPECT_EQ(too_many.Files(), kInputOnly);

    Table too_wide(std::string(300, 'n') + "\r\n1\r\n", policy);
    EXPECT_EQ(ConvertAsciiToTable(too_wide.request, answers).outcome,
              AsciiToTableOutcome::kNamesTooLong);
    EXPECT_EQ(too_wide.Files(), kInputOnly);

    Table rejected("a b\r\n1 2\r\n", policy);
    // Set after the other two cases because they share this observer; the next policy starts with
    // a fresh one that accepts again.
    answers.accept = false;
    EXPECT_EQ(ConvertAsciiToTable(rejected.request, answers).outcome,
              AsciiToTableOutcome::kRejected);
    EXPECT_EQ(rejected.Files(), kInputOnly);
  }
}

TEST(ConvertAsciiToTable, WhenCompleteARefusalLeavesAnExistingTableWhole) {
  Table t("a\r\n" + std::string(300, 'n') + "\r\n", OutputPolicy::kWhenComplete);
  // The input is moved to T2.TXT so that the outputs can exist beforehand. T1.TXT stays only as a
  // bystander and shows up in the final listing.
  t.request.ascii = t.dir.File("T2.TXT");
  WriteFileBytes(t.request.ascii, std::string(300, 'n') + "\r\n1\r\n");
  WriteFileBytes(t.dir.File("T1.DEF"), Definition(1, "Variables A"));
  WriteFileBytes(t.dir.File("T1.TAB"), DataBytes({7}));
  Answers answers;
  EXPECT_EQ(ConvertAsciiToTable(t.request, answers).outcome, AsciiToTableOutcome::kNamesTooLong);
  // Both old files must keep their bytes: replacing just one would leave a definition that doesn't
  // match its data.
  EXPECT_EQ(t.Def(), Definition(1, "Variables A"));
  EXPECT_EQ(t.Tab(), DataBytes({7}));
  EXPECT_EQ(t.Files(), (std::vector<std::string>{"T1.DEF", "T1.TAB", "T1.TXT", "T2.TXT"}));
}

TEST(ConvertAsciiToTable, RefusalsBeforeAnyOutputIsOpened) {
  Answers answers;
  {
    Table t("a\r\n1\r\n");
    t.request.ascii = t.dir.File("missing.TXT");
    const AsciiToTableResult r = ConvertAsciiToTable(t.request, answers);
    EXPECT_EQ(r.outcome, AsciiToTableOutcome::kInputMissing);
    // 2 is ENOENT, the system's number for a file that does not exist.
    EXPECT_EQ(r.error, 2);
    EXPECT_EQ(t.Files(), kInputOnly);
  }
  {
    Table t("a\r\n1\r\n");
    // The name differs from the input's only in case, and must still count as the same file.
    // Otherwise opening the output could destroy the input, which is why its bytes are read back
    // below.
    t.request.definition = t.dir.File("t1.txt");
    const AsciiToTableResult r = ConvertAsciiToTable(t.request, answers);
    EXPECT_EQ(r.outcome, AsciiToTableOutcome::kInputIsOutput);
    EXPECT_EQ(r.same_file, t.request.ascii);
    EXPECT_EQ(ReadFileBytes(t.request.ascii), "a\r\n1\r\n");
  }
  {
    Table t("a\r\n1\r\n");
    // Again a difference of case only, this time between the two outputs; same_file reports the
    // definition's name, not the data file's.
    t.request.data = t.dir.File("T1.def");
    const AsciiToTableResult r = ConvertAsciiToTable(t.request, answers);
    EXPECT_EQ(r.outcome, AsciiToTableOutcome::kOutputsAreOne);
    EXPECT_EQ(r.same_file, t.request.definition);
    EXPECT_EQ(t.Files(), kInputOnly);
  }
  // Table would write a regular file, so these inputs are made by hand. A FIFO with no writer
  // blocks a plain open for reading, so the converter has to refuse it without waiting, or this
  // test would hang.
  for (const char* kind : {"directory", "fifo"}) {
    SCOPED_TRACE(kind);
    TempDir dir;
    const std::string input = dir.File("T1.TXT");
    ASSERT_EQ(kind[0] == 'd' ? ::mkdir(input.c_str(), 0755) : ::mkfifo(input.c_str(), 0644), 0);
    const AsciiToTableRequest request{input, dir.File("T1.DEF"), dir.File("T1.TAB"), {}, {}};
    EXPECT_EQ(ConvertAsciiToTable(request, answers).outcome, AsciiToTableOutcome::kNotRegularFile);
    EXPECT_EQ(ListDir(dir.path()), kInputOnly);
  }
}

TEST(ConvertAsciiToTable, Dialects) {
  static const struct {
    const char* name;
    // In order: the delimiter, whether the comma is the decimal sign, and whether the names are
    // UTF-8.
    TableDialect dialect;
    const char* text;
    // Names come out in upper case with inner blanks as underscores, so "x y" gives X_Y, and an
    // empty name keeps its place before the first comma. UTF-8 letters become single bytes (c3 a6
    // gives 92), and the euro sign, which has no such byte here, becomes "?".
    const char* names_line;
    // Row after row. An empty field counts as 0: "1", nothing, "3" between tabs gives 1, 0, 3.
    std::vector<double> values;
  } kCases[] = {
      {"tab",
       {'\t', false, false},
       "time\tx y\tz\r\n0\t1\t2\r\n1\t\t3\r\n",
       "Variables TIME,X_Y,Z",
       {0, 1, 2, 1, 0, 3}},
      {"semicolon, decimal comma",
       {';', true, false},
       ";a;b\r\n1,5;2;-0,25\r\n",
       "Variables ,A,B",
       {1.5, 2, -0.25}},
      {"comma", {',', false, false}, "a, b ,c\r\n1,2.5,3\r\n", "Variables A,B,C", {1, 2.5, 3}},
      {"UTF-8 names",
       {' ', false, true},
       "\xc3\xa6"
       "ble \xc3\xb8l \xe2\x82\xac\r\n1 2 3\r\n",
       "Variables \x92"
       "BLE,\x9dL,?",
       {1, 2, 3}},
      {"UTF-8 names, semicolon",
       {';', true, true},
       "\xc3\xa5r;m\xc3\xa5l\r\n1;2,5\r\n",
       "Variables \x8fR,M\x8fL",
       {1, 2.5}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Table t(c.text);
    t.request.dialect = c.dialect;
    Answers answers;
    const AsciiToTableResult r = ConvertAsciiToTable(t.request, answers);
    EXPECT_EQ(r.outcome, AsciiToTableOutcome::kConverted);
    EXPECT_EQ(r.names_line, c.names_line);
    std::string data;
    for (const double v : c.values) data += testing::Real6Bytes(v);
    EXPECT_EQ(t.Tab(), data);
    // The points line takes 15 bytes: 6 for "Points", 7 for the count and 2 for CR LF.
    EXPECT_EQ(t.Def().substr(15), std::string(c.names_line) + "\r\n");
  }
}

// Lines are numbered from 1 with the header included. A tally holds the full count and the first
// three line numbers, with 0 in unused places.
TEST(ConvertAsciiToTable, RowLossesCountLinesAndNameTheFirstThree) {
  const std::string text =
      "a b c\r\n"       // 1
      "1 2\r\n"         // 2 padded
      "x\r\n"           // 3 skipped
      "1 2 3 4\r\n"     // 4 dropped
      "1\r\n"           // 5 padded
      "\r\n"            // 6 skipped
      "1 2 3\r\n"       // 7
      "5\r\n"           // 8 padded
      "6\r\n"           // 9 padded
      "1 2 3 4 5\r\n";  // 10 dropped
  Table t(text);
  Answers answers;
  const AsciiToTableResult r = ConvertAsciiToTable(t.request, answers);
  EXPECT_EQ(r.points, 7u);
  EXPECT_EQ(r.losses.padded, (LineTally{4, {2, 5, 8}}));
  EXPECT_EQ(r.losses.dropped, (LineTally{2, {4, 10, 0}}));
  EXPECT_EQ(r.losses.skipped, (LineTally{2, {3, 6, 0}}));
  EXPECT_EQ(r.losses.empty, LineTally{});

  // The last line has no line end and must still read as a full row without any loss.
  Table clean("a b\r\n1 2\r\n3 4");
  EXPECT_FALSE(ConvertAsciiToTable(clean.request, answers).losses.Any());

  Table empty_fields("a;b\r\n1;\r\n;2\r\n3;4\r\n");
  empty_fields.request.dialect.delimiter = ';';
  EXPECT_EQ(ConvertAsciiToTable(empty_fields.request, answers).losses.empty,
            (LineTally{2, {2, 3, 0}}));
}

TEST(ConvertAsciiToTable, TheFirstLineIsShownToIts255thCharacter) {
  std::string line;
  // Makes 600 characters and 300 columns. Only the text shown is cut at 255; columns are counted
  // over the whole line, and the one row kept in place takes 300 values of 6 bytes.
  for (int i = 0; i < 300; ++i) line += "1 ";
  Table t(line + "\r\n");
  Answers answers;
  answers.names = "a";
  const AsciiToTableResult r = ConvertAsciiToTable(t.request, answers);
  EXPECT_EQ(r.outcome, AsciiToTableOutcome::kNamesMismatch);
  EXPECT_EQ(r.first_line, line.substr(0, 255));
  EXPECT_EQ(r.columns, 300);
  EXPECT_EQ(t.Tab().size(), 300u * 6);
}

// The bytes of a string as a ByteSource, `piece` at a time.
class StringSource final : public ByteSource {
 public:
  StringSource(std::string bytes, std::size_t piece) : bytes_(std::move(bytes)), piece_(piece) {}
  // at_ grows by what was handed out, so it stops at the length of bytes_, where substr gives the
  // empty view that marks the end. A piece_ of 0 would end the input at once.
  std::string_view ReadPiece() override {
    const std::string_view piece = std::string_view(bytes_).substr(at_, piece_);
    at_ += piece.size();
    return piece;
  }

 private:
  std::string bytes_;
  std::size_t piece_;
  std::size_t at_ = 0;
};

// An opened input (a pipe, standard input) gives what the file of the same bytes gives,
// however its pieces cut the lines (a CR LF, a Ctrl-Z, a line longer than a piece).
TEST(ConvertAsciiToTable, AnOpenedInputReadsAsTheFileOfItsBytes) {
  static const struct {
    const char* what;
    std::string text;
    TableDialect dialect;
    std::optional<std::string> names;
  } kCases[] = {
      {"CR LF", "a b\r\n1 2\r\n3 4\r\n", {}, {}},
      {"lone CR and LF mixed", "a b\r1 2\n\r3 4\r\r\n5", {}, {}},
      {"losses", "a b c\r\n1 2\r\nx\r\n1 2 3 4\r\n\r\n1 2 3", {}, {}},
      {"Ctrl-Z", "a b\r\n1 2\r\n\x1a" "3 4\r\n", {}, {}},
      {"Ctrl-Z behind a CR", "a b\r\n1 2\r\x1a", {}, {}},
      {"empty", "", {}, {}},
      {"only a line end", "\r\n", {}, {}},
      {"headerless, named", "0 1 2\r\n1 3\r\n", {}, "t x y"},
      {"headerless, no names", "0 1 2\r\n", {}, {}},
      {"names mismatch", "0 1 2\r\n", {}, "t x"},
      {"semicolon, decimal comma", ";a;b\r\n1,5;2;-0,25\r\n1;;2\r\n", {';', true, false}, {}},
      {"long header", std::string(300, 'n') + "\r\n1\r\n", {}, {}},
      {"long row", "a\r\n" + std::string(3000, '1') + " 2\r\n", {}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // The file's conversion sets the expected values, so the cases need none of their own. Both
    // sides use kWhenComplete, under which a refusal leaves no partial output to compare.
    Table file(c.text, OutputPolicy::kWhenComplete);
    file.request.dialect = c.dialect;
    Answers file_answers;
    file_answers.names = c.names;
    const AsciiToTableResult expected = ConvertAsciiToTable(file.request, file_answers);
    // Size 1 splits every CR LF and leaves a Ctrl-Z alone in its piece; 64 cuts the long header
    // and row several times; 65536 gives each text whole.
    for (const std::size_t piece : {1u, 2u, 3u, 5u, 64u, 65536u}) {
      SCOPED_TRACE(piece);
      TempDir dir;
      AsciiToTableRequest request{"-", dir.File("T1.DEF"), dir.File("T1.TAB"), c.dialect,
                                  OutputPolicy::kWhenComplete};
      request.standard_input = true;
      Answers answers;
      answers.names = c.names;
      StringSource source(c.text, piece);
      const AsciiToTableResult r = ConvertAsciiToTable(request, answers, source);
      EXPECT_EQ(r.outcome, expected.outcome);
      EXPECT_EQ(r.first_line, expected.first_line);
      EXPECT_EQ(r.first_line_is_row, expected.first_line_is_row);
      EXPECT_EQ(r.columns, expected.columns);
      EXPECT_EQ(r.points, expected.points);
      EXPECT_EQ(r.names_line, expected.names_line);
      EXPECT_EQ(r.losses, expected.losses);
      EXPECT_EQ(answers.asked, file_answers.asked);
      const bool written = expected.outcome == AsciiToTableOutcome::kConverted;
      // The source is in memory, so no input file appears in the listing, unlike in kAll.
      EXPECT_EQ(ListDir(dir.path()), written ? (std::vector<std::string>{"T1.DEF", "T1.TAB"})
                                             : std::vector<std::string>{});
      if (!written) continue;
      EXPECT_EQ(ReadFileBytes(dir.File("T1.DEF")), file.Def());
      EXPECT_EQ(ReadFileBytes(dir.File("T1.TAB")), file.Tab());
    }
  }
}

// A named input is still compared with the outputs.
TEST(ConvertAsciiToTable, AnOpenedInputNamedAsAnOutputIsRefused) {
  Table t("a b\r\n1 2\r\n", OutputPolicy::kWhenComplete);
  // standard_input stays false here, so the request's name still stands for a real file, even
  // though the bytes come from the source.
  t.request.definition = t.request.ascii;
  Answers answers;
  StringSource source("a b\r\n1 2\r\n", 7);
  EXPECT_EQ(ConvertAsciiToTable(t.request, answers, source).outcome,
            AsciiToTableOutcome::kInputIsOutput);
  EXPECT_EQ(t.Files(), kInputOnly);
}

}  // namespace
}  // namespace vamro
