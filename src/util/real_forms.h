// The forms of a real as text and the column writer's rules (told in util/number_text.h),
// written once for any digit writer: a Writer provides
//   static int Fixed(const Real6Parts&, int decimals, char* out);   // decimals 0..11
//   static int Compact(const Real6Parts&, char* out);               // fixed, 11 decimals, trimmed
//   static int Scientific(const Real6Parts&, int digits, char* out);  // digits 2..11
// each writing its unpadded text at `out` (with kScratch characters of room) and returning
// its length.
#ifndef VAMRO_UTIL_REAL_FORMS_H_
#define VAMRO_UTIL_REAL_FORMS_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "util/number_text.h"
#include "util/power_tables.h"
#include "util/real6.h"

namespace vamro::number_internal {

// Scratch room for an unpadded text: a fixed text has at most "-" + 40 digits + "." + 11;
// the fast writers store up to 16 characters beyond the end of their text.
inline constexpr int kScratch = 80;

inline int ScientificDigitsForWidth(int width) { return width < 8 ? 2 : std::min(width - 6, 11); }

inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the decimal digits of v ("0" for zero) ending just before `end`; returns the
// start.
inline char* WriteDigitsBackward(std::uint64_t v, char* end) {
  while (v >= 100) {
    const auto pair = static_cast<std::size_t>(v % 100) * 2;
    v /= 100;
    *--end = kDigitPairs[pair + 1];
    *--end = kDigitPairs[pair];
  }
  if (v >= 10) {
    const auto pair = static_cast<std::size_t>(v) * 2;
    *--end = kDigitPairs[pair + 1];
    *--end = kDigitPairs[pair];
  } else {
    *--end = static_cast<char>('0' + v);
  }
  return end;
}

// A text to be put behind `pad` blanks.
struct Padded {
  int pad;
  const char* text;
  int length;
};

inline Padded PadTo(int width, const char* text, int length) {
  // Widths above 255 count as 255.
  width = std::min(width, kMaxTextLength);
  return {width > length ? width - length : 0, text, length};
}

inline void AppendPadded(std::string& out, const Padded& t) {
  if (t.pad > 0) out.append(static_cast<std::size_t>(t.pad), ' ');
  out.append(t.text, static_cast<std::size_t>(t.length));
}

inline std::string PaddedString(const Padded& t) {
  std::string out;
  AppendPadded(out, t);
  return out;
}

// RealToText's rules.
template <typename Writer>
Padded RealText(const Real6& x, int width, int decimals, char* scratch) {
  const Real6Parts parts = SplitReal6(x);
  const int n = decimals >= 0 ? Writer::Fixed(parts, std::min(decimals, 11), scratch)
                              : Writer::Scientific(parts, ScientificDigitsForWidth(width), scratch);
  return PadTo(width, scratch, n);
}

// The column writer's rules (FormatReal).
template <typename Writer>
[[gnu::always_inline]] inline Padded FormattedText(const Real6& x, int width, int decimals,
                                                   char* scratch) {
  // Widths above 255 count as 255, so that every result is a text of at most 255.
  width = std::min(width, kMaxTextLength);
  const Real6Parts parts = SplitReal6(x);
  if (decimals < 0) {
    const int n = Writer::Compact(parts, scratch);
    if (n <= width) return {0, scratch, n};
    // The scientific form with 11 digits, without its leading blank, and without the
    // zeros and the point in front of the "E" (never the first character).
    int length = Writer::Scientific(parts, 11, scratch);
    char* t = scratch;
    if (*t == ' ') {
      ++t;
      --length;
    }
    const int e_at = length - 4;
    int keep = e_at;
    while (keep > 1 && (t[keep - 1] == '0' || t[keep - 1] == '.')) --keep;
    std::memmove(t + keep, t + e_at, 4);
    return {0, t, keep + 4};
  }
  const int n = Writer::Fixed(parts, std::min(decimals, 11), scratch);
  if (n <= width) {
    // |x| >= 10^-decimals, with 10^-decimals the nearest Real6 to it. Every non-zero Real6
    // is at least 2^-128, above 10^-39: from 39 decimals on every value passes.
    const bool large_enough =
        parts.exponent == 0 || decimals >= 39 ||
        Real6MagnitudeKey(parts) >= kPow10NearestNegKeys[static_cast<std::size_t>(decimals)];
    if (large_enough) return PadTo(width, scratch, n);
  }
  // The scientific form in decimals + 6 places (one more for the sign), at most the width,
  // right-aligned to the width.
  const long long places =
      std::min<long long>(static_cast<long long>(decimals) + 6 + (parts.negative ? 1 : 0), width);
  const int digits = ScientificDigitsForWidth(static_cast<int>(std::max<long long>(places, 0)));
  return PadTo(width, scratch, Writer::Scientific(parts, digits, scratch));
}

}  // namespace vamro::number_internal

#endif  // VAMRO_UTIL_REAL_FORMS_H_
