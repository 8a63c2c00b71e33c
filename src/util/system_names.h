// File names that the system gives the program exactly (the command line's operands), which
// code page 865 may not spell: bytes that are not UTF-8, or characters that code page 865
// lacks. Such a name is kept as kSystemNameMark followed by its exact bytes (UTF-8 on
// Windows), so that it still opens the file it names; text joined in front of the mark (a
// directory) is code page 865 as every other name. The mark begins with a NUL, which no name
// may hold otherwise (the file layer refuses any other NUL).
#ifndef VAMRO_UTIL_SYSTEM_NAMES_H_
#define VAMRO_UTIL_SYSTEM_NAMES_H_

#include <string>
#include <string_view>

#include "util/output_encoding.h"

namespace vamro {

inline constexpr std::string_view kSystemNameMark{"\0\x01", 2};

// True when the NULs of `name` are those of one mark at most.
bool NulsAreAMark(std::string_view name);

// The program's form of a name the system gives (`bytes`, as the system holds it): its code
// page 865 spelling when that gives back the same bytes, else the mark and the bytes.
std::string NameFromSystem(std::string_view bytes);

// True when `name` holds a part of exact bytes.
bool HasExactPart(std::string_view name);

// The system's bytes of a program name: the code page 865 part as UTF-8, the exact part as
// it is.
std::string SystemBytesOf(std::string_view name);

// A name as a message shows it (code page 865): what code page 865 can spell as itself, every
// other byte of the exact part as "\xHH".
std::string ShownName(std::string_view name);
// The same for a system whose names are bytes of the single-byte `locale` encoding (a POSIX
// ISO-8859-1 or -15 locale): each byte of the exact part is that encoding's character where
// code page 865 has it. Any other encoding shows as ShownName(name) does.
std::string ShownName(std::string_view name, OutputEncoding locale);

}  // namespace vamro

#endif  // VAMRO_UTIL_SYSTEM_NAMES_H_
