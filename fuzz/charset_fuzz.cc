// Fuzz target: the code page 865 <-> UTF-8 conversions on any bytes. Checks that
// Utf8ToCp865(Cp865ToUtf8(x)) gives x back; that Cp865ToUtf8 and AppendCp865ForTerminal
// write well-formed UTF-8, the latter with no control character but BEL, BS, TAB, LF and CR
// (so file text never drives the terminal); and that DecodeUtf8ToCp865, character by
// character, agrees with Utf8ToCp865 with and without a substitute.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "util/charset.h"

namespace vamro {
namespace {

// The code points of well-formed UTF-8 (shortest forms, no surrogates), one by one; false
// when the text is not well-formed.
template <typename Visit>
bool ForEachCodePoint(std::string_view s, Visit&& visit) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80             ? 1
                    : (b & 0xE0) == 0xC0 ? 2
                    : (b & 0xF0) == 0xE0 ? 3
                    : (b & 0xF8) == 0xF0 ? 4
                                         : 0;
    if (n == 0 || i + n > s.size()) return false;
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1Fu) : n == 3 ? (b & 0x0Fu) : (b & 0x07u);
    for (std::size_t k = 1; k < n; ++k) {
      const auto t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      c = (c << 6) | (t & 0x3Fu);
    }
    const char32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    visit(c);
    i += n;
  }
  return true;
}

}  // namespace
}  // namespace vamro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vamro;
  static const bool table_checked = [] {
    for (int i = 0; i < 256; ++i)
      FUZZ_CHECK(UnicodeToCp865(Cp865ToUnicode(static_cast<std::uint8_t>(i))) == i);
    return true;
  }();
  (void)table_checked;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const std::string utf8 = Cp865ToUtf8(bytes);
  FUZZ_CHECK(Utf8ToCp865(utf8) == bytes);
  FUZZ_CHECK(Utf8ToCp865(utf8, '?') == bytes);
  FUZZ_CHECK(ForEachCodePoint(utf8, [](char32_t) {}));
  std::string appended = "x";
  AppendCp865AsUtf8(appended, bytes);
  FUZZ_CHECK(appended == "x" + utf8);

  std::string shown;
  AppendCp865ForTerminal(shown, bytes);
  FUZZ_CHECK(ForEachCodePoint(shown, [](char32_t c) {
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    FUZZ_CHECK(!control || c == 7 || c == 8 || c == 9 || c == 10 || c == 13);
  }));

  // The same bytes read as UTF-8: character by character as the key reader does it.
  std::string dropped, substituted;
  std::string_view rest = bytes;
  while (!rest.empty()) {
    int c = -2;
    const std::size_t n = DecodeUtf8ToCp865(rest, c);
    FUZZ_CHECK(n <= 4 && n <= rest.size());
    if (n == 0) {
      // Only the beginning of a character: the rest is one malformed piece.
      substituted.push_back('?');
      break;
    }
    FUZZ_CHECK(c >= -1 && c <= 255);
    if (c >= 0) {
      dropped.push_back(static_cast<char>(c));
      substituted.push_back(static_cast<char>(c));
    } else {
      substituted.push_back('?');
    }
    rest.remove_prefix(n);
  }
  FUZZ_CHECK(Utf8ToCp865(bytes) == dropped);
  FUZZ_CHECK(Utf8ToCp865(bytes, '?') == substituted);
  return 0;
}
