/*
 * Runs the conversion from table to text on tiny tables in a temporary directory and checks the
 * outcome, the exact bytes written and the files left behind. Table writes the two input files and
 * fills in a request, which a test may alter before the call, and FixedFormat answers the
 * converter's question about the number format. Where it matters, a test runs under both output
 * policies, because they differ in what a stop halfway leaves. The dialect test also sends the
 * text back through ConvertAsciiToTable to show that the two conversions agree.
 */
#include "tables/table_to_ascii.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_runner.h"
#include "tables/ascii_to_table.h"
#include "tables/table_bytes.h"

namespace vamro {
namespace {

using testing::DataBytes;
using testing::ListDir;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Gives the same format whenever it is asked and counts the questions, so that a test can tell
// whether the converter got as far as needing a format.
class FixedFormat final : public TableToAsciiObserver {
 public:
  explicit FixedFormat(ColumnFormat format) : format_(format) {}
  ColumnFormat Format() override {
    ++asked;
    return format_;
  }
  int asked = 0;

 private:
  ColumnFormat format_;
};

struct Table {
  TempDir dir;
  TableToAsciiRequest request;
  // The directory is the first member, so it exists before the body writes into it. The request is
  // filled in last and names an output that does not exist yet.
  Table(std::string_view definition, std::string_view data,
        OutputPolicy outputs = OutputPolicy::kInPlace) {
    WriteFileBytes(dir.File("T1.DEF"), definition);
    WriteFileBytes(dir.File("T1.TAB"), data);
    request = {dir.File("T1.DEF"), dir.File("T1.TAB"), dir.File("T1.TXT"), {}, outputs};
  }
  std::string Ascii() const { return ReadFileBytes(dir.File("T1.TXT")); }
  std::vector<std::string> Files() const { return ListDir(dir.path()); }
};

// Two points of two variables, so a complete data file holds four records.
const std::string kDef = "Points      2\r\nVariables A,B\r\n";

// The data lie point by point: 1 and 2.5 are the first row, -1 and 0 the second.
TEST(ConvertTableToAscii, WritesHeaderAndRowsUnderEitherPolicy) {
  for (const OutputPolicy policy : {OutputPolicy::kInPlace, OutputPolicy::kWhenComplete}) {
    Table t(kDef, DataBytes({1, 2.5, -1, 0}), policy);
    // With the default dialect a number is set right in 8 characters behind two blanks: 1.00 takes
    // 4 of the 8, which makes six blanks before it.
    FixedFormat format({8, 2});
    const TableToAsciiResult r = ConvertTableToAscii(t.request, format);
    EXPECT_EQ(r.outcome, TableToAsciiOutcome::kConverted);
    EXPECT_EQ(r.points, 2);
    EXPECT_EQ(r.columns, 2);
    EXPECT_EQ(t.Ascii(), " A,B\r\n      1.00      2.50\r\n     -1.00      0.00\r\n");
    // The listing must match exactly, so a temporary file left by either policy would fail here.
    EXPECT_EQ(t.Files(), (std::vector<std::string>{"T1.DEF", "T1.TAB", "T1.TXT"}));
  }
}

// The lines go to a sink given by the caller, and no file is made.
TEST(ConvertTableToAscii, WritesToTheGivenSink) {
  // Start and Finish go into the same log as the lines, which makes their order part of the
  // comparison.
  struct Lines final : LineSink {
    void Start() override { log.push_back("start"); }
    void WriteLine(std::string_view line) override { log.emplace_back(line); }
    void Finish() override { log.push_back("finish"); }
    std::vector<std::string> log;
  } lines;
  Table t(kDef, DataBytes({1, 2.5, -1, 0}));
  // The output is now the sink alone; the empty path is what keeps T1.TXT out of the listing
  // below.
  t.request.ascii.clear();
  t.request.sink = &lines;
  t.request.dialect = {';', true, false};
  FixedFormat format({8, 2});
  EXPECT_EQ(ConvertTableToAscii(t.request, format).outcome, TableToAsciiOutcome::kConverted);
  // The sink gets lines without line ends. With a semicolon between the columns the numbers are
  // not padded, although the format asks for 8 characters, and the names are joined by the same
  // separator.
  EXPECT_EQ(lines.log,
            (std::vector<std::string>{"start", "A;B", "1,00;2,50", "-1,00;0,00", "finish"}));
  EXPECT_EQ(t.Files(), (std::vector<std::string>{"T1.DEF", "T1.TAB"}));
}

// Three of the four records are there, so the first point is whole and the second breaks off after
// one value.
TEST(ConvertTableToAscii, AShortDataFileIsError100AndLeavesNoFileWhenComplete) {
  for (const OutputPolicy policy : {OutputPolicy::kInPlace, OutputPolicy::kWhenComplete}) {
    Table t(kDef, DataBytes({1, 2, 3}), policy);
    FixedFormat format({15, -1});
    const testing::StopSeen stop =
        testing::CatchStop([&] { ConvertTableToAscii(t.request, format); });
    EXPECT_EQ(stop.exit_code, 100);
    EXPECT_EQ(stop.out, "");  // the engine writes nothing to the screen
    // Written in place, the header and the first row stay in the file. Nothing of the second row
    // appears, not even the value that could be read.
    if (policy == OutputPolicy::kInPlace) {
      EXPECT_EQ(t.Ascii(), " A,B\r\n  1  2\r\n");
    } else {
      // Neither T1.TXT nor a temporary file may remain.
      EXPECT_EQ(t.Files(), (std::vector<std::string>{"T1.DEF", "T1.TAB"}));
    }
  }
}

TEST(ConvertTableToAscii, RefusalsAskNothingAndCreateNothing) {
  {
    Table t(kDef, "");
    // No file has this name, while the definition is in place, so just one of the two missing
    // flags may be set.
    t.request.data = t.dir.File("T1.DAT");
    FixedFormat format({});
    const TableToAsciiResult r = ConvertTableToAscii(t.request, format);
    EXPECT_EQ(r.outcome, TableToAsciiOutcome::kInputMissing);
    EXPECT_FALSE(r.definition_missing);
    EXPECT_TRUE(r.data_missing);
    EXPECT_EQ(format.asked, 0);
  }
  {
    Table t(kDef, DataBytes({1, 2, 3, 4}));
    // The name differs from T1.TAB in case only and must still count as the same file.
    t.request.ascii = t.dir.File("t1.tab");
    FixedFormat format({});
    const TableToAsciiResult r = ConvertTableToAscii(t.request, format);
    EXPECT_EQ(r.outcome, TableToAsciiOutcome::kInputIsOutput);
    EXPECT_EQ(r.same_file, t.request.data);
    EXPECT_EQ(format.asked, 0);
    // Opening the output for writing would have emptied the data file, so its bytes show that the
    // refusal came first.
    EXPECT_EQ(ReadFileBytes(t.request.data), DataBytes({1, 2, 3, 4}));
  }
}

// Each case gives the dialect as separator, decimal comma and UTF-8, and then the format. Only the
// blank separator pads the columns: 1,5 in 6 characters behind two blanks gives five blanks. The
// other cases use just the decimals of the format.
TEST(ConvertTableToAscii, DialectsWriteTheFormThatTheyRead) {
  static const struct {
    const char* name;
    TableDialect dialect;
    ColumnFormat format;
    const char* text;
  } kCases[] = {
      {"tab", {'\t', false, false}, {8, 2}, "A\tB\r\n1.50\t-2.00\r\n0.25\t0.00\r\n"},
      {"semicolon, decimal comma", {';', true, false}, {15, -1}, "A;B\r\n1,5;-2\r\n0,25;0\r\n"},
      {"blank, decimal comma",
       {' ', true, false},
       {6, 1},
       " A, B\r\n     1,5    -2,0\r\n     0,3     0,0\r\n"},
      {"comma", {',', false, false}, {15, -1}, "A,B\r\n1.5,-2\r\n0.25,0\r\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Table t("Points      2\r\nVariables A, B\r\n", DataBytes({1.5, -2, 0.25, 0}));
    t.request.dialect = c.dialect;
    FixedFormat format(c.format);
    ConvertTableToAscii(t.request, format);
    EXPECT_EQ(t.Ascii(), c.text);
    // With one decimal 0.25 was written as 0,3, so that case cannot give the old values back.
    if (c.format.decimals != 1) {
      // Read back in the same dialect, the table is the same.
      class NoNames final : public AsciiToTableObserver {
        // No names are supplied from here; the header of the text has to provide them.
        std::optional<std::string> NamesForRow(std::string_view, std::uint16_t) override {
          return std::nullopt;
        }
      } observer;
      // The way back writes to T2, so the result cannot be mistaken for the files the test started
      // from.
      const AsciiToTableRequest back{
          t.dir.File("T1.TXT"), t.dir.File("T2.DEF"), t.dir.File("T2.TAB"), c.dialect, {}};
      EXPECT_EQ(ConvertAsciiToTable(back, observer).outcome, AsciiToTableOutcome::kConverted);
      // The four values are exact in binary, so the files can be compared byte for byte.
      EXPECT_EQ(ReadFileBytes(t.dir.File("T2.TAB")), DataBytes({1.5, -2, 0.25, 0}));
      EXPECT_EQ(ReadFileBytes(t.dir.File("T2.DEF")), "Points      2\r\nVariables A,B\r\n");
    }
  }
}

TEST(ConvertTableToAscii, Utf8NamesAreWrittenInUtf8) {
  // The names are in code page 865, where 92 hex is Æ and 9D hex is Ø; in UTF-8 each becomes two
  // bytes. The literal is cut after the first escape because a hex escape runs on over hex digits
  // and would swallow the B.
  Table t(
      "Points      1\r\nVariables \x92"
      "BLE,\x9dL\r\n",
      DataBytes({1, 2}));
  t.request.dialect.utf8 = true;
  FixedFormat format({15, -1});
  ConvertTableToAscii(t.request, format);
  EXPECT_EQ(t.Ascii(),
            " \xc3\x86"
            "BLE,\xc3\x98L\r\n  1  2\r\n");
}

}  // namespace
}  // namespace vamro
