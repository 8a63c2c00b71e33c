// National upper-casing and small string helpers. Texts are code page 865 bytes.
#ifndef VAMRO_UTIL_STRINGS_H_
#define VAMRO_UTIL_STRINGS_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace vamro {

// "a".."z" and the Danish letters æ ø å (0x91 0x9B 0x86) to their capitals; every other byte
// unchanged.
std::uint8_t NatUpCase(std::uint8_t c);
inline char NatUpCase(char c) { return static_cast<char>(NatUpCase(static_cast<std::uint8_t>(c))); }
std::string NatUpperString(std::string_view s);

// N copies of c; N <= 0 gives the empty text. Counts above 255 are cut to 255.
std::string CharString(int n, char c);
std::string Spaces(int n);

// A table cell without the blanks, tabs and UTF-8 no-break spaces (U+00A0) around it.
std::string_view TrimCell(std::string_view s);

}  // namespace vamro

#endif  // VAMRO_UTIL_STRINGS_H_
