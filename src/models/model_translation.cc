#include "models/model_translation.h"

#include "platform/runtime.h"

namespace vamro {
namespace {

// A target counts as present when it can be opened for reading, whatever stops it otherwise.
bool TargetExists(std::string_view name) {
  TextInFile probe;
  probe.Open(name, IoMode::kPending);
  TakeIoResult();
  if (!probe.IsOpen()) return false;
  probe.Close(IoMode::kPending);
  TakeIoResult();
  return true;
}

}  // namespace

std::string ModelNameOf(std::string_view found_name) {
  const std::size_t dot = found_name.rfind('.');
  return std::string(found_name.substr(0, dot));
}

void PrepareModelFiles(ModelFiles& files, std::string_view source_name,
                       std::string_view target_base, bool& proceed) {
  files.SourceName = std::string(source_name);
  files.ModName = std::string(target_base) + ".MOD";
  files.VrdName = std::string(target_base) + ".VRD";
  files.ParName = std::string(target_base) + ".PAR";

  if (!proceed) {
    // Every target is tried, so that each probe is closed and its result read.
    const bool mod = TargetExists(files.ModName);
    const bool vrd = TargetExists(files.VrdName);
    const bool par = TargetExists(files.ParName);
    proceed = !mod && !vrd && !par;
  }
  if (proceed) {
    files.Source.Open(files.SourceName, kVamroIModelSize, IoMode::kPending);
    files.Mod.Create(files.ModName, IoMode::kPending);
    files.Vrd.Create(files.VrdName, IoMode::kPending);
    files.Par.Create(files.ParName, kParRecordSize, IoMode::kPending);
  }
}

void TranslateModel(ModelFiles& files, VamroIModelRecord& record, ParRecord& par) {
  VamroIModelBytes bytes{};
  files.Source.Read(bytes.data());
  files.Source.Close();
  record = DecodeVamroIModel(bytes);

  SetParEntry(par, 0, record.Entry0Name, record.Entry0First, record.Entry0Second);
  SetParEntry(par, 1, record.Entry1Name, record.Entry1First, record.Entry1Second);
  SetParEntry(par, 2, "", kReal6Zero, kReal6Ten);
  SetParEntry(par, 3, "", kReal6Zero, kReal6Ten);

  files.Mod.Write(ModelTextFile(record.ModText));
  files.Vrd.Write(ModelTextFile(record.VrdText));
  const ParRecordBytes par_bytes = EncodeParRecord(par);
  files.Par.Write(par_bytes.data());

  files.Mod.Close();
  files.Vrd.Close();
  files.Par.Close();
}

}  // namespace vamro
