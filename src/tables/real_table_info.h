// What --to-table would read of a real table, for --info: the decision with its reasons, and
// each column's cells counted, nothing written.
#ifndef VAMRO_TABLES_REAL_TABLE_INFO_H_
#define VAMRO_TABLES_REAL_TABLE_INFO_H_

#include <cstdint>
#include <string>
#include <vector>

#include "tables/byte_source.h"
#include "tables/real_table.h"
#include "tables/table_sniffer.h"
#include "util/date_text.h"
#include "util/real6.h"

namespace vamro {

struct RealColumnInfo {
  std::string name;  // code page 865, as the table would name it
  ColumnKind kind = ColumnKind::kText;
  DateOrder order = DateOrder::kDayFirst;  // a date column's
  bool kept = false;                       // a column of the table
  std::uint64_t filled = 0;                // cells with a value of the column's type
  PlaceTally missing, invalid;
  bool any = false;                         // min and max hold values
  Real6 min, max;                           // a number column's
  DateTime first_date, min_date, max_date;  // a date column's (first_date: its origin)
};

struct RealTableInfo {
  RealTableResult result;  // the notices, and the failure that stops the reading
  SampleDecision decision;
  std::uint64_t rows = 0;  // data rows (in the --rows slice)
  PlaceTally long_rows;    // rows with more filled fields than the header
  std::vector<RealColumnInfo> columns;
};

// Reads `input` as ConvertRealTable would, writing nothing.
RealTableInfo DescribeRealTable(const RealTableRequest& request, ByteSource& input);

}  // namespace vamro

#endif  // VAMRO_TABLES_REAL_TABLE_INFO_H_
