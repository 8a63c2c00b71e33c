#include "reference/number_text_reference.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "util/big_integer.h"
#include "util/exact_scanner.h"
#include "util/power_tables.h"
#include "util/real6.h"
#include "util/real_forms.h"

namespace vamro {
namespace {

using namespace number_internal;
using std::uint64_t;

// a += b, the sum within the limbs.
void Add(Big& a, const Big& b) {
  uint64_t carry = 0;
  for (std::size_t i = 0; i < Big::kLimbs; ++i) {
    const Uint128 t = static_cast<Uint128>(a.limb[i]) + b.limb[i] + carry;
    a.limb[i] = static_cast<uint64_t>(t);
    carry = static_cast<uint64_t>(t >> 64);
  }
}

// floor(num / den) for a quotient below 2^64, by shift and subtract; den * 2^63 must fit.
uint64_t SmallQuotient(Big num, const Big& den) {
  uint64_t q = 0;
  for (int i = 63; i >= 0; --i) {
    Big shifted = den;
    ShiftLeft(shifted, i);
    if (Compare(num, shifted) >= 0) {
      Subtract(num, shifted);
      q |= uint64_t{1} << i;
    }
  }
  return q;
}

// The exact value K * 2^q divided by 10^p and rounded to a whole number, halves away from
// zero, by plain long arithmetic: floor((2n + d) / 2d) for the value n / d. Every operand
// fits the limbs: n reaches K * 10^49 or K * 2^87, d 2^168 or 10^37, and the quotient is
// below 2^64.
uint64_t RoundScaledExact(uint64_t significand, int q, int p) {
  Big num = BigFrom(significand);
  Big den = BigFrom(1);
  if (q >= 0)
    ShiftLeft(num, q);
  else
    ShiftLeft(den, -q);
  if (p >= 0)
    MulPow10(den, p);
  else
    MulPow10(num, -p);
  ShiftLeft(num, 1);
  Add(num, den);
  ShiftLeft(den, 1);
  return SmallQuotient(num, den);
}

// The reference writer: digit by digit from the exactly rounded value.
struct ReferenceWriter {
  // The fixed form with `decimals` (0..11) decimal places, unpadded. Returns the length.
  static int Fixed(const Real6Parts& x, int decimals, char* out) {
    uint64_t r = 0;
    int p = -decimals;  // r counts units of 10^p
    if (x.exponent != 0) {
      // At most 11 significant digits, and no more decimals than asked for.
      p = std::max(-decimals, DecimalExponent(x) - 10);
      r = RoundScaledExact(x.significand, x.exponent - 168, p);
    }
    char digit_room[24];
    char* const digits_end = digit_room + sizeof digit_room;
    const char* digits = WriteDigitsBackward(r, digits_end);
    const int n = static_cast<int>(digits_end - digits);
    char* o = out;
    if (x.negative) *o++ = '-';
    if (p >= 0) {
      std::memcpy(o, digits, static_cast<std::size_t>(n));
      o += n;
      if (r != 0) {
        std::memset(o, '0', static_cast<std::size_t>(p));
        o += p;
      }
      if (decimals > 0) {
        *o++ = '.';
        std::memset(o, '0', static_cast<std::size_t>(decimals));
        o += decimals;
      }
    } else {
      const int places = -p;  // 1..decimals of them held by r
      if (n > places) {
        std::memcpy(o, digits, static_cast<std::size_t>(n - places));
        o += n - places;
        *o++ = '.';
        std::memcpy(o, digits + (n - places), static_cast<std::size_t>(places));
        o += places;
      } else {
        *o++ = '0';
        *o++ = '.';
        std::memset(o, '0', static_cast<std::size_t>(places - n));
        o += places - n;
        std::memcpy(o, digits, static_cast<std::size_t>(n));
        o += n;
      }
      std::memset(o, '0', static_cast<std::size_t>(decimals - places));
      o += decimals - places;
    }
    return static_cast<int>(o - out);
  }

  // The fixed text with 11 decimals, then trailing zeros and a trailing point removed.
  static int Compact(const Real6Parts& x, char* out) {
    int n = Fixed(x, 11, out);
    while (out[n - 1] == '0') --n;  // stops at the point at the latest
    if (out[n - 1] == '.') --n;
    return n;
  }

  // The scientific form with `digits` (2..11) significant digits: sign or blank, d.ddd,
  // "E", sign, two exponent digits. Returns the length, digits + 6.
  [[gnu::noinline]] static int Scientific(const Real6Parts& x, int digits, char* out) {
    uint64_t r = 0;
    int e = 0;
    if (x.exponent != 0) {
      e = DecimalExponent(x);
      r = RoundScaledExact(x.significand, x.exponent - 168, e - digits + 1);
      // A carry out of the first digit: 9.99... becomes 1.00... one place further up.
      if (r == kPow10U64[static_cast<std::size_t>(digits)]) {
        r = kPow10U64[static_cast<std::size_t>(digits - 1)];
        ++e;
      }
    }
    char digit_room[24];
    char* const digits_end = digit_room + sizeof digit_room;
    char* first = WriteDigitsBackward(r, digits_end);
    while (digits_end - first < digits) *--first = '0';  // zero: all digits "0"
    char* o = out;
    *o++ = x.negative ? '-' : ' ';
    *o++ = first[0];
    *o++ = '.';
    std::memcpy(o, first + 1, static_cast<std::size_t>(digits - 1));
    o += digits - 1;
    *o++ = 'E';
    *o++ = e < 0 ? '-' : '+';
    const int magnitude = e < 0 ? -e : e;
    *o++ = static_cast<char>('0' + magnitude / 10);
    *o++ = static_cast<char>('0' + magnitude % 10);
    return static_cast<int>(o - out);
  }
};

}  // namespace

RealParse TextToRealExact(std::string_view text) {
  const RealScan scan = ScanExact(text.data(), text.data() + text.size());
  if (scan.valid && scan.stop == text.size()) return {Real6FromWord(scan.value), 0};
  return {{}, ErrorPosition(scan.stop)};
}

std::string RealToTextReference(const Real6& x, int width, int decimals) {
  char scratch[kScratch];
  return PaddedString(RealText<ReferenceWriter>(x, width, decimals, scratch));
}

std::string FormatRealReference(const Real6& x, int width, int decimals) {
  char scratch[kScratch];
  return PaddedString(FormattedText<ReferenceWriter>(x, width, decimals, scratch));
}

}  // namespace vamro
