// The command line: every conversion without a screen, driven by options, for scripts.
//
//   vamrokonv [--settings NAME] --to-table [--names LIST|auto] [--delimiter D]
//             [--decimal-comma] [--utf8] [--strict] [--output-dir DIR] FILE...
//   vamrokonv [--settings NAME] --to-ascii [--format W:D] [--delimiter D] [--decimal-comma]
//             [--utf8] [--output-dir DIR] NAME...
//   vamrokonv [--settings NAME] --models --library DIR [--overwrite] PATTERN...
//   vamrokonv --info NAME...
//   vamrokonv --help | --version | --completion bash
//
// The options themselves, and how they are parsed: command_options.h.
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

#include "shell/command_options.h"

namespace vamro {

inline constexpr int kExitConverted = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// The names list of --names auto for `columns` values: "V1,V2,...".
std::string AutoNames(int columns);

// The output name for `input` with its last extension replaced by `ext`, beside it or in
// `output_dir` when that is not empty. Only the last path component has an extension.
std::string OutputName(std::string_view input, std::string_view ext, std::string_view output_dir);

// Runs the command line (start-up included); returns the exit status.
// `exact`, when given, holds the same parameters as ExactProgramArguments gives them: the
// operands are opened by those (the exact bytes given), the options read from `args`.
int RunCommandLine(const std::vector<std::string>& args,
                   const std::vector<std::string>& exact = {});

}  // namespace vamro

#endif  // VAMRO_SHELL_COMMAND_LINE_H_
