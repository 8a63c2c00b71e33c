#include "shell/command_line.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "console/console.h"
#include "models/model_conversion.h"
#include "platform/error_output.h"
#include "platform/error_text.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "platform/terminal.h"
#include "settings/settings.h"
#include "shell/command_line_texts.h"
#include "tables/ascii_to_table.h"
#include "tables/table_dialect.h"
#include "tables/table_info.h"
#include "tables/table_to_ascii.h"
#include "util/charset.h"
#include "util/number_text.h"
#include "util/real6.h"
#include "util/strings.h"

#ifndef VAMROKONV_VERSION
#define VAMROKONV_VERSION "0.0.0"
#endif

namespace vamro {
namespace {

namespace text = cli_text;

// ---------------------------------------------------------------------------------------
// Options

enum class Opt {
  kToTable,
  kToAscii,
  kModels,
  kInfo,
  kHelp,
  kVersion,
  kSettings,
  kNames,
  kDelimiter,
  kDecimalComma,
  kUtf8,
  kStrict,
  kOutputDir,
  kFormat,
  kLibrary,
  kOverwrite,
};

// The commands an option belongs to, as bits.
constexpr unsigned kTable = 1, kAscii = 2, kModelsBit = 4, kInfoBit = 8;
constexpr unsigned kAll = kTable | kAscii | kModelsBit | kInfoBit;

struct OptionSpec {
  const char* long_name;
  char short_name;  // 0 for none
  bool takes_value;
  Opt id;
  unsigned commands;
};

constexpr OptionSpec kOptions[] = {
    {"to-table", 't', false, Opt::kToTable, kAll},
    {"to-ascii", 'a', false, Opt::kToAscii, kAll},
    {"models", 'm', false, Opt::kModels, kAll},
    {"info", 'i', false, Opt::kInfo, kAll},
    {"help", 'h', false, Opt::kHelp, kAll},
    {"version", 'V', false, Opt::kVersion, kAll},
    {"settings", 's', true, Opt::kSettings, kAll},
    {"names", 'n', true, Opt::kNames, kTable},
    {"delimiter", 'd', true, Opt::kDelimiter, kTable | kAscii},
    {"decimal-comma", 'c', false, Opt::kDecimalComma, kTable | kAscii},
    {"utf8", 'u', false, Opt::kUtf8, kTable | kAscii},
    {"strict", 0, false, Opt::kStrict, kTable},
    {"output-dir", 'o', true, Opt::kOutputDir, kTable | kAscii},
    {"format", 'f', true, Opt::kFormat, kAscii},
    {"library", 'l', true, Opt::kLibrary, kModelsBit},
    {"overwrite", 0, false, Opt::kOverwrite, kModelsBit},
};

const OptionSpec* FindLong(std::string_view name) {
  for (const OptionSpec& spec : kOptions) {
    if (name == spec.long_name) return &spec;
  }
  return nullptr;
}

const OptionSpec* FindShort(char c) {
  for (const OptionSpec& spec : kOptions) {
    if (spec.short_name != 0 && spec.short_name == c) return &spec;
  }
  return nullptr;
}

std::string LongForm(const OptionSpec& spec) { return std::string("--") + spec.long_name; }

unsigned CommandBit(Command c) {
  switch (c) {
    case Command::kToTable: return kTable;
    case Command::kToAscii: return kAscii;
    case Command::kModels: return kModelsBit;
    case Command::kInfo: return kInfoBit;
    default: return 0;
  }
}

std::optional<Command> CommandOf(Opt id) {
  switch (id) {
    case Opt::kToTable: return Command::kToTable;
    case Opt::kToAscii: return Command::kToAscii;
    case Opt::kModels: return Command::kModels;
    case Opt::kInfo: return Command::kInfo;
    default: return std::nullopt;
  }
}

struct DelimiterName {
  const char* option;  // as given to --delimiter
  char delimiter;
  const char* shown;  // as the notice names it
};
constexpr DelimiterName kDelimiters[] = {
    {"blank", ' ', text::kDelimiterBlank},
    {"space", ' ', text::kDelimiterBlank},
    {"tab", '\t', text::kDelimiterTab},
    {"comma", ',', text::kDelimiterComma},
    {"semicolon", ';', text::kDelimiterSemicolon},
};

const char* ShownDelimiter(char d) {
  for (const DelimiterName& n : kDelimiters) {
    if (n.delimiter == d) return n.shown;
  }
  return text::kDelimiterBlank;
}

// ---------------------------------------------------------------------------------------
// Names of files

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Up to and including the last separator.
std::string_view DirPart(std::string_view name) {
  std::size_t at = name.size();
  while (at > 0 && !IsSeparator(name[at - 1])) --at;
  return name.substr(0, at);
}

std::string_view LastComponent(std::string_view name) { return name.substr(DirPart(name).size()); }

// The last component's extension (behind its last dot, not counting a dot in front), or "".
std::string_view LastExtension(std::string_view name) {
  const std::string_view last = LastComponent(name);
  const std::size_t dot = last.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return last.substr(dot + 1);
}

std::string_view WithoutLastExtension(std::string_view name) {
  const std::string_view last = LastComponent(name);
  const std::size_t dot = last.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return name;
  return name.substr(0, name.size() - last.size() + dot);
}

// `stem` + "." + `ext`, in `output_dir` when that is not empty.
std::string PlaceOutput(std::string_view stem, std::string_view ext, std::string_view output_dir) {
  std::string name;
  if (output_dir.empty()) {
    name.assign(stem);
  } else {
    name.assign(output_dir);
    if (!IsSeparator(name.back())) name += '/';
    name += LastComponent(stem);
  }
  name += '.';
  name += ext;
  return name;
}

bool SameExtension(std::string_view a, std::string_view b) {
  return NatUpperString(a) == NatUpperString(b);
}

// A key under which two names of one file meet: the identity of the directory (when it
// exists) and the upper-cased last component; else the upper-cased name with "/" for "\".
// `directories` keeps the identity of each directory looked up, so that many files of one
// directory cost one look-up.
std::string FileKey(std::string_view name, std::map<std::string, std::string>& directories) {
  std::string dir(DirPart(name));
  while (dir.size() > 1 && IsSeparator(dir.back())) dir.pop_back();
  if (dir.empty()) dir = ".";
  auto at = directories.find(dir);
  if (at == directories.end()) {
    FileId id;
    std::string key;
    if (GetFileId(dir, id)) key = std::to_string(id.device) + ":" + std::to_string(id.inode) + "/";
    at = directories.emplace(dir, std::move(key)).first;
  }
  if (!at->second.empty()) return at->second + NatUpperString(LastComponent(name));
  std::string key = "?" + NatUpperString(name);
  std::replace(key.begin(), key.end(), '\\', '/');
  return key;
}

// The system's path of a program name. ResolveName gives UTF-8, which a plain std::string
// would be read as in the ANSI code page on Windows.
std::filesystem::path SystemPath(std::string_view name) {
  const std::string utf8 = ResolveName(name);
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

bool IsDirectory(std::string_view name) {
  std::error_code ec;
  return std::filesystem::is_directory(SystemPath(name), ec);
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
  line += file;
  line += ": ";
  line += what;
  ErrorLine(line);
}

std::string WithNumber(std::string reason, int code) {
  return reason + text::kErrorNumber + std::to_string(code) + ")";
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
    Report(name, check.directory ? text::kIsDirectory : text::kNotRegular);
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
    if (!stop.run_error) throw;
    TakeIoResult();
    ReportStop(stop, read_file.empty() ? file : read_file, outputs);
  } catch (const std::bad_alloc&) {
    TakeIoResult();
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
  std::map<std::string, std::string> directories;
  bool clash = false;
  for (std::size_t i = 0; i < plans.size(); ++i) {
    for (const std::string& out : plans[i].outputs) {
      const auto [at, fresh] = written.emplace(FileKey(out, directories), i);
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
      const auto at = written.find(FileKey(in, directories));
      if (at != written.end() && at->second != i) {
        Report(in,
               text::kIsOutputOf + ("'" + plans[at->second].input + "'") + text::kNothingWritten);
        clash = true;
      }
    }
  }
  return clash;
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

char ChooseDelimiter(const std::string& file, const CommandLineOptions& options) {
  char d = ' ';
  // A file that cannot be read is reported by the conversion.
  if (!DetectFileDelimiter(file, options.dialect.decimal_comma, d)) return ' ';
  Report(file,
         std::string(text::kDelimiterChosen) + ShownDelimiter(d) + text::kChosenFromFirstLines);
  return d;
}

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
      Report(file, IsDirectory(file) ? text::kIsDirectory : text::kNotRegular);
      break;
    case AsciiToTableOutcome::kInputIsOutput: Report(r.same_file, text::kInputIsOutput); break;
    case AsciiToTableOutcome::kOutputsAreOne: Report(r.same_file, text::kOutputsAreOne); break;
    case AsciiToTableOutcome::kNoNames:
      Report(file, text::kNoNames + (utf8 ? Utf8ToCp865(r.first_line, '?') : r.first_line));
      break;
    case AsciiToTableOutcome::kNamesMismatch:
      Report(file, text::kNamesMismatch + std::to_string(CountVariables(r.names_line)) +
                       text::kNamesCount + std::to_string(r.columns) + text::kValuesInFirstLine);
      break;
    case AsciiToTableOutcome::kTooManyPoints: Report(file, text::kTooManyPoints); break;
    case AsciiToTableOutcome::kNamesTooLong: Report(file, text::kNamesTooLong); break;
    case AsciiToTableOutcome::kRejected: Report(file, text::kRejectedStrict); break;
  }
  return false;
}

bool ConvertOneTable(const Plan& plan, const CommandLineOptions& options) {
  TableDialect dialect = options.dialect;
  if (options.auto_delimiter) dialect.delimiter = ChooseDelimiter(plan.input, options);
  const AsciiToTableRequest request{plan.input, plan.outputs[0], plan.outputs[1], dialect,
                                    OutputPolicy::kWhenComplete};
  TableObserver observer(options);
  const AsciiToTableResult result = ConvertAsciiToTable(request, observer);
  ReportLosses(plan.input, result.losses);
  return ReportTableOutcome(plan, result, dialect.utf8);
}

int RunToTable(const CommandLineOptions& options) {
  if (!OutputDirUsable(options.output_dir)) return kExitFailed;
  std::vector<Plan> plans;
  for (const std::string& file : options.files) {
    plans.push_back({file,
                     {file},
                     {OutputName(file, Settings.ArrDefExt, options.output_dir),
                      OutputName(file, Settings.ArrFileExt, options.output_dir)}});
  }
  if (ReportClashes(plans)) return kExitFailed;
  bool all = true;
  for (const Plan& plan : plans) {
    all &= PerFile(
        plan.input, [&] { return ConvertOneTable(plan, options); }, plan.input, plan.outputs);
  }
  return all ? kExitConverted : kExitFailed;
}

// ---------------------------------------------------------------------------------------
// VamroII to ASCII, and --info: a table named by its data file, its definition file or
// their common name.

struct TableNames {
  std::string definition, data, stem;
};

TableNames NameTable(std::string_view name) {
  const std::string_view ext = LastExtension(name);
  const std::string_view stem = WithoutLastExtension(name);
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

bool ConvertOneToAscii(const Plan& plan, const CommandLineOptions& options) {
  const TableToAsciiRequest request{plan.inputs[0], plan.inputs[1], plan.outputs[0],
                                    options.dialect, OutputPolicy::kWhenComplete};
  AsciiObserver observer(options.format);
  const TableToAsciiResult result = ConvertTableToAscii(request, observer);
  switch (result.outcome) {
    case TableToAsciiOutcome::kConverted: return true;
    case TableToAsciiOutcome::kInputMissing:
      // Each input that does not open says why (missing, a directory, access denied).
      if (result.definition_missing) ReportInput(request.definition, CheckInput(request.definition));
      if (result.data_missing) ReportInput(request.data, CheckInput(request.data));
      return false;
    case TableToAsciiOutcome::kInputIsOutput:
      Report(result.same_file, text::kInputIsOutput);
      return false;
  }
  return false;
}

int RunToAscii(const CommandLineOptions& options) {
  if (!OutputDirUsable(options.output_dir)) return kExitFailed;
  std::vector<Plan> plans;
  for (const std::string& name : options.files) {
    const TableNames t = NameTable(name);
    plans.push_back(
        {name, {t.definition, t.data}, {PlaceOutput(t.stem, "TXT", options.output_dir)}});
  }
  if (ReportClashes(plans)) return kExitFailed;
  bool all = true;
  for (const Plan& plan : plans) {
    all &= PerFile(
        plan.input, [&] { return ConvertOneToAscii(plan, options); }, plan.inputs[1], plan.outputs);
  }
  return all ? kExitConverted : kExitFailed;
}

std::string PadRight(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

std::string PadLeft(std::string s, std::size_t width) {
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

constexpr std::size_t kInfoNameWidth = 12;
constexpr int kInfoValueWidth = 15;

bool ShowTable(const TableNames& t, bool first_table) {
  const TableDescription d = DescribeTable(t.definition, t.data);
  const bool definition_bad = ReportInput(t.definition, d.definition);
  const bool data_bad = ReportInput(t.data, d.data);
  if (definition_bad || data_bad) return false;
  if (d.size.error != 0) {
    ReportDosError(t.data, d.size.error);
    return false;
  }
  const std::vector<std::string>& names = d.names;
  const std::vector<VariableFigures>& figures = d.figures;
  const std::uint16_t points = d.points;
  const std::uint16_t columns = d.columns;
  const std::uint64_t records = d.size.records;
  const std::uint64_t partial = d.size.partial_bytes;
  const std::uint64_t expected = d.expected;

  std::string out;
  if (!first_table) out += "\n";
  out += text::kInfoDefinition + t.definition + "\n";
  out += text::kInfoData + t.data + "\n";
  out += text::kInfoPoints + std::to_string(points) + "\n";
  out += text::kInfoVariables + std::to_string(columns) + "\n";
  out += PadRight(text::kInfoName, kInfoNameWidth);
  for (const char* head : {text::kInfoMin, text::kInfoMax, text::kInfoFirst, text::kInfoLast}) {
    out += " " + PadLeft(head, kInfoValueWidth);
  }
  out += "\n";
  for (std::size_t v = 0; v < figures.size(); ++v) {
    out += PadRight(v < names.size() ? names[v] : std::string(), kInfoNameWidth);
    const VariableFigures& f = figures[v];
    for (const Real6* x : {&f.min, &f.max, &f.first, &f.last}) {
      out += " " + PadLeft(f.any ? FormatReal(*x, kInfoValueWidth, -1) : "-", kInfoValueWidth);
    }
    out += "\n";
  }
  out += text::kInfoRecords + std::to_string(records);
  if (records == expected) {
    out += text::kInfoExact;
  } else {
    out += text::kInfoExpected + std::to_string(expected) + ": ";
    out += records < expected ? std::to_string(expected - records) + text::kInfoMissing
                              : std::to_string(records - expected) + text::kInfoLeftOver;
  }
  if (partial != 0) out += text::kInfoPartial + std::to_string(partial) + text::kInfoBytes;
  out += "\n";
  StdoutWrite(out);
  return true;
}

int RunInfo(const CommandLineOptions& options) {
  bool all = true;
  bool first = true;
  for (const std::string& name : options.files) {
    const TableNames t = NameTable(name);
    const bool described = PerFile(name, [&] { return ShowTable(t, first); });
    if (described) first = false;
    all &= described;
  }
  return all ? kExitConverted : kExitFailed;
}

// ---------------------------------------------------------------------------------------
// Models

class ModelListObserver : public ModelObserver {
 public:
  explicit ModelListObserver(bool overwrite) : overwrite_(overwrite) {}
  void TargetIsASource(std::string_view source_name) override {
    Report(source_name, text::kTargetIsSource);
    failed_ = true;
  }
  bool Overwrite(std::string_view model_name) override {
    if (!overwrite_) Report(model_name, text::kModelKept);
    return overwrite_;
  }
  // A model that fails is that model's failure: the list goes on behind it.
  bool GoOnAfterFailure(std::string_view source_name, const ProgramStop& stop) override {
    ReportStop(stop, source_name);
    failed_ = true;
    return true;
  }
  bool failed() const { return failed_; }

 private:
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

int RunModels(const CommandLineOptions& options) {
  const std::string library = LibraryPath(options.library);
  if (library.empty()) return kExitFailed;
  bool all = true;
  for (const std::string& pattern : options.files) {
    CheckBreak();
    const ModelSearch search = FindModelsNamed(pattern);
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
    ModelListObserver observer(options.overwrite);
    const bool finished = PerFile(pattern, [&] {
      ConvertModelList(search, library, observer);
      return true;
    });
    all &= finished && !observer.failed();
  }
  return all ? kExitConverted : kExitFailed;
}

// ---------------------------------------------------------------------------------------

int Dispatch(const CommandLineOptions& options) {
  switch (options.command) {
    case Command::kToTable: return RunToTable(options);
    case Command::kToAscii: return RunToAscii(options);
    case Command::kModels: return RunModels(options);
    case Command::kInfo: return RunInfo(options);
    case Command::kHelp: StdoutWrite(text::kHelp); return kExitConverted;
    case Command::kVersion:
      StdoutWrite(std::string(text::kVersionText) + VAMROKONV_VERSION + "\n");
      return kExitConverted;
    case Command::kNone: break;
  }
  return kExitUsage;
}

bool IsIntegerText(std::string_view s) { return TextToInteger(s).error_pos == 0; }

bool AllBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

bool ParseFormatOption(std::string_view text, ColumnFormat& format) {
  const std::size_t colon = text.find(':');
  std::string_view width = text.substr(0, colon);
  while (!width.empty() && width.back() == ' ') width.remove_suffix(1);
  if (!AllBlank(width) && !IsIntegerText(width)) return false;
  if (colon != std::string_view::npos) {
    const std::string_view decimals = text.substr(colon + 1);
    if (!decimals.empty() && !IsIntegerText(decimals)) return false;
  }
  format = ParseFormatAnswer(text);
  return true;
}

std::string AutoNames(int columns) {
  std::string names;
  for (int i = 1; i <= columns; ++i) {
    if (i > 1) names += ',';
    names += "V" + std::to_string(i);
  }
  return names;
}

std::string OutputName(std::string_view input, std::string_view ext, std::string_view output_dir) {
  return PlaceOutput(WithoutLastExtension(input), ext, output_dir);
}

bool WantsCommandLine(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a.rfind("--", 0) == 0) return true;
  }
  if (args.empty()) return false;
  const std::string& first = args.front();
  if (first.size() != 2 || first[0] != '-' || FindShort(first[1]) == nullptr) return false;
  return !Exists(first + ".SET");
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine parsed;
  CommandLineOptions& o = parsed.options;
  std::vector<std::pair<const OptionSpec*, std::string>> given;  // option and its form as given
  bool help = false, version = false;
  std::string delimiter_text, format_text;
  bool has_delimiter = false, has_format = false, has_output_dir = false, has_library = false;
  const auto fail = [&parsed](std::string error) {
    parsed.ok = false;
    parsed.error = std::move(error);
    return parsed;
  };

  bool only_files = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (only_files) {
      o.files.push_back(a);
      continue;
    }
    if (a == "--") {
      only_files = true;
      continue;
    }
    const OptionSpec* spec = nullptr;
    std::optional<std::string> inline_value;
    std::string shown = a;
    if (a.rfind("--", 0) == 0) {
      std::string name = a.substr(2);
      if (const std::size_t eq = name.find('='); eq != std::string::npos) {
        inline_value = name.substr(eq + 1);
        name.resize(eq);
        shown = "--" + name;
      }
      spec = FindLong(name);
    } else if (a.size() >= 2 && a[0] == '-') {
      if (a.size() == 2) spec = FindShort(a[1]);
    } else {
      o.files.push_back(a);
      continue;
    }
    if (spec == nullptr) return fail(shown + ": " + text::kUnknownOption);
    std::string value;
    if (spec->takes_value) {
      if (inline_value) {
        value = *inline_value;
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        return fail(shown + ": " + text::kMissingValue);
      }
    } else if (inline_value) {
      return fail(shown + ": " + text::kTakesNoValue);
    }
    for (const auto& [earlier, form] : given) {
      if (earlier == spec && spec->takes_value) return fail(shown + ": " + text::kGivenTwice);
    }
    given.emplace_back(spec, shown);
    switch (spec->id) {
      case Opt::kHelp: help = true; break;
      case Opt::kVersion: version = true; break;
      case Opt::kSettings:
        o.settings = value;
        o.has_settings = true;
        break;
      case Opt::kNames:
        o.has_names = true;
        o.auto_names = value == "auto";
        o.names = value;
        break;
      case Opt::kDelimiter:
        has_delimiter = true;
        delimiter_text = value;
        break;
      case Opt::kDecimalComma: o.dialect.decimal_comma = true; break;
      case Opt::kUtf8: o.dialect.utf8 = true; break;
      case Opt::kStrict: o.strict = true; break;
      case Opt::kOutputDir:
        has_output_dir = true;
        o.output_dir = value;
        break;
      case Opt::kFormat:
        has_format = true;
        format_text = value;
        break;
      case Opt::kLibrary:
        has_library = true;
        o.library = value;
        break;
      case Opt::kOverwrite: o.overwrite = true; break;
      default: break;
    }
    if (const std::optional<Command> c = CommandOf(spec->id)) {
      if (o.command != Command::kNone && o.command != *c) {
        for (const auto& [earlier, form] : given) {
          if (CommandOf(earlier->id) == o.command) {
            return fail(shown + ": " + text::kTwoCommands + " " + form);
          }
        }
      }
      o.command = *c;
    }
  }

  if (help || version) {
    o.command = help ? Command::kHelp : Command::kVersion;
    parsed.ok = true;
    return parsed;
  }
  if (o.command == Command::kNone) return fail(text::kNoCommand);
  std::string command_form;
  for (const auto& [spec, form] : given) {
    if (CommandOf(spec->id) == o.command) command_form = LongForm(*spec);
  }
  for (const auto& [spec, form] : given) {
    if ((spec->commands & CommandBit(o.command)) == 0) {
      return fail(form + ": " + text::kNotForCommand + " " + command_form);
    }
  }
  if (has_delimiter) {
    bool known = false;
    if (delimiter_text == "auto") {
      if (o.command != Command::kToTable)
        return fail("--delimiter: " + std::string(text::kAutoOnlyToTable));
      o.auto_delimiter = true;
      known = true;
    }
    for (const DelimiterName& n : kDelimiters) {
      if (delimiter_text == n.option ||
          (delimiter_text.size() == 1 && delimiter_text[0] == n.delimiter)) {
        o.dialect.delimiter = n.delimiter;
        known = true;
      }
    }
    if (!known) return fail("--delimiter: '" + delimiter_text + "' " + text::kNotADelimiter);
  }
  if (o.dialect.decimal_comma && o.dialect.delimiter == ',') {
    return fail("--decimal-comma: " + std::string(text::kCommaAndDecimalComma));
  }
  if (has_format && !ParseFormatOption(format_text, o.format)) {
    return fail("--format: '" + format_text + "' " + text::kNotAFormat);
  }
  if (has_output_dir && o.output_dir.empty())
    return fail("--output-dir: " + std::string(text::kMissingValue));
  if (o.command == Command::kModels && !has_library) return fail(text::kNoLibrary);
  if (o.files.empty())
    return fail(o.command == Command::kModels ? text::kNoPatterns : text::kNoFiles);
  parsed.ok = true;
  return parsed;
}

int RunCommandLine(const std::vector<std::string>& args) {
  const ParsedCommandLine parsed = ParseCommandLine(args);
  if (!parsed.ok) {
    ErrorLine(std::string(text::kProgram) + ": " + parsed.error);
    ErrorLine(text::kUsageHint);
    return kExitUsage;
  }
  const CommandLineOptions& options = parsed.options;
  int status = kExitConverted;
  try {
    InitStdio();
    InstallBreakHandlers();
    InitConsole();
    InitGraphics();
    const std::string settings =
        options.has_settings ? options.settings + ".SET" : std::string("VAMROII.SET");
    if (const int code = InitSettingsFromFile(settings, options.has_settings)) {
      ReportDosError(settings, code);
      status = kExitFailed;
    } else {
      InitUtilities();
      status = Dispatch(options);
      StdoutFlush();
    }
  } catch (const ProgramStop& stop) {
    if (stop.run_error) {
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
  return status;
}

}  // namespace vamro
