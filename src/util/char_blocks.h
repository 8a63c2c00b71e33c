// Characters classified many at a time: eight in a 64-bit word, the first character in the
// lowest byte, and 64 in a block as bit masks. The masks of a block come from SSE2 where the
// compiler has it, else from words; both give the same masks (char_blocks_test.cc).
#ifndef VAMRO_UTIL_CHAR_BLOCKS_H_
#define VAMRO_UTIL_CHAR_BLOCKS_H_

#include <bit>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vamro::number_internal {

// Eight characters as one word, the first in the lowest byte, on any byte order.
inline std::uint64_t LoadLittle64(const char* p) {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, p, 8);
  } else {
    for (int i = 0; i < 8; ++i)
      word |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  }
  return word;
}

// ASCII digits are 0x30..0x39, so a word xor "00000000" holds digit values 0..9 in the bytes
// where the text has digits.
inline constexpr std::uint64_t kAsciiZeros = 0x3030303030303030;

// The bytes of `values` that are not 0..9 get their high bit set: a byte of 10 or more has
// it after adding 0x76 to its low seven bits (no carry leaves a byte), one of 0x80 or more
// has it already.
constexpr std::uint64_t NonDigitBytes(std::uint64_t values) {
  return (((values & 0x7F7F7F7F7F7F7F7F) + 0x7676767676767676) | values) & 0x8080808080808080;
}

// The bytes of w that are 0 get their high bit set, the others 0: a non-zero byte has it
// after adding 0x7F to its low seven bits, or has it already.
constexpr std::uint64_t ZeroBytes(std::uint64_t w) {
  return ~(((w & 0x7F7F7F7F7F7F7F7F) + 0x7F7F7F7F7F7F7F7F) | w) & 0x8080808080808080;
}

// The high bits of the eight bytes as eight bits, byte 0 in bit 0: the multiplier moves the
// high bit of byte k to bit 56 + k, and no two of its partial products meet.
constexpr std::uint64_t ByteHighBits(std::uint64_t w) {
  return ((w & 0x8080808080808080) * 0x0002040810204081) >> 56;
}

// Eight digit values, the first in the lowest byte, as one number: pairs, then fours, then
// the eight.
constexpr std::uint32_t EightDigitsValue(std::uint64_t values) {
  values = values * 10 + (values >> 8);
  values = (((values & 0x000000FF000000FF) * (100 + (std::uint64_t{1000000} << 32))) +
            (((values >> 16) & 0x000000FF000000FF) * (1 + (std::uint64_t{10000} << 32)))) >>
           32;
  return static_cast<std::uint32_t>(values);
}

// Bit i of each mask stands for character i of a block of 64.
struct BlockMasks {
  std::uint64_t blanks = 0;  // ' '
  std::uint64_t points = 0;  // '.'
  std::uint64_t digits = 0;  // '0'..'9'
  bool operator==(const BlockMasks&) const = default;
};

// The masks of the 64 characters at `block`, eight at a time.
inline BlockMasks ClassifyBlockWords(const char* block) {
  BlockMasks m;
  for (int k = 0; k < 8; ++k) {
    const std::uint64_t w = LoadLittle64(block + 8 * k);
    m.blanks |= ByteHighBits(ZeroBytes(w ^ 0x2020202020202020)) << (8 * k);
    m.points |= ByteHighBits(ZeroBytes(w ^ 0x2E2E2E2E2E2E2E2E)) << (8 * k);
    m.digits |= ByteHighBits(~NonDigitBytes(w ^ kAsciiZeros)) << (8 * k);
  }
  return m;
}

#ifdef __SSE2__
// The same masks, sixteen characters at a time.
inline BlockMasks ClassifyBlockSse2(const char* block) {
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i point = _mm_set1_epi8('.');
  const __m128i zero = _mm_set1_epi8('0');
  const __m128i nine = _mm_set1_epi8(9);
  const auto mask = [](__m128i hits) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hits)));
  };
  BlockMasks m;
  for (int k = 0; k < 4; ++k) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k));
    // A digit's value x - '0' is 0..9: nothing is left of it after subtracting 9, saturated.
    const __m128i value = _mm_sub_epi8(x, zero);
    m.blanks |= mask(_mm_cmpeq_epi8(x, blank)) << (16 * k);
    m.points |= mask(_mm_cmpeq_epi8(x, point)) << (16 * k);
    m.digits |= mask(_mm_cmpeq_epi8(_mm_subs_epu8(value, nine), _mm_setzero_si128())) << (16 * k);
  }
  return m;
}
#endif

[[gnu::always_inline]] inline BlockMasks ClassifyBlock(const char* block) {
#ifdef __SSE2__
  return ClassifyBlockSse2(block);
#else
  return ClassifyBlockWords(block);
#endif
}

}  // namespace vamro::number_internal

#endif  // VAMRO_UTIL_CHAR_BLOCKS_H_
