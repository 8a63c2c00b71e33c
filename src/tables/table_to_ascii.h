// VamroII to ASCII: a table definition file and a table data file become an ASCII table file.
#ifndef VAMRO_TABLES_TABLE_TO_ASCII_H_
#define VAMRO_TABLES_TABLE_TO_ASCII_H_

#include <cstdint>
#include <string>

#include "platform/files.h"
#include "tables/row_writer.h"
#include "tables/table_formats.h"

namespace vamro {

// Where the lines of the ASCII table file go. The conversion's own sink is the file that the
// request names; a caller can give another (standard output, say).
class LineSink {
 public:
  virtual ~LineSink() = default;
  // Called once, after the inputs are open and the format is known, before the first line.
  virtual void Start() {}
  // One line, without its line end.
  virtual void WriteLine(std::string_view line) = 0;
  // Every line is written: the output is complete. A conversion that stops never calls it.
  virtual void Finish() {}
};

struct TableToAsciiRequest {
  std::string definition;  // the inputs
  std::string data;
  std::string ascii;  // the output
  TableDialect dialect;
  OutputPolicy outputs = OutputPolicy::kInPlace;
  // kWhenComplete: whether the output may replace a file of its name (else kOutputExists).
  CommitMode commit = CommitMode::kMayReplace;
  // When set, the lines go there instead of to the file `ascii`; `ascii` then only names the
  // output for the same-file test (empty: no such test).
  LineSink* sink = nullptr;
  // The data file must hold exactly points x variables records (kRecordsMismatch otherwise),
  // checked before anything is written. Off: as the interactive program reads, a short file
  // stops with run-time error 100 and records behind the table are not read.
  bool exact_records = false;
  // kWhenComplete: when set, the text joins this batch as a set of its own (CommitBatch)
  // instead of going in place at once; kConverted then means in place once it is committed.
  CommitBatch* batch = nullptr;
};

enum class TableToAsciiOutcome {
  kConverted,
  kInputMissing,     // definition_missing / data_missing say which (and the errors); nothing
                     // created
  kInputIsOutput,    // same_file is the input that is also the output; nothing created
  kRecordsMismatch,  // exact_records: records, partial_bytes and expected say how; nothing
                     // created
  kOutputExists,     // CommitMode::kNeverReplace found a file under the output's name: kept
};

struct TableToAsciiResult {
  TableToAsciiOutcome outcome = TableToAsciiOutcome::kConverted;
  bool definition_missing = false;
  bool data_missing = false;
  int definition_error = 0;  // the error numbers of the opens that failed
  int data_error = 0;
  std::string same_file;
  std::uint16_t points = 0;
  std::uint16_t columns = 0;
  std::uint64_t records = 0, partial_bytes = 0, expected = 0;  // kRecordsMismatch
};

class TableToAsciiObserver {
 public:
  virtual ~TableToAsciiObserver() = default;
  // The inputs are there: the column format to write.
  virtual ColumnFormat Format() = 0;
  // The rows follow.
  virtual void Converting() {}
};

// Converts request.definition and request.data into request.ascii (or request.sink), each
// line as the dialect's RowWriter writes it. Both opens are tried, so that one refusal names
// whichever is missing; then the output must be neither input; then the observer gives the
// format and the output is created (kInPlace: emptied at once;
// kWhenComplete: a temporary file put in place at the end). A data file shorter than the
// definition file says stops the program with run-time error 100 (in place the ASCII file is
// left incomplete; with kWhenComplete none is left), and a break (CheckBreak, between points)
// stops it with 255. No file stays open on any path.
TableToAsciiResult ConvertTableToAscii(const TableToAsciiRequest& request,
                                       TableToAsciiObserver& observer);

}  // namespace vamro

#endif  // VAMRO_TABLES_TABLE_TO_ASCII_H_
