// The program's parameters as code page 865 text.
#ifndef VAMRO_PLATFORM_ARGUMENTS_H_
#define VAMRO_PLATFORM_ARGUMENTS_H_

#include <string>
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

}  // namespace vamro

#endif  // VAMRO_PLATFORM_ARGUMENTS_H_
