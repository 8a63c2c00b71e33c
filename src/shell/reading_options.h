// The values of the options that say how --to-table reads a real table (RealTableRequest):
// each takes the option's text and returns "" when it is accepted, else the reason it is
// refused (shown behind "--name: ").
#ifndef VAMRO_SHELL_READING_OPTIONS_H_
#define VAMRO_SHELL_READING_OPTIONS_H_

#include <array>
#include <cstddef>
#include <string>

#include "tables/real_table.h"

namespace vamro {

// One value of a choice option; an alias (listed false) is taken but not shown.
template <typename Value>
struct Choice {
  const char* name;
  Value value;
  bool listed = true;
};

// The listed names of a choice table, blank-separated, made at compile time so that --help,
// the completion and the parsing share the one table.
template <const auto& kChoices>
struct ChoiceNames {
  static constexpr std::size_t Size() {
    std::size_t n = 0;
    for (const auto& c : kChoices) {
      if (c.listed) n += std::char_traits<char>::length(c.name) + 1;
    }
    return n == 0 ? 1 : n;
  }
  static constexpr std::array<char, Size()> Make() {
    std::array<char, Size()> text{};
    std::size_t i = 0;
    for (const auto& c : kChoices) {
      if (!c.listed) continue;
      if (i > 0) text[i++] = ' ';
      for (const char* p = c.name; *p != 0; ++p) text[i++] = *p;
    }
    return text;
  }
  static constexpr std::array<char, Size()> kText = Make();
};

inline constexpr Choice<EncodingChoice> kEncodingChoices[] = {
    {"auto", EncodingChoice::kAuto},     {"utf8", EncodingChoice::kUtf8},
    {"cp1252", EncodingChoice::kCp1252}, {"latin1", EncodingChoice::kLatin1},
    {"cp865", EncodingChoice::kCp865},   {"utf16", EncodingChoice::kUtf16},
};
inline constexpr Choice<DecimalChoice> kDecimalChoices[] = {{"auto", DecimalChoice::kAuto},
                                                            {"point", DecimalChoice::kPoint},
                                                            {"comma", DecimalChoice::kComma}};
inline constexpr Choice<ThousandsChoice> kThousandsChoices[] = {
    {"auto", ThousandsChoice::kAuto},   {"none", ThousandsChoice::kNone},
    {".", ThousandsChoice::kPoint},     {",", ThousandsChoice::kComma},
    {"space", ThousandsChoice::kSpace},
};
inline constexpr Choice<MissingRule> kMissingChoices[] = {
    {"error", MissingRule::kError},       {"zero", MissingRule::kZero},
    {"previous", MissingRule::kPrevious}, {"interpolate", MissingRule::kInterpolate},
    {"skip-row", MissingRule::kSkipRow},
};
inline constexpr Choice<TimeUnit> kTimeUnitChoices[] = {
    {"days", TimeUnit::kDays},
    {"hours", TimeUnit::kHours},
    {"minutes", TimeUnit::kMinutes},
    {"seconds", TimeUnit::kSeconds},
};

std::string ApplyEncoding(RealTableRequest& r, const std::string& value);   // --encoding
std::string ApplyDecimal(RealTableRequest& r, const std::string& value);    // --decimal
std::string ApplyThousands(RealTableRequest& r, const std::string& value);  // --thousands
std::string ApplyComment(RealTableRequest& r, const std::string& value);    // --comment
std::string ApplyColumns(RealTableRequest& r, const std::string& value);    // --columns
std::string ApplyMissing(RealTableRequest& r, const std::string& value);    // --missing
std::string ApplyRows(RealTableRequest& r, const std::string& value);       // --rows
std::string ApplyTimeUnit(RealTableRequest& r, const std::string& value);   // --time-unit
std::string ApplySkipLines(RealTableRequest& r, const std::string& value);  // --skip-lines
// --delimiter for --to-table: auto, whitespace, tab, comma, semicolon, pipe (blank is the
// caller's: it keeps the rule of the plain form).
std::string ApplyTableDelimiter(RealTableRequest& r, const std::string& value);

}  // namespace vamro

#endif  // VAMRO_SHELL_READING_OPTIONS_H_
