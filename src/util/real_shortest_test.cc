#include "util/real_shortest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "reference/real_shortest_reference.h"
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

// One value and its neighbours: the words `delta` units of the last place away, within the
// exponent's range.
void AddAround(std::vector<Real6>& out, const Real6& x, int reach) {
  const Real6Parts p = SplitReal6(x);
  const std::uint64_t key = Real6MagnitudeKey(p);
  for (int delta = -reach; delta <= reach; ++delta) {
    const std::uint64_t k = key + static_cast<std::uint64_t>(static_cast<std::int64_t>(delta));
    const std::uint64_t exponent = k >> 39;
    if (exponent < 1 || exponent > 255) continue;
    const Real6Parts q{p.negative, static_cast<int>(exponent), kReal6Hidden | (k & (kReal6Hidden - 1))};
    out.push_back(PackReal6(q));
  }
}

// Both signs of each value, the written text against the plain form's.
void ExpectAsTheReference(const std::vector<Real6>& values) {
  for (Real6 x : values) {
    for (const bool negative : {false, true}) {
      x.bytes[5] = static_cast<std::uint8_t>((x.bytes[5] & 0x7F) | (negative ? 0x80 : 0));
      const std::string expected = ShortestRealTextReference(x);
      ASSERT_EQ(ShortestRealText(x), expected)
          << "bytes " << int{x.bytes[0]} << " " << int{x.bytes[1]} << " " << int{x.bytes[2]} << " "
          << int{x.bytes[3]} << " " << int{x.bytes[4]} << " " << int{x.bytes[5]};
      char text[kShortestRealRoom];
      ASSERT_EQ(std::string(text, WriteShortestReal(text, x)), expected);
    }
  }
}

TEST(ShortestRealText, HardValuesAsThePlainForm) {
  std::vector<Real6> values;
  // Every exponent: each end of its binade, and a value inside. The power of two has the
  // narrower lower half-interval, and from 2^-1 down its exact value can lie halfway between
  // two shortest decimals (2^-19 = 1.9073486328125E-6: the even ...812E-18 is written).
  for (int e = 1; e <= 255; ++e) {
    for (const std::uint64_t f : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{2},
                                  std::uint64_t{0x2AAAAAAAAA}, std::uint64_t{0x4CCCCCCCCD},
                                  kReal6Hidden - 2, kReal6Hidden - 1}) {
      values.push_back(PackReal6({false, e, kReal6Hidden | f}));
    }
  }
  // Each decade's boundary and the values a few units on either side, and values read from
  // short texts: their shortest text is a few digits, one of several in a wide interval.
  static const char* const kShort[] = {"1", "1.5", "2", "3", "5", "9", "9.5", "0.1", "0.2", "0.3",
                                       "0.7", "1.25", "6.25", "1.024", "4.096", "8.192", "1.7",
                                       "2.9387358771", "1.7014118346", "1.23456789012",
                                       "9.99999999999", "9.999999999999", "1.00000000001",
                                       "5.754699609675704"};
  for (int k = -38; k <= 38; ++k) {
    for (const char* m : kShort) {
      const RealParse r = TextToReal(std::string(m) + "E" + std::to_string(k));
      if (r.error_pos == 0 && r.value.bytes[0] != 0) AddAround(values, r.value, 3);
    }
  }
  // The largest and the smallest values and their neighbours; texts whose fixed and E-forms
  // are equally long ("0.0015" and "1.5E-3"); integers of many digits.
  AddAround(values, PackReal6({false, 255, 2 * kReal6Hidden - 1}), 4);
  AddAround(values, PackReal6({false, 1, kReal6Hidden}), 4);
  for (const char* t : {"0.0015", "0.00015", "0.015", "0.0012345", "1E5", "1E4", "100000",
                        "123456789012", "1099511627776", "1125899906842624", "0.5", "0.25",
                        "1E-38", "1E38", "1.7E38", "3E-39"}) {
    const RealParse r = TextToReal(t);
    ASSERT_EQ(r.error_pos, 0) << t;
    AddAround(values, r.value, 2);
  }
  ExpectAsTheReference(values);
}

// Random words of every exponent; millions of them with VAMRO_SOAK.
TEST(ShortestRealText, RandomValuesAsThePlainForm) {
  std::mt19937_64 rng(26);
  const int count = std::getenv("VAMRO_SOAK") != nullptr ? 20000000 : 200000;
  std::vector<Real6> values;
  values.reserve(4096);
  for (int i = 0; i < count; ++i) {
    Real6 x = Real6FromWord(rng());
    if (x.bytes[0] == 0) x.bytes[0] = 1;
    values.push_back(x);
    if (values.size() == values.capacity()) {
      ExpectAsTheReference(values);
      if (HasFatalFailure()) return;
      values.clear();
    }
  }
  ExpectAsTheReference(values);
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
