#include "tables/table_formats.h"

#include <algorithm>

#include "tables/field_splitter.h"
#include "util/strings.h"

namespace vamro {
namespace {

constexpr std::string_view kPointsKeyword = "POINTS";
constexpr std::string_view kVariablesKeyword = "VARIABLES";
constexpr std::string_view kNamesLineStart = "Variables ";

bool IsNameSeparator(char c) { return c == ' ' || c == ','; }

// Where the text behind a keyword starts (0-based). A missing keyword counts as found at
// position 0 before the text, so the text starts at the keyword's length minus one.
std::size_t TextBehindKeyword(std::string_view line, std::string_view keyword) {
  const std::size_t at = NatUpperString(line).find(keyword);
  return at == std::string::npos ? keyword.size() - 1 : at + keyword.size();
}

// Reads an integer text; false when the text is not one.
bool IntegerTextValue(std::string_view text, std::int32_t& value) {
  const IntParse parsed = TextToInteger(text);
  value = parsed.value;
  return parsed.error_pos == 0;
}

// The names line before its cut to 255 characters.
std::string WholeVariablesLine(std::string_view names) {
  std::size_t i = 0;
  while (i < names.size() && IsNameSeparator(names[i])) ++i;
  std::string list;
  list.reserve(names.size() - i);
  while (i < names.size()) {
    if (!IsNameSeparator(names[i])) {
      list.push_back(names[i++]);
      continue;
    }
    std::size_t end = i;
    while (end < names.size() && IsNameSeparator(names[end])) ++end;
    const std::string_view run = names.substr(i, end - i);
    const bool between_names = end < names.size();
    if (between_names && run.find(',') == std::string_view::npos) {
      // The run is all blanks: its first blank becomes the comma.
      list.push_back(',');
      list.append(run.substr(1));
    } else {
      list.append(run);
    }
    i = end;
  }
  std::string line(kNamesLineStart);
  line += NatUpperString(list);
  return line;
}

}  // namespace

std::string BuildVariablesLine(std::string_view names) {
  std::string line = WholeVariablesLine(names);
  if (line.size() > kMaxNamesLine) line.resize(kMaxNamesLine);
  return line;
}

bool NamesFitTheLine(std::string_view names) {
  const std::string line = WholeVariablesLine(names);
  return line.size() <= kMaxNamesLine ||
         line.find_first_not_of(' ', kMaxNamesLine) == std::string::npos;
}

std::string BuildFieldNamesLine(std::string_view header, char delimiter) {
  std::string names;
  bool first = true;
  SplitFields(header, delimiter, /*quoting=*/false, [&](const SplitField& field) {
    if (!first) names.push_back(',');
    first = false;
    // A blank or a comma inside a name would make two names of it.
    for (const char c : field.text) names.push_back(IsNameSeparator(c) ? '_' : c);
    return true;
  });
  std::string line(kNamesLineStart);
  line += NatUpperString(names);
  return line;
}

std::string NamesAsFields(std::string_view names_text, char delimiter) {
  std::string out;
  bool first = true;
  SplitFields(names_text, ',', /*quoting=*/false, [&](const SplitField& field) {
    if (!first) out.push_back(delimiter);
    first = false;
    out.append(field.text);
    return true;
  });
  return out;
}

std::uint16_t CountVariables(std::string_view names_line) {
  const auto commas =
      static_cast<std::size_t>(std::count(names_line.begin(), names_line.end(), ','));
  return static_cast<std::uint16_t>(std::min<std::size_t>(commas + 1, 65535));
}

std::string CountLine(std::uint16_t points) { return "Points" + IntegerToText(points, 7); }

std::uint16_t PointCountOf(std::string_view count_line) {
  const std::size_t start = TextBehindKeyword(count_line, kPointsKeyword);
  std::int32_t value = 0;
  if (start > count_line.size() || !IntegerTextValue(count_line.substr(start), value)) return 0;
  return static_cast<std::uint16_t>(value);
}

std::string_view NamesTextOf(std::string_view names_line) {
  const std::size_t start = TextBehindKeyword(names_line, kVariablesKeyword);
  return start < names_line.size() ? names_line.substr(start) : std::string_view();
}

ColumnFormat ParseFormatAnswer(std::string_view answer) {
  ColumnFormat format;
  const IntParse whole = TextToInteger(answer);
  if (whole.error_pos == 0) {
    format.width = static_cast<std::int16_t>(whole.value);
    return format;
  }
  // The answer stops being an integer text at (1-based) position k.
  const auto k = static_cast<std::size_t>(std::max(whole.error_pos, 1));
  std::int32_t value = 0;
  if (IntegerTextValue(answer.substr(0, std::min(k - 1, answer.size())), value))
    format.width = static_cast<std::int16_t>(value);
  const std::size_t colon = answer.find(':', k - 1);
  if (colon != std::string_view::npos && IntegerTextValue(answer.substr(colon + 1), value))
    format.decimals = static_cast<std::int16_t>(value);
  return format;
}

}  // namespace vamro
