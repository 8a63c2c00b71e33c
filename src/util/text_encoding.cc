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

bool IsAsciiLetter(std::uint8_t b) { return (b | 0x20) >= 'a' && (b | 0x20) <= 'z'; }

bool IsCp1252Letter(std::uint8_t b) {
  switch (b) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:
    case 0xAA:
    case 0xB5:
    case 0xBA: return true;
    default: return b >= 0xC0 && b != 0xD7 && b != 0xF7;
  }
}

bool IsCp1252Undefined(std::uint8_t b) {
  return b >= 0x80 && b <= 0x9F && kCp1252High[b - 0x80u] == 0;
}

bool IsCp865Letter(std::uint8_t b) {
  return (b >= 0x80 && b <= 0x9B) || b == 0x9D || (b >= 0xA0 && b <= 0xA5) || b == 0xE1;
}

// Counts the bytes above 0x7F that are letters of the encoding and stand next to a letter
// (an ASCII letter or another such byte): in a name or a word a letter of the right encoding
// has letters around it, while the same byte read in the wrong one is a sign or a line.
template <typename IsLetter>
int PlacedLetters(std::string_view s, IsLetter is_letter) {
  const auto letter_at = [&](std::size_t i) {
    const auto b = static_cast<std::uint8_t>(s[i]);
    return IsAsciiLetter(b) || (b >= 0x80 && is_letter(b));
  };
  int count = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(s[i]);
    if (b < 0x80 || !is_letter(b)) continue;
    if ((i > 0 && letter_at(i - 1)) || (i + 1 < s.size() && letter_at(i + 1))) ++count;
  }
  return count;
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
  if (std::all_of(s.begin(), s.end(), [](char c) { return static_cast<std::uint8_t>(c) < 0x80; }))
    return {TextEncoding::kAscii, 0};
  if (IsUtf8(s)) return {TextEncoding::kUtf8, 0};
  const bool cp1252_possible = std::none_of(
      s.begin(), s.end(), [](char c) { return IsCp1252Undefined(static_cast<std::uint8_t>(c)); });
  if (cp1252_possible && PlacedLetters(s, IsCp1252Letter) >= PlacedLetters(s, IsCp865Letter))
    return {TextEncoding::kWindows1252, 0};
  return {TextEncoding::kCp865, 0};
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
      for (; i < size; ++i) {
        const std::uint8_t b = p[i];
        if (b < 0x80) {
          out.push_back(static_cast<char>(b));
          continue;
        }
        char32_t c = b;
        if (encoding_ == TextEncoding::kCp865) {
          c = Cp865ToUnicode(b);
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

}  // namespace vamro
