/*
 * Writes a table as fixed-size records plus a two-line text file, each one either through a
 * temporary file or straight under its own name. Open comes first, then the records, then one
 * ending: Finish hands both files to the caller, Commit completes them here, and Abandon gives
 * them up. Open and Commit go by the two flags set at construction, while Abandon goes by its
 * arguments alone.
 */
#include "tables/table_writer.h"

namespace vamro {

void TableWriter::Open() {
  if (definition_temporary_) {
    definition_.CreateTemporary(definition_name_);
  } else {
    definition_.OpenForReplacing(definition_name_);
  }
  if (data_temporary_) {
    data_.CreateTemporary(data_name_, kRecordSize);
  } else {
    data_.OpenForReplacing(data_name_, kRecordSize);
  }
  if (!definition_temporary_) definition_.Empty();
  if (!data_temporary_) data_.Empty();
}

void TableWriter::WriteDefinition(std::uint16_t points, std::string_view names_line) {
  definition_.WriteLine(CountLine(points));
  definition_.WriteLine(names_line);
}

// `files` receives pointers to this writer's own members, so the writer must stay alive and
// unmoved until they have been used.
void TableWriter::Finish(std::uint16_t points, std::string_view names_line,
                         std::vector<OutFileBase*>& files) {
  WriteDefinition(points, names_line);
  files.push_back(&data_);
  files.push_back(&definition_);
}

bool TableWriter::Commit(std::uint16_t points, std::string_view names_line, CommitMode mode,
                         CommitBatch* batch) {
  if (definition_temporary_ && data_temporary_) {
    WriteDefinition(points, names_line);
    // With a batch, true means only that the pair was handed over, not that the files are in
    // place.
    if (batch != nullptr) {
      OutFileBase* const pair[] = {&data_, &definition_};
      batch->Add(pair, mode);
      return true;
    }
    return OutFileBase::CommitAll({&data_, &definition_}, mode);
  }
  if (data_temporary_) {
    if (!data_.Commit(mode)) return false;
  } else {
    data_.Close();
  }
  WriteDefinition(points, names_line);
  if (definition_temporary_) return definition_.Commit(mode);
  definition_.Close();
  return true;
}

void TableWriter::Abandon(bool keep, bool in_place) {
  if (keep && in_place) {
    data_.Close();
    definition_.Close();
    return;
  }
  if (!in_place) {
    definition_.Discard();
    data_.Discard();
    return;
  }
  definition_.Close(IoMode::kPending);
  data_.Close(IoMode::kPending);
  RemoveFile(definition_name_);
  RemoveFile(data_name_);
}

std::string TableWriter::Taken() const {
  FileId id;
  if (GetFileId(definition_name_, id)) return definition_name_;
  if (GetFileId(data_name_, id)) return data_name_;
  return {};
}

}  // namespace vamro
