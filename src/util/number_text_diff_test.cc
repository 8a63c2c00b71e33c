// The fast readers and writers against the exact reader and the reference writer, on random
// and adversarial inputs: texts of every form (11 to 25 digits, halfway points between
// neighbouring values, extreme exponents and scales, invalid texts) and bit patterns in every
// width and number of decimals.
//
// The seeds are fixed. VAMRO_DIFF_COUNT sets the number of cases per test (default 20000),
// e.g. VAMRO_DIFF_COUNT=5000000 ./build/util_tests --gtest_filter='NumberTextDiff.*'
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "reference/number_text_reference.h"
#include "util/number_text.h"
#include "util/real6.h"

namespace vamro {
namespace {

__extension__ typedef unsigned __int128 Uint128;

long Count() {
  const char* text = std::getenv("VAMRO_DIFF_COUNT");
  const long n = text != nullptr ? std::atol(text) : 0;
  return n > 0 ? n : 20000;
}

std::string Hex(const Real6& x) {
  char text[20];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X%02X%02X", x.bytes[0], x.bytes[1], x.bytes[2],
                x.bytes[3], x.bytes[4], x.bytes[5]);
  return text;
}

std::string Decimal(Uint128 v) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  } while (v != 0);
  return digits;
}

void ExpectSameReading(std::string_view text) {
  const RealParse fast = TextToReal(text);
  const RealParse exact = TextToRealExact(text);
  ASSERT_EQ(fast.error_pos, exact.error_pos) << "«" << text << "»";
  ASSERT_EQ(Hex(fast.value), Hex(exact.value)) << "«" << text << "»";
}

// NextNumber by its rule, from the exact reader: the error position P of the text with a
// blank appended, the value of the first P - 1 characters, then the token and blanks
// skipped.
void ExpectSameCut(std::string_view line) {
  const std::string padded = std::string(line) + ' ';
  const RealParse whole = TextToRealExact(padded);
  const std::size_t stop = static_cast<std::size_t>(whole.error_pos) - 1;
  const RealParse taken = TextToRealExact(std::string_view(padded).substr(0, stop));
  const bool ok = taken.error_pos == 0;
  std::size_t p = stop;
  if (!ok)
    while (p < padded.size() && padded[p] != ' ') ++p;
  while (p < padded.size() && padded[p] == ' ') ++p;
  const std::size_t rest = p >= line.size() ? 0 : line.size() - p;

  std::string_view s = line;
  Real6 x;
  ASSERT_EQ(NextNumber(s, x), ok) << "«" << line << "»";
  ASSERT_EQ(Hex(x), Hex(taken.value)) << "«" << line << "»";
  ASSERT_EQ(s.size(), rest) << "«" << line << "»";
}

class TextMaker {
 public:
  explicit TextMaker(std::uint64_t seed) : rng_(seed) {}

  int Below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }

  std::string Digits(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + Below(10));
    return s;
  }

  // A text of any form: blanks, sign, integer and fraction digits, exponent, trailing
  // characters, with now and then a character out of place.
  std::string AnyForm() {
    static constexpr std::string_view kOdd = " +-.eE$x,\t9A0";
    std::string s(static_cast<std::size_t>(Below(4) == 0 ? Below(3) : 0), ' ');
    if (Below(3) == 0) s += Below(2) == 0 ? '-' : '+';
    const int length = Below(5) == 0 ? Below(30) : Below(12);
    int integer = Below(length + 1);
    if (Below(6) == 0) s += std::string(static_cast<std::size_t>(Below(20)), '0');
    s += Digits(integer);
    if (Below(3) != 0) s += '.' + Digits(length - integer);
    if (Below(3) == 0) {
      s += Below(2) == 0 ? 'E' : 'e';
      if (Below(2) == 0) s += Below(2) == 0 ? '-' : '+';
      if (Below(5) == 0) {
        s += '$';
        static constexpr std::string_view kHex = "0123456789ABCDEFabcdef";
        for (int i = Below(4); i > 0; --i) s += kHex[static_cast<std::size_t>(Below(22))];
      } else {
        s += Below(4) == 0 ? Digits(Below(5)) : std::to_string(Below(80));
      }
    }
    if (Below(8) == 0)
      s.insert(static_cast<std::size_t>(Below(static_cast<int>(s.size()) + 1)), 1,
               kOdd[static_cast<std::size_t>(Below(static_cast<int>(kOdd.size())))]);
    if (Below(4) == 0) s += Below(2) == 0 ? " 5" : "x";
    return s;
  }

  // d.ddd...E+xx with 11 to 25 significant digits, over the whole range and beyond it.
  std::string LongScientific() {
    const int digits = 11 + Below(15);
    std::string s = std::string(1, static_cast<char>('1' + Below(9))) + '.' + Digits(digits - 1);
    const int exponent = Below(90) - 45;
    return s + 'E' + (exponent < 0 ? '-' : '+') + std::to_string(std::abs(exponent));
  }

  // A halfway point between two neighbouring Real6 values, exactly, as an integer times a
  // power of ten: (2K + 1) * 2^e with e of -30..40, or that text with its last digit changed
  // by one either way. `away`, when given, is set to the neighbour of larger magnitude for
  // an exact halfway point, else to six zero bytes.
  std::string Halfway(Real6* away = nullptr) {
    const std::uint64_t odd =
        (std::uint64_t{1} << 40) | (rng_() & ((std::uint64_t{1} << 40) - 1)) | 1;
    const int e = Below(71) - 30;
    std::string text;
    if (e >= 0) {
      text = Decimal(static_cast<Uint128>(odd) << e);
    } else {
      Uint128 v = odd;
      for (int i = 0; i < -e; ++i) v *= 5;
      text = Decimal(v) + "E-" + std::to_string(-e);
    }
    const bool negative = Below(2) == 0;
    if (away != nullptr) {
      *away = {};
      const bool in_range =
          DoubleToReal6(std::ldexp(static_cast<double>(odd + 1), e) * (negative ? -1 : 1), *away);
      EXPECT_TRUE(in_range);
    }
    if (Below(3) == 0) {
      if (away != nullptr) *away = {};
      const std::size_t last =
          text.find('E') == std::string::npos ? text.size() - 1 : text.find('E') - 1;
      char& c = text[last];
      c = c == '9' ? '8' : (c == '0' ? '1' : static_cast<char>(c + (Below(2) == 0 ? 1 : -1)));
    }
    return (negative ? "-" : "") + text;
  }

  // The edges of the range and of the scale.
  std::string Extreme() {
    switch (Below(6)) {
      case 0: return "1.701411834" + Digits(Below(8)) + "E38";
      case 1: return "2.93873587" + Digits(Below(10)) + "E-39";
      case 2: return "1.4693679" + Digits(Below(10)) + "E-39";  // half the smallest
      case 3: return Digits(1 + Below(19)) + "E" + std::to_string(Below(39));
      case 4: return "0." + Digits(Below(25)) + "E-" + std::to_string(40 + Below(30));
      default:
        return Digits(Below(6)) + "." + Digits(Below(19)) + "E-" + std::to_string(50 + Below(14));
    }
  }

  Real6 AnyValue() {
    const std::uint64_t bits = rng_();
    Real6Parts p{(bits >> 63) != 0, Below(12) == 0 ? 0 : 1 + Below(255),
                 kReal6Hidden | (bits & (kReal6Hidden - 1))};
    if (p.exponent == 0) p = {};
    return PackReal6(p);
  }

  // Values that lie close to a rounding point of the decimal writers: the nearest Real6 to a
  // text with 12 digits ending in 5, or to a power of ten, and its neighbours.
  Real6 NearRoundingPoint() {
    std::string text;
    if (Below(2) == 0) {
      text = std::string(1, static_cast<char>('1' + Below(9))) + '.' + Digits(10) + "5E" +
             std::to_string(Below(76) - 38);
    } else {
      text = (Below(2) == 0 ? "1E" : "9.99999999999E") + std::to_string(Below(76) - 38);
    }
    Real6Parts p = SplitReal6(TextToRealExact(text).value);
    if (p.exponent == 0) return {};
    const int step = Below(3) - 1;
    if (step > 0 && p.significand + 1 < (std::uint64_t{1} << 40)) ++p.significand;
    if (step < 0 && p.significand > kReal6Hidden) --p.significand;
    if (Below(2) == 0) p.negative = true;
    return PackReal6(p);
  }

 private:
  std::mt19937_64 rng_;
};

TEST(NumberTextDiff, ReadingAgreesWithTheExactReader) {
  TextMaker make(20241);
  for (long i = 0; i < Count(); ++i) {
    ExpectSameReading(make.AnyForm());
    ExpectSameReading(make.LongScientific());
    ExpectSameReading(make.Halfway());
    ExpectSameReading(make.Extreme());
  }
}

TEST(NumberTextDiff, HalfwayTextsRoundAwayFromZero) {
  TextMaker make(77);
  for (long i = 0; i < Count(); ++i) {
    Real6 away;
    const std::string text = make.Halfway(&away);
    const Real6 fast = TextToReal(text).value;
    ASSERT_EQ(Hex(fast), Hex(TextToRealExact(text).value)) << text;
    if (away != kReal6Zero) {
      ASSERT_EQ(Hex(fast), Hex(away)) << text;
    }
  }
  // Texts of 14 to 16 digits a few units of a double's last place from a halfway point,
  // where a product by an inexact power of ten must not decide.
  std::mt19937_64 rng(5150);
  for (long i = 0; i < Count(); ++i) {
    const std::uint64_t odd =
        (std::uint64_t{1} << 40) | (rng() & ((std::uint64_t{1} << 40) - 1)) | 1;
    const double midpoint = std::ldexp(static_cast<double>(odd), static_cast<int>(rng() % 60) - 60);
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", 13 + static_cast<int>(rng() % 3), midpoint);
    ASSERT_EQ(Hex(TextToReal(text).value), Hex(TextToRealExact(text).value)) << text;
  }
  // 2^40 + 1 lies halfway between 2^40 and 2^40 + 2; 797982499423E-14 just below a halfway
  // point that a double rounds onto.
  EXPECT_EQ(Hex(TextToReal("1099511627777").value), Hex(TextToRealExact("1099511627777").value));
  EXPECT_EQ(Hex(TextToReal("797982499423E-14").value),
            Hex(TextToRealExact("797982499423E-14").value));
}

TEST(NumberTextDiff, CuttingAgreesWithTheRule) {
  TextMaker make(4242);
  for (long i = 0; i < Count(); ++i) {
    std::string line;
    for (int n = make.Below(4); n >= 0; --n)
      line += std::string(static_cast<std::size_t>(make.Below(3)), ' ') + make.AnyForm();
    ExpectSameCut(line);
  }
}

// NextNumbers against NextNumber one call after another, on lines long enough for its
// blank masks: mostly table values, now and then a text of any form, at every bound.
TEST(NumberTextDiff, TakingManyAgreesWithTakingOneAtATime) {
  TextMaker make(6060);
  for (long i = 0; i < Count() / 20; ++i) {
    std::string line;
    for (int n = 10 + make.Below(60); n >= 0; --n) {
      line += std::string(static_cast<std::size_t>(make.Below(4)), ' ');
      if (make.Below(40) == 0) {
        line += make.AnyForm();
      } else {
        if (make.Below(2) == 0) line += '-';
        line += make.Digits(1 + make.Below(7)) + '.' + make.Digits(make.Below(8));
        if (make.Below(10) == 0) line += "E" + std::to_string(make.Below(30));
      }
    }
    const std::size_t max = make.Below(3) == 0 ? static_cast<std::size_t>(make.Below(30)) : 1000;
    std::vector<Real6> many(max);
    std::string_view rest_many = line;
    const NumbersTaken taken = NextNumbers(rest_many, many.data(), max);

    std::string_view rest = line;
    std::size_t count = 0;
    bool failed = false;
    for (;;) {
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
      if (rest.empty() || count == max) break;
      Real6 x;
      if (!NextNumber(rest, x)) {
        failed = true;
        break;
      }
      ASSERT_LT(count, taken.count) << "«" << line << "»";
      ASSERT_EQ(Hex(many[count]), Hex(x)) << count << " «" << line << "»";
      ++count;
    }
    ASSERT_EQ(taken.count, count) << "«" << line << "»";
    ASSERT_EQ(taken.failed, failed) << "«" << line << "»";
    ASSERT_EQ(rest_many.size(), rest.size()) << "«" << line << "»";
  }
}

// A row written at once against each value by the reference writer, in the default format
// and its neighbours, on values of every size and those the fast row path takes.
TEST(NumberTextDiff, WritingARowAgreesWithTheReference) {
  TextMaker make(3141);
  std::mt19937_64 rng(2718);
  for (long i = 0; i < Count() / 20; ++i) {
    std::vector<Real6> row(static_cast<std::size_t>(1 + make.Below(40)));
    for (Real6& x : row) {
      switch (make.Below(3)) {
        case 0: x = make.AnyValue(); break;
        case 1: x = make.NearRoundingPoint(); break;
        default: {
          // A value of -1..10 decimal places in front of the point.
          const double v = std::ldexp(static_cast<double>(rng() >> 11), -53) *
                           std::pow(10.0, make.Below(13) - 1) * (make.Below(2) == 0 ? -1 : 1);
          DoubleToReal6(v, x);
        }
      }
    }
    const int width = make.Below(4) == 0 ? make.Below(30) : 15;
    const int decimals = make.Below(4) == 0 ? make.Below(14) - 2 : -1;
    const int gap = make.Below(3);
    std::string expected;
    for (const Real6& x : row)
      expected +=
          std::string(static_cast<std::size_t>(gap), ' ') + FormatRealReference(x, width, decimals);
    std::vector<char> room(row.size() * static_cast<std::size_t>(gap + kFormatRoom));
    const char* const end =
        WriteFormatRow(room.data(), row.data(), row.size(), width, decimals, gap);
    ASSERT_EQ(std::string(room.data(), static_cast<std::size_t>(end - room.data())), expected)
        << width << ":" << decimals;
  }
}

TEST(NumberTextDiff, WritingAgreesWithTheReferenceInEveryFormat) {
  TextMaker make(1987);
  const long count = Count();
  for (long i = 0; i < count; ++i) {
    const Real6 x = i % 2 == 0 ? make.AnyValue() : make.NearRoundingPoint();
    const int width = make.Below(10) == 0 ? 300 : make.Below(45) - 5;
    const int decimals = make.Below(50) - 4;
    ASSERT_EQ(FormatReal(x, width, decimals), FormatRealReference(x, width, decimals))
        << Hex(x) << " " << width << ":" << decimals;
    ASSERT_EQ(RealToText(x, width, decimals), RealToTextReference(x, width, decimals))
        << Hex(x) << " " << width << ":" << decimals;
    char room[kFormatRoom];
    const char* const end = WriteFormatReal(room, x, width, decimals);
    ASSERT_EQ(std::string(room, static_cast<std::size_t>(end - room)),
              FormatRealReference(x, width, decimals))
        << Hex(x) << " " << width << ":" << decimals;
  }
  // Every width and decimals on a few values of every size.
  for (int i = 0; i < 40; ++i) {
    const Real6 x = make.NearRoundingPoint();
    for (int width = -1; width <= 40; ++width)
      for (int decimals = -2; decimals <= 13; ++decimals)
        ASSERT_EQ(FormatReal(x, width, decimals), FormatRealReference(x, width, decimals))
            << Hex(x) << " " << width << ":" << decimals;
  }
}

}  // namespace
}  // namespace vamro
