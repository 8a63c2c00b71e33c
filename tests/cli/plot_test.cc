// --plot through the built program: the picture's bytes, the one run beside --to-table, the
// outputs left on failure, a large table read back as XML, and a render by rsvg-convert.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "support/program_runner.h"
#include "reference/xml_check.h"
#include "tables/table_bytes.h"
#include "tables/table_plot.h"
#include "tables/table_plot_test_golden.h"

namespace vamro::testing {
namespace {

// Builds the text of a definition file: a Points line with the count right-aligned in seven
// columns, then the names line, both ended by CR LF. For 25 points the padding is five spaces, for
// 65535 two. The count must have at most seven digits, since 7 - count.size() is unsigned and
// would wrap to a huge length.
std::string Definition(int points, const std::string& names) {
  const std::string count = std::to_string(points);
  return "Points" + std::string(7 - count.size(), ' ') + count + "\r\nVariables " + names + "\r\n";
}

// The table of the golden picture kByNumber: 25 points of a steady, a constant and a falling
// variable.
void PutSteadyAndFalling(const TempDir& dir, const std::string& base) {
  // Values are appended point by point, one six-byte real for each variable in the order of the
  // names line. That makes 25 * 3 = 75 records or 450 bytes, and the wrong-size test below counts
  // on those 75. A runs from 0 to 6, B stays 5 and C falls from -0.5 to -3.5.
  std::string data;
  for (int i = 0; i < 25; ++i)
    data += Real6Bytes(i * 0.25) + Real6Bytes(5) + Real6Bytes(-0.5 - i * 0.125);
  WriteFileBytes(dir.File(base + ".DEF"), Definition(25, "A,B,C"));
  WriteFileBytes(dir.File(base + ".TAB"), data);
}

// Asks the shell whether it finds the tool; command -v ends with status 0 when it does. The name
// goes into the command unquoted, so pass a plain program name.
bool HaveTool(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The table may be named by its bare stem, its data file or its definition file, and the three
// must give the same bytes. A fresh directory for each name keeps a picture of an earlier round
// from standing in for a missing one.
TEST(Plot, WritesTheGoldenPictureForEveryNameOfTheTable) {
  for (const char* name : {"NR", "NR.TAB", "NR.DEF"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    PutSteadyAndFalling(dir, "NR");
    const CliResult r = RunCli(dir.path(), {"--plot", name, "--x", "index"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    // The first two characters are the stem, so a name added to the list must begin with a stem of
    // exactly two characters for this to find its picture.
    const std::string svg = ReadFileBytes(dir.File(std::string(name).substr(0, 2) + ".svg"));
    EXPECT_EQ(svg, golden::kByNumber);
    // The definition, the data and the picture: the run leaves no other file behind.
    EXPECT_EQ(ListDir(dir.path()).size(), 3u);
  }
}

// One run takes two inputs, and only one converts. The status must be 1 for the failed one, while
// the outputs of the other still stand in the output directory.
TEST(Plot, ConvertsAndDrawsInOneRun) {
  TempDir dir;
  WriteFileBytes(dir.File("data.csv"), "tid;x;y\n0;1,5;2\n1;3;-4\n2;2,5;0\n");
  WriteFileBytes(dir.File("row.txt"), "1 2\n3 4\n");
  ::mkdir(dir.File("out").c_str(), 0755);
  const CliResult r = RunCli(dir.path(), {"-t", "--plot", "-d", "semicolon", "-c", "-o", "out",
                                          "-v", "data.csv", "row.txt"});
  EXPECT_EQ(r.exit_code, 1);
  // The file that does not convert gets no picture; the other gets both.
  EXPECT_EQ(ListDir(dir.File("out")),
            (std::vector<std::string>{"data.DEF", "data.TAB", "data.svg"}));
  // The notice comes from -v and shows the path with the platform's separator, hence kSep. The
  // search stops before the byte count, so a change in the drawing does not break this test.
  EXPECT_NE(r.err.find("vamrokonv: out" + kSep + "data.svg: skrevet, "), std::string::npos)
      << r.err;
  const XmlParse xml = ParseXml(ReadFileBytes(dir.File("out/data.svg")));
  ASSERT_TRUE(xml.ok) << xml.error;
  EXPECT_EQ(xml.root.All("g").size(), 2u);  // X and Y over the time TID
  // Two charts of three points each give six circles, so a table this short has its single points
  // marked.
  EXPECT_EQ(xml.root.All("circle").size(), 6u);
}

TEST(Plot, DrawsEveryTableOfASplitInput) {
  // Names too long for one names line: --split writes WIDE_1 and WIDE_2, each with the time.
  std::string csv = "tid";
  // Each name is 14 characters, variabelnavn10 to variabelnavn39. With the separators and the time
  // the names line is 3 + 30 * 15 = 453 characters long, which forces the split. Shorter or fewer
  // names could fit one table and leave no wide_1 and wide_2 to read.
  for (int v = 0; v < 30; ++v) csv += ";variabelnavn" + std::to_string(10 + v);
  csv += "\n";
  for (int r = 0; r < 5; ++r) {
    csv += std::to_string(r);
    // The values only have to be numbers; the test counts charts and does not look at the curves.
    for (int v = 0; v < 30; ++v) csv += ";" + std::to_string(r * v);
    csv += "\n";
  }
  TempDir dir;
  WriteFileBytes(dir.File("wide.csv"), csv);
  const CliResult r = RunCli(dir.path(), {"-t", "--plot", "--split", "-q", "wide.csv"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::size_t charts = 0;
  for (const char* name : {"wide_1", "wide_2"}) {
    SCOPED_TRACE(name);
    const XmlParse xml = ParseXml(ReadFileBytes(dir.File(std::string(name) + ".svg")));
    ASSERT_TRUE(xml.ok) << xml.error;
    // The title names the data file of the part, which shows that each picture was drawn from its
    // own table and not twice from the same one.
    EXPECT_EQ(xml.root.All("title").at(0)->text, std::string(name) + ".TAB");
    // Summed over both pictures, because how many variables land in each part is not fixed here. A
    // time drawn as a curve in both would give 32, a variable lost at the cut 29.
    charts += xml.root.All("g").size();
  }
  EXPECT_EQ(charts, 30u);  // every variable once, the time in neither
}

// The definition asks for 75 records of six bytes. The cases are a file cut to 70 records, a full
// one with three stray bytes, which are no whole record, and one with three records too many.
TEST(Plot, ADataFileOfTheWrongSizeIsRefusedWithTheCountsAndLeavesTheOldPicture) {
  static const struct {
    std::size_t keep;      // bytes of the data file kept
    std::string extra;     // bytes put behind them
    const char* message;   // what --to-ascii says of the same file
  } kCases[] = {
      {6 * 70, "", "70 poster"},
      {6 * 75, "abc", "75 poster"},
      {6 * 75, std::string(6 * 3, '\0'), "78 poster"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.message);
    TempDir dir;
    PutSteadyAndFalling(dir, "T1");
    // The old content is read in full before the file is written again, as the argument is
    // evaluated before the call. Cutting first and appending afterwards lets one line make short
    // and long files alike.
    WriteFileBytes(dir.File("T1.TAB"), ReadFileBytes(dir.File("T1.TAB")).substr(0, c.keep) + c.extra);
    WriteFileBytes(dir.File("T1.svg"), "old");
    // With --overwrite the old picture could be replaced, so its survival comes from the refusal
    // and not from the rule that existing files are kept.
    const CliResult r = RunCli(dir.path(), {"--plot", "--overwrite", "T1"});
    EXPECT_EQ(r.exit_code, 1);
    // The same broken table is read by the other command, with --stdout so that no text file turns
    // up in the directory listing below. The two error outputs must agree byte for byte.
    const CliResult ascii = RunCli(dir.path(), {"--to-ascii", "--stdout", "T1"});
    EXPECT_EQ(ascii.exit_code, 1);
    EXPECT_EQ(r.err, ascii.err);
    EXPECT_NE(r.err.find("vamrokonv: T1.TAB: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(ReadFileBytes(dir.File("T1.svg")), "old");
    EXPECT_EQ(ListDir(dir.path()), (std::vector<std::string>{"T1.DEF", "T1.TAB", "T1.svg"}));
  }
}

TEST(Plot, CommasBeforeTheKeywordAreVariablesForEveryReader) {
  // "x,y,z,Variables A,B" is five variables: 2 points are 10 records, for --plot as for
  // --to-ascii and --info.
  TempDir dir;
  WriteFileBytes(dir.File("T.DEF"), "Points 2\r\nx,y,z,Variables A,B\r\n");
  std::string data;
  for (int i = 0; i < 10; ++i) data += Real6Bytes(i + 0.5);
  // Four records are just what 2 points of A and B alone would need. A reader that dropped the
  // names before the keyword would accept this file, so only a count of five variables makes it
  // fail.
  WriteFileBytes(dir.File("T.TAB"), data.substr(0, 6 * 4));
  for (const char* command : {"--plot", "--to-ascii", "--info"}) {
    SCOPED_TRACE(command);
    const CliResult r = RunCli(dir.path(), {command, "T"});
    EXPECT_EQ(r.exit_code, 1);
    // The message must hold the expected count, 2 * 5 = 10.
    EXPECT_NE(r.err.find("10"), std::string::npos) << r.err;
  }
  // With the full 60 bytes the same definition is accepted, so the errors above were about the
  // size and not about the odd names line.
  WriteFileBytes(dir.File("T.TAB"), data);
  const CliResult r = RunCli(dir.path(), {"--plot", "T"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const XmlParse xml = ParseXml(ReadFileBytes(dir.File("T.svg")));
  ASSERT_TRUE(xml.ok) << xml.error;
}

TEST(Plot, AnExistingPictureIsKeptWithoutOverwrite) {
  static const struct {
    std::vector<std::string> args;
    int exit_code;
    const char* svg;  // T1.svg afterwards ("" for the new picture)
  } kCases[] = {
      {{"--plot", "T1"}, 1, "old"},
      {{"-t", "--plot", "T1.txt"}, 1, "old"},
      {{"--plot", "--overwrite", "T1"}, 0, ""},
      {{"-t", "--plot", "--overwrite", "T1.txt"}, 0, ""},
  };
  // The table is made by a first run, so that --plot alone has something to draw. The old picture
  // is put there after that run and is the file in the way.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args[1]);
    TempDir dir;
    WriteFileBytes(dir.File("T1.txt"), "t x\n0 1\n1 2\n");
    ASSERT_EQ(RunCli(dir.path(), {"-t", "T1.txt"}).exit_code, 0);
    const std::string table = ReadFileBytes(dir.File("T1.TAB"));
    WriteFileBytes(dir.File("T1.svg"), "old");
    const CliResult r = RunCli(dir.path(), c.args);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    const std::string svg = ReadFileBytes(dir.File("T1.svg"));
    // An empty svg field stands for a new picture, whose exact bytes are not compared; it only has
    // to parse as XML, which the text "old" does not.
    if (*c.svg != 0) {
      EXPECT_EQ(svg, c.svg);
      EXPECT_NE(r.err.find("vamrokonv: T1.svg: "), std::string::npos) << r.err;
    } else {
      EXPECT_TRUE(ParseXml(svg).ok);
    }
    // Holds in all four cases: a refused run leaves the data file as it was, and converting the
    // same input again gives the same bytes.
    EXPECT_EQ(ReadFileBytes(dir.File("T1.TAB")), table);
  }
}

TEST(Plot, RefusesWhatWouldWriteOnePictureTwiceOrReplaceAnInput) {
  static const struct {
    std::vector<std::string> args;
    const char* error;
  } kCases[] = {
      // Two tables (T1.DAT shares T1's definition file) that would draw one picture; the
      // same table named twice is drawn once (CommandLine.AnInputNamedTwiceIsTakenOnce).
      {{"--plot", "T1", "T1.DAT"}, "vamrokonv: T1.DAT: giver de samme uddata som 'T1'"},
      {{"--plot", "--x", "first", "T1", "nope"}, "vamrokonv: nope.DEF: filen findes ikke"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.error);
    TempDir dir;
    PutSteadyAndFalling(dir, "T1");
    // A byte copy under another extension. Both data files fit T1.DEF, so the clash over T1.svg is
    // the only reason to refuse them.
    WriteFileBytes(dir.File("T1.DAT"), ReadFileBytes(dir.File("T1.TAB")));
    const CliResult r = RunCli(dir.path(), c.args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
  }
}

// A table of a count column that goes back and forth, a growing and a falling variable.
void PutCountTable(const TempDir& dir, const std::string& base) {
  // The count column starts 0, 7, 3, 10, 6, so it cannot serve as a rising axis. The second column
  // doubles from 1 to 2048 and starts again every twelve points. The third falls from 100 to -1.5,
  // so --log also meets values that have no logarithm, there and at the zeros of the first column.
  std::string data;
  for (int i = 0; i < 30; ++i)
    data += Real6Bytes((i * 7) % 11) + Real6Bytes(1 << (i % 12)) + Real6Bytes(100 - i * 3.5);
  WriteFileBytes(dir.File(base + ".DEF"), Definition(30, "ANTAL,VAEKST,FALD"));
  WriteFileBytes(dir.File(base + ".TAB"), data);
}

// Every text inside the picture by the width table, and a render by rsvg-convert of its size.
void ExpectTextsInsideAndRenders(const TempDir& dir, const std::string& svg_name) {
  // An ASSERT in this helper leaves only the helper, not the test that called it. The caller goes
  // on, with the failure recorded.
  const std::string svg = ReadFileBytes(dir.File(svg_name));
  const XmlParse xml = ParseXml(svg);
  ASSERT_TRUE(xml.ok) << xml.error;
  const double width = std::stod(xml.root.Attribute("width"));
  for (const XmlElement* t : xml.root.All("text")) {
    const std::string size_text = t->Attribute("font-size");
    // A text without a font-size of its own is measured at 11. This must follow the size the
    // picture sets for its texts, or the widths below come out wrong.
    const double size = size_text.empty() ? 11 : std::stod(size_text);
    const double w = PlotTextWidth(t->text, size, t->Attribute("font-weight") == "bold");
    const double x = std::stod(t->Attribute("x"));
    const std::string anchor = t->Attribute("text-anchor");
    // The anchor says which part of the text x stands for. With x = 100 and a width of 40 the left
    // edge is at 60 for end, 80 for middle and 100 for start.
    const double left = anchor == "end" ? x - w : anchor == "middle" ? x - w / 2 : x;
    EXPECT_GE(left, 0) << t->text;
    EXPECT_LE(left + w, width) << t->text;
  }
  // Without the tool the render is left out quietly, and the checks of the widths still count.
  // With it, render.png is added to the directory, so list the directory before calling this.
  if (!HaveTool("rsvg-convert")) return;
  const std::string command =
      "rsvg-convert -o '" + dir.File("render.png") + "' '" + dir.File(svg_name) + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(Plot, TheChoicesOfThePicture) {
  // The variable used as axis gets no chart: three charts against the point number, two when a
  // variable is the axis. With --overlay the curves share one chart, hence one g element with two
  // polylines.
  static const struct {
    std::vector<std::string> args;
    std::size_t charts;     // g elements
    std::size_t polylines;
    std::vector<std::string> texts;  // texts the picture holds
    const char* notice;              // in the error output ("" for none)
    const char* width;               // of the picture ("" for any)
  } kCases[] = {
      // The count column goes back and forth: drawn against the point number, with a notice.
      {{"--plot", "T"}, 3, 3, {"Punkt nr.", "ANTAL"},
       "vamrokonv: T.TAB: den f\xC3\xB8rste variabel (ANTAL) g\xC3\xA5r frem og tilbage", ""},
      {{"--plot", "-q", "T"}, 3, 3, {"Punkt nr."}, "", ""},
      {{"--plot", "--x", "first", "T"}, 2, 2, {"ANTAL", "VAEKST", "FALD"}, "", ""},
      {{"--plot", "--x", "fald", "T"}, 2, 2, {"FALD", "ANTAL", "VAEKST"}, "", ""},
      {{"--plot", "--x", "index", "--columns", "3,VAEKST", "T"}, 2, 2, {"FALD", "VAEKST"}, "", ""},
      {{"--plot", "--x", "index", "--columns", "2-3", "--overlay", "T"}, 1, 2,
       {"VAEKST", "FALD"}, "", ""},
      {{"--plot", "--x", "index", "--log", "T"}, 3, 3, {"1000", "10", "1"}, "", ""},
      {{"--plot", "--x", "index", "--size", "900x60", "T"}, 3, 3, {"Punkt nr."}, "", ""},
  };
  for (const auto& c : kCases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    TempDir dir;
    PutCountTable(dir, "T");
    const CliResult r = RunCli(dir.path(), c.args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // No expected notice means that the error output must be empty, not merely that the notice is
    // absent. This is what shows that -q silences it and that a chosen axis gives none.
    if (*c.notice == 0) {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_NE(r.err.find(c.notice), std::string::npos) << r.err;
    }
    const XmlParse xml = ParseXml(ReadFileBytes(dir.File("T.svg")));
    ASSERT_TRUE(xml.ok) << xml.error;
    EXPECT_EQ(xml.root.All("g").size(), c.charts);
    EXPECT_EQ(xml.root.All("polyline").size(), c.polylines);
    std::vector<std::string> texts;
    for (const XmlElement* t : xml.root.All("text")) texts.push_back(t->text);
    // Whole texts are compared, so "1" is not met by "10". Their order is free, and the picture
    // may hold others.
    for (const std::string& text : c.texts)
      EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    ExpectTextsInsideAndRenders(dir, "T.svg");
  }
}

// A first variable with a single value would put all points on one vertical line, so the point
// number takes its place and a notice says so. With --x first the user has asked for it, and the
// constant axis is drawn without a word.
TEST(Plot, AConstantFirstVariableIsNotTheAxisUnlessAskedFor) {
  static const struct {
    std::vector<std::string> args;
    const char* caption;
    const char* notice;  // "" for none
  } kCases[] = {
      {{"--plot", "K"}, "Punkt nr.",
       "vamrokonv: K.TAB: den f\xC3\xB8rste variabel (STATION) har samme v\xC3\xA6rdi i alle "
       "punkter, s\xC3\xA5 kurverne er tegnet mod punktnummeret"},
      {{"--plot", "-q", "K"}, "Punkt nr.", ""},
      {{"--plot", "--x", "first", "K"}, "STATION", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args[1]);
    TempDir dir;
    std::string data;
    for (int i = 0; i < 30; ++i) data += Real6Bytes(14) + Real6Bytes(i % 7);
    WriteFileBytes(dir.File("K.DEF"), Definition(30, "STATION,V"));
    WriteFileBytes(dir.File("K.TAB"), data);
    const CliResult r = RunCli(dir.path(), c.args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    if (*c.notice == 0) {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_NE(r.err.find(c.notice), std::string::npos) << r.err;
    }
    const XmlParse xml = ParseXml(ReadFileBytes(dir.File("K.svg")));
    ASSERT_TRUE(xml.ok) << xml.error;
    // The caption of the axis is taken to be the last text in the picture. A text drawn after it
    // would break this check, though the caption were right.
    EXPECT_EQ(xml.root.All("text").back()->text, c.caption);
  }
}

TEST(Plot, TheSizeIsTheChartsPlotArea) {
  TempDir dir;
  PutCountTable(dir, "T");
  // Three variables with the first as axis leave two charts, which gives the count of frames
  // below.
  ASSERT_EQ(RunCli(dir.path(), {"--plot", "--x", "first", "--size", "900x60", "T"}).exit_code, 0);
  const XmlParse xml = ParseXml(ReadFileBytes(dir.File("T.svg")));
  ASSERT_TRUE(xml.ok) << xml.error;
  const auto frames = xml.root.All("rect");
  ASSERT_EQ(frames.size(), 3u);  // the page and two frames
  EXPECT_EQ(frames[1]->Attribute("width"), "912");  // 900 and the margin of 6 at both ends
  // The margin is added at the ends only, so the height is the one asked for.
  EXPECT_EQ(frames[1]->Attribute("height"), "60");
}

// Status 2 is for values that are wrong whatever the table holds, status 1 for names and numbers
// that have to be looked up in it. In "2,9" the 2 is good, but one bad column stops the whole
// picture.
TEST(Plot, MistakesInTheChoicesAreReported) {
  static const struct {
    std::vector<std::string> args;
    int exit_code;
    const char* error;
  } kCases[] = {
      {{"--plot", "--x", "nope", "T"}, 1,
       "vamrokonv: T.DEF: --x: 'nope' er ikke en variabel i tabellen"},
      {{"--plot", "--columns", "2,9", "T"}, 1,
       "vamrokonv: T.DEF: --columns: '9' er ikke en variabel i tabellen"},
      {{"--plot", "--size", "10x10", "T"}, 2, "--size: '10x10' er ikke en st"},
      {{"--plot", "--size", "800", "T"}, 2, "--size: '800' er ikke en st"},
      {{"--plot", "--time-origin", "i morgen", "T"}, 2,
       "vamrokonv: --time-origin: 'i morgen' er ikke en dato"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.error);
    TempDir dir;
    PutCountTable(dir, "T");
    const CliResult r = RunCli(dir.path(), c.args);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    // No T.svg, not even an empty or partly written one.
    EXPECT_EQ(ListDir(dir.path()), (std::vector<std::string>{"T.DEF", "T.TAB"}));
  }
}

TEST(Plot, ADateAxisFromTheOriginOfTheTableOrOfTheOption) {
  // -t --plot of a table with a date column: the origin that the reader found.
  TempDir dir;
  std::string csv = "dato;antal\n";
  // February stops at 28 although 2020 has a 29th, so the dates have a gap: counted from the first
  // date, 28 February is day 27 and 1 March day 29. The last of the 59 rows is day 59.
  for (int day = 1; day <= 28; ++day) csv += "2020-02-" + std::string(day < 10 ? "0" : "") +
                                             std::to_string(day) + ";" + std::to_string(day * day) + "\n";
  for (int day = 1; day <= 31; ++day) csv += "2020-03-" + std::string(day < 10 ? "0" : "") +
                                             std::to_string(day) + ";" + std::to_string(day) + "\n";
  WriteFileBytes(dir.File("smitte.csv"), csv);
  const CliResult r = RunCli(dir.path(), {"-t", "--plot", "-q", "smitte.csv"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Returns copies of the texts, because the elements belong to the parse, which ends with the
  // call. It uses EXPECT since ASSERT cannot stand in a function that returns a value; a failed
  // parse is recorded and the search that follows fails too.
  const auto texts_of = [&](const std::string& name) {
    std::vector<std::string> texts;
    const XmlParse xml = ParseXml(ReadFileBytes(dir.File(name)));
    EXPECT_TRUE(xml.ok) << xml.error;
    for (const XmlElement* t : xml.root.All("text")) texts.push_back(t->text);
    return texts;
  };
  std::vector<std::string> texts = texts_of("smitte.svg");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "DATO (dage fra 2020-02-01)"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "24. feb"), texts.end());  // every other Monday
  ExpectTextsInsideAndRenders(dir, "smitte.svg");

  // The stored table knows no origin: --time-origin gives it.
  ASSERT_EQ(RunCli(dir.path(), {"--plot", "--overwrite", "--time-origin", "2021-01-01", "smitte"})
                .exit_code,
            0);
  texts = texts_of("smitte.svg");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "DATO (dage fra 2021-01-01)"), texts.end());
  // The same day numbers counted from another origin: 25 January 2021 is day 24, again a Monday.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "25. jan"), texts.end());
  // Without it, days are numbers.
  ASSERT_EQ(RunCli(dir.path(), {"--plot", "--overwrite", "smitte"}).exit_code, 0);
  texts = texts_of("smitte.svg");
  // The caption must be the bare name. A text such as "DATO (dage fra ...)" is not equal to it, so
  // an origin left over from an earlier run would be caught.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "DATO"), texts.end());
}

// The largest legal table of 20 variables, values of random size and sign.
void PutLargeTable(const TempDir& dir) {
  constexpr int kPoints = 65535, kVariables = 20;
  std::string names = "TID";
  for (int v = 1; v < kVariables; ++v) names += ",V" + std::to_string(v);
  std::string data;
  // 65535 * 20 * 6 = 7,864,200 bytes, reserved at once so that the string does not grow and copy
  // itself on the way.
  data.reserve(std::size_t{kPoints} * kVariables * 6);
  // A fixed seed gives the same table in each run, so a failure can be repeated. The step below
  // relies on unsigned arithmetic wrapping at 32 bits.
  std::uint32_t seed = 2026;
  for (int p = 0; p < kPoints; ++p) {
    data += Real6Bytes(p / 8.0);
    for (int v = 1; v < kVariables; ++v) {
      seed = seed * 1664525u + 1013904223u;
      // The top 20 bits give 0 to 1048575, and taking away 1 << 19 centres them on zero: -524288
      // to 524287. The next line scales them by 1/64 when v % 8 is 0 and up to 2 when it is 7, so
      // the charts need quite different value axes.
      const double unit = static_cast<double>(static_cast<std::int32_t>(seed >> 12) - (1 << 19));
      data += Real6Bytes(unit * (1 << (v % 8)) / 64);
    }
  }
  WriteFileBytes(dir.File("STOR.DEF"), Definition(kPoints, names));
  WriteFileBytes(dir.File("STOR.TAB"), data);
}

TEST(Plot, TheLargestTableIsSmallValidXmlWithOneReducedChartPerVariable) {
  TempDir dir;
  PutLargeTable(dir);
  const CliResult r = RunCli(dir.path(), {"--plot", "STOR"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string svg = ReadFileBytes(dir.File("STOR.svg"));
  // 2 MiB, about a quarter of the data file. Drawing all 65535 points of 19 curves would go far
  // beyond it.
  EXPECT_LT(svg.size(), 2u << 20);
  const XmlParse xml = ParseXml(svg);
  ASSERT_TRUE(xml.ok) << xml.error;
  const auto charts = xml.root.All("g");
  ASSERT_EQ(charts.size(), 19u);
  for (std::size_t c = 0; c < charts.size(); ++c) {
    SCOPED_TRACE(c);
    ASSERT_FALSE(charts[c]->children.empty());
    // The charts stand in the order of the names line. TID is the axis, so chart 0 is V1 and chart
    // 18 is V19.
    EXPECT_EQ(charts[c]->children[0].text, "V" + std::to_string(c + 1));
    const auto lines = charts[c]->All("polyline");
    ASSERT_EQ(lines.size(), 1u);
    const std::string& points = lines[0]->Attribute("points");
    // The points are separated by single spaces, so their number is the spaces plus one.
    const auto drawn = static_cast<std::size_t>(std::count(points.begin(), points.end(), ' ') + 1);
    EXPECT_LE(drawn, 1920u);  // four per pixel column
    // The lower bound guards against the opposite mistake, a curve thinned so far that its swings
    // are lost.
    EXPECT_GT(drawn, 1000u);
  }
  // Comes last so that the checks above run on each machine. Without xmllint the test is reported
  // as skipped, but a failure already recorded still counts.
  if (!HaveTool("xmllint")) GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
  EXPECT_EQ(std::system(("xmllint --noout '" + dir.File("STOR.svg") + "'").c_str()), 0);
}

TEST(Plot, RsvgConvertRendersAPictureThatIsNotBlank) {
  if (!HaveTool("rsvg-convert")) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
  TempDir dir;
  PutSteadyAndFalling(dir, "T1");
  ASSERT_EQ(RunCli(dir.path(), {"--plot", "T1"}).exit_code, 0);
  // A white page of the same size, as a blank render would be.
  const std::string svg = ReadFileBytes(dir.File("T1.svg"));
  const XmlParse xml = ParseXml(svg);
  ASSERT_TRUE(xml.ok) << xml.error;
  const std::string w = xml.root.Attribute("width"), h = xml.root.Attribute("height");
  // The blank page takes its size from the real picture. Otherwise the two file sizes compared at
  // the end would differ for the size of the image alone.
  WriteFileBytes(dir.File("blank.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w +
                                            "\" height=\"" + h + "\"><rect width=\"" + w +
                                            "\" height=\"" + h + "\" fill=\"#fff\"/></svg>\n");
  for (const char* name : {"T1", "blank"}) {
    const std::string command = "rsvg-convert -o '" + dir.File(std::string(name) + ".png") + "' '" +
                                dir.File(std::string(name) + ".svg") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  const std::string png = ReadFileBytes(dir.File("T1.png"));
  const std::string blank = ReadFileBytes(dir.File("blank.png"));
  // The fixed eight bytes that open a PNG file. The offsets used below hold only for that format.
  ASSERT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
  // The width and height in the header are the SVG's.
  const auto be32 = [&png](std::size_t at) {
    // Reads four bytes, highest first, and returns the number in decimal to compare with the SVG's
    // attribute. 00 00 02 58 gives "600". The cast to unsigned char comes first because a plain
    // char may be signed, and a byte from 0x80 up would then fill the higher bits with ones.
    return std::to_string(static_cast<std::uint32_t>(static_cast<unsigned char>(png[at])) << 24 |
                          static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 1]))
                              << 16 |
                          static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 2])) << 8 |
                          static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 3])));
  };
  // The width is at byte 16, after the signature and the length and type of the first chunk, and
  // the height follows at 20. The comparison is of text, so the SVG must give its size as whole
  // numbers without a unit.
  EXPECT_EQ(be32(16), w);
  EXPECT_EQ(be32(20), h);
  // Lines and letters do not compress as a white page does.
  EXPECT_GT(png.size(), 4 * blank.size());
}

}  // namespace
}  // namespace vamro::testing
