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
#include "support/program_runner.h"
#include "tables/table_plot_test_golden.h"
#include "util/date_text.h"
#include "util/number_text.h"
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
                 int* passes = nullptr, PlotOutcome* outcome = nullptr) {
  RowsInMemory rows(std::move(points), table.names.size());
  TextSink sink;
  const PlotOutcome drawn = DrawPlot(table, rows, sink);
  if (passes != nullptr) *passes = rows.passes;
  if (outcome != nullptr) *outcome = drawn;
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

// A spiral whose x goes back and forth: x = sin a, y = cos a (1 + a / 10).
std::vector<std::vector<double>> Spiral() {
  std::vector<std::vector<double>> points;
  for (int i = 0; i < 600; ++i) {
    const double a = i * 0.05;
    points.push_back({std::sin(a), std::cos(a) * (1 + a / 10)});
  }
  return points;
}

// x at random (a fixed sequence), y a function of it.
std::vector<std::vector<double>> RandomX() {
  std::vector<std::vector<double>> points;
  std::uint32_t seed = 7;
  for (int i = 0; i < 40; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double x = static_cast<double>(seed >> 20) / 64;
    points.push_back({x, x * x / 100});
  }
  return points;
}

// A count column first that goes back and forth, then a steady variable.
std::vector<std::vector<double>> CountFirst() {
  std::vector<std::vector<double>> points;
  for (int i = 0; i < 30; ++i) points.push_back({double((i * 7) % 11), i * 0.5});
  return points;
}

std::vector<std::vector<double>> LongTicks() {
  std::vector<std::vector<double>> points;
  for (int i = 0; i < 30; ++i) points.push_back({double(i), -123456789.002 + (i % 5) * 0.00025});
  return points;
}

std::vector<std::vector<double>> Years() {
  std::vector<std::vector<double>> points;
  for (int y = 1960; y <= 2020; ++y) points.push_back({double(y), 3000 + (y % 7) * 250.0});
  return points;
}

// Times in days (or another unit) from an origin, and a value.
std::vector<std::vector<double>> Times(double step, int count) {
  std::vector<std::vector<double>> points;
  for (int i = 0; i < count; ++i) points.push_back({i * step, std::sin(i * 0.3) * 10});
  return points;
}

std::vector<std::vector<double>> Growth() {
  std::vector<std::vector<double>> points;
  for (int i = 0; i < 50; ++i)
    points.push_back({double(i), std::pow(10.0, i / 10.0), i * 2.0 - 10});
  return points;
}

std::vector<std::vector<double>> ThreeWaves() {
  std::vector<std::vector<double>> points;
  for (int i = 0; i < 60; ++i)
    points.push_back({i * 0.1, std::sin(i * 0.1), std::cos(i * 0.1), std::sin(i * 0.2) / 2});
  return points;
}

PlotDates DatesFrom(std::int64_t year, int month, int day, TimeUnit unit = TimeUnit::kDays) {
  return {DateTime{DaysFromCivil(year, month, day), 0, false}, unit};
}

const std::string kLongName(63, 'N');
const std::string kLongTitle = std::string(76, 'F') + ".TAB";

// Every text of a picture inside it, measured by the width table.
void ExpectTextsInside(const std::string& svg) {
  const testing::XmlParse xml = testing::ParseXml(svg);
  ASSERT_TRUE(xml.ok) << xml.error;
  const double width = std::stod(xml.root.Attribute("width"));
  const double height = std::stod(xml.root.Attribute("height"));
  for (const testing::XmlElement* t : xml.root.All("text")) {
    SCOPED_TRACE(t->text);
    const std::string size_text = t->Attribute("font-size");
    const double size = size_text.empty() ? 11 : std::stod(size_text);
    const double w = PlotTextWidth(t->text, size, t->Attribute("font-weight") == "bold");
    const double x = std::stod(t->Attribute("x")), y = std::stod(t->Attribute("y"));
    const std::string anchor = t->Attribute("text-anchor");
    const double left = anchor == "end" ? x - w : anchor == "middle" ? x - w / 2 : x;
    EXPECT_GE(left, 0);
    EXPECT_LE(left + w, width);
    EXPECT_GE(y - size, 0);
    EXPECT_LE(y + size / 4, height);
  }
}

bool HaveRsvg() { return std::system("command -v rsvg-convert >/dev/null 2>&1") == 0; }

// Renders the picture with rsvg-convert: it must give a PNG of the picture's size.
void ExpectRenders(const std::string& svg, const std::string& name) {
  if (!HaveRsvg()) return;
  const testing::TempDir dir;  // of its own: test programs run at once must not share names
  const std::string in = dir.File("render-" + name + ".svg");
  const std::string out = dir.File("render-" + name + ".png");
  std::ofstream(in, std::ios::binary) << svg;
  ASSERT_EQ(std::system(("rsvg-convert -o '" + out + "' '" + in + "'").c_str()), 0);
  std::ifstream png(out, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1A\n");
  const auto be32 = [&bytes](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) v = v << 8 | static_cast<unsigned char>(bytes[at + k]);
    return v;
  };
  const testing::XmlParse xml = testing::ParseXml(svg);
  EXPECT_EQ(std::to_string(be32(16)), xml.root.Attribute("width"));
  EXPECT_EQ(std::to_string(be32(20)), xml.root.Attribute("height"));
  std::remove(in.c_str());
  std::remove(out.c_str());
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
      // A spiral and random x, joined in row order.
      {{"SPIRAL.TAB", {"X", "Y"}, 600, PlotAxis::kFirstVariable}, Spiral(), golden::kSpiral},
      {{"TILFAELDIG.TAB", {"X", "Y"}, 40, PlotAxis::kFirstVariable}, RandomX(), golden::kRandomX},
      // A first variable that goes back and forth: the point number instead.
      {{"ANTAL.TAB", {"ANTAL", "V"}, 30}, CountFirst(), golden::kCountFirst},
      // A long name and a long file name, shortened and kept in a <title>.
      {{kLongTitle, {"T", kLongName}, 2}, {{0, 1.25}, {1, 66116589}}, golden::kLongNames},
      // A 17-character tick label inside the picture.
      {{"LANG.TAB", {"T", "Y"}, 30}, LongTicks(), golden::kLongTicks},
      {{"AAR.TAB", {"AAR", "BESTAND"}, 61}, Years(), golden::kYears},
      // Date axes over days, months and years.
      {{"DAGE.TAB", {"DATO", "Y"}, 21, PlotAxis::kAuto, 0, {}, false, 480, 100, false,
        DatesFrom(2020, 3, 20)},
       Times(1, 21), golden::kDays},
      {{"MAANEDER.TAB", {"DATO", "Y"}, 40, PlotAxis::kAuto, 0, {}, false, 480, 100, false,
        DatesFrom(2020, 1, 1)},
       Times(7, 40), golden::kMonths},
      {{"AARTIER.TAB", {"DATO", "Y"}, 30, PlotAxis::kAuto, 0, {}, false, 480, 100, false,
        DatesFrom(1990, 6, 1, TimeUnit::kHours)},
       Times(365.25 * 24, 30), golden::kDecades},
      {{"LOG.TAB", {"T", "VAEKST", "LINEAER"}, 50, PlotAxis::kAuto, 0, {}, true}, Growth(),
       golden::kLog},
      {{"SAMLET.TAB", {"T", "SIN", "COS", "HALV"}, 60, PlotAxis::kAuto, 0, {}, false, 480, 100, true},
       ThreeWaves(), golden::kOverlay},
      {{"UDVALG.TAB", {"T", "SIN", "COS", "HALV"}, 60, PlotAxis::kAuto, 0, {3, 1}}, ThreeWaves(),
       golden::kColumns},
      {{"STR.TAB", {"T", "SIN", "COS", "HALV"}, 60, PlotAxis::kAuto, 0, {2}, false, 700, 60},
       ThreeWaves(), golden::kSize},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.table.title);
    const std::string svg = Draw(c.table, c.points);
    EXPECT_EQ(svg, c.svg);
    EXPECT_TRUE(testing::ParseXml(svg).ok) << testing::ParseXml(svg).error;
    ExpectTextsInside(svg);
    ExpectRenders(svg, c.table.title.substr(0, 12));
  }
}

TEST(DrawPlot, ANameTooLongIsShortenedAndKeptWholeInItsTitle) {
  const std::string svg = Draw({kLongTitle, {"T", kLongName}, 2}, {{0, 1}, {1, 2}});
  const testing::XmlParse xml = testing::ParseXml(svg);
  ASSERT_TRUE(xml.ok) << xml.error;
  std::vector<std::string> titles;
  for (const testing::XmlElement* t : xml.root.All("title")) titles.push_back(t->text);
  // The picture's own, the file name's and the variable's.
  EXPECT_EQ(titles, (std::vector<std::string>{kLongTitle, kLongTitle, kLongName}));
  const std::vector<std::string> bold = Texts(xml.root, "bold");
  ASSERT_EQ(bold.size(), 2u);
  EXPECT_NE(bold[0].find("\xE2\x80\xA6: 2 punkter, 2 variabler"), std::string::npos) << bold[0];
  EXPECT_EQ(bold[1].substr(bold[1].size() - 3), "\xE2\x80\xA6");
  EXPECT_LT(bold[1].size(), kLongName.size());
}

TEST(DrawPlot, TheFirstVariableIsTheAxisOnlyWhenItGoesOneWay) {
  static const struct {
    PlotAxis axis;
    std::vector<std::vector<double>> points;
    bool not_monotonic, row_order;
    std::size_t charts;
    const char* caption;
    bool constant = false;
  } kCases[] = {
      {PlotAxis::kAuto, CountFirst(), true, false, 2, "Punkt nr."},
      {PlotAxis::kFirstVariable, CountFirst(), false, true, 1, "ANTAL"},
      {PlotAxis::kAuto, SteadyAndFalling(), false, false, 2, "ANTAL"},
      // Falling is one way too.
      {PlotAxis::kAuto, {{5, 1}, {4, 2}, {4, 3}, {1, 4}}, false, false, 1, "ANTAL"},
      // A constant first variable would stack every point on one place.
      {PlotAxis::kAuto, {{7, 1}, {7, 2}, {7, 3}}, false, false, 2, "Punkt nr.", true},
      {PlotAxis::kFirstVariable, {{7, 1}, {7, 2}, {7, 3}}, false, false, 1, "ANTAL"},
      {PlotAxis::kAuto, {{7, 1}}, false, false, 1, "ANTAL"},
  };
  for (const auto& c : kCases) {
    const std::size_t columns = c.points[0].size();
    std::vector<std::string> names = {"ANTAL", "V", "W"};
    names.resize(columns);
    PlotOutcome outcome;
    int passes = 0;
    const std::string svg =
        Draw({"A.TAB", names, static_cast<std::uint32_t>(c.points.size()), c.axis}, c.points,
             &passes, &outcome);
    EXPECT_EQ(outcome.x_not_monotonic, c.not_monotonic);
    EXPECT_EQ(outcome.row_order, c.row_order);
    EXPECT_EQ(outcome.x_constant, c.constant);
    EXPECT_EQ(passes, 2);
    const testing::XmlParse xml = testing::ParseXml(svg);
    ASSERT_TRUE(xml.ok) << xml.error;
    EXPECT_EQ(xml.root.All("g").size(), c.charts);
    EXPECT_EQ(xml.root.All("text").back()->text, c.caption);
  }
}

TEST(DrawPlot, ARowOrderPathStaysWithinItsBoundAndKeepsItsTurns) {
  // 65535 points around a circle, twice: in row order, the path goes round, it does not
  // fill the columns.
  constexpr std::uint32_t kPoints = 65535;
  std::vector<std::vector<double>> points;
  for (std::uint32_t i = 0; i < kPoints; ++i) {
    const double a = i * (4 * 3.14159265358979 / kPoints);
    points.push_back({std::cos(a), std::sin(a)});
  }
  PlotOutcome outcome;
  const std::string svg =
      Draw({"RUND.TAB", {"X", "Y"}, kPoints, PlotAxis::kFirstVariable}, points, nullptr, &outcome);
  EXPECT_TRUE(outcome.row_order);
  const testing::XmlParse xml = testing::ParseXml(svg);
  ASSERT_TRUE(xml.ok) << xml.error;
  const auto drawn = PolylinePoints(*xml.root.All("polyline").at(0));
  EXPECT_LE(drawn.size(), 4u * kPlotColumns);
  std::size_t turns = 0;
  double direction = 0;
  for (std::size_t i = 1; i < drawn.size(); ++i) {
    const double dx = drawn[i].first - drawn[i - 1].first;
    if (dx == 0) continue;
    if (direction * dx < 0) ++turns;
    direction = dx;
  }
  // From x = 1 round twice: x turns back at -1, 1 and -1; a few more from points on one pixel.
  EXPECT_GE(turns, 3u);
  EXPECT_LT(turns, 40u);
  // The ends of the path are the first and last points.
  EXPECT_NEAR(drawn.front().first, drawn.back().first, 1.0);
}

TEST(DrawPlot, ARowOrderPathOfRandomXKeepsPointsOfTheCurveAndItsExtremes) {
  // 65535 points of y = x * x at random x: nearly every point lies in a pixel of its own, so
  // cells alone cannot bring the path to its bound; the points drawn must still lie on the
  // parabola, many of them, its lowest and highest among them.
  constexpr std::uint32_t kPoints = 65535;
  std::vector<std::vector<double>> points;
  std::uint32_t seed = 99;
  for (std::uint32_t i = 0; i < kPoints; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double x = static_cast<double>(seed >> 8) / (1 << 24) * 10 - 5;
    points.push_back({x, x * x});
  }
  points[1000] = {0, 0};
  points[2000] = {-5, 25};
  const std::string svg =
      Draw({"KASTET.TAB", {"X", "Y"}, kPoints, PlotAxis::kFirstVariable}, points);
  const testing::XmlParse xml = testing::ParseXml(svg);
  ASSERT_TRUE(xml.ok) << xml.error;
  const auto drawn = PolylinePoints(*xml.root.All("polyline").at(0));
  EXPECT_LE(drawn.size(), 4u * kPlotColumns);
  EXPECT_GT(drawn.size(), kPlotColumns);
  // x -5..5 over the 480 columns from the frame's left plus its margin; y 0..25 with 5 %
  // room over the 100 rows from the chart's top.
  const double left = std::stod(xml.root.All("rect").at(1)->Attribute("x")) + 6;
  const double top = std::stod(xml.root.All("rect").at(1)->Attribute("y"));
  double lowest = 1e9, highest = -1e9;
  for (const auto& [px, py] : drawn) {
    const double x = (px - left) / kPlotColumns * 10 - 5;
    const double y = 26.25 - (py - top) / 100 * 27.5;
    EXPECT_NEAR(y, x * x, 0.6) << px << "," << py;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
  }
  EXPECT_NEAR(lowest, 0, 0.2);
  EXPECT_NEAR(highest, 25, 0.2);
}

TEST(DrawPlot, ARowOrderPathMergedByRunsKeepsItsFirstTurnsAsFineAsItsLast) {
  // A widening spiral, twenty turns, x jittered so that cells cannot merge it: runs must merge
  // the early turns no more than the late ones, or they become chords across the chart.
  constexpr std::uint32_t kPoints = 65535;
  std::vector<std::vector<double>> points;
  std::uint32_t seed = 5;
  for (std::uint32_t i = 0; i < kPoints; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double a = i * 0.002;
    const double jitter = (static_cast<double>(seed >> 8) / (1 << 24) - 0.5) * 0.03;
    points.push_back({std::sin(a) * (1 + a / 50) + jitter, std::cos(a) * (1 + a / 50)});
  }
  const std::string svg =
      Draw({"SPIRAL2.TAB", {"X", "Y"}, kPoints, PlotAxis::kFirstVariable}, points);
  const testing::XmlParse xml = testing::ParseXml(svg);
  ASSERT_TRUE(xml.ok) << xml.error;
  const auto drawn = PolylinePoints(*xml.root.All("polyline").at(0));
  EXPECT_LE(drawn.size(), 4u * kPlotColumns);
  // The innermost turn is some 130 pixels wide: 40 pixels is a quarter of a turn or more.
  double longest = 0;
  for (std::size_t i = 1; i < drawn.size(); ++i)
    longest = std::max(longest, std::hypot(drawn[i].first - drawn[i - 1].first,
                                           drawn[i].second - drawn[i - 1].second));
  EXPECT_LT(longest, 40);
}

TEST(DrawPlot, TheRangeTextReadsBackToTheExactSmallestAndLargestValue) {
  // Values whose six-digit forms look rounder than they are, or alike.
  static const double kValues[] = {
      66116589,      1000000.00001, 1000000.00002, 1e6,          0.1,
      1.0 / 3,       -2.5e-7,       0x1p-128,      0x1.0000000002p-128,
      1.7014118346e38, -123456789.0012, 1960,      12345.678901, 99999.99999, 1e-5};
  for (const double v : kValues) {
    SCOPED_TRACE(v);
    Real6 r;
    ASSERT_TRUE(DoubleToReal6(v, r));
    const std::string text = ExactValueText(r);
    std::string plain;
    for (const char c : text) {
      if (c == '.') continue;
      plain += c == ',' ? '.' : c;
    }
    const RealParse back = TextToReal(plain);
    EXPECT_EQ(back.error_pos, 0) << text;
    EXPECT_EQ(back.value, r) << text;
  }
  Real6 a, b;
  ASSERT_TRUE(DoubleToReal6(1000000.00001, a));
  ASSERT_TRUE(DoubleToReal6(1000000, b));
  EXPECT_NE(ExactValueText(a), ExactValueText(b));
  EXPECT_EQ(ExactValueText(b), "1.000.000");
  // Through a chart.
  const std::string svg = Draw({"R.TAB", {"T", "Y"}, 3}, {{0, 1000000}, {1, 66116589}, {2, 5}});
  EXPECT_NE(svg.find(">min 5 \xC2\xB7 maks 66.116.589<"), std::string::npos) << svg;
}

TEST(DrawPlot, DateTicksFollowTheSpan) {
  static const struct {
    TimeUnit unit;
    double step;
    int count;
    std::vector<std::string> labels;  // the horizontal labels, in order
  } kCases[] = {
      // Two days in hours from 2020-03-26 00:00: every twelve hours, the midnights by day.
      {TimeUnit::kHours, 1, 49, {"26. mar", "12:00", "27. mar", "12:00", "28. mar"}},
      // Two hours in minutes: every half hour (quarters would be nine ticks).
      {TimeUnit::kMinutes, 1, 121, {"26. mar", "00:30", "01:00", "01:30", "02:00"}},
      // Three years in days, from 2020-03-26: every half year.
      {TimeUnit::kDays, 10, 110,
       {"jul 2020", "jan 2021", "jul 2021", "jan 2022", "jul 2022", "jan 2023"}},
      // 30.000 years: every 5000.
      {TimeUnit::kDays, 365.25 * 1000, 31,
       {"5000", "10000", "15000", "20000", "25000", "30000"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.labels.back());
    PlotTable table{"D.TAB", {"DATO", "Y"}, static_cast<std::uint32_t>(c.count)};
    table.dates = DatesFrom(2020, 3, 26, c.unit);
    const testing::XmlParse xml = testing::ParseXml(Draw(table, Times(c.step, c.count)));
    ASSERT_TRUE(xml.ok) << xml.error;
    std::vector<std::string> labels;
    for (const testing::XmlElement* t : xml.root.All("text")) {
      if (t->Attribute("text-anchor") == "middle" && t->text.rfind("DATO", 0) != 0)
        labels.push_back(t->text);
    }
    EXPECT_EQ(labels, c.labels);
  }
}

TEST(DrawPlot, ADateAxisOfOnePlaceOrBeyondTheCalendar) {
  static const struct {
    std::vector<std::vector<double>> points;
    TimeUnit unit;
    std::vector<std::string> labels;
  } kCases[] = {
      // One moment: its date, and its time of day when it has one.
      {{{0, 1}}, TimeUnit::kDays, {"26. mar 2020"}},
      {{{14.5, 1}, {14.5, 2}, {14.5, 3}}, TimeUnit::kHours, {"26. mar 2020 14:30"}},
      // Some 600 billion years on: numbers, as a table without dates.
      {{{2e14, 1}, {2e14 + 1000, 2}}, TimeUnit::kDays,
       {"200.000.000.000.000", "200.000.000.000.500", "200.000.000.001.000"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.labels[0]);
    PlotTable table{"D.TAB", {"DATO", "Y"}, static_cast<std::uint32_t>(c.points.size()),
                    PlotAxis::kFirstVariable};
    table.dates = DatesFrom(2020, 3, 26, c.unit);
    const testing::XmlParse xml = testing::ParseXml(Draw(table, c.points));
    ASSERT_TRUE(xml.ok) << xml.error;
    std::vector<std::string> labels;
    for (const testing::XmlElement* t : xml.root.All("text")) {
      if (t->Attribute("text-anchor") == "middle" && t->text.rfind("DATO", 0) != 0)
        labels.push_back(t->text);
    }
    EXPECT_EQ(labels, c.labels);
    // The caption says from when, also under numbers.
    const char* caption =
        c.unit == TimeUnit::kDays ? "DATO (dage fra 2020-03-26)" : "DATO (timer fra 2020-03-26)";
    EXPECT_EQ(xml.root.All("text").back()->text, caption);
  }
}

TEST(DrawPlot, LogAxesAndTheChartsThatCannotHaveOne) {
  const std::string svg = Draw({"LOG.TAB", {"T", "VAEKST", "LINEAER"}, 50, PlotAxis::kAuto, 0,
                                {}, true},
                               Growth());
  const testing::XmlParse xml = testing::ParseXml(svg);
  ASSERT_TRUE(xml.ok) << xml.error;
  std::vector<std::string> ticks;
  std::size_t notes = 0;
  for (const testing::XmlElement* t : xml.root.All("text")) {
    if (t->Attribute("text-anchor") == "end" && t->text.find("min") == std::string::npos)
      ticks.push_back(t->text);
    notes += t->text.find("line\xC3\xA6r") != std::string::npos ? 1u : 0u;
  }
  // 1 to 10^4.9: the decades.
  EXPECT_EQ(std::vector<std::string>(ticks.begin(), ticks.begin() + 5),
            (std::vector<std::string>{"1", "10", "100", "1000", "10.000"}));
  EXPECT_EQ(notes, 1u);  // the chart with values below zero is drawn linear
  // The note stands in the header line of its chart, above the frame and the curve.
  for (const testing::XmlElement* g : xml.root.All("g")) {
    for (const testing::XmlElement* t : g->All("text")) {
      if (t->text.find("line\xC3\xA6r") == std::string::npos) continue;
      EXPECT_LT(std::stod(t->Attribute("y")), std::stod(g->All("rect").at(0)->Attribute("y")));
    }
  }
}

TEST(DrawPlot, AnOverlayDrawsEveryVariableInOneChartWithALegend) {
  const std::string svg = Draw({"SAMLET.TAB", {"T", "SIN", "COS", "HALV"}, 60, PlotAxis::kAuto,
                                0, {}, false, 480, 100, true},
                               ThreeWaves());
  const testing::XmlParse xml = testing::ParseXml(svg);
  ASSERT_TRUE(xml.ok) << xml.error;
  EXPECT_EQ(xml.root.All("g").size(), 1u);
  const auto lines = xml.root.All("polyline");
  ASSERT_EQ(lines.size(), 3u);
  std::vector<std::string> colours;
  for (const auto* line : lines) colours.push_back(line->Attribute("stroke"));
  std::sort(colours.begin(), colours.end());
  EXPECT_EQ(std::unique(colours.begin(), colours.end()), colours.end());
  std::vector<std::string> texts;
  for (const testing::XmlElement* t : xml.root.All("text")) texts.push_back(t->text);
  for (const char* name : {"SIN", "COS", "HALV"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), name), texts.end()) << name;
}

TEST(DrawPlot, DotsOfAnOverlayBeyondThePaletteStayApart) {
  // 17 variables of 5 points: the colours come round twice; the dots must not.
  constexpr std::size_t kSeries = 17;
  constexpr std::uint32_t kPoints = 5;
  std::vector<std::string> names = {"T"};
  for (std::size_t v = 0; v < kSeries; ++v) names.push_back("V" + std::to_string(v));
  std::vector<std::vector<double>> points;
  for (std::uint32_t p = 0; p < kPoints; ++p) {
    points.push_back({double(p)});
    for (std::size_t v = 0; v < kSeries; ++v) points.back().push_back(double(v + p));
  }
  PlotTable table{"PRIKKER.TAB", names, kPoints};
  table.overlay = true;
  const testing::XmlParse xml = testing::ParseXml(Draw(table, points));
  ASSERT_TRUE(xml.ok) << xml.error;
  const auto style = [](const testing::XmlElement* c) {
    return c->Attribute("fill") + "|" + c->Attribute("stroke") + "|" + c->Attribute("r");
  };
  const auto dots = xml.root.All("g").at(0)->All("circle");
  ASSERT_EQ(dots.size(), kSeries * kPoints);
  const auto all = xml.root.All("circle");
  ASSERT_EQ(all.size(), kSeries * kPoints + kSeries);  // and one in the legend per variable
  std::vector<std::string> styles;
  for (std::size_t v = 0; v < kSeries; ++v) {
    styles.push_back(style(dots[v * kPoints]));
    for (std::uint32_t p = 1; p < kPoints; ++p) EXPECT_EQ(style(dots[v * kPoints + p]), styles[v]);
    EXPECT_EQ(style(all[kSeries * kPoints + v]), styles[v]);
  }
  std::vector<std::string> sorted = styles;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
}

TEST(DrawPlot, EveryAxisHasFourToEightTicksWhereItsRangeAllows) {
  // Ranges of real charts that got two labels, and ranges across one large step.
  static constexpr struct {
    double low, high;
  } kCases[] = {{316, 427}, {0.4, 9.5}, {13.5, 87}, {-0.6, 0.6}, {1e38, 1.7e38},
                {0.11, 0.19}, {-7, -3}, {1, 1.5}, {1960, 2020}, {-123456789.002, -123456789.001}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.low);
    const testing::XmlParse xml = testing::ParseXml(
        Draw({"R.TAB", {"T", "Y"}, 21}, [&] {
          std::vector<std::vector<double>> points;
          for (int i = 0; i <= 20; ++i) points.push_back({c.low + (c.high - c.low) * i / 20, c.low + (c.high - c.low) * i / 20});
          return points;
        }()));
    ASSERT_TRUE(xml.ok) << xml.error;
    std::size_t y_ticks = 0, x_ticks = 0;
    for (const testing::XmlElement* t : xml.root.All("text")) {
      if (t->Attribute("text-anchor") == "end" && t->Attribute("y") != "48") ++y_ticks;
      if (t->Attribute("text-anchor") == "middle" && t->text != "T") ++x_ticks;
    }
    EXPECT_GE(y_ticks, 4u);
    EXPECT_LE(y_ticks, 8u);
    // Labels of 17 characters keep apart at wider steps only.
    EXPECT_GE(x_ticks, 2u);
    EXPECT_LE(x_ticks, 8u);
  }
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
  std::vector<std::vector<double>> points(kPoints, std::vector<double>{0});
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
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  EXPECT_NEAR(top, y_of(1000), 0.05);
  EXPECT_NEAR(bottom, y_of(-1000), 0.05);
  // A column with one spike holds zero, spike, zero: the rows' order, each row once.
  EXPECT_LE(drawn.size(), 2u * kPlotColumns + 2);
  const std::vector<std::string> texts = Texts(xml.root, "");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "min -1000 \xC2\xB7 maks 1000"), texts.end());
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
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.low);
    const testing::XmlParse xml =
        testing::ParseXml(Draw({"R.TAB", {"T", "Y"}, 2}, {{0, c.low}, {1, c.high}}));
    ASSERT_TRUE(xml.ok) << xml.error;
    std::size_t ticks = 0;
    for (const testing::XmlElement* t : xml.root.All("text"))
      ticks += t->Attribute("text-anchor") == "end" && t->Attribute("y") != "48";
    EXPECT_GE(ticks, 3u);
    EXPECT_LE(ticks, 8u);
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
