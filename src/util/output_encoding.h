// The encodings in which the command line writes its own texts (help, notices, errors): the
// locale's. Inside the program every text is code page 865; these turn it into what the user's
// terminal, pipe or log file expects.
#ifndef VAMRO_UTIL_OUTPUT_ENCODING_H_
#define VAMRO_UTIL_OUTPUT_ENCODING_H_

#include <string>
#include <string_view>

namespace vamro {

enum class OutputEncoding {
  kCp865,   // the bytes as they are (the interactive program's redirected streams)
  kUtf8,
  kLatin1,  // ISO-8859-1
  kLatin9,  // ISO-8859-15
};

// The encoding that a locale's codeset names ("UTF-8", "utf8", "ISO-8859-1", "iso885915",
// "LATIN1"); UTF-8 for one not listed and for none (the C and POSIX locales).
OutputEncoding OutputEncodingOfCodeset(std::string_view codeset);

// The encoding of a locale name as LC_ALL, LC_CTYPE or LANG hold it: its codeset, between the
// "." and an "@modifier" ("da_DK.ISO-8859-1@euro"); UTF-8 without one.
OutputEncoding OutputEncodingOfLocaleName(std::string_view name);

// The character of a byte in the single-byte `encoding` (ISO-8859-1 or -15); the byte itself
// as a code point for the others.
char32_t SingleByteCharacter(unsigned char byte, OutputEncoding encoding);

// Appends code page 865 text in `encoding`. A character that the encoding lacks becomes "?".
// With `for_terminal`, only BEL, BS, TAB, LF and CR act: every other control byte is shown as
// its code page glyph (UTF-8) or as "?", so that text from files cannot drive a terminal.
void AppendCp865In(std::string& out, std::string_view cp865, OutputEncoding encoding,
                   bool for_terminal);

}  // namespace vamro

#endif  // VAMRO_UTIL_OUTPUT_ENCODING_H_
