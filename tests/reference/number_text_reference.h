// The plain forms of the number readers and writers of util/number_text.h, which the fast
// ones must agree with on every input: the reading by the exact scanner alone, one
// character at a time with the value by long division, and the writing digit by digit from
// a value rounded by long division. Built for the tests, the fuzz targets and the benchmarks;
// the program does not contain them.
#ifndef VAMRO_REFERENCE_NUMBER_TEXT_REFERENCE_H_
#define VAMRO_REFERENCE_NUMBER_TEXT_REFERENCE_H_

#include <string>
#include <string_view>

#include "util/number_text.h"
#include "util/real6.h"

namespace vamro {

RealParse TextToRealExact(std::string_view text);
std::string RealToTextReference(const Real6& x, int width, int decimals);
std::string FormatRealReference(const Real6& x, int width, int decimals);

}  // namespace vamro

#endif  // VAMRO_REFERENCE_NUMBER_TEXT_REFERENCE_H_
