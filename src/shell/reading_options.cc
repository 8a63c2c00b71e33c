/*
 * Turns the text of one reading option into fields of a RealTableRequest. Each Apply function
 * returns "" when it accepts the value, else a refusal that begins with the value in quotes.
 * Options with a fixed set of words go through Pick and a table of choices; characters, lists and
 * numbers are checked by hand.
 */
#include "shell/reading_options.h"

#include <string_view>

#include "shell/command_line_texts.h"

namespace vamro {
namespace {

namespace text = cli_text;

// The value of `name` among `choices`, or the refusal that lists them.
template <typename Value, std::size_t N>
std::string Pick(const Choice<Value> (&choices)[N], const std::string& name, Value& out) {
  // The list for the refusal is gathered during the search, so it is complete once no choice has
  // matched. `out` is written only on a match.
  std::string names;
  for (const Choice<Value>& c : choices) {
    if (name == c.name) {
      out = c.value;
      return {};
    }
    // An unlisted choice is accepted above but not named in the refusal.
    if (!c.listed) continue;
    if (!names.empty()) names += ", ";
    names += c.name;
  }
  return "'" + name + "' " + text::kNotOneOf + names;
}

// A row number: digits only, 1 or more.
bool RowNumber(std::string_view s, std::uint32_t& n) {
  // Nine digits give at most 999999999, which fits in 32 bits; ten could overflow. `n` may be
  // changed even when the result is false.
  if (s.empty() || s.size() > 9) return false;
  n = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return n >= 1;
}

}  // namespace

std::string ApplyEncoding(RealTableRequest& r, const std::string& value) {
  return Pick(kEncodingChoices, value, r.encoding);
}

std::string ApplyDecimal(RealTableRequest& r, const std::string& value) {
  return Pick(kDecimalChoices, value, r.decimal);
}

std::string ApplyThousands(RealTableRequest& r, const std::string& value) {
  return Pick(kThousandsChoices, value, r.thousands);
}

std::string ApplyComment(RealTableRequest& r, const std::string& value) {
  // Tested first, since the check for a single character would refuse the word.
  if (value == "none") {
    r.comment = 0;
    return {};
  }
  if (value.size() != 1 || value[0] == '"' || value[0] == ' ')
    return "'" + value + "' " + text::kNotACommentChar;
  r.comment = value[0];
  return {};
}

std::string ApplyColumns(RealTableRequest& r, const std::string& value) {
  // A new list replaces the old one instead of adding to it.
  r.columns.clear();
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = value.find(',', from);
    // "a, b" gives "a", then " b" trimmed to "b". Behind the last comma the count is npos, which
    // takes the rest.
    std::string entry = value.substr(from, comma == std::string::npos ? comma : comma - from);
    while (!entry.empty() && entry.front() == ' ') entry.erase(0, 1);
    while (!entry.empty() && entry.back() == ' ') entry.pop_back();
    // Catches an empty value as well as "a,,b" and "a,".
    if (entry.empty()) return "'" + value + "' " + text::kNotAColumnList;
    r.columns.push_back(entry);
    if (comma == std::string::npos) return {};
    from = comma + 1;
  }
}

std::string ApplyMissing(RealTableRequest& r, const std::string& value) {
  return Pick(kMissingChoices, value, r.missing);
}

std::string ApplyRows(RealTableRequest& r, const std::string& value) {
  const std::size_t colon = value.find(':');
  std::uint32_t first = 0, last = 0;
  // The colon is tested first because both substr calls rely on it. "3:7" and "4:4" pass; "7:3",
  // "3:" and "0:5" are refused.
  if (colon == std::string::npos || !RowNumber(std::string_view(value).substr(0, colon), first) ||
      !RowNumber(std::string_view(value).substr(colon + 1), last) || last < first) {
    return "'" + value + "' " + text::kNotARowRange;
  }
  r.first_row = first;
  r.last_row = last;
  return {};
}

std::string ApplySkipLines(RealTableRequest& r, const std::string& value) {
  std::uint32_t n = 0;
  // 0 needs its own branch because RowNumber accepts only 1 or more.
  if (value == "0") {
    r.skip_lines = 0;
    return {};
  }
  if (!RowNumber(value, n)) return "'" + value + "' " + text::kNotALineCount;
  r.skip_lines = n;
  return {};
}

std::string ApplyTimeUnit(RealTableRequest& r, const std::string& value) {
  return Pick(kTimeUnitChoices, value, r.time_unit);
}

std::string ApplyTableDelimiter(RealTableRequest& r, const std::string& value) {
  // A delimiter may be given as a word or as the character itself.
  static constexpr Choice<DelimiterChoice> kChoices[] = {
      {"auto", DelimiterChoice::kAuto},
      {"whitespace", DelimiterChoice::kWhitespace},
      {"tab", DelimiterChoice::kTab},
      {"\t", DelimiterChoice::kTab},
      {"comma", DelimiterChoice::kComma},
      {",", DelimiterChoice::kComma},
      {"semicolon", DelimiterChoice::kSemicolon},
      {";", DelimiterChoice::kSemicolon},
      {"pipe", DelimiterChoice::kPipe},
      {"|", DelimiterChoice::kPipe},
  };
  DelimiterChoice choice{};
  // Only whether Pick accepted the value counts; its list of choices gives way to a fixed text.
  if (!Pick(kChoices, value, choice).empty()) {
    return "'" + value + "' " + text::kNotADelimiter;
  }
  r.delimiter = choice;
  return {};
}

}  // namespace vamro
