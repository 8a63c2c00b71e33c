// Integer texts: the integer reader with the caller's bounds, and the integer writer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/exact_scanner.h"
#include "util/number_text.h"
#include "util/real_forms.h"

namespace vamro {

using namespace number_internal;

// Takes an optional sign, then decimal digits or "$" and hexadecimal ones, and succeeds only if
// that uses up the text. The limits bound the magnitude; the sign is returned apart.
IntegerText ReadIntegerText(std::string_view text, std::uint32_t decimal_limit,
                            std::uint32_t hex_limit) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* p = begin;
  const auto fail = [begin](const char* at) {
    return IntegerText{0, false, ErrorPosition(static_cast<std::size_t>(at - begin))};
  };
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  std::uint32_t v = 0;
  const char* digits_start;
  if (p != end && *p == '$') {
    digits_start = ++p;
    for (int h; p != end && (h = HexValue(*p)) >= 0; ++p) {
      const auto d = static_cast<std::uint32_t>(h);
      if (v > (hex_limit - d) / 16 || d > hex_limit) return fail(p);  // that digit not taken
      v = v * 16 + d;
    }
  } else {
    digits_start = p;
    for (; p != end && IsDigit(*p); ++p) {
      const auto d = static_cast<std::uint32_t>(*p - '0');
      // Tested before multiplying, so v cannot overflow: at limit 2147483647 with v = 214748364,
      // digit 7 passes and 8 fails. If d exceeds the limit, the subtraction wraps and the second
      // test catches it.
      if (v > (decimal_limit - d) / 10 || d > decimal_limit) return fail(p);
      v = v * 10 + d;
    }
  }
  // An empty text, a lone sign or a lone "$" fails here as well.
  if (p == digits_start || p != end) return fail(p);
  return {v, negative, 0};
}

IntParse TextToInteger(std::string_view text) {
  std::size_t blanks = 0;
  while (blanks < text.size() && text[blanks] == ' ') ++blanks;
  // Up to 2147483647 in decimal; up to 8 significant hexadecimal digits, the 32-bit pattern.
  const IntegerText t = ReadIntegerText(text.substr(blanks), 2147483647u, 0xFFFFFFFFu);
  // The position counts from 1 behind the blanks; less 1 it is an index again, which the blanks
  // then shift.
  if (t.error_pos != 0)
    return {0, ErrorPosition(blanks + static_cast<std::size_t>(t.error_pos) - 1)};
  // Negation is modulo 2^32: "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives 1.
  return {static_cast<std::int32_t>(t.negative ? 0u - t.magnitude : t.magnitude), 0};
}

std::string IntegerToText(std::int32_t value, int width) {
  char room[16];
  char* const end = room + sizeof room;
  // Negated as unsigned because the magnitude of -2147483648 does not fit an int32_t.
  const std::uint32_t magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  char* first = WriteDigitsBackward(magnitude, end);
  if (value < 0) *--first = '-';
  return PaddedString(PadTo(width, first, static_cast<int>(end - first)));
}

}  // namespace vamro
