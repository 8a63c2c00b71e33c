// Fuzz target: a table drawn by DrawPlot from names, values and choices taken from the input
// (any six bytes are a value): the axis, the variables drawn, log, size, overlay and a date
// axis. Checks that the picture is well-formed XML with an svg root, one chart (g) per drawn
// variable (one for an overlay), dots for up to 20 points and one line per variable above, at
// most four points per pixel column, every text inside the picture, and that the points are
// read in at most two passes.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "reference/xml_check.h"
#include "tables/table_plot.h"
#include "util/real6.h"

namespace vamro {
namespace {

// Values taken from the input in turn, from its start again when it runs out.
class InputRows final : public PlotRows {
 public:
  InputRows(std::string_view bytes, std::size_t columns) : bytes_(bytes), columns_(columns) {}
  void Rewind() override {
    ++passes;
    at_ = 0;
  }
  void Read(Real6* values) override {
    for (std::size_t i = 0; i < columns_; ++i) {
      for (std::size_t k = 0; k < 6; ++k) {
        values[i].bytes[k] =
            bytes_.empty() ? 0 : static_cast<std::uint8_t>(bytes_[at_++ % bytes_.size()]);
      }
    }
  }
  int passes = 0;

 private:
  std::string_view bytes_;
  std::size_t columns_;
  std::size_t at_ = 0;
};

class TextSink final : public PlotSink {
 public:
  void Write(std::string_view text) override { svg += text; }
  std::string svg;
};

}  // namespace
}  // namespace vamro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vamro;
  fuzz::InputReader in(data, size);
  const std::size_t columns = 1 + in.Byte() % 6;
  const std::uint8_t choice = in.Byte();
  static constexpr PlotAxis kAxes[] = {PlotAxis::kAuto, PlotAxis::kFirstVariable, PlotAxis::kIndex,
                                       PlotAxis::kVariable};
  const PlotAxis axis = kAxes[choice % 4];
  const std::uint32_t points = in.Word() % 1500;
  PlotTable table{std::string(in.Take(in.Byte() % 12)), {}, points, axis};
  for (std::size_t v = 0; v < columns; ++v) table.names.emplace_back(in.Take(in.Byte() % 40));
  table.x_variable = in.Byte() % columns;
  if ((choice & 4) != 0) {
    const std::size_t drawn = 1 + in.Byte() % 4;
    for (std::size_t i = 0; i < drawn; ++i) table.drawn.push_back(in.Byte() % columns);
  }
  table.log = (choice & 8) != 0;
  table.overlay = (choice & 16) != 0;
  if ((choice & 32) != 0) {
    table.width = kPlotMinWidth + in.Word() % 800;
    table.height = kPlotMinHeight + in.Byte();
  }
  if ((choice & 64) != 0) {
    const auto days = static_cast<std::int16_t>(in.Word());
    table.dates = PlotDates{DateTime{days * 40, 0, false}, static_cast<TimeUnit>(in.Byte() % 4)};
  }
  InputRows rows(in.Rest(), columns);
  TextSink sink;
  const PlotOutcome outcome = DrawPlot(table, rows, sink);

  FUZZ_CHECK(rows.passes <= 2);
  const testing::XmlParse xml = testing::ParseXml(sink.svg);
  FUZZ_CHECK(xml.ok);
  FUZZ_CHECK(xml.root.name == "svg");
  const std::size_t series = [&] {
    if (!table.drawn.empty()) return table.drawn.size();
    const bool x_drawn =
        axis == PlotAxis::kIndex || columns == 1 ||
        (axis == PlotAxis::kAuto && (outcome.x_not_monotonic || outcome.x_constant));
    return x_drawn ? columns : columns - 1;
  }();
  const std::size_t charts = table.overlay ? 1 : series;
  FUZZ_CHECK(xml.root.All("g").size() == charts);
  // Every text inside the picture, by the width table its layout is made with.
  const double picture_width = std::stod(xml.root.Attribute("width"));
  for (const testing::XmlElement* t : xml.root.All("text")) {
    const std::string size_text = t->Attribute("font-size");
    const double text_size = size_text.empty() ? 11 : std::stod(size_text);
    const double w = PlotTextWidth(t->text, text_size, t->Attribute("font-weight") == "bold");
    const double x = std::stod(t->Attribute("x"));
    const std::string anchor = t->Attribute("text-anchor");
    const double left = anchor == "end" ? x - w : anchor == "middle" ? x - w / 2 : x;
    FUZZ_CHECK(left >= -0.05 && left + w <= picture_width + 0.05);
  }
  const std::size_t lines = xml.root.All("polyline").size();
  std::size_t dots = 0;  // in the charts (a legend of dots has its own)
  for (const testing::XmlElement* g : xml.root.All("g")) dots += g->All("circle").size();
  if (points == 0) {
    FUZZ_CHECK(lines == 0 && dots == 0);
  } else if (points <= kPlotDotPoints) {
    FUZZ_CHECK(lines == 0 && dots == series * points);
  } else {
    FUZZ_CHECK(lines == series && dots == 0);
    for (const testing::XmlElement* line : xml.root.All("polyline")) {
      const std::string list = line->Attribute("points");
      const auto drawn = static_cast<std::size_t>(std::count(list.begin(), list.end(), ' ') + 1);
      FUZZ_CHECK(drawn <= 4u * static_cast<std::size_t>(table.width));
      FUZZ_CHECK(drawn <= points);
    }
  }
  return 0;
}
