// VamroII to ASCII: a table definition file and a table data file become an ASCII table file.
#ifndef VAMRO_TABLES_TABLE_TO_ASCII_H_
#define VAMRO_TABLES_TABLE_TO_ASCII_H_

#include "tables/table_files.h"

namespace vamro {

// Converts files.definition and files.data into files.ascii, starting at the cursor, in the
// column format that the user answers. Returns when the ASCII table file is written, and after
// a refusal acknowledged with a key: an input is missing, or an input is also the output
// (nothing created). A data file shorter than the definition file says stops the program
// with run-time error 100. No file stays open on any path.
void ConvertTableToAscii(const TableFiles& files);

}  // namespace vamro

#endif  // VAMRO_TABLES_TABLE_TO_ASCII_H_
