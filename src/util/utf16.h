// Code page 865 <-> UTF-16, the text of the Windows system calls (names, the command line and
// the console). Portable code: a wide character is a char16_t here.
#ifndef VAMRO_UTIL_UTF16_H_
#define VAMRO_UTIL_UTF16_H_

#include <string>
#include <string_view>

namespace vamro {

// Every code page 865 byte has one UTF-16 unit.
std::u16string Cp865ToUtf16(std::string_view cp865);

// Converts UTF-16 to code page 865. A character that code page 865 lacks (a surrogate pair
// among them, and a lone surrogate) becomes `substitute`, or is dropped when it is 0. Returns
// false when any character was replaced or dropped, so that a caller that must not change a
// name (it would name another file) can refuse it.
bool Utf16ToCp865(std::u16string_view utf16, std::string& cp865, char substitute = 0);

// The same text as UTF-8 (for consoles and pipes that speak it); lone surrogates are dropped.
std::string Utf16ToUtf8(std::u16string_view utf16);
std::u16string Utf8ToUtf16(std::string_view utf8);

}  // namespace vamro

#endif  // VAMRO_UTIL_UTF16_H_
