/*
 * Tests ConvertTableToSvg on real files in a temporary directory, one fresh Table for each run.
 * The expected picture comes from DrawPlot itself, fed with the same points from memory, so these
 * tests check the way from file to picture and not the drawing. The other tests cover refusals and
 * stops, and look at the directory listing and at an older file under the output's name to see
 * that nothing was left behind or overwritten.
 */
#include "tables/table_to_svg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime.h"
#include "support/program_runner.h"
#include "tables/table_bytes.h"
#include "tables/table_plot.h"

namespace vamro {
namespace {

using testing::DataBytes;
using testing::ListDir;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// The same points in memory, for the picture the files must give.
class Points final : public PlotRows {
 public:
  // The values lie point after point, three to each.
  explicit Points(std::vector<double> values) : values_(std::move(values)) {}
  void Rewind() override { next_ = 0; }
  // Every table here has 3 variables.
  void Read(Real6* values) override {
    // Goes through Real6 as the file's values do, so both pictures start from the same rounded
    // numbers.
    for (std::size_t i = 0; i < 3; ++i) DoubleToReal6(values_[next_ * 3 + i], values[i]);
    ++next_;
  }

 private:
  std::vector<double> values_;
  std::size_t next_ = 0;
};

class Text final : public PlotSink {
 public:
  void Write(std::string_view text) override { svg += text; }
  std::string svg;
};

// Writes both inputs and prepares a request for them. Fields not named in the request keep their
// defaults, so the record check is on unless a test turns it off.
struct Table {
  TempDir dir;
  TableToSvgRequest request;
  Table(std::string_view definition, std::string_view data) {
    WriteFileBytes(dir.File("T1.DEF"), definition);
    WriteFileBytes(dir.File("T1.TAB"), data);
    request = {dir.File("T1.DEF"), dir.File("T1.TAB"), dir.File("T1.svg"), "T1.TAB"};
  }
};

constexpr char kDefinition[] = "Points     25\r\nVariables T,X,Y\r\n";

// Point p holds p, its square and -p, matching T, X and Y: point 3 is 3, 9, -3. This gives the 75
// values that kDefinition asks for.
std::vector<double> Values() {
  std::vector<double> v;
  for (int p = 0; p < 25; ++p) {
    v.push_back(p);
    v.push_back(p * p);
    v.push_back(-p);
  }
  return v;
}

std::string ValueBytes() {
  std::string bytes;
  for (const double v : Values()) bytes += testing::Real6Bytes(v);
  return bytes;
}

TEST(ConvertTableToSvg, DrawsTheTableAsFromMemory) {
  // The two axes differ in how the data is read: a variable as axis needs a second pass, so the
  // first round also covers going back to the start of the files.
  for (const PlotAxis axis : {PlotAxis::kFirstVariable, PlotAxis::kIndex}) {
    Table t(kDefinition, ValueBytes());
    t.request.axis = axis;
    const TableToSvgResult result = ConvertTableToSvg(t.request);
    EXPECT_EQ(result.outcome, TableToSvgOutcome::kDrawn);
    EXPECT_EQ(result.points, 25);
    EXPECT_EQ(result.columns, 3);
    Points points(Values());
    Text expected;
    DrawPlot({"T1.TAB", {"T", "X", "Y"}, 25, axis}, points, expected);
    EXPECT_EQ(ReadFileBytes(t.request.svg), expected.svg);
    // The exact listing shows that no temporary file remains.
    EXPECT_EQ(ListDir(t.dir.path()), (std::vector<std::string>{"T1.DEF", "T1.TAB", "T1.svg"}));
  }
}

// A file under the picture's name (in any spelling) is replaced only when the request allows it.
TEST(ConvertTableToSvg, AFileThereIsReplacedOnlyWhenAllowed) {
  struct Case {
    CommitMode commit;
    const char* there;
    TableToSvgOutcome outcome;
    bool kept;
  };
  // The second case differs from the output's name only in case and must still count as the same
  // file.
  for (const Case& c : {Case{CommitMode::kNeverReplace, "T1.svg", TableToSvgOutcome::kOutputExists,
                             true},
                        Case{CommitMode::kNeverReplace, "t1.SVG", TableToSvgOutcome::kOutputExists,
                             true},
                        Case{CommitMode::kMayReplace, "T1.svg", TableToSvgOutcome::kDrawn, false}}) {
    SCOPED_TRACE(c.there);
    Table t(kDefinition, ValueBytes());
    t.request.commit = c.commit;
    WriteFileBytes(t.dir.File(c.there), "old");
    EXPECT_EQ(ConvertTableToSvg(t.request).outcome, c.outcome);
    // True when the old content is still there, whichever name it was written under.
    EXPECT_EQ(ReadFileBytes(t.dir.File(c.there)) == "old", c.kept);
    EXPECT_EQ(ListDir(t.dir.path()), (std::vector<std::string>{"T1.DEF", "T1.TAB", c.there}));
  }
}

TEST(ConvertTableToSvg, RefusesADataFileOfTheWrongSizeWithItsCounts) {
  static const struct {
    const char* definition;
    std::string data;
    // A record is 6 bytes. The 9 bytes of "left over" make one more whole record and 3 bytes,
    // hence 76 and 3 against the expected 75.
    std::uint64_t records, partial, expected;
  } kCases[] = {
      {kDefinition, ValueBytes().substr(0, 6 * 74), 74, 0, 75},
      {kDefinition, ValueBytes() + "left over", 76, 3, 75},
      {kDefinition, ValueBytes() + ValueBytes(), 150, 0, 75},
      // Commas before the keyword are variables too: 2 points of 5 variables.
      {"Points 2\r\nx,y,z,Variables A,B\r\n", testing::Real6Bytes(1) + testing::Real6Bytes(2) +
                                                   testing::Real6Bytes(3) + testing::Real6Bytes(4),
       4, 0, 10},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.records);
    Table t(c.definition, c.data);
    // An older picture must survive a refusal unchanged.
    WriteFileBytes(t.request.svg, "old");
    const TableToSvgResult result = ConvertTableToSvg(t.request);
    EXPECT_EQ(result.outcome, TableToSvgOutcome::kRecordsMismatch);
    EXPECT_EQ(result.records, c.records);
    EXPECT_EQ(result.partial_bytes, c.partial);
    EXPECT_EQ(result.expected, c.expected);
    EXPECT_EQ(ReadFileBytes(t.request.svg), "old");
    EXPECT_EQ(ListDir(t.dir.path()), (std::vector<std::string>{"T1.DEF", "T1.TAB", "T1.svg"}));
  }
}

TEST(ConvertTableToSvg, NamesBeforeTheKeywordAreColumnsOfTheirOwn) {
  // Five records a point: the row holds five values whatever the names behind the keyword.
  std::string data;
  // Two points of five variables need ten records, so the record check passes.
  for (int i = 0; i < 10; ++i) data += testing::Real6Bytes(i);
  Table t("Points 2\r\nx,y,z,Variables A,B\r\n", data);
  const TableToSvgResult result = ConvertTableToSvg(t.request);
  ASSERT_EQ(result.outcome, TableToSvgOutcome::kDrawn);
  EXPECT_EQ(result.columns, 5);
  const std::string svg = ReadFileBytes(t.request.svg);
  // The fifth column has no name to show and is labelled by its number.
  EXPECT_NE(svg.find(">(variabel 5)<"), std::string::npos) << svg;
}

TEST(ConvertTableToSvg, AShortDataFileLeavesNoPicture) {
  // The record check off: the read that finds the end stops the program.
  Table t(kDefinition, ValueBytes().substr(0, 6 * 74));
  // With 74 of 75 records, the last point lacks its third value, so the stop comes when the
  // drawing has already begun.
  t.request.exact_records = false;
  WriteFileBytes(t.request.svg, "old");
  try {
    ConvertTableToSvg(t.request);
    // Reached only if the conversion returns; without it a missing stop would go unnoticed.
    ADD_FAILURE() << "no stop";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.exit_code, 100);
  }
  EXPECT_EQ(ReadFileBytes(t.request.svg), "old");
  EXPECT_EQ(ListDir(t.dir.path()), (std::vector<std::string>{"T1.DEF", "T1.TAB", "T1.svg"}));
}

TEST(ConvertTableToSvg, RefusesMissingInputsAndAnOutputThatIsAnInput) {
  {
    Table t(kDefinition, ValueBytes());
    t.request.data = t.dir.File("NONE.TAB");
    const TableToSvgResult result = ConvertTableToSvg(t.request);
    EXPECT_EQ(result.outcome, TableToSvgOutcome::kInputMissing);
    EXPECT_EQ(result.definition_error, 0);
    // 2 is what the open reports for a file that is not there; the definition was opened and
    // reports 0.
    EXPECT_EQ(result.data_error, 2);
    EXPECT_EQ(ListDir(t.dir.path()), (std::vector<std::string>{"T1.DEF", "T1.TAB"}));
  }
  {
    Table t(kDefinition, ValueBytes());
    // Another spelling of the data file's name must be recognised as the same file, and same_file
    // then gives the input as the request spelled it.
    t.request.svg = t.dir.File("t1.tab");
    const TableToSvgResult result = ConvertTableToSvg(t.request);
    EXPECT_EQ(result.outcome, TableToSvgOutcome::kInputIsOutput);
    EXPECT_EQ(result.same_file, t.request.data);
    // The data must be unchanged, which shows that the refusal came before the output was created.
    EXPECT_EQ(ReadFileBytes(t.dir.File("T1.TAB")), ValueBytes());
  }
}

}  // namespace
}  // namespace vamro
