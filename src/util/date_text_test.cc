/*
 * Table-driven tests that pin down how date texts are read, told apart and subtracted. Most tests
 * walk a static table of inputs and expected results, and name the failing row through a trace or
 * a message. Dates that were read are compared as text through FormatDateTime, so those checks
 * rest on the formatter as well as on the reader. The order tests build up from one text, through
 * the evidence gathered over a column, to the order chosen for it. The span tests compare six-byte
 * reals for equality with no tolerance, because the result must be the nearest real and not merely
 * a close one.
 */
#include "util/date_text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "util/number_text.h"

namespace vamro {
namespace {

using S = DateStatus;
constexpr DateOrder kDay = DateOrder::kDayFirst;
constexpr DateOrder kMonth = DateOrder::kMonthFirst;

// Turns a status into words so that a failed comparison prints "no such date" instead of a bare
// enum value. The switch covers each enumerator and has no default; the "?" behind it is reached
// only by a value outside the enum.
const char* StatusName(S s) {
  switch (s) {
    case S::kOk: return "ok";
    case S::kNotDate: return "not a date";
    case S::kNoSuchDate: return "no such date";
  }
  return "?";
}

// The fixed dates anchor the count at known days, since a round trip alone would still pass if
// both conversions were shifted by the same amount. The loop then covers about 2738 years on
// either side of 1970, so it crosses year 0 and many century years.
TEST(CivilDays, RoundTripsAndStepsOneDayAtATime) {
  EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
  EXPECT_EQ(DaysFromCivil(1969, 12, 31), -1);
  // The day after a leap day: 30 years of 365 days are 10950, the leap years 1972 to 1996 add 7,
  // and January and February 2000 add 31 + 29, which gives 11017.
  EXPECT_EQ(DaysFromCivil(2000, 3, 1), 11017);
  EXPECT_EQ(DaysFromCivil(2020, 3, 26), 18347);
  EXPECT_EQ(DaysFromCivil(1, 1, 1), -719162);
  // One day before the first day of the loop, so that the first pass already has a predecessor to
  // compare with.
  CivilDate prev = CivilFromDays(-1'000'001);
  for (std::int64_t z = -1'000'000; z <= 1'000'000; ++z) {
    const CivilDate c = CivilFromDays(z);
    // ASSERT ends the test at the first bad day; with EXPECT one wrong rule could print a failure
    // for a great many of the two million days.
    ASSERT_EQ(DaysFromCivil(c.year, c.month, c.day), z);
    // A step is either to the next day of the same month or to the first of the following month.
    // The round trip cannot show this, because two conversions that skip or repeat dates in the
    // same way still undo each other.
    const bool next_day = c.year == prev.year && c.month == prev.month && c.day == prev.day + 1;
    // The month may turn only after the day that DaysInMonth gives as its last, which ties that
    // function to the conversions. The year always grows by one at the turn from December to
    // January, so year 0 lies between -1 and 1.
    const bool next_month = c.day == 1 && prev.day == DaysInMonth(prev.year, prev.month) &&
                            ((c.year == prev.year && c.month == prev.month + 1) ||
                             (c.year == prev.year + 1 && c.month == 1 && prev.month == 12));
    ASSERT_TRUE(next_day || next_month) << z;
    prev = c;
  }
}

// 1900 divides by 100 but not by 400 and has no leap day, while 2000 divides by 400 and has one.
// Months 0 and 13 must give 0, not the length of a neighbouring month.
TEST(DaysInMonth, KnowsTheLeapYears) {
  static constexpr struct {
    int year, month, days;
  } kCases[] = {{2021, 2, 28}, {2020, 2, 29},  {1900, 2, 28}, {2000, 2, 29},
                {2021, 4, 30}, {2021, 12, 31}, {2021, 0, 0},  {2021, 13, 0}};
  for (const auto& c : kCases)
    EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

// The rows run from readable texts through impossible dates to texts in no date form. Plain
// numbers such as 12.5 and 66.116.589 are in the last group on purpose: a numeric column must not
// turn into dates.
TEST(ReadDate, ReadsTheDateForms) {
  // Rows with a UTC offset expect the time moved to UTC, which can change the day: 00:30 at +0100
  // becomes 23:30 of the day before, and 23:00 at -01:00 on 31 December becomes midnight of the
  // new year. The same shift takes 0000-01-01T00:30+01:00 to before year 0, which is expected to
  // be no such date.
  static const struct {
    const char* text;
    // Matters only where day and month are both numbers and the year comes last: 3/4/2020 is 3
    // April day first and March 4 month first. Year-first dates and dates with a month name give
    // the same value in both orders.
    DateOrder order;
    // The two failures differ in shape. 2020-03-26T24:00 is well formed but names no real time, so
    // it is no such date; 2020-03-26T14:3 lacks a minute digit, so it is not a date at all.
    S status;
    // A time that was given stays visible even at midnight: "01/01/2023 00.00" comes back with
    // T00:00:00, while a date alone has no time part. Fractions lose their trailing zeros, so .250
    // comes back as .25.
    const char* value;  // FormatDateTime of it, when read
  } kCases[] = {
      {"2020-03-26", kDay, S::kOk, "2020-03-26"},
      {"2020-03-26", kMonth, S::kOk, "2020-03-26"},
      {" 2020-03-26\t\xC2\xA0", kDay, S::kOk, "2020-03-26"},
      {"2020-03", kDay, S::kOk, "2020-03-01"},
      {"2020/03", kDay, S::kOk, "2020-03-01"},
      {"2020-3-5", kDay, S::kOk, "2020-03-05"},
      {"2020/03/26", kDay, S::kOk, "2020-03-26"},
      {"2020.03.26", kDay, S::kOk, "2020-03-26"},
      {"2020-03-26T14:30", kDay, S::kOk, "2020-03-26T14:30:00"},
      {"2020-03-26T14:30:05", kDay, S::kOk, "2020-03-26T14:30:05"},
      {"2020-03-26 14:30", kDay, S::kOk, "2020-03-26T14:30:00"},
      {"2020-03-26  9:05", kDay, S::kOk, "2020-03-26T09:05:00"},
      {"2020-03-26T14:30:05.250", kDay, S::kOk, "2020-03-26T14:30:05.25"},
      {"2020-03-26T14:30:05,5Z", kDay, S::kOk, "2020-03-26T14:30:05.5"},
      {"2020-03-26T00:00:00.000000001", kDay, S::kOk, "2020-03-26T00:00:00.000000001"},
      {"2020-03-26 14:30Z", kDay, S::kOk, "2020-03-26T14:30:00"},
      {"2020-03-26T14:30+01:00", kDay, S::kOk, "2020-03-26T13:30:00"},
      {"2020-03-26T00:30:00+0100", kDay, S::kOk, "2020-03-25T23:30:00"},
      {"2020-03-26T23:30-02", kDay, S::kOk, "2020-03-27T01:30:00"},
      {"2020-03-26 14:30:00.5+05:30", kDay, S::kOk, "2020-03-26T09:00:00.5"},
      {"2020-12-31T23:00-01:00", kDay, S::kOk, "2021-01-01T00:00:00"},
      {"2020-03-26T23:59:59", kDay, S::kOk, "2020-03-26T23:59:59"},
      {"26-03-2020", kDay, S::kOk, "2020-03-26"},
      {"26.03.2020", kDay, S::kOk, "2020-03-26"},
      {"26/3/20", kDay, S::kOk, "2020-03-26"},
      {"1/1/69", kDay, S::kOk, "1969-01-01"},
      {"31/12/68", kDay, S::kOk, "2068-12-31"},
      {"26.03.2020 14:30:05", kDay, S::kOk, "2020-03-26T14:30:05"},
      {"2/27/2003", kMonth, S::kOk, "2003-02-27"},
      {"3/4/2020", kDay, S::kOk, "2020-04-03"},
      {"3/4/2020", kMonth, S::kOk, "2020-03-04"},
      {"2020-02-29", kDay, S::kOk, "2020-02-29"},
      {"2000-02-29", kDay, S::kOk, "2000-02-29"},
      // A time with dots after a date that is not year first: day first only.
      {"01/01/2023 00.00", kDay, S::kOk, "2023-01-01T00:00:00"},
      {"26.03.2020 14.30", kDay, S::kOk, "2020-03-26T14:30:00"},
      {"26.03.2020 9.05", kDay, S::kOk, "2020-03-26T09:05:00"},
      {"01/01/2023 00.00.05", kDay, S::kOk, "2023-01-01T00:00:05"},
      {"26-03-20 14.30.05,25", kDay, S::kOk, "2020-03-26T14:30:05.25"},
      {"3/4/2020 14.30", kDay, S::kOk, "2020-04-03T14:30:00"},
      // Month names, English and Danish, full or short, any case, a dot after them or not.
      {"Jan 1 2000", kDay, S::kOk, "2000-01-01"},
      {"Jan 1 2000", kMonth, S::kOk, "2000-01-01"},
      {"January 1, 2000", kDay, S::kOk, "2000-01-01"},
      {"Jan. 1, 2000", kMonth, S::kOk, "2000-01-01"},
      {"Mar-26-2020", kDay, S::kOk, "2020-03-26"},
      {"Sept 9 2021", kDay, S::kOk, "2021-09-09"},
      {"1 January 2000", kDay, S::kOk, "2000-01-01"},
      {"1 January 2000", kMonth, S::kOk, "2000-01-01"},
      {"1. jan. 2020", kDay, S::kOk, "2020-01-01"},
      {"1. jan 2020", kDay, S::kOk, "2020-01-01"},
      {"1.jan.2020", kDay, S::kOk, "2020-01-01"},
      {"26-mar-2020", kDay, S::kOk, "2020-03-26"},
      {"26-MAR-20", kMonth, S::kOk, "2020-03-26"},
      {"26/Mar/2020", kDay, S::kOk, "2020-03-26"},
      {"1. maj 2020", kDay, S::kOk, "2020-05-01"},
      {"15 okt 2020", kDay, S::kOk, "2020-10-15"},
      {"24. december 2020", kDay, S::kOk, "2020-12-24"},
      {"24. DECEMBER 2020", kDay, S::kOk, "2020-12-24"},
      {"3. marts 2020", kDay, S::kOk, "2020-03-03"},
      {"3 march 2020", kDay, S::kOk, "2020-03-03"},
      {"1. juni 2020", kDay, S::kOk, "2020-06-01"},
      {"1 oktober 2020", kDay, S::kOk, "2020-10-01"},
      {"1 feb 2020 14:30", kDay, S::kOk, "2020-02-01T14:30:00"},
      {"1. feb. 2020 14.30", kDay, S::kOk, "2020-02-01T14:30:00"},
      {"Feb 1 2020 14:30:05", kDay, S::kOk, "2020-02-01T14:30:05"},
      // In a date form, but no such day or time.
      {"2021-02-29", kDay, S::kNoSuchDate, ""},
      {"1900-02-29", kDay, S::kNoSuchDate, ""},
      {"2020-04-31", kDay, S::kNoSuchDate, ""},
      {"2020-13-01", kDay, S::kNoSuchDate, ""},
      {"2020-00-10", kDay, S::kNoSuchDate, ""},
      {"2020-01-00", kDay, S::kNoSuchDate, ""},
      {"2020-03-26T24:00", kDay, S::kNoSuchDate, ""},
      {"2020-03-26T12:61", kDay, S::kNoSuchDate, ""},
      {"2020-03-26T23:59:60", kDay, S::kNoSuchDate, ""},
      {"2020-03-26T12:00+24:00", kDay, S::kNoSuchDate, ""},
      {"2020-03-26T12:00+01:60", kDay, S::kNoSuchDate, ""},
      {"0000-01-01T00:30+01:00", kDay, S::kNoSuchDate, ""},
      {"26-03-2020", kMonth, S::kNoSuchDate, ""},
      {"2/27/2003", kDay, S::kNoSuchDate, ""},
      {"30 feb 2020", kDay, S::kNoSuchDate, ""},
      {"Feb 30 2020", kMonth, S::kNoSuchDate, ""},
      {"26.03.2020 24.00", kDay, S::kNoSuchDate, ""},
      {"3/4/2020 14.30", kMonth, S::kNoSuchDate, ""},
      // Not in a date form.
      {"", kDay, S::kNotDate, ""},
      {"2020", kDay, S::kNotDate, ""},
      {"12.5", kDay, S::kNotDate, ""},
      {"1.135", kDay, S::kNotDate, ""},
      {"66.116.589", kDay, S::kNotDate, ""},
      {"26-03/2020", kDay, S::kNotDate, ""},
      {"2020.03", kDay, S::kNotDate, ""},
      {"26/3", kDay, S::kNotDate, ""},
      {"26/3/2020x", kDay, S::kNotDate, ""},
      {"26/3/202", kDay, S::kNotDate, ""},
      {"123/4/2020", kDay, S::kNotDate, ""},
      {"2020-03-261", kDay, S::kNotDate, ""},
      {"2020-03-26T", kDay, S::kNotDate, ""},
      {"2020-03-26T14", kDay, S::kNotDate, ""},
      {"2020-03-26T14:3", kDay, S::kNotDate, ""},
      {"2020-03-26T1430", kDay, S::kNotDate, ""},
      {"26.03.2020 14:30Z", kDay, S::kNotDate, ""},
      {"26.03.2020 14:30+01:00", kDay, S::kNotDate, ""},
      {"2020-03-26T14:30+1:00", kDay, S::kNotDate, ""},
      {"2020-03-26T14:30+01:0", kDay, S::kNotDate, ""},
      {"2020-03-26T14:30+01:00Z", kDay, S::kNotDate, ""},
      {"2020-03-26T14:30+", kDay, S::kNotDate, ""},
      {"2020-03-26+01:00", kDay, S::kNotDate, ""},
      {"2020-03-26T14:30:05.1234567890", kDay, S::kNotDate, ""},
      {"2020-03-26T14:30:05.", kDay, S::kNotDate, ""},
      {"26/3/20T14:30", kDay, S::kNotDate, ""},
      {"uge 46 2022", kDay, S::kNotDate, ""},
      {"14:30", kDay, S::kNotDate, ""},
      {"-2020-03-26", kDay, S::kNotDate, ""},
      {"2020-03-26 14.30", kDay, S::kNotDate, ""},
      {"26.03.2020 14.3", kDay, S::kNotDate, ""},
      {"26.03.2020 14.30.5", kDay, S::kNotDate, ""},
      {"26.03.2020 14.30+01:00", kDay, S::kNotDate, ""},
      {"26.03.2020 14.30.05.25", kDay, S::kNotDate, ""},
      {"Jan 1 2000 14.30", kDay, S::kNotDate, ""},
      {"jan", kDay, S::kNotDate, ""},
      {"1 jan", kDay, S::kNotDate, ""},
      {"Jan 2000", kDay, S::kNotDate, ""},
      {"Marx 1 2000", kDay, S::kNotDate, ""},
      {"1 janx 2000", kDay, S::kNotDate, ""},
      {"1 xyz 2000", kDay, S::kNotDate, ""},
      {"1-jan 2020", kDay, S::kNotDate, ""},
      {"1 jan 202", kDay, S::kNotDate, ""},
      {"1 jan 20201", kDay, S::kNotDate, ""},
      {"1 jan 2020x", kDay, S::kNotDate, ""},
      {"Jan.1.2000", kDay, S::kNotDate, ""},
      {"January 1,2000", kDay, S::kNotDate, ""},
      {"1 jan 2020 14:30Z", kDay, S::kNotDate, ""},
      {"123 jan 2020", kDay, S::kNotDate, ""},
      {"12abc", kDay, S::kNotDate, ""},
      {"NaN", kDay, S::kNotDate, ""},
      {"4219 2nd Road N", kDay, S::kNotDate, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.text) + (c.order == kDay ? ", day first" : ", month first"));
    const DateRead r = ReadDate(c.text, c.order);
    EXPECT_STREQ(StatusName(r.status), StatusName(c.status));
    // Tests the expected status, not the one read, because the value means something only for a
    // date that was read. If such a row fails to read, the text comparison fails as well and shows
    // what came back.
    if (c.status == S::kOk) {
      EXPECT_EQ(FormatDateTime(r.value), c.value);
    }
  }
}

TEST(ReadDate, ATimeIsTheFractionOfItsDay) {
  const DateRead r = ReadDate("2020-03-26 12:00:00.5", kDay);
  ASSERT_EQ(r.status, S::kOk);
  EXPECT_EQ(r.value.days, 18347);
  // Noon is 43,200 seconds into the day, and the half second adds 500,000,000 nanoseconds.
  EXPECT_EQ(r.value.nanoseconds, 43'200'500'000'000);
  EXPECT_TRUE(r.value.has_time);
  // Without a time the flag stays false, which is what separates a bare date from one with an
  // explicit midnight.
  EXPECT_FALSE(ReadDate("2020-03-26", kDay).value.has_time);
}

// The three answers are independent enough to need separate columns: 2021-02-29 and 31/31/2020
// have the form of a date yet read in neither order, whereas 12.5 does not even have the form.
TEST(ClassifyDate, TellsWhichOrdersRead) {
  static const struct {
    const char* text;
    bool form, day_first, month_first;
  } kCases[] = {
      {"2020-03-26", true, true, true},   {"2020-03-26 14:30", true, true, true},
      {"26/3/2020", true, true, false},   {"26.03.2020", true, true, false},
      {"2/27/2003", true, false, true},   {"3/4/2020", true, true, true},
      {"2021-02-29", true, false, false}, {"31/31/2020", true, false, false},
      {"abc", false, false, false},       {"12.5", false, false, false},
      {"", false, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const DateClass d = ClassifyDate(c.text);
    EXPECT_EQ(d.form, c.form);
    EXPECT_EQ(d.day_first, c.day_first);
    EXPECT_EQ(d.month_first, c.month_first);
  }
}

// A time with dots forces day first. It therefore narrows 3/4/2020 from both orders to one, and
// leaves 2/27/2003 14.30 with none, since that date needs month first and its time forbids it.
TEST(DateOrdersOf, TellsTheOrdersOneTextReadsIn) {
  static const struct {
    const char* text;
    DateOrders orders;
  } kCases[] = {
      {"2020-03-26", DateOrders::kBoth},
      {"2020-03-26T14:30+01:00", DateOrders::kBoth},
      {"3/4/2020", DateOrders::kBoth},
      {"1. jan. 2020", DateOrders::kBoth},
      {"Jan 13 2000", DateOrders::kBoth},
      {"26/3/2020", DateOrders::kDayFirstOnly},
      {"3/4/2020 14.30", DateOrders::kDayFirstOnly},
      {"26.03.2020 14.30", DateOrders::kDayFirstOnly},
      {"2/27/2003", DateOrders::kMonthFirstOnly},
      {"10/23/1999 12:00", DateOrders::kMonthFirstOnly},
      {"2/27/2003 14.30", DateOrders::kNeither},
      {"31/31/2020", DateOrders::kNeither},
      {"2021-02-29", DateOrders::kNeither},
      {"abc", DateOrders::kNeither},
      {"", DateOrders::kNeither},
  };
  for (const auto& c : kCases) EXPECT_EQ(DateOrdersOf(c.text), c.orders) << c.text;
}

TEST(DateOrderEvidence, KeepsTheFirstLineOfEachOrderAndSeesAConflict) {
  static const struct {
    // The list does not own its strings in a container; its backing array lives as long as this
    // static table, so the rows should be used in place or copied into a real container.
    std::initializer_list<const char*> column;  // from line 2 on
    std::uint32_t day_line, month_line;
    bool conflict;
  } kCases[] = {
      {{"3/4/2020", "26/3/2020", "27/3/2020"}, 3, 0, false},
      {{"3/4/2020", "2/27/2003", "26/3/2020", "10/23/1999"}, 4, 3, true},
      {{"1/2/2020 14.30", "2/27/2003"}, 2, 3, true},
      {{"2020-03-26", "Jan 1 2000"}, 0, 0, false},
  };
  for (const auto& c : kCases) {
    // Evidence adds up from call to call, so each column starts with a fresh object.
    DateOrderEvidence e;
    std::uint32_t line = 2;
    for (const char* text : c.column) AddDateEvidence(e, text, line++);
    SCOPED_TRACE(*c.column.begin());
    EXPECT_EQ(e.day_first_line, c.day_line);
    EXPECT_EQ(e.month_first_line, c.month_line);
    EXPECT_EQ(DateOrdersConflict(e), c.conflict);
  }
}

// A single date that reads month first only decides for the whole column, however many cells are
// ambiguous. Ambiguous cells, year-first dates and texts that are no dates leave the default, day
// first.
TEST(DecideDateOrder, MonthFirstWhenSomeDateReadsOnlySo) {
  static const struct {
    std::initializer_list<const char*> column;
    DateOrder order;
  } kCases[] = {
      {{"3/4/2020", "2/27/2003", "5/5/2003"}, kMonth},
      {{"3/4/2020", "26/3/2020"}, kDay},
      {{"3/4/2020", "4/4/2020"}, kDay},
      {{"2020-03-26", "abc"}, kDay},
      {{}, kDay},
  };
  for (const auto& c : kCases) {
    DateOrderEvidence e;
    // No line is passed here: the decision rests on which kinds of date were seen, not on where
    // they stood.
    for (const char* text : c.column) AddDateEvidence(e, text);
    EXPECT_EQ(DecideDateOrder(e), c.order) << *c.column.begin();
  }
}

// A fault inside the format is reported at its "%": in "%m %b %Y" the month is given twice, and
// the second one starts at character 4. A missing field has no place of its own, so "%d/%m", five
// characters long and without a year, reports 6.
TEST(DateFormatError, FindsTheFaultOfAFormat) {
  static const struct {
    const char* format;
    std::size_t error_pos;
  } kCases[] = {
      {"%Y-%m-%d", 0}, {"%d.%m.%Y %H:%M", 0}, {"%F %T", 0},
      {"%Y%m%d", 0},   {"%H:%M", 0},          {"%Y", 0},
      {"%Y-%m", 0},    {"%b %Y", 0},          {"%d. %B %y", 0},
      {"%T.%f", 0},    {"100%% %Y", 0},       {"%q", 1},
      {"%Y-%m-%", 7},  {"%Y-%Y", 4},          {"%y %Y", 4},
      {"%m %b %Y", 4}, {"%F %Y", 4},          {"%d/%m", 6},
      {"%M:%S", 6},    {"%H:%S", 6},          {"%Y %f", 6},
      {"", 1},         {"literal", 8},
  };
  for (const auto& c : kCases) EXPECT_EQ(DateFormatError(c.format), c.error_pos) << c.format;
}

// Numeric fields take as many digits as they may. "%Y%m%d" on 2020326 therefore takes 2020, then
// 32 as the month and 6 as the day, and ends as no such date. "%y" on 2020 takes two digits and
// leaves two over, so the text does not match.
TEST(ReadDateWithFormat, ReadsWhatTheFormatSays) {
  static const struct {
    const char* format;
    const char* text;
    S status;
    // Fields that the format leaves out take their first value: "%Y-%m" gives day 1, "100%% %Y"
    // gives 1 January, and a time alone falls on 1970-01-01. Rows with an invalid format such as
    // "%q" expect not a date.
    const char* value;
  } kCases[] = {
      {"%Y%m%d", "20200326", S::kOk, "2020-03-26"},
      {"%Y-%m-%d", " 2020-03-26 ", S::kOk, "2020-03-26"},
      {"%d.%m.%Y %H:%M", "26.03.2020  14:30", S::kOk, "2020-03-26T14:30:00"},
      {"%d.%m.%Y %H:%M", "26.03.2020\t14:30", S::kOk, "2020-03-26T14:30:00"},
      {"%d %b %Y", "26 Mar 2020", S::kOk, "2020-03-26"},
      {"%d %b %Y", "26 marts 2020", S::kOk, "2020-03-26"},
      {"%d %b %Y", "1 maj 2020", S::kOk, "2020-05-01"},
      {"%d %b %Y", "1 february 2020", S::kOk, "2020-02-01"},
      {"%d %b %Y", "1 februar 2020", S::kOk, "2020-02-01"},
      {"%d %b %Y", "1 FEB 2020", S::kOk, "2020-02-01"},
      {"%d %B %Y", "3 okt 2020", S::kOk, "2020-10-03"},
      {"%b %d %Y", "Sept 9 2021", S::kOk, "2021-09-09"},
      {"%d. %b %Y", "26. mar 2020", S::kOk, "2020-03-26"},
      {"%b-%y", "Jan-21", S::kOk, "2021-01-01"},
      {"%m/%d/%y", "2/27/03", S::kOk, "2003-02-27"},
      {"%FT%T.%f", "2020-03-26T14:30:05.5", S::kOk, "2020-03-26T14:30:05.5"},
      {"%H:%M", "14:30", S::kOk, "1970-01-01T14:30:00"},
      {"%Y-%m", "2020-03", S::kOk, "2020-03-01"},
      {"100%% %Y", "100% 2020", S::kOk, "2020-01-01"},
      {"%Y-%m-%d", "2021-02-29", S::kNoSuchDate, ""},
      {"%H:%M", "24:00", S::kNoSuchDate, ""},
      {"%d %b %Y", "26 xyz 2020", S::kNotDate, ""},
      {"%Y-%m-%d", "2020-03-26x", S::kNotDate, ""},
      {"%Y-%m-%d", "2020-03", S::kNotDate, ""},
      {"%Y-%m-%d", "2020-03-26 14:30", S::kNotDate, ""},
      {"%d.%m.%Y %H:%M", "26.03.202014:30", S::kNotDate, ""},
      {"%y", "2020", S::kNotDate, ""},
      {"%Y%m%d", "2020326", S::kNoSuchDate, ""},
      {"%q", "2020", S::kNotDate, ""},
      {"%d/%m", "26/03", S::kNotDate, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.format) + " on " + c.text);
    const DateRead r = ReadDateWithFormat(c.text, c.format);
    EXPECT_STREQ(StatusName(r.status), StatusName(c.status));
    if (c.status == S::kOk) {
      EXPECT_EQ(FormatDateTime(r.value), c.value);
    }
  }
}

TEST(ReadTimeOrigin, UsesTheFormatWhenThereIsOne) {
  EXPECT_EQ(FormatDateTime(ReadTimeOrigin("2020-01-01", kDay, "").value), "2020-01-01");
  EXPECT_EQ(FormatDateTime(ReadTimeOrigin("1/2/2020", kMonth, "").value), "2020-01-02");
  // The format alone fixes which number is the day, so the order argument has no say here.
  EXPECT_EQ(FormatDateTime(ReadTimeOrigin("01|02|2020", kDay, "%d|%m|%Y").value), "2020-02-01");
  // A given format replaces the general reader and is not merely tried first: an ISO date that
  // ReadDate would accept must fail.
  EXPECT_EQ(ReadTimeOrigin("2020-01-01", kDay, "%d|%m|%Y").status, S::kNotDate);
}

// Reads an endpoint for the span tests, day first. It uses EXPECT because ASSERT returns without a
// value and so cannot stand in a function that returns one; after a failed read the caller goes on
// with whatever value came back.
DateTime At(const char* text) {
  const DateRead r = ReadDate(text, kDay);
  EXPECT_EQ(r.status, S::kOk) << text;
  return r.value;
}

// The rows cover both signs, spans within a day and across midnight, and leap years. In the last
// row 01:30+01:00 is 00:30 UTC and 03:30+02:00 is 01:30 UTC, so one hour has passed although the
// clock texts differ by two.
TEST(TimeBetween, IsTheNearestRealToTheExactQuotient) {
  // Converts the expected double to a six-byte real, so that both sides of the comparison have
  // been rounded to the same type. A value that cannot be converted fails the test.
  const auto real = [](double v) {
    Real6 r;
    EXPECT_TRUE(DoubleToReal6(v, r));
    return r;
  };
  static const struct {
    const char* from;
    const char* to;
    TimeUnit unit;
    double value;  // exact in a double and rounded once to a six-byte real
  } kCases[] = {
      {"2020-03-26", "2020-03-27", TimeUnit::kDays, 1},
      {"2020-03-26", "2020-03-26", TimeUnit::kDays, 0},
      {"2020-03-27", "2020-03-26", TimeUnit::kDays, -1},
      {"2020-03-26", "2020-03-26T12:00", TimeUnit::kDays, 0.5},
      {"2020-03-26", "2020-03-26T12:00", TimeUnit::kHours, 12},
      {"2020-03-26", "2020-03-26T08:00", TimeUnit::kDays, 1.0 / 3},
      {"2020-03-26T08:00", "2020-03-26", TimeUnit::kDays, -1.0 / 3},
      {"2020-03-26", "2020-03-26T00:01:30", TimeUnit::kMinutes, 1.5},
      {"2020-03-26", "2020-03-27", TimeUnit::kSeconds, 86400},
      {"2020-03-26", "2020-03-26T00:00:00.5", TimeUnit::kHours, 1.0 / 7200},
      {"2020-02-28", "2020-03-01", TimeUnit::kDays, 2},
      {"2021-02-28", "2021-03-01", TimeUnit::kDays, 1},
      {"1020-01-01", "2020-01-01", TimeUnit::kSeconds, 365'243.0 * 86'400},
      {"2020-03-26T23:59:59", "2020-03-27T00:00:01", TimeUnit::kSeconds, 2},
      // Across the change to summer time the offset changes and the span stays true.
      {"2020-03-29T01:30+01:00", "2020-03-29T03:30+02:00", TimeUnit::kHours, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    EXPECT_EQ(TimeBetween(At(c.from), At(c.to), c.unit), real(c.value));
  }
}

// 2^40 + 1 seconds lies halfway between two six-byte reals: it rounds away from zero, as the
// number reader rounds the same digits.
TEST(TimeBetween, HalvesRoundAwayFromZero) {
  // 1,099,511,627,777 needs 41 bits and the real holds 40, so at this size the reals are 2 apart.
  // The neighbours end in 776 and 778, and this value lies exactly between them.
  const std::int64_t span = (std::int64_t{1} << 40) + 1;
  const DateTime from{};
  // Splits the span into 12,725,829 days and 2,177 seconds, the latter as nanoseconds into the
  // day. The remainder is taken before the multiplication, so the product stays below one day and
  // well within 64 bits.
  const DateTime to{span / 86'400, span % 86'400 * 1'000'000'000, true};
  EXPECT_EQ(TimeBetween(from, to, TimeUnit::kSeconds), TextToReal("1099511627777").value);
  // The same span backwards must round to the real ending in 778 below zero, the mirror image of
  // the forward case; rounding halves upwards would give 776 here.
  EXPECT_EQ(TimeBetween(to, from, TimeUnit::kSeconds), TextToReal("-1099511627777").value);
  // Shows which way the tie went: 1099511627778 is itself a six-byte real, so equality means the
  // half moved away from zero. Without this line the checks above would only show that the two
  // roundings agree.
  EXPECT_EQ(TextToReal("1099511627777").value, TextToReal("1099511627778").value);
}

}  // namespace
}  // namespace vamro
