/*
 * Builds three texts about a table from figures already gathered: an aligned listing, a JSON
 * object, and a message about a record count that is off. Each is appended piece by piece to one
 * string and returned, so nothing is read or printed here. The listing and the JSON both walk
 * d.figures and look up the name at the same index in d.names; `any` decides whether a variable
 * has figures to show. JSON strings and figures go through the two Append functions, which keep
 * them valid JSON.
 */
#include "shell/table_info_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "shell/command_line_texts.h"
#include "util/charset.h"
#include "util/number_text.h"
#include "util/real6.h"
#include "util/real_shortest.h"

namespace vamro {
namespace {

namespace text = cli_text;

// The narrowest line is 12 + 4 * (1 + 15) = 76 characters: the name, then four figures, each
// behind a blank.
constexpr std::size_t kInfoNameWidth = 12;
constexpr int kInfoValueWidth = 15;

// Text already `width` or longer comes back whole, never cut; the test also keeps the unsigned
// subtraction from wrapping.
std::string PadRight(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

std::string PadLeft(std::string s, std::size_t width) {
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view s) {
  out += '"';
  for (const char c : s) {
    // Where char is signed, a byte such as 0x91 is negative and would be taken for a control
    // character below.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u >= 0x7F) {
      // Letters beyond ASCII as escapes, so that the JSON is the same bytes, and valid, in any
      // locale's encoding (an ISO-8859-1 Ø would not be UTF-8).
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x",
                    static_cast<unsigned>(u < 0x80 ? u : Cp865ToUnicode(u)));
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

// A six-byte value as the shortest decimal text that reads back to the same six bytes (fewer
// digits than the shortest double, which holds more than a six-byte value): a JSON number in
// every form it takes ("-1.25E-4", "1E6", "0.5", "0").
void AppendJsonNumber(std::string& out, const Real6& x) { out += ShortestRealText(x); }

std::string TableInfoText(std::string_view definition, std::string_view data,
                          const TableDescription& d) {
  std::size_t name_width = kInfoNameWidth;
  for (const std::string& name : d.names) name_width = std::max(name_width, name.size());
  std::string out;
  out += text::kInfoDefinition + std::string(definition) + "\n";
  out += text::kInfoData + std::string(data) + "\n";
  out += text::kInfoPoints + std::to_string(d.points) + "\n";
  out += text::kInfoVariables + std::to_string(d.columns) + "\n";
  out += PadRight(text::kInfoName, name_width);
  // The same order as the figures in the loop below; change both together, or the headings name
  // the wrong columns.
  for (const char* head : {text::kInfoMin, text::kInfoMax, text::kInfoFirst, text::kInfoLast}) {
    out += " " + PadLeft(head, kInfoValueWidth);
  }
  out += "\n";
  for (std::size_t v = 0; v < d.figures.size(); ++v) {
    // The figures set the number of lines; a variable without a name gets a blank name column, so
    // its figures stay aligned.
    out += PadRight(v < d.names.size() ? d.names[v] : std::string(), name_width);
    const VariableFigures& f = d.figures[v];
    for (const Real6* x : {&f.min, &f.max, &f.first, &f.last}) {
      out += " " + PadLeft(f.any ? FormatReal(*x, kInfoValueWidth, -1) : "-", kInfoValueWidth);
    }
    out += "\n";
  }
  // Both are unsigned, so the smaller is always taken from the larger: 3 records of 4 expected
  // gives 1 missing, 6 of 4 gives 2 left over.
  const std::uint64_t records = d.size.records, expected = d.expected;
  out += text::kInfoRecords + std::to_string(records);
  if (records == expected) {
    out += text::kInfoExact;
  } else {
    out += text::kInfoExpected + std::to_string(expected) + ": ";
    out += records < expected ? std::to_string(expected - records) + text::kInfoMissing
                              : std::to_string(records - expected) + text::kInfoLeftOver;
  }
  // Independent of the count above: a file can hold exactly the expected records and still end in
  // part of one.
  if (d.size.partial_bytes != 0)
    out += text::kInfoPartial + std::to_string(d.size.partial_bytes) + text::kInfoBytes;
  out += "\n";
  return out;
}

std::string TableInfoJson(std::string_view definition, std::string_view data,
                          const TableDescription& d) {
  std::string out = "{\"definition\":";
  AppendJsonString(out, definition);
  out += ",\"data\":";
  AppendJsonString(out, data);
  out += ",\"points\":" + std::to_string(d.points) + ",\"variables\":[";
  for (std::size_t v = 0; v < d.figures.size(); ++v) {
    if (v > 0) out += ',';
    out += "{\"name\":";
    AppendJsonString(out, v < d.names.size() ? d.names[v] : std::string());
    const VariableFigures& f = d.figures[v];
    const std::pair<const char*, const Real6*> figures[] = {
        {"min", &f.min}, {"max", &f.max}, {"first", &f.first}, {"last", &f.last}};
    // The keys are plain ASCII literals without quotes or backslashes, so they need no escaping.
    for (const auto& [key, x] : figures) {
      out += ",\"";
      out += key;
      out += "\":";
      if (f.any) {
        AppendJsonNumber(out, *x);
      } else {
        out += "null";
      }
    }
    out += '}';
  }
  out += "],\"records\":" + std::to_string(d.size.records);
  out += ",\"expected_records\":" + std::to_string(d.expected);
  out += ",\"partial_bytes\":" + std::to_string(d.size.partial_bytes);
  out += ",\"consistent\":";
  out += d.consistent() ? "true" : "false";
  out += "}\n";
  return out;
}

// Does not compare the counts itself: the caller must have found the mismatch. The part about an
// incomplete record appears only when partial_bytes is not 0.
std::string RecordMismatchText(std::uint64_t records, std::uint64_t partial_bytes,
                               std::uint64_t expected) {
  std::string out = text::kDataFileHas + std::to_string(records) + text::kRecordsWord;
  if (partial_bytes != 0)
    out += text::kInfoPartial + std::to_string(partial_bytes) + text::kInfoBytes;
  out += text::kButExpected + std::to_string(expected);
  return out;
}

}  // namespace vamro
