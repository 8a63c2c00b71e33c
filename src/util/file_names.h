// The pieces of a file name as the program spells it: "\" and "/" both separate directories.
// Pure text rules; nothing here looks at the file system.
#ifndef VAMRO_UTIL_FILE_NAMES_H_
#define VAMRO_UTIL_FILE_NAMES_H_

#include <string_view>

namespace vamro {

bool IsNameSeparator(char c);

// Up to and including the last separator ("" when there is none).
std::string_view DirPart(std::string_view name);
// Behind the last separator.
std::string_view LastComponent(std::string_view name);

// The last component's extension: behind its last dot, a dot in front not counting ("" when
// there is none).
std::string_view LastExtension(std::string_view name);
// The name without the last component's extension and its dot.
std::string_view WithoutLastExtension(std::string_view name);

// True when `name` (one component) matches `pattern` as Windows matches file names: "*" any
// run of characters (dots included); "?" one character other than a dot, and a run of "?"
// nothing at a dot or the end ("A?.TXT" takes A.TXT); a dot at the end or before "*" or "?"
// also the end of the name ("*.*" takes every name), where a "*" before a dot never takes the
// name's last dot ("*." takes the names without one). Characters compare as they are, so a
// case-insensitive match gives both upper-cased. UTF-16, as the system holds names there.
bool GlobMatch(std::u16string_view pattern, std::u16string_view name);

}  // namespace vamro

#endif  // VAMRO_UTIL_FILE_NAMES_H_
