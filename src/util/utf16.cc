/*
 * Conversions between code page 865, UTF-16 and UTF-8, with the per-character mapping left to the
 * helpers of charset.h. The functions share no state, and each walks its input once from left to
 * right. UTF-16 is read with one unit of lookahead to join surrogate pairs, while UTF-8 is decoded
 * to a whole code point before AppendUtf16 splits it into units.
 */
#include "util/utf16.h"

#include <cstdint>

#include "util/charset.h"

namespace vamro {
namespace {

bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    // U+1F600 leaves 0xF600 here: its top ten bits, 0x3D, give 0xD83D and its low ten, 0x200, give
    // 0xDE00.
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

}  // namespace

std::u16string Cp865ToUtf16(std::string_view cp865) {
  std::u16string out;
  out.reserve(cp865.size());
  // Without the unsigned cast, a byte such as 0x91 would be negative where char is signed.
  for (const char c : cp865)
    out.push_back(static_cast<char16_t>(Cp865ToUnicode(static_cast<std::uint8_t>(c))));
  return out;
}

bool Utf16ToCp865(std::u16string_view utf16, std::string& cp865, char substitute) {
  cp865.clear();
  bool exact = true;
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char32_t u = utf16[i];
    int byte = -1;
    // A pair is consumed as one character, so it yields one substitute; a lone surrogate takes
    // neither branch and leaves `byte` at -1.
    if (IsHighSurrogate(u) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
      ++i;  // outside the basic plane: code page 865 has none of these
    } else if (!IsHighSurrogate(u) && !IsLowSurrogate(u)) {
      byte = UnicodeToCp865(u);
    }
    if (byte >= 0) {
      cp865.push_back(static_cast<char>(byte));
    } else {
      exact = false;
      if (substitute != 0) cp865.push_back(substitute);
    }
  }
  return exact;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char32_t u = utf16[i];
    if (IsHighSurrogate(u) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
      AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
      ++i;
    } else if (!IsHighSurrogate(u) && !IsLowSurrogate(u)) {
      AppendUtf8(out, u);
    }
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // This is enough without growing: one to three bytes give one unit, and four give two.
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const std::size_t need = b < 0x80                ? 1
                             : b >= 0xF0 && b < 0xF5 ? 4
                             : b >= 0xE0             ? 3
                             : b >= 0xC2             ? 2
                                                     : 0;
    if (need == 0 || i + need > utf8.size()) {  // malformed: dropped
      ++i;
      continue;
    }
    char32_t c = need == 1 ? b : need == 2 ? b & 0x1F : need == 3 ? b & 0x0F : b & 0x07;
    bool ok = true;
    for (std::size_t k = 1; k < need; ++k) {
      const auto cont = static_cast<unsigned char>(utf8[i + k]);
      if ((cont & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (cont & 0x3F);
    }
    // The least code point for each length, indexed by `need`, rules out overlong forms: E0 80 AF
    // decodes to 0x2F, below 0x800.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || c < kLeast[need] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      // Stepping one byte, not `need`, lets a valid character right behind a bad lead byte still
      // be found; stray continuation bytes then fall out one by one with `need` 0.
      ++i;
      continue;
    }
    AppendUtf16(out, c);
    i += need;
  }
  return out;
}

}  // namespace vamro
