// Wide unsigned integers for the exact steps of reading and writing numbers: 128 bits for
// the common ones, and a fixed 320-bit integer for the rare ones that 128 bits cannot hold.
#ifndef VAMRO_UTIL_BIG_INTEGER_H_
#define VAMRO_UTIL_BIG_INTEGER_H_

#include <array>
#include <bit>
#include <cstdint>

namespace vamro::number_internal {

// M of a number text goes up to 2^127, and 40 significand bits times a power of ten up to
// 10^26 still fit in 128.
__extension__ typedef unsigned __int128 Uint128;

// The number of significant bits of v (0 for 0).
constexpr int BitLength(Uint128 v) {
  const auto high = static_cast<std::uint64_t>(v >> 64);
  return high != 0 ? 128 - std::countl_zero(high)
                   : 64 - std::countl_zero(static_cast<std::uint64_t>(v));
}

// Unsigned integers of up to 320 bits, least significant limb first: M * 10^38 needs 254
// bits, 10^74 needs 246, and a 40-bit significand times 10^49 some 203. The operations do not
// check for overflow; every use keeps within the limbs.
struct Big {
  static constexpr int kLimbs = 5;
  std::array<std::uint64_t, kLimbs> limb{};
};

Big BigFrom(Uint128 v);
void MulSmall(Big& b, std::uint64_t factor);
// b *= 10^n, n >= 0.
void MulPow10(Big& b, int n);
// b <<= n, 0 <= n < 320.
void ShiftLeft(Big& b, int n);
int BitLength(const Big& b);
// -1, 0 or 1 as a is below, equal to or above b.
int Compare(const Big& a, const Big& b);
// a -= b, with a >= b.
void Subtract(Big& a, const Big& b);
// Bits pos .. pos + count - 1 of b (count 1..64); bits beyond the limbs are 0.
std::uint64_t BitsAt(const Big& b, int pos, int count);

// Shift-and-subtract division of num > 0 by den > 0: the leading `bits` bits (at most 64) of
// the quotient, the leading one at bit bits - 1, the bits below cut off; `exponent2` is set
// so that num / den lies in [2^exponent2, 2^(exponent2 + 1)). Both shifted to the same
// length must fit the limbs with one bit to spare.
std::uint64_t LeadingQuotientBits(Big num, Big den, int bits, int& exponent2);

}  // namespace vamro::number_internal

#endif  // VAMRO_UTIL_BIG_INTEGER_H_
