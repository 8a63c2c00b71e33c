/*
 * Checks DrawPlot from the outside: each test feeds it a PlotTable and rows from memory, collects
 * the SVG text it writes and examines the result. Draw is the common path: RowsInMemory hands out
 * the points as Real6 values and counts the rewinds, and TextSink joins the pieces of text. One
 * test compares whole pictures byte for byte with the golden header. The others parse the SVG as
 * XML and count or measure its elements, so they depend on the same layout numbers as the golden
 * pictures.
 */
#include "tables/table_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "reference/xml_check.h"
#include "tables/table_plot_test_golden.h"
#include "util/real6.h"

namespace vamro {
namespace {

// Points in memory, one vector of values per point; counts the passes.
class RowsInMemory final : public PlotRows {
 public:
  RowsInMemory(std::vector<std::vector<double>> points, std::size_t columns)
      : points_(std::move(points)), columns_(columns) {}
  // A pass is counted here and not in Read, so rows read without a rewind before them belong to
  // the pass already counted.
  void Rewind() override {
    next_ = 0;
    ++passes;
  }
  void Read(Real6* values) override {
    // at() throws when more rows are asked for than the table has, so a PlotTable whose point
    // count is larger than the vector fails the test instead of reading past the end.
    const std::vector<double>& p = points_.at(next_++);
    // A fatal assertion leaves only this function: the drawing goes on with values that were not
    // filled in, so later failures in the same test may follow from this one.
    ASSERT_EQ(p.size(), columns_);
    for (std::size_t i = 0; i < p.size(); ++i) {
      // Each test value must fit a six-byte real; one that does not is reported here and not as a
      // strange picture.
      EXPECT_TRUE(DoubleToReal6(p[i], values[i]));
    }
  }
  int passes = 0;

 private:
  std::vector<std::vector<double>> points_;
  std::size_t columns_;
  std::size_t next_ = 0;
};

// Appends every piece, so the tests do not depend on how the drawing splits its text into writes.
class TextSink final : public PlotSink {
 public:
  void Write(std::string_view text) override { svg += text; }
  std::string svg;
};

std::string Draw(const PlotTable& table, std::vector<std::vector<double>> points,
                 int* passes = nullptr) {
  // The column count comes from the names, so each point must have one value per name, the time
  // included.
  RowsInMemory rows(std::move(points), table.names.size());
  TextSink sink;
  DrawPlot(table, rows, sink);
  if (passes != nullptr) *passes = rows.passes;
  // With VAMRO_PLOT_DUMP set to an existing directory, every picture is also written there under
  // its table's title. Tests that draw several tables of one title (R.TAB, P.TAB) leave only the
  // last. A file that cannot be opened is passed over silently, and the test result stays the
  // same.
  if (const char* dump = std::getenv("VAMRO_PLOT_DUMP")) {
    std::ofstream(std::string(dump) + "/" + table.title + ".svg", std::ios::binary) << sink.svg;
  }
  return sink.svg;
}

// The tables of the golden pictures.
std::vector<std::vector<double>> SteadyAndFalling() {
  std::vector<std::vector<double>> points;
  // Gives a time from 0 to 6, a constant 5 and a fall from -0.5 to -3.5 (i = 24: -0.5 - 3). 25
  // points are more than the twenty drawn as dots, so the goldens show lines.
  for (int i = 0; i < 25; ++i) points.push_back({i * 0.25, 5, -0.5 - i * 0.125});
  return points;
}

TEST(DrawPlot, MatchesTheGoldenPictures) {
  static const struct {
    PlotTable table;
    std::vector<std::vector<double>> points;
    const char* svg;
  } kCases[] = {
      // A constant variable, a negative range, a title in UTF-8 ("SYNKæ").
      {{"SYNK\x91.TAB", {"TID", "KONST", "NEG"}, 25}, SteadyAndFalling(), golden::kSinking},
      {{"EN.TAB", {"X", "Y"}, 1}, {{3, -4}}, golden::kOnePoint},
      // The largest and the smallest magnitudes.
      {{"YDRE.TAB", {"T", "STOR", "LILLE"}, 3},
       {{0, 1.7e38, 2.9387358771e-39}, {1, -1.7e38, 1e-38}, {2, 0, -5e-39}},
       golden::kExtremes},
      {{"NR.TAB", {"A", "B", "C"}, 25, PlotAxis::kIndex}, SteadyAndFalling(), golden::kByNumber},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.table.title);
    const std::string svg = Draw(c.table, c.points);
    EXPECT_EQ(svg, c.svg);
    // Equality alone would accept a golden picture that is itself malformed, so the text is parsed
    // too.
    EXPECT_TRUE(testing::ParseXml(svg).ok) << testing::ParseXml(svg).error;
  }
}

// The texts of the elements of one kind, in order.
std::vector<std::string> Texts(const testing::XmlElement& root, std::string_view bold) {
  std::vector<std::string> texts;
  for (const testing::XmlElement* t : root.All("text")) {
    if (t->Attribute("font-weight") == bold) texts.push_back(t->text);
  }
  return texts;
}

// Reads a list such as "96,104 116,104": stod stops at the comma after 2 characters, so y starts
// at 3, and the next x at 3 + 3 + 1 = 7. After the last y the position is one past the end, which
// ends the loop. An x without a y makes substr throw.
std::vector<std::pair<double, double>> PolylinePoints(const testing::XmlElement& polyline) {
  std::vector<std::pair<double, double>> points;
  const std::string list = polyline.Attribute("points");
  std::size_t at = 0;
  while (at < list.size()) {
    std::size_t used = 0;
    const double x = std::stod(list.substr(at), &used);
    at += used + 1;  // the comma
    const double y = std::stod(list.substr(at), &used);
    at += used + 1;  // the blank
    points.emplace_back(x, y);
  }
  return points;
}

TEST(DrawPlot, LargeTableIsValidXmlWithOneReducedChartPerVariable) {
  // The largest count that 16 bits hold.
  constexpr std::uint32_t kPoints = 65535;
  constexpr std::size_t kVariables = 20;
  std::vector<std::string> names = {"TID"};
  for (std::size_t v = 1; v < kVariables; ++v) names.push_back("V" + std::to_string(v));
  names[3] = "A&B<\x91\x9B\x86>";  // XML specials and Danish letters
  names[4] = "";
  std::uint32_t seed = 12345;
  const auto random = [&seed] {
    // The unsigned product wraps at 2^32, as the generator needs. The weak low 8 bits are dropped;
    // the 24 left are scaled to 0 up to 1 and then to -1 up to but not including 1. The fixed seed
    // gives the same table on every run.
    seed = seed * 1664525u + 1013904223u;
    return static_cast<double>(seed >> 8) / (1 << 24) * 2 - 1;
  };
  std::vector<std::vector<double>> points(kPoints, std::vector<double>(kVariables));
  for (std::uint32_t p = 0; p < kPoints; ++p) {
    points[p][0] = p * 0.01;
    // The magnitude changes from variable to variable: V1 stays within 10, V6 within 1000000 and
    // V7 within 1 again, so each chart needs a value range of its own.
    for (std::size_t v = 1; v < kVariables; ++v) points[p][v] = random() * std::pow(10.0, v % 7);
  }
  int passes = 0;
  const std::string svg = Draw({"STOR.TAB", names, kPoints}, points, &passes);
  EXPECT_EQ(passes, 2);  // the range of the time first
  // 2 MiB. Unreduced, 19 charts of 65535 points are 1245165 points, over 7 million characters even
  // at six a point.
  EXPECT_LT(svg.size(), 2u << 20);

  const testing::XmlParse xml = testing::ParseXml(svg);
  ASSERT_TRUE(xml.ok) << xml.error;
  EXPECT_EQ(xml.root.name, "svg");
  EXPECT_TRUE(xml.root.All("script").empty());
  EXPECT_TRUE(xml.root.All("image").empty());
  EXPECT_EQ(xml.root.All("g").size(), kVariables - 1);
  // The time gets no chart, so shown is one place behind names: names[3] is shown[2], and names[4]
  // is shown[3], which is called variable 5 because the text counts from 1.
  std::vector<std::string> shown(names.begin() + 1, names.end());
  shown[2] = "A&B<\xC3\xA6\xC3\xB8\xC3\xA5>";
  shown[3] = "(variabel 5)";
  // The heading is bold too and comes first. The list is built in a lambda inside the macro's
  // argument, where a comma between braces but outside parentheses would split the argument.
  EXPECT_EQ(Texts(xml.root, "bold"), [&] {
    std::vector<std::string> t = {"STOR.TAB: 65.535 punkter, 20 variabler"};
    t.insert(t.end(), shown.begin(), shown.end());
    return t;
  }());
  const std::vector<const testing::XmlElement*> lines = xml.root.All("polyline");
  ASSERT_EQ(lines.size(), kVariables - 1);
  for (const testing::XmlElement* line : lines) {
    const auto drawn = PolylinePoints(*line);
    // At most four points per pixel column, and random values fill nearly all four.
    EXPECT_LE(drawn.size(), 4u * kPlotColumns);
    // Drawing just a lowest and a highest point per column would give two and fail here.
    EXPECT_GT(drawn.size(), 3u * kPlotColumns);
    // The time rises from row to row, so a step back in x would mean that points were drawn out of
    // order.
    for (std::size_t i = 1; i < drawn.size(); ++i) EXPECT_GE(drawn[i].first, drawn[i - 1].first);
  }
}

TEST(DrawPlot, KeepsSpikesAndTheOrderOfTheRowsInEachColumn) {
  // One point up, one down, in a table far denser than the pixels: both must be drawn.
  constexpr std::uint32_t kPoints = 10000;
  // The braces make a point of one value, 0; with parentheses it would be a point of no values.
  std::vector<std::vector<double>> points(kPoints, std::vector<double>{0});
  // The spikes are far enough apart to fall in different pixel columns: on a plot 480 wide from x
  // 96, row 4321 lies near x 303 and row 7000 near x 432.
  points[4321][0] = 1000;
  points[7000][0] = -1000;
  int passes = 0;
  const std::string svg = Draw({"SPIDS.TAB", {"X"}, kPoints}, points, &passes);
  EXPECT_EQ(passes, 1);  // a single variable is drawn against the point number
  const testing::XmlParse xml = testing::ParseXml(svg);
  ASSERT_TRUE(xml.ok) << xml.error;
  const auto drawn = PolylinePoints(*xml.root.All("polyline").at(0));
  // The plot is 100 high below y 54; the range -1000..1000 has 5% room at both ends.
  const auto y_of = [](double v) { return 54 + 100 * (1100 - v) / 2200; };
  double top = 1e9, bottom = -1e9;
  for (const auto& [x, y] : drawn) {
    // y grows downwards in SVG, so the highest value has the smallest y.
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  EXPECT_NEAR(top, y_of(1000), 0.05);
  EXPECT_NEAR(bottom, y_of(-1000), 0.05);
  // A column with one spike holds zero, spike, zero: the rows' order, each row once.
  EXPECT_LE(drawn.size(), 2u * kPlotColumns + 2);
  const std::vector<std::string> texts = Texts(xml.root, "");
  // The dot groups thousands: the range is minus one thousand to one thousand. The middle dot
  // stands as a character reference in the SVG and is compared here as the parser decodes it.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "min -1.000 \xC2\xB7 maks 1.000"), texts.end());
}

TEST(DrawPlot, EveryValueAxisHasTwoTicksAtLeast) {
  // Ranges that lie across one large step, as 13.5 to 87 across 50.
  static constexpr struct {
    double low, high;
  } kCases[] = {{13.5, 87},
                {-0.6, 0.6},
                {1e38, 1.7e38},
                {0.11, 0.19},
                {-7, -3},
                {1, 1.5},
                // The two smallest positive six-byte reals: 2^-128 and the next one.
                {0x1p-128, 0x1.0000000002p-128}};
  // Low and high differ in every case, since a constant variable has a single tick. In the last
  // case they are only 2^-167 apart, so the tick step must be found from a range tiny even beside
  // its own ends.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.low);
    const testing::XmlParse xml =
        testing::ParseXml(Draw({"R.TAB", {"T", "Y"}, 2}, {{0, c.low}, {1, c.high}}));
    ASSERT_TRUE(xml.ok) << xml.error;
    std::size_t ticks = 0;
    // The labels of the value axis end at x 89, left of the frame at 96; no other text stands
    // there. If the layout moves, this number must follow, or the count drops to 0.
    for (const testing::XmlElement* t : xml.root.All("text")) ticks += t->Attribute("x") == "89";
    EXPECT_GE(ticks, 2u);
    EXPECT_LE(ticks, 6u);
  }
}

TEST(DrawPlot, DotsUpToTwentyPointsThenALine) {
  static constexpr struct {
    std::uint32_t points;
    std::size_t circles, polylines;
  } kCases[] = {{1, 1, 0}, {20, 20, 0}, {21, 0, 1}, {0, 0, 0}};
  // Twenty points are still dots and 21 become one line. No points at all must still give valid
  // XML, with neither dots nor line.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.points);
    std::vector<std::vector<double>> points;
    for (std::uint32_t p = 0; p < c.points; ++p) points.push_back({double(p), double(p % 3)});
    const testing::XmlParse xml = testing::ParseXml(Draw({"P.TAB", {"T", "Y"}, c.points}, points));
    ASSERT_TRUE(xml.ok) << xml.error;
    EXPECT_EQ(xml.root.All("circle").size(), c.circles);
    EXPECT_EQ(xml.root.All("polyline").size(), c.polylines);
  }
}

TEST(DrawPlot, NamesWithControlBytesStayValidXml) {
  // Bytes such as 1 and 1B (hexadecimal) may not appear in XML 1.0 even as character references,
  // so they cannot simply be escaped. The tests below expect U+FFFD in their place, also for 7F,
  // while quotes come back unchanged.
  const std::string svg = Draw({"K\x01.TAB", {"T", "A\x1B[2J", "B\x7F\"'"}, 2}, {{0, 1, 3}, {1, 2, 4}});
  const testing::XmlParse xml = testing::ParseXml(svg);
  ASSERT_TRUE(xml.ok) << xml.error;
  const std::vector<std::string> bold = Texts(xml.root, "bold");
  // The heading and the two charts; the time's name is not bold.
  ASSERT_EQ(bold.size(), 3u);
  EXPECT_EQ(bold[1], "A\xEF\xBF\xBD[2J");
  EXPECT_EQ(bold[2], "B\xEF\xBF\xBD\"'");
}

}  // namespace
}  // namespace vamro
