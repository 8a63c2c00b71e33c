/*
 * Draws a table as an SVG picture. ConvertTableToSvg opens the inputs, makes its refusals, turns
 * the requested names and numbers into variable indexes, and only then creates the output.
 * DrawPlot pulls the points through TableRows and pushes its text through FileSink, so neither
 * side needs the whole table in memory. The table and the output file belong to ConvertTableToSvg;
 * both adapters only refer to them.
 */
#include "tables/table_to_svg.h"

#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/runtime.h"
#include "tables/table_files.h"
#include "tables/vamro_table.h"
#include "util/number_text.h"
#include "util/strings.h"

namespace vamro {
namespace {

// The table's points, read again from the start for a second pass.
class TableRows final : public PlotRows {
 public:
  TableRows(VamroTable& table, const TableToSvgRequest& request)
      : table_(table), request_(request) {}

  // ReadPoint only goes forward, so going back means closing and opening both files again and
  // reading the definition anew before the first point. When nothing has been read yet the table
  // already stands at its start and is left alone. An input that has gone missing in between stops
  // the program with the error of its open.
  void Rewind() override {
    if (read_ == 0) return;
    table_.Close();
    const VamroTableOpen opened = table_.Open(request_.definition, request_.data);
    if (!opened.ok())
      RunError(opened.definition_error != 0 ? opened.definition_error : opened.data_error);
    table_.ReadDefinition();
    read_ = 0;
  }

  void Read(Real6* values) override {
    // Checks for a break before points 0, 4096, 8192 and so on; after a Rewind the count starts
    // again at 0.
    if ((read_++ & 0xFFF) == 0) CheckBreak();
    table_.ReadPoint(values);
  }

 private:
  VamroTable& table_;
  const TableToSvgRequest& request_;
  std::uint32_t read_ = 0;
};

class FileSink final : public PlotSink {
 public:
  explicit FileSink(TextOutFile& file) : file_(file) {}
  void Write(std::string_view text) override { file_.Write(text); }

 private:
  TextOutFile& file_;
};

// The variable that `entry` names: its name in any case first, else its number (1-based).
std::optional<std::size_t> VariableNamed(const std::vector<std::string>& names,
                                         std::string_view entry) {
  // Names go before numbers, so a variable called "2" is found by that entry even if it is not the
  // second one. Of equal names the first wins.
  const std::string wanted = NatUpperString(entry);
  for (std::size_t v = 0; v < names.size(); ++v) {
    if (NatUpperString(names[v]) == wanted) return v;
  }
  const IntParse number = TextToInteger(entry);
  // Numbers outside the table name nothing: with T, X and Y, "3" gives index 2, while "0" and "4"
  // give no variable.
  if (number.error_pos == 0 && number.value >= 1 &&
      static_cast<std::size_t>(number.value) <= names.size())
    return static_cast<std::size_t>(number.value - 1);
  return std::nullopt;
}

// The variables of a --columns list: names, numbers and ranges "2-5" (or "5-2", backwards).
// False with `unknown` set at an entry that names none.
bool VariablesListed(const std::vector<std::string>& names, const std::vector<std::string>& list,
                     std::vector<std::size_t>& out, std::string& unknown) {
  for (const std::string& entry : list) {
    // The whole entry is tried first, so a name that contains a dash is not taken for a range.
    if (const auto v = VariableNamed(names, entry)) {
      out.push_back(*v);
      continue;
    }
    // Searching from the second character keeps a leading dash out of it: "-3" is no range.
    const std::size_t dash = entry.find('-', 1);
    if (dash != std::string::npos) {
      const auto from = VariableNamed(names, entry.substr(0, dash));
      const auto to = VariableNamed(names, entry.substr(dash + 1));
      if (from && to) {
        // Both ends are included and may be names. "5-2" gives the indexes 4, 3, 2, 1. The test
        // for the end comes before the step, so a range down to the first variable stops at 0 and
        // the unsigned index never wraps.
        for (std::size_t v = *from;; v = v < *to ? v + 1 : v - 1) {
          out.push_back(v);
          if (v == *to) break;
        }
        continue;
      }
    }
    unknown = entry;
    return false;
  }
  return true;
}

}  // namespace

TableToSvgResult ConvertTableToSvg(const TableToSvgRequest& request) {
  TableToSvgResult result;
  VamroTable table;
  const VamroTableOpen opened = table.Open(request.definition, request.data);
  result.definition_error = opened.definition_error;
  result.data_error = opened.data_error;
  if (!opened.ok()) {
    result.outcome = TableToSvgOutcome::kInputMissing;
    return result;
  }
  // Creating the output would destroy an input before it is read.
  if (const std::size_t same = SameFileAsAny(request.svg, {request.definition, request.data});
      same != kNoSameFile) {
    table.Close();
    result.outcome = TableToSvgOutcome::kInputIsOutput;
    result.same_file = same == 0 ? request.definition : request.data;
    return result;
  }

  table.ReadDefinition();
  result.points = table.points();
  result.columns = table.columns();
  if (request.exact_records) {
    const DataFileSize size = table.DataSize();
    // As the definition has been read, ExpectedRecords is known here. A size that could not be
    // found is no refusal.
    if (size.error == 0 && (size.records != table.ExpectedRecords() || size.partial_bytes != 0)) {
      table.Close();
      result.outcome = TableToSvgOutcome::kRecordsMismatch;
      result.records = size.records;
      result.partial_bytes = size.partial_bytes;
      result.expected = table.ExpectedRecords();
      return result;
    }
  }
  PlotTable plot{request.title, table.Names(), table.points(), request.axis};
  // Holds the first variable's name unless a chosen horizontal variable replaces it below; the
  // search for a date column relies on it.
  if (!plot.names.empty()) result.x_name = plot.names[0];
  if (request.axis == PlotAxis::kVariable) {
    const auto x = VariableNamed(plot.names, request.x_name);
    if (!x) {
      table.Close();
      result.outcome = TableToSvgOutcome::kUnknownVariable;
      result.unknown = request.x_name;
      result.unknown_is_x = true;
      return result;
    }
    plot.x_variable = *x;
    result.x_name = plot.names[*x];
  }
  // An empty list leaves plot.drawn empty, which stands for all variables. Repeated entries are
  // kept as given.
  if (!VariablesListed(plot.names, request.columns, plot.drawn, result.unknown)) {
    table.Close();
    result.outcome = TableToSvgOutcome::kUnknownVariable;
    return result;
  }
  plot.log = request.log;
  plot.overlay = request.overlay;
  plot.width = request.width;
  plot.height = request.height;
  plot.dates = request.dates;
  // Dates given in the request win over those of the date columns, and the point number as axis
  // has no dates to look up. If two date columns share the name, the later one counts.
  if (!plot.dates && request.axis != PlotAxis::kIndex) {
    for (const PlotDateColumn& column : request.date_columns) {
      if (NatUpperString(column.name) == NatUpperString(result.x_name))
        plot.dates = PlotDates{column.origin, request.date_unit};
    }
  }
  TextOutFile svg;
  // Comes after the last refusal, so a refused request creates no file.
  svg.CreateTemporary(request.svg);
  TableRows rows(table, request);
  FileSink sink(svg);
  result.plot = DrawPlot(plot, rows, sink);
  // A false Commit means that a file already had the name and was kept; the plot's own result is
  // still returned.
  if (!svg.Commit(request.commit)) result.outcome = TableToSvgOutcome::kOutputExists;
  table.Close();
  return result;
}

}  // namespace vamro
