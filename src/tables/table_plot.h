// A VamroII table as one SVG picture, drawn from its names and a stream of its points.
//
// The picture: a title (the file name, the number of points and of variables), then one chart
// per variable drawn, stacked, all on one horizontal axis (or, with `overlay`, every variable
// in one chart with a legend). The horizontal axis is a variable (the time of a simulation
// table, the first variable unless another is chosen) or the point number. Each chart shows
// its name, the smallest and largest value exactly (the shortest text that reads back to the
// same six bytes), 4 to 8 ticks on steps of 1, 2, 2,5 or 5 times a power of ten written the
// Danish way ("1000", "10.000", "0,5", "1e38"), or on calendar steps for a date axis, and a
// line through the points, or a dot per point when there are few. A constant variable is a
// flat line at the middle with its value as its one tick; the axis of a single point
// likewise. Margins are sized to the labels by a width table of the font; a name or a file
// name too long for its place is shortened with "…" and kept whole in a <title>.
//
// Memory does not grow with the table. When the horizontal values never go back (or never go
// forward), each chart keeps, per pixel column, the first, the smallest, the largest and the
// last point that falls in it, in the order of the rows. Otherwise (an orbit, a loop) the
// points are drawn as one path in row order: consecutive points within a reach of the first
// of them are merged into the first, smallest, largest and last of them, and the reach is
// doubled (up to 16 pixels; then runs of consecutive points are merged alike, the path halved
// evenly each time) while the path holds more than 4 * width points. The SVG is
// self-contained (no scripts, fonts or links), UTF-8, LF line ends, and its bytes depend only
// on the table and the options.
#ifndef VAMRO_TABLES_TABLE_PLOT_H_
#define VAMRO_TABLES_TABLE_PLOT_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/date_text.h"
#include "util/real6.h"

namespace vamro {

enum class PlotAxis {
  // The first variable when its values never go back or never go forward and are not all
  // the same; else the point number (PlotOutcome::x_not_monotonic, x_constant). A table of
  // one variable: the point number.
  kAuto,
  kFirstVariable,  // the first variable, its points joined in row order when not monotonic
  kIndex,          // the point number, 1 to the point count
  kVariable,       // the variable x_variable, as kFirstVariable
};

// The horizontal variable holds times since an origin: the axis is drawn in dates.
struct PlotDates {
  DateTime origin;
  TimeUnit unit = TimeUnit::kDays;
};

// The pixel columns of a chart by default, and the point count up to which points are dots.
inline constexpr int kPlotColumns = 480;
inline constexpr int kPlotRows = 100;
inline constexpr std::uint32_t kPlotDotPoints = 20;
// The plot area sizes allowed.
inline constexpr int kPlotMinWidth = 360, kPlotMaxWidth = 4000;
inline constexpr int kPlotMinHeight = 40, kPlotMaxHeight = 2000;

struct PlotTable {
  std::string title{};               // the file name shown, code page 865
  std::vector<std::string> names{};  // one per variable, code page 865
  std::uint32_t points = 0;
  PlotAxis axis = PlotAxis::kAuto;
  std::size_t x_variable = 0;  // the horizontal variable of PlotAxis::kVariable (0-based)
  // The variables drawn (0-based), in this order; empty: every one but the horizontal one.
  std::vector<std::size_t> drawn{};
  bool log = false;  // y on a logarithmic scale where every value is above zero
  int width = kPlotColumns, height = kPlotRows;  // the plot area of a chart, in pixels
  bool overlay = false;                          // all variables drawn in one chart
  std::optional<PlotDates> dates{};              // the horizontal variable is a time
};

// The points of the table, in order.
class PlotRows {
 public:
  virtual ~PlotRows() = default;
  // The next Read gives the first point. Called before each pass over the points: one pass
  // with the point number as the axis, two with a variable (its range first).
  virtual void Rewind() = 0;
  // Reads the next point: one value per name.
  virtual void Read(Real6* values) = 0;
};

// Where the SVG text goes, piece by piece.
class PlotSink {
 public:
  virtual ~PlotSink() = default;
  virtual void Write(std::string_view text) = 0;
};

struct PlotOutcome {
  // PlotAxis::kAuto found the first variable going back and forth and drew the point number.
  bool x_not_monotonic = false;
  // PlotAxis::kAuto found the first variable constant over two points or more and drew the
  // point number.
  bool x_constant = false;
  // The points were joined in row order (the horizontal variable is not monotonic).
  bool row_order = false;
};

// Draws the table to the sink. Reads exactly table.points points per pass; whatever the rows
// or the sink throw passes through.
PlotOutcome DrawPlot(const PlotTable& table, PlotRows& rows, PlotSink& sink);

// The width in pixels of a UTF-8 text in the picture's font (its advance widths, rounded up,
// for the sans-serif family's usual face), at `size` pixels, bold or not.
double PlotTextWidth(std::string_view utf8, double size, bool bold);

// The text of a six-byte real as the picture shows a smallest or largest value: the fewest
// digits that read back to the same six bytes, the Danish way ("66.116.589",
// "1.000.000,00001", "-2,5e-7").
std::string ExactValueText(const Real6& value);

}  // namespace vamro

#endif  // VAMRO_TABLES_TABLE_PLOT_H_
