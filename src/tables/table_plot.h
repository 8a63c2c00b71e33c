// A VamroII table as one SVG picture, drawn from its names and a stream of its points.
//
// The picture: a title (the file name, the number of points and of variables), then one chart
// per variable, stacked, all on one horizontal axis: the first variable (the time of a
// simulation table) or the point number. The first variable has no chart of its own when it
// is the axis; a table of one variable is drawn against the point number. Each chart shows
// its name, the smallest and largest value, ticks on steps of 1, 2 or 5 times a power of ten
// written the Danish way ("1.000", "0,5", "1e38"), and a line through the points, or a dot
// per point when there are few. A constant variable is a flat line at the middle with its
// value as its one tick; the axis of a single point likewise.
//
// Memory does not grow with the table: each chart keeps, per pixel column, the first, the
// smallest, the largest and the last point that falls in it, and draws those in the order of
// the rows, so spikes and runs of one value stay visible and a chart has at most
// 4 * kPlotColumns points. The SVG is self-contained (no scripts, fonts or links), UTF-8,
// LF line ends, and its bytes depend only on the table.
#ifndef VAMRO_TABLES_TABLE_PLOT_H_
#define VAMRO_TABLES_TABLE_PLOT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/real6.h"

namespace vamro {

enum class PlotAxis {
  kFirstVariable,  // the first variable's values (a table of one variable: the point number)
  kIndex,          // the point number, 1 to the point count
};

struct PlotTable {
  std::string title;               // the file name shown, code page 865
  std::vector<std::string> names;  // one per variable, code page 865
  std::uint32_t points = 0;
  PlotAxis axis = PlotAxis::kFirstVariable;
};

// The points of the table, in order.
class PlotRows {
 public:
  virtual ~PlotRows() = default;
  // The next Read gives the first point. Called before each pass over the points: one pass
  // with the point number as the axis, two with the first variable (its range first).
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

// The pixel columns of a chart, and the point count up to which points are dots.
inline constexpr int kPlotColumns = 480;
inline constexpr std::uint32_t kPlotDotPoints = 20;

// Draws the table to the sink. Reads exactly table.points points per pass; whatever the rows
// or the sink throw passes through.
void DrawPlot(const PlotTable& table, PlotRows& rows, PlotSink& sink);

}  // namespace vamro

#endif  // VAMRO_TABLES_TABLE_PLOT_H_
