// Fuzz target: the number-cell reader on any cell in any style (the first byte: bit 0 the
// decimal mark, bits 1-2 the thousands separator). Checks that a cell read as a number holds
// the six bytes that TextToReal gives for the same number written plainly, and lies within
// one unit of the last bit of the C library's reading; that out of range and underflow agree
// with the magnitude; that every cell read in a style is one LooksLikeNumberCell accepts, and
// reads the same in the quoted style; that a missing cell is never a number; and that the
// evidence of a number cell counts it.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "util/cell_number.h"
#include "util/number_text.h"
#include "util/real6.h"

namespace vamro {
namespace {

std::string_view Trim(std::string_view s) {
  for (bool more = true; more;) {
    more = s.starts_with(' ') || s.starts_with('\t') || s.starts_with("\xC2\xA0");
    if (more) s.remove_prefix(s.front() == '\xC2' ? 2 : 1);
  }
  for (bool more = true; more;) {
    more = s.ends_with(' ') || s.ends_with('\t') || s.ends_with("\xC2\xA0");
    if (more) s.remove_suffix(s.back() == '\xA0' ? 2 : 1);
  }
  return s;
}

// The cell written plainly: separators dropped, the decimal mark made ".", the minus sign
// U+2212 made "-". No check of the grouping: only used on cells the reader took.
std::string Plain(std::string_view cell, const NumberStyle& style) {
  std::string out;
  const std::string_view s = Trim(cell);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const std::string_view rest = s.substr(i);
    if (rest.starts_with("\xE2\x88\x92")) {
      out.push_back('-');
      i += 2;
      continue;
    }
    if (style.thousands == Thousands::kSpace) {
      if (rest.starts_with(' ')) continue;
      if (rest.starts_with("\xC2\xA0")) {
        i += 1;
        continue;
      }
      if (rest.starts_with("\xE2\x80\xAF") || rest.starts_with("\xE2\x80\x89")) {
        i += 2;
        continue;
      }
    }
    const char c = s[i];
    if (c == style.decimal_mark) {
      out.push_back('.');
    } else if ((c == '.' && style.thousands == Thousands::kPoint) ||
               (c == ',' && style.thousands == Thousands::kComma)) {
      continue;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

void CheckAgainstStrtod(const std::string& plain, const CellNumber& r) {
  char* end = nullptr;
  const double expected = std::strtod(plain.c_str(), &end);
  if (end != plain.c_str() + plain.size()) return;
  const double largest = std::ldexp(2.0 - std::ldexp(1.0, -39), 126);
  const double smallest = std::ldexp(1.0, -128);
  const double tolerance = std::ldexp(1.0, -38);
  switch (r.kind) {
    case CellNumberKind::kNumber: {
      const double got = Real6ToDouble(r.value);
      if (got == 0) {
        FUZZ_CHECK(expected == 0);
        return;
      }
      FUZZ_CHECK(std::signbit(got) == std::signbit(expected));
      FUZZ_CHECK(std::fabs(got - expected) <= std::fabs(expected) * tolerance);
      return;
    }
    case CellNumberKind::kOutOfRange:
      FUZZ_CHECK(std::fabs(expected) >= largest * (1 - tolerance));
      return;
    case CellNumberKind::kUnderflow:
      FUZZ_CHECK(std::fabs(expected) <= smallest * (1 + tolerance));
      return;
    case CellNumberKind::kNotNumber: return;
  }
}

}  // namespace
}  // namespace vamro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vamro;
  fuzz::InputReader in(data, size);
  const std::uint8_t mode = in.Byte();
  static constexpr Thousands kThousands[] = {Thousands::kNone, Thousands::kPoint, Thousands::kComma,
                                             Thousands::kSpace};
  const NumberStyle style{(mode & 1) != 0 ? ',' : '.', kThousands[(mode >> 1) & 3]};
  const std::string_view cell = in.Rest();

  const CellNumber r = ReadCellNumber(cell, style);
  if (r.kind != CellNumberKind::kNumber) FUZZ_CHECK(r.value == kReal6Zero);
  FUZZ_CHECK(r.value.bytes[0] != 0 || r.value == kReal6Zero);
  if (IsMissingCell(cell)) FUZZ_CHECK(r.kind == CellNumberKind::kNotNumber);

  const bool looks = LooksLikeNumberCell(cell);
  NumberEvidence e;
  AddNumberEvidence(e, cell);
  const int counted = e.decimal_point + e.decimal_comma + e.point_groups + e.comma_groups +
                      e.ambiguous_point + e.ambiguous_comma + e.plain + e.space_groups;
  FUZZ_CHECK(looks ? counted >= 1 && counted <= 2 : counted == 0);
  (void)DecideNumberStyle(e, ';');

  if (r.kind == CellNumberKind::kNotNumber) return 0;
  FUZZ_CHECK(looks);
  const CellNumber quoted = ReadCellNumber(cell, QuotedCellStyle(style));
  FUZZ_CHECK(quoted.kind == r.kind && quoted.value == r.value);

  // The same number written plainly, through the program's own reader.
  const std::string plain = Plain(cell, style);
  const RealParse reader = TextToReal(plain);
  if (reader.error_pos == 0) {
    FUZZ_CHECK(r.kind != CellNumberKind::kOutOfRange);
    if (r.kind == CellNumberKind::kNumber) FUZZ_CHECK(r.value == reader.value);
    if (r.kind == CellNumberKind::kUnderflow) FUZZ_CHECK(reader.value == kReal6Zero);
  }
  CheckAgainstStrtod(plain, r);
  return 0;
}
