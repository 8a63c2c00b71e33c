// The outputs of a real table: one table, or one per part of a split, each a pair of
// temporary files (the definition file's count and names lines, the data file's records)
// put in place with the others as one.
#ifndef VAMRO_TABLES_TABLE_WRITER_H_
#define VAMRO_TABLES_TABLE_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "tables/table_formats.h"
#include "util/real6.h"

namespace vamro {

class TablePair {
 public:
  TablePair(std::string definition, std::string data, std::vector<std::size_t> columns,
            std::string names_line)
      : definition_name_(std::move(definition)),
        data_name_(std::move(data)),
        columns_(std::move(columns)),
        names_line_(std::move(names_line)),
        values_(columns_.size()) {
    whole_row_ = true;
    for (std::size_t i = 0; i < columns_.size(); ++i) whole_row_ &= columns_[i] == i;
  }

  void Open() {
    definition_.CreateTemporary(definition_name_);
    data_.CreateTemporary(data_name_, kRecordSize);
  }
  void Put(const std::vector<Real6>& row) {
    static_assert(sizeof(Real6) == kRecordSize);
    if (whole_row_ && row.size() == columns_.size()) {
      data_.WriteMany(row.front().bytes.data(), row.size());
      return;
    }
    for (std::size_t i = 0; i < columns_.size(); ++i) values_[i] = row[columns_[i]];
    data_.WriteMany(values_.front().bytes.data(), values_.size());
  }
  // Completes the definition file; the pair's two files, data first, go to `files`, to be
  // put in place with those of every other table as one.
  void Finish(std::uint16_t points, std::vector<OutFileBase*>& files) {
    definition_.WriteLine(CountLine(points));
    definition_.WriteLine(names_line_);
    files.push_back(&data_);
    files.push_back(&definition_);
  }
  const std::string& definition_name() const { return definition_name_; }
  // The name under which a file is there now, or "".
  std::string Taken() const {
    FileId id;
    if (GetFileId(definition_name_, id)) return definition_name_;
    if (GetFileId(data_name_, id)) return data_name_;
    return {};
  }

 private:
  std::string definition_name_, data_name_;
  std::vector<std::size_t> columns_;  // indexes into the kept row
  bool whole_row_ = false;            // columns_ is 0, 1, 2, ...: a row is written as it is
  std::string names_line_;
  std::vector<Real6> values_;
  TextOutFile definition_;
  RecordOutFile data_;
};

}  // namespace vamro

#endif  // VAMRO_TABLES_TABLE_WRITER_H_
