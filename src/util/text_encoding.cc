#include "util/text_encoding.h"

#include <algorithm>
#include <cstring>
#include <array>

#include "util/charset.h"

namespace vamro {
namespace {

// Windows-1252 bytes 0x80..0x9F; 0 marks the five bytes it leaves undefined. The rest of the
// code page is Latin-1.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98
};

// Unicode code points of code page 850 bytes 0x80..0xFF (the DOS code page of Western
// Europe, still written by the "OEM" exports of Windows programs).
constexpr std::array<char16_t, 128> kCp850High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // F8
};

char32_t Cp1252ToUnicode(std::uint8_t b) {
  return b >= 0x80 && b <= 0x9F ? char32_t{kCp1252High[b - 0x80u]} : char32_t{b};
}

char32_t Cp850ToUnicode(std::uint8_t b) {
  return b < 0x80 ? char32_t{b} : char32_t{kCp850High[b - 0x80u]};
}

bool IsCp1252Undefined(std::uint8_t b) {
  return b >= 0x80 && b <= 0x9F && kCp1252High[b - 0x80u] == 0;
}

// Letters of the Latin alphabets the three code pages hold: ASCII, Latin-1 (with ª, µ and º,
// which stand in words and units: "µS") and Latin Extended-A (Œ, Š, Ž, ı). The Greek letters
// of the DOS code pages are signs in a Latin word.
bool IsLatinLetter(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 0xAA || c == 0xB5 ||
         c == 0xBA || (c >= 0xC0 && c <= 0x17F && c != 0xD7 && c != 0xF7);
}

bool IsCapitalLetter(char32_t c) {
  if (c >= 'A' && c <= 'Z') return true;
  if (c >= 0xC0 && c <= 0xDE) return c != 0xD7;
  // Latin Extended-A pairs a capital with its small letter: even code points first, odd ones
  // from U+0139 to U+0148 and from U+0179 on, and Ÿ alone.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c % 2 == 0;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 == 1;
  return c == 0x178;
}

bool IsDigitByte(std::uint8_t b) { return b >= '0' && b <= '9'; }

// How well the bytes above 0x7F read as letters inside words under an encoding (its code
// points from `code_point`, its degree sign `degree`): a letter next to a letter counts,
// unless it follows a digit ("12\xF8" is 12 degrees, not "12ø") or is a capital after a small
// letter ("Gen\x8Ave" is Genève, not GenŠve); a degree sign after a digit counts too. A byte
// read in the wrong encoding is a sign, a line or a capital in the middle of a word.
template <typename CodePoint>
int WordScore(std::string_view s, CodePoint code_point, std::uint8_t degree) {
  const auto at = [&](std::size_t i) { return code_point(static_cast<std::uint8_t>(s[i])); };
  int score = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(s[i]);
    if (b < 0x80) continue;
    const bool after_digit = i > 0 && IsDigitByte(static_cast<std::uint8_t>(s[i - 1]));
    if (b == degree) {
      if (after_digit) ++score;
      continue;
    }
    const char32_t c = at(i);
    if (!IsLatinLetter(c) || after_digit) continue;
    const bool letter_before = i > 0 && IsLatinLetter(at(i - 1));
    const bool letter_after = i + 1 < s.size() && IsLatinLetter(at(i + 1));
    if (letter_before && IsCapitalLetter(c) && !IsCapitalLetter(at(i - 1))) continue;
    if (letter_before || letter_after) ++score;
  }
  return score;
}

// Windows-1252, code page 850 or code page 865 for a sample that is neither ASCII nor UTF-8.
TextEncoding GuessCodePage(std::string_view s) {
  const bool cp1252_possible = std::none_of(
      s.begin(), s.end(), [](char c) { return IsCp1252Undefined(static_cast<std::uint8_t>(c)); });
  const int cp1252 = WordScore(s, Cp1252ToUnicode, 0xB0);
  const int cp850 = WordScore(s, Cp850ToUnicode, 0xF8);
  const int cp865 = WordScore(s, Cp865ToUnicode, 0xF8);
  if (cp1252_possible && cp1252 >= cp850 && cp1252 >= cp865) return TextEncoding::kWindows1252;
  return cp850 > cp865 ? TextEncoding::kCp850 : TextEncoding::kCp865;
}

// True when `s` is well-formed UTF-8, a character cut off by its end allowed.
bool IsUtf8(std::string_view s) {
  while (!s.empty()) {
    char32_t c;
    const std::size_t n = DecodeUtf8(s, c);
    if (n == 0) {
      // Only the beginning of a character is left: well-formed so far when every byte after
      // the lead is a continuation byte (DecodeUtf8 has seen them all).
      return true;
    }
    if (c == kNoCodePoint) return false;
    s.remove_prefix(n);
  }
  return true;
}

// UTF-16 without a byte-order mark: in most pairs one byte is NUL, always the same one of
// the pair, and the other byte never is.
bool LooksLikeUtf16(std::string_view s, bool little_endian) {
  const std::size_t pairs = std::min<std::size_t>(s.size() / 2, 512);
  if (pairs < 2) return false;
  std::size_t zero_high = 0;
  for (std::size_t i = 0; i < pairs; ++i) {
    const auto first = static_cast<std::uint8_t>(s[2 * i]);
    const auto second = static_cast<std::uint8_t>(s[2 * i + 1]);
    const std::uint8_t low = little_endian ? first : second;
    const std::uint8_t high = little_endian ? second : first;
    if (low == 0) return false;
    if (high == 0) ++zero_high;
  }
  return zero_high * 2 >= pairs;
}

// The code page 865 letters written decomposed, a letter and a combining mark (as some
// systems write "å": "a" and U+030A): they are the same letters, not substitutes.
struct Decomposed {
  char base;
  char16_t mark;
  std::uint8_t cp865;
};
constexpr std::array<Decomposed, 31> kDecomposed = {{
    {'C', 0x0327, 0x80}, {'u', 0x0308, 0x81}, {'e', 0x0301, 0x82}, {'a', 0x0302, 0x83},
    {'a', 0x0308, 0x84}, {'a', 0x0300, 0x85}, {'a', 0x030A, 0x86}, {'c', 0x0327, 0x87},
    {'e', 0x0302, 0x88}, {'e', 0x0308, 0x89}, {'e', 0x0300, 0x8A}, {'i', 0x0308, 0x8B},
    {'i', 0x0302, 0x8C}, {'i', 0x0300, 0x8D}, {'A', 0x0308, 0x8E}, {'A', 0x030A, 0x8F},
    {'E', 0x0301, 0x90}, {'o', 0x0302, 0x93}, {'o', 0x0308, 0x94}, {'o', 0x0300, 0x95},
    {'u', 0x0302, 0x96}, {'u', 0x0300, 0x97}, {'y', 0x0308, 0x98}, {'O', 0x0308, 0x99},
    {'U', 0x0308, 0x9A}, {'a', 0x0301, 0xA0}, {'i', 0x0301, 0xA1}, {'o', 0x0301, 0xA2},
    {'u', 0x0301, 0xA3}, {'n', 0x0303, 0xA4}, {'N', 0x0303, 0xA5},
}};

// The code page 865 byte of `base` followed by the combining `mark`, or -1.
int ComposedCp865(char32_t base, char32_t mark) {
  if (mark < 0x0300 || mark > 0x036F) return -1;
  for (const Decomposed& d : kDecomposed)
    if (char32_t(static_cast<unsigned char>(d.base)) == base && d.mark == mark) return d.cp865;
  return -1;
}

}  // namespace

std::string_view TextEncodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kAscii: return "ascii";
    case TextEncoding::kUtf8: return "utf8";
    case TextEncoding::kWindows1252: return "cp1252";
    case TextEncoding::kLatin1: return "latin1";
    case TextEncoding::kCp865: return "cp865";
    case TextEncoding::kCp850: return "cp850";
    case TextEncoding::kUtf16Le: return "utf16le";
    case TextEncoding::kUtf16Be: return "utf16be";
  }
  return "";
}

EncodingGuess GuessEncoding(std::string_view s) {
  if (s.starts_with("\xEF\xBB\xBF")) return {TextEncoding::kUtf8, 3};
  if (s.starts_with("\xFF\xFE")) return {TextEncoding::kUtf16Le, 2};
  if (s.starts_with("\xFE\xFF")) return {TextEncoding::kUtf16Be, 2};
  if (LooksLikeUtf16(s, true)) return {TextEncoding::kUtf16Le, 0};
  if (LooksLikeUtf16(s, false)) return {TextEncoding::kUtf16Be, 0};
  const bool binary = s.find('\0') != std::string_view::npos;
  if (std::all_of(s.begin(), s.end(), [](char c) { return static_cast<std::uint8_t>(c) < 0x80; }))
    return {TextEncoding::kAscii, 0, binary};
  if (IsUtf8(s)) return {TextEncoding::kUtf8, 0, binary};
  return {GuessCodePage(s), 0, binary};
}

bool TextDecoder::Fail(std::uint64_t offset) {
  failed_ = true;
  error_offset_ = offset;
  held_.clear();
  return false;
}

// Decodes the complete characters at the front of `bytes`, whose first byte lies at offset_,
// and advances offset_ past them; a character cut off by the end of `bytes` is left. Returns
// false (through Fail) at invalid input.
bool TextDecoder::DecodeBytes(std::string_view bytes, std::string& out) {
  const auto* const p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  const auto done = [&] {
    offset_ += i;
    return true;
  };
  switch (encoding_) {
    case TextEncoding::kAscii:  // never decoded before it is decided
    case TextEncoding::kUtf8:
      while (i < size) {
        std::size_t run = i;
        while (run < size && p[run] < 0x80) ++run;
        out.append(bytes.data() + i, run - i);
        i = run;
        if (i == size) break;
        char32_t c;
        const std::size_t n = DecodeUtf8(bytes.substr(i), c);
        if (n == 0) break;  // cut off: the caller holds it
        if (c == kNoCodePoint) return Fail(offset_ + i);
        if (!(c == 0xFEFF && offset_ + i == 0)) out.append(bytes.data() + i, n);
        i += n;
      }
      return done();
    case TextEncoding::kWindows1252:
    case TextEncoding::kLatin1:
    case TextEncoding::kCp865:
    case TextEncoding::kCp850:
      for (; i < size; ++i) {
        const std::uint8_t b = p[i];
        if (b < 0x80) {
          out.push_back(static_cast<char>(b));
          continue;
        }
        char32_t c = b;
        if (encoding_ == TextEncoding::kCp865) {
          c = Cp865ToUnicode(b);
        } else if (encoding_ == TextEncoding::kCp850) {
          c = Cp850ToUnicode(b);
        } else if (encoding_ == TextEncoding::kWindows1252 && b <= 0x9F) {
          c = kCp1252High[b - 0x80u];
          if (c == 0) return Fail(offset_ + i);
        }
        AppendUtf8(out, c);
      }
      return done();
    case TextEncoding::kUtf16Le:
    case TextEncoding::kUtf16Be: {
      const bool le = encoding_ == TextEncoding::kUtf16Le;
      const auto unit = [&](std::size_t at) -> char32_t {
        return le ? char32_t{p[at]} | char32_t{p[at + 1]} << 8
                  : char32_t{p[at]} << 8 | char32_t{p[at + 1]};
      };
      while (i + 2 <= size) {
        char32_t c = unit(i);
        std::size_t n = 2;
        if (c >= 0xDC00 && c <= 0xDFFF) return Fail(offset_ + i);  // a low surrogate alone
        if (c >= 0xD800 && c <= 0xDBFF) {
          if (i + 4 > size) break;  // the pair is cut off
          const char32_t low = unit(i + 2);
          if (low < 0xDC00 || low > 0xDFFF) return Fail(offset_ + i);
          c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
          n = 4;
        }
        if (!(c == 0xFEFF && offset_ + i == 0)) AppendUtf8(out, c);
        i += n;
      }
      return done();
    }
  }
  return done();
}

// Decides on the first 256 held bytes (all of them at the end of the input), however the
// input was split. They begin with a byte above 0x7F, so the guess is never kAscii.
void TextDecoder::Settle() {
  encoding_ = GuessEncoding(std::string_view(held_).substr(0, kSettleBytes)).encoding;
  if (encoding_ == TextEncoding::kAscii) encoding_ = TextEncoding::kUtf8;
}

namespace {

// The length of the ASCII bytes at the start of `bytes`: eight at a time, then one by one.
std::size_t AsciiPrefix(std::string_view bytes) {
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    if ((word & 0x8080808080808080u) != 0) break;
  }
  while (i < bytes.size() && static_cast<std::uint8_t>(bytes[i]) < 0x80) ++i;
  return i;
}

}  // namespace

bool TextDecoder::Decode(std::string_view piece, std::string& out) {
  if (failed_) return false;
  if (encoding_ == TextEncoding::kAscii) {
    if (held_.empty()) {
      const std::size_t ascii = AsciiPrefix(piece);
      out.append(piece.data(), ascii);
      offset_ += ascii;
      piece.remove_prefix(ascii);
      if (piece.empty()) return true;
    }
    held_.append(piece);
    if (held_.size() < kSettleBytes) return true;
    Settle();
    const std::string bytes = std::move(held_);
    held_.clear();
    return Decode(bytes, out);
  }
  if (!held_.empty()) {
    // Complete the character cut at the end of the last piece: no character is longer than
    // four bytes.
    const std::size_t had = held_.size();
    const std::size_t take = std::min(piece.size(), 4 - had);
    std::string joined = held_;
    joined.append(piece.substr(0, take));
    const std::uint64_t start = offset_;
    if (!DecodeBytes(joined, out)) return false;
    const auto consumed = static_cast<std::size_t>(offset_ - start);
    if (consumed == 0) {  // still cut off: the piece was too short to complete it
      held_ = std::move(joined);
      return true;
    }
    held_.clear();
    piece.remove_prefix(consumed - had);
  }
  const std::uint64_t start = offset_;
  if (!DecodeBytes(piece, out)) return false;
  held_.assign(piece.substr(static_cast<std::size_t>(offset_ - start)));
  return true;
}

bool TextDecoder::Finish(std::string& out) {
  if (failed_) return false;
  if (encoding_ == TextEncoding::kAscii && !held_.empty()) {
    Settle();
    const std::string bytes = std::move(held_);
    held_.clear();
    if (!Decode(bytes, out)) return false;
  }
  if (!held_.empty()) return Fail(offset_);
  return true;
}

Cp865Conversion Utf8ToCp865Strict(std::string_view utf8) {
  Cp865Conversion r{true, {}, 0, 0};
  r.text.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c;
    const std::size_t n = DecodeUtf8(utf8.substr(i), c);
    if (c < 0x80) {
      char32_t mark;
      const std::size_t m = DecodeUtf8(utf8.substr(i + n), mark);
      if (const int composed = ComposedCp865(c, mark); m != 0 && composed >= 0) {
        r.text.push_back(static_cast<char>(composed));
        i += n + m;
        continue;
      }
    }
    const int byte = n == 0 || c == kNoCodePoint ? -1 : c == 0x212B ? 0x8F : UnicodeToCp865(c);
    if (byte < 0) {
      r.ok = false;
      r.error_pos = i;
      r.code_point = n == 0 ? kNoCodePoint : c;
      return r;
    }
    r.text.push_back(static_cast<char>(byte));
    i += n;
  }
  return r;
}

std::string ShownInCp865(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  while (!utf8.empty()) {
    Cp865Conversion part = Utf8ToCp865Strict(utf8);
    out += part.text;
    if (part.ok) break;
    utf8.remove_prefix(part.error_pos);
    char32_t c;
    const std::size_t n = DecodeUtf8(utf8, c);
    if (c == kNoCodePoint) {
      const auto b = static_cast<std::uint8_t>(utf8.front());
      out += std::string("<x") + kHex[b >> 4] + kHex[b & 15] + ">";
      utf8.remove_prefix(1);
      continue;
    }
    std::string digits;
    for (char32_t v = c; v != 0 || digits.size() < 4; v >>= 4) digits.insert(0, 1, kHex[v & 15]);
    out += "<U+" + digits + ">";
    utf8.remove_prefix(n);
  }
  return out;
}

}  // namespace vamro
