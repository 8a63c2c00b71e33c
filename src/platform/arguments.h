// The program's parameters as code page 865 text.
#ifndef VAMRO_PLATFORM_ARGUMENTS_H_
#define VAMRO_PLATFORM_ARGUMENTS_H_

#include <string>
#include <string_view>
#include <vector>

namespace vamro {

// The parameters after the program's name. They arrive as UTF-8 (POSIX) or come from the
// wide command line (Windows, where argv holds the ANSI code page and loses characters). A
// character that code page 865 lacks becomes "?", which no DOS name holds, so such a name can
// never open some other file.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// The same, each as NameFromSystem (util/system_names.h) gives it: a parameter that code page
// 865 cannot spell keeps its exact bytes, so that a file it names can be opened. For the
// command line's operands.
std::vector<std::string> ExactProgramArguments(int argc, char** argv);

// True where the program's parameters are split by the Windows rules (CommandLineToArgvW)
// and no shell expands wildcards: cmd and PowerShell pass "*.txt" as it is, and a backslash
// right before a closing quote ("ud mappe\") makes the quote a character, so the parameter
// swallows what follows it.
#ifdef _WIN32
inline constexpr bool kWindowsParameters = true;
#else
inline constexpr bool kWindowsParameters = false;
#endif

// The separator the system's own tools write between directories: the one the program joins
// names with.
inline constexpr char kSystemSeparator = kWindowsParameters ? '\\' : '/';

// An existing file's name as its directory spells it (m.txt where the program was given
// m.TXT), behind the directory part as given; the name itself when it cannot be found.
std::string ExistingSpelling(std::string_view name);

// True when `name` stands in the system's directory of devices or of processes (/dev/stdin,
// /dev/fd/3, /proc/self/fd/0), or is a Windows device name (CON, NUL, COM1, with any
// extension): such a name stands for a stream, whatever it leads to, and nothing may be
// written beside it.
bool NamesAStream(std::string_view name);

// The names that an operand (a program name, as ExactProgramArguments gives it) stands for
// where the program expands wildcards itself (kWindowsParameters): with "*" or "?" in its
// last component, every file of that directory (not a directory, nor a hidden or system
// file) whose long name matches, case-insensitively, in name order, each behind the
// directory part as given; error 18 when none matches, or the error number of the
// directory's search. Without a wildcard, and where a shell expands them (POSIX), the
// operand alone.
struct OperandNames {
  int error = 0;
  std::vector<std::string> names;
};
OperandNames ExpandOperand(const std::string& operand);

}  // namespace vamro

#endif  // VAMRO_PLATFORM_ARGUMENTS_H_
