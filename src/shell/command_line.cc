#include "shell/command_line.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "console/console.h"
#include "models/model_conversion.h"
#include "models/model_translation.h"
#include "platform/arguments.h"
#include "platform/error_output.h"
#include "platform/error_text.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/terminal.h"
#include "settings/graphics.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "shell/command_line_texts.h"
#include "shell/real_table_text.h"
#include "shell/shared_texts.h"
#include "shell/table_info_text.h"
#include "shell/typed_names.h"
#include "tables/ascii_to_table.h"
#include "tables/real_table.h"
#include "tables/real_table_info.h"
#include "tables/table_dialect.h"
#include "tables/table_files.h"
#include "tables/table_info.h"
#include "tables/table_to_ascii.h"
#include "tables/table_to_svg.h"
#include "util/charset.h"
#include "util/file_names.h"
#include "util/number_text.h"
#include "util/real6.h"
#include "util/strings.h"
#include "util/system_names.h"

#ifndef VAMROKONV_VERSION
#define VAMROKONV_VERSION "0.0.0"
#endif

namespace vamro {
namespace {

namespace text = cli_text;

// ---------------------------------------------------------------------------------------
// Names of files

// `stem` + "." + `ext`, in `output_dir` when that is not empty.
std::string PlaceOutput(std::string_view stem, std::string_view ext, std::string_view output_dir) {
  std::string name;
  if (output_dir.empty()) {
    name.assign(stem);
  } else {
    name.assign(output_dir);
    if (!IsNameSeparator(name.back())) name += kSystemSeparator;
    name += LastComponent(stem);
  }
  name += '.';
  name += ext;
  return name;
}

// The separator that joins `dir` and a name in it: none when `dir` ends in one.
std::string SeparatorAfter(std::string_view dir) {
  return dir.empty() || IsNameSeparator(dir.back()) ? "" : std::string(1, kSystemSeparator);
}

bool SameExtension(std::string_view a, std::string_view b) {
  return NatUpperString(a) == NatUpperString(b);
}

bool Exists(std::string_view name) {
  FileId id;
  return GetFileId(name, id);
}

// ---------------------------------------------------------------------------------------
// Messages

void Report(std::string_view file, std::string_view what) {
  std::string line = text::kProgram;
  line += ": ";
  line += ShownName(file, LocaleOutputEncoding());
  line += ": ";
  line += what;
  ErrorLine(line);
}

std::string WithNumber(std::string reason, int code) {
  return reason + text::kErrorNumber + std::to_string(code) + ")";
}

// A failed write to standard output. A reader that has gone (`| head`) is no error worth a
// line: the run ends quietly, as the shell's own tools do.
void ReportOutputFault(const ProgramStop& stop) {
  switch (stop.output) {
    case OutputFault::kNone:
    case OutputFault::kBrokenPipe: return;
    case OutputFault::kClosed: return Report(text::kStandardOutput, text::kIsClosed);
    case OutputFault::kFailed:
      return Report(text::kStandardOutput,
                    WithNumber(stop.system_error != 0 ? SystemErrorText(stop.system_error)
                                                      : DosErrorText(stop.exit_code),
                               stop.exit_code));
  }
}

void ReportDosError(std::string_view file, int code) {
  Report(file, WithNumber(DosErrorText(code), code));
}

// A run-time error inside the conversion of one file. A stop that names no file is put on the
// file read (`read_file`) when it is a read error, else on the outputs.
void ReportStop(const ProgramStop& stop, std::string_view read_file,
                const std::vector<std::string>& outputs = {}) {
  const std::string reason = WithNumber(
      stop.system_error != 0 ? SystemErrorText(stop.system_error) : DosErrorText(stop.exit_code),
      stop.exit_code);
  if (!stop.file.empty()) return Report(stop.file, reason);
  const bool reading = stop.exit_code == kErrReadPastEnd || stop.exit_code == kErrReadFault;
  if (reading || outputs.empty()) return Report(read_file, reason);
  std::string what = text::kOutputs;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    what += i == 0 ? " " : text::kAnd;
    what += outputs[i];
  }
  Report(read_file, what + text::kCouldNotBeWritten + reason);
}

// Reports why an input cannot be read (a directory, not a regular file, or the error number
// of its open); true when it was reported.
bool ReportInput(std::string_view name, const InputCheck& check) {
  if (check.directory || check.not_regular) {
    Report(name, check.directory ? text::kIsDirectory : kIsNotRegularFile);
    return true;
  }
  if (check.error != 0) {
    ReportDosError(name, check.error);
    return true;
  }
  return false;
}

void ReportTally(std::string_view file, const LineTally& tally, const char* one, const char* many) {
  if (tally.count == 0) return;
  std::string line = std::to_string(tally.count) + " " + (tally.count == 1 ? one : many);
  line += tally.count == 1 ? text::kLineOne : text::kLineMany;
  const std::uint32_t shown = std::min<std::uint32_t>(tally.count, 3);
  for (std::uint32_t i = 0; i < shown; ++i) {
    if (i > 0) line += ", ";
    line += std::to_string(tally.first[i]);
  }
  if (tally.count > 3) line += ", ...";
  line += ")";
  Report(file, line);
}

// Notices (losses, the chosen delimiter) are left out with --quiet; errors never are.
bool Notices(const CommandLineOptions& options) { return options.verbosity != Verbosity::kQuiet; }

void ReportLosses(std::string_view file, const RowLosses& losses) {
  ReportTally(file, losses.padded, text::kPaddedOne, text::kPaddedMany);
  ReportTally(file, losses.dropped, text::kDroppedOne, text::kDroppedMany);
  ReportTally(file, losses.skipped, text::kSkippedOne, text::kSkippedMany);
}

// Runs the conversion of one file: a run-time error inside it is that file's failure, and
// the run goes on. A break (or any other orderly stop) ends the run.
template <typename Body>
bool PerFile(std::string_view file, Body&& body, std::string_view read_file = {},
             const std::vector<std::string>& outputs = {}) {
  CheckBreak();
  try {
    return body();
  } catch (const ProgramStop& stop) {
    // Standard output that fails fails every file after it too: the run ends.
    if (!stop.run_error || stop.output != OutputFault::kNone) throw;
    ReportStop(stop, read_file.empty() ? file : read_file, outputs);
  } catch (const std::bad_alloc&) {
    ReportDosError(file, kErrHeapOverflow);
  }
  return false;
}

// ---------------------------------------------------------------------------------------
// Planning: the names every input will write, checked against each other before anything
// is written.

struct Plan {
  std::string input;                 // as given
  std::vector<std::string> inputs;   // the files it reads
  std::vector<std::string> outputs;  // the files it writes
};

// Reports every plan whose outputs meet those of an earlier plan, or whose inputs are the
// outputs of another. Returns true when there is such a clash (nothing is then converted).
bool ReportClashes(const std::vector<Plan>& plans) {
  std::map<std::string, std::size_t> written;
  DirectoryIds directories;
  bool clash = false;
  for (std::size_t i = 0; i < plans.size(); ++i) {
    for (const std::string& out : plans[i].outputs) {
      const auto [at, fresh] = written.emplace(FileKey(out).Text(directories), i);
      if (!fresh && at->second != i) {
        Report(plans[i].input, text::kSameOutputsAs + ("'" + plans[at->second].input + "'") +
                                   text::kNothingWritten);
        clash = true;
        break;
      }
    }
  }
  if (clash) return true;
  for (std::size_t i = 0; i < plans.size(); ++i) {
    for (const std::string& in : plans[i].inputs) {
      const auto at = written.find(FileKey(in).Text(directories));
      if (at != written.end() && at->second != i) {
        Report(in,
               text::kIsOutputOf + ("'" + plans[at->second].input + "'") + text::kNothingWritten);
        clash = true;
      }
    }
  }
  return clash;
}

// The text under which two names of one input meet: its identity when it exists, else its
// name as FileKey compares names.
std::string InputKey(const std::string& name, DirectoryIds& directories) {
  if (FileId id; GetFileId(name, id)) {
    return std::to_string(id.device) + ":" + std::to_string(id.inode);
  }
  return FileKey(name).Text(directories);
}

// True (after a notice) when `inputs` are those of an earlier operand: a file named twice, as
// overlapping patterns give it, is taken once.
class RepeatedInputs {
 public:
  explicit RepeatedInputs(const CommandLineOptions& options) : options_(options) {}
  bool Repeated(std::string_view operand, const std::vector<std::string>& inputs) {
    if (inputs.empty()) return false;  // standard input
    std::string key;
    for (const std::string& in : inputs) {
      key += InputKey(in, directories_);
      key += '\0';
    }
    if (seen_.insert(std::move(key)).second) return false;
    if (Notices(options_)) Report(operand, text::kNamedAgain);
    return true;
  }

 private:
  const CommandLineOptions& options_;
  DirectoryIds directories_;
  std::set<std::string> seen_;
};

// Leaves out each plan whose inputs an earlier plan reads.
void DropRepeatedInputs(std::vector<Plan>& plans, const CommandLineOptions& options) {
  RepeatedInputs repeated(options);
  std::erase_if(plans, [&](const Plan& p) { return repeated.Repeated(p.input, p.inputs); });
}

bool OutputDirUsable(const std::string& dir) {
  if (dir.empty()) return true;
  if (!Exists(dir)) {
    Report(dir, text::kNoOutputDir);
    return false;
  }
  if (!IsDirectory(dir)) {
    Report(dir, text::kNotADirectory);
    return false;
  }
  return true;
}

// Without --overwrite an output that exists already (found as the program finds every name,
// whatever the case of its letters) is kept, and that input fails naming it. An input that
// cannot be read, or an output that is the plan's own input, is left to the conversion, which
// says why more precisely.
bool KeepsAnOutput(const Plan& plan, const CommandLineOptions& options) {
  if (options.overwrite) return false;
  for (const std::string& in : plan.inputs) {
    if (!Exists(in) || IsDirectory(in)) return false;
  }
  bool kept = false;
  for (const std::string& out : plan.outputs) {
    if (!Exists(out)) continue;
    bool own_input = false;
    for (const std::string& in : plan.inputs) own_input |= SameFile(in, out);
    if (own_input) continue;
    Report(ExistingSpelling(out), text::kOutputKept);
    kept = true;
  }
  return kept;
}

// With --verbose, each file written and its size.
void ReportWritten(const CommandLineOptions& options, const std::vector<std::string>& outputs) {
  if (options.verbosity != Verbosity::kVerbose) return;
  for (const std::string& name : outputs) {
    if (std::uint64_t size = 0; FileSize(name, size) == 0)
      Report(name, text::kWritten + std::to_string(size) + text::kInfoBytes);
  }
}

// ---------------------------------------------------------------------------------------
// ASCII to VamroII

class TableObserver : public AsciiToTableObserver {
 public:
  explicit TableObserver(const CommandLineOptions& options) : options_(options) {}
  std::optional<std::string> NamesForRow(std::string_view, std::uint16_t columns) override {
    if (options_.auto_names) return AutoNames(columns);
    if (options_.has_names) return options_.names;
    return std::nullopt;
  }
  bool Accept(const AsciiToTableResult& result) override {
    return !(options_.strict && result.losses.Any());
  }

 private:
  const CommandLineOptions& options_;
};

bool ReportTableOutcome(const Plan& plan, const AsciiToTableResult& r, bool utf8) {
  const std::string& file = plan.input;
  switch (r.outcome) {
    case AsciiToTableOutcome::kConverted: return true;
    case AsciiToTableOutcome::kInputMissing:
      if (IsDirectory(file)) {
        Report(file, text::kIsDirectory);
      } else {
        ReportDosError(file, r.error);
      }
      break;
    case AsciiToTableOutcome::kNotRegularFile:
      Report(file, IsDirectory(file) ? text::kIsDirectory : kIsNotRegularFile);
      break;
    case AsciiToTableOutcome::kInputIsOutput: Report(r.same_file, kIsInputAndOutput); break;
    case AsciiToTableOutcome::kOutputsAreOne: Report(r.same_file, kIsOutputTwice); break;
    case AsciiToTableOutcome::kNoNames:
      Report(file, text::kNoNames + (utf8 ? Utf8ToCp865(r.first_line, '?') : r.first_line));
      break;
    case AsciiToTableOutcome::kNamesMismatch:
      Report(file, std::string(kNamesDoNotMatchValues) + ": " +
                       std::to_string(CountVariables(r.names_line)) + text::kNamesCount +
                       std::to_string(r.columns) + text::kValuesInFirstLine);
      break;
    case AsciiToTableOutcome::kTooManyPoints: Report(file, kMoreThan65535Points); break;
    case AsciiToTableOutcome::kNamesTooLong: Report(file, text::kNamesTooLong); break;
    case AsciiToTableOutcome::kRejected: Report(file, text::kRejectedStrict); break;
    case AsciiToTableOutcome::kOutputExists: Report(file, text::kOutputExists); break;
  }
  return false;
}

// The input of a --to-table plan, opened: standard input for "-", else the named file, which
// may be anything readable (a pipe, a FIFO, a device) but a directory or an output of its own.
class TableInput {
 public:
  // False after a report.
  bool Open(const Plan& plan) {
    const std::string& file = plan.input;
    if (file == "-") {
      standard_input_ = true;
      source_ = &stdin_;
      if (const int code = stdin_.Open()) {
        ReportDosError(file, code);
        return false;
      }
      return true;
    }
    const InputCheck input = CheckInput(file);
    if (input.directory || input.error != 0) return !ReportInput(file, input);
    // Before the open, which waits for a writer of a FIFO.
    if (const std::size_t same = SameFileAsAny(file, {plan.outputs[0], plan.outputs[1]});
        same != kNoSameFile) {
      Report(file, kIsInputAndOutput);
      return false;
    }
    source_ = &file_;
    if (const int code = file_.Open(file)) {
      ReportDosError(file, code);
      return false;
    }
    return true;
  }
  ByteSource& source() { return *source_; }
  bool standard_input() const { return standard_input_; }

 private:
  FileByteSource file_;
  StdinByteSource stdin_;
  ByteSource* source_ = &file_;
  bool standard_input_ = false;
};

// The outputs of many inputs put in place in batches (CommitBatch: one journal and one round
// of flushes for many), each input reported once its batch is in place. No plan reads
// another's outputs (ReportClashes), so none has to wait for a batch. A stop that ends the
// run (a break) keeps the inputs converted before it.
class BatchedInputs {
 public:
  struct Input {
    std::string name;
    std::vector<std::string> outputs;
  };
  // `report_kept` tells of an input whose outputs were kept out: a file turned up under one
  // of their names since KeepsAnOutput looked.
  BatchedInputs(const CommandLineOptions& options, std::function<void(const Input&)> report_kept)
      : options_(options), report_kept_(std::move(report_kept)) {}
  BatchedInputs(const BatchedInputs&) = delete;
  BatchedInputs& operator=(const BatchedInputs&) = delete;
  ~BatchedInputs() {
    if (batch_.empty() || std::uncaught_exceptions() == 0) return;
    try {
      batch_.Commit();
    } catch (...) {  // a failure leaves the batch's outputs as they were
    }
  }
  CommitBatch* batch() { return &batch_; }
  // The input whose outputs the batch took last waits for it.
  void Wait(Input input) {
    waiting_.push_back(std::move(input));
    if (batch_.Due()) all_ &= Commit();
  }
  // Commits the batch and reports its inputs; false when any of them failed or was kept.
  bool Commit() {
    if (batch_.empty()) return all_;
    std::vector<bool> placed;
    const bool committed = PerFile(waiting_.front().name, [&] {
      placed = batch_.Commit();
      return true;
    });
    for (std::size_t i = 0; i < waiting_.size(); ++i) {
      if (committed && placed[i]) {
        ReportWritten(options_, waiting_[i].outputs);
        continue;
      }
      all_ = false;
      if (committed) report_kept_(waiting_[i]);
    }
    waiting_.clear();
    return all_;
  }

 private:
  const CommandLineOptions& options_;
  std::function<void(const Input&)> report_kept_;
  CommitBatch batch_;
  std::vector<Input> waiting_;
  bool all_ = true;
};

// A real table through the column reader: every decision said once, every loss an error.
bool ConvertOneRealTable(const Plan& plan, const CommandLineOptions& options,
                         std::vector<std::string>& tables, std::vector<PlotDateColumn>& dates,
                         CommitBatch* batch) {
  const std::string& file = plan.input;
  TableInput input;
  if (!input.Open(plan)) return false;
  RealTableRequest request = options.reading;
  request.input_name = file;
  // An output that appears after KeepsAnOutput looked is kept too.
  request.commit = options.overwrite ? CommitMode::kMayReplace : CommitMode::kNeverReplace;
  request.batch = batch;
  const std::string& def = plan.outputs[0];
  request.stem = def.substr(0, def.size() - Settings.ArrDefExt.size() - 1);
  request.definition_ext = Settings.ArrDefExt;
  request.data_ext = Settings.ArrFileExt;
  if (options.has_names) {
    if (options.auto_names) {
      request.auto_names = true;
    } else if (!request.names) {
      request.names = Cp865ToUtf8(options.names);  // the reader takes names as UTF-8
    }
  }
  const RealTableResult result = ConvertRealTable(request, input.source());
  if (Notices(options)) {
    for (const std::string& line : RealTableNoticeLines(result)) Report(file, line);
  }
  if (result.failure != RealTableFailure::kNone) {
    Report(file, RealTableFailureText(result));
    return false;
  }
  // Where the times of each date column count from, for the pictures.
  for (const RealTableNotice& n : result.notices) {
    if (n.kind != NoticeKind::kDateColumns) continue;
    for (std::size_t i = 0; i < n.names.size() && i < n.details.size(); ++i) {
      const DateRead origin = ReadDate(n.details[i], DateOrder::kDayFirst);
      if (origin.status == DateStatus::kOk) dates.push_back({n.names[i], origin.value});
    }
  }
  std::vector<std::string> written;
  for (const std::string& definition : result.written) {
    tables.push_back(definition);
    written.push_back(definition);
    written.push_back(definition.substr(0, definition.size() - Settings.ArrDefExt.size()) +
                      Settings.ArrFileExt);
  }
  if (batch == nullptr) ReportWritten(options, written);  // else once the batch is in place
  return true;
}

// Converts one input; `tables` receives the definition file of each table written.
// With a batch, the tables join it and are reported once it is in place.
bool ConvertOneTable(const Plan& plan, const CommandLineOptions& options,
                     std::vector<std::string>& tables, std::vector<PlotDateColumn>& dates,
                     CommitBatch* batch) {
  if (!options.blank_rule) return ConvertOneRealTable(plan, options, tables, dates, batch);
  TableInput input;
  if (!input.Open(plan)) return false;
  TableDialect dialect = options.dialect;
  AsciiToTableRequest request{plan.input, plan.outputs[0], plan.outputs[1], dialect,
                              OutputPolicy::kWhenComplete};
  // An output that appears after KeepsAnOutput looked is kept too.
  request.commit = options.overwrite ? CommitMode::kMayReplace : CommitMode::kNeverReplace;
  request.standard_input = input.standard_input();
  request.batch = batch;
  TableObserver observer(options);
  const AsciiToTableResult result = ConvertAsciiToTable(request, observer, input.source());
  if (Notices(options)) ReportLosses(plan.input, result.losses);
  const bool converted = ReportTableOutcome(plan, result, dialect.utf8);
  if (converted) {
    tables.push_back(plan.outputs[0]);
    if (batch == nullptr) ReportWritten(options, {plan.outputs[0], plan.outputs[1]});
  }
  return converted;
}

// ---------------------------------------------------------------------------------------
// Pictures: a table drawn to NAME.svg

constexpr char kPictureExt[] = "svg";

// What a picture is drawn from besides the options.
struct PictureInputs {
  bool just_written = false;  // a table of this run's --to-table: it holds the chosen columns
  std::vector<PlotDateColumn> date_columns;  // its date columns
  std::optional<PlotDates> dates;            // --plot NAME --time-origin DATE
};

// Draws the table of definition and data file to `svg`; false after a report.
bool DrawOneTable(const std::string& definition, const std::string& data, const std::string& svg,
                  const CommandLineOptions& options, const PictureInputs& inputs = {}) {
  // The pictures of a split table are not in the plan that KeepsAnOutput checked.
  if (!options.overwrite && Exists(svg)) {
    Report(ExistingSpelling(svg), text::kOutputKept);
    return false;
  }
  TableToSvgRequest request{
      definition, data, svg, std::string(LastComponent(data)), PlotAxis::kAuto,
      // A picture that appears after the check above is kept as well.
      options.overwrite ? CommitMode::kMayReplace : CommitMode::kNeverReplace};
  if (options.plot_by_index) {
    request.axis = PlotAxis::kIndex;
  } else if (options.plot_x == "first") {
    request.axis = PlotAxis::kFirstVariable;
  } else if (!options.plot_x.empty()) {
    request.axis = PlotAxis::kVariable;
    request.x_name = options.plot_x;
  }
  if (!inputs.just_written) request.columns = options.reading.columns;
  request.log = options.plot_log;
  request.overlay = options.plot_overlay;
  request.width = options.plot_width;
  request.height = options.plot_height;
  request.dates = inputs.dates;
  request.date_columns = inputs.date_columns;
  request.date_unit = options.reading.time_unit;
  const TableToSvgResult result = ConvertTableToSvg(request);
  switch (result.outcome) {
    case TableToSvgOutcome::kDrawn:
      if (result.plot.x_not_monotonic && Notices(options))
        Report(data, text::kXNotMonotonic + result.x_name + text::kXNotMonotonicTail);
      if (result.plot.x_constant && Notices(options))
        Report(data, text::kXNotMonotonic + result.x_name + text::kXConstantTail);
      ReportWritten(options, {svg});
      return true;
    case TableToSvgOutcome::kOutputExists: Report(svg, text::kOutputKept); return false;
    case TableToSvgOutcome::kInputMissing:
      // Each input that does not open says why (missing, a directory, access denied).
      if (result.definition_error != 0)
        ReportInput(definition, CheckFailedInput(definition, result.definition_error));
      if (result.data_error != 0) ReportInput(data, CheckFailedInput(data, result.data_error));
      return false;
    case TableToSvgOutcome::kInputIsOutput:
      Report(result.same_file, kIsInputAndOutput);
      return false;
    case TableToSvgOutcome::kRecordsMismatch:
      Report(data, RecordMismatchText(result.records, result.partial_bytes, result.expected) +
                       text::kNothingWritten);
      return false;
    case TableToSvgOutcome::kUnknownVariable:
      Report(definition, std::string(result.unknown_is_x ? "--x: '" : "--columns: '") +
                             result.unknown + text::kNoSuchVariable);
      return false;
  }
  return false;
}

// A pipe, a FIFO or a device (/dev/stdin, <(...)) has no place beside it for outputs: its
// outputs need --output-name. So has a descriptor's name that leads to a regular file
// (/dev/stdin < file), whose outputs would otherwise go into /dev, and a Windows device.
bool NeedsOutputName(const Plan& plan, const CommandLineOptions& options) {
  if (!options.output_name.empty() || plan.inputs.empty()) return false;
  const std::string& file = plan.inputs[0];
  // A Windows device (NUL, CON) is no file the file layer finds.
  if (!Exists(file)) return kWindowsParameters && NamesAStream(file);
  return !IsDirectory(file) && (!IsRegularFile(file) || NamesAStream(file));
}

int RunToTable(const CommandLineOptions& options) {
  if (!OutputDirUsable(options.output_dir)) return kExitFailed;
  std::vector<Plan> plans;
  for (const std::string& file : options.files) {
    // --output-name names the outputs of the one input (standard input, "-", has no name).
    const std::string named = options.output_name.empty() ? file : options.output_name + ".x";
    plans.push_back({file,
                     {},
                     {OutputName(named, Settings.ArrDefExt, options.output_dir),
                      OutputName(named, Settings.ArrFileExt, options.output_dir)}});
    if (file != "-") plans.back().inputs.push_back(file);
    if (options.plot)
      plans.back().outputs.push_back(OutputName(named, kPictureExt, options.output_dir));
  }
  DropRepeatedInputs(plans, options);
  if (ReportClashes(plans)) return kExitFailed;
  bool all = true;
  // Without pictures to draw from them, the tables go in place in batches.
  BatchedInputs batched(options, [&](const BatchedInputs::Input& input) {
    if (options.blank_rule) {
      Report(input.name, text::kOutputExists);
      return;
    }
    RealTableResult kept;
    kept.failure = RealTableFailure::kOutputExists;
    for (const std::string& name : input.outputs)
      if (kept.text.empty() && Exists(name)) kept.text = name;
    if (kept.text.empty()) kept.text = input.outputs.front();
    Report(input.name, RealTableFailureText(kept));
  });
  for (const Plan& plan : plans) {
    if (NeedsOutputName(plan, options)) {
      Report(plan.input, text::kStreamNeedsName);
      all = false;
      continue;
    }
    if (KeepsAnOutput(plan, options)) {
      all = false;
      continue;
    }
    const std::vector<std::string> table(plan.outputs.begin(), plan.outputs.begin() + 2);
    std::vector<std::string> written;
    PictureInputs inputs;
    inputs.just_written = true;
    CommitBatch* const into = options.plot ? nullptr : batched.batch();
    const std::size_t sets = batched.batch()->sets();
    bool done = PerFile(
        plan.input,
        [&] { return ConvertOneTable(plan, options, written, inputs.date_columns, into); },
        plan.input, table);
    if (batched.batch()->sets() > sets) {
      std::vector<std::string> outputs;
      for (const std::string& definition : written) {
        outputs.push_back(definition);
        outputs.push_back(definition.substr(0, definition.size() - Settings.ArrDefExt.size()) +
                          Settings.ArrFileExt);
      }
      batched.Wait({plan.input, outputs});
      continue;
    }
    // Each table written (several with --split) gets its picture; a table stays when its
    // picture fails.
    if (done && options.plot) {
      for (const std::string& definition : written) {
        const std::string stem =
            definition.substr(0, definition.size() - Settings.ArrDefExt.size() - 1);
        const std::string data = stem + "." + Settings.ArrFileExt;
        const std::string svg = stem + "." + kPictureExt;
        done &= PerFile(
            plan.input, [&] { return DrawOneTable(definition, data, svg, options, inputs); }, data,
            {svg});
      }
    }
    all &= done;
  }
  all &= batched.Commit();
  return all ? kExitConverted : kExitFailed;
}

// ---------------------------------------------------------------------------------------
// VamroII to ASCII, and --info: a table named by its data file, its definition file or
// their common name.

struct TableNames {
  std::string definition, data, stem;
};

TableNames NameTable(std::string_view name) {
  const FileNameParts parts = SplitLastExtension(name);
  const std::string_view ext = parts.typed_ext, stem = parts.base;
  if (!ext.empty() && SameExtension(ext, Settings.ArrDefExt)) {
    return {std::string(name), std::string(stem) + "." + Settings.ArrFileExt, std::string(stem)};
  }
  if ((!ext.empty() && SameExtension(ext, Settings.ArrFileExt)) || IsRegularFile(name)) {
    return {std::string(stem) + "." + Settings.ArrDefExt, std::string(name), std::string(stem)};
  }
  return {std::string(name) + "." + Settings.ArrDefExt,
          std::string(name) + "." + Settings.ArrFileExt, std::string(name)};
}

class AsciiObserver : public TableToAsciiObserver {
 public:
  explicit AsciiObserver(ColumnFormat format) : format_(format) {}
  ColumnFormat Format() override { return format_; }

 private:
  ColumnFormat format_;
};

// --stdout: the lines of each table to standard output in the habits of a pipe: the system's
// line end, and the names in the locale's encoding (code page 865 text, as the file holds it,
// is transcoded; with --utf8 the lines are UTF-8 already and go out as they are).
class StdoutSink : public LineSink {
 public:
  explicit StdoutSink(bool utf8) : utf8_(utf8) {}
  void WriteLine(std::string_view line) override {
    if (utf8_ || PlainAscii(line)) {
      StdoutWriteBytes(line);
    } else {
      StdoutWrite(line);
    }
    StdoutWriteBytes(kSystemLineEnd);
  }

 private:
  // Printable ASCII and tabs read the same in every encoding (the lines of numbers).
  static bool PlainAscii(std::string_view line) {
    for (const char c : line) {
      if ((c < 0x20 && c != '\t') || c > 0x7e) return false;
    }
    return true;
  }
  bool utf8_;
};

// With a batch, the text joins it and is reported once it is in place.
bool ConvertOneToAscii(const Plan& plan, const CommandLineOptions& options, CommitBatch* batch) {
  StdoutSink stdout_sink(options.dialect.utf8);
  TableToAsciiRequest request{plan.inputs[0], plan.inputs[1],
                              plan.outputs.empty() ? std::string() : plan.outputs[0],
                              options.dialect, OutputPolicy::kWhenComplete};
  request.commit = options.overwrite ? CommitMode::kMayReplace : CommitMode::kNeverReplace;
  request.exact_records = true;
  if (options.to_stdout) request.sink = &stdout_sink;
  request.batch = batch;
  // Without --format each value is written losslessly: the shortest text that reads back to
  // the same six bytes.
  ColumnFormat format = options.format;
  format.shortest = !options.has_format;
  AsciiObserver observer(format);
  const TableToAsciiResult result = ConvertTableToAscii(request, observer);
  switch (result.outcome) {
    case TableToAsciiOutcome::kConverted:
      if (batch == nullptr) ReportWritten(options, plan.outputs);
      return true;
    case TableToAsciiOutcome::kOutputExists: Report(plan.input, text::kOutputExists); return false;
    case TableToAsciiOutcome::kInputMissing:
      // Each input that does not open says why (missing, a directory, access denied).
      if (result.definition_missing)
        ReportInput(request.definition,
                    CheckFailedInput(request.definition, result.definition_error));
      if (result.data_missing)
        ReportInput(request.data, CheckFailedInput(request.data, result.data_error));
      return false;
    case TableToAsciiOutcome::kInputIsOutput:
      Report(result.same_file, kIsInputAndOutput);
      return false;
    case TableToAsciiOutcome::kRecordsMismatch:
      Report(request.data,
             RecordMismatchText(result.records, result.partial_bytes, result.expected) +
                 text::kNothingWritten);
      return false;
  }
  return false;
}

int RunToAscii(const CommandLineOptions& options) {
  if (!OutputDirUsable(options.output_dir)) return kExitFailed;
  std::vector<Plan> plans;
  for (const std::string& name : options.files) {
    const TableNames t = NameTable(name);
    plans.push_back({name, {t.definition, t.data}, {}});
    if (!options.to_stdout)
      plans.back().outputs.push_back(PlaceOutput(t.stem, "TXT", options.output_dir));
  }
  DropRepeatedInputs(plans, options);
  if (ReportClashes(plans)) return kExitFailed;
  bool all = true;
  BatchedInputs batched(options, [](const BatchedInputs::Input& input) {
    Report(input.name, text::kOutputExists);
  });
  for (const Plan& plan : plans) {
    if (KeepsAnOutput(plan, options)) {
      all = false;
      continue;
    }
    CommitBatch* const into = options.to_stdout ? nullptr : batched.batch();
    const std::size_t sets = batched.batch()->sets();
    all &= PerFile(
        plan.input, [&] { return ConvertOneToAscii(plan, options, into); }, plan.inputs[1],
        plan.outputs);
    if (batched.batch()->sets() > sets) batched.Wait({plan.input, plan.outputs});
  }
  all &= batched.Commit();
  return all ? kExitConverted : kExitFailed;
}

int RunPlot(const CommandLineOptions& options) {
  PictureInputs inputs;
  if (!options.reading.time_origin.empty()) {
    const DateRead origin = ReadTimeOrigin(options.reading.time_origin, DateOrder::kDayFirst,
                                           options.reading.date_format);
    if (origin.status != DateStatus::kOk) {
      ErrorLine(std::string(text::kProgram) + ": --time-origin: '" + options.reading.time_origin +
                "' " + text::kNotADate);
      ErrorLine(UsageLine());
      return kExitUsage;
    }
    inputs.dates = PlotDates{origin.value, options.reading.time_unit};
  }
  if (!OutputDirUsable(options.output_dir)) return kExitFailed;
  std::vector<Plan> plans;
  for (const std::string& name : options.files) {
    const TableNames t = NameTable(name);
    plans.push_back(
        {name, {t.definition, t.data}, {PlaceOutput(t.stem, kPictureExt, options.output_dir)}});
  }
  DropRepeatedInputs(plans, options);
  if (ReportClashes(plans)) return kExitFailed;
  bool all = true;
  for (const Plan& plan : plans) {
    all &=
        !KeepsAnOutput(plan, options) &&
        PerFile(
            plan.input,
            [&] {
              return DrawOneTable(plan.inputs[0], plan.inputs[1], plan.outputs[0], options,
                                  inputs);
            },
            plan.inputs[1], plan.outputs);
  }
  return all ? kExitConverted : kExitFailed;
}


// Describes one table on standard output. False (after a report) when it cannot be read,
// is no VamroII table, or its data file does not hold what the definition file asks for (the
// description is shown then too).
bool ShowTable(const TableNames& t, bool first_table, bool json) {
  const TableDescription d = DescribeTable(t.definition, t.data);
  const bool definition_bad = ReportInput(t.definition, d.definition);
  const bool data_bad = ReportInput(t.data, d.data);
  if (definition_bad || data_bad) return false;
  if (!d.definition_valid) {
    Report(t.definition, text::kNotADefinition);
    return false;
  }
  if (d.size.error != 0) {
    ReportDosError(t.data, d.size.error);
    return false;
  }
  if (json) {
    StdoutWrite(TableInfoJson(t.definition, t.data, d));
  } else {
    StdoutWrite((first_table ? "" : "\n") + TableInfoText(t.definition, t.data, d));
  }
  if (d.consistent()) return true;
  Report(t.data, RecordMismatchText(d.size.records, d.size.partial_bytes, d.expected));
  return false;
}

// A file that is not a VamroII table: an extension other than the definition and data files'.
bool IsTextTableName(std::string_view name) {
  const FileNameParts parts = SplitLastExtension(name);  // held: `ext` looks into it
  const std::string_view ext = parts.typed_ext;
  return !ext.empty() && !SameExtension(ext, Settings.ArrDefExt) &&
         !SameExtension(ext, Settings.ArrFileExt) && IsRegularFile(name);
}

// --info on a text table: what --to-table would read, nothing written.
bool ShowTextTable(const std::string& file, const CommandLineOptions& options, bool first_table) {
  TableInput input;
  Plan plan{file, {file}, {"", ""}};
  if (!input.Open(plan)) return false;
  RealTableRequest request = options.reading;
  request.input_name = file;
  if (options.has_names) {
    if (options.auto_names) {
      request.auto_names = true;
    } else if (!request.names) {
      request.names = Cp865ToUtf8(options.names);  // the reader takes names as UTF-8
    }
  }
  const RealTableInfo info = DescribeRealTable(request, input.source());
  const bool described = info.decision.table_line != 0 && !info.columns.empty();
  if (described) {
    StdoutWrite(options.json ? RealTableInfoJson(file, info)
                             : (first_table ? "" : "\n") + RealTableInfoText(file, info));
  }
  if (info.result.failure != RealTableFailure::kNone) {
    Report(file, RealTableFailureText(info.result));
    return false;
  }
  return described;
}

int RunInfo(const CommandLineOptions& options) {
  bool all = true;
  bool first = true;
  RepeatedInputs repeated(options);
  for (const std::string& name : options.files) {
    if (IsTextTableName(name)) {
      const bool described = PerFile(name, [&] { return ShowTextTable(name, options, first); });
      first = false;
      all &= described;
      continue;
    }
    const TableNames t = NameTable(name);
    if (repeated.Repeated(name, {t.definition, t.data})) continue;
    bool shown = false;
    const bool described = PerFile(name, [&] {
      shown = true;
      return ShowTable(t, first, options.json);
    });
    if (shown) first = false;
    all &= described;
  }
  return all ? kExitConverted : kExitFailed;
}

// ---------------------------------------------------------------------------------------
// Models

class ModelListObserver : public ModelObserver {
 public:
  ModelListObserver(const CommandLineOptions& options, const std::string& library)
      : options_(options), library_(library), overwrite_(options.overwrite) {}
  void TargetIsASource(std::string_view source_name) override {
    Report(source_name, text::kTargetIsSource);
    failed_ = true;
  }
  // A kept model is a notice, named by its first file that is there.
  bool Overwrite(std::string_view model_name) override {
    if (!overwrite_ && Notices(options_)) {
      for (const std::string_view ext : kVamroIIModelExtensions) {
        if (!Exists(library_ + std::string(model_name) + std::string(ext))) continue;
        Report(Shown(model_name, ext), text::kModelKept);
        break;
      }
    }
    return overwrite_;
  }
  void Translated(std::string_view model_name) override {
    if (options_.verbosity != Verbosity::kVerbose) return;
    for (const std::string_view ext : kVamroIIModelExtensions) {
      std::uint64_t size = 0;
      if (FileSize(library_ + std::string(model_name) + std::string(ext), size) == 0)
        Report(Shown(model_name, ext), text::kWritten + std::to_string(size) + text::kInfoBytes);
    }
  }
  // A model that fails is that model's failure: the list goes on behind it.
  bool GoOnAfterFailure(std::string_view source_name, const ProgramStop& stop) override {
    ReportStop(stop, source_name);
    failed_ = true;
    return true;
  }
  bool failed() const { return failed_; }

 private:
  // A file of the model as the user names it: in the library as given, not its absolute path.
  std::string Shown(std::string_view model_name, std::string_view ext) const {
    return PlaceOutput(
        options_.library + SeparatorAfter(options_.library) + std::string(model_name),
        ext.substr(1), {});
  }
  const CommandLineOptions& options_;
  const std::string& library_;
  bool overwrite_;
  bool failed_ = false;
};

// The library as an absolute path ending in "/", as the dialog settles it; "" after a
// report when it cannot be made the current directory.
std::string LibraryPath(const std::string& library) {
  std::string start, path;
  if (const int code = GetCurrentDir(start)) RunError(code);
  if (const int code = SetCurrentDir(library)) {
    ReportDosError(library, code);
    return {};
  }
  const int code = GetCurrentDir(path);
  if (const int back = SetCurrentDir(start)) RunError(back);
  if (code != 0) {
    ReportDosError(library, code);
    return {};
  }
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// An operand that names one model file: its ".MOD" extension (any case) and no wildcard.
bool IsModelFileName(std::string_view operand) {
  return operand.find_first_of("*?") == std::string_view::npos &&
         SameExtension(SplitLastExtension(operand).typed_ext, "MOD");
}

int RunModels(const CommandLineOptions& options) {
  const std::string library = LibraryPath(options.library);
  if (library.empty()) return kExitFailed;
  bool all = true;
  std::set<std::string> patterns;
  for (const std::string& pattern : options.files) {
    CheckBreak();
    if (!patterns.insert(pattern).second) {
      if (Notices(options)) Report(pattern, text::kNamedAgain);
      continue;
    }
    const ModelSearch search = FindModelsNamed(pattern);
    // A model file named as such (no wildcard, its .MOD extension) that is not there.
    if (search.error == kErrNoMoreFiles && IsModelFileName(pattern) && !Exists(pattern)) {
      ReportDosError(pattern, kErrFileNotFound);
      all = false;
      continue;
    }
    if (search.error == kErrNoMoreFiles) {
      Report(pattern, text::kNoModels);
      all = false;
      continue;
    }
    if (search.error != 0) {
      ReportDosError(pattern, search.error);
      all = false;
      continue;
    }
    if (IsSourceDirectory(search, library)) {
      Report(options.library, text::kLibraryIsSource);
      all = false;
      continue;
    }
    ModelListObserver observer(options, library);
    const bool finished = PerFile(pattern, [&] {
      ConvertModelList(search, library, observer);
      return true;
    });
    all &= finished && !observer.failed();
  }
  return all ? kExitConverted : kExitFailed;
}

// ---------------------------------------------------------------------------------------

// --settings NAME reads NAME.SET, as the interactive first parameter does; a NAME that
// already ends in ".SET" (any case) is the file's name itself.
std::string CommandLineSettingsFile(const CommandLineOptions& options) {
  if (!options.has_settings) return SettingsFileName({});
  if (SameExtension(SplitLastExtension(options.settings).typed_ext, "SET")) return options.settings;
  return SettingsFileName({options.settings});
}

// Where no shell expands wildcards (Windows), the program expands them in the operands of
// the table commands itself; a --models operand is a pattern of its own. False when an
// operand matched nothing or could not be searched (after a report): that is a failure,
// and the other operands go on.
bool ExpandOperands(CommandLineOptions& options) {
  if (!kWindowsParameters || options.command == Command::kModels) return true;
  bool all = true;
  std::vector<std::string> files;
  for (const std::string& operand : options.files) {
    if (operand == "-") {
      files.push_back(operand);
      continue;
    }
    if (DirPart(operand).find_first_of("*?") != std::string_view::npos) {
      Report(operand, text::kWildcardInDirectory);
      all = false;
      continue;
    }
    OperandNames names = ExpandOperand(operand);
    if (names.error == kErrNoMoreFiles) {
      Report(operand, text::kNoFilesMatch);
    } else if (names.error != 0) {
      ReportDosError(operand, names.error);
    }
    all &= names.error == 0;
    for (std::string& name : names.names) files.push_back(std::move(name));
  }
  options.files = std::move(files);
  return all;
}

int Dispatch(const CommandLineOptions& options) {
  switch (options.command) {
    case Command::kToTable: return RunToTable(options);
    case Command::kToAscii: return RunToAscii(options);
    case Command::kModels: return RunModels(options);
    case Command::kInfo: return RunInfo(options);
    case Command::kPlot: return RunPlot(options);
    case Command::kHelp: StdoutWrite(HelpText()); return kExitConverted;
    case Command::kCompletion:
      StdoutWrite(CompletionScript(options.completion_shell));
      return kExitConverted;
    case Command::kVersion:
      StdoutWrite(std::string(text::kVersionText) + VAMROKONV_VERSION + "\n");
      return kExitConverted;
    case Command::kNone: break;
  }
  return kExitUsage;
}

}  // namespace

std::string AutoNames(int columns) {
  std::string names;
  for (int i = 1; i <= columns; ++i) {
    if (i > 1) names += ',';
    names += "V" + std::to_string(i);
  }
  return names;
}

std::string OutputName(std::string_view input, std::string_view ext, std::string_view output_dir) {
  return PlaceOutput(SplitLastExtension(input).base, ext, output_dir);
}

int RunCommandLine(const std::vector<std::string>& args, const std::vector<std::string>& exact) {
  // Everything the command line writes itself is text for today's terminals, pipes and logs.
  WriteTextIn(LocaleOutputEncoding());
  const ParsedCommandLine parsed = ParseCommandLine(args);
  if (!parsed.ok) {
    ErrorLine(std::string(text::kProgram) + ": " + parsed.error);
    ErrorLine(UsageLine());
    ErrorLine(text::kUsageHint);
    return kExitUsage;
  }
  CommandLineOptions options = parsed.options;
  // --names and --columns as typed, in the locale's encoding: no letter becomes "?".
  if (const std::string refused =
          TakeTypedNames(options, TypedParameters(args, exact, LocaleOutputEncoding()));
      !refused.empty()) {
    ErrorLine(std::string(text::kProgram) + ": --names: " + refused);
    ErrorLine(UsageLine());
    ErrorLine(text::kUsageHint);
    return kExitUsage;
  }
  // Each operand in the exact form of its parameter: operands come in the parameters' order.
  if (exact.size() == args.size()) {
    std::size_t from = 0;
    for (std::string& file : options.files) {
      for (std::size_t i = from; i < args.size(); ++i) {
        if (args[i] != file) continue;
        file = exact[i];
        from = i + 1;
        break;
      }
    }
  }
  int status = kExitConverted;
  bool broken_pipe = false;
  try {
    InitStdio();
    InstallBreakHandlers();
    InitConsole();
    InitGraphics();
    const std::string settings = CommandLineSettingsFile(options);
    if (const int code = InitSettingsFromFile(settings, options.has_settings)) {
      ReportDosError(settings, code);
      status = kExitFailed;
    } else {
      const bool expanded = ExpandOperands(options);
      status = Dispatch(options);
      if (!expanded && status == kExitConverted) status = kExitFailed;
      StdoutFlush();
    }
  } catch (const ProgramStop& stop) {
    if (stop.output != OutputFault::kNone) {
      broken_pipe = stop.output == OutputFault::kBrokenPipe;
      ReportOutputFault(stop);
      status = kExitFailed;
    } else if (stop.run_error) {
      ReportStop(stop, "-");
      status = kExitFailed;
    } else {
      status = stop.exit_code;
    }
  } catch (const std::bad_alloc&) {
    ReportDosError("-", kErrHeapOverflow);
    status = kExitFailed;
  }
  StdoutFlushQuiet();
  RestoreTerminal();
  RestoreBreakHandlers();
  // Cleaned up (no output of an unfinished file is left): a break signal now ends the process
  // by itself, so that the calling shell sees it and a loop over files stops.
  EndByBreakSignal();
  if (broken_pipe) EndByBrokenPipe();
  return status;
}

}  // namespace vamro
