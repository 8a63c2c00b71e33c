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
#include "tables/table_plot_test_golden.h"

namespace vamro::testing {
namespace {

std::string Definition(int points, const std::string& names) {
  const std::string count = std::to_string(points);
  return "Points" + std::string(7 - count.size(), ' ') + count + "\r\nVariables " + names + "\r\n";
}

// The table of the golden picture kByNumber: 25 points of a steady, a constant and a falling
// variable.
void PutSteadyAndFalling(const TempDir& dir, const std::string& base) {
  std::string data;
  for (int i = 0; i < 25; ++i)
    data += Real6Bytes(i * 0.25) + Real6Bytes(5) + Real6Bytes(-0.5 - i * 0.125);
  WriteFileBytes(dir.File(base + ".DEF"), Definition(25, "A,B,C"));
  WriteFileBytes(dir.File(base + ".TAB"), data);
}

bool HaveTool(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(Plot, WritesTheGoldenPictureForEveryNameOfTheTable) {
  for (const char* name : {"NR", "NR.TAB", "NR.DEF"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    PutSteadyAndFalling(dir, "NR");
    const CliResult r = RunCli(dir.path(), {"--plot", name, "--x", "index"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    const std::string svg = ReadFileBytes(dir.File(std::string(name).substr(0, 2) + ".svg"));
    EXPECT_EQ(svg, golden::kByNumber);
    EXPECT_EQ(ListDir(dir.path()).size(), 3u);
  }
}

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
  EXPECT_NE(r.err.find("vamrokonv: out" + kSep + "data.svg: skrevet, "), std::string::npos)
      << r.err;
  const XmlParse xml = ParseXml(ReadFileBytes(dir.File("out/data.svg")));
  ASSERT_TRUE(xml.ok) << xml.error;
  EXPECT_EQ(xml.root.All("g").size(), 2u);  // X and Y over the time TID
  EXPECT_EQ(xml.root.All("circle").size(), 6u);
}

TEST(Plot, DrawsEveryTableOfASplitInput) {
  // Names too long for one names line: --split writes WIDE_1 and WIDE_2, each with the time.
  std::string csv = "tid";
  for (int v = 0; v < 30; ++v) csv += ";variabelnavn" + std::to_string(10 + v);
  csv += "\n";
  for (int r = 0; r < 5; ++r) {
    csv += std::to_string(r);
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
    EXPECT_EQ(xml.root.All("title").at(0)->text, std::string(name) + ".TAB");
    charts += xml.root.All("g").size();
  }
  EXPECT_EQ(charts, 30u);  // every variable once, the time in neither
}

TEST(Plot, AFailedPictureLeavesTheOldOneAndNoTemporaryFile) {
  TempDir dir;
  PutSteadyAndFalling(dir, "T1");
  WriteFileBytes(dir.File("T1.TAB"), ReadFileBytes(dir.File("T1.TAB")).substr(0, 6 * 70));
  WriteFileBytes(dir.File("T1.svg"), "old");
  const CliResult r = RunCli(dir.path(), {"--plot", "--overwrite", "T1"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("vamrokonv: T1.TAB: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("100)"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFileBytes(dir.File("T1.svg")), "old");
  EXPECT_EQ(ListDir(dir.path()), (std::vector<std::string>{"T1.DEF", "T1.TAB", "T1.svg"}));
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
    if (*c.svg != 0) {
      EXPECT_EQ(svg, c.svg);
      EXPECT_NE(r.err.find("vamrokonv: T1.svg: "), std::string::npos) << r.err;
    } else {
      EXPECT_TRUE(ParseXml(svg).ok);
    }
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
    WriteFileBytes(dir.File("T1.DAT"), ReadFileBytes(dir.File("T1.TAB")));
    const CliResult r = RunCli(dir.path(), c.args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
  }
}

// The largest legal table of 20 variables, values of random size and sign.
void PutLargeTable(const TempDir& dir) {
  constexpr int kPoints = 65535, kVariables = 20;
  std::string names = "TID";
  for (int v = 1; v < kVariables; ++v) names += ",V" + std::to_string(v);
  std::string data;
  data.reserve(std::size_t{kPoints} * kVariables * 6);
  std::uint32_t seed = 2026;
  for (int p = 0; p < kPoints; ++p) {
    data += Real6Bytes(p / 8.0);
    for (int v = 1; v < kVariables; ++v) {
      seed = seed * 1664525u + 1013904223u;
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
  EXPECT_LT(svg.size(), 2u << 20);
  const XmlParse xml = ParseXml(svg);
  ASSERT_TRUE(xml.ok) << xml.error;
  const auto charts = xml.root.All("g");
  ASSERT_EQ(charts.size(), 19u);
  for (std::size_t c = 0; c < charts.size(); ++c) {
    SCOPED_TRACE(c);
    ASSERT_FALSE(charts[c]->children.empty());
    EXPECT_EQ(charts[c]->children[0].text, "V" + std::to_string(c + 1));
    const auto lines = charts[c]->All("polyline");
    ASSERT_EQ(lines.size(), 1u);
    const std::string& points = lines[0]->Attribute("points");
    const auto drawn = static_cast<std::size_t>(std::count(points.begin(), points.end(), ' ') + 1);
    EXPECT_LE(drawn, 1920u);  // four per pixel column
    EXPECT_GT(drawn, 1000u);
  }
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
  ASSERT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
  // The width and height in the header are the SVG's.
  const auto be32 = [&png](std::size_t at) {
    return std::to_string(static_cast<std::uint32_t>(static_cast<unsigned char>(png[at])) << 24 |
                          static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 1]))
                              << 16 |
                          static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 2])) << 8 |
                          static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 3])));
  };
  EXPECT_EQ(be32(16), w);
  EXPECT_EQ(be32(20), h);
  // Lines and letters do not compress as a white page does.
  EXPECT_GT(png.size(), 4 * blank.size());
}

}  // namespace
}  // namespace vamro::testing
