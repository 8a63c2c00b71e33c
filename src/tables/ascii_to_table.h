// ASCII to VamroII: an ASCII table file becomes a table definition file and a table data file.
#ifndef VAMRO_TABLES_ASCII_TO_TABLE_H_
#define VAMRO_TABLES_ASCII_TO_TABLE_H_

#include "tables/table_files.h"

namespace vamro {

// Converts files.ascii into files.definition and files.data, starting at the cursor. The names
// come from the first line when it holds no number, else from the user, who is shown that
// line. Returns when the table is written, and after a refusal acknowledged with a key: the
// input is missing, is also an output, the two outputs are one file (nothing created in these
// cases), or the table has more than 65535 rows (both outputs removed). Stops the program
// with exit code 0 when the typed names do not match the first row's values. No file stays
// open on any path.
void ConvertAsciiToTable(const TableFiles& files);

}  // namespace vamro

#endif  // VAMRO_TABLES_ASCII_TO_TABLE_H_
