/*
 * Reads a table from its two files: two text lines give the point and column counts, and the
 * records follow as raw bytes. Open must succeed before ReadDefinition, which fills the lines and
 * counts that the name, validity and point-reading methods rely on. Records come in file order
 * from wherever the last read stopped.
 */
#include "tables/vamro_table.h"

#include "platform/runtime.h"
#include "tables/table_formats.h"
#include "util/strings.h"

namespace vamro {

VamroTableOpen VamroTable::Open(std::string_view definition, std::string_view data) {
  VamroTableOpen result;
  result.definition_error = definition_.Open(definition, IoMode::kPending);
  result.data_error = data_.Open(data, kRecordSize, IoMode::kPending);
  // Kept because DataSize asks for the size by name, not through the open file.
  data_name_.assign(data);
  if (!result.ok()) {
    if (definition_.IsOpen()) definition_.Close();
    if (data_.IsOpen()) data_.Close();
  }
  return result;
}

void VamroTable::ReadDefinition() {
  definition_.ReadLine(count_line_);
  definition_.ReadLine(names_line_);
  points_ = PointCountOf(count_line_);
  columns_ = CountVariables(names_line_);
}

bool VamroTable::DefinitionLooksValid() const {
  return NatUpperString(count_line_).find("POINTS") != std::string::npos &&
         NatUpperString(names_line_).find("VARIABLES") != std::string::npos;
}

std::string_view VamroTable::names_text() const { return NamesTextOf(names_line_); }

// For "  tid , X," with three columns the pieces are "tid", "X" and the empty text behind the last
// comma.
std::vector<std::string> VamroTable::Names() const {
  std::vector<std::string> names;
  const std::string_view text = names_text();
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    std::string_view name =
        text.substr(from, comma == std::string_view::npos ? text.npos : comma - from);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (names.size() < columns_) names.emplace_back(name);
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  // Commas in front of the keyword count as variables too: those have no name.
  names.resize(columns_);
  return names;
}

DataFileSize VamroTable::DataSize() const {
  DataFileSize size;
  std::uint64_t bytes = 0;
  size.error = FileSize(data_name_, bytes);
  if (size.error != 0) return size;
  // With six-byte records, 43 bytes give 7 whole records and 1 byte over.
  size.records = bytes / kRecordSize;
  size.partial_bytes = bytes % kRecordSize;
  return size;
}

void VamroTable::ReadRecords(Real6* values, std::size_t count) {
  static_assert(sizeof(Real6) == kRecordSize);
  // A count of 0 must not touch values[0], since `values` may then point at no element.
  if (count > 0) data_.ReadMany(values[0].bytes.data(), count);
}

void VamroTable::Close() {
  definition_.Close();
  data_.Close();
}

}  // namespace vamro
