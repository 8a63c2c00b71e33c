// The values of the options that say how --to-table reads a real table (RealTableRequest):
// each takes the option's text and returns "" when it is accepted, else the reason it is
// refused (shown behind "--name: ").
#ifndef VAMRO_SHELL_READING_OPTIONS_H_
#define VAMRO_SHELL_READING_OPTIONS_H_

#include <string>

#include "tables/real_table.h"

namespace vamro {

std::string ApplyEncoding(RealTableRequest& r, const std::string& value);   // --encoding
std::string ApplyDecimal(RealTableRequest& r, const std::string& value);    // --decimal
std::string ApplyThousands(RealTableRequest& r, const std::string& value);  // --thousands
std::string ApplyComment(RealTableRequest& r, const std::string& value);    // --comment
std::string ApplyColumns(RealTableRequest& r, const std::string& value);    // --columns
std::string ApplyMissing(RealTableRequest& r, const std::string& value);    // --missing
std::string ApplyRows(RealTableRequest& r, const std::string& value);       // --rows
std::string ApplyTimeUnit(RealTableRequest& r, const std::string& value);   // --time-unit
std::string ApplySkipLines(RealTableRequest& r, const std::string& value);  // --skip-lines
// --delimiter for --to-table: auto, whitespace, tab, comma, semicolon, pipe (blank is the
// caller's: it keeps the rule of the plain form).
std::string ApplyTableDelimiter(RealTableRequest& r, const std::string& value);

}  // namespace vamro

#endif  // VAMRO_SHELL_READING_OPTIONS_H_
