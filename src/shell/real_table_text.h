// The command line's words for what the real-table reader decided (notices) and why a file
// failed: one line each, in code page 865, without the "vamrokonv: FILE: " in front.
#ifndef VAMRO_SHELL_REAL_TABLE_TEXT_H_
#define VAMRO_SHELL_REAL_TABLE_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

#include "tables/real_table.h"
#include "tables/real_table_info.h"

namespace vamro {

// The notices: one line for how the file was read (what was found: delimiter, decimal mark,
// thousands separator, encoding; and the header), then one line for each change (columns left
// out, dates, names changed, cells filled, rows left out, a split). What the options said is
// not repeated.
std::vector<std::string> RealTableNoticeLines(const RealTableResult& result);

// The failure of a result whose failure is not kNone.
std::string RealTableFailureText(const RealTableResult& result);

// --info on a real table: how --to-table would read it (the decision and its reasons, then a
// line per column: type, filled, missing and invalid cells with their first places, smallest
// and largest value). Ends with a line end.
std::string RealTableInfoText(std::string_view file, const RealTableInfo& info);

// The same as one JSON object on one line, with its line end.
std::string RealTableInfoJson(std::string_view file, const RealTableInfo& info);

}  // namespace vamro

#endif  // VAMRO_SHELL_REAL_TABLE_TEXT_H_
