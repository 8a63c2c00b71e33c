// VamroII to ASCII: a table definition file and a table data file become an ASCII table file.
#ifndef VAMRO_TABLES_TABLE_TO_ASCII_H_
#define VAMRO_TABLES_TABLE_TO_ASCII_H_

#include <cstdint>
#include <string>

#include "platform/files.h"
#include "tables/table_formats.h"

namespace vamro {

struct TableToAsciiRequest {
  std::string definition;  // the inputs
  std::string data;
  std::string ascii;  // the output
  TableDialect dialect;
  OutputPolicy outputs = OutputPolicy::kInPlace;
  // kWhenComplete: whether the output may replace a file of its name (else kOutputExists).
  CommitMode commit = CommitMode::kMayReplace;
};

enum class TableToAsciiOutcome {
  kConverted,
  kInputMissing,   // definition_missing / data_missing say which; nothing created
  kInputIsOutput,  // same_file is the input that is also the output; nothing created
  kOutputExists,   // CommitMode::kNeverReplace found a file under the output's name: kept
};

struct TableToAsciiResult {
  TableToAsciiOutcome outcome = TableToAsciiOutcome::kConverted;
  bool definition_missing = false;
  bool data_missing = false;
  std::string same_file;
  std::uint16_t points = 0;
  std::uint16_t columns = 0;
};

class TableToAsciiObserver {
 public:
  virtual ~TableToAsciiObserver() = default;
  // The inputs are there: the column format to write.
  virtual ColumnFormat Format() = 0;
  // The rows follow.
  virtual void Converting() {}
};

// Converts request.definition and request.data into request.ascii. Both opens are tried, so
// that one refusal names whichever is missing; then the output must be neither input; then
// the observer gives the format and the output is created (kInPlace: emptied at once;
// kWhenComplete: a temporary file put in place at the end). A data file shorter than the
// definition file says stops the program with run-time error 100 (in place the ASCII file is
// left incomplete; with kWhenComplete none is left), and a break (CheckBreak, between points)
// stops it with 255. No file stays open on any path.
TableToAsciiResult ConvertTableToAscii(const TableToAsciiRequest& request,
                                       TableToAsciiObserver& observer);

}  // namespace vamro

#endif  // VAMRO_TABLES_TABLE_TO_ASCII_H_
