// The writing of a table's two files: the data file's records, then the definition file's
// count and names lines, and the commit that puts them in place. Each file is written either
// through a temporary file put in place at the end, or in place (a device, or a caller that
// asks for it).
#ifndef VAMRO_TABLES_TABLE_WRITER_H_
#define VAMRO_TABLES_TABLE_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "tables/table_formats.h"
#include "util/real6.h"

namespace vamro {

class TableWriter {
 public:
  // Both files through temporary files unless told otherwise.
  TableWriter(std::string definition, std::string data, bool definition_temporary = true,
              bool data_temporary = true)
      : definition_name_(std::move(definition)),
        data_name_(std::move(data)),
        definition_temporary_(definition_temporary),
        data_temporary_(data_temporary) {}

  // Both are opened before either is emptied: a name that cannot be written (a directory)
  // stops the program while every existing file is still whole.
  void Open();

  void Put(const Real6& value) { data_.Write(value.bytes.data()); }
  void PutMany(const Real6* values, std::size_t count) {
    static_assert(sizeof(Real6) == kRecordSize);
    if (count > 0) data_.WriteMany(values[0].bytes.data(), count);
  }

  // Completes the definition file of a pair written through temporary files; the two files,
  // data first, go to `files`, to be put in place with those of other tables as one.
  void Finish(std::uint16_t points, std::string_view names_line, std::vector<OutFileBase*>& files);

  // Completes both files and puts them in place. Every row is on disk before the definition
  // file names the count: a write that fails (a full disk) then never leaves a definition
  // file that promises rows the data file lacks. When both go through temporary files they
  // go in place as one (or join `batch` as one set). False when `mode` finds a file under a
  // name that may not be replaced (nothing changed then).
  bool Commit(std::uint16_t points, std::string_view names_line, CommitMode mode,
              CommitBatch* batch = nullptr);

  // Ends a table that is not complete. `in_place`: the outputs were asked for in place
  // rather than through temporary files. keep (in place only): the files stay as they are
  // now. Otherwise no output is left: in place, both are removed; else temporary files
  // vanish, and a device written in place keeps what it got (a file that the open made
  // there, a link that led nowhere, goes again).
  void Abandon(bool keep, bool in_place);

  const std::string& definition_name() const { return definition_name_; }
  // The name under which a file is there now, or "".
  std::string Taken() const;

 private:
  void WriteDefinition(std::uint16_t points, std::string_view names_line);

  std::string definition_name_, data_name_;
  const bool definition_temporary_, data_temporary_;
  TextOutFile definition_;
  RecordOutFile data_;
};

// One table of a real table's outputs: the kept row's chosen columns, written through a
// TableWriter.
class TablePair {
 public:
  TablePair(std::string definition, std::string data, std::vector<std::size_t> columns,
            std::string names_line)
      : writer_(std::move(definition), std::move(data)),
        columns_(std::move(columns)),
        names_line_(std::move(names_line)),
        values_(columns_.size()) {
    whole_row_ = true;
    for (std::size_t i = 0; i < columns_.size(); ++i) whole_row_ &= columns_[i] == i;
  }

  void Open() { writer_.Open(); }
  void Put(const std::vector<Real6>& row) {
    if (whole_row_ && row.size() == columns_.size()) {
      writer_.PutMany(row.data(), row.size());
      return;
    }
    for (std::size_t i = 0; i < columns_.size(); ++i) values_[i] = row[columns_[i]];
    writer_.PutMany(values_.data(), values_.size());
  }
  void Finish(std::uint16_t points, std::vector<OutFileBase*>& files) {
    writer_.Finish(points, names_line_, files);
  }
  const std::string& definition_name() const { return writer_.definition_name(); }
  std::string Taken() const { return writer_.Taken(); }

 private:
  TableWriter writer_;
  std::vector<std::size_t> columns_;  // indexes into the kept row
  bool whole_row_ = false;            // columns_ is 0, 1, 2, ...: a row is written as it is
  std::string names_line_;
  std::vector<Real6> values_;
};

}  // namespace vamro

#endif  // VAMRO_TABLES_TABLE_WRITER_H_
