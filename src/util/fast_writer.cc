// The writers of real number texts: the texts of RealToText and FormatReal from 128-bit
// integer rounding and eight digits at a time, with fixed-size copies into scratch room, and
// the commonest column texts of a row laid out in two steps.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "util/big_integer.h"
#include "util/number_text.h"
#include "util/power_tables.h"
#include "util/real6.h"
#include "util/real_forms.h"

namespace vamro {
namespace {

using namespace number_internal;
using std::uint64_t;

// The exact value K * 2^q (K the 40-bit significand) divided by 10^p and rounded to a whole
// number, halves away from zero. The callers take p from the exact power of ten E of the
// first digit, p = max(-decimals, E - 10) for the fixed form or E - digits + 1 for the
// scientific one, so the result has at most 12 digits, and these cases arise:
//  - q >= 0: the value is an integer of 2^39 or more, so E >= 11 and 1 <= p <= 37;
//  - q < 0, p <= 0: K * 10^-p is shifted right by -q; 10^-p reaches 10^49 for the smallest
//    values in 11 digits;
//  - q < 0, p > 0: the value lies below 2^40 and at or above 10^(p+1), so 2^-q * 10^p is
//    below 2^40 / 10.
[[gnu::noinline]] uint64_t RoundScaledRare(uint64_t significand, int q, int p) {
  if (q >= 0) {
    const Uint128 v = static_cast<Uint128>(significand) << q;
    const Uint128 d = kPow10U128[static_cast<std::size_t>(p)];
    return static_cast<uint64_t>((v + d / 2) / d);
  }
  const int s = -q;
  if (p <= 0) {
    // Halves away from zero: the first bit shifted out decides.
    const int m = -p;
    if (m <= 26) {  // significand * 10^26 < 2^127
      const Uint128 n = static_cast<Uint128>(significand) * kPow10U128[static_cast<std::size_t>(m)];
      if (s >= 128) return 0;
      return static_cast<uint64_t>(n >> s) + static_cast<uint64_t>((n >> (s - 1)) & 1);
    }
    Big n = BigFrom(significand);
    MulPow10(n, m);
    return BitsAt(n, s, 64) + BitsAt(n, s - 1, 1);
  }
  // floor(K / h + 1/2) with h = 2^s * 10^p.
  const uint64_t h = kPow10U64[static_cast<std::size_t>(p)] << s;
  return (2 * significand + h) / (2 * h);
}

// The common case inline: a value below 2^39 with p of -19..0, K * 10^-p below 2^104.
[[gnu::always_inline]] inline uint64_t RoundScaled(uint64_t significand, int q, int p) {
  if (q < 0 && q > -128 && p <= 0 && p >= -19) {
    const Uint128 n = static_cast<Uint128>(significand) * kPow10U64[static_cast<std::size_t>(-p)];
    const int s = -q;
    return static_cast<uint64_t>(n >> s) + static_cast<uint64_t>((n >> (s - 1)) & 1);
  }
  return RoundScaledRare(significand, q, p);
}

// The digits of a value below 10^16, eight bytes at a time: the text holds the 16 digits with
// leading zeros, then 16 "0"s, so that fixed-size copies out of it may run past the digits.
struct SixteenDigits {
  char text[32];
  int length;          // significant digits, 0 for the value 0
  int trailing_zeros;  // 16 for the value 0
};

// The digits of v < 10^8 as eight byte values 0..9, the first digit in the lowest byte:
// v splits into two halves of four digits in 32-bit lanes, each into two of two digits in
// 16-bit lanes, each into single digits in bytes. x * 10486 >> 20 is x / 100 for x < 10^4,
// x * 103 >> 10 is x / 10 for x < 100, and no lane's product reaches the next lane.
constexpr uint64_t EightDigitValues(uint32_t v) {
  const uint64_t fours = (v / 10000) | static_cast<uint64_t>(v % 10000) << 32;
  const uint64_t hundreds = ((fours * 10486) >> 20) & 0x0000007F0000007F;
  const uint64_t twos = hundreds | (fours - hundreds * 100) << 16;
  const uint64_t tens = ((twos * 103) >> 10) & 0x000F000F000F000F;
  return tens | (twos - tens * 10) << 8;
}

constexpr uint64_t kZeroBytes = 0x3030303030303030;

// Eight characters at `out`, the lowest byte of `text` first.
[[gnu::always_inline]] inline void Store8(char* out, uint64_t text) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &text, 8);
  } else {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<char>(static_cast<uint8_t>(text >> (8 * i)));
  }
}

[[gnu::always_inline]] inline void DigitsOf(uint64_t v, SixteenDigits& d) {
  const uint64_t high = EightDigitValues(static_cast<uint32_t>(v / 100000000));
  const uint64_t low = EightDigitValues(static_cast<uint32_t>(v % 100000000));
  Store8(d.text, high + kZeroBytes);
  Store8(d.text + 8, low + kZeroBytes);
  std::memset(d.text + 16, '0', 16);
  // The first digit is the lowest byte of each word.
  const int leading =
      high != 0 ? std::countr_zero(high) / 8 : (low != 0 ? 8 + std::countr_zero(low) / 8 : 16);
  d.length = 16 - leading;
  d.trailing_zeros =
      low != 0 ? std::countl_zero(low) / 8 : (high != 0 ? 8 + std::countl_zero(high) / 8 : 16);
}

// The writer of every text: the same texts as the reference, from 128-bit integer rounding
// and eight digits at a time, with fixed-size copies into scratch room.
struct FastWriter {
  // The fixed form with `decimals` (0..11) decimal places, unpadded; `compact` drops the
  // trailing zeros of the decimals and then a trailing point. Returns the length.
  [[gnu::always_inline]] static int Fixed(const Real6Parts& x, int decimals, bool compact,
                                          char* out) {
    uint64_t r = 0;
    int p = -decimals;  // r counts units of 10^p
    if (x.exponent != 0) {
      p = std::max(-decimals, DecimalExponentByTable(x) - 10);
      r = RoundScaled(x.significand, x.exponent - 168, p);
    }
    SixteenDigits d;
    DigitsOf(r, d);
    char* o = out;
    *o = '-';
    o += x.negative ? 1 : 0;
    if (p >= 0) {  // a whole number: its digits, then p zeros unless it is 0
      if (r == 0) {
        *o++ = '0';
      } else {
        std::memcpy(o, d.text + 16 - d.length, 16);
        o += d.length;
        std::memset(o, '0', static_cast<std::size_t>(p));
        o += p;
      }
      if (!compact && decimals > 0) {
        *o++ = '.';
        std::memset(o, '0', static_cast<std::size_t>(decimals));
        o += decimals;
      }
      return static_cast<int>(o - out);
    }
    const int places = -p;  // 1..decimals of them held by r
    if (d.length > places) {
      const int whole = d.length - places;
      std::memcpy(o, d.text + 16 - d.length, 16);
      o += whole;
      const int fraction = compact ? places - std::min(d.trailing_zeros, places) : decimals;
      if (fraction == 0) return static_cast<int>(o - out);
      *o = '.';
      std::memcpy(o + 1, d.text + 16 - places, 16);  // the places, then zeros
      return static_cast<int>(o + 1 + fraction - out);
    }
    if (compact && r == 0) {
      *o++ = '0';
      return static_cast<int>(o - out);
    }
    o[0] = '0';
    o[1] = '.';
    std::memcpy(o + 2, d.text + 16 - places, 16);  // leading zeros, digits, then zeros
    const int fraction = compact ? places - d.trailing_zeros : decimals;
    return static_cast<int>(o + 2 + fraction - out);
  }
  static int Fixed(const Real6Parts& x, int decimals, char* out) {
    return Fixed(x, decimals, false, out);
  }
  static int Compact(const Real6Parts& x, char* out) { return Fixed(x, 11, true, out); }

  [[gnu::noinline]] static int Scientific(const Real6Parts& x, int digits, char* out) {
    uint64_t r = 0;
    int e = 0;
    if (x.exponent != 0) {
      e = DecimalExponentByTable(x);
      r = RoundScaled(x.significand, x.exponent - 168, e - digits + 1);
      if (r == kPow10U64[static_cast<std::size_t>(digits)]) {
        r = kPow10U64[static_cast<std::size_t>(digits - 1)];
        ++e;
      }
    }
    SixteenDigits d;
    DigitsOf(r, d);
    const char* const first = d.text + 16 - digits;
    out[0] = x.negative ? '-' : ' ';
    out[1] = first[0];
    out[2] = '.';
    std::memcpy(out + 3, first + 1, 16);
    char* const o = out + 2 + digits;
    o[0] = 'E';
    o[1] = e < 0 ? '-' : '+';
    const auto pair = static_cast<std::size_t>(e < 0 ? -e : e) * 2;
    o[2] = kDigitPairs[pair];
    o[3] = kDigitPairs[pair + 1];
    return digits + 6;
  }
};

// The compact text of the commonest values, fast: those whose first digit lies at 10^-1 ..
// 10^10, which the fixed form with 11 decimals writes with 11 significant digits (at most
// 14 characters). The same text as FastWriter::Compact, in two steps, so that a row of
// values can take the first step for all of them before the texts are laid out.
// SplitReal6 from one load of the six bytes.
[[gnu::always_inline]] inline Real6Parts SplitWord(const Real6& r) {
  if constexpr (std::endian::native == std::endian::little) {
    uint32_t low;
    uint16_t high;
    std::memcpy(&low, r.bytes.data(), 4);
    std::memcpy(&high, r.bytes.data() + 4, 2);
    const uint64_t w = low | static_cast<uint64_t>(high) << 32;
    const int exponent = static_cast<int>(w & 0xFF);
    if (exponent == 0) return {};
    return {(w >> 47) != 0, exponent, kReal6Hidden | ((w >> 8) & (kReal6Hidden - 1))};
  }
  return SplitReal6(r);
}

// The three digits of 0..999 as byte values, the first in the lowest byte.
constexpr std::array<uint32_t, 1000> kThreeDigitValues = [] {
  std::array<uint32_t, 1000> t{};
  for (uint32_t v = 0; v < 1000; ++v) t[v] = v / 100 | (v / 10 % 10) << 8 | (v % 10) << 16;
  return t;
}();

struct CommonDigits {
  uint64_t high_values;  // the first three digits as byte values, in bytes 5..7
  uint64_t low_values;   // the other eight
  int exponent;          // the power of ten of the first digit, -1..10
  bool negative;
};

// The digits, or false for every other value (zero, a rounding that carries into a 12th
// digit), which the general writer takes.
[[gnu::always_inline]] inline bool CommonDigitsOf(const Real6Parts& x, CommonDigits& d) {
  if (x.exponent == 0) return false;
  const int e = DecimalExponentByTable(x);
  if (e < -1 || e > 10) return false;
  // r = the value in units of 10^(e - 10), rounded, halves away from zero: 11 digits. The
  // value lies in [10^-1, 10^11), so it is K * 2^-s with s of 3..43.
  const int s = 168 - x.exponent;
  const Uint128 n =
      static_cast<Uint128>(x.significand) * kPow10U64[static_cast<std::size_t>(10 - e)];
  const uint64_t r = static_cast<uint64_t>(n >> s) + static_cast<uint64_t>((n >> (s - 1)) & 1);
  if (r >= kPow10U64[11]) return false;
  d.high_values = static_cast<uint64_t>(kThreeDigitValues[r / 100000000]) << 40;  // 100..999
  d.low_values = EightDigitValues(static_cast<uint32_t>(r % 100000000));
  d.exponent = e;
  d.negative = x.negative;
  return true;
}

// Lays out the text of CommonDigitsOf at `out` (with 32 characters of room); returns its end.
[[gnu::always_inline]] inline char* CommonText(const CommonDigits& d, char* out) {
  // The 11 digits as text in two words, the first digit in the lowest byte, built in
  // registers so that no store is read back.
  const uint64_t high = d.high_values + kZeroBytes;
  const uint64_t low = d.low_values + kZeroBytes;
  const uint64_t first8 = (high >> 40) | (low << 24);
  const uint64_t last3 = low >> 40;
  // Zero digits are zero bytes; the last digit is the highest byte.
  const int trailing_zeros = d.low_values != 0 ? std::countl_zero(d.low_values) / 8
                                               : 8 + std::countl_zero(d.high_values) / 8;
  char* o = out;
  *o = '-';
  o += d.negative ? 1 : 0;
  if (d.exponent < 0) {  // 0.ddddddddddd
    o[0] = '0';
    o[1] = '.';
    Store8(o + 2, first8);
    Store8(o + 10, last3);
    return o + 2 + 11 - trailing_zeros;
  }
  // The point goes in behind `whole` digits: the bytes from there on move up by one.
  const int whole = d.exponent + 1;                    // 1..11
  const auto with_point = [](uint64_t word, int at) {  // at = 0..7
    const uint64_t front = (uint64_t{1} << (8 * at)) - 1;
    return (word & front) | (uint64_t{'.'} << (8 * at)) | ((word & ~front) << 8);
  };
  if (whole < 8) {
    Store8(o, with_point(first8, whole));
    Store8(o + 8, (first8 >> 56) | (last3 << 8));
  } else {
    Store8(o, first8);
    Store8(o + 8, with_point(last3, whole - 8));
  }
  const int fraction = 11 - whole - std::min(trailing_zeros, 11 - whole);
  return o + whole + (fraction == 0 ? 0 : 1 + fraction);
}

// Every common text is at most this long: "-", 11 digits and the point, or "-0." and 11.
constexpr int kCommonTextMax = 14;

}  // namespace

std::string RealToText(const Real6& x, int width, int decimals) {
  char scratch[kScratch];
  return PaddedString(RealText<FastWriter>(x, width, decimals, scratch));
}

std::string CompactReal(const Real6& x, int width, int decimals) {
  if (decimals >= 0) return RealToText(x, width, decimals);
  char scratch[kScratch];
  return std::string(scratch,
                     static_cast<std::size_t>(FastWriter::Compact(SplitReal6(x), scratch)));
}

std::string FormatReal(const Real6& x, int width, int decimals) {
  std::string out;
  AppendFormatReal(out, x, width, decimals);
  return out;
}

char* WriteFormatReal(char* out, const Real6& x, int width, int decimals) {
  static_assert(kFormatRoom >= kScratch + kMaxTextLength);
  if (decimals < 0 && width >= kCommonTextMax) {
    // The compact text stands unpadded when it fits the width.
    CommonDigits d;
    if (CommonDigitsOf(SplitWord(x), d)) return CommonText(d, out);
  }
  // The text is written in place; only a padded one moves behind its blanks.
  const Padded t = FormattedText<FastWriter>(x, width, decimals, out);
  if (t.pad == 0 && t.text == out) return out + t.length;
  std::memmove(out + t.pad, t.text, static_cast<std::size_t>(t.length));
  std::memset(out, ' ', static_cast<std::size_t>(t.pad));
  return out + t.pad + t.length;
}

char* WriteFormatRow(char* out, const Real6* values, std::size_t count, int width, int decimals,
                     int gap) {
  if (decimals >= 0 || width < kCommonTextMax) {
    for (std::size_t i = 0; i < count; ++i) {
      for (int g = 0; g < gap; ++g) *out++ = ' ';
      out = WriteFormatReal(out, values[i], width, decimals);
    }
    return out;
  }
  // A batch of values through the digits first: their work is independent, so it overlaps,
  // while the texts behind one another wait on each other's lengths.
  constexpr std::size_t kBatch = 16;
  CommonDigits digits[kBatch];
  bool common[kBatch];
  for (std::size_t start = 0; start < count; start += kBatch) {
    const std::size_t n = std::min(kBatch, count - start);
    for (std::size_t i = 0; i < n; ++i)
      common[i] = CommonDigitsOf(SplitWord(values[start + i]), digits[i]);
    for (std::size_t i = 0; i < n; ++i) {
      if (gap <= 8) {
        std::memcpy(out, "        ", 8);  // within the room of the text behind
        out += gap;
      } else {
        for (int g = 0; g < gap; ++g) *out++ = ' ';
      }
      out = common[i] ? CommonText(digits[i], out)
                      : WriteFormatReal(out, values[start + i], width, decimals);
    }
  }
  return out;
}

void AppendFormatReal(std::string& out, const Real6& x, int width, int decimals) {
  char room[kFormatRoom];
  out.append(room, static_cast<std::size_t>(WriteFormatReal(room, x, width, decimals) - room));
}

}  // namespace vamro
