// Fuzz target: the date readers on any text, in either order and with any format (the first
// byte: bit 0 the order, bits 1-5 the length of a format taken from the input, 0 for none).
// Checks that a date read is a real day and time that reads back the same from its ISO form;
// that ClassifyDate agrees with ReadDate in both orders, and that no date form is also a
// number cell; that an invalid format reads
// nothing; and that the time between two dates is antisymmetric and within one unit of the
// last bit of the exact span.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "util/cell_number.h"
#include "util/date_text.h"
#include "util/real6.h"

namespace vamro {
namespace {

constexpr std::int64_t kNanosPerDay = 86'400'000'000'000;

Real6 Negated(Real6 r) {
  if (r.bytes[0] != 0) r.bytes[5] ^= 0x80;
  return r;
}

void CheckRead(const DateRead& r) {
  if (r.status != DateStatus::kOk) {
    FUZZ_CHECK(r.value == DateTime{});
    return;
  }
  const DateTime& t = r.value;
  FUZZ_CHECK(t.nanoseconds >= 0 && t.nanoseconds < kNanosPerDay);
  FUZZ_CHECK(t.has_time || t.nanoseconds == 0);
  const CivilDate c = CivilFromDays(t.days);
  FUZZ_CHECK(c.year >= 0 && c.year <= 9999);
  FUZZ_CHECK(DaysFromCivil(c.year, c.month, c.day) == t.days);
  // The ISO form reads back as the same point in time.
  const std::string iso = FormatDateTime(t);
  const DateRead back = ReadDate(iso, DateOrder::kMonthFirst);
  FUZZ_CHECK(back.status == DateStatus::kOk && back.value == t);

  // The span from a fixed origin, and back.
  static const DateTime kOrigin = ReadDate("2000-01-01T12:00", DateOrder::kDayFirst).value;
  for (TimeUnit unit :
       {TimeUnit::kDays, TimeUnit::kHours, TimeUnit::kMinutes, TimeUnit::kSeconds}) {
    const Real6 there = TimeBetween(kOrigin, t, unit);
    FUZZ_CHECK(TimeBetween(t, kOrigin, unit) == Negated(there));
    FUZZ_CHECK(TimeBetween(t, t, unit) == kReal6Zero);
    if (unit != TimeUnit::kSeconds) continue;
    const long double exact = static_cast<long double>(t.days - kOrigin.days) * 86'400.0L +
                              static_cast<long double>(t.nanoseconds - kOrigin.nanoseconds) / 1e9L;
    const long double got = Real6ToDouble(there);
    FUZZ_CHECK(std::fabs(got - exact) <= std::fabs(exact) * std::ldexp(1.0L, -39));
  }
}

}  // namespace
}  // namespace vamro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vamro;
  fuzz::InputReader in(data, size);
  const std::uint8_t mode = in.Byte();
  const DateOrder order = (mode & 1) != 0 ? DateOrder::kMonthFirst : DateOrder::kDayFirst;
  const std::string_view format = in.Take((mode >> 1) & 31);
  const std::string_view text = in.Rest();

  const DateRead day = ReadDate(text, DateOrder::kDayFirst);
  const DateRead month = ReadDate(text, DateOrder::kMonthFirst);
  CheckRead(day);
  CheckRead(month);
  const DateClass c = ClassifyDate(text);
  FUZZ_CHECK(c.day_first == (day.status == DateStatus::kOk));
  FUZZ_CHECK(c.month_first == (month.status == DateStatus::kOk));
  FUZZ_CHECK(c.form == (day.status != DateStatus::kNotDate));
  FUZZ_CHECK(c.form == (month.status != DateStatus::kNotDate));
  // A column's type is never in doubt between number and date: no text has both forms.
  if (c.form) FUZZ_CHECK(!LooksLikeNumberCell(text));

  if (!format.empty()) {
    const DateRead r = ReadDateWithFormat(text, format);
    if (DateFormatError(format) != 0) FUZZ_CHECK(r.status == DateStatus::kNotDate);
    CheckRead(r);
    const DateRead origin = ReadTimeOrigin(text, order, format);
    FUZZ_CHECK(origin.status == r.status && origin.value == r.value);
  }
  return 0;
}
