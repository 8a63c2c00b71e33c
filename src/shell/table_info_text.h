// The command line's --info output for one table: aligned text for people, or one JSON
// object per table for scripts. Both in code page 865, as every text of the program.
#ifndef VAMRO_SHELL_TABLE_INFO_TEXT_H_
#define VAMRO_SHELL_TABLE_INFO_TEXT_H_

#include <string>
#include <string_view>

#include "tables/table_info.h"
#include "util/real6.h"

namespace vamro {

// The text form: the files, the counts, a line per variable (the names column as wide as the
// longest name, at least 12), and the record check. Ends with a line end.
std::string TableInfoText(std::string_view definition, std::string_view data,
                          const TableDescription& d);

// One JSON object on one line, with its line end:
//   {"definition":"T.DEF","data":"T.TAB","points":2,"variables":[{"name":"TID","min":0,
//    "max":1,"first":0,"last":1}, ...],"records":4,"expected_records":4,"partial_bytes":0,
//    "consistent":true}
// Names are code page 865 with every character beyond ASCII as a \u escape, so that the line
// is plain ASCII whatever the locale. A variable without a record has null figures. Numbers are the shortest texts that read back
// as the same six-byte values.
std::string TableInfoJson(std::string_view definition, std::string_view data,
                          const TableDescription& d);

// A JSON string of code page 865 text, every character beyond ASCII a \u escape; and a six-byte
// value as the shortest text that reads back to it.
void AppendJsonString(std::string& out, std::string_view s);
void AppendJsonNumber(std::string& out, const Real6& x);

// The message for a data file that does not hold what its definition file asks for:
// "datafilen har R poster (og en ufuldstændig post på B byte), men punkter x variabler er E".
std::string RecordMismatchText(std::uint64_t records, std::uint64_t partial_bytes,
                               std::uint64_t expected);

}  // namespace vamro

#endif  // VAMRO_SHELL_TABLE_INFO_TEXT_H_
