// The three table files, and the rules that turn user text into table content.
//
// Table definition file (text, CR LF line ends), exactly two lines:
//   1. the count line: "Points" and the point count right-aligned in 7 characters
//      ("Points     12");
//   2. the names line: "Variables " and the names list as BuildVariablesLine normalises it,
//      at most 255 characters in all. The column count is 1 plus the commas in this line.
//   Read back by position: line 1 is the count line and line 2 the names line, whatever they
//   hold; a missing line reads as empty.
// Table data file: 6-byte Real6 records, no header or trailer, in row order (point 1
// variable 1..N, then point 2, ...). P points of N variables are exactly P * N records.
// ASCII table file (text): an optional header line of names, then one row of numbers per
// line, separated by blanks only. As written: the names text of the definition file, then
// per point "  " and FormatReal of each value, then CR LF.
#ifndef VAMRO_TABLES_TABLE_FORMATS_H_
#define VAMRO_TABLES_TABLE_FORMATS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tables/table_dialect.h"
#include "util/number_text.h"
#include "util/real6.h"

namespace vamro {

inline constexpr std::size_t kRecordSize = 6;
// The point count is 16-bit unsigned.
inline constexpr std::uint32_t kMaxPoints = 65535;

// Lines of one kind met during a conversion: how many, and the line numbers (counted from 1)
// of the first three.
struct LineTally {
  std::uint32_t count = 0;
  std::uint32_t first[3] = {0, 0, 0};
  void Add(std::uint32_t line_number) {
    if (count < 3) first[count] = line_number;
    ++count;
  }
  bool operator==(const LineTally&) const = default;
};

// The rows that did not go into the table exactly as they stood.
struct RowLosses {
  LineTally padded;   // fewer values than columns: padded with zeros
  LineTally dropped;  // more values than columns: the extra values dropped
  LineTally skipped;  // lines that held no row (no leading number)
  LineTally empty;    // rows with an empty field, read as 0 (delimited forms only)
  bool Any() const { return padded.count + dropped.count + skipped.count + empty.count != 0; }
  bool operator==(const RowLosses&) const = default;
};

// How a conversion treats the outputs it writes.
enum class OutputPolicy {
  // The interactive program's order: every output is opened before any existing one is
  // emptied, then written in place.
  kInPlace,
  // Each output is written under a temporary name beside it and put in place when the
  // conversion is complete; a conversion that fails or is refused leaves no output at all.
  kWhenComplete,
  // The interactive program's: as kWhenComplete, but an output that a temporary file cannot
  // stand in for (a device, or a link to one, such as /dev/null; a read-only file) is written
  // in place, as the program always wrote it, with the same outcome.
  kWhenCompleteToFiles,
};

// The definition file's line 2 for a names list (typed, or a header line): blanks and commas
// in front are dropped; a run of blanks between two names that holds no comma gets a comma
// for its first blank; the rest is upper-cased (NatUpperString) and put behind "Variables ".
// The result is cut to 255 characters.
std::string BuildVariablesLine(std::string_view names);
// True when the names line of `names` loses nothing but blanks by that cut.
bool NamesFitTheLine(std::string_view names);

// The most characters a names line holds.
inline constexpr std::size_t kMaxNamesLine = 255;

// The names line of a header in a delimited form (TableDialect): one name per field, blanks
// around it dropped, blanks and commas inside it made "_", joined by commas, upper-cased and
// put behind "Variables ". Not cut: the caller refuses a line longer than kMaxNamesLine.
std::string BuildFieldNamesLine(std::string_view header, char delimiter);

// The names text of a definition file as a delimited header: the names between its commas,
// blanks around each dropped, joined by `delimiter`.
std::string NamesAsFields(std::string_view names_text, char delimiter);

// The column count of a names line: 1 plus the number of commas in it.
std::uint16_t CountVariables(std::string_view names_line);

// The definition file's line 1: "Points" and the count right-aligned in 7.
std::string CountLine(std::uint16_t points);

// The point count of a count line: the text behind the first "POINTS" (any case; from the
// sixth character on when the keyword is missing) read as an integer text, low 16 bits
// kept; 0 when it is not an integer text (a blank behind the number included).
std::uint16_t PointCountOf(std::string_view count_line);

// The names text of a names line: what follows the first "VARIABLES" (any case; from the
// ninth character on when the keyword is missing), unchanged. Written as the ASCII header.
std::string_view NamesTextOf(std::string_view names_line);

// The column format of the ASCII table file, from the user's answer "width : decimals".
struct ColumnFormat {
  std::int16_t width = 15;
  std::int16_t decimals = -1;  // FormatReal's form without a fixed number of decimals
  // Instead of FormatReal: each value as the shortest text that reads back to its six bytes
  // (ShortestRealText), right-aligned in `width` where the form aligns columns. No answer to
  // the format question gives it; the command line's default does.
  bool shortest = false;
  bool operator==(const ColumnFormat&) const = default;
};

// A whole integer text is the width. Otherwise, with k the position where the answer stops
// being an integer text: the characters before k, if an integer text, are the width; the text
// after the first ":" at or behind k, if an integer text, is the decimals. A part that is
// missing or not an integer text keeps its default (15 and -1). Low 16 bits are kept.
ColumnFormat ParseFormatAnswer(std::string_view answer);

}  // namespace vamro

#endif  // VAMRO_TABLES_TABLE_FORMATS_H_
