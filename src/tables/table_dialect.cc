#include "tables/table_dialect.h"

#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/runtime.h"

namespace vamro {
namespace {

bool AllBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

char DetectDelimiter(const std::vector<std::string>& first_lines, bool decimal_comma) {
  for (const char candidate : {'\t', ';', ','}) {
    if (candidate == ',' && decimal_comma) continue;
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

bool DetectFileDelimiter(std::string_view file, bool decimal_comma, char& delimiter) {
  TextInFile in;
  if (in.Open(file, IoMode::kPending) != 0 || !IsRegularFile(file)) return false;
  std::vector<std::string> lines;
  std::string line;
  while (lines.size() < kDelimiterSampleLines && !in.Eof()) {
    in.ReadLine(line);
    lines.push_back(line);
  }
  delimiter = DetectDelimiter(lines, decimal_comma);
  return true;
}

}  // namespace vamro
