/*
 * Pins down the axis number functions, from choosing a step to writing its ticks, mostly with
 * tables of cases run in a loop. A step is an integer mantissa and a power of ten, and a tick is
 * an integer multiple of it, so expected steps and texts can be compared for exact equality. The
 * step and range tests cover the choice of ticks; the text tests cover the fixed and exponent
 * forms and the limits between them. The tests share no state and can run in any order.
 */
#include "util/axis_numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vamro {
namespace {

// The sequence here has no 2,5: a range of 10 in at most 4 intervals would fit 2,5 exactly, yet
// the expected step is 5. Being just over a limit moves to the next step: 10.0001 with 10
// intervals gives 2, since step 1 would need slightly more than 10.
TEST(NiceTickStep, PicksTheSmallestOneTwoFiveStepThatFits) {
  static constexpr struct {
    double range;
    int intervals;
    TickStep step;
  } kCases[] = {
      {10, 4, {5, 0}},       {10, 5, {2, 0}},      {10, 10, {1, 0}},  // a whole fit is kept
      {10.0001, 10, {2, 0}}, {1, 4, {5, -1}},      {0.03, 4, {1, -2}},   {3.4e38, 4, {1, 38}},
      {4e38, 4, {1, 38}},    {4.1e38, 4, {2, 38}}, {1e-12, 4, {5, -13}}, {5.3e-51, 5, {2, -51}},
      {65534, 4, {2, 4}},    {3, 6, {5, -1}},
  };
  for (const auto& c : kCases) {
    // Names the failing case by its range, since all cases share the one assertion below.
    SCOPED_TRACE(c.range);
    EXPECT_EQ(NiceTickStep(c.range, c.intervals), c.step);
  }
}

// The first multiple is rounded up and the last down, also below zero: -7 / 2 = -3,5 gives -3, and
// -3 / 2 = -1,5 gives -2. Cutting towards zero would give -1 for the last, a tick at -2 outside
// the range.
TEST(TicksWithin, TakesTheMultiplesInsideIncludingTheEnds) {
  static constexpr struct {
    double lo, hi;
    TickStep step;
    std::int64_t first, last;
  } kCases[] = {
      {0, 0.3, {1, -1}, 0, 3},  // 0.3 / 0.1 is just below 3 in doubles
      {-1.87e38, 1.87e38, {1, 38}, -1, 1},
      {0.05, 0.95, {2, -1}, 1, 4},
      {-7, -3, {2, 0}, -3, -2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.lo);
    const TickRange t = TicksWithin(c.lo, c.hi, c.step);
    EXPECT_EQ(t.first, c.first);
    EXPECT_EQ(t.last, c.last);
  }
  // No whole number lies between 0.1 and 0.2. Only first > last is checked, because that order
  // alone means "no ticks"; the two values themselves are not fixed.
  EXPECT_GT(TicksWithin(0.1, 0.2, {1, 0}).first, TicksWithin(0.1, 0.2, {1, 0}).last);
  // Multiples too large to be exact give no ticks rather than wrong ones.
  const TickRange huge = TicksWithin(1e38, 1.0000001e38, {1, 10});
  // 1e38 / 1e10 is 1e28, far beyond the roughly 9.2e18 that a 64-bit multiple can hold.
  EXPECT_GT(huge.first, huge.last);
}

// The decimals come from the step, not from the value: 2 * 0,5 is "1,0" and 0 * 0,5 is "0,0", so
// the labels of an axis line up. With mantissa 25 the exponent is one lower than the size
// suggests: 3 * {25, -1} is 7,5, and 2 * {25, 0} is "50" without decimals.
TEST(TickText, WritesTheDanishForms) {
  static constexpr struct {
    std::int64_t multiple;
    TickStep step;
    bool exponent_form;
    const char* text;
  } kCases[] = {
      {2, {5, 2}, false, "1000"},    {1, {5, -1}, false, "0,5"},     {3, {5, -1}, false, "1,5"},
      {2, {5, -1}, false, "1,0"},     {0, {5, -1}, false, "0,0"},     {-1, {2, -2}, false, "-0,02"},
      {-4, {5, 3}, false, "-20.000"}, {1234, {1, 0}, false, "1234"}, {0, {1, 0}, false, "0"},
      {1, {1, 38}, true, "1e38"},     {-1, {1, 38}, true, "-1e38"},   {3, {5, 37}, true, "1,5e38"},
      {0, {1, 38}, true, "0"},        {-1, {2, -7}, true, "-2e-7"},   {25, {1, -6}, true, "2,5e-5"},
      {1, {1, 9}, true, "1e9"},       {1960, {1, 0}, false, "1960"},  {3, {25, -1}, false, "7,5"},
      {-9999, {1, 0}, false, "-9999"}, {10000, {1, 0}, false, "10.000"},
      {2, {25, 0}, false, "50"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TickText(c.multiple, c.step, c.exponent_form), c.text);
  }
}

// The limit counts ticks, not intervals, and 2,5 takes part. On [0, 1] with at most 5 ticks, 0,2
// gives six and 0,25 gives five, so {25, -2} is chosen. A count equal to the limit fits: 1e37 on
// [1e38, 1.7e38] gives the multiples 10 to 17, eight ticks.
TEST(ChooseTickStep, TakesTheSmallestStepOfOneTwoTwoAndAHalfFiveThatFits) {
  static constexpr struct {
    double lo, hi;
    int max_ticks;
    bool whole;
    TickStep step;
  } kCases[] = {
      {316, 427, 7, false, {2, 1}},   // 320 340 ... 420
      {0.4, 9.5, 7, false, {2, 0}},   // 2 4 6 8
      {0, 10, 8, false, {2, 0}},      // 0 2 4 6 8 10
      {0, 1, 8, false, {2, -1}},      // 0 0,2 ... 1
      {0, 1, 5, false, {25, -2}},     // 0 0,25 0,5 0,75 1
      {1, 7, 8, true, {1, 0}},
      {1, 3, 2, true, {2, 0}},
      {1, 25, 3, true, {1, 1}},       // 10 20
      {1960, 2020, 7, false, {1, 1}},
      {1e38, 1.7e38, 8, false, {1, 37}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.lo);
    EXPECT_EQ(ChooseTickStep(c.lo, c.hi, c.max_ticks, c.whole), c.step);
  }
  // One full turn of the sequence: 2000, 2500, 5000, 10000. The exponent drops by one on entering
  // 25 and rises again on leaving it.
  EXPECT_EQ(NextTickStep({2, 3}), (TickStep{25, 2}));
  EXPECT_EQ(NextTickStep({25, 2}), (TickStep{5, 3}));
  EXPECT_EQ(NextTickStep({5, 3}), (TickStep{1, 4}));
}

// Padding goes by exponent, not over the whole list: "1e38" gains a zero to match "1,5e38", while
// "5e37" has no longer neighbour of its own exponent and stays.
TEST(AlignExponentTexts, GivesTextsOfOneExponentTheSameDecimals) {
  static const struct {
    std::vector<std::string> texts, aligned;
  } kCases[] = {
      {{"-1,5e38", "-1e38", "-5e37", "0", "5e37", "1e38", "1,5e38"},
       {"-1,5e38", "-1,0e38", "-5e37", "0", "5e37", "1,0e38", "1,5e38"}},
      // Ticks beside each other show the same digits: 2,0921425265e14 would look out of place.
      {{"2,09214252648e14", "2,0921425265e14", "2,09214252652e14"},
       {"2,09214252648e14", "2,09214252650e14", "2,09214252652e14"}},
      {{"7,5e-39", "1e-38"}, {"7,5e-39", "1e-38"}},
      {{"0,5", "1,0", "1e9"}, {"0,5", "1,0", "1e9"}},
  };
  for (const auto& c : kCases) {
    // The function changes its argument in place, so it works on a copy of the constant case.
    std::vector<std::string> texts = c.texts;
    AlignExponentTexts(texts);
    EXPECT_EQ(texts, c.aligned);
  }
}

// The exponent form depends on where the digits end as well as on the size. 66116589 * 10^3 ends
// at the thousands and becomes "6,6116589e10", whereas 1000000001 * 10^0 counts down to the units
// and stays fixed. Zeros at either end do not show up as extra digits: "12500" with exponent -2 is
// "125", and "000" is "0" whatever the exponent.
TEST(DanishDecimalText, ExactDigitsGroupedFromTenThousand) {
  static const struct {
    bool negative;
    const char* digits;
    int exponent;
    const char* text;
  } kCases[] = {
      {false, "66116589", 0, "66.116.589"}, {false, "100000000001", -5, "1.000.000,00001"},
      {false, "1960", 0, "1960"},           {true, "5", -1, "-0,5"},
      {false, "15", 11, "1,5e12"},          {false, "2", -7, "2e-7"},
      {false, "0001", -4, "0,0001"},        {false, "000", 3, "0"},
      {false, "12500", -2, "125"},          {false, "999999999", 0, "999.999.999"},
      // From 1e9 on, digits that count down to the units or below stay fixed.
      {false, "100000000019", -2, "1.000.000.000,19"}, {false, "1000000001", 0, "1.000.000.001"},
      {false, "66116589", 3, "6,6116589e10"},           {false, "1", 9, "1e9"},
      {true, "17014118346046", 25, "-1,7014118346046e38"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DanishDecimalText(c.negative, c.digits, c.exponent), c.text);
  }
}

TEST(TicksNeedExponent, FromTheStepAndTheLargestTick) {
  // The lower limit itself is still fixed: a largest tick of exactly 1e-4 needs no exponent, 1e-5
  // does.
  EXPECT_FALSE(TicksNeedExponent({-1, 1}, {1, -4}));
  EXPECT_TRUE(TicksNeedExponent({-1, 1}, {1, -5}));
  EXPECT_FALSE(TicksNeedExponent({0, 4}, {2, 8}));  // 800.000.000
  EXPECT_TRUE(TicksNeedExponent({0, 5}, {2, 8}));   // 1e9
  EXPECT_TRUE(TicksNeedExponent({-1, 1}, {1, 38}));
  EXPECT_FALSE(TicksNeedExponent({0, 0}, {1, 38}));  // zero alone
  // Small steps on large or middling ticks: fixed ("1,000002", "999.999.999,8").
  EXPECT_FALSE(TicksNeedExponent({999998, 1000002}, {1, -6}));
  EXPECT_FALSE(TicksNeedExponent({9999999998, 10000000002}, {1, -1}));
  // This pair differs in the step: the ticks are at or above 1e9 in both, but a step of 100 keeps
  // the fixed form and a step of 1000 leaves it.
  EXPECT_FALSE(TicksNeedExponent({10000000, 10000001}, {1, 2}));  // 1.000.000.100
  EXPECT_TRUE(TicksNeedExponent({1000000, 1000001}, {1, 3}));     // 1,000001e9
  EXPECT_TRUE(TicksNeedExponent({10, 20}, {1, -6}));              // 2e-5
}

// The multiple and step are combined before the form is settled: -25 * 0,1 is -2,5 and drops its
// "e0". 10 and 0,1 lie just outside that span and keep their exponents.
TEST(TickText, AValueFromOneToTenHasNoExponentInTheExponentForm) {
  EXPECT_EQ(TickText(1, {1, 0}, true), "1");
  EXPECT_EQ(TickText(-25, {1, -1}, true), "-2,5");
  EXPECT_EQ(TickText(1, {1, 1}, true), "1e1");
  EXPECT_EQ(TickText(1, {1, -1}, true), "1e-1");
}

// Here the dot starts at 1.000, unlike in TickText, where 1000 stays undotted and the first dot
// comes at 10.000.
TEST(DanishInteger, GroupsThousandsWithDots) {
  static constexpr struct {
    std::int64_t value;
    const char* text;
  } kCases[] = {
      {0, "0"},    {999, "999"}, {1000, "1.000"}, {65535, "65.535"}, {-1000000, "-1.000.000"},
      {-12, "-12"}};
  for (const auto& c : kCases) EXPECT_EQ(DanishInteger(c.value), c.text);
}

// The form is chosen from the rounded value: 999999999 to six digits is 1,00000e9, so it gets the
// exponent form although the input is below 1e9.
TEST(DanishNumberText, FixedInsideItsRangeExponentOutside) {
  static constexpr struct {
    double value;
    const char* text;
  } kCases[] = {
      {0, "0"},
      {0.5, "0,5"},
      {-0.5, "-0,5"},
      {1000, "1.000"},
      {12345.6, "12.345,6"},
      {1234567.8, "1.234.570"},  // six digits
      {999999999, "1e9"},        // rounds up into the exponent form's size
      {0.0001, "0,0001"},
      {0.00009, "9e-5"},
      {1.7014118346e38, "1,70141e38"},
      {-1e38, "-1e38"},
      {2.9387358771e-39, "2,93874e-39"},
      {3, "3"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    // Leaves out the second argument, so these texts also fix the default of six significant
    // digits.
    EXPECT_EQ(DanishNumberText(c.value), c.text);
  }
}

}  // namespace
}  // namespace vamro
