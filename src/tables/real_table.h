// The command line's reader of real tables: spreadsheet exports, instrument logs and public
// data files become a VamroII table, column by column, and no value is lost, changed or
// invented without the file failing or a notice saying so.
//
// The reading, in order:
// - Encoding: given, or found from the first bytes (a byte-order mark, valid UTF-8, else the
//   one of Windows-1252, code page 850 and code page 865 whose letters fit the words). A
//   byte-order mark is never text; NUL bytes that are no UTF-16 make the file no text table.
// - Lines end at CR, LF or CR LF. A line that begins with the comment character is a comment;
//   a line of blanks only is no data. A first line "sep=X" sets the delimiter; --skip-lines
//   passes over the first lines.
// - One decision over a sample of the first lines (tables/table_sniffer.h): the delimiter
//   (tab, semicolon, comma, pipe, or runs of blanks and tabs), quoting and number style under
//   which the sample is most table-like; the lines before the table; the header (the first
//   table line when it holds text over a column of values, or the last comment line before
//   it), else the columns are V1, V2, ...; each column's type. Names given by the caller
//   replace either, as many as the columns or as the kept ones. An empty name becomes V<n>, a
//   repeated name gets _2, _3, ...
// - Columns: a column that the sample found text or empty is typed again on every row (the
//   lines read ahead and held, up to a bound). Number and date columns are kept; text columns
//   and columns without a filled cell are left out unless chosen (a chosen text column is an
//   error). A date column reads month
//   first when some date of it reads only so; one that needs both orders fails.
// - Cells: a missing cell (empty, NA, N/A, NaN, null, -, .., ?) follows the missing rule; any
//   other cell that is not of its column's type is invalid, and so is a value beyond the
//   largest six-byte real. A row with more filled fields than the header is invalid. A
//   table without a row fails.
// - Limits: at most 65535 rows (a slice of the data rows can be chosen); a names line holds
//   245 characters of names, and a split writes several tables that each begin with the
//   first kept column.
//
// Memory is bounded whatever the file's size: the first lines are held to decide (and more
// while a text column is typed on the rest or a date column waits for its order), then the
// rows stream into the data file (and a short run of rows while a gap is interpolated).
#ifndef VAMRO_TABLES_REAL_TABLE_H_
#define VAMRO_TABLES_REAL_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "tables/byte_source.h"
#include "util/cell_number.h"
#include "util/date_text.h"
#include "util/text_encoding.h"

namespace vamro {

enum class DelimiterChoice { kAuto, kTab, kSemicolon, kComma, kPipe, kWhitespace };
enum class DecimalChoice { kAuto, kPoint, kComma };
enum class ThousandsChoice { kAuto, kNone, kPoint, kComma, kSpace };
enum class EncodingChoice { kAuto, kUtf8, kCp1252, kLatin1, kCp865, kCp850, kUtf16 };
enum class MissingRule { kError, kZero, kPrevious, kInterpolate, kSkipRow };

struct RealTableRequest {
  std::string input_name;  // for the places in messages only
  // The outputs: `stem` + "." + extension, or with --split `stem` + "_<k>." + extension.
  std::string stem;
  std::string definition_ext = "DEF";
  std::string data_ext = "TAB";

  EncodingChoice encoding = EncodingChoice::kAuto;
  DelimiterChoice delimiter = DelimiterChoice::kAuto;
  DecimalChoice decimal = DecimalChoice::kAuto;
  ThousandsChoice thousands = ThousandsChoice::kAuto;
  char comment = '#';  // 0: no comment lines
  // The lines before the table, skipped whatever they hold; none: found by the reader.
  std::optional<std::uint32_t> skip_lines;
  // The names of the columns, replacing the header's (or V1, V2, ...): a list separated by
  // commas, or by blanks when it holds no comma; as many as the file's columns or the kept
  // ones.
  std::optional<std::string> names;
  bool auto_names = false;  // the columns are V1, V2, ..., header or not
  // The columns to keep, in order: names or 1-based numbers, ranges "2-5". Empty: every
  // number and date column.
  std::vector<std::string> columns;
  MissingRule missing = MissingRule::kError;
  bool skip_invalid_rows = false;
  // A slice of the data rows, 1-based, both included; 0 for none.
  std::uint32_t first_row = 0, last_row = 0;
  bool split = false;
  std::string date_format;  // strftime-style; empty: the forms the reader knows
  TimeUnit time_unit = TimeUnit::kDays;
  std::string time_origin;  // a date; empty: each date column's first date
  // kNeverReplace: a file found under an output's name when the tables are put in place is
  // kept (kOutputExists), and no table is written; the parts of a split go in place as one.
  CommitMode commit = CommitMode::kMayReplace;
  // When set, the tables join this batch as one set (CommitBatch) instead of going in place
  // at once: `written` then lists tables that are in place once the batch is committed.
  CommitBatch* batch = nullptr;
  bool operator==(const RealTableRequest&) const = default;
};

// Where something was met: the line of the file (1-based) and the column's name (code page
// 865), with the cell's text for an invalid cell.
struct CellPlace {
  std::uint32_t line = 0;
  std::string column;
  std::string text;           // UTF-8, as the file holds it
  bool out_of_range = false;  // a number beyond the largest six-byte real
};

// Cells or rows of one kind: how many, and the first three places.
struct PlaceTally {
  std::uint64_t count = 0;
  std::vector<CellPlace> first;
  void Add(CellPlace place) {
    if (first.size() < 3) first.push_back(std::move(place));
    ++count;
  }
};

// Where the names of the columns come from.
enum class HeaderSource {
  kNone,         // the columns are V1, V2, ...
  kFirstLine,    // the first line of the table
  kCommentLine,  // the last comment line before the table
};

// What the reader decided or changed, each said once per file.
enum class NoticeKind {
  kEncoding,         // encoding; found: detected
  kSeparatorLine,    // separator: the first line "sep=X" set the delimiter
  kDelimiter,        // delimiter; found: detected
  kDecimalMark,      // decimal_mark ('.' or ',')
  kThousands,        // thousands
  kPreamble,         // count: the lines before the table, skipped
  kHeader,           // header, line; names_given: --names named the columns
  kTextColumnsOut,   // names: the text columns left out
  kEmptyColumnsOut,  // names: the columns without a filled cell, left out
  kDateColumns,      // names: the date columns; details: the origin of each; unit
  kMonthFirst,       // names: the date columns read month first
  kNamesChanged,     // names: "old -> new" for each name that was changed
  kUnderflow,        // tally: values too small to hold, stored as 0
  kMissingFilled,    // tally: missing cells filled by the rule
  kMissingRowsOut,   // tally: rows left out for a missing cell (skip-row)
  kInvalidRowsOut,   // tally: rows left out for an invalid cell (--skip-invalid-rows)
  kSplit,            // names: the tables written
};
struct RealTableNotice {
  NoticeKind kind;
  bool found = false;  // the reader decided it; else an option or the file said it
  TextEncoding encoding = TextEncoding::kAscii;
  char separator = 0;
  DelimiterChoice delimiter = DelimiterChoice::kAuto;
  char decimal_mark = '.';
  Thousands thousands = Thousands::kNone;
  HeaderSource header = HeaderSource::kNone;
  bool names_given = false;
  std::uint32_t line = 0;
  std::uint64_t count = 0;
  TimeUnit unit = TimeUnit::kDays;
  MissingRule rule = MissingRule::kError;
  std::vector<std::string> names;
  std::vector<std::string> details;
  PlaceTally tally;
};

enum class RealTableFailure {
  kNone,
  kEncoding,           // line: the line where the bytes are not of the encoding
  kNotText,            // NUL bytes that are no UTF-16: a binary file, not a text table
  kNotCp865,           // line, text: a name whose letter code page 865 lacks
  kNoColumns,          // no number or date column to keep
  kUnknownColumn,      // text: a --columns entry that names no column
  kTextColumn,         // text: a chosen column that is a text column
  kMissingCells,       // tally: missing cells under MissingRule::kError; line: the table's
                       // first line when it was read as a row for want of a header and is the
                       // first place (0 else)
  kInvalidCells,       // tally: invalid cells; line: as for kMissingCells
  kNoValues,           // text: a column without one value to fill its gaps from
  kGapTooLong,         // line: a run of missing cells longer than the reader can hold
  kTooManyRows,        // count: the data rows kept
  kNamesTooLong,       // count: the columns that fit the names line; total: the columns kept
  kLineTooLong,        // line: a line longer than the reader holds
  kBadDateFormat,      // text: the --date-format given
  kBadTimeOrigin,      // text: the --time-origin given
  kEmpty,              // no data line at all
  kNoDataRows,         // line: the header, under which no data row stands; count: the data
                       // rows, all before a --rows slice
  kNoRowsLeft,         // count: rows left out for invalid cells; total: for missing cells
  kNamesCount,         // count: the names given; total: the columns (all, or those kept)
  kDateOrders,         // text: a date column; line: a date that reads only day first (0 for
                       // none before it), count: the line of one that reads only month first
  kEmptyColumnFilled,  // line, text: a cell in a column that the first lines left empty
  kOutputExists,       // text: an output's name under which CommitMode::kNeverReplace found a
                       // file: no table is written
};

struct RealTableResult {
  RealTableFailure failure = RealTableFailure::kNone;
  std::uint32_t line = 0;
  std::string text;
  PlaceTally tally;
  std::uint64_t count = 0, total = 0;

  std::vector<RealTableNotice> notices;  // in the order decided
  std::vector<std::string> written;      // the definition files written
  std::uint32_t points = 0;              // rows of each table
  std::uint16_t columns = 0;             // columns of the first table
};

// Reads `input` and writes the table (or tables, split) under temporary names, put in place
// together when every row is read and nothing failed; a failure leaves no output. Run-time
// errors (a failed write) stop the program as everywhere; a break (CheckBreak) stops it
// between lines.
RealTableResult ConvertRealTable(const RealTableRequest& request, ByteSource& input);

}  // namespace vamro

#endif  // VAMRO_TABLES_REAL_TABLE_H_
