// How a real table is read, decided on a sample of its first lines: the dialect (delimiter,
// quoting, number style), the lines before the table, the header, and each column's type.
//
// Every candidate dialect is tried: delimiter comma, semicolon, tab, pipe or runs of blanks and
// tabs, each with double quotes or none. The sample is split by each candidate with the same
// splitter as the rows, and the candidate under which the sample is most table-like wins:
// its score is the regularity of its records (the field counts, few patterns of many fields
// scoring high, as in the data-consistency measure of CleverCSV) times the share of cells that
// read as numbers, dates or missing markers, counted per column. Ties go to the candidate
// listed first. The options fix their part of the decision instead.
//
// Then the table: the leading records that have fewer fields than the table fills and do not
// read as a data row are a preamble (a title, key;value lines), skipped. The first table line
// is the header when, in some column whose body is numbers or dates, it holds text; else the
// last comment line before it is, when it has the table's field count and names such a column
// so; else there is none. The columns are typed on the body (tables/column_types.h).
#ifndef VAMRO_TABLES_TABLE_SNIFFER_H_
#define VAMRO_TABLES_TABLE_SNIFFER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables/column_types.h"
#include "tables/real_table.h"
#include "util/cell_number.h"
#include "util/date_text.h"

namespace vamro {

// One line of the sample, decoded to UTF-8, with its line number in the file.
struct SampleLine {
  std::uint32_t number = 0;
  std::string text;
};

// The parts of the decision that options fix.
struct SampleOptions {
  DelimiterChoice delimiter = DelimiterChoice::kAuto;
  char separator_line = 0;  // the delimiter a first line "sep=X" gave, 0 for none
  DecimalChoice decimal = DecimalChoice::kAuto;
  ThousandsChoice thousands = ThousandsChoice::kAuto;
  char comment = '#';         // 0: no comment lines
  bool find_preamble = true;  // false: --skip-lines said where the table begins
  std::string date_format;    // --date-format, "" for the known forms
};

enum class HeaderReason {
  kNone,
  kTextOverValues,  // column: the header holds text over a number or date column
  kAgrees,          // the first line reads as its columns' bodies do
  kOnlyLine,        // the table has no line below its first; a text field makes it a header
};

struct SampleDecision {
  char delimiter = ' ';  // with whitespace, runs of blanks and tabs
  bool whitespace = true;
  bool quoting = true;           // double quotes enclose fields
  bool delimiter_found = false;  // chosen by the score, not given
  NumberStyle style;
  double score = 0;  // the winning candidate's

  std::uint32_t preamble = 0;  // records before the table, skipped
  // The file's lines before the table, blank and comment ones too (the reader sets it).
  std::uint32_t preamble_lines = 0;
  std::uint32_t table_line = 0;  // the file line where the table begins; 0 for no table
  HeaderSource header = HeaderSource::kNone;
  HeaderReason reason = HeaderReason::kNone;
  std::size_t reason_column = 0;      // kTextOverValues: the column (0-based)
  std::uint32_t header_line = 0;      // the line the names come from
  std::vector<std::string> names;     // the header's fields (UTF-8), as the file has them
  std::size_t width = 0;              // the table's columns
  std::vector<ColumnSample> columns;  // over the body of the sample
  bool has_body = false;              // a record follows the header in the sample
};

// The delimiter and quoting of one candidate; whitespace when `whitespace`.
struct SampleDialect {
  char delimiter = ' ';
  bool whitespace = true;
  bool quoting = true;
};

// The records of `lines` under `dialect`: blank and comment lines skipped, a record going on
// over line ends inside quotes. Each is its first line's number and its fields.
// `also` (whitespace only) separates as a blank does: a names line's commas.
std::vector<SampleRecord> SplitSample(const std::vector<SampleLine>& lines,
                                      const SampleDialect& dialect, char comment, char also = 0);

// The decision over the sample (already without a "sep=" line and any --skip-lines).
SampleDecision DecideSample(const std::vector<SampleLine>& lines, const SampleOptions& options);

// The number style from the evidence of the cells and the delimiter (' ' for blanks), as
// --decimal and --thousands leave or fix it.
NumberStyle ChosenNumberStyle(const NumberEvidence& evidence, char delimiter, DecimalChoice decimal,
                              ThousandsChoice thousands);

}  // namespace vamro

#endif  // VAMRO_TABLES_TABLE_SNIFFER_H_
