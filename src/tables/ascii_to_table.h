// ASCII to VamroII: an ASCII table file becomes a table definition file and a table data file.
#ifndef VAMRO_TABLES_ASCII_TO_TABLE_H_
#define VAMRO_TABLES_ASCII_TO_TABLE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "tables/byte_source.h"
#include "tables/table_formats.h"

namespace vamro {

struct AsciiToTableRequest {
  std::string ascii;       // the ASCII table file, read
  std::string definition;  // the outputs
  std::string data;
  TableDialect dialect;
  OutputPolicy outputs = OutputPolicy::kInPlace;
  // kWhenComplete: whether the outputs may replace files of their names (else kOutputExists).
  CommitMode commit = CommitMode::kMayReplace;
  // With a ByteSource: it is standard input, which no output can be (`ascii` only names it).
  bool standard_input = false;
  // kWhenComplete: when set, the pair joins this batch as one set (CommitBatch) instead of
  // going in place at once; kConverted then means in place once the batch is committed.
  CommitBatch* batch = nullptr;
};

enum class AsciiToTableOutcome {
  kConverted,
  kInputMissing,    // the input cannot be opened (error holds the number); nothing created
  kNotRegularFile,  // the input is a device, FIFO or directory; nothing created
  kInputIsOutput,   // same_file is the input, which is also an output; nothing created
  kOutputsAreOne,   // same_file is the definition file, also the data file; nothing created
  kNoNames,         // the first line is a row and the observer gave no names; no outputs
  kNamesMismatch,   // the names do not count the first row's values (see below)
  kTooManyPoints,   // more than 65535 rows; both outputs removed
  kNamesTooLong,    // the header's names do not fit the 255-character names line; removed
  kRejected,        // the observer did not accept the finished table; no outputs kept
  kOutputExists,    // CommitMode::kNeverReplace found a file under an output's name: kept
};

struct AsciiToTableResult {
  AsciiToTableOutcome outcome = AsciiToTableOutcome::kConverted;
  int error = 0;                   // kInputMissing: the error number of the open
  std::string same_file;           // kInputIsOutput, kOutputsAreOne: the name to show
  std::string first_line;          // the first line, at most its first 255 characters
  bool first_line_is_row = false;  // the first line held numbers (no header)
  std::uint16_t columns = 0;
  std::uint32_t points = 0;  // rows written
  std::string names_line;    // the definition file's names line
  RowLosses losses;
};

// What the caller decides while a conversion runs. The dialog asks the user; the command line
// answers from its options. Nothing here writes to the screen by itself.
class AsciiToTableObserver {
 public:
  virtual ~AsciiToTableObserver() = default;
  // The first line holds a row of `columns` values: the names list for them, as typed (the
  // names rules apply), or nothing when there are no names (outcome kNoNames).
  virtual std::optional<std::string> NamesForRow(std::string_view first_line,
                                                 std::uint16_t columns) = 0;
  // The names are settled and match; the rows follow.
  virtual void Converting() {}
  // Every row is read: false refuses the table (outcome kRejected).
  virtual bool Accept(const AsciiToTableResult&) { return true; }
};

// Converts request.ascii into request.definition and request.data. Refusals and the outcome
// come back in the result; run-time errors (a failed write, a full disk) stop the program as
// everywhere, and a break (CheckBreak, between lines) stops it with 255. No file stays open on
// any path.
//
// The order: the input is opened (kInputMissing), must be a regular file (kNotRegularFile)
// and must be neither output, nor may the outputs be one file; then both outputs are opened
// before either is emptied (kInPlace; a failure to open one, a directory say, stops the
// program with every existing file as it was), or made as temporary files (kWhenComplete).
// Rows reach the data file as they are read, the first one before the names are asked for;
// the definition file is written last, after the data file is complete.
//
// Lines are read in pieces: memory stays bounded whatever a line's length, and every value
// of a row is kept. first_line holds the first 255 characters of the first line. A header
// whose names do not fit the names line (255 characters; only blanks may be cut) is refused
// (kNamesTooLong); names given by the observer are cut to it as BuildVariablesLine says.
//
// kNamesMismatch with OutputPolicy::kInPlace leaves an empty definition file and a data file
// holding the first row, as the interactive program always has; with kWhenComplete nothing.
// Every other refusal, and kRejected, leaves no output (in place: both removed); with
// kWhenComplete a stop leaves none either.
AsciiToTableResult ConvertAsciiToTable(const AsciiToTableRequest& request,
                                       AsciiToTableObserver& observer);

// The same from an input the caller has opened, whatever it is (a file, a FIFO, a device,
// standard input): the same lines, values, losses and outcomes as from the file of that
// name, but for kInputMissing and kNotRegularFile, which are the caller's to find.
// request.ascii names the input in results and, unless request.standard_input, is compared
// with the outputs (kInputIsOutput).
AsciiToTableResult ConvertAsciiToTable(const AsciiToTableRequest& request,
                                       AsciiToTableObserver& observer, ByteSource& input);

}  // namespace vamro

#endif  // VAMRO_TABLES_ASCII_TO_TABLE_H_
