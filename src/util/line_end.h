// Where a text line ends: the line-end search shared by the buffered text files and the
// readers of any byte source.
#ifndef VAMRO_UTIL_LINE_END_H_
#define VAMRO_UTIL_LINE_END_H_

#include <bit>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vamro {

// Ctrl-Z ends a text, as the program's text files have it.
inline constexpr char kCtrlZ = 0x1A;

// The first line end (CR, LF) or Ctrl-Z in [p, stop), or stop. Sixteen bytes at a time
// where SSE2 is there, else eight: a byte of x equals c where (x ^ c...c) has a zero byte,
// which the carry test finds.
inline const char* FindLineEnd(const char* p, const char* stop) {
#ifdef __SSE2__
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i ctrl_z = _mm_set1_epi8(kCtrlZ);
  while (stop - p >= 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, cr), _mm_cmpeq_epi8(x, lf)),
                                      _mm_cmpeq_epi8(x, ctrl_z));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
    if (mask != 0) return p + std::countr_zero(mask);
    p += 16;
  }
#endif
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  const auto has_zero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
  while (stop - p >= 8) {
    std::uint64_t x;
    std::memcpy(&x, p, 8);
    if (has_zero(x ^ (kOnes * '\r')) | has_zero(x ^ (kOnes * '\n')) |
        has_zero(x ^ (kOnes * static_cast<unsigned char>(kCtrlZ))))
      break;
    p += 8;
  }
  while (p != stop && *p != '\r' && *p != '\n' && *p != kCtrlZ) ++p;
  return p;
}

}  // namespace vamro

#endif  // VAMRO_UTIL_LINE_END_H_
