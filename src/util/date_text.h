// Dates and times in the cells of tables written by other programs: ISO 8601, day-first and
// month-first forms, strftime-style formats, and the time between two of them as a six-byte
// real. Calendar arithmetic is exact integer arithmetic on civil days (proleptic Gregorian
// calendar, no time zones, no leap seconds).
#ifndef VAMRO_UTIL_DATE_TEXT_H_
#define VAMRO_UTIL_DATE_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/real6.h"

namespace vamro {

// Days since 1970-01-01 of a civil date (month 1..12, day 1..31 as the month has them), and
// back. Exact for every date of years -1000000..1000000.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day);
struct CivilDate {
  std::int64_t year;
  int month;
  int day;
};
CivilDate CivilFromDays(std::int64_t days);
// 28..31; 0 for a month outside 1..12.
int DaysInMonth(std::int64_t year, int month);

// A point in time: a day and the time into it.
struct DateTime {
  std::int64_t days = 0;         // since 1970-01-01
  std::int64_t nanoseconds = 0;  // into the day, 0 .. 86'399'999'999'999
  bool has_time = false;         // the text gave a time of day
  bool operator==(const DateTime&) const = default;
};

enum class DateOrder { kDayFirst, kMonthFirst };

enum class DateStatus {
  kOk,
  kNotDate,     // not in any date form
  kNoSuchDate,  // in a date form, but no such day or time: 2021-02-29, 24:00, 12:61
};
struct DateRead {
  DateStatus status;
  DateTime value;  // valid when status is kOk
};

// Reads a date, blanks, tabs and no-break spaces around it passed over. Forms:
// - year first (ISO 8601): 2020-03-26, 2020-3-26, 2020/03/26, 2020.03.26, and the month
//   2020-03 or 2020/03 (its first day);
// - day first (kDayFirst) or month first (kMonthFirst): 26-03-2020, 26.03.2020, 26/3/20,
//   2/27/2003; the two separators alike; a two-digit year is 1969..2068;
// - with a month name, English or Danish, full or its first three letters ("sept" too), any
//   case, a dot after it allowed: day first 1 January 2000, 1. jan. 2020, 1.jan.2020,
//   26-mar-2020, 26/mar/20, or month first Jan 1 2000, January 1, 2000, Mar-26-2020; these
//   read alike in both orders;
// - after any of them a time: "T" (year first) or blanks, then H:MM, H:MM:SS or H:MM:SS with
//   a fraction of up to 9 digits after "." or ","; after a year-first date the time may end
//   in "Z" (UTC) or a UTC offset (+01:00, +0100, +01, -05:00), and is then read as UTC
//   (14:30+01:00 is 13:30), so that a column whose offset changes keeps true spans;
// - after a date that is not year first and not month first with a name, a time with dots
//   as Danish programs write it: H.MM, H.MM.SS, H.MM.SS,fff (26.03.2020 14.30, 01/01/2023
//   00.00.05). Such a date reads day first only: kMonthFirst gives kNoSuchDate.
DateRead ReadDate(std::string_view text, DateOrder order);

// How a text can be read as a date: `form` when it has the shape of one of ReadDate's forms
// (even one that names no real day), `day_first` and `month_first` when it reads as a real
// date in that order (a year-first date reads in both). A column in which some date reads
// only month first is read month first: see DecideDateOrder.
struct DateClass {
  bool form;
  bool day_first;
  bool month_first;
};
DateClass ClassifyDate(std::string_view text);

// The orders of day and month in which one text reads as a real date: a year-first date or
// one with a month name reads in both; 26/3/2020 and 26.03.2020 14.30 day first only;
// 2/27/2003 month first only; a text in no date form, or one that names no real day in
// either order (31/31/2020, 2021-02-29), in neither.
enum class DateOrders { kNeither, kDayFirstOnly, kMonthFirstOnly, kBoth };
DateOrders DateOrdersOf(std::string_view text);

// Counts, over a column's cells, the dates that read in one order only, and the line of the
// first of each kind (0 when none was seen or no line was given).
struct DateOrderEvidence {
  int day_first_only = 0;    // 26/3/2020
  int month_first_only = 0;  // 2/27/2003
  std::uint32_t day_first_line = 0;
  std::uint32_t month_first_line = 0;
};
void AddDateEvidence(DateOrderEvidence& evidence, std::string_view text, std::uint32_t line = 0);
// kMonthFirst when some date reads month first only, else kDayFirst.
DateOrder DecideDateOrder(const DateOrderEvidence& evidence);
// True when the column holds dates that read day first only and dates that read month first
// only: no order reads all of them.
bool DateOrdersConflict(const DateOrderEvidence& evidence);

// A strftime-style format for --date-format. Directives: %Y (year, up to 4 digits), %y (two
// digits, 1969..2068), %m (month, 1 or 2 digits), %b or %B (month name, English or Danish,
// full or its first three letters, any case), %d (day), %H (hour), %M (minute), %S
// (second), %f (fraction of a second, 1..9 digits), %F (%Y-%m-%d), %T (%H:%M:%S), %% (a
// "%"). A blank matches one or more blanks or tabs; any other character matches itself.
// Returns 0 for a valid format; else the 1-based position of the fault: an unknown or
// repeated directive, a "%" at the end, or (length + 1) when a field that another needs is
// missing (a day needs a month, a month a year, seconds minutes, minutes hours, a fraction
// seconds) or the format has no field at all. A format without a year has no date: its day
// is 1970-01-01.
std::size_t DateFormatError(std::string_view format);
// Reads `text` (blanks, tabs and no-break spaces around it passed over) in a valid format:
// kNotDate when it does not match the whole text, kNoSuchDate when it matches but names no
// real day or time.
DateRead ReadDateWithFormat(std::string_view text, std::string_view format);

// The value of --time-origin: `format` when it is not empty, else ReadDate in `order`.
DateRead ReadTimeOrigin(std::string_view text, DateOrder order, std::string_view format);

enum class TimeUnit { kDays, kHours, kMinutes, kSeconds };
// to - from in the unit, as the six-byte real nearest to the exact quotient (halves away from
// zero); negative when `to` comes first. Every span between years -1000000 and 1000000 fits.
Real6 TimeBetween(const DateTime& from, const DateTime& to, TimeUnit unit);

// "2020-03-26", or with a time "2020-03-26T14:30:05" (a fraction of a second after it, its
// trailing zeros left out), for notices.
std::string FormatDateTime(const DateTime& value);

}  // namespace vamro

#endif  // VAMRO_UTIL_DATE_TEXT_H_
