// Fuzz target: a VamroI model record of any bytes, through DecodeVamroIModel, LinesToWrite,
// ModelTextFile, SetParEntry and EncodeParRecord. Checks that lines and names are the stored
// characters cut to their capacity; that LinesToWrite lies in 1..15, leaves out only empty
// lines and keeps the last non-empty one; that a text file is those lines, each with CR LF;
// and that the .PAR record holds the names behind their length bytes with zeros after them
// and the values byte for byte at their offsets.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "models/model_formats.h"
#include "util/real6.h"

namespace vamro {
namespace {

std::string StoredText(const VamroIModelBytes& bytes, std::size_t offset, std::size_t capacity) {
  const std::size_t length = std::min<std::size_t>(bytes[offset], capacity);
  return std::string(reinterpret_cast<const char*>(bytes.data() + offset + 1), length);
}

void CheckBlock(const ModelBlock& block, const VamroIModelBytes& bytes, std::size_t offset) {
  for (int k = 0; k < kModelBlockLines; ++k) {
    const auto& line = block[static_cast<std::size_t>(k)];
    FUZZ_CHECK(line == StoredText(bytes, offset + kModelLineSize * static_cast<std::size_t>(k),
                                  kModelLineCapacity));
  }
  const int lines = LinesToWrite(block);
  FUZZ_CHECK(lines >= 1 && lines <= kModelBlockLines);
  // Below 15, the last line written is the empty one behind the last non-empty line.
  const int empty_from = lines < kModelBlockLines ? lines - 1 : lines;
  for (int k = empty_from; k < kModelBlockLines; ++k)
    FUZZ_CHECK(block[static_cast<std::size_t>(k)].empty());
  if (lines < kModelBlockLines && lines > 1)
    FUZZ_CHECK(!block[static_cast<std::size_t>(lines - 2)].empty());

  const std::string file = ModelTextFile(block);
  std::string_view rest = file;
  for (int k = 0; k < lines; ++k) {
    const std::string& line = block[static_cast<std::size_t>(k)];
    FUZZ_CHECK(rest.substr(0, line.size()) == line);
    rest.remove_prefix(line.size());
    FUZZ_CHECK(rest.substr(0, 2) == "\r\n");
    rest.remove_prefix(2);
  }
  FUZZ_CHECK(rest.empty());
}

void CheckParName(const ParRecordBytes& par, std::size_t offset, std::string_view name) {
  const std::size_t length = par[offset];
  FUZZ_CHECK(length == std::min(name.size(), kModelNameCapacity));
  FUZZ_CHECK(std::memcmp(par.data() + offset + 1, name.data(), length) == 0);
  for (std::size_t i = length; i < kModelNameCapacity; ++i) FUZZ_CHECK(par[offset + 1 + i] == 0);
}

void CheckParValue(const ParRecordBytes& par, std::size_t offset, const Real6& value) {
  FUZZ_CHECK(std::memcmp(par.data() + offset, value.bytes.data(), 6) == 0);
}

}  // namespace
}  // namespace vamro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vamro;
  VamroIModelBytes bytes{};
  std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
  // Inputs shorter than a record spread over its lines: the length bytes then come from the
  // input, not from the zeros behind it.
  if (size > 0 && size < bytes.size()) {
    for (std::size_t i = size; i < bytes.size(); ++i) bytes[i] = data[i % size];
  }
  const VamroIModelRecord model = DecodeVamroIModel(bytes);
  CheckBlock(model.ModText, bytes, kModTextOffset);
  CheckBlock(model.VrdText, bytes, kVrdTextOffset);
  FUZZ_CHECK(model.Entry0Name == StoredText(bytes, kEntry0NameOffset, kModelNameCapacity));
  FUZZ_CHECK(model.Entry1Name == StoredText(bytes, kEntry1NameOffset, kModelNameCapacity));
  FUZZ_CHECK(model.Entry0First == Real6FromBytes(bytes.data() + kEntry0FirstOffset));
  FUZZ_CHECK(model.Entry0Second == Real6FromBytes(bytes.data() + kEntry0SecondOffset));
  FUZZ_CHECK(model.Entry1First == Real6FromBytes(bytes.data() + kEntry1FirstOffset));
  FUZZ_CHECK(model.Entry1Second == Real6FromBytes(bytes.data() + kEntry1SecondOffset));

  // The .PAR record as the translation fills it, with names of any length for entries 2, 3
  // (taken from the model's lines, which may be longer than a name).
  ParRecord par;
  SetParEntry(par, 0, model.Entry0Name, model.Entry0First, model.Entry0Second);
  SetParEntry(par, 1, model.Entry1Name, model.Entry1First, model.Entry1Second);
  SetParEntry(par, 2, model.ModText[0], model.Entry1Second, kReal6Ten);
  SetParEntry(par, 3, model.VrdText[0], kReal6Zero, kReal6Ten);
  const ParRecordBytes out = EncodeParRecord(par);
  CheckParName(out, 0, model.Entry0Name);
  CheckParName(out, 16, model.Entry1Name);
  CheckParName(out, 32, model.ModText[0]);
  CheckParName(out, 48, model.VrdText[0]);
  CheckParValue(out, 64, model.Entry0First);
  CheckParValue(out, 70, model.Entry0Second);
  CheckParValue(out, 76, model.Entry1First);
  CheckParValue(out, 82, model.Entry1Second);
  CheckParValue(out, 88, kReal6Zero);
  CheckParValue(out, 94, model.Entry1Second);
  CheckParValue(out, 100, kReal6Ten);
  CheckParValue(out, 106, kReal6Ten);
  return 0;
}
