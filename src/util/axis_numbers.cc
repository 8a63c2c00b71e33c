#include "util/axis_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace vamro {
namespace {

// Powers of ten as the compiler rounds the literals: std::pow may differ in its last bit from
// one C library to another, and a step must not.
constexpr int kMinPow10 = -53;
constexpr double kPow10[] = {
    1e-53, 1e-52, 1e-51, 1e-50, 1e-49, 1e-48, 1e-47, 1e-46, 1e-45, 1e-44, 1e-43, 1e-42, 1e-41,
    1e-40, 1e-39, 1e-38, 1e-37, 1e-36, 1e-35, 1e-34, 1e-33, 1e-32, 1e-31, 1e-30, 1e-29,
    1e-28, 1e-27, 1e-26, 1e-25, 1e-24, 1e-23, 1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17,
    1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,
    1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,   1e7,
    1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15,  1e16,  1e17,  1e18,  1e19,
    1e20,  1e21,  1e22,  1e23,  1e24,  1e25,  1e26,  1e27,  1e28,  1e29,  1e30,  1e31,
    1e32,  1e33,  1e34,  1e35,  1e36,  1e37,  1e38,  1e39,  1e40,  1e41,  1e42,  1e43,
    1e44,  1e45};
constexpr int kMaxPow10 = kMinPow10 + static_cast<int>(std::size(kPow10)) - 1;

// An exponent outside the table gives the nearest end of it, so the index stays in range.
double Pow10(int exponent) {
  if (exponent < kMinPow10) exponent = kMinPow10;
  if (exponent > kMaxPow10) exponent = kMaxPow10;
  return kPow10[exponent - kMinPow10];
}

// Multiples of a step beyond this are not exact in a double.
constexpr double kMaxMultiple = 9007199254740992.0;  // 2^53

// Digits with a dot between thousands, when there are at least `from_digits` of them.
std::string Grouped(std::string_view digits, std::size_t from_digits) {
  std::string out;
  const bool grouped = digits.size() >= from_digits;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (grouped && i > 0 && (digits.size() - i) % 3 == 0) out += '.';
    out += digits[i];
  }
  return out;
}

// A whole part from this many digits on has its thousands dots on an axis: "1960", "10.000".
constexpr std::size_t kAxisGroupDigits = 5;

// The text of digits * 10^exponent, `digits` a whole number without leading zeros ("0" for
// zero); the whole part grouped from `group_digits` digits on.
std::string DecimalText(bool negative, std::string digits, int exponent, bool exponent_form,
                        std::size_t group_digits = 1) {
  const bool zero = digits == "0";
  std::string out = negative && !zero ? "-" : "";
  if (exponent_form) {
    if (zero) return "0";
    while (digits.size() > 1 && digits.back() == '0') {
      digits.pop_back();
      ++exponent;
    }
    out += digits[0];
    if (digits.size() > 1) out += "," + digits.substr(1);
    // From 1 to below 10 without "e0": a logarithmic axis reads "1e-20, 1, 1e20".
    const int size10 = exponent + static_cast<int>(digits.size()) - 1;
    if (size10 != 0) out += "e" + std::to_string(size10);
    return out;
  }
  if (exponent >= 0) {
    if (!zero) digits.append(static_cast<std::size_t>(exponent), '0');
    return out + Grouped(digits, group_digits);
  }
  const auto decimals = static_cast<std::size_t>(-exponent);
  if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
  const std::size_t whole = digits.size() - decimals;
  return out + Grouped(std::string_view(digits).substr(0, whole), group_digits) + "," +
         digits.substr(whole);
}

std::string Digits(std::uint64_t magnitude) { return std::to_string(magnitude); }

// Whether a number of size 10^size10 whose last digit that counts stands at 10^last is
// written in the exponent form: when the fixed form would begin with zeros ("0,00002") or, from
// 1e9 on, end in three zeros or more that say nothing ("1.500.000.000"). Every digit that
// counts stays fixed below that ("999.999.999,8", "1.000.000,0001", "1,000002").
bool NeedsExponentForm(int size10, int last) { return size10 < -4 || (size10 >= 9 && last >= 3); }

// The subtraction is done unsigned because the lowest int64_t has no positive counterpart, and
// negating it would overflow.
std::uint64_t Magnitude(std::int64_t value) {
  return value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                   : static_cast<std::uint64_t>(value);
}

}  // namespace

double TickStep::Value() const { return mantissa * Pow10(exponent); }

TickStep NiceTickStep(double range, int max_intervals) {
  const double raw = range / (max_intervals > 0 ? max_intervals : 1);
  // k climbs to the largest power of ten not above the raw step; then 1, 2 and 5 times that power
  // are tried, and after them the next power. A range of 7 in 5 intervals gives 1.4 and the step
  // 2; a range of 30 gives 6 and the step 10.
  int k = kMinPow10;
  while (k < kMaxPow10 && Pow10(k + 1) <= raw) ++k;
  for (const int m : {1, 2, 5}) {
    if (m * Pow10(k) >= raw) return {m, k};
  }
  return {1, k < kMaxPow10 ? k + 1 : k};
}

TickStep NextTickStep(TickStep step) {
  switch (step.mantissa) {
    case 1: return {2, step.exponent};
    case 2: return {25, step.exponent - 1};
    case 25: return {5, step.exponent + 1};
    default: return {1, step.exponent + 1};
  }
}

TickStep ChooseTickStep(double lo, double hi, int max_ticks, bool whole) {
  if (max_ticks < 1) max_ticks = 1;
  const double range = hi - lo;
  // A step at least range / (max_ticks + 1) a tenth below: the first that can fit.
  TickStep step = NiceTickStep(range / 10, max_ticks + 1);
  if (whole && step.exponent < 0) step = {1, 0};
  for (int guard = 0; guard < 400; ++guard) {
    const bool allowed = !whole || step.exponent >= 0;
    if (allowed) {
      const TickRange t = TicksWithin(lo, hi, step);
      if (t.last >= t.first && t.last - t.first + 1 <= max_ticks) return step;
      if (t.last < t.first && step.Value() > range) return step;
    }
    if (step.exponent >= kMaxPow10) return step;
    step = NextTickStep(step);
  }
  return step;
}

TickRange TicksWithin(double lo, double hi, TickStep step) {
  const double s = step.Value();
  // The small allowance makes up for rounding in the division: 0.3 / 0.1 gives slightly less than
  // 3, and without it the tick at 0.3 would be lost.
  const double a = std::ceil(lo / s - 1e-9);
  const double b = std::floor(hi / s + 1e-9);
  // Must come before the casts, since converting a double too large for the integer is undefined.
  // The condition is negated so that a NaN also ends here, with no ticks.
  if (!(std::fabs(a) <= kMaxMultiple && std::fabs(b) <= kMaxMultiple) || a > b) return {};
  return {static_cast<std::int64_t>(a), static_cast<std::int64_t>(b)};
}

bool TicksNeedExponent(TickRange ticks, TickStep step) {
  const std::uint64_t largest = std::max(Magnitude(ticks.first), Magnitude(ticks.last)) *
                                static_cast<unsigned>(step.mantissa);
  if (largest == 0) return false;
  // The size of the largest tick is 10^(digits - 1 + exponent).
  return NeedsExponentForm(static_cast<int>(Digits(largest).size()) - 1 + step.exponent,
                           step.exponent);
}

std::string TickText(std::int64_t multiple, TickStep step, bool exponent_form) {
  const std::uint64_t magnitude = Magnitude(multiple) * static_cast<unsigned>(step.mantissa);
  return DecimalText(multiple < 0, Digits(magnitude), step.exponent, exponent_form,
                     kAxisGroupDigits);
}

void AlignExponentTexts(std::vector<std::string>& texts) {
  // Decimals of each text's mantissa, and the most of any text with the same exponent.
  const auto parts = [](const std::string& t) {
    const std::size_t e = t.find('e');
    const std::size_t comma = t.find(',');
    const std::size_t decimals = comma == std::string::npos || comma > e ? 0 : e - comma - 1;
    return std::pair<std::string_view, std::size_t>{
        e == std::string::npos ? std::string_view() : std::string_view(t).substr(e), decimals};
  };
  for (std::string& text : texts) {
    const auto [exponent, decimals] = parts(text);
    if (exponent.empty()) continue;
    std::size_t most = decimals;
    for (const std::string& other : texts) {
      const auto [other_exponent, other_decimals] = parts(other);
      if (other_exponent == exponent) most = std::max(most, other_decimals);
    }
    if (most == decimals) continue;
    const std::size_t at = text.find('e');
    text.insert(at, (decimals == 0 ? "," : "") + std::string(most - decimals, '0'));
  }
}

std::string DanishDecimalText(bool negative, std::string digits, int exponent) {
  const std::size_t lead = digits.find_first_not_of('0');
  if (lead == std::string::npos) return "0";
  digits.erase(0, lead);
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  const int exponent10 = exponent + static_cast<int>(digits.size()) - 1;
  return DecimalText(negative, digits, exponent, NeedsExponentForm(exponent10, exponent),
                     kAxisGroupDigits);
}

std::string DanishInteger(std::int64_t value) {
  return DecimalText(value < 0, Digits(Magnitude(value)), 0, false);
}

std::string DanishNumberText(double value, int significant) {
  if (value == 0 || !std::isfinite(value)) return value == 0 ? "0" : "?";
  if (significant < 1) significant = 1;
  // 17 digits are enough to tell any two doubles apart.
  if (significant > 17) significant = 17;
  // d.ddde+XX, exactly rounded by the library (not by the C library's printf).
  char buf[64];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                               std::chars_format::scientific, significant - 1);
  const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
  const std::size_t e = text.find('e');
  std::string digits;
  for (const char c : text.substr(0, e)) {
    if (c != '.') digits += c;
  }
  int exponent10 = 0;
  // std::from_chars takes a minus sign but no plus, so a plus has to be skipped.
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                  exponent10);
  // Moves the point behind the last digit: 12345.6 to six digits is 1.23456e+04, so the digits
  // 123456 get the exponent 4 - 5 = -1 and the text is 12.345,6.
  int exponent = exponent10 - (static_cast<int>(digits.size()) - 1);
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  // Uses the exponent after rounding: 999999999.9 to six digits has become 1.00000e+09 and is
  // written 1e9.
  const bool exponent_form = exponent10 >= 9 || exponent10 < -4;
  return DecimalText(value < 0, digits, exponent, exponent_form);
}

}  // namespace vamro
