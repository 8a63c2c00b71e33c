// Code page 865 <-> UTF-8. Inside the program every text is code page 865; the terminal and
// file names on the file system speak UTF-8.
#ifndef VAMRO_UTIL_CHARSET_H_
#define VAMRO_UTIL_CHARSET_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vamro {

// Appends the UTF-8 form of code page 865 text. Bytes below 0x80 are copied as they are.
void AppendCp865AsUtf8(std::string& out, std::string_view cp865);
std::string Cp865ToUtf8(std::string_view cp865);

// Appends code page 865 text as a terminal shows it: as AppendCp865AsUtf8, except that only
// BEL, BS, TAB, LF and CR act; every other control byte (ESC among them) is shown as its
// code page glyph, so text from files can never drive the terminal.
void AppendCp865ForTerminal(std::string& out, std::string_view cp865);

// Converts UTF-8 text to code page 865; characters that code page 865 lacks, and malformed
// sequences (overlong forms among them), are dropped, or replaced by `substitute` when it is
// not 0.
std::string Utf8ToCp865(std::string_view utf8, char substitute = 0);

// Decodes one UTF-8 character at the front of `bytes`. Returns the number of bytes it takes
// (0 when `bytes` holds only the beginning of a character) and sets `cp865` to its byte, or
// to -1 when code page 865 lacks it or the sequence is malformed.
std::size_t DecodeUtf8ToCp865(std::string_view bytes, int& cp865);

// Decodes one UTF-8 character at the front of `bytes`, as DecodeUtf8ToCp865 does: returns the
// number of bytes it takes (0 when `bytes` is empty or holds only the beginning of a
// character) and sets `code_point` to the character, or to kNoCodePoint when the sequence is
// malformed (a stray continuation byte, an invalid lead byte, an overlong form, a surrogate
// or a value above U+10FFFF); a malformed sequence takes the bytes seen up to the fault.
inline constexpr char32_t kNoCodePoint = 0xFFFFFFFF;
std::size_t DecodeUtf8(std::string_view bytes, char32_t& code_point);

// Appends the UTF-8 form of one Unicode code point.
void AppendUtf8(std::string& out, char32_t code_point);

// The code page 865 byte for a Unicode code point, or -1.
int UnicodeToCp865(char32_t code_point);
char32_t Cp865ToUnicode(std::uint8_t byte);

}  // namespace vamro

#endif  // VAMRO_UTIL_CHARSET_H_
