/*
 * Splits the process's wide command line and converts each argument after the program's name,
 * falling back to argv when the split fails.
 */
#include "platform/arguments.h"

#include <windows.h>

#include <shellapi.h>  // after windows.h, whose types it uses

#include "util/system_names.h"
#include "util/utf16.h"

namespace vamro {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  std::vector<std::string> args;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {  // the system could not split it: the narrow form, as it is
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    return args;
  }
  for (int i = 1; i < count; ++i) {
    std::string cp865;
    // wchar_t is 16 bits wide on Windows, so the cast only renames the UTF-16 units.
    Utf16ToCp865(reinterpret_cast<const char16_t*>(wide[i]), cp865, '?');
    args.push_back(std::move(cp865));
  }
  // The pointer array and its strings are one allocation: a single call frees both, after the last
  // string is converted.
  LocalFree(wide);
  return args;
}

std::vector<std::string> ExactProgramArguments(int argc, char** argv) {
  std::vector<std::string> args;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return ProgramArguments(argc, argv);
  for (int i = 1; i < count; ++i)
    args.push_back(NameFromSystem(Utf16ToUtf8(reinterpret_cast<const char16_t*>(wide[i]))));
  LocalFree(wide);
  return args;
}

}  // namespace vamro
