// Fuzz target: the number writers RealToText, CompactReal and FormatReal on any six-byte
// real, width and decimals. RealToText and FormatReal write what their digit-by-digit
// reference forms write. Every text they write must read back with TextToReal as a valid
// number within one unit of its last written digit (or of the 11th significant digit, when
// more digits are written as zeros) of the value; no more than 11 significant digits are
// ever written; the width pads but never cuts; AppendFormatReal appends what FormatReal gives.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "reference/number_text_reference.h"
#include "util/number_text.h"
#include "util/real6.h"

namespace vamro {
namespace {

// The power of ten of a text's last digit and of its first non-zero digit, and the count of
// significant digits (from the first non-zero one) that are not zero-padding.
struct DigitPlaces {
  int last = 0;
  int first = 0;
  bool any_nonzero = false;
  int significant_beyond_11_nonzero = 0;
  bool digits_above_largest = false;  // all digits as one number exceed the largest Real6
};

// The largest Real6, (2 - 2^-39) * 2^126, in decimal digits.
constexpr std::string_view kLargestDigits = "170141183460314489226776631181521715200";
constexpr double kLargestReal6 = 170141183460314489226776631181521715200.0;

DigitPlaces PlacesOf(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  std::string digits;
  int integer_digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits.push_back(c);
      if (!point) ++integer_digits;
    } else if (c == '.') {
      point = true;
    } else {
      break;
    }
  }
  int exponent = 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    exponent = std::stoi(std::string(text.substr(i + 1)));
  }
  DigitPlaces p;
  const int fraction_digits = static_cast<int>(digits.size()) - integer_digits;
  p.last = exponent - fraction_digits;
  const std::size_t nz = digits.find_first_not_of('0');
  if (nz != std::string::npos) {
    p.any_nonzero = true;
    p.first = exponent + integer_digits - 1 - static_cast<int>(nz);
    for (std::size_t k = nz + 11; k < digits.size(); ++k)
      if (digits[k] != '0') ++p.significant_beyond_11_nonzero;
    const std::string_view m = std::string_view(digits).substr(nz);
    p.digits_above_largest = m.size() > kLargestDigits.size() ||
                             (m.size() == kLargestDigits.size() && m > kLargestDigits);
  }
  return p;
}

void CheckReadsBack(const Real6& x, const std::string& text) {
  const DigitPlaces p = PlacesOf(text);
  FUZZ_CHECK(p.significant_beyond_11_nonzero == 0);
  // A fixed form of a large value with many decimals has more digits than a number text may
  // hold (its digits as one number above the largest Real6): it cannot be read back.
  if (p.digits_above_largest) return;
  // The largest values, rounded up to fewer than 11 digits, lie above the largest Real6
  // (1.7014118346E+38 written with 10 digits is 1.701411835E+38): such a text fails too.
  const double written = std::strtod(text.c_str(), nullptr);
  if (std::fabs(written) > kLargestReal6) return;
  const RealParse back = TextToReal(text);
  FUZZ_CHECK(back.error_pos == 0);
  const int unit_place = p.any_nonzero ? std::max(p.last, p.first - 10) : p.last;
  const double unit = std::pow(10.0, unit_place);
  const double want = Real6ToDouble(x);
  const double got = Real6ToDouble(back.value);
  const double last_bit = std::fabs(want) * std::ldexp(1.0, -39);
  // A text below the smallest Real6 (the smallest values written with few digits) reads as 0.
  if (got == 0 && std::fabs(written) < std::ldexp(1.0, -128)) return;
  FUZZ_CHECK(std::fabs(got - want) <= unit * (1 + 1e-9) + last_bit);
  if (want < 0 && got != 0) FUZZ_CHECK(got < 0);
  if (want > 0 && got != 0) FUZZ_CHECK(got > 0);
}

}  // namespace
}  // namespace vamro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vamro;
  fuzz::InputReader in(data, size);
  Real6 x;
  for (auto& b : x.bytes) b = in.Byte();
  if (x.bytes[0] == 0) x = kReal6Zero;
  // Widths and decimals are 16-bit numbers in the program (the user's format answer).
  const int width = static_cast<std::int16_t>(in.Word());
  const int decimals = static_cast<std::int16_t>(in.Word());

  const std::string text = RealToText(x, width, decimals);
  // The fast paths write what the digit-by-digit forms write.
  FUZZ_CHECK(text == RealToTextReference(x, width, decimals));
  const std::size_t padded = static_cast<std::size_t>(std::clamp(width, 0, 255));
  FUZZ_CHECK(text.size() >= padded);
  if (text.size() > padded) FUZZ_CHECK(text.front() != ' ' || decimals < 0);
  CheckReadsBack(x, text);

  const std::string compact = CompactReal(x, width, decimals);
  CheckReadsBack(x, compact);

  const std::string formatted = FormatReal(x, width, decimals);
  FUZZ_CHECK(formatted == FormatRealReference(x, width, decimals));
  CheckReadsBack(x, formatted);
  if (decimals < 0) FUZZ_CHECK(formatted.front() != ' ');
  std::string appended = "ab";
  AppendFormatReal(appended, x, width, decimals);
  FUZZ_CHECK(appended == "ab" + formatted);
  return 0;
}
