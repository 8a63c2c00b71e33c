/*
 * Does arithmetic on a fixed row of 64-bit limbs: carries and borrows pass upward from limb 0,
 * while comparing and measuring start at the top. Division lines its operands up by bit length,
 * then compares, subtracts and shifts once per quotient bit. Whatever passes the top limb is lost
 * without notice.
 */
#include "util/big_integer.h"

#include <cstddef>

#include "util/power_tables.h"

namespace vamro::number_internal {

using std::uint64_t;

Big BigFrom(Uint128 v) {
  Big b;
  b.limb[0] = static_cast<uint64_t>(v);
  b.limb[1] = static_cast<uint64_t>(v >> 64);
  return b;
}

void MulSmall(Big& b, uint64_t factor) {
  uint64_t carry = 0;
  for (auto& l : b.limb) {
    // The largest case, (2^64 - 1)^2 + (2^64 - 1), is below 2^128, so this cannot overflow.
    const Uint128 t = static_cast<Uint128>(l) * factor + carry;
    l = static_cast<uint64_t>(t);
    carry = static_cast<uint64_t>(t >> 64);
  }
}

void MulPow10(Big& b, int n) {
  // 10^19 is the largest power of ten that fits in 64 bits.
  for (; n >= 19; n -= 19) MulSmall(b, kPow10U64[19]);
  if (n > 0) MulSmall(b, kPow10U64[static_cast<std::size_t>(n)]);
}

void ShiftLeft(Big& b, int n) {
  const int limbs = n / 64;
  const int bits = n % 64;
  // Top limb first, so that the lower limbs read here still hold their old values.
  for (int i = Big::kLimbs - 1; i >= 0; --i) {
    const int from = i - limbs;
    uint64_t v = 0;
    if (from >= 0) {
      v = b.limb[static_cast<std::size_t>(from)] << bits;
      // With bits == 0 the right shift would be by 64, which is undefined.
      if (bits != 0 && from > 0) v |= b.limb[static_cast<std::size_t>(from - 1)] >> (64 - bits);
    }
    b.limb[static_cast<std::size_t>(i)] = v;
  }
}

int BitLength(const Big& b) {
  for (int i = Big::kLimbs - 1; i >= 0; --i) {
    const uint64_t l = b.limb[static_cast<std::size_t>(i)];
    if (l != 0) return 64 * i + 64 - std::countl_zero(l);
  }
  return 0;
}

int Compare(const Big& a, const Big& b) {
  for (int i = Big::kLimbs - 1; i >= 0; --i) {
    const auto k = static_cast<std::size_t>(i);
    if (a.limb[k] != b.limb[k]) return a.limb[k] < b.limb[k] ? -1 : 1;
  }
  return 0;
}

void Subtract(Big& a, const Big& b) {
  uint64_t borrow = 0;
  for (std::size_t i = 0; i < Big::kLimbs; ++i) {
    const uint64_t d = a.limb[i] - b.limb[i];
    // The second test holds only when the limbs are equal and a borrow came in.
    const uint64_t next = (a.limb[i] < b.limb[i]) || (d < borrow) ? 1 : 0;
    a.limb[i] = d - borrow;
    borrow = next;
  }
}

uint64_t BitsAt(const Big& b, int pos, int count) {
  const int limb = pos / 64;
  const int bit = pos % 64;
  uint64_t v = 0;
  if (limb < Big::kLimbs) v = b.limb[static_cast<std::size_t>(limb)] >> bit;
  if (bit != 0 && limb + 1 < Big::kLimbs)
    v |= b.limb[static_cast<std::size_t>(limb + 1)] << (64 - bit);
  return count == 64 ? v : v & ((uint64_t{1} << count) - 1);
}

// num and den shifted to the same length keep num < 2 * den, so each round yields one
// quotient bit.
uint64_t LeadingQuotientBits(Big num, Big den, int bits, int& exponent2) {
  int t = BitLength(num) - BitLength(den);
  if (t >= 0)
    ShiftLeft(den, t);
  else
    ShiftLeft(num, -t);
  // For 5 / 3 the lengths 3 and 2 give t = 1 and den = 6; 5 < 6, so num becomes 10 and t 0. Four
  // bits then give 1101, or 1.625.
  if (Compare(num, den) < 0) {
    ShiftLeft(num, 1);
    --t;
  }
  uint64_t q = 0;
  for (int i = 0; i < bits; ++i) {
    q <<= 1;
    if (Compare(num, den) >= 0) {
      Subtract(num, den);
      q |= 1;
    }
    ShiftLeft(num, 1);
  }
  exponent2 = t;
  return q;
}

}  // namespace vamro::number_internal
