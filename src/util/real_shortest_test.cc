#include "util/real_shortest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "util/number_text.h"

namespace vamro {
namespace {

Real6 Read(const std::string& text) {
  const RealParse r = TextToReal(text);
  EXPECT_EQ(r.error_pos, 0) << text;
  return r.value;
}

// The significant digits of a text that ShortestRealText writes.
int SignificantDigits(const std::string& text) {
  std::string digits;
  for (const char c : text) {
    if (c == 'E') break;
    if (c >= '0' && c <= '9') digits += c;
  }
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 1;
  const std::size_t last = digits.find_last_not_of('0');
  return static_cast<int>(last - first + 1);
}

TEST(ShortestRealText, WorkedValues) {
  static const struct {
    const char* read;
    const char* written;
  } kCases[] = {
      {"0", "0"},
      {"1.5", "1.5"},
      {"-2", "-2"},
      {"0.1", "0.1"},
      {"123.456", "123.456"},
      {"1500", "1500"},
      {"1000000", "1E6"},    // 3 characters against 7
      {"0.00015", "1.5E-4"},  // 6 against 7
      {"0.0015", "0.0015"},   // a tie: the fixed form
      {"-0.25", "-0.25"},
      {"5.754699609675704E-004", "5.754699609675E-4"},
      {"1E-38", "1E-38"},
      {"12345678901", "12345678901"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.read);
    EXPECT_EQ(ShortestRealText(Read(c.read)), c.written);
  }
}

TEST(ShortestRealText, TheEndsOfTheRangeAndEveryZero) {
  Real6 largest;
  largest.bytes = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  Real6 smallest;
  smallest.bytes = {0x01, 0, 0, 0, 0, 0x80};
  for (const Real6& x : {largest, smallest}) {
    const std::string text = ShortestRealText(x);
    SCOPED_TRACE(text);
    EXPECT_EQ(TextToReal(text).value, x);
  }
  Real6 negative_zero;
  negative_zero.bytes = {0, 1, 2, 3, 4, 0x85};
  EXPECT_EQ(ShortestRealText(negative_zero), "0");
}

// Each value's text reads back to the same six bytes, and no decimal of one digit fewer does:
// the two that enclose the value (from its exact digits) are both tried.
TEST(ShortestRealText, RandomValuesReadBackByteForByteWithTheFewestDigits) {
  std::mt19937_64 rng(1865);
  const int count = std::getenv("VAMRO_SOAK") != nullptr ? 5000000 : 50000;
  for (int i = 0; i < count; ++i) {
    const std::uint64_t bits = rng();
    Real6 x;
    for (std::size_t k = 0; k < 6; ++k) x.bytes[k] = static_cast<std::uint8_t>(bits >> (8 * k));
    if (x.bytes[0] == 0) x.bytes[0] = 1;
    const std::string text = ShortestRealText(x);
    const RealParse back = TextToReal(text);
    ASSERT_EQ(back.error_pos, 0) << text;
    ASSERT_EQ(back.value, x) << text;
    const int digits = SignificantDigits(text);
    if (digits == 1) continue;
    char exact[64];
    std::snprintf(exact, sizeof exact, "%.30e", Real6ToDouble(x));
    // The value's first digits - 1 digits, cut off and one up: "d.ddd" and its exponent.
    const std::string s(exact);
    const std::size_t e = s.find('e');
    const bool negative = s[0] == '-';
    std::string mantissa = s.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
    mantissa.erase(1, 1);  // the point
    mantissa.resize(static_cast<std::size_t>(digits - 1));
    const std::string exponent = s.substr(e + 1);
    std::uint64_t down = std::stoull(mantissa);
    for (const std::uint64_t m : {down, down + 1}) {
      const std::string candidate = (negative ? "-" : "") + std::to_string(m) + "E" +
                                    std::to_string(std::stoi(exponent) - (digits - 2));
      const RealParse r = TextToReal(candidate);
      ASSERT_FALSE(r.error_pos == 0 && r.value == x) << text << " but also " << candidate;
    }
  }
}

// A value read from a short decimal text is written with no more digits than that text has.
TEST(ShortestRealText, ShortTextsStayShort) {
  std::mt19937_64 rng(865);
  for (int i = 0; i < 20000; ++i) {
    const int digits = 1 + static_cast<int>(rng() % 11);
    std::string m = std::to_string(1 + rng() % 9);
    for (int k = 1; k < digits; ++k) m += static_cast<char>('0' + rng() % 10);
    // The power of ten of the first digit lies in -35..37: inside the range.
    const int exponent = static_cast<int>(rng() % 73) - 35 - (digits - 1);
    const std::string text = m + "E" + std::to_string(exponent);
    SCOPED_TRACE(text);
    const Real6 x = Read(text);
    const std::string written = ShortestRealText(x);
    EXPECT_LE(SignificantDigits(written), SignificantDigits(m)) << written;
    EXPECT_EQ(TextToReal(written).value, x) << written;
  }
}

}  // namespace
}  // namespace vamro
