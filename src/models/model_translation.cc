#include "models/model_translation.h"

#include <span>

#include "models/model_formats.h"
#include "platform/files.h"

namespace vamro {

std::string ModelNameOf(std::string_view found_name) {
  const std::size_t dot = found_name.rfind('.');
  return std::string(found_name.substr(0, dot));
}

namespace {

// Reads and translates the model, writes its three targets as temporary files and hands them
// to `put` (which puts them in place, or takes them into a batch).
template <typename Put>
auto WriteModel(std::string_view source_name, std::string_view target_base, Put put) {
  VamroIModelBytes bytes{};
  {
    RecordInFile source;
    source.Open(source_name, kVamroIModelSize);
    source.Read(bytes.data());
    source.Close();
  }
  const VamroIModelRecord record = DecodeVamroIModel(bytes);

  ParRecord par;
  SetParEntry(par, 0, record.Entry0Name, record.Entry0First, record.Entry0Second);
  SetParEntry(par, 1, record.Entry1Name, record.Entry1First, record.Entry1Second);
  SetParEntry(par, 2, "", kReal6Zero, kReal6Ten);
  SetParEntry(par, 3, "", kReal6Zero, kReal6Ten);
  const ParRecordBytes par_bytes = EncodeParRecord(par);

  // Until the commits, the old model is untouched: a stop on the way discards the temporary
  // files (their destructors remove them).
  const std::string base(target_base);
  TextOutFile mod, vrd;
  RecordOutFile par_file;
  mod.CreateTemporary(base + std::string(kVamroIIModelExtensions[0]));
  vrd.CreateTemporary(base + std::string(kVamroIIModelExtensions[1]));
  par_file.CreateTemporary(base + std::string(kVamroIIModelExtensions[2]), kParRecordSize);
  mod.Write(ModelTextFile(record.ModText));
  vrd.Write(ModelTextFile(record.VrdText));
  par_file.Write(par_bytes.data());
  // All three written out before the first is put in place, so that a full disk cannot
  // leave a new .MOD beside an old .VRD.
  mod.Flush();
  vrd.Flush();
  par_file.Flush();
  OutFileBase* const files[] = {&mod, &vrd, &par_file};
  return put(std::span<OutFileBase* const>(files));
}

}  // namespace

bool TranslateModel(std::string_view source_name, std::string_view target_base, CommitMode mode) {
  return WriteModel(source_name, target_base, [&](std::span<OutFileBase* const> files) {
    return OutFileBase::CommitAll(files, mode);
  });
}

void TranslateModelInto(std::string_view source_name, std::string_view target_base,
                        CommitMode mode, CommitBatch& batch) {
  WriteModel(source_name, target_base,
             [&](std::span<OutFileBase* const> files) { batch.Add(files, mode); });
}

}  // namespace vamro
