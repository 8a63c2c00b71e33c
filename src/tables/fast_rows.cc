#include "tables/fast_rows.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "util/number_text.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vamro {
namespace {

// A plain number without an exponent of at most this many characters is 0 only when all its
// digits are ("0." and 36 digits is still 1e-37), so reading it as the blank rule does gives
// what the cell reader gives; a longer one, or one in E-form, may be a value too small to
// hold, which the cell reader reports instead of storing 0.
constexpr std::ptrdiff_t kLongNumber = 38;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number at `c`, copied to `o` as the blank rule reads it (the decimal mark a point);
// the position behind it, or nullptr when none begins there. `c` runs up to a character that
// cannot continue a number (a blank, a quote, a NUL at the end), so no end is checked.
// `doubtful` is set for a number that may be read as 0 without being 0 (long, or in E-form).
const char* TakeNumber(const char* c, char mark, char*& o, bool& doubtful) {
  const char* const start = c;
  if (*c == '+' || *c == '-') *o++ = *c++;
  const char* const digits = c;
  while (IsDigit(*c)) *o++ = *c++;
  bool any = c != digits;
  if (*c == mark) {
    *o++ = '.';
    const char* const fraction = ++c;
    while (IsDigit(*c)) *o++ = *c++;
    any = any || c != fraction;
  }
  if (!any) return nullptr;
  if (*c == 'e' || *c == 'E') {
    *o++ = *c++;
    if (*c == '+' || *c == '-') *o++ = *c++;
    if (!IsDigit(*c)) return nullptr;
    while (IsDigit(*c)) *o++ = *c++;
    doubtful = true;
  }
  if (c - start > kLongNumber) doubtful = true;
  return c;
}

// Reads the blank-separated numbers of [begin, end), `count` of them, as the blank rule reads
// a line; false when one fails (beyond the largest value) or is 0 where its field is doubtful.
bool ReadTranslated(const char* begin, const char* end, std::size_t count,
                    const char* doubtful, Real6* values) {
  std::string_view rest(begin, static_cast<std::size_t>(end - begin));
  const NumbersTaken taken = NextNumbers(rest, values, count);
  if (taken.count != count || taken.failed) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (values[i].bytes[0] == 0 && doubtful[i] != 0) return false;
  }
  return true;
}

// `size` bytes of room, and behind them one flag a field for the doubtful ones.
char* Room(std::vector<char>& scratch, std::size_t size, std::size_t count) {
  if (scratch.size() < size + count) scratch.resize(size + count + size / 2);
  return scratch.data();
}

// The line field by field, each number checked against the plain form as it is copied: the
// reading of the rows that the block reading leaves in doubt (a 0 among the values).
bool ReadNumberLineByField(std::string_view line, const FastRowDialect& dialect, Real6* values,
                           std::size_t count, std::vector<char>& scratch,
                           const OtherFields* other) {
  const char mark = dialect.decimal_mark == ',' ? ',' : '.';
  const bool runs = dialect.whitespace;
  const char delimiter = dialect.delimiter;
  if ((!runs && (delimiter == mark || delimiter == ' ' || delimiter == '"')) || count == 0)
    return false;
  // The line goes behind the translated text's room with a NUL after it: the scan then needs
  // no check of the end inside a field. The translation never overtakes the reading.
  char* const room = Room(scratch, 2 * line.size() + count + 1, count);
  char* const copy = room + line.size() + count;
  line.copy(copy, line.size());
  copy[line.size()] = '\0';
  char* const doubtful = copy + line.size() + 1;
  const char* c = copy;
  const char* const end = copy + line.size();
  char* o = room;
  std::size_t fields = 0;
  std::string_view other_text[kMaxOtherFields];
  std::size_t next_other = 0;
  for (;;) {
    if (runs) {
      while (*c == ' ' || *c == '\t') ++c;
      if (c == end) break;  // blanks at the end make no field
    } else {
      while (*c == ' ') ++c;
    }
    const bool quoted = *c == '"';
    c += quoted ? 1 : 0;
    if (fields == count) return false;
    if (other != nullptr && next_other < other->fields.size() &&
        other->fields[next_other] == fields) {
      // Its text, read as a 0 here; tabs are left to the cells (runs make them blanks).
      const char* const start = c;
      if (quoted) {
        while (c != end && *c != '"' && *c != '\t') ++c;
        if (c == end || *c != '"' || c[1] == '"') return false;
        other_text[next_other] = std::string_view(start, static_cast<std::size_t>(c - start));
        ++c;
      } else {
        while (c != end && *c != '\t' && *c != (runs ? ' ' : delimiter)) ++c;
        const char* last = c;
        while (last != start && last[-1] == ' ') --last;
        if (last == start || (c != end && *c == '\t' && !(runs || delimiter == '\t')))
          return false;
        other_text[next_other] = std::string_view(start, static_cast<std::size_t>(last - start));
      }
      ++next_other;
      *o++ = '0';
      *o++ = ' ';
      doubtful[fields++] = 0;
    } else {
      bool in_doubt = false;
      c = TakeNumber(c, mark, o, in_doubt);
      if (c == nullptr) return false;
      if (quoted && *c++ != '"') return false;
      *o++ = ' ';
      doubtful[fields++] = in_doubt ? 1 : 0;
    }
    if (runs) {
      if (c == end) break;
      if (*c != ' ' && *c != '\t') return false;
    } else {
      while (*c == ' ') ++c;
      if (c == end) break;
      if (*c++ != delimiter) return false;  // a field follows, perhaps empty (refused)
    }
  }
  if (fields != count || !ReadTranslated(room, o, count, doubtful, values)) return false;
  for (std::size_t k = 0; k < next_other; ++k) {
    const std::size_t field = other->fields[k];
    if (!other->read(field, other_text[k], values[field])) return false;
  }
  return true;
}

// The block reading: the line copied into 64-byte blocks (blanks behind it) and looked at a
// block at a time through bit masks, one bit a character: blanks (and tabs where runs of them
// separate), delimiters, quotes, and the characters that refuse the line ("$", which only a
// hexadecimal exponent has; a "." beside a decimal comma, which separates thousands; a tab
// beside another delimiter). Every other character belongs to a token. The shape of the line
// is checked on the masks:
// - in the delimited form, tokens and delimiters alternate, from a token to a token, so that
//   each field holds exactly one token;
// - in the form of runs, the tokens are the fields;
// - a quote opens right behind a separator (or the line's start) and before a token
//   character, and closes right behind a token character and before a separator (or the end),
//   with token characters alone between: "1,5" or "1 5" inside quotes are refused.
// Then the separators and quotes become blanks and the decimal mark a point, in place, and
// the numbers are read as the blank rule reads them, `count` of them with nothing left. A
// token that is not one number makes the reading fail, or gives more numbers than tokens
// ("1-2" is 1 and -2). What is left in doubt is a 0 among the values: a value too small to
// hold, or a token without digits ("."), reads as 0; such a row is read field by field, and
// so is a row with other fields whose shape the blocks do not take.
enum class BlockReading { kTaken, kRefused, kInDoubt };

constexpr std::size_t kBlock = 64;

struct BlockMasks {
  std::uint64_t blank = 0, delimiter = 0, quote = 0, refuse = 0;
};

// The bits of `m` shifted one place up, the top bit of the block before coming in at bit 0:
// bit i then tells about the character before i.
std::uint64_t Before(std::uint64_t m, std::uint64_t& carry) {
  const std::uint64_t shifted = (m << 1) | carry;
  carry = m >> 63;
  return shifted;
}

// Bit i: the parity of the bits 0..i of m, continued from `carry` (0 or all ones).
std::uint64_t PrefixParity(std::uint64_t m, std::uint64_t& carry) {
  m ^= m << 1;
  m ^= m << 2;
  m ^= m << 4;
  m ^= m << 8;
  m ^= m << 16;
  m ^= m << 32;
  m ^= carry;
  carry = static_cast<std::uint64_t>(0) - (m >> 63);
  return m;
}

struct BlockRules {
  bool runs;       // runs of blanks and tabs separate
  char delimiter;  // unused with runs
  char mark;       // ',' or '.'
};

// Classifies one block and translates it in place. kRuns: runs of blanks and tabs separate;
// kCommaMark: the decimal mark is a comma; kTabDelimits: the delimiter is the tab.
template <bool kRuns, bool kCommaMark, bool kTabDelimits>
BlockMasks Classify(char* p, char delimiter_char) {
  BlockMasks m;
#ifdef __SSE2__
  const __m128i blank = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t'),
                delimiter = _mm_set1_epi8(delimiter_char), quote = _mm_set1_epi8('"'),
                dollar = _mm_set1_epi8('$'), comma = _mm_set1_epi8(','),
                point = _mm_set1_epi8('.');
  for (std::size_t i = 0; i < kBlock; i += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i is_tab = _mm_cmpeq_epi8(x, tab);
    const __m128i is_quote = _mm_cmpeq_epi8(x, quote);
    __m128i is_blank = _mm_cmpeq_epi8(x, blank);
    __m128i refuse = _mm_cmpeq_epi8(x, dollar);
    __m128i to_blank;  // the characters that become blanks, besides the blanks
    if constexpr (kRuns) {
      is_blank = _mm_or_si128(is_blank, is_tab);
      to_blank = _mm_or_si128(is_tab, is_quote);
    } else {
      const __m128i is_delimiter = _mm_cmpeq_epi8(x, delimiter);
      if constexpr (!kTabDelimits) refuse = _mm_or_si128(refuse, is_tab);
      m.delimiter |= static_cast<std::uint64_t>(
                         static_cast<std::uint32_t>(_mm_movemask_epi8(is_delimiter)))
                     << i;
      to_blank = _mm_or_si128(is_delimiter, is_quote);
    }
    if constexpr (kCommaMark) refuse = _mm_or_si128(refuse, _mm_cmpeq_epi8(x, point));
    const auto bits = [i](__m128i v) {
      return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(v))) << i;
    };
    m.blank |= bits(is_blank);
    m.quote |= bits(is_quote);
    m.refuse |= bits(refuse);
    // Separators and quotes to blanks, a decimal comma to a point; often nothing to do.
    __m128i to_point = _mm_setzero_si128();
    if constexpr (kCommaMark) to_point = _mm_cmpeq_epi8(x, comma);
    const __m128i change = _mm_or_si128(to_blank, to_point);
    if (_mm_movemask_epi8(change) != 0) {
      x = _mm_or_si128(_mm_andnot_si128(to_blank, x), _mm_and_si128(to_blank, blank));
      x = _mm_or_si128(_mm_andnot_si128(to_point, x), _mm_and_si128(to_point, point));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), x);
    }
  }
#else
  for (std::size_t i = 0; i < kBlock; ++i) {
    const char c = p[i];
    const std::uint64_t bit = std::uint64_t{1} << i;
    const bool is_tab = c == '\t';
    const bool is_blank = c == ' ' || (kRuns && is_tab);
    const bool is_delimiter = !kRuns && c == delimiter_char;
    const bool is_quote = c == '"';
    if (is_blank) m.blank |= bit;
    if (is_delimiter) m.delimiter |= bit;
    if (is_quote) m.quote |= bit;
    if (c == '$' || (kCommaMark && c == '.') || (is_tab && !kRuns && !kTabDelimits))
      m.refuse |= bit;
    if (is_blank || is_delimiter || is_quote) {
      p[i] = ' ';
    } else if (kCommaMark && c == ',') {
      p[i] = '.';
    }
  }
#endif
  return m;
}

using Classifier = BlockMasks (*)(char*, char);

Classifier ClassifierOf(const BlockRules& rules) {
  const bool comma = rules.mark == ',';
  if (rules.runs) return comma ? Classify<true, true, false> : Classify<true, false, false>;
  if (rules.delimiter == '\t') return comma ? Classify<false, true, true> : Classify<false, false, true>;
  return comma ? Classify<false, true, false> : Classify<false, false, false>;
}

// The count of bits set (without relying on a popcount instruction).
int Bits(std::uint64_t v) {
  v = v - ((v >> 1) & 0x5555555555555555u);
  v = (v & 0x3333333333333333u) + ((v >> 2) & 0x3333333333333333u);
  v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>((v * 0x0101010101010101u) >> 56);
}

BlockReading ReadNumberLineByBlocks(std::string_view line, const FastRowDialect& dialect,
                                    Real6* values, std::size_t count, std::vector<char>& scratch,
                                    const OtherFields* other) {
  const BlockRules rules{dialect.whitespace, dialect.delimiter,
                         dialect.decimal_mark == ',' ? ',' : '.'};
  if ((!rules.runs && (rules.delimiter == rules.mark || rules.delimiter == ' ' ||
                       rules.delimiter == '"' || rules.delimiter == '$')) ||
      count == 0)
    return BlockReading::kRefused;
  // At least one blank behind the line, so that its end is a separator.
  const std::size_t size = (line.size() / kBlock + 1) * kBlock;
  if (scratch.size() < size) scratch.resize(size + size / 2);
  char* const text = scratch.data();
  line.copy(text, line.size());
  std::memset(text + line.size(), ' ', size - line.size());
  const Classifier classify = ClassifierOf(rules);
  std::uint64_t token_carry = 0, quote_carry = 0, open_carry = 0, close_carry = 0;
  std::uint64_t inside_carry = 0, parity_carry = 0;
  std::size_t tokens = 0, delimiters = 0;
  // A shape the blocks do not take may still be one that the field by field reading takes
  // when the other fields hold blanks, delimiters inside quotes or any other characters.
  const std::size_t others = other != nullptr ? other->fields.size() : 0;
  const BlockReading shape_refused = others != 0 ? BlockReading::kInDoubt : BlockReading::kRefused;
  // Where the other fields' tokens begin: each field is one token, so field k begins at the
  // k-th token's start.
  std::size_t other_at[kMaxOtherFields];
  std::size_t next_other = 0;
  for (std::size_t at = 0; at < size; at += kBlock) {
    const BlockMasks m = classify(text + at, rules.delimiter);
    if (m.refuse != 0) return shape_refused;
    const std::uint64_t token = ~(m.blank | m.delimiter | m.quote);
    const std::uint64_t token_before = Before(token, token_carry);
    const std::uint64_t starts = token & ~token_before;
    const auto in_block = static_cast<std::size_t>(Bits(starts));
    for (; next_other < others && other->fields[next_other] < tokens + in_block; ++next_other) {
      std::uint64_t bits = starts;
      for (std::size_t k = tokens; k < other->fields[next_other]; ++k) bits &= bits - 1;
      other_at[next_other] = at + static_cast<std::size_t>(std::countr_zero(bits));
    }
    tokens += in_block;
    if ((m.quote | inside_carry | open_carry | close_carry) != 0) {
      const std::uint64_t inside = PrefixParity(m.quote, inside_carry);  // opening quote on
      const std::uint64_t open = m.quote & inside;
      const std::uint64_t close = m.quote & ~inside;
      const std::uint64_t quote_before = Before(m.quote, quote_carry);
      if ((inside & ~m.quote & ~token) != 0 || (open & (token_before | quote_before)) != 0 ||
          (close & ~token_before) != 0 || (Before(open, open_carry) & ~token) != 0 ||
          (Before(close, close_carry) & (token | m.quote)) != 0)
        return shape_refused;
    } else {
      quote_carry = 0;
    }
    if (!rules.runs) {
      const std::uint64_t events = starts | m.delimiter;
      const std::uint64_t parity = PrefixParity(events, parity_carry);
      if ((starts & ~parity) != 0 || (m.delimiter & parity) != 0) return shape_refused;
      delimiters += static_cast<std::size_t>(Bits(m.delimiter));
    }
  }
  if (tokens != count || (!rules.runs && delimiters + 1 != count) || next_other != others)
    return shape_refused;
  // The other fields' texts from the line (the copy is translated), each read as a 0 here.
  std::string_view other_text[kMaxOtherFields];
  for (std::size_t k = 0; k < others; ++k) {
    std::size_t end = other_at[k];
    while (text[end] != ' ') text[end++] = ' ';  // the blanks behind the line stop it
    other_text[k] = line.substr(other_at[k], end - other_at[k]);
    text[other_at[k]] = '0';
  }
  std::string_view rest(text, size);
  const NumbersTaken taken = NextNumbers(rest, values, count);
  if (taken.count != count || taken.failed || !rest.empty()) return BlockReading::kRefused;
  for (std::size_t i = 0, k = 0; i < count; ++i) {
    if (k < others && other->fields[k] == i) {
      ++k;
    } else if (values[i].bytes[0] == 0) {
      return BlockReading::kInDoubt;
    }
  }
  for (std::size_t k = 0; k < others; ++k) {
    const std::size_t field = other->fields[k];
    if (!other->read(field, other_text[k], values[field])) return BlockReading::kRefused;
  }
  return BlockReading::kTaken;
}

}  // namespace

bool ReadNumberLine(std::string_view line, const FastRowDialect& dialect, Real6* values,
                    std::size_t count, std::vector<char>& scratch, const OtherFields* other) {
  if (other != nullptr && (other->fields.size() > kMaxOtherFields ||
                           (!other->fields.empty() && other->fields.back() >= count)))
    return false;
  switch (ReadNumberLineByBlocks(line, dialect, values, count, scratch, other)) {
    case BlockReading::kTaken: return true;
    case BlockReading::kRefused: return false;
    case BlockReading::kInDoubt: break;
  }
  return ReadNumberLineByField(line, dialect, values, count, scratch, other);
}

bool ReadNumberFields(std::string_view text, std::size_t count, char decimal_mark,
                      Real6* values, std::vector<char>& scratch) {
  const char mark = decimal_mark == ',' ? ',' : '.';
  if (text.empty() || text.back() != ' ' || count == 0) return false;
  char* const room = Room(scratch, text.size(), count);
  char* const doubtful = room + text.size();
  const char* c = text.data();
  const char* const end = c + text.size();
  char* o = room;
  std::size_t fields = 0;
  while (c != end) {
    if (fields == count) return false;
    bool in_doubt = false;
    c = TakeNumber(c, mark, o, in_doubt);
    // Each field is followed by exactly one blank: an empty field shows as a second one.
    if (c == nullptr || *c++ != ' ') return false;
    *o++ = ' ';
    doubtful[fields++] = in_doubt ? 1 : 0;
  }
  return fields == count && ReadTranslated(room, o, count, doubtful, values);
}

}  // namespace vamro
