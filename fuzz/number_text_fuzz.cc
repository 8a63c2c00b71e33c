// Fuzz target: the number readers TextToReal, TextToInteger and both forms of NextNumber on
// any text. Checks that TextToReal agrees with its plain form TextToRealExact; the error
// position and the zero of a failed text; a decimal text against the C library's reading
// (the nearest Real6, one unit of the last bit allowed); an integer text against its value
// read as a real and written back; and that NextNumber always takes something off a
// non-empty text, leaves a suffix of it, and gives the same numbers in both of its forms.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "reference/number_text_reference.h"
#include "util/number_text.h"
#include "util/real6.h"

namespace vamro {
namespace {

bool IsZero(const Real6& r) { return r == kReal6Zero; }

std::string_view SkipBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

// A valid real text without "$" is a text strtod reads too (apart from "." forms without a
// digit); the result must be the Real6 nearest to it, or one a unit of the last bit away.
void CheckRealAgainstStrtod(std::string_view text, const Real6& value) {
  const std::string body(SkipBlanks(text));
  if (body.find('$') != std::string::npos) return;
  if (body.find_first_of("0123456789") == std::string::npos) {
    FUZZ_CHECK(IsZero(value));  // «.», «-.», «+.e5»: no digit, the value 0
    return;
  }
  char* end = nullptr;
  const double expected = std::strtod(body.c_str(), &end);
  if (end != body.c_str() + body.size()) return;
  const double got = Real6ToDouble(value);
  const double smallest = std::ldexp(1.0, -128);
  if (IsZero(value)) {
    FUZZ_CHECK(std::fabs(expected) < smallest);
    return;
  }
  FUZZ_CHECK(std::isfinite(expected));
  FUZZ_CHECK(std::signbit(got) == std::signbit(expected));
  FUZZ_CHECK(std::fabs(got - expected) <= std::fabs(expected) * std::ldexp(1.0, -39));
}

void CheckTextToReal(std::string_view text) {
  const RealParse r = TextToReal(text);
  // The fast paths agree with the plain reading on every text.
  const RealParse exact = TextToRealExact(text);
  FUZZ_CHECK(r.error_pos == exact.error_pos && r.value == exact.value);
  FUZZ_CHECK(r.error_pos >= 0 && static_cast<std::size_t>(r.error_pos) <= text.size() + 1);
  if (r.error_pos != 0) {
    FUZZ_CHECK(IsZero(r.value));
    return;
  }
  FUZZ_CHECK(r.value.bytes[0] != 0 || IsZero(r.value));  // a zero is six zero bytes
  CheckRealAgainstStrtod(text, r.value);
}

void CheckTextToInteger(std::string_view text) {
  const IntParse r = TextToInteger(text);
  FUZZ_CHECK(r.error_pos >= 0 && static_cast<std::size_t>(r.error_pos) <= text.size() + 1);
  if (r.error_pos != 0) {
    FUZZ_CHECK(r.value == 0);
    return;
  }
  // Written and read back it is the same integer; -2147483648, which only the hexadecimal
  // pattern $80000000 reaches, has no decimal integer text.
  const IntParse back = TextToInteger(IntegerToText(r.value, 0));
  if (r.value != INT32_MIN) FUZZ_CHECK(back.error_pos == 0 && back.value == r.value);
  if (r.value == INT32_MIN) FUZZ_CHECK(back.error_pos != 0);
  std::string_view body = SkipBlanks(text);
  if (body.find('$') != std::string_view::npos) return;
  // A decimal integer text is a real text of the same value, and its magnitude is at most
  // 2147483647.
  const RealParse real = TextToReal(text);
  FUZZ_CHECK(real.error_pos == 0 && Real6ToDouble(real.value) == static_cast<double>(r.value));
  bool negative = false;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  std::int64_t magnitude = 0;
  const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), magnitude);
  FUZZ_CHECK(ec == std::errc() && end == body.data() + body.size());
  FUZZ_CHECK(magnitude <= 2147483647);
  FUZZ_CHECK(r.value == (negative ? -magnitude : magnitude));
}

struct Token {
  bool ok;
  Real6 value;
  bool operator==(const Token&) const = default;
};

// NextNumber on a view: every call takes at least one character off a non-empty text (an
// all-blank text is taken whole), the rest is a suffix of the text, and a number is the
// value of the token that was taken.
std::vector<Token> TokensOfView(std::string_view line) {
  std::vector<Token> tokens;
  std::string_view s = line;
  while (!s.empty()) {
    const std::string_view before = s;
    Real6 x{{1, 2, 3, 4, 5, 6}};
    const bool ok = NextNumber(s, x);
    FUZZ_CHECK(s.size() < before.size());
    FUZZ_CHECK(s.data() + s.size() == before.data() + before.size());
    if (!ok) {
      FUZZ_CHECK(IsZero(x));
    } else {
      std::string_view taken = before.substr(0, before.size() - s.size());
      while (!taken.empty() && taken.back() == ' ') taken.remove_suffix(1);
      const RealParse token = TextToReal(taken);
      FUZZ_CHECK(token.error_pos == 0 && token.value == x);
    }
    tokens.push_back({ok, x});
  }
  Real6 x{{1, 2, 3, 4, 5, 6}};
  FUZZ_CHECK(!NextNumber(s, x) && IsZero(x) && s.empty());
  return tokens;
}

// NextNumber on a string (a line of at most 255 characters) yields the same tokens.
std::vector<Token> TokensOfString(std::string_view line, std::size_t limit) {
  std::vector<Token> tokens;
  std::string s(line);
  while (!s.empty() && tokens.size() <= limit) {
    Real6 x;
    const bool ok = NextNumber(s, x);
    if (!ok) FUZZ_CHECK(IsZero(x));
    FUZZ_CHECK(s.size() <= 255);
    tokens.push_back({ok, x});
  }
  return tokens;
}

}  // namespace
}  // namespace vamro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vamro;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckTextToReal(text);
  CheckTextToInteger(text);
  const std::vector<Token> tokens = TokensOfView(text);
  if (text.size() <= 255) FUZZ_CHECK(TokensOfString(text, tokens.size()) == tokens);
  return 0;
}
