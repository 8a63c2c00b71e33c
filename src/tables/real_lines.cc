/*
 * Settles which encoding a table's bytes are decoded with, and which lines count as blank.
 */
#include "tables/real_lines.h"

namespace vamro {

// A named encoding other than UTF-16 is taken as given, without looking at the first bytes.
TextEncoding ChosenEncoding(EncodingChoice choice, std::string_view start) {
  switch (choice) {
    case EncodingChoice::kUtf8: return TextEncoding::kUtf8;
    case EncodingChoice::kCp1252: return TextEncoding::kWindows1252;
    case EncodingChoice::kLatin1: return TextEncoding::kLatin1;
    case EncodingChoice::kCp865: return TextEncoding::kCp865;
    case EncodingChoice::kUtf16:
      // Big-endian only when the file says so; spreadsheet programs write little-endian.
      return GuessEncoding(start).encoding == TextEncoding::kUtf16Be ? TextEncoding::kUtf16Be
                                                                     : TextEncoding::kUtf16Le;
    case EncodingChoice::kAuto: break;
  }
  return GuessEncoding(start).encoding;
}

bool IsBlankLine(std::string_view line) {
  // An empty line is blank too; RecordReader relies on that when it calls front() right after this
  // test.
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace vamro
