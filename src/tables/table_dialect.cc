/*
 * Picks the separator of a table text by trying tab, semicolon and comma in turn against its
 * sample lines.
 */
#include "tables/table_dialect.h"

#include <string>
#include <string_view>


namespace vamro {
namespace {

bool AllBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

char DetectDelimiter(const std::vector<std::string>& first_lines, bool decimal_comma) {
  for (const char candidate : {'\t', ';', ','}) {
    if (candidate == ',' && decimal_comma) continue;
    // Stays false when there are no lines or only blank ones, so such input gets the blank.
    bool everywhere = false;
    for (const std::string& line : first_lines) {
      if (AllBlank(line)) continue;
      everywhere = line.find(candidate) != std::string::npos;
      if (!everywhere) break;
    }
    if (everywhere) return candidate;
  }
  return ' ';
}

}  // namespace vamro
