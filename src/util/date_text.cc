#include "util/date_text.h"

#include <array>
#include <bit>

#include "util/strings.h"

namespace vamro {
namespace {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 Uint128;

constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
constexpr std::int64_t kNanosPerDay = 86'400 * kNanosPerSecond;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }


// Takes 1..max_digits decimal digits (as many as there are, up to max_digits) off the front.
// Returns the count taken, 0 when none.
std::size_t TakeNumber(std::string_view& s, std::size_t max_digits, int& value) {
  std::size_t n = 0;
  value = 0;
  while (n < max_digits && n < s.size() && IsDigit(s[n])) value = value * 10 + (s[n++] - '0');
  s.remove_prefix(n);
  return n;
}

int FullYear(int two_digits) { return two_digits < 69 ? 2000 + two_digits : 1900 + two_digits; }

// The fields a text gave; -1 for one it did not give.
struct Fields {
  int year = -1;
  int month = -1;
  int day = -1;
  int hour = -1;
  int minute = -1;
  int second = -1;
  std::int64_t nanos = 0;
  // A UTC offset after the time ("+01:00"): its sign, hours and minutes.
  int offset_sign = 0;
  int offset_hours = 0;
  int offset_minutes = 0;
};

// Checks the fields and makes them a DateTime. A missing month or day is the first one; a
// missing year leaves the day at 1970-01-01. A time with a UTC offset becomes UTC, which may
// move it to the day before or after.
DateRead Assemble(const Fields& f) {
  DateTime t;
  if (f.year >= 0) {
    const int month = f.month < 0 ? 1 : f.month;
    const int day = f.day < 0 ? 1 : f.day;
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(f.year, month))
      return {DateStatus::kNoSuchDate, {}};
    t.days = DaysFromCivil(f.year, month, day);
  }
  if (f.hour >= 0) {
    const int minute = f.minute < 0 ? 0 : f.minute;
    const int second = f.second < 0 ? 0 : f.second;
    if (f.hour > 23 || minute > 59 || second > 59) return {DateStatus::kNoSuchDate, {}};
    t.has_time = true;
    t.nanoseconds = ((f.hour * 60 + minute) * 60 + second) * kNanosPerSecond + f.nanos;
  }
  if (f.offset_sign != 0) {
    if (f.offset_hours > 23 || f.offset_minutes > 59) return {DateStatus::kNoSuchDate, {}};
    t.nanoseconds -=
        f.offset_sign * (f.offset_hours * 60 + f.offset_minutes) * 60 * kNanosPerSecond;
    if (t.nanoseconds < 0) {
      --t.days;
      t.nanoseconds += kNanosPerDay;
    } else if (t.nanoseconds >= kNanosPerDay) {
      ++t.days;
      t.nanoseconds -= kNanosPerDay;
    }
    // Years stay within 0..9999, the four digits of a year.
    if (t.days < DaysFromCivil(0, 1, 1) || t.days > DaysFromCivil(9999, 12, 31))
      return {DateStatus::kNoSuchDate, {}};
  }
  return {DateStatus::kOk, t};
}

// A fraction of a second: 1..9 digits, as nanoseconds. False when there is no digit or
// more than 9.
bool TakeFraction(std::string_view& s, std::int64_t& nanos) {
  std::size_t n = 0;
  nanos = 0;
  while (n < s.size() && IsDigit(s[n])) {
    if (n == 9) return false;
    nanos = nanos * 10 + (s[n++] - '0');
  }
  if (n == 0) return false;
  for (std::size_t i = n; i < 9; ++i) nanos *= 10;
  s.remove_prefix(n);
  return true;
}

// H:MM, H:MM:SS, H:MM:SS.fff, and when `allow_zone` a "Z" or a UTC offset after it (+01:00,
// +0100, +01, or "-"); false when `s` does not hold one whole.
bool TakeTime(std::string_view s, bool allow_zone, Fields& f) {
  if (TakeNumber(s, 2, f.hour) == 0 || !s.starts_with(':')) return false;
  s.remove_prefix(1);
  if (TakeNumber(s, 2, f.minute) != 2) return false;
  if (s.starts_with(':')) {
    s.remove_prefix(1);
    if (TakeNumber(s, 2, f.second) != 2) return false;
    if (s.starts_with('.') || s.starts_with(',')) {
      s.remove_prefix(1);
      if (!TakeFraction(s, f.nanos)) return false;
    }
  }
  if (allow_zone && s == "Z") return true;
  if (allow_zone && (s.starts_with('+') || s.starts_with('-'))) {
    f.offset_sign = s.front() == '+' ? 1 : -1;
    s.remove_prefix(1);
    if (TakeNumber(s, 2, f.offset_hours) != 2) return false;
    if (s.starts_with(':')) s.remove_prefix(1);
    if (!s.empty() && TakeNumber(s, 2, f.offset_minutes) != 2) return false;
  }
  return s.empty();
}

// Month names, English and Danish, full and their first three letters (and "sept"). Longer
// names come first, so that "february" is not read as "februar" and a "y".
struct MonthName {
  std::string_view name;
  int month;
};
constexpr std::array<MonthName, 32> kMonthNames = {{
    {"september", 9}, {"february", 2}, {"november", 11}, {"december", 12}, {"january", 1},
    {"oktober", 10},  {"october", 10}, {"februar", 2},   {"januar", 1},    {"august", 8},
    {"april", 4},     {"march", 3},    {"marts", 3},     {"juni", 6},      {"june", 6},
    {"juli", 7},      {"july", 7},     {"sept", 9},      {"may", 5},       {"maj", 5},
    {"jan", 1},       {"feb", 2},      {"mar", 3},       {"apr", 4},       {"jun", 6},
    {"jul", 7},       {"aug", 8},      {"sep", 9},       {"okt", 10},      {"oct", 10},
    {"nov", 11},      {"dec", 12},
}};

// Takes a month name (any case) off the front of `s`: its month, or -1.
int TakeMonthName(std::string_view& s) {
  for (const MonthName& m : kMonthNames) {
    if (s.size() < m.name.size()) continue;
    bool match = true;
    for (std::size_t k = 0; k < m.name.size() && match; ++k) {
      const char c = s[k] >= 'A' && s[k] <= 'Z' ? static_cast<char>(s[k] + 32) : s[k];
      match = c == m.name[k];
    }
    if (match) {
      s.remove_prefix(m.name.size());
      return m.month;
    }
  }
  return -1;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

void SkipBlanks(std::string_view& s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
}

// A time written with dots, as Danish programs write it: H.MM, H.MM.SS, H.MM.SS,fff; false
// when `s` does not hold one whole.
bool TakeDottedTime(std::string_view s, Fields& f) {
  if (TakeNumber(s, 2, f.hour) == 0 || !s.starts_with('.')) return false;
  s.remove_prefix(1);
  if (TakeNumber(s, 2, f.minute) != 2) return false;
  if (s.starts_with('.')) {
    s.remove_prefix(1);
    if (TakeNumber(s, 2, f.second) != 2) return false;
    if (s.starts_with(',')) {
      s.remove_prefix(1);
      if (!TakeFraction(s, f.nanos)) return false;
    }
  }
  return s.empty();
}

// How the order of day and month is known for a date's shape.
enum class ShapeOrder {
  kYearFirst,     // 2020-03-26: the order is the text's
  kEither,        // 26/3/2020: read in the column's order
  kDayFirstOnly,  // 26.03.2020 14.30: a time with dots is written after day-first dates only
  kNamed,         // 1 jan 2020, Jan 1 2000: the month is a name
};

// The shape of a date text without its order: the numbers and how many digits each had.
struct DateShape {
  bool ok = false;
  ShapeOrder order = ShapeOrder::kEither;
  // The numbers in text order; c is -1 for a year and month. A kNamed shape holds its day,
  // month and full year.
  int a = 0, b = 0, c = -1;
  std::size_t c_digits = 0;
  Fields time;  // hour -1 when there is no time
};

// A month name off the front of `s` (any case), when it is the whole word ("mar" but not
// "marx"): its month, or -1 with `s` as it was.
int TakeMonthWord(std::string_view& s) {
  std::string_view t = s;
  const int month = TakeMonthName(t);
  if (month < 0 || (!t.empty() && IsAsciiLetter(t.front()))) return -1;
  s = t;
  return month;
}

// A separator between the parts of a date with a month name: blanks, "-" or "/", each
// optionally after a "." that ends the part before it ("1. jan. 2020"), or that "." alone
// ("1.jan.2020"). Returns its kind (' ', '-', '/' or '.'), 0 when there is none.
char TakeNamedSeparator(std::string_view& s, bool dot_allowed) {
  std::string_view t = s;
  const bool dot = dot_allowed && t.starts_with('.');
  if (dot) t.remove_prefix(1);
  char kind = 0;
  if (!t.empty() && (t.front() == ' ' || t.front() == '\t')) {
    kind = ' ';
    SkipBlanks(t);
  } else if (t.starts_with('-') || t.starts_with('/')) {
    kind = t.front();
    t.remove_prefix(1);
  } else if (dot) {
    kind = '.';
  }
  if (kind != 0) s = t;
  return kind;
}

// The year of a date with a month name: 4 digits, or 2 (1969..2068); false when the text does
// not end there or in a time (a time with dots only when `dotted_time`).
bool TakeNamedEnd(std::string_view s, bool dotted_time, DateShape& shape) {
  int year = 0;
  const std::size_t digits = TakeNumber(s, 4, year);
  if (digits != 2 && digits != 4) return false;
  if (!s.empty() && IsDigit(s.front())) return false;
  shape.c = digits == 2 ? FullYear(year) : year;
  if (s.empty()) return true;
  if (s.front() != ' ' && s.front() != '\t') return false;
  SkipBlanks(s);
  if (TakeTime(s, false, shape.time)) return true;
  shape.time = Fields{};
  return dotted_time && TakeDottedTime(s, shape.time);
}

// "1 January 2000", "1. jan. 2020", "26-mar-2020" (day first), "Jan 1 2000", "January 1,
// 2000", "Mar-26-2020" (month first), each with an optional time after the year; a time with
// dots only after day-first ones.
bool NamedShape(std::string_view s, DateShape& shape) {
  shape.order = ShapeOrder::kNamed;
  int day = 0;
  if (IsDigit(s.front())) {
    if (TakeNumber(s, 2, day) == 0) return false;
    const char first = TakeNamedSeparator(s, true);
    const int month = first != 0 ? TakeMonthWord(s) : -1;
    if (month < 0 || TakeNamedSeparator(s, true) != first) return false;
    shape.a = day;
    shape.b = month;
    return TakeNamedEnd(s, true, shape);
  }
  const int month = TakeMonthWord(s);
  if (month < 0) return false;
  const char first = TakeNamedSeparator(s, true);
  if (first == 0 || first == '.' || TakeNumber(s, 2, day) == 0) return false;
  // "January 1, 2000": a comma after the day, between blanks.
  if (first == ' ' && s.starts_with(',')) s.remove_prefix(1);
  if (TakeNamedSeparator(s, false) != first) return false;
  shape.a = day;
  shape.b = month;
  return TakeNamedEnd(s, false, shape);
}

DateShape ShapeOf(std::string_view text) {
  DateShape shape;
  std::string_view s = TrimCell(text);
  if (s.empty()) return shape;
  // A month name comes first, or after the day ("1 jan 2020", "1. jan", "26-mar").
  std::size_t at = 0;
  while (at < s.size() && at < 2 && IsDigit(s[at])) ++at;
  while (at < s.size() && (s[at] == '.' || s[at] == '-' || s[at] == '/' || s[at] == ' ' ||
                           s[at] == '\t'))
    ++at;
  if (at < s.size() && IsAsciiLetter(s[at]) && (at == 0 || IsDigit(s.front()))) {
    shape.ok = NamedShape(s, shape);
    return shape;
  }
  const std::size_t a_digits = TakeNumber(s, 4, shape.a);
  if (a_digits == 0 || s.empty()) return shape;
  const char sep = s.front();
  if (sep != '-' && sep != '/' && sep != '.') return shape;
  s.remove_prefix(1);
  if (TakeNumber(s, 2, shape.b) == 0) return shape;
  const bool year_first = a_digits == 4;
  shape.order = year_first ? ShapeOrder::kYearFirst : ShapeOrder::kEither;
  if (!year_first && a_digits > 2) return shape;
  if (s.starts_with(sep)) {
    s.remove_prefix(1);
    shape.c_digits = TakeNumber(s, 4, shape.c);
    if (year_first ? shape.c_digits == 0 || shape.c_digits > 2
                   : shape.c_digits != 2 && shape.c_digits != 4) {
      return shape;
    }
  } else if (!year_first || sep == '.') {
    return shape;  // a month alone only as 2020-03 or 2020/03
  }
  if (!s.empty() && !IsDigit(s.front())) {
    // A time: after "T" (year first) or blanks; a UTC offset only after a year-first date,
    // a time with dots only after a date without the year first.
    if (s.front() == 'T' && year_first) {
      s.remove_prefix(1);
    } else if (s.front() == ' ' || s.front() == '\t') {
      SkipBlanks(s);
    } else {
      return shape;
    }
    if (!TakeTime(s, year_first, shape.time)) {
      shape.time = Fields{};
      if (year_first || !TakeDottedTime(s, shape.time)) return shape;
      shape.order = ShapeOrder::kDayFirstOnly;
    }
  } else if (!s.empty()) {
    return shape;
  }
  shape.ok = true;
  return shape;
}

DateRead ReadShape(const DateShape& shape, DateOrder order) {
  if (!shape.ok) return {DateStatus::kNotDate, {}};
  Fields f = shape.time;
  switch (shape.order) {
    case ShapeOrder::kYearFirst:
      f.year = shape.a;
      f.month = shape.b;
      f.day = shape.c;  // -1 for a month alone: its first day
      break;
    case ShapeOrder::kNamed:
      f.year = shape.c;
      f.month = shape.b;
      f.day = shape.a;
      break;
    case ShapeOrder::kDayFirstOnly:
      // Its form is a date's, but month first it names no day.
      if (order != DateOrder::kDayFirst) return {DateStatus::kNoSuchDate, {}};
      [[fallthrough]];
    case ShapeOrder::kEither:
      f.year = shape.c_digits == 2 ? FullYear(shape.c) : shape.c;
      f.day = order == DateOrder::kDayFirst ? shape.a : shape.b;
      f.month = order == DateOrder::kDayFirst ? shape.b : shape.a;
      break;
  }
  return Assemble(f);
}

// Walks a format; for each directive calls field(letter, position) and for each literal
// literal(char). Expands %F and %T. Returns 0, or the 1-based position of a fault that stops
// the walk (an unknown directive, a "%" at the end), or what a callback returned (non-zero
// stops).
template <typename Field, typename Literal>
std::size_t WalkFormat(std::string_view format, Field&& field, Literal&& literal) {
  for (std::size_t i = 0; i < format.size(); ++i) {
    const std::size_t pos = i + 1;
    if (format[i] != '%') {
      if (const std::size_t r = literal(format[i], pos)) return r;
      continue;
    }
    if (++i == format.size()) return pos;
    std::string_view expanded;
    switch (format[i]) {
      case '%':
        if (const std::size_t r = literal('%', pos)) return r;
        continue;
      case 'F': expanded = "Y-m-d"; break;
      case 'T': expanded = "H:M:S"; break;
      case 'Y':
      case 'y':
      case 'm':
      case 'b':
      case 'B':
      case 'd':
      case 'H':
      case 'M':
      case 'S':
      case 'f': expanded = std::string_view(&format[i], 1); break;
      default: return pos;
    }
    for (std::size_t k = 0; k < expanded.size(); ++k) {
      const char c = expanded[k];
      const std::size_t r = c == '-' || c == ':' ? literal(c, pos) : field(c, pos);
      if (r != 0) return r;
    }
  }
  return 0;
}

}  // namespace

std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;                                    // [0, 399]
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;  // [0, 365]
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;            // [0, 146096]
  return era * 146097 + doe - 719468;
}

CivilDate CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;                                       // [0, 146096]
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365]
  const std::int64_t mp = (5 * doy + 2) / 153;                                     // [0, 11]
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

int DaysInMonth(std::int64_t year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return month == 2 && leap ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

DateRead ReadDate(std::string_view text, DateOrder order) {
  return ReadShape(ShapeOf(text), order);
}

DateClass ClassifyDate(std::string_view text) {
  const DateShape shape = ShapeOf(text);
  return {shape.ok, ReadShape(shape, DateOrder::kDayFirst).status == DateStatus::kOk,
          ReadShape(shape, DateOrder::kMonthFirst).status == DateStatus::kOk};
}

DateOrders DateOrdersOf(std::string_view text) {
  const DateClass c = ClassifyDate(text);
  if (c.day_first && c.month_first) return DateOrders::kBoth;
  if (c.day_first) return DateOrders::kDayFirstOnly;
  if (c.month_first) return DateOrders::kMonthFirstOnly;
  return DateOrders::kNeither;
}

void AddDateEvidence(DateOrderEvidence& evidence, std::string_view text, std::uint32_t line) {
  switch (DateOrdersOf(text)) {
    case DateOrders::kDayFirstOnly:
      if (evidence.day_first_only++ == 0) evidence.day_first_line = line;
      break;
    case DateOrders::kMonthFirstOnly:
      if (evidence.month_first_only++ == 0) evidence.month_first_line = line;
      break;
    case DateOrders::kBoth:
    case DateOrders::kNeither: break;
  }
}

DateOrder DecideDateOrder(const DateOrderEvidence& evidence) {
  return evidence.month_first_only > 0 ? DateOrder::kMonthFirst : DateOrder::kDayFirst;
}

bool DateOrdersConflict(const DateOrderEvidence& evidence) {
  return evidence.day_first_only > 0 && evidence.month_first_only > 0;
}

std::size_t DateFormatError(std::string_view format) {
  bool seen[128] = {};
  const auto once = [&seen](char field, std::size_t pos) -> std::size_t {
    // %Y and %y are one field, as are %m, %b and %B.
    const char key = field == 'y' ? 'Y' : field == 'b' || field == 'B' ? 'm' : field;
    if (seen[static_cast<unsigned char>(key)]) return pos;
    seen[static_cast<unsigned char>(key)] = true;
    return 0;
  };
  const std::size_t fault =
      WalkFormat(format, once, [](char, std::size_t) { return std::size_t{0}; });
  if (fault != 0) return fault;
  const auto has = [&seen](char c) { return seen[static_cast<unsigned char>(c)]; };
  const bool complete = (!has('d') || has('m')) && (!has('m') || has('Y')) &&
                        (!has('f') || has('S')) && (!has('S') || has('M')) &&
                        (!has('M') || has('H')) && (has('Y') || has('H'));
  return complete ? 0 : format.size() + 1;
}

DateRead ReadDateWithFormat(std::string_view text, std::string_view format) {
  std::string_view s = TrimCell(text);
  Fields f;
  const auto field = [&](char c, std::size_t) -> std::size_t {
    int v = 0;
    switch (c) {
      case 'Y':
        if (TakeNumber(s, 4, v) == 0) return 1;
        f.year = v;
        return 0;
      case 'y':
        if (TakeNumber(s, 2, v) != 2) return 1;
        f.year = FullYear(v);
        return 0;
      case 'b':
      case 'B': f.month = TakeMonthName(s); return f.month < 0 ? std::size_t{1} : std::size_t{0};
      case 'f': return TakeFraction(s, f.nanos) ? std::size_t{0} : std::size_t{1};
      default: break;
    }
    if (TakeNumber(s, 2, v) == 0) return 1;
    (c == 'm'   ? f.month
     : c == 'd' ? f.day
     : c == 'H' ? f.hour
     : c == 'M' ? f.minute
                : f.second) = v;
    return 0;
  };
  const auto literal = [&](char c, std::size_t) -> std::size_t {
    if (c == ' ') {
      if (s.empty() || (s.front() != ' ' && s.front() != '\t')) return 1;
      while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
      return 0;
    }
    if (!s.starts_with(c)) return 1;
    s.remove_prefix(1);
    return 0;
  };
  if (DateFormatError(format) != 0 || WalkFormat(format, field, literal) != 0 || !s.empty())
    return {DateStatus::kNotDate, {}};
  return Assemble(f);
}

DateRead ReadTimeOrigin(std::string_view text, DateOrder order, std::string_view format) {
  return format.empty() ? ReadDate(text, order) : ReadDateWithFormat(text, format);
}

Real6 TimeBetween(const DateTime& from, const DateTime& to, TimeUnit unit) {
  static constexpr std::array<std::int64_t, 4> kUnitSeconds = {86'400, 3'600, 60, 1};
  const Int128 span =
      static_cast<Int128>(to.days - from.days) * kNanosPerDay + (to.nanoseconds - from.nanoseconds);
  if (span == 0) return kReal6Zero;
  const bool negative = span < 0;
  const Uint128 a = static_cast<Uint128>(negative ? -span : span);
  const auto d =
      static_cast<Uint128>(kUnitSeconds[static_cast<std::size_t>(unit)] * kNanosPerSecond);
  const auto bits = [](Uint128 v) {
    const auto high = static_cast<std::uint64_t>(v >> 64);
    return high != 0 ? 128 - std::countl_zero(high)
                     : 64 - std::countl_zero(static_cast<std::uint64_t>(v));
  };
  // q = floor(a * 2^shift / d) with exactly 41 bits; the first guess of the shift gives 40 or
  // 41 bits, one more step fixes the 40. RoundToReal6 then rounds on the 41st bit.
  int shift = 40 - bits(a) + bits(d);
  const auto quotient = [&](int sh) { return sh >= 0 ? (a << sh) / d : a / (d << -sh); };
  Uint128 q = quotient(shift);
  if (q < (Uint128{1} << 40)) q = quotient(++shift);
  std::uint64_t word = 0;
  RoundToReal6(static_cast<std::uint64_t>(q), -shift, negative, word);
  return Real6FromWord(word);
}

std::string FormatDateTime(const DateTime& value) {
  const CivilDate c = CivilFromDays(value.days);
  std::string out;
  const auto put = [&out](std::int64_t v, int width) {
    std::string digits = std::to_string(v < 0 ? -v : v);
    if (v < 0) out.push_back('-');
    if (digits.size() < static_cast<std::size_t>(width))
      out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
  };
  put(c.year, 4);
  out.push_back('-');
  put(c.month, 2);
  out.push_back('-');
  put(c.day, 2);
  if (!value.has_time) return out;
  const std::int64_t seconds = value.nanoseconds / kNanosPerSecond;
  out.push_back('T');
  put(seconds / 3600, 2);
  out.push_back(':');
  put(seconds / 60 % 60, 2);
  out.push_back(':');
  put(seconds % 60, 2);
  if (std::int64_t nanos = value.nanoseconds % kNanosPerSecond; nanos != 0) {
    std::string fraction = std::to_string(nanos);
    fraction.insert(0, 9 - fraction.size(), '0');
    while (fraction.back() == '0') fraction.pop_back();
    out += "." + fraction;
  }
  return out;
}

}  // namespace vamro
