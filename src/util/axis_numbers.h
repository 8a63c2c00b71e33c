// Axis numbers of a chart: tick steps of 1, 2, 2,5 or 5 times a power of ten, and number texts
// in the Danish way ("1000", "10.000", "0,5", "-2,5e-7", "1e38"). Every text is made from
// decimal digits exactly, so the same value gives the same text on every system.
#ifndef VAMRO_UTIL_AXIS_NUMBERS_H_
#define VAMRO_UTIL_AXIS_NUMBERS_H_

#include <cstdint>
#include <string>
#include <vector>

namespace vamro {

// A tick step: mantissa (1, 2, 5, or 25 for 2,5 times 10^(exponent + 1)) times 10^exponent.
struct TickStep {
  int mantissa = 1;
  int exponent = 0;
  double Value() const;
  bool operator==(const TickStep&) const = default;
};

// The smallest 1-2-5 step that cuts `range` (> 0) into at most `max_intervals` intervals.
// Steps lie between 1e-52 (2,5e-52 as {25, -53}) and 1e40, which covers every difference of
// two six-byte reals (the closest two, near 2^-128, are 2^-167, about 5e-51, apart); the
// powers of ten of a logarithmic axis reach 1e45.
TickStep NiceTickStep(double range, int max_intervals);

// The next larger step of the sequence 1, 2, 2,5, 5, 10, 20, 25, 50, ...: 2,5 is {25, k - 1}.
TickStep NextTickStep(TickStep step);

// The smallest step of that sequence whose ticks inside [lo, hi] (lo < hi) are at most
// `max_ticks`; `whole` leaves out steps below 1 and 2,5.
TickStep ChooseTickStep(double lo, double hi, int max_ticks, bool whole);

// The ticks inside [lo, hi]: the multiples first..last of the step (first > last for none).
// A tick within a billionth of a step outside the ends counts as inside, so that 0.3 is a
// tick of [0, 0.3] with step 0.1. No ticks when the multiples would not be exact integers.
struct TickRange {
  std::int64_t first = 0;
  std::int64_t last = -1;
};
TickRange TicksWithin(double lo, double hi, TickStep step);

// True when the ticks first..last of `step` are written in the exponent form: the largest
// tick is below 1e-4 in size, or it is 1e9 or more and the step is 1000 or more.
bool TicksNeedExponent(TickRange ticks, TickStep step);

// The text of tick `multiple` (its value multiple * step): in the fixed form with as many
// decimals as the step has ("0,5", "1000", "10.000", "-1,0"; a whole part below 10.000 has no
// thousands dot, so years read "1960"), or in the exponent form with the mantissa's trailing
// zeros dropped ("1e38", "1,5e38", "-2e-7"); zero is "0" there, and a value from 1 to below
// 10 has no "e0" ("1", "2,5").
std::string TickText(std::int64_t multiple, TickStep step, bool exponent_form);

// The tick texts of one axis in the exponent form, those with the same exponent given the
// same number of decimals, as the fixed form has ("1e38", "1,5e38" become "1,0e38", "1,5e38";
// "5e37" beside them stays). Texts without an exponent stay as they are.
void AlignExponentTexts(std::vector<std::string>& texts);

// digits * 10^exponent (`digits` decimal digits, leading zeros allowed) in the picture's form:
// fixed from 1e-4 on, with a dot between thousands from 10.000 on ("1960", "66.116.589",
// "1.000.000,00001", "0,0001", "1.000.000.000,19"), the exponent form below 1e-4 and from 1e9
// on when the digits end at the thousands or above ("1,5e12", "2e-7").
std::string DanishDecimalText(bool negative, std::string digits, int exponent);

// A whole number with "." between thousands: "65.535", "-1.000", "0".
std::string DanishInteger(std::int64_t value);

// A value to `significant` digits (1..17), trailing zeros dropped: the fixed form from 1e-4
// up to below 1e9 ("12.345,6", "0,5"), the exponent form outside it ("1,70141e38").
std::string DanishNumberText(double value, int significant = 6);

}  // namespace vamro

#endif  // VAMRO_UTIL_AXIS_NUMBERS_H_
