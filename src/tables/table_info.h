// The description of a VamroII table for the command line's --info: its size, its names, the
// figures of each variable, and whether the data file holds what the definition file says.
#ifndef VAMRO_TABLES_TABLE_INFO_H_
#define VAMRO_TABLES_TABLE_INFO_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables/vamro_table.h"
#include "util/real6.h"

namespace vamro {

// Why an input file cannot be read, if it cannot.
struct InputCheck {
  int error = 0;             // the error number of its open
  bool directory = false;    // it is a directory
  bool not_regular = false;  // it is a device, a FIFO or the like
  bool ok() const { return error == 0 && !directory && !not_regular; }
};
// Checks that `name` is a regular file that opens for reading.
InputCheck CheckInput(std::string_view name);
// The same for an input whose open has failed with the error number `open_error`: that error
// is the reason unless the name is a directory or not a regular file. Nothing is opened
// again, so a failure that does not repeat is still told.
InputCheck CheckFailedInput(std::string_view name, int open_error);

// The running figures of one variable over the points read.
struct VariableFigures {
  bool any = false;
  Real6 min, max, first, last;
  void Add(const Real6& v);
};

struct TableDescription {
  InputCheck definition, data;
  bool definition_valid = false;  // VamroTable::DefinitionLooksValid
  std::uint16_t points = 0;
  std::uint16_t columns = 0;
  std::vector<std::string> names;        // as VamroTable::Names gives them
  DataFileSize size;                     // size.error: the data file's size cannot be told
  std::uint64_t expected = 0;            // points x columns
  std::vector<VariableFigures> figures;  // one per column, over the records there are

  bool readable() const { return definition.ok() && data.ok() && size.error == 0; }
  // The data file holds exactly the records the definition file asks for.
  bool consistent() const { return size.records == expected && size.partial_bytes == 0; }
};

// Reads the table. When an input is not readable (see readable()), the rest is left empty.
// A read that fails on the way stops the program with the run-time error report. A break
// (CheckBreak) is noticed while the records are read.
TableDescription DescribeTable(std::string_view definition, std::string_view data);

}  // namespace vamro

#endif  // VAMRO_TABLES_TABLE_INFO_H_
