/*
 * Copies a table from its definition and data files to lines of text, one point at a time.
 * ConvertTableToAscii first makes all its refusals, then asks the observer for the column format,
 * starts the sink, and passes each point from the table through the row writer to the sink.
 * FileSink is the default sink and settles whether the text is written directly, through a
 * temporary file or as part of a batch. Only Finish completes the output, so a run that stops
 * earlier never puts a temporary file in place.
 */
#include "tables/table_to_ascii.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/runtime.h"
#include "tables/row_writer.h"
#include "tables/table_files.h"
#include "tables/table_formats.h"
#include "tables/vamro_table.h"
#include "util/real6.h"

namespace vamro {
namespace {

// The ASCII table file as the request names it.
class FileSink final : public LineSink {
 public:
  // Keeps a reference, so the request must outlive the sink.
  explicit FileSink(const TableToAsciiRequest& request)
      : request_(request), temporary_(WritesThroughTemporary(request.outputs, request.ascii)) {}
  void Start() override {
    if (temporary_) {
      file_.CreateTemporary(request_.ascii);
    } else {
      file_.Create(request_.ascii);
    }
  }
  void WriteLine(std::string_view line) override { file_.WriteLine(line); }
  void Finish() override {
    if (temporary_ && request_.batch != nullptr) {
      // The batch takes a set of files; this set has one member. kept_ stays false on this path,
      // as nothing has been put in place yet.
      OutFileBase* const file[] = {&file_};
      request_.batch->Add(file, request_.commit);
    } else if (temporary_) {
      kept_ = !file_.Commit(request_.commit);
    } else {
      file_.Close();
    }
  }
  // True when the output was not put in place: a file was found under its name.
  bool kept() const { return kept_; }

 private:
  const TableToAsciiRequest& request_;
  // Settled once, so Start and Finish take matching branches.
  const bool temporary_;
  bool kept_ = false;
  TextOutFile file_;
};

}  // namespace

TableToAsciiResult ConvertTableToAscii(const TableToAsciiRequest& request,
                                       TableToAsciiObserver& observer) {
  TableToAsciiResult result;
  VamroTable table;
  const VamroTableOpen opened = table.Open(request.definition, request.data);
  result.definition_error = opened.definition_error;
  result.data_error = opened.data_error;
  result.definition_missing = opened.definition_error != 0;
  result.data_missing = opened.data_error != 0;
  if (!opened.ok()) {
    result.outcome = TableToAsciiOutcome::kInputMissing;
    return result;
  }
  // Creating the output would destroy an input before it is read.
  if (!request.ascii.empty()) {
    // The result is an index into the list given here: 0 is the definition file, 1 the data file.
    if (const std::size_t same = SameFileAsAny(request.ascii, {request.definition, request.data});
        same != kNoSameFile) {
      table.Close();
      result.outcome = TableToAsciiOutcome::kInputIsOutput;
      result.same_file = same == 0 ? request.definition : request.data;
      return result;
    }
  }

  // Keeps the definition from being read twice: the record check needs it early, otherwise it is
  // read after the sink has started.
  bool definition_read = false;
  if (request.exact_records) {
    table.ReadDefinition();
    definition_read = true;
    const DataFileSize size = table.DataSize();
    // A table of 10 points and 4 variables needs 40 records; 40 records and 2 stray bytes are
    // refused as well. If the size cannot be found, the check is passed over.
    if (size.error == 0 && (size.records != table.ExpectedRecords() || size.partial_bytes != 0)) {
      table.Close();
      result.outcome = TableToAsciiOutcome::kRecordsMismatch;
      result.records = size.records;
      result.partial_bytes = size.partial_bytes;
      result.expected = table.ExpectedRecords();
      return result;
    }
  }

  const ColumnFormat format = observer.Format();
  // Built even when the caller gives a sink, but it creates no file before Start, and its kept()
  // then stays false.
  FileSink file_sink(request);
  LineSink& out = request.sink != nullptr ? *request.sink : file_sink;
  out.Start();
  if (!definition_read) table.ReadDefinition();
  result.points = table.points();
  result.columns = table.columns();
  const std::unique_ptr<RowWriter> writer = MakeRowWriter(request.dialect, format);
  out.WriteLine(writer->Header(table.names_text()));
  observer.Converting();

  // One reused buffer for a point's values and one for its text; one write per point. The
  // text goes out only when the point is whole, as a failed read leaves it.
  std::vector<Real6> values(result.columns);
  // At least one character, so that data() points at real storage even if RowRoom gives 0.
  std::vector<char> line(std::max<std::size_t>(writer->RowRoom(result.columns), 1));
  for (std::uint32_t point = 0; point < result.points; ++point) {
    CheckBreak();
    table.ReadPoint(values.data());
    // WriteRow returns the end of the text it wrote; the distance from the start of the buffer is
    // the line's length.
    const char* const end = writer->WriteRow(values.data(), values.size(), line.data());
    out.WriteLine(std::string_view(line.data(), static_cast<std::size_t>(end - line.data())));
  }
  out.Finish();
  if (file_sink.kept()) result.outcome = TableToAsciiOutcome::kOutputExists;
  table.Close();
  return result;
}

}  // namespace vamro
