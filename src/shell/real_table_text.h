// The command line's words for what the real-table reader decided (notices) and why a file
// failed: one line each, in code page 865, without the "vamrokonv: FILE: " in front.
#ifndef VAMRO_SHELL_REAL_TABLE_TEXT_H_
#define VAMRO_SHELL_REAL_TABLE_TEXT_H_

#include <string>
#include <vector>

#include "tables/real_table.h"

namespace vamro {

// The notices: one line for how the file was read (what was found: delimiter, decimal mark,
// thousands separator, encoding; and the header), then one line for each change (columns left
// out, dates, names changed, cells filled, rows left out, a split). What the options said is
// not repeated.
std::vector<std::string> RealTableNoticeLines(const RealTableResult& result);

// The failure of a result whose failure is not kNone.
std::string RealTableFailureText(const RealTableResult& result);

}  // namespace vamro

#endif  // VAMRO_SHELL_REAL_TABLE_TEXT_H_
