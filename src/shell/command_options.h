// The command line's options: one table row per option drives the parsing, the --help text and
// the bash completion, so an option is described once.
//
// Forms accepted, as getopt_long has them: bundled short flags (-cu), a short option's value
// attached or as the next parameter (-dsemicolon, -d semicolon), --name=value or --name value,
// any unambiguous prefix of a long name (--to-tab), options and operands in any order, and
// "--", behind which everything is an operand. A lone "-" is an operand.
#ifndef VAMRO_SHELL_COMMAND_OPTIONS_H_
#define VAMRO_SHELL_COMMAND_OPTIONS_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/arguments.h"
#include "tables/real_table.h"
#include "tables/table_formats.h"

namespace vamro {

enum class Command {
  kNone,
  kToTable,
  kToAscii,
  kModels,
  kInfo,
  kPlot,
  kHelp,
  kVersion,
  kCompletion,
};

// The conversions an option belongs to, one bit each.
inline constexpr unsigned kForToTable = 1, kForToAscii = 2, kForModels = 4, kForInfo = 8,
                          kForPlot = 16;
inline constexpr unsigned kForConversions =
    kForToTable | kForToAscii | kForModels | kForInfo | kForPlot;

// How much the command line tells besides its errors.
enum class Verbosity { kQuiet, kNormal, kVerbose };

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
  bool to_stdout = false;  // --stdout, -o -: the ASCII tables to standard output
  std::string output_name;  // --output-name: the outputs' name for the one input ("" none)
  ColumnFormat format;
  bool has_format = false;
  std::string library;
  bool overwrite = false;
  bool json = false;  // --info --json
  // --to-table: how a real table is read, unless blank_rule (--delimiter blank) keeps the
  // plain form's rule of the interactive program.
  RealTableRequest reading;
  bool blank_rule = false;
  Verbosity verbosity = Verbosity::kNormal;
  bool plot = false;             // --plot, alone or beside --to-table
  bool plot_by_index = false;    // --x index
  std::string plot_x;            // --x first or --x NAME ("" for neither)
  bool plot_log = false;         // --log
  bool plot_overlay = false;     // --overlay
  int plot_width = 480, plot_height = 100;  // --size WIDTHxHEIGHT
  std::string completion_shell;  // the shell of --completion
  std::vector<std::string> files;
  bool operator==(const CommandLineOptions&) const = default;
};

// What an option's value is, for the help text and the completion.
enum class ValueKind {
  kNone,       // a flag
  kText,       // free text: nothing to complete
  kChoice,     // one of `choices`
  kFile,       // a file name
  kDirectory,  // a directory name
};

// One option. Rows are written with designated initializers; fields left out are empty.
struct OptionRow {
  const char* long_name;  // without "--"
  char short_name = 0;    // 0 for none
  // The command the option selects (--to-table, --help, ...), kNone for an option proper.
  Command command = Command::kNone;
  // The conversions it belongs to; 0 for --help, --version and --completion, which stand
  // with any.
  unsigned commands = 0;
  ValueKind value = ValueKind::kNone;
  const char* value_name = nullptr;  // the value as help names it ("LISTE")
  const char* choices = nullptr;     // kChoice: the values, blank-separated
  const char* operands = nullptr;    // a conversion's operands as help names them ("FIL...")
  bool required = false;             // needed by its conversions (--library)
  // A command that may also join these conversions (--plot beside --to-table): the
  // conversion runs, and this command's options stand with it.
  unsigned beside = 0;
  // The help text in code page 865; a "\n" continues it on the next line.
  const char* help = nullptr;
  // Takes the value once the command is known. Returns "" when it is accepted, else the reason
  // it is refused (shown behind "--name: ").
  std::string (*apply)(CommandLineOptions& options, const std::string& value) = nullptr;
};

// Every option, in the order in which --help lists them.
std::span<const OptionRow> OptionTable();

// True when the parameters ask for the command line rather than the interactive program. The
// interactive program takes no parameter, or parameters none of which begins with "-" (the
// first names its settings file, the others it ignores), or exactly one "-NAME" (not "--...")
// for which a settings file "-NAME.SET" exists. Everything else is the command line, whose
// mistakes are usage errors.
bool WantsCommandLine(const std::vector<std::string>& args);

struct ParsedCommandLine {
  bool ok = false;
  std::string error;  // the usage error (without the program name), when !ok
  CommandLineOptions options;
};
// With `windows_parameters`, a parameter that holds a '"' followed by more text is a usage
// error that explains it: a backslash before a closing quote made the quote a character and
// the parameter swallowed the next (-o "ud mappe\" a.txt); no Windows name holds a '"'.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args,
                                   bool windows_parameters = kWindowsParameters);

// The --format text: exactly what the format question reads (ParseFormatAnswer), refused when
// a part that is present is not an integer text ("abc", "12.3", "12:x"). An empty text gives
// the defaults.
bool ParseFormatOption(std::string_view text, ColumnFormat& format);

// The one-line synopsis shown with a usage error, without a line end.
std::string UsageLine();

// The text of --help, code page 865.
std::string HelpText();

// The completion script for `shell` ("bash"), made from the table.
std::string CompletionScript(std::string_view shell);

}  // namespace vamro

#endif  // VAMRO_SHELL_COMMAND_OPTIONS_H_
