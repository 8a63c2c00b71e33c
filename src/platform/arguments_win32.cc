/*
 * Reads the parameters from the wide command line, finds file spellings through directory searches
 * and expands wildcards itself. Names pass through UTF-8 to UTF-16 for the searches, and names
 * found come back through UTF-8 and NameFromSystem. The device check works on the text of the name
 * alone. Nothing is kept between calls: a search handle or argument block is released in the
 * function that got it.
 */
#include "platform/arguments.h"

#include <windows.h>

#include <shellapi.h>  // after windows.h, whose types it uses

#include <algorithm>
#include <cwchar>
#include <utility>

#include "platform/files.h"
#include "platform/runtime.h"
#include "util/file_names.h"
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
    Utf16ToCp865(reinterpret_cast<const char16_t*>(wide[i]), cp865, '?');
    args.push_back(std::move(cp865));
  }
  // CommandLineToArgvW returns pointers and strings as one block, so a single LocalFree releases
  // both.
  LocalFree(wide);
  return args;
}

std::vector<std::string> ExactProgramArguments(int argc, char** argv) {
  std::vector<std::string> args;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // ProgramArguments tries the split again and, if that fails too, returns the narrow argv.
  if (wide == nullptr) return ProgramArguments(argc, argv);
  for (int i = 1; i < count; ++i)
    args.push_back(NameFromSystem(Utf16ToUtf8(reinterpret_cast<const char16_t*>(wide[i]))));
  LocalFree(wide);
  return args;
}

namespace {

std::wstring Wide(std::string_view utf8) {
  const std::u16string u16 = Utf8ToUtf16(utf8);
  // wchar_t is one UTF-16 unit on Windows, so units are copied one for one and surrogate pairs
  // stay intact.
  return std::wstring(u16.begin(), u16.end());
}

// Upper-cased as the file system compares names.
std::u16string Upper(const wchar_t* text) {
  std::wstring upper(text);
  if (!upper.empty()) {
    // Length -1 makes the terminator part of the input, so the output needs size() + 1 units; the
    // last one falls on the string's own terminator.
    const int n = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text, -1, upper.data(),
                                static_cast<int>(upper.size()) + 1, nullptr, nullptr, 0);
    if (n <= 0) upper = text;
  }
  return std::u16string(upper.begin(), upper.end());
}

}  // namespace

std::string ExistingSpelling(std::string_view name) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileExW(Wide(ResolveName(name)).c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return std::string(name);
  FindClose(search);
  const std::u16string spelled(found.cFileName, found.cFileName + wcslen(found.cFileName));
  const std::string_view dir = DirPart(name);
  if (!HasExactPart(dir)) return std::string(dir) + NameFromSystem(Utf16ToUtf8(spelled));
  return NameFromSystem(SystemBytesOf(dir) + Utf16ToUtf8(spelled));
}

bool NamesAStream(std::string_view name) {
  // A device name of the system (CON, NUL, COM1, ...), which stands in every directory and
  // with any extension: its last component up to the first dot, trailing blanks left out.
  std::string_view base = LastComponent(name);
  // NUL.tar.gz gives NUL; without a dot, find returns npos and the whole component stays.
  base = base.substr(0, base.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  std::string upper;
  for (const char c : base) upper += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (upper == device) return true;
  }
  // COM1 to COM9 and LPT1 to LPT9 match; COM10 fails on its length, COM0 on its digit.
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
         upper[3] >= '1' && upper[3] <= '9';
}

OperandNames ExpandOperand(const std::string& operand) {
  const std::string utf8 = SystemBytesOf(operand);
  // The directory part ends at the last separator, or after a drive part ("C:*.txt").
  std::size_t split = utf8.size();
  // For "C:*.txt" the loop stops at split 2, giving directory "C:" and pattern "*.txt"; with no
  // separator or drive, split reaches 0 and the directory is empty.
  while (split > 0 && utf8[split - 1] != '\\' && utf8[split - 1] != '/' &&
         !(split == 2 && utf8[1] == ':'))
    --split;
  const std::string directory = utf8.substr(0, split);
  const std::string pattern = utf8.substr(split);
  if (pattern.find_first_of("*?") == std::string::npos) return {0, {operand}};

  OperandNames result;
  WIN32_FIND_DATAW found;
  // Lists all entries and matches them below, because the system's own matching also tests short
  // 8.3 names, so that *.htm could find x.html.
  const HANDLE search = FindFirstFileExW((Wide(directory) + L"*").c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    result.error = error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES
                       ? kErrNoMoreFiles
                       : DosErrorFromWin32(error);
    return result;
  }
  const std::u16string upper_pattern = Upper(Wide(pattern).c_str());
  constexpr DWORD kSkipped = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN |
                             FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;
  std::vector<std::pair<std::u16string, std::string>> matches;  // (upper-cased, UTF-8)
  do {
    // In a do-while, continue jumps to the condition, so the search still moves past a skipped
    // entry.
    if ((found.dwFileAttributes & kSkipped) != 0) continue;
    std::u16string upper = Upper(found.cFileName);
    if (!GlobMatch(upper_pattern, upper)) continue;
    const std::u16string name(found.cFileName, found.cFileName + wcslen(found.cFileName));
    matches.emplace_back(std::move(upper), Utf16ToUtf8(name));
  } while (FindNextFileW(search, &found));
  // Read before FindClose, which may overwrite it. Anything but ERROR_NO_MORE_FILES means the
  // listing broke off, and the matches so far are dropped rather than returned as a partial list.
  const DWORD error = GetLastError();
  FindClose(search);
  if (error != ERROR_NO_MORE_FILES) {
    result.error = DosErrorFromWin32(error);
    return result;
  }
  // Name order: upper-cased first, the exact name on a tie.
  std::sort(matches.begin(), matches.end());
  for (const auto& [upper, name] : matches)
    result.names.push_back(NameFromSystem(directory + name));
  if (result.names.empty()) result.error = kErrNoMoreFiles;
  return result;
}

}  // namespace vamro
