// The command line: every conversion without a screen, driven by options, for scripts.
//
//   vamrokonv [--settings NAME] --to-table [--names LIST|auto] [--delimiter D]
//             [--decimal-comma] [--utf8] [--strict] [--output-dir DIR] FILE...
//   vamrokonv [--settings NAME] --to-ascii [--format W:D] [--delimiter D] [--decimal-comma]
//             [--utf8] [--output-dir DIR] NAME...
//   vamrokonv [--settings NAME] --models --library DIR [--overwrite] PATTERN...
//   vamrokonv --info NAME...
//   vamrokonv --help | --version
//
// Nothing is asked and standard input is never read. Each failure is one line on standard
// error, "vamrokonv: <file>: <what happened>", and the other files go on. Exit status: 0 when
// every file was converted, 1 when any failed, 2 for a usage error. A break signal (Ctrl-C,
// SIGTERM, SIGHUP) ends the process by that signal once the outputs are cleaned up; a break
// without one (standard input's end) ends it with 255.
#ifndef VAMRO_SHELL_COMMAND_LINE_H_
#define VAMRO_SHELL_COMMAND_LINE_H_

#include <string>
#include <string_view>
#include <vector>

#include "tables/table_formats.h"

namespace vamro {

inline constexpr int kExitConverted = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// True when the parameters ask for the command line rather than the interactive program:
// some parameter begins with "--", or the first one is a short option ("-h", "-t", ...) and
// no settings file of that name ("-h.SET") exists, which the interactive program would read.
bool WantsCommandLine(const std::vector<std::string>& args);

enum class Command { kNone, kToTable, kToAscii, kModels, kInfo, kHelp, kVersion };

struct CommandLineOptions {
  Command command = Command::kNone;
  std::string settings;  // NAME of --settings, "" for none
  bool has_settings = false;
  std::string names;  // --names LIST
  bool has_names = false;
  bool auto_names = false;  // --names auto
  TableDialect dialect;
  bool auto_delimiter = false;
  bool strict = false;
  std::string output_dir;  // "" for beside the input
  ColumnFormat format;
  std::string library;
  bool overwrite = false;
  std::vector<std::string> files;
};

struct ParsedCommandLine {
  bool ok = false;
  std::string error;  // the usage error (without the program name), when !ok
  CommandLineOptions options;
};
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The --format text: exactly what the format question reads (ParseFormatAnswer), refused when
// a part that is present is not an integer text ("abc", "12.3", "12:x"). An empty text gives
// the defaults.
bool ParseFormatOption(std::string_view text, ColumnFormat& format);

// The names list of --names auto for `columns` values: "V1,V2,...".
std::string AutoNames(int columns);

// The output name for `input` with its last extension replaced by `ext`, beside it or in
// `output_dir` when that is not empty. Only the last path component has an extension.
std::string OutputName(std::string_view input, std::string_view ext, std::string_view output_dir);

// Runs the command line (start-up included); returns the exit status.
int RunCommandLine(const std::vector<std::string>& args);

}  // namespace vamro

#endif  // VAMRO_SHELL_COMMAND_LINE_H_
