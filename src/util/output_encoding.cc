/*
 * Finds the encoding that a locale name asks for and rewrites code page 865 text in it. A name is
 * cut down to its codeset, which is normalised and then compared whole, with UTF-8 for whatever
 * does not match. Text for code page 865 or UTF-8 is passed on in one piece, while the two Latin
 * sets are mapped byte by byte through Unicode. The ISO-8859-15 differences stand in two switches,
 * one for each direction, which must stay mirror images.
 */
#include "util/output_encoding.h"

#include <cstdint>

#include "util/charset.h"

namespace vamro {
namespace {

// The codeset with its letters upper-cased and without "-" and "_": "iso_8859-1" and
// "ISO8859-1" both become "ISO88591".
std::string Normalised(std::string_view codeset) {
  std::string s;
  for (const char c : codeset) {
    if (c == '-' || c == '_') continue;
    // Plain arithmetic on a to z keeps the result independent of the process's own locale.
    s += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return s;
}

bool ActsAtATerminal(std::uint8_t b) {
  return b == 0x07 || b == 0x08 || b == 0x09 || b == 0x0A || b == 0x0D;
}

// The ISO-8859-15 byte of a code point, or -1. It differs from ISO-8859-1 in eight places.
int Latin9Byte(char32_t c) {
  // The last case group refuses the code points whose bytes ISO-8859-15 reassigns: U+00A4 would
  // otherwise reach the default and come out as 0xA4, the euro sign there.
  switch (c) {
    case U'\u20AC': return 0xA4;
    case U'\u0160': return 0xA6;
    case U'\u0161': return 0xA8;
    case U'\u017D': return 0xB4;
    case U'\u017E': return 0xB8;
    case U'\u0152': return 0xBC;
    case U'\u0153': return 0xBD;
    case U'\u0178': return 0xBE;
    case 0xA4: case 0xA6: case 0xA8: case 0xB4: case 0xB8: case 0xBC: case 0xBD: case 0xBE:
      return -1;
    default: return c <= 0xFF ? static_cast<int>(c) : -1;
  }
}

}  // namespace

OutputEncoding OutputEncodingOfCodeset(std::string_view codeset) {
  const std::string s = Normalised(codeset);
  if (s == "ISO88591" || s == "LATIN1") return OutputEncoding::kLatin1;
  if (s == "ISO885915" || s == "LATIN9") return OutputEncoding::kLatin9;
  return OutputEncoding::kUtf8;
}

OutputEncoding OutputEncodingOfLocaleName(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return OutputEncoding::kUtf8;
  std::string_view codeset = name.substr(dot + 1);
  // Without an "@", find returns npos and substr keeps the whole codeset.
  codeset = codeset.substr(0, codeset.find('@'));
  return OutputEncodingOfCodeset(codeset);
}

char32_t SingleByteCharacter(unsigned char byte, OutputEncoding encoding) {
  if (encoding != OutputEncoding::kLatin9) return byte;
  switch (byte) {
    case 0xA4: return U'\u20AC';
    case 0xA6: return U'\u0160';
    case 0xA8: return U'\u0161';
    case 0xB4: return U'\u017D';
    case 0xB8: return U'\u017E';
    case 0xBC: return U'\u0152';
    case 0xBD: return U'\u0153';
    case 0xBE: return U'\u0178';
    default: return byte;
  }
}

void AppendCp865In(std::string& out, std::string_view cp865, OutputEncoding encoding,
                   bool for_terminal) {
  switch (encoding) {
    case OutputEncoding::kCp865: out.append(cp865); return;
    case OutputEncoding::kUtf8:
      if (for_terminal) {
        AppendCp865ForTerminal(out, cp865);
      } else {
        AppendCp865AsUtf8(out, cp865);
      }
      return;
    case OutputEncoding::kLatin1:
    case OutputEncoding::kLatin9: break;
  }
  for (const char ch : cp865) {
    // Where char is signed, 0x91 is negative and would pass the test below 0x80; unsigned it is
    // 145 and gets mapped.
    const auto b = static_cast<std::uint8_t>(ch);
    if (b < 0x80) {
      const bool shown = !for_terminal || (b >= 0x20 && b != 0x7F) || ActsAtATerminal(b);
      out += shown ? ch : '?';
      continue;
    }
    const char32_t c = Cp865ToUnicode(b);
    const int byte = encoding == OutputEncoding::kLatin9 ? Latin9Byte(c)
                                                        : (c <= 0xFF ? static_cast<int>(c) : -1);
    out += byte < 0 ? '?' : static_cast<char>(byte);
  }
}

}  // namespace vamro
