/*
 * Converts between code page 865 bytes and UTF-8, with a Unicode code point as the step between.
 * Both directions use one table for bytes 0x80 and up: a byte indexes it, and a code point is
 * searched for in it, so they cannot drift apart. The way in decodes one character per call and
 * moves on by the returned byte count, where 0 means that more bytes are needed. The functions
 * share only constant tables and append to or return strings.
 */
#include "util/charset.h"

#include <array>

namespace vamro {
namespace {

// Unicode code points of code page 865 bytes 0x80..0xFF (code page 437 with ø at 0x9B,
// Ø at 0x9D and ¤ at 0xAF).
constexpr std::array<char16_t, 128> kHighHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00A4,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// The glyphs of the control bytes 0x00..0x1F on the PC screen (0x00 shows as a blank).
constexpr std::array<char16_t, 32> kControlGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
};
constexpr char16_t kDeleteGlyph = 0x2302;

}  // namespace

// The lead byte carries the length and the top bits, each later byte six more bits. 0x2500 gives
// 0xE0 | 2, 0x80 | 0x14 and 0x80 | 0, that is E2 94 80.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Byte 0x91 reads entry 0x11, which is 0x00E6.
char32_t Cp865ToUnicode(std::uint8_t byte) {
  return byte < 0x80 ? char32_t{byte} : char32_t{kHighHalf[byte - 0x80u]};
}

// Screen glyphs of control bytes are not searched, so 0x263A gives -1 although
// AppendCp865ForTerminal can write it.
int UnicodeToCp865(char32_t code_point) {
  if (code_point < 0x80) return static_cast<int>(code_point);
  for (std::size_t i = 0; i < kHighHalf.size(); ++i)
    if (kHighHalf[i] == code_point) return static_cast<int>(0x80 + i);
  return -1;
}

void AppendCp865AsUtf8(std::string& out, std::string_view cp865) {
  for (char ch : cp865) AppendUtf8(out, Cp865ToUnicode(static_cast<std::uint8_t>(ch)));
}

void AppendCp865ForTerminal(std::string& out, std::string_view cp865) {
  for (char ch : cp865) {
    // Unsigned, because where char is signed a byte such as 0x91 would be negative and pass the
    // test for control bytes below 0x20.
    const auto b = static_cast<std::uint8_t>(ch);
    // Must come before the glyph branch, whose range includes these five bytes.
    if (b == 0x07 || b == 0x08 || b == 0x09 || b == 0x0A || b == 0x0D) {
      out.push_back(ch);
    } else if (b < 0x20) {
      AppendUtf8(out, kControlGlyphs[b]);
    } else if (b == 0x7F) {
      AppendUtf8(out, kDeleteGlyph);
    } else {
      AppendUtf8(out, Cp865ToUnicode(b));
    }
  }
}

std::string Cp865ToUtf8(std::string_view cp865) {
  std::string out;
  out.reserve(cp865.size());
  AppendCp865AsUtf8(out, cp865);
  return out;
}

std::size_t DecodeUtf8(std::string_view bytes, char32_t& code_point) {
  // Set first, so every early return below reports failure; only the two successful paths
  // overwrite it.
  code_point = kNoCodePoint;
  if (bytes.empty()) return 0;
  const auto b0 = static_cast<std::uint8_t>(bytes[0]);
  if (b0 < 0x80) {
    code_point = b0;
    return 1;
  }
  std::size_t need;
  char32_t c;
  if ((b0 & 0xE0) == 0xC0) {
    need = 2;
    c = b0 & 0x1Fu;
  } else if ((b0 & 0xF0) == 0xE0) {
    need = 3;
    c = b0 & 0x0Fu;
  } else if ((b0 & 0xF8) == 0xF0) {
    need = 4;
    c = b0 & 0x07u;
  } else {
    return 1;  // a stray continuation byte or an invalid lead byte
  }
  for (std::size_t i = 1; i < need; ++i) {
    // Reached only while all bytes so far fit, so a caller reading in pieces can keep them and
    // retry with more.
    if (i >= bytes.size()) return 0;
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    // The offending byte is not consumed, since it may start a character: E2 94 41 returns 2 and
    // leaves "A" for the next call.
    if ((b & 0xC0) != 0x80) return i;  // malformed: drop what was seen
    c = (c << 6) | (b & 0x3Fu);
  }
  // An overlong form (a character in more bytes than it needs) is malformed: it could
  // smuggle a NUL or a "/" past every check made on the decoded text.
  static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  // A bad value takes its whole sequence: C0 AF decodes to 0x2F, below the least 0x80 for two
  // bytes, and returns 2. The upper bound is needed because a four-byte form can hold values up to
  // 0x1FFFFF.
  if (c < kLeast[need] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return need;
  code_point = c;
  return need;
}

std::size_t DecodeUtf8ToCp865(std::string_view bytes, int& cp865) {
  char32_t c;
  const std::size_t n = DecodeUtf8(bytes, c);
  cp865 = c == kNoCodePoint ? -1 : UnicodeToCp865(c);
  return n;
}

std::string Utf8ToCp865(std::string_view utf8, char substitute) {
  std::string out;
  // Enough for the whole result: each step takes at least one byte and appends at most one.
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    int b;
    std::size_t n = DecodeUtf8ToCp865(utf8, b);
    // Has to leave the loop, as removing 0 bytes would repeat forever. The whole cut-off tail
    // yields one substitute, however many bytes it has.
    if (n == 0) {  // truncated character at the end
      if (substitute != 0) out.push_back(substitute);
      break;
    }
    if (b >= 0) {
      out.push_back(static_cast<char>(b));
    } else if (substitute != 0) {
      out.push_back(substitute);
    }
    utf8.remove_prefix(n);
  }
  return out;
}

}  // namespace vamro
