// Fuzz target: the table definition file's two lines and the column format answer on any
// text: PointCountOf, NamesTextOf, CountVariables, BuildVariablesLine, BuildFieldNamesLine,
// NamesAsFields, CountLine and ParseFormatAnswer. Checks that a count line reads back its
// count; that a names line is at most 255 characters, begins with "Variables ", holds no
// small letter, has a comma in every gap between two names, counts 1 plus its commas, and is
// built again unchanged from its own names text; that a delimited header gives one name per
// field and is built again unchanged from its names; that the names text is a piece of the
// line; and that a whole integer answer is the width.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "tables/table_formats.h"
#include "util/number_text.h"

namespace vamro {
namespace {

bool IsSeparator(char c) { return c == ' ' || c == ','; }

void CheckNamesLine(const std::string& line) {
  FUZZ_CHECK(line.size() <= 255);
  FUZZ_CHECK(line.rfind("Variables ", 0) == 0);
  const std::string_view names = std::string_view(line).substr(10);
  std::size_t commas = 0;
  for (char c : line) commas += c == ',' ? 1 : 0;
  FUZZ_CHECK(CountVariables(line) == 1 + commas);
  for (char c : names) {
    const auto b = static_cast<unsigned char>(c);
    FUZZ_CHECK(!(b >= 'a' && b <= 'z') && b != 0x91 && b != 0x9B && b != 0x86);  // æ ø å
  }
  // No separators in front; a run of separators between two names holds a comma.
  FUZZ_CHECK(names.empty() || !IsSeparator(names.front()));
  for (std::size_t i = 0; i < names.size();) {
    if (!IsSeparator(names[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    bool comma = false;
    while (j < names.size() && IsSeparator(names[j])) comma |= names[j++] == ',';
    if (j < names.size()) FUZZ_CHECK(comma);
    i = j;
  }
  // Its names text, built again, gives the same line.
  const std::string_view text = NamesTextOf(line);
  FUZZ_CHECK(text == std::string_view(line).substr(9));
  FUZZ_CHECK(BuildVariablesLine(text) == line);
}

}  // namespace
}  // namespace vamro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vamro;
  fuzz::InputReader in(data, size);
  const std::uint16_t points = in.Word();
  const std::string_view text = in.Rest();

  FUZZ_CHECK(PointCountOf(CountLine(points)) == points);
  const std::uint16_t count = PointCountOf(text);
  (void)count;

  const std::string_view names_text = NamesTextOf(text);
  if (!names_text.empty()) {
    FUZZ_CHECK(names_text.data() >= text.data() &&
               names_text.data() + names_text.size() <= text.data() + text.size());
  }
  const auto commas = static_cast<std::size_t>(std::count(text.begin(), text.end(), ','));
  FUZZ_CHECK(CountVariables(text) == std::min<std::size_t>(1 + commas, 65535));

  CheckNamesLine(BuildVariablesLine(text));

  // A delimited header: one name per field, and built again from its own names text as a
  // header of that form, the same line.
  static constexpr char kDelimiters[] = {'\t', ',', ';'};
  const char delimiter = kDelimiters[points % 3];
  const std::string fields_line = BuildFieldNamesLine(text, delimiter);
  FUZZ_CHECK(fields_line.rfind("Variables ", 0) == 0);
  const auto fields = static_cast<std::size_t>(std::count(text.begin(), text.end(), delimiter)) + 1;
  FUZZ_CHECK(CountVariables(fields_line) == std::min<std::size_t>(fields, 65535));
  FUZZ_CHECK(BuildFieldNamesLine(NamesAsFields(NamesTextOf(fields_line), delimiter), delimiter) ==
             fields_line);

  const ColumnFormat format = ParseFormatAnswer(text);
  const IntParse whole = TextToInteger(text);
  if (whole.error_pos == 0) {
    FUZZ_CHECK(format.width == static_cast<std::int16_t>(whole.value) && format.decimals == -1);
  }
  return 0;
}
