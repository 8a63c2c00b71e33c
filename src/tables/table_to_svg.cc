#include "tables/table_to_svg.h"

#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/runtime.h"
#include "tables/table_files.h"
#include "tables/vamro_table.h"

namespace vamro {
namespace {

// The table's points, read again from the start for a second pass.
class TableRows final : public PlotRows {
 public:
  TableRows(VamroTable& table, const TableToSvgRequest& request)
      : table_(table), request_(request) {}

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
    if (size.error == 0 && (size.records != table.ExpectedRecords() || size.partial_bytes != 0)) {
      table.Close();
      result.outcome = TableToSvgOutcome::kRecordsMismatch;
      result.records = size.records;
      result.partial_bytes = size.partial_bytes;
      result.expected = table.ExpectedRecords();
      return result;
    }
  }
  const PlotTable plot{request.title, table.Names(), table.points(), request.axis};
  TextOutFile svg;
  svg.CreateTemporary(request.svg);
  TableRows rows(table, request);
  FileSink sink(svg);
  DrawPlot(plot, rows, sink);
  if (!svg.Commit(request.commit)) result.outcome = TableToSvgOutcome::kOutputExists;
  table.Close();
  return result;
}

}  // namespace vamro
