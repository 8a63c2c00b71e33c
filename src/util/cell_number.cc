#include "util/cell_number.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "util/number_text.h"
#include "util/strings.h"

namespace vamro {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }


// The length of a thousands separator of `thousands` at the front of `s`, or 0.
std::size_t SeparatorAt(std::string_view s, Thousands thousands) {
  switch (thousands) {
    case Thousands::kNone: return 0;
    case Thousands::kPoint: return s.starts_with('.') ? 1 : 0;
    case Thousands::kComma: return s.starts_with(',') ? 1 : 0;
    case Thousands::kSpace:
      if (s.starts_with(' ')) return 1;
      if (s.starts_with("\xC2\xA0")) return 2;  // no-break space
      if (s.starts_with("\xE2\x80\xAF") || s.starts_with("\xE2\x80\x89")) return 3;  // narrow, thin
      return 0;
  }
  return 0;
}

// The significant digits of a number text and its decimal scale: the value is
// digits * 10^scale, plus less than one unit of the last digit when `dropped` (digits beyond
// the ones kept were not all 0). 35 digits keep every kept value below the largest six-byte
// real and every scale the reader needs within its limits.
constexpr int kMaxDigits = 35;
struct Digits {
  std::array<char, kMaxDigits> digit{};
  int count = 0;
  std::int64_t scale = 0;
  bool dropped = false;

  void Add(char d, bool fraction) {
    if (fraction) --scale;
    if (count == 0 && d == '0') return;  // a leading zero
    if (count < kMaxDigits) {
      digit[static_cast<std::size_t>(count++)] = d;
    } else {
      ++scale;
      dropped = dropped || d != '0';
    }
  }
};

// Scans a trimmed cell in `style`; fills `out` (when given) with its digits and sign. The
// thousands separator must differ from the decimal mark.
bool ScanCell(std::string_view s, const NumberStyle& style, Digits* out, bool* negative) {
  bool minus = false;
  if (s.starts_with('+') || s.starts_with('-')) {
    minus = s.front() == '-';
    s.remove_prefix(1);
  } else if (s.starts_with("\xE2\x88\x92")) {  // U+2212 minus sign
    minus = true;
    s.remove_prefix(3);
  }
  Digits local;
  Digits& d = out != nullptr ? *out : local;
  std::size_t mantissa_digits = 0;
  const auto take_digits = [&](bool fraction) {
    std::size_t n = 0;
    while (n < s.size() && IsDigit(s[n])) d.Add(s[n++], fraction);
    s.remove_prefix(n);
    mantissa_digits += n;
    return n;
  };
  const std::size_t first_group = take_digits(false);
  if (first_group > 0 && first_group <= 3) {
    // Thousands separators, each followed by exactly three digits.
    for (std::size_t sep; (sep = SeparatorAt(s, style.thousands)) != 0;) {
      s.remove_prefix(sep);
      if (take_digits(false) != 3) return false;
    }
  }
  if (s.starts_with(style.decimal_mark)) {
    s.remove_prefix(1);
    take_digits(true);
  }
  if (mantissa_digits == 0) return false;
  if (s.starts_with('e') || s.starts_with('E')) {
    s.remove_prefix(1);
    bool exponent_minus = false;
    if (s.starts_with('+') || s.starts_with('-')) {
      exponent_minus = s.front() == '-';
      s.remove_prefix(1);
    }
    if (s.empty() || !IsDigit(s.front())) return false;
    std::int64_t exponent = 0;
    for (; !s.empty() && IsDigit(s.front()); s.remove_prefix(1))
      exponent = std::min<std::int64_t>(exponent * 10 + (s.front() - '0'), 1'000'000'000);
    d.scale += exponent_minus ? -exponent : exponent;
  }
  if (!s.empty()) return false;
  if (negative != nullptr) *negative = minus;
  return true;
}

// The style as read: a decimal mark that is not a comma is a point, and a separator equal to
// it is none.
NumberStyle Sound(NumberStyle style) {
  if (style.decimal_mark != ',') style.decimal_mark = '.';
  if ((style.thousands == Thousands::kPoint && style.decimal_mark == '.') ||
      (style.thousands == Thousands::kComma && style.decimal_mark == ',')) {
    style.thousands = Thousands::kNone;
  }
  return style;
}

// Reads digits * 10^scale through the number reader, written so that the reader's limits
// (at most 38 digits' worth of magnitude, exponent within -63..63, scale within -74..38) hold
// for every value in or near the six-byte range.
CellNumber ReadDigits(std::array<char, kMaxDigits> digit, int count, std::int64_t scale,
                      bool negative) {
  while (count > 0 && digit[static_cast<std::size_t>(count - 1)] == '0') {
    --count;
    ++scale;
  }
  if (count == 0) return {CellNumberKind::kNumber, kReal6Zero};
  const std::int64_t lead = count + scale - 1;  // the power of ten of the first digit
  // 10^39 is beyond the largest six-byte real (about 1.7e38); below 10^-40 every value is
  // less than half the smallest one (about 2.9e-39) and so rounds to 0.
  if (lead >= 39) return {CellNumberKind::kOutOfRange, kReal6Zero};
  if (lead <= -41) return {CellNumberKind::kUnderflow, kReal6Zero};
  // digits * 10^scale as "int.fraction E exponent" with the exponent as near 0 as the
  // digits allow: scale = exponent - fraction digits.
  const std::int64_t exponent = std::max(scale, std::min<std::int64_t>(scale + count, 0));
  const auto int_digits = static_cast<std::size_t>(scale + count - exponent);
  std::array<char, kMaxDigits + 8> text{};
  std::size_t len = 0;
  if (negative) text[len++] = '-';
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    if (i == int_digits) text[len++] = '.';
    text[len++] = digit[i];
  }
  if (exponent != 0) {
    text[len++] = 'E';
    std::int64_t e = exponent;
    if (e < 0) {
      text[len++] = '-';
      e = -e;
    }
    if (e >= 10) text[len++] = static_cast<char>('0' + e / 10);
    text[len++] = static_cast<char>('0' + e % 10);
  }
  const RealParse r = TextToReal(std::string_view(text.data(), len));
  if (r.error_pos != 0) return {CellNumberKind::kOutOfRange, kReal6Zero};
  if (r.value == kReal6Zero) return {CellNumberKind::kUnderflow, kReal6Zero};
  return {CellNumberKind::kNumber, r.value};
}

constexpr std::array<NumberStyle, 4> kAnyStyle = {{
    {'.', Thousands::kComma},
    {',', Thousands::kPoint},
    {'.', Thousands::kSpace},
    {',', Thousands::kSpace},
}};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'A' && x <= 'Z' ? x + 32 : x) == y;
         });
}

// The common cell, read straight by the number reader: the reader's own form with the
// decimal mark, and no "$". Returns false for any other cell, and for one the reader's limits
// refuse (a value out of range, an exponent beyond 63, many digits) or whose value is 0
// unless it is written with zeros alone: the full reading then decides.
bool ReadPlainCell(std::string_view s, char decimal_mark, CellNumber& out) {
  constexpr std::size_t kMaxPlain = 64;
  if (s.empty()) return false;
  RealParse r;
  if (decimal_mark == '.') {
    if (s.find('$') != std::string_view::npos) return false;
    r = TextToReal(s);
  } else {
    // The text with the decimal comma made a point; a point is for the full reading.
    if (s.size() > kMaxPlain) return false;
    std::array<char, kMaxPlain> text;
    bool marked = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
      char c = s[i];
      if (c == '$' || c == '.' || (c == ',' && marked)) return false;
      if (c == ',') {
        marked = true;
        c = '.';
      }
      text[i] = c;
    }
    r = TextToReal(std::string_view(text.data(), s.size()));
  }
  if (r.error_pos != 0) return false;
  // A 0 from "." (no digit), "1e-50" (underflow) or "0e5" is for the full reading.
  if (r.value == kReal6Zero && (s.find('0') == std::string_view::npos ||
                                s.find_first_not_of("+-0.,") != std::string_view::npos)) {
    return false;
  }
  out = {CellNumberKind::kNumber, r.value};
  return true;
}

}  // namespace

CellNumber ReadCellNumber(std::string_view cell, const NumberStyle& style) {
  const NumberStyle sound = Sound(style);
  CellNumber plain;
  if (ReadPlainCell(TrimCell(cell), sound.decimal_mark, plain)) return plain;
  Digits d;
  bool negative = false;
  if (!ScanCell(TrimCell(cell), sound, &d, &negative)) return {CellNumberKind::kNotNumber, kReal6Zero};
  if (!d.dropped) return ReadDigits(d.digit, d.count, d.scale, negative);
  // More digits than the reader takes: the value lies strictly between the kept digits and
  // the kept digits plus one unit. Rounding is monotonic, so when both bounds give the same
  // result, so does the value.
  const CellNumber low = ReadDigits(d.digit, d.count, d.scale, negative);
  std::array<char, kMaxDigits> up = d.digit;
  int i = d.count - 1;
  for (; i >= 0 && up[static_cast<std::size_t>(i)] == '9'; --i)
    up[static_cast<std::size_t>(i)] = '0';
  CellNumber high;
  if (i >= 0) {
    ++up[static_cast<std::size_t>(i)];
    high = ReadDigits(up, d.count, d.scale, negative);
  } else {  // 99...9 + 1 = 10^count
    up.fill('0');
    up[0] = '1';
    high = ReadDigits(up, 1, d.scale + d.count, negative);
  }
  if (low.kind == high.kind && low.value == high.value) return low;
  return {CellNumberKind::kNotNumber, kReal6Zero};
}

NumberStyle QuotedCellStyle(const NumberStyle& style) {
  NumberStyle s = Sound(style);
  if (s.decimal_mark == '.' && s.thousands == Thousands::kNone) s.thousands = Thousands::kComma;
  return s;
}

bool IsMissingCell(std::string_view cell) {
  const std::string_view s = TrimCell(cell);
  if (s.empty() || s == "-" || s == ".." || s == "?") return true;
  for (std::string_view mark : {"na", "n/a", "nan", "null"})
    if (EqualsIgnoringCase(s, mark)) return true;
  return false;
}

bool LooksLikeNumberCell(std::string_view cell) {
  const std::string_view s = TrimCell(cell);
  return std::any_of(kAnyStyle.begin(), kAnyStyle.end(), [s](const NumberStyle& style) {
    return ScanCell(s, style, nullptr, nullptr);
  });
}

void AddNumberEvidence(NumberEvidence& e, std::string_view cell) {
  if (!LooksLikeNumberCell(cell)) return;
  std::string_view s = TrimCell(cell);
  // A blank or a no-break, narrow or thin space inside a number can only separate thousands.
  for (std::string_view space : {" ", "\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89"}) {
    if (s.find(space) != std::string_view::npos) {
      ++e.space_groups;
      break;
    }
  }
  const std::size_t exponent_at = s.find_first_of("eE");
  const bool has_exponent = exponent_at != std::string_view::npos;
  s = s.substr(0, exponent_at);
  // The marks and the digits around them; blanks (thousands) are passed over.
  int points = 0, commas = 0;
  char last_mark = 0;
  std::size_t first_run = 0, last_run = 0;
  bool first_run_leading_zero = false;
  for (char c : s) {
    if (c == '.' || c == ',') {
      (c == '.' ? points : commas) += 1;
      last_mark = c;
      last_run = 0;
    } else if (IsDigit(c)) {
      if (last_mark == 0) {
        if (first_run == 0 && c == '0') first_run_leading_zero = true;
        ++first_run;
      }
      ++last_run;
    }
  }
  if (points == 0 && commas == 0) {
    ++e.plain;
  } else if (points > 0 && commas > 0) {
    // The last mark is the decimal one, the others separate thousands: "1.234,5", "1,234.5".
    if (last_mark == ',') {
      ++e.decimal_comma;
      ++e.point_groups;
    } else {
      ++e.decimal_point;
      ++e.comma_groups;
    }
  } else if (points + commas > 1) {
    ++(points > 0 ? e.point_groups : e.comma_groups);
  } else {
    // One mark: a thousands separator has one to three digits in front, the first not a
    // 0, exactly three behind, and no exponent.
    const bool could_be_thousands = first_run >= 1 && first_run <= 3 && !first_run_leading_zero &&
                                    last_run == 3 && !has_exponent;
    if (points > 0) {
      ++(could_be_thousands ? e.ambiguous_point : e.decimal_point);
    } else {
      ++(could_be_thousands ? e.ambiguous_comma : e.decimal_comma);
    }
  }
}

NumberStyle DecideNumberStyle(const NumberEvidence& e, char delimiter) {
  const bool shows_point = e.decimal_point > 0 || e.comma_groups > 0;
  const bool shows_comma = e.decimal_comma > 0 || e.point_groups > 0;
  bool comma;
  switch (delimiter) {
    case ';': comma = !(shows_point && !shows_comma); break;
    case ',': comma = false; break;
    default: comma = shows_comma && !shows_point; break;
  }
  if (comma)
    return {',', e.space_groups > 0 && e.point_groups == 0 ? Thousands::kSpace : Thousands::kPoint};
  return {'.', e.space_groups > 0 ? Thousands::kSpace : Thousands::kNone};
}

}  // namespace vamro
