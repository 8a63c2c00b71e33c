// Fuzz target: the whole real-table reader (encoding, lines, the decision, typing, cells, the
// table written) on any bytes, with options taken from the first byte. Checks that a file
// either fails and leaves nothing, or gives a table whose files agree (points x variables
// records) and whose every value of a number column is the value of some number text in the
// file: nothing is invented.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "tables/real_table.h"
#include "util/cell_number.h"
#include "util/real6.h"

namespace vamro {
namespace {

class StringSource final : public ByteSource {
 public:
  explicit StringSource(std::string_view bytes) : bytes_(bytes) {}
  std::string_view ReadPiece() override {
    const std::string_view piece = bytes_.substr(0, 13);
    bytes_.remove_prefix(piece.size());
    return piece;
  }

 private:
  std::string_view bytes_;
};

std::string ReadAll(const std::string& name) {
  std::string bytes;
  if (FILE* f = std::fopen(name.c_str(), "rb")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
  }
  return bytes;
}

bool IsNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == ',' || c == '+' || c == '-' || c == 'e' ||
         c == 'E';
}

// The values of every number text of the file: each run of number characters, cut at its
// commas into parts, and every run of consecutive parts, in each decimal style. A quote ends
// a run: no value joins the text on both sides of one ("500"5 is no 5005).
std::set<std::string> ValuesOf(std::string_view bytes) {
  std::string text(bytes);
  for (std::size_t at; (at = text.find("\xE2\x88\x92")) != std::string::npos;)
    text.replace(at, 3, "-");
  static const NumberStyle kStyles[] = {{'.', Thousands::kNone},
                                        {',', Thousands::kNone},
                                        {'.', Thousands::kComma},
                                        {',', Thousands::kPoint}};
  std::set<std::string> values;
  for (std::size_t i = 0; i < text.size();) {
    if (!IsNumberChar(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && IsNumberChar(text[end])) ++end;
    const std::string_view run = std::string_view(text).substr(i, end - i);
    std::vector<std::size_t> cuts{0};
    for (std::size_t k = 0; k < run.size(); ++k) {
      if (run[k] == ',') cuts.push_back(k + 1);
    }
    cuts.push_back(run.size() + 1);
    for (std::size_t a = 0; a + 1 < cuts.size(); ++a) {
      for (std::size_t b = a + 1; b < cuts.size(); ++b) {
        const std::string_view part = run.substr(cuts[a], cuts[b] - 1 - cuts[a]);
        for (const NumberStyle& style : kStyles) {
          const CellNumber n = ReadCellNumber(part, style);
          if (n.kind == CellNumberKind::kNumber || n.kind == CellNumberKind::kUnderflow) {
            values.emplace(reinterpret_cast<const char*>(n.value.bytes.data()), 6);
          }
        }
      }
    }
    i = end;
  }
  return values;
}

const std::string& Directory() {
  static const std::string dir = [] {
    char name[] = "/tmp/real_table_fuzz.XXXXXX";
    FUZZ_CHECK(mkdtemp(name) != nullptr);
    return std::string(name);
  }();
  return dir;
}

}  // namespace
}  // namespace vamro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vamro;
  if (size == 0) return 0;
  const std::uint8_t options = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  RealTableRequest request;
  request.input_name = "in.csv";
  request.stem = Directory() + "/T";
  request.commit = CommitMode::kMayReplace;
  static const DelimiterChoice kDelimiters[] = {DelimiterChoice::kAuto, DelimiterChoice::kAuto,
                                                DelimiterChoice::kComma,
                                                DelimiterChoice::kWhitespace};
  request.delimiter = kDelimiters[options & 3];
  request.skip_invalid_rows = (options & 4) != 0;
  request.encoding = (options & 8) != 0 ? EncodingChoice::kUtf8 : EncodingChoice::kAuto;
  if ((options & 16) != 0) request.columns = {"1"};
  if ((options & 32) != 0) request.skip_lines = 1;
  if ((options & 64) != 0) request.names = "a b";
  StringSource source(bytes);
  const RealTableResult result = ConvertRealTable(request, source);
  const std::string definition = ReadAll(request.stem + ".DEF");
  const std::string table = ReadAll(request.stem + ".TAB");
  unlink((request.stem + ".DEF").c_str());
  unlink((request.stem + ".TAB").c_str());
  if (result.failure != RealTableFailure::kNone) {
    FUZZ_CHECK(definition.empty() && table.empty());
    return 0;
  }
  FUZZ_CHECK(result.points > 0 && result.columns > 0);
  FUZZ_CHECK(table.size() == std::size_t{result.points} * result.columns * 6);
  // Which columns hold dates (their values are spans of time, not texts of the file).
  const std::size_t names_at = definition.find("Variables ");
  FUZZ_CHECK(names_at != std::string::npos);
  std::string names = definition.substr(names_at + 10);
  names = names.substr(0, names.find('\r'));
  std::vector<std::string> columns;
  for (std::size_t from = 0;;) {
    const std::size_t comma = names.find(',', from);
    columns.push_back(names.substr(from, comma == std::string::npos ? comma : comma - from));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  FUZZ_CHECK(columns.size() == result.columns);
  std::set<std::string> dates;
  bool blank_groups = false;
  for (const RealTableNotice& n : result.notices) {
    if (n.kind == NoticeKind::kDateColumns) dates.insert(n.names.begin(), n.names.end());
    blank_groups |= n.kind == NoticeKind::kThousands && n.thousands == Thousands::kSpace;
  }
  // Other encodings change the bytes; blanks between groups of digits join number texts.
  if (request.encoding != EncodingChoice::kUtf8 || blank_groups) return 0;
  const std::set<std::string> values = ValuesOf(bytes);
  for (std::size_t p = 0; p < result.points; ++p) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (dates.count(columns[c]) != 0) continue;
      const std::string value = table.substr((p * columns.size() + c) * 6, 6);
      FUZZ_CHECK(values.count(value) != 0);
    }
  }
  return 0;
}
