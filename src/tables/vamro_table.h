// A VamroII table read as a stream: the definition file's two lines, then the records of the
// data file point by point. The one reader of tables for every output (the ASCII table file,
// the command line's description of a table, a plot).
//
//   VamroTable table;
//   if (!table.Open(definition, data).ok()) ...;      // both opens are tried
//   table.ReadDefinition();                           // points(), columns(), names
//   for (point = 0; point < table.points(); ++point) table.ReadPoint(values);
//
// Reads are checked: a data file that ends before a point is complete stops the program with
// run-time error 100, as the interactive program has it. Memory does not grow with the table.
#ifndef VAMRO_TABLES_VAMRO_TABLE_H_
#define VAMRO_TABLES_VAMRO_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "util/real6.h"

namespace vamro {

// The outcome of opening a table's two files: 0 or the error number of each open.
struct VamroTableOpen {
  int definition_error = 0;
  int data_error = 0;
  bool ok() const { return definition_error == 0 && data_error == 0; }
};

// The size of a data file in whole records, and the bytes of a partial record behind them.
struct DataFileSize {
  int error = 0;  // the error number when the size cannot be told
  std::uint64_t records = 0;
  std::uint64_t partial_bytes = 0;
};

class VamroTable {
 public:
  VamroTable() = default;
  VamroTable(const VamroTable&) = delete;
  VamroTable& operator=(const VamroTable&) = delete;

  // Opens the definition file and then the data file, read only; the second is tried even
  // when the first failed. When either fails, neither stays open.
  VamroTableOpen Open(std::string_view definition, std::string_view data);

  // Reads the count line and the names line (a missing line reads as empty).
  void ReadDefinition();

  std::uint16_t points() const { return points_; }
  std::uint16_t columns() const { return columns_; }
  // The names text of the names line, unchanged: the ASCII table file's header.
  std::string_view names_text() const;
  // One name per column: the names between the commas of the names text, blanks around each
  // dropped, then empty names for the columns whose commas stand before the keyword
  // ("x,Variables A,B" is three columns, named "A", "B" and "").
  std::vector<std::string> Names() const;
  // True when the two lines read are those of a definition file: line 1 holds "Points" and
  // line 2 "Variables" (any case). A text file of another kind read as a definition file
  // gives a count of 0 and one variable, which is no table.
  bool DefinitionLooksValid() const;
  // The records that points() x columns() need.
  std::uint64_t ExpectedRecords() const { return std::uint64_t{points_} * columns_; }

  // The size of the data file as it is now.
  DataFileSize DataSize() const;

  // Reads the next `count` records in order.
  void ReadRecords(Real6* values, std::size_t count);
  // Reads the next point: columns() records.
  void ReadPoint(Real6* values) { ReadRecords(values, columns_); }

  // Closes both files (checked).
  void Close();

 private:
  TextInFile definition_;
  RecordInFile data_;
  std::string data_name_;
  std::string count_line_, names_line_;
  std::uint16_t points_ = 0, columns_ = 0;
};

}  // namespace vamro

#endif  // VAMRO_TABLES_VAMRO_TABLE_H_
