/*
 * Byte-wise text helpers: upper-casing maps one byte to one byte, so a text keeps its length, and
 * trimming returns a view into the caller's bytes, which must outlive it.
 */
#include "util/strings.h"

namespace vamro {

std::uint8_t NatUpCase(std::uint8_t c) {
  switch (c) {
    case 0x91: return 0x92;  // æ Æ
    case 0x9B: return 0x9D;  // ø Ø
    case 0x86: return 0x8F;  // å Å
    default: break;
  }
  if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 0x20);
  return c;
}

std::string NatUpperString(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = NatUpCase(c);
  return out;
}

std::string CharString(int n, char c) {
  if (n <= 0) return {};
  return std::string(static_cast<std::size_t>(n > 255 ? 255 : n), c);
}

std::string Spaces(int n) { return CharString(n, ' '); }

std::string_view TrimCell(std::string_view s) {
  // One blank goes per round, so a mixed run such as a tab, a no-break space and a blank
  // disappears whole.
  for (;;) {
    if (s.starts_with(' ') || s.starts_with('\t')) {
      s.remove_prefix(1);
    } else if (s.starts_with("\xC2\xA0")) {
      s.remove_prefix(2);
    } else {
      break;
    }
  }
  for (;;) {
    if (s.ends_with(' ') || s.ends_with('\t')) {
      s.remove_suffix(1);
    } else if (s.ends_with("\xC2\xA0")) {
      s.remove_suffix(2);
    } else {
      break;
    }
  }
  return s;
}

}  // namespace vamro
