#include "tables/ascii_to_table.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/runtime.h"
#include "tables/row_scanner.h"
#include "tables/table_files.h"
#include "tables/table_formats.h"
#include "tables/table_writer.h"
#include "util/charset.h"
#include "util/line_cutter.h"
#include "util/real6.h"

namespace vamro {
namespace {

// The screen shows this much of the first line.
constexpr std::size_t kShownFirstLine = 255;

// The two outputs, opened as the request's policy says; the data file takes the values.
class TableOutputs final : public ValueSink {
 public:
  explicit TableOutputs(const AsciiToTableRequest& request)
      : request_(request),
        writer_(request.definition, request.data,
                WritesThroughTemporary(request.outputs, request.definition),
                WritesThroughTemporary(request.outputs, request.data)) {}

  void Open() { writer_.Open(); }
  void Put(const Real6& value) override { writer_.Put(value); }
  void PutMany(const Real6* values, std::size_t count) override { writer_.PutMany(values, count); }
  void Abandon(bool keep) { writer_.Abandon(keep, request_.outputs == OutputPolicy::kInPlace); }
  bool Finish(std::uint16_t points, std::string_view names_line) {
    return writer_.Commit(points, names_line, request_.commit, request_.batch);
  }

 private:
  const AsciiToTableRequest& request_;
  TableWriter writer_;
};

// What is kept of the first line, in bounded memory: its first 255 characters to show, and
// for a header its names text, without the separators in front (blanks, and commas in the
// plain form), up to kMaxToken characters.
class FirstLine {
 public:
  explicit FirstLine(const TableDialect& dialect) : plain_(dialect.Plain()) {}

  void Add(std::string_view piece) {
    if (shown_.size() < kShownFirstLine)
      shown_.append(piece.substr(0, kShownFirstLine - shown_.size()));
    if (!started_) {
      std::size_t i = 0;
      while (i < piece.size() && (piece[i] == ' ' || (plain_ && piece[i] == ','))) ++i;
      piece.remove_prefix(i);
      if (piece.empty()) return;
      started_ = true;
    }
    if (too_long_) return;
    const std::size_t room = kMaxToken - names_.size();
    names_.append(piece.substr(0, room));
    // Blanks at the end of a header are kept by the names line only as far as it reaches.
    if (piece.size() > room && piece.find_first_not_of(' ', room) != std::string_view::npos)
      too_long_ = true;
  }

  const std::string& shown() const { return shown_; }

  // The header's names line, or false when the names do not fit it.
  bool NamesLine(const TableDialect& dialect, std::string& line) const {
    if (too_long_) return false;
    const std::string text = dialect.utf8 ? Utf8ToCp865(names_, '?') : names_;
    if (plain_) {
      if (!NamesFitTheLine(text)) return false;
      line = BuildVariablesLine(text);
      return true;
    }
    line = BuildFieldNamesLine(text, dialect.delimiter);
    return line.size() <= kMaxNamesLine;
  }

 private:
  const bool plain_;
  bool started_ = false, too_long_ = false;
  std::string shown_, names_;
};

// The lines of a byte source in pieces, cut by the same rules as TextInFile's.
class SourceLines {
 public:
  explicit SourceLines(ByteSource& source) : source_(source) {}

  bool ReadLinePiece(std::string_view& piece) { return cutter_.NextPiece(*this, piece); }
  bool Eof() { return cutter_.AtEnd(*this); }
  void Close() {}  // the source is its owner's

  // The buffer as the cutter reads it.
  std::string_view Unread() {
    if (bytes_.empty()) bytes_ = source_.ReadPiece();
    return bytes_;
  }
  void Consume(std::size_t n) { bytes_.remove_prefix(n); }

 private:
  ByteSource& source_;
  std::string_view bytes_;
  LineCutter cutter_;
};

// The conversion once the input is open: `ascii` gives its lines (TextInFile or SourceLines).
template <typename Lines>
AsciiToTableResult ConvertLines(const AsciiToTableRequest& request,
                                AsciiToTableObserver& observer, Lines& ascii) {
  AsciiToTableResult result;
  // Names that would make creating an output destroy the input, or write both outputs into
  // one file.
  const FileKey definition_key(request.definition), data_key(request.data);
  if (!request.standard_input) {
    const FileKey input_key(request.ascii);
    if (input_key.SameAs(definition_key) || input_key.SameAs(data_key)) {
      result.outcome = AsciiToTableOutcome::kInputIsOutput;
      result.same_file = request.ascii;
      return result;
    }
  }
  if (definition_key.SameAs(data_key)) {
    result.outcome = AsciiToTableOutcome::kOutputsAreOne;
    result.same_file = request.definition;
    return result;
  }

  TableOutputs outputs(request);
  outputs.Open();
  // The one way out of a conversion that does not finish.
  const auto stop = [&](AsciiToTableOutcome outcome, bool keep = false) {
    result.outcome = outcome;
    ascii.Close();
    outputs.Abandon(keep);
    return result;
  };

  RowScanner scanner(request.dialect, outputs);
  std::string_view piece;
  FirstLine first(request.dialect);
  scanner.StartLine(/*learn=*/true, 0);
  while (!ascii.ReadLinePiece(piece)) {
    first.Add(piece);
    scanner.Feed(piece);
    CheckBreak();  // every value of the first row is a record of its own
  }
  first.Add(piece);
  result.first_line = first.shown();
  result.first_line_is_row = scanner.EndLine(piece);

  std::uint16_t columns = 0;
  if (result.first_line_is_row) {
    result.points = 1;
    columns = scanner.LearnedColumns();
    const std::optional<std::string> names = observer.NamesForRow(result.first_line, columns);
    if (!names) return stop(AsciiToTableOutcome::kNoNames);
    result.names_line = BuildVariablesLine(*names);
    result.columns = columns;
    // In place, the stop leaves the outputs as they are now: an empty definition file and a
    // data file holding the first row.
    if (CountVariables(result.names_line) != columns)
      return stop(AsciiToTableOutcome::kNamesMismatch, /*keep=*/true);
  } else {
    if (!first.NamesLine(request.dialect, result.names_line))
      return stop(AsciiToTableOutcome::kNamesTooLong);
    columns = CountVariables(result.names_line);
    result.columns = columns;
  }
  observer.Converting();

  std::uint32_t line_number = 1;
  while (!ascii.Eof()) {
    CheckBreak();
    if (line_number < std::numeric_limits<std::uint32_t>::max()) ++line_number;
    scanner.StartLine(/*learn=*/false, columns);
    while (!ascii.ReadLinePiece(piece)) {
      scanner.Feed(piece);
      // Once the row is complete, the rest of a long line is only passed over.
      if (scanner.Complete()) CheckBreak();
    }
    if (!scanner.EndLine(piece)) {
      result.losses.skipped.Add(line_number);
      continue;
    }
    if (scanner.Padded()) result.losses.padded.Add(line_number);
    if (scanner.Dropped()) result.losses.dropped.Add(line_number);
    if (scanner.EmptyField()) result.losses.empty.Add(line_number);
    // The count line cannot hold more: no half table is left behind.
    if (++result.points > kMaxPoints) return stop(AsciiToTableOutcome::kTooManyPoints);
  }
  if (!observer.Accept(result)) return stop(AsciiToTableOutcome::kRejected);

  ascii.Close();
  if (!outputs.Finish(static_cast<std::uint16_t>(result.points), result.names_line))
    result.outcome = AsciiToTableOutcome::kOutputExists;
  return result;
}

}  // namespace

AsciiToTableResult ConvertAsciiToTable(const AsciiToTableRequest& request,
                                       AsciiToTableObserver& observer) {
  AsciiToTableResult result;
  // A FIFO or a device would read as an empty table, or wait for a writer without end; a
  // directory is no table either.
  if (FileId id; !IsRegularFile(request.ascii) && GetFileId(request.ascii, id)) {
    result.outcome = AsciiToTableOutcome::kNotRegularFile;
    return result;
  }
  TextInFile ascii;
  if (const int error = ascii.Open(request.ascii, IoMode::kPending); error != 0) {
    result.outcome = AsciiToTableOutcome::kInputMissing;
    result.error = error;
    return result;
  }
  // The entry may have changed between the test and the open.
  if (!IsRegularFile(request.ascii)) {
    result.outcome = AsciiToTableOutcome::kNotRegularFile;
    return result;
  }
  return ConvertLines(request, observer, ascii);
}

AsciiToTableResult ConvertAsciiToTable(const AsciiToTableRequest& request,
                                       AsciiToTableObserver& observer, ByteSource& input) {
  SourceLines lines(input);
  return ConvertLines(request, observer, lines);
}

}  // namespace vamro
