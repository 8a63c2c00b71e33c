/*
 * Checks that a table's two input files can be read, then collects its description and the running
 * figures of each variable. DescribeTable checks both names before it opens the table, and returns
 * early with what it has so far when a check, the open or the size fails. Records then stream
 * through in blocks, dealt out to the columns in turn.
 */
#include "tables/table_info.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/runtime.h"

namespace vamro {

InputCheck CheckInput(std::string_view name) {
  InputCheck check;
  // A name that gives no file id goes on to the open, whose error then becomes the reason.
  if (FileId id; GetFileId(name, id) && !IsRegularFile(name)) {
    check.directory = IsDirectory(name);
    check.not_regular = !check.directory;
    return check;
  }
  TextInFile file;
  check.error = file.Open(name, IoMode::kPending);
  return check;
}

InputCheck CheckFailedInput(std::string_view name, int open_error) {
  InputCheck check;
  if (FileId id; GetFileId(name, id) && !IsRegularFile(name)) {
    check.directory = IsDirectory(name);
    check.not_regular = !check.directory;
    return check;
  }
  check.error = open_error;
  return check;
}

void VariableFigures::Add(const Real6& v) {
  if (!any) {
    // The first value seeds the range, so no default value can enter it.
    min = max = first = v;
    any = true;
  }
  if (CompareReal6(v, min) < 0) min = v;
  if (CompareReal6(v, max) > 0) max = v;
  last = v;
}

TableDescription DescribeTable(std::string_view definition, std::string_view data) {
  TableDescription d;
  d.definition = CheckInput(definition);
  d.data = CheckInput(data);
  if (!d.definition.ok() || !d.data.ok()) return d;

  VamroTable table;
  const VamroTableOpen opened = table.Open(definition, data);
  d.definition.error = opened.definition_error;
  d.data.error = opened.data_error;
  if (!opened.ok()) return d;
  table.ReadDefinition();
  d.definition_valid = table.DefinitionLooksValid();
  d.points = table.points();
  d.columns = table.columns();
  d.names = table.Names();
  d.expected = table.ExpectedRecords();
  d.size = table.DataSize();
  if (d.size.error != 0) return d;

  d.figures.resize(d.columns);
  // The records there are, up to those the table needs, a block at a time.
  const std::uint64_t n = std::min(d.size.records, d.expected);
  constexpr std::size_t kBlock = 4096;
  std::vector<Real6> block(static_cast<std::size_t>(std::min<std::uint64_t>(n, kBlock)));
  // Kept across blocks, since a block may end mid-point: with 3 columns, 4096 records leave the
  // next block starting at column 1.
  std::size_t column = 0;
  for (std::uint64_t done = 0; done < n;) {
    CheckBreak();
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(n - done, kBlock));
    table.ReadRecords(block.data(), count);
    for (std::size_t i = 0; i < count; ++i) {
      d.figures[column].Add(block[i]);
      if (++column == d.columns) column = 0;
    }
    done += count;
  }
  table.Close();
  return d;
}

}  // namespace vamro
