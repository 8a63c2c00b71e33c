// The readers of real number texts on their fast paths: the common texts are scanned eight
// digits at a time and scaled by one exact double operation or 128-bit integers, and rows of
// numbers are cut into tokens 64 characters at a time. Every other text goes to the exact
// scanner, which these paths must agree with on every input.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "util/big_integer.h"
#include "util/char_blocks.h"
#include "util/exact_scanner.h"
#include "util/number_text.h"
#include "util/power_tables.h"
#include "util/real6.h"

namespace vamro {
namespace {

using namespace number_internal;
using std::uint64_t;

bool ScaleRare(uint64_t m, int scale, bool negative, uint64_t& out);

// M / 10^f for 0 < M < 2^53 and f = 0..7, rounded to the nearest Real6: one correctly
// rounded double division of exact operands, whose latency overlaps where many numbers are
// read at once. Rounding that double again to 40 bits is exact unless it lies on a 40-bit
// halfway point (the first dropped bit 1, the other twelve 0), where it may have rounded
// onto it from either side; those take the integer paths.
[[gnu::always_inline]] inline bool ScaleDown(uint64_t m, int f, bool negative, uint64_t& out) {
  const double d = static_cast<double>(m) / kPow10Double[static_cast<std::size_t>(f)];
  const uint64_t bits = std::bit_cast<uint64_t>(d);
  if ((bits & 0x1FFF) != 0x1000) {
    const uint64_t significand53 = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    return RoundToReal6(significand53 >> 12, static_cast<int>(bits >> 52) - 1063, negative, out);
  }
  return ScaleRare(m, -f, negative, out);
}

// M * 10^scale for M > 0 below 2^64 (up to 19 digits), rounded to the nearest Real6.
[[gnu::always_inline]] inline bool Scale(uint64_t m, int scale, bool negative, uint64_t& out) {
  if (scale >= -38 && scale <= 38) {
    // M normalized times the cut power: the 128-bit product lies at most M below the exact
    // one, so the exact product's high word is H or H + 1. The 41 leading bits that the
    // rounding takes are those of H unless H's bits below them are all ones (one text in
    // millions), where a carry could reach them; those take the integer paths below.
    const Pow10Word w = kPow10Words[static_cast<std::size_t>(scale + 38)];
    const int lz = std::countl_zero(m);
    const Uint128 product = static_cast<Uint128>(m << lz) * w.significand;
    const auto high = static_cast<uint64_t>(product >> 64);
    const int top = static_cast<int>(high >> 63);  // 1 when H has 64 bits, else 63
    const int drop = 22 + top;
    const uint64_t low_mask = (uint64_t{1} << drop) - 1;
    if ((high & low_mask) != low_mask)
      return RoundToReal6(high >> drop, drop + 64 - lz + w.binary_exponent, negative, out);
  }
  return ScaleRare(m, scale, negative, out);
}

// The other cases of Scale, by integers.
[[gnu::noinline]] bool ScaleRare(uint64_t m, int scale, bool negative, uint64_t& out) {
  if (scale >= 0 && scale <= 19)  // the exact product, below 2^128
    return PackRounded(static_cast<Uint128>(m) * kPow10U64[static_cast<std::size_t>(scale)], 0,
                       negative, out);
  if (scale < 0 && scale >= -26) {
    // m / 10^k with a dividend of 41 + bits(10^k) <= 128 bits: the floor of the quotient
    // holds at least the 41 bits that the rounding needs.
    const Uint128 den = kPow10U128[static_cast<std::size_t>(-scale)];
    const int shift = std::max(0, 41 + BitLength(den) - BitLength(static_cast<Uint128>(m)));
    return PackRounded((static_cast<Uint128>(m) << shift) / den, -shift, negative, out);
  }
  return ScaleExact(m, scale, negative, out);
}

// Takes the decimal digits from p on into m (m * 10 + digit each, modulo 2^64), eight at a
// time while eight characters remain. Returns the first character that is not a digit.
[[gnu::always_inline]] inline const char* TakeDigits(const char* p, const char* const end,
                                                     uint64_t& m) {
  if constexpr (std::endian::native == std::endian::little) {
    while (end - p >= 8) {
      const uint64_t values = LoadLittle64(p) ^ kAsciiZeros;
      const uint64_t non_digits = NonDigitBytes(values);
      if (non_digits == 0) {
        m = m * 100000000 + EightDigitsValue(values);
        p += 8;
        continue;
      }
      const int n = std::countr_zero(non_digits) / 8;
      // The n digits moved to the top bytes, zeros in front of them.
      if (n != 0)
        m = m * kPow10U64[static_cast<std::size_t>(n)] + EightDigitsValue(values << (64 - 8 * n));
      return p + n;
    }
  }
  for (; p != end && IsDigit(*p); ++p) m = m * 10 + static_cast<unsigned>(*p - '0');
  return p;
}

// The value of n (0..7) integer digits and f (0..7) fraction digits, each given as the digit
// values of a word from its first digit on: the digits that matter moved to the top bytes,
// up to eight of them in one word.
[[gnu::always_inline]] inline uint64_t PointNumberValue(uint64_t integer, int n, uint64_t fraction,
                                                        int f) {
  return n + f <= 8 ? EightDigitsValue((((integer << (56 - 8 * n)) << 8) >> (8 * f)) |
                                       ((fraction << (56 - 8 * f)) << 8))
                    : EightDigitsValue((integer << (56 - 8 * n)) << 8) *
                              kPow10U64[static_cast<std::size_t>(f)] +
                          EightDigitsValue((fraction << (56 - 8 * f)) << 8);
}

// The common texts, fast: blanks, a sign, at most 19 digits with or without a point, and an
// optional decimal exponent, the value in range. Gives the same scan as ScanExact, or false
// for every other text (a hexadecimal exponent, more digits, a text that is not a number or
// out of range), which the exact scan then reads.
[[gnu::always_inline]] inline bool ScanCommon(const char* const begin, const char* const end,
                                              RealScan& result) {
  const char* p = begin;
  while (p != end && *p == ' ') ++p;
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  if constexpr (std::endian::native == std::endian::little) {
    // The commonest shape, with sixteen characters to look at: up to seven digits, and a
    // point and up to seven more, not followed by an exponent. Two words, no loop.
    if (end - p >= 16) {
      const uint64_t integer = LoadLittle64(p) ^ kAsciiZeros;
      const int n = std::countr_zero(NonDigitBytes(integer)) / 8;  // 8 when there is no stop
      if (n < 8 && p[n] == '.') {
        const char* const fraction_start = p + n + 1;
        const uint64_t fraction = LoadLittle64(fraction_start) ^ kAsciiZeros;
        const int f = std::countr_zero(NonDigitBytes(fraction)) / 8;
        if (f < 8 && n + f > 0 && fraction_start[f] != 'E' && fraction_start[f] != 'e') {
          const uint64_t m = PointNumberValue(integer, n, fraction, f);
          result = {static_cast<std::size_t>(fraction_start + f - begin), true, {}};
          return m == 0 || Scale(m, -f, negative, result.value);
        }
      } else if (n > 0 && n < 8 && p[n] != 'E' && p[n] != 'e') {
        const uint64_t m = PointNumberValue(integer, n, 0, 0);
        result = {static_cast<std::size_t>(p + n - begin), true, {}};
        return m == 0 || Scale(m, 0, negative, result.value);
      }
    }
  }
  uint64_t m = 0;
  const char* const integer_start = p;
  p = TakeDigits(p, end, m);
  std::ptrdiff_t digits = p - integer_start;
  int fraction_digits = 0;
  if (p != end && *p == '.') {
    const char* const fraction_start = ++p;
    p = TakeDigits(p, end, m);
    fraction_digits = static_cast<int>(std::min<std::ptrdiff_t>(p - fraction_start, 20));
    digits += p - fraction_start;
  } else if (digits == 0) {
    return false;
  }
  if (digits > 19) return false;
  int exponent = 0;
  if (p != end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool exponent_negative = false;
    if (p != end && (*p == '+' || *p == '-')) exponent_negative = *p++ == '-';
    const char* const digits_start = p;
    for (; p != end && IsDigit(*p); ++p) {
      if (p - digits_start == 2) return false;  // a third digit: leading zeros or too large
      exponent = exponent * 10 + (*p - '0');
    }
    if (p == digits_start || exponent > 63) return false;
    if (exponent_negative) exponent = -exponent;
  }
  const int scale = exponent - fraction_digits;
  if (scale < -74 || scale > 38) return false;
  result = {static_cast<std::size_t>(p - begin), true, {}};
  return m == 0 || Scale(m, scale, negative, result.value);
}

RealScan ScanReal(const char* const begin, const char* const end) {
  RealScan result;
  if (ScanCommon(begin, end, result)) return result;
  return ScanExact(begin, end);
}

// The first character from p on that is not a blank, eight at a time.
[[gnu::always_inline]] inline const char* SkipBlanks(const char* p, const char* const end) {
  if constexpr (std::endian::native == std::endian::little) {
    while (end - p >= 8) {
      const uint64_t others = LoadLittle64(p) ^ 0x2020202020202020;
      if (others != 0) return p + std::countr_zero(others) / 8;
      p += 8;
    }
  }
  while (p != end && *p == ' ') ++p;
  return p;
}

// Real6FromWord straight into its place.
[[gnu::always_inline]] inline void StoreWord(Real6& x, uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(x.bytes.data(), &word, 6);
  } else {
    x = Real6FromWord(word);
  }
}

// The commonest token, read from the masks of its block and two words: a sign, up to seven
// digits, and a point with up to seven more, ending at a blank within the block. `t` is
// character i of the block. Returns true, sets `value` and moves `p` behind the token, or
// returns false for any other token, which the scan reads. The two words read reach 17
// characters past t.
[[gnu::always_inline]] inline bool ReadMaskedToken(const char* t, const char* end,
                                                   const BlockMasks& masks, int i, uint64_t& value,
                                                   const char*& p) {
  const uint64_t after = masks.blanks >> i;
  if (after != 0 && end - t >= 17) {
    const int length = std::countr_zero(after);  // 1..63: the token ends in the block
    const uint64_t token = (uint64_t{1} << length) - 1;
    const bool negative = t[0] == '-';
    const int sign = negative || t[0] == '+' ? 1 : 0;
    const uint64_t dot = (masks.points >> i) & token;
    const uint64_t others = ~(masks.digits >> i) & token & ~static_cast<uint64_t>(sign);
    if (others == dot && (dot & (dot - 1)) == 0) {  // digits and at most one point
      const int at = dot != 0 ? std::countr_zero(dot) : length;
      const int n = at - sign;
      const int f = dot != 0 ? length - at - 1 : 0;
      if (n <= 7 && f <= 7 && n + f > 0) {
        const uint64_t integer = LoadLittle64(t + sign) ^ kAsciiZeros;
        const uint64_t fraction_word = LoadLittle64(t + at + 1);
        const uint64_t fraction = f > 0 ? fraction_word ^ kAsciiZeros : 0;
        const uint64_t m = PointNumberValue(integer, n, fraction, f);
        value = 0;
        if (m == 0 || ScaleDown(m, f, negative, value)) {
          p = t + length;
          return true;
        }
      }
    }
  }
  return false;
}

// Takes numbers from p on (p at a token or the end) 64 characters at a time: the tokens are
// found from the masks of a block, so that where one begins does not wait on the reading of
// the one in front. Goes on while every token is a number followed by a blank and fewer
// than `max` are taken; returns where the token-by-token reading goes on: at the token that
// stopped it, or behind the last token taken when fewer than 64 characters remain.
struct BlocksTaken {
  const char* rest;
  std::size_t count;
};
BlocksTaken TakeBlockNumbers(const char* p, const char* const end, Real6* out, std::size_t max) {
  // The count stays in a register: the stores of the values could alias a count in memory.
  std::size_t count = 0;
  uint64_t before = 1;  // the character in front of the first block counts as a blank
  for (const char* block = p; end - block >= 64; block += 64) {
    const BlockMasks masks = ClassifyBlock(block);
    uint64_t starts = ~masks.blanks & (masks.blanks << 1 | before);
    before = masks.blanks >> 63;
    // Tokens already taken lie in front of p.
    if (p > block) starts &= p - block < 64 ? ~uint64_t{0} << (p - block) : 0;
    for (; starts != 0; starts &= starts - 1) {
      const int i = std::countr_zero(starts);
      const char* const t = block + i;
      if (count == max) return {t, count};
      if (uint64_t value; ReadMaskedToken(t, end, masks, i, value, p)) {
        StoreWord(out[count++], value);
        continue;
      }
      RealScan scan;
      if (!ScanCommon(t, end, scan) || t + scan.stop == end || t[scan.stop] != ' ')
        return {t, count};
      StoreWord(out[count++], scan.value);
      p = t + scan.stop;
    }
  }
  return {p, count};
}

}  // namespace

RealParse TextToReal(std::string_view text) {
  const RealScan scan = ScanReal(text.data(), text.data() + text.size());
  if (scan.valid && scan.stop == text.size()) return {Real6FromWord(scan.value), 0};
  return {{}, ErrorPosition(scan.stop)};
}

bool NextNumber(std::string_view& s, Real6& x) {
  const char* const begin = s.data();
  const char* const end = begin + s.size();
  RealScan scan;
  if (!ScanCommon(begin, end, scan)) scan = ScanExact(begin, end);
  const char* p = begin + scan.stop;
  x = Real6FromWord(scan.value);
  if (!scan.valid)
    while (p != end && *p != ' ') ++p;  // the rest of the token that is not a number
  while (p != end && *p == ' ') ++p;
  s.remove_prefix(static_cast<std::size_t>(p - begin));
  return scan.valid;
}

NumbersTaken NextNumbers(std::string_view& s, Real6* out, std::size_t max) {
  const char* p = s.data();
  const char* const end = p + s.size();
  NumbersTaken taken{0, false};
  // The block reading takes words in the order of the text.
  if constexpr (std::endian::native == std::endian::little) {
    const BlocksTaken blocks = TakeBlockNumbers(SkipBlanks(p, end), end, out, max);
    p = blocks.rest;
    taken.count = blocks.count;
  }
  for (;;) {
    p = SkipBlanks(p, end);
    if (p == end || taken.count == max) break;
    RealScan scan;
    if (!ScanCommon(p, end, scan)) scan = ScanExact(p, end);
    p += scan.stop;
    if (!scan.valid) {
      while (p != end && *p != ' ') ++p;  // the rest of the token that is not a number
      p = SkipBlanks(p, end);
      taken.failed = true;
      break;
    }
    out[taken.count++] = Real6FromWord(scan.value);
  }
  s.remove_prefix(static_cast<std::size_t>(p - s.data()));
  return taken;
}

bool NextNumber(std::string& s, Real6& x) {
  // The line gets its blank appended unless it is full; that blank stays at the end of a
  // rest that is not empty.
  const bool blank_appended = s.size() < static_cast<std::size_t>(kMaxTextLength);
  std::string_view rest(s);
  const bool ok = NextNumber(rest, x);
  s.erase(0, s.size() - rest.size());
  if (blank_appended && !s.empty()) s.push_back(' ');
  return ok;
}

}  // namespace vamro
