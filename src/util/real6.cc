#include "util/real6.h"

#include <bit>

namespace vamro {

double Real6ToDouble(const Real6& r) {
  const Real6Parts p = SplitReal6(r);
  if (p.exponent == 0) return 0.0;
  // The double has 52 fraction bits against our 39, and its bias is 1023 against 129; every
  // exponent 1..255 lands in the double's normal range.
  const std::uint64_t bits = (p.negative ? std::uint64_t{1} << 63 : 0) |
                             static_cast<std::uint64_t>(p.exponent - kReal6Bias + 1023) << 52 |
                             (p.significand - kReal6Hidden) << 13;
  return std::bit_cast<double>(bits);
}

bool DoubleToReal6(double value, Real6& out) {
  out = {};
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  if (biased == 0x7FF) return false;  // infinity or NaN
  // Zero and the double's subnormals (below 2^-1022) are far below 2^-128.
  if (biased == 0) return true;
  const std::uint64_t significand53 =
      (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  // The 41 leading bits of the 53; the twelve below them do not matter to halves rounded
  // away from zero.
  std::uint64_t word = 0;
  const bool in_range =
      RoundToReal6(significand53 >> 12, biased - 1023 - 40, (bits >> 63) != 0, word);
  out = Real6FromWord(word);
  return in_range;
}

int CompareReal6(const Real6& a, const Real6& b) {
  const Real6Parts pa = SplitReal6(a);
  const Real6Parts pb = SplitReal6(b);
  // Signed keys: zero in the middle, negative magnitudes mirrored below it.
  const auto key = [](const Real6Parts& p) {
    const auto magnitude = static_cast<std::int64_t>(Real6MagnitudeKey(p));
    return p.negative ? -magnitude : magnitude;
  };
  const std::int64_t ka = key(pa);
  const std::int64_t kb = key(pb);
  return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

}  // namespace vamro
