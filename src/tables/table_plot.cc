/*
 * Draws a table as a stack of SVG charts on one shared horizontal axis. Plotter first fixes the
 * range of that axis, then makes a pass over the rows that turns each point into a pixel position
 * and keeps either all points or a few per pixel column. Only after that are the head, the charts
 * and the foot written, since each chart needs its smallest and largest value for its scale.
 * Helpers append markup to a string, and each finished section goes to the sink in one piece.
 */
#include "tables/table_plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "util/axis_numbers.h"
#include "util/charset.h"

namespace vamro {
namespace {

// Layout, in pixels. A chart is a header line (name and range) above its plot area; the
// point axis's labels and caption stand under the last chart only.
constexpr int kWidth = 600;
constexpr int kLeft = 96;  // room for the value labels
constexpr int kPlotWidth = kPlotColumns;
// This is 576, which leaves 24 pixels on the right for the half of a centred tick label that
// sticks out.
constexpr int kRight = kLeft + kPlotWidth;
constexpr int kTitleHeight = 34;
constexpr int kHeader = 20;
constexpr int kPlotHeight = 100;
// 134 pixels in all, the last 14 being the gap below the plot area. WriteFoot takes that gap off
// again to find the bottom of the last plot.
constexpr int kChartHeight = kHeader + kPlotHeight + 14;
constexpr int kFooter = 42;
// Intervals at most. With five, a step is at most half the range (2.5 times range / 5), so
// every axis has two ticks at least.
constexpr int kMaxValueTicks = 5;
constexpr int kMaxAxisTicks = 6;
constexpr double kValueMargin = 0.05;  // of the range, above and below

constexpr const char* kLineColour = "#1f5fa8";
constexpr const char* kGridColour = "#e2e2e2";
constexpr const char* kFrameColour = "#808080";

// Texts of the picture.
constexpr const char* kPoint = " punkt";
constexpr const char* kPoints = " punkter";
constexpr const char* kVariable = " variabel";
constexpr const char* kVariables = " variabler";
constexpr const char* kPointNumber = "Punkt nr.";
constexpr const char* kNoPoints = "ingen punkter";
constexpr const char* kConstant = "konstant ";
constexpr const char* kMin = "min ";
// Holds a character reference, so it must reach AppendLabel as it is; AppendText would escape the
// ampersand and the code would show in the picture.
constexpr const char* kMax = " &#183; maks ";
constexpr const char* kUnnamed = "(variabel ";

// Code page 865 as UTF-8 character data: the five XML specials escaped, and control bytes,
// which XML does not allow, shown as the replacement character.
void AppendText(std::string& out, std::string_view cp865) {
  // Works byte by byte, which suits a code page with one byte per character. Tabs and line ends
  // lie below 0x20 and are replaced as well.
  for (const char c : cp865) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '&': out += "&amp;"; continue;
      case '<': out += "&lt;"; continue;
      case '>': out += "&gt;"; continue;
      case '"': out += "&quot;"; continue;
      case '\'': out += "&apos;"; continue;
      default: break;
    }
    if (byte < 0x20 || byte == 0x7F) {
      out += "\xEF\xBF\xBD";
    } else {
      AppendCp865AsUtf8(out, std::string_view(&c, 1));
    }
  }
}

// A coordinate to a tenth of a pixel, without ".0".
void AppendCoordinate(std::string& out, double v) {
  // Rounding to whole tenths first keeps the output independent of float formatting and locale:
  // 12.34 becomes 123 and then "12.3". The sign is written separately because -5 / 10 is 0 and
  // would lose it, and -0.04 rounds to a plain "0".
  long long tenths = std::llround(v * 10);
  if (tenths < 0) {
    out += '-';
    tenths = -tenths;
  }
  out += std::to_string(tenths / 10);
  if (tenths % 10 != 0) {
    out += '.';
    out += static_cast<char>('0' + tenths % 10);
  }
}

void AppendPair(std::string& out, double x, double y) {
  AppendCoordinate(out, x);
  out += ',';
  AppendCoordinate(out, y);
}

std::string Coordinate(double v) {
  std::string s;
  AppendCoordinate(s, v);
  return s;
}

void AppendLine(std::string& out, double x1, double y1, double x2, double y2, const char* colour) {
  out += "<line x1=\"" + Coordinate(x1) + "\" y1=\"" + Coordinate(y1) + "\" x2=\"" +
         Coordinate(x2) + "\" y2=\"" + Coordinate(y2) + "\" stroke=\"" + colour + "\"/>\n";
}

enum class Anchor { kStart, kMiddle, kEnd };

// `text` is markup already (escaped).
void AppendLabel(std::string& out, double x, double y, Anchor anchor, std::string_view text,
                 bool bold = false) {
  out += "<text x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(y) + "\"";
  // The start anchor is the SVG default and needs no attribute.
  if (anchor == Anchor::kMiddle) out += " text-anchor=\"middle\"";
  if (anchor == Anchor::kEnd) out += " text-anchor=\"end\"";
  if (bold) out += " font-weight=\"bold\"";
  out += '>';
  out += text;
  out += "</text>\n";
}

// One axis: where values lie on the screen and the ticks to mark. `low`..`high` maps to
// `from`..`to` (pixels); a single value (low == high) lies at the middle, its one tick.
struct Axis {
  double low = 0, high = 0;
  double from = 0, to = 0;
  bool single = false;
  TickStep step;
  TickRange ticks;
  bool exponent_form = false;

  // Linear between the two ends. `from` may be the larger pixel, as on the value axis, where low
  // lies at the bottom and larger values move up. The single case comes first because high - low
  // would be 0 as a divisor.
  double Position(double v) const {
    if (single) return (from + to) / 2;
    return from + (to - from) * ((v - low) / (high - low));
  }
};

// Builds the scale and its ticks for a range; `intervals` is the limit passed on to the step
// search. With `whole` set the step is at least 1, for an axis that counts points.
Axis MakeAxis(double low, double high, double from, double to, int intervals, bool whole) {
  Axis a;
  a.from = from;
  a.to = to;
  a.low = low;
  a.high = high;
  // Written as a negation so that anything but a true range, including an unordered comparison,
  // ends up as a single value.
  if (!(high > low)) {
    a.single = true;
    a.high = low;
    return a;
  }
  a.step = NiceTickStep(high - low, intervals);
  // Three points span a range of 2, for which a step of 0.5 would fit within six intervals; point
  // numbers have no halves, so the step is raised to 1.
  if (whole && a.step.exponent < 0) a.step = {1, 0};
  a.ticks = TicksWithin(low, high, a.step);
  a.exponent_form = TicksNeedExponent(a.ticks, a.step);
  return a;
}

struct Tick {
  double position;
  std::string text;
};

std::vector<Tick> TicksOf(const Axis& a) {
  std::vector<Tick> ticks;
  if (a.single) {
    ticks.push_back({a.Position(a.low), DanishNumberText(a.low)});
    return ticks;
  }
  // Ticks are whole multiples of the step, each computed from its index, so rounding errors do not
  // add up along the axis.
  for (std::int64_t i = a.ticks.first; i <= a.ticks.last; ++i) {
    ticks.push_back({a.Position(static_cast<double>(i) * a.step.Value()),
                     TickText(i, a.step, a.exponent_form)});
  }
  return ticks;
}

// What a chart keeps of one pixel column. The rows of the first and last point of a column
// are those of every chart; the smallest and largest value are each chart's own.
struct ColumnPoints {
  // Zero marks a pixel column that no point fell into; Reduce skips it.
  std::uint32_t count = 0;
  std::uint32_t first_row = 0, last_row = 0;
  float first_x = 0, last_x = 0;
};
// One entry per pixel column and chart, stored with the charts of a column side by side: index
// column * charts_ + c. The entry means something only where the column's count is above zero.
struct ChartColumn {
  double first = 0, last = 0, min = 0, max = 0;
  std::uint32_t min_row = 0, max_row = 0;
  float min_x = 0, max_x = 0;
};

struct DrawnPoint {
  std::uint32_t row;
  float x;
  double value;
};

// The points of one chart, reduced or not.
struct ChartPoints {
  bool any = false;
  double min = 0, max = 0;
  std::vector<DrawnPoint> points;  // in drawing order
};

// Returns escaped markup, ready for AppendLabel. An empty or missing name is replaced by its
// position counted from 1, so index 2 gives "(variabel 3)".
std::string VariableName(const PlotTable& table, std::size_t v) {
  std::string out;
  if (v < table.names.size() && !table.names[v].empty()) {
    AppendText(out, table.names[v]);
  } else {
    out = kUnnamed + std::to_string(v + 1) + ")";
  }
  return out;
}

std::string CountText(std::uint32_t n, const char* one, const char* many) {
  return DanishInteger(n) + (n == 1 ? one : many);
}

// Holds the state of one drawing. The order in Draw matters: Collect places points with the axis
// that FindPointRange sets, and the writers use the points and ranges that Collect leaves. The
// table, rows and sink are held by reference and must outlive the object.
class Plotter {
 public:
  Plotter(const PlotTable& table, PlotRows& rows, PlotSink& sink)
      : table_(table), rows_(rows), sink_(sink) {
    // At least one column, so a table without names still gets one chart and a row buffer that is
    // not empty.
    columns_ = std::max<std::size_t>(table.names.size(), 1);
    // A single variable cannot be its own axis, or no chart would be left to draw.
    x_first_ = table.axis == PlotAxis::kFirstVariable && columns_ >= 2;
    first_chart_ = x_first_ ? 1 : 0;
    charts_ = columns_ - first_chart_;
    row_.resize(columns_);
  }

  void Draw() {
    FindPointRange();
    Collect();
    WriteHead();
    for (std::size_t c = 0; c < charts_; ++c) WriteChart(c);
    WriteFoot();
  }

 private:
  // With the first variable as axis this reads row_, so the point must have been read just before.
  // Otherwise the row index, which starts at 0, becomes a point number starting at 1.
  double XOf(std::uint32_t row) const {
    return x_first_ ? Real6ToDouble(row_[0]) : static_cast<double>(row) + 1;
  }

  void FindPointRange() {
    const std::uint32_t points = table_.points;
    // The axis stays unset for an empty table; the writers test the point count before they ask
    // for its ticks.
    if (points == 0) return;
    if (!x_first_) {
      x_axis_ = MakeAxis(1, points, kLeft, kRight, kMaxAxisTicks, true);
      return;
    }
    // Starting from opposite infinities lets the first value set both ends. The whole column has
    // to be scanned, as its values need not rise from row to row.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    rows_.Rewind();
    for (std::uint32_t p = 0; p < points; ++p) {
      rows_.Read(row_.data());
      const double x = Real6ToDouble(row_[0]);
      low = std::min(low, x);
      high = std::max(high, x);
    }
    x_axis_ = MakeAxis(low, high, kLeft, kRight, kMaxAxisTicks, false);
  }

  // The pixel column of a position on the point axis.
  static std::size_t ColumnOf(double x) {
    const double at = std::floor(x - kLeft);
    // Positions at or left of the plot edge go to column 0. The right edge itself, 576, would give
    // 480, one past the end, and is held at 479.
    if (!(at > 0)) return 0;
    return std::min(static_cast<std::size_t>(at), static_cast<std::size_t>(kPlotColumns - 1));
  }

  // Reads the points once for all charts. Up to kPlotDotPoints every point is stored; above that,
  // storage is one entry per pixel column and chart, whatever the number of points.
  void Collect() {
    const std::uint32_t points = table_.points;
    charts_points_.resize(charts_);
    if (points == 0) return;
    const bool dots = points <= kPlotDotPoints;
    std::vector<ColumnPoints> shared;
    std::vector<ChartColumn> kept;
    if (!dots) {
      shared.resize(kPlotColumns);
      kept.resize(static_cast<std::size_t>(kPlotColumns) * charts_);
    }
    rows_.Rewind();
    for (std::uint32_t p = 0; p < points; ++p) {
      rows_.Read(row_.data());
      const auto x = static_cast<float>(x_axis_.Position(XOf(p)));
      if (dots) {
        for (std::size_t c = 0; c < charts_; ++c) {
          charts_points_[c].points.push_back({p, x, Real6ToDouble(row_[first_chart_ + c])});
        }
        continue;
      }
      const std::size_t column = ColumnOf(x);
      ColumnPoints& s = shared[column];
      // The first point to reach a column sets all its figures, so the comparisons below need no
      // starting limits.
      const bool fresh = s.count++ == 0;
      if (fresh) {
        s.first_row = p;
        s.first_x = x;
      }
      s.last_row = p;
      s.last_x = x;
      ChartColumn* k = &kept[column * charts_];
      for (std::size_t c = 0; c < charts_; ++c, ++k) {
        const double v = Real6ToDouble(row_[first_chart_ + c]);
        if (fresh) {
          *k = {v, v, v, v, p, p, x, x};
          continue;
        }
        k->last = v;
        // Strict comparisons keep the earliest row among equal extremes.
        if (v < k->min) {
          k->min = v;
          k->min_row = p;
          k->min_x = x;
        }
        if (v > k->max) {
          k->max = v;
          k->max_row = p;
          k->max_x = x;
        }
      }
    }
    if (!dots) Reduce(shared, kept);
    // The reduced points still include the extremes of each column, so the range found here is
    // that of all the chart's points.
    for (ChartPoints& chart : charts_points_) {
      chart.any = !chart.points.empty();
      for (const DrawnPoint& d : chart.points) {
        // The address test lets the first point set the range in place of the initial zeros, which
        // would otherwise stretch it to include 0.
        if (&d == &chart.points.front() || d.value < chart.min) chart.min = d.value;
        if (&d == &chart.points.front() || d.value > chart.max) chart.max = d.value;
      }
    }
  }

  // Each column's kept points, in the order of their rows, each row once.
  void Reduce(const std::vector<ColumnPoints>& shared, const std::vector<ChartColumn>& kept) {
    for (std::size_t c = 0; c < charts_; ++c) {
      std::vector<DrawnPoint>& out = charts_points_[c].points;
      for (std::size_t column = 0; column < shared.size(); ++column) {
        const ColumnPoints& s = shared[column];
        if (s.count == 0) continue;
        const ChartColumn& k = kept[column * charts_ + c];
        std::array<DrawnPoint, 4> four = {{{s.first_row, s.first_x, k.first},
                                           {k.min_row, k.min_x, k.min},
                                           {k.max_row, k.max_x, k.max},
                                           {s.last_row, s.last_x, k.last}}};
        // Row order makes the line pass through the extremes in the order they occurred, so a
        // spike is drawn in the right direction.
        std::sort(four.begin(), four.end(),
                  [](const DrawnPoint& a, const DrawnPoint& b) { return a.row < b.row; });
        for (std::size_t i = 0; i < four.size(); ++i) {
          // One row can fill several roles. If row 10 is both first and smallest and row 14 both
          // largest and last, two points remain. Entries of the same row are equal, so it does not
          // matter which is kept.
          if (i > 0 && four[i].row == four[i - 1].row) continue;
          out.push_back(four[i]);
        }
      }
    }
  }

  // One chart gives 34 + 134 + 42 = 210 pixels.
  int Height() const { return kTitleHeight + static_cast<int>(charts_) * kChartHeight + kFooter; }

  void WriteHead() {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const std::string w = std::to_string(kWidth), h = std::to_string(Height());
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
           "\" viewBox=\"0 0 " + w + " " + h +
           "\" font-family=\"sans-serif\" font-size=\"11\" fill=\"#000\">\n";
    // Escaped once and used twice, for the document title and for the visible heading.
    std::string title;
    AppendText(title, table_.title);
    out += "<title>" + title + "</title>\n";
    out += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#fff\"/>\n";
    const std::string counts =
        CountText(table_.points, kPoint, kPoints) + ", " +
        CountText(static_cast<std::uint32_t>(table_.names.size()), kVariable, kVariables);
    out += "<text x=\"12\" y=\"22\" font-size=\"15\" font-weight=\"bold\">" + title + ": " +
           counts + "</text>\n";
    sink_.Write(out);
  }

  void WriteChart(std::size_t c) {
    const ChartPoints& chart = charts_points_[c];
    // The first chart's plot runs from 54 to 154, the second from 188 to 288.
    const double top = kTitleHeight + static_cast<double>(c) * kChartHeight + kHeader;
    const double bottom = top + kPlotHeight;
    std::string out = "<g>\n";
    AppendLabel(out, kLeft, top - 6, Anchor::kStart, VariableName(table_, first_chart_ + c), true);

    Axis y;
    std::string range;
    if (!chart.any) {
      range = kNoPoints;
    } else if (chart.min == chart.max) {
      range = kConstant + DanishNumberText(chart.min);
    } else {
      range = kMin + DanishNumberText(chart.min) + kMax + DanishNumberText(chart.max);
    }
    AppendLabel(out, kRight, top - 6, Anchor::kEnd, range);
    if (chart.any) {
      // A range of 0 to 10 is widened to -0.5 to 10.5, which keeps the extremes off the frame. For
      // a constant variable the margin is 0, so MakeAxis sees a single value and the line lies in
      // the middle.
      const double margin = (chart.max - chart.min) * kValueMargin;
      y = MakeAxis(chart.min - margin, chart.max + margin, bottom, top, kMaxValueTicks, false);
    }

    // Grid, ticks and labels, then the frame and the points above them.
    const std::vector<Tick> x_ticks = table_.points > 0 ? TicksOf(x_axis_) : std::vector<Tick>();
    for (const Tick& t : x_ticks) {
      AppendLine(out, t.position, top, t.position, bottom, kGridColour);
      AppendLine(out, t.position, bottom, t.position, bottom + 4, kFrameColour);
    }
    if (chart.any) {
      for (const Tick& t : TicksOf(y)) {
        AppendLine(out, kLeft, t.position, kRight, t.position, kGridColour);
        AppendLine(out, kLeft - 4, t.position, kLeft, t.position, kFrameColour);
        AppendLabel(out, kLeft - 7, t.position + 4, Anchor::kEnd, t.text);
      }
    }
    out += "<rect x=\"" + Coordinate(kLeft) + "\" y=\"" + Coordinate(top) + "\" width=\"" +
           std::to_string(kPlotWidth) + "\" height=\"" + std::to_string(kPlotHeight) +
           "\" fill=\"none\" stroke=\"" + kFrameColour + "\"/>\n";
    if (chart.any) {
      // Must be the same test as in Collect, which decides by it whether the points were reduced.
      if (table_.points <= kPlotDotPoints) {
        for (const DrawnPoint& d : chart.points) {
          out += "<circle cx=\"" + Coordinate(d.x) + "\" cy=\"" + Coordinate(y.Position(d.value)) +
                 "\" r=\"2.5\" fill=\"" + kLineColour + "\"/>\n";
        }
      } else {
        out += "<polyline fill=\"none\" stroke=\"";
        out += kLineColour;
        out += "\" stroke-width=\"1.2\" stroke-linejoin=\"round\" points=\"";
        bool first = true;
        for (const DrawnPoint& d : chart.points) {
          if (!first) out += ' ';
          first = false;
          AppendPair(out, d.x, y.Position(d.value));
        }
        out += "\"/>\n";
      }
    }
    out += "</g>\n";
    sink_.Write(out);
  }

  void WriteFoot() {
    std::string out;
    // The bottom of the last plot area: with one chart 34 + 134 - 14 = 154. The tick labels and
    // the caption are placed below it.
    const double bottom = kTitleHeight + static_cast<double>(charts_) * kChartHeight -
                          (kChartHeight - kHeader - kPlotHeight);
    if (table_.points > 0) {
      for (const Tick& t : TicksOf(x_axis_))
        AppendLabel(out, t.position, bottom + 16, Anchor::kMiddle, t.text);
    }
    std::string caption;
    if (x_first_) {
      caption = VariableName(table_, 0);
    } else {
      caption = kPointNumber;
    }
    AppendLabel(out, kLeft + kPlotWidth / 2.0, bottom + 32, Anchor::kMiddle, caption);
    out += "</svg>\n";
    sink_.Write(out);
  }

  const PlotTable& table_;
  PlotRows& rows_;
  PlotSink& sink_;
  std::size_t columns_ = 1, first_chart_ = 0, charts_ = 1;
  bool x_first_ = false;
  std::vector<Real6> row_;
  Axis x_axis_;
  std::vector<ChartPoints> charts_points_;
};

}  // namespace

// The Plotter lives for this one call, so the references it holds stay valid throughout.
void DrawPlot(const PlotTable& table, PlotRows& rows, PlotSink& sink) {
  Plotter(table, rows, sink).Draw();
}

}  // namespace vamro
