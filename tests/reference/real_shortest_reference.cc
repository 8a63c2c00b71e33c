#include "reference/real_shortest_reference.h"

#include <charconv>
#include <cstdint>
#include <cmath>
#include <string>
#include <string_view>

#include "util/number_text.h"

namespace vamro {
namespace {

// Enough for any value: 15-digit decimals lie closer together than a Real6's rounding
// interval is wide (about 9e-13 of the value at the least), wherever in a decade it falls.
constexpr int kMaxDigits = 15;

constexpr std::uint64_t Power10(int n) {
  std::uint64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// A decimal of `digits` significant digits: m (exactly `digits` of them) * 10^(exponent -
// digits + 1), so that `exponent` is the power of ten of its first digit.
struct Decimal {
  bool negative = false;
  std::uint64_t m = 0;
  int digits = 1;
  int exponent = 0;
};

// The n-digit decimal nearest to `value` (to_chars rounds exactly).
Decimal Nearest(double value, int n) {
  char buf[64];
  const auto r =
      std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, n - 1);
  Decimal d;
  d.digits = n;
  const char* p = buf;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  for (; p != r.ptr && *p != 'e'; ++p) {
    if (*p != '.') d.m = d.m * 10 + static_cast<std::uint64_t>(*p - '0');
  }
  if (p != r.ptr) std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, d.exponent);
  return d;
}

// The n-digit decimal next to `d`, one unit of its last digit up or down in magnitude.
Decimal Neighbour(Decimal d, bool up) {
  const std::uint64_t low = Power10(d.digits - 1);
  if (up) {
    if (++d.m == Power10(d.digits)) {
      d.m = low;
      ++d.exponent;
    }
  } else if (d.m-- == low) {
    d.m = Power10(d.digits) - 1;
    --d.exponent;
  }
  return d;
}

// The fixed and the E-form of a decimal; the shorter, the fixed one on a tie.
std::string Text(Decimal d, bool e_form) {
  std::string s = std::to_string(d.m);
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  const int k = static_cast<int>(s.size());
  std::string out = d.negative ? "-" : "";
  if (e_form) {
    out += s[0];
    if (k > 1) out += "." + s.substr(1);
    return out + "E" + std::to_string(d.exponent);
  }
  if (d.exponent >= k - 1) return out + s + std::string(static_cast<std::size_t>(d.exponent - k + 1), '0');
  if (d.exponent >= 0) {
    const auto at = static_cast<std::size_t>(d.exponent + 1);
    return out + s.substr(0, at) + "." + s.substr(at);
  }
  return out + "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + s;
}

bool ReadsBack(const std::string& text, const Real6& x) {
  const RealParse r = TextToReal(text);
  return r.error_pos == 0 && r.value == x;
}

// The E-form stays inside every limit of the reader (the digits as one number, the scale), so
// whether a decimal reads back is judged on it; the fixed form, when shorter, is read once more.
std::string Written(const Decimal& d, const Real6& x) {
  std::string e_form = Text(d, true);
  if (!ReadsBack(e_form, x)) return {};
  std::string fixed = Text(d, false);
  return fixed.size() <= e_form.size() && ReadsBack(fixed, x) ? fixed : e_form;
}

// The text of the n-digit decimal that reads back to `x`, or "" when none of n digits does.
// Only the nearest and its neighbour on the other side of x can: any n-digit decimal that
// reads back lies in x's rounding interval, and those two are the closest on either side.
std::string WithDigits(const Real6& x, double value, int n) {
  const Decimal nearest = Nearest(value, n);
  if (std::string t = Written(nearest, x); !t.empty()) return t;
  // The rounding interval is narrower below a power of two than above it, so the neighbour
  // across x may read back where the nearest does not.
  if (std::string t = Written(Neighbour(nearest, true), x); !t.empty()) return t;
  return Written(Neighbour(nearest, false), x);
}

// The digits of a positive double to 25 significant places and the power of ten of the first.
struct Digits {
  std::string digits;
  int exponent = 0;
};
Digits DigitsOf(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 24);
  Digits d;
  const char* p = buf;
  for (; p != r.ptr && *p != 'e'; ++p) {
    if (*p != '.') d.digits += *p;
  }
  if (p != r.ptr) std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, d.exponent);
  return d;
}

// The shortest decimal in x's rounding interval, found from the interval's ends: the fewest
// leading places of the lower end, rounded up, that stay below the upper end. The ends are
// exact doubles (42 bits); their 25 digits decide every case but a decimal within 10^-25 of
// an end, which the reading back then refuses. "" when nothing was found that reads back.
std::string FromTheInterval(const Real6& x, double value) {
  const Real6Parts p = SplitReal6(x);
  const auto k = static_cast<double>(p.significand);
  // Halves round away from zero: the upper end belongs to the next value up, the lower end to
  // x; below a power of two the values lie twice as close.
  const double high = std::ldexp(2 * k + 1, p.exponent - 169);
  const double low = p.significand == kReal6Hidden ? std::ldexp(4 * k - 1, p.exponent - 170)
                                                   : std::ldexp(2 * k - 1, p.exponent - 169);
  const Digits hi = DigitsOf(high);
  Digits lo = DigitsOf(low);
  if (lo.exponent < hi.exponent) {
    lo.digits.insert(0, static_cast<std::size_t>(hi.exponent - lo.exponent), '0');
    lo.digits.resize(hi.digits.size(), '0');
  }
  for (int n = 1; n <= kMaxDigits; ++n) {
    const auto places = static_cast<std::size_t>(n);
    std::string t = lo.digits.substr(0, places);
    if (lo.digits.find_first_not_of('0', places) != std::string::npos) {
      int at = n - 1;
      while (at >= 0 && t[static_cast<std::size_t>(at)] == '9') t[static_cast<std::size_t>(at--)] = '0';
      if (at < 0) continue;  // 10^(exponent + 1): above the upper end
      ++t[static_cast<std::size_t>(at)];
    }
    std::string padded = t;
    padded.resize(hi.digits.size(), '0');
    if (padded >= hi.digits) continue;
    Decimal d;
    d.negative = p.negative;
    const std::size_t first = t.find_first_not_of('0');
    d.m = std::stoull(t.substr(first));
    d.digits = n - static_cast<int>(first);
    d.exponent = hi.exponent - static_cast<int>(first);
    // Of this many digits, the one nearest to x is the better text when it reads back too.
    if (std::string near = Written(Nearest(value, d.digits), x); !near.empty()) return near;
    return Written(d, x);
  }
  return {};
}

}  // namespace

std::string ShortestRealTextReference(const Real6& x) {
  if (x.bytes[0] == 0) return "0";
  const double value = Real6ToDouble(x);
  if (std::string t = FromTheInterval(x, value); !t.empty()) return t;
  // Reading back holds for every count of digits from the shortest on (an n-digit decimal
  // that reads back is also one of n + 1 digits), so the shortest is found by halving.
  int low = 1, high = kMaxDigits;
  std::string best = WithDigits(x, value, high);
  while (low < high) {
    const int mid = (low + high) / 2;
    std::string t = WithDigits(x, value, mid);
    if (t.empty()) {
      low = mid + 1;
    } else {
      best = std::move(t);
      high = mid;
    }
  }
  return best.empty() ? FormatReal(x, 0, -1) : best;
}

}  // namespace vamro
