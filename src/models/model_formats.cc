/*
 * Converts between the fixed byte layouts of the model files and records of strings and Real6
 * values, working purely in memory. DecodeVamroIModel picks the text blocks, names and numbers of
 * an old model out of one byte array; ModelTextFile turns a decoded block into text, while
 * SetParEntry fills a ParRecord that EncodeParRecord then lays out as bytes. The functions share
 * no state. Lengths are clamped both when reading and when writing, so neither a large length byte
 * nor a long name can run into the neighbouring field.
 */
#include "models/model_formats.h"

#include <algorithm>

namespace vamro {
namespace {

// A length-prefixed string of `capacity` characters at `offset`. A length byte beyond the
// capacity lies outside the format and is read as the full capacity.
std::string DecodeLenString(const VamroIModelBytes& bytes, std::size_t offset,
                            std::size_t capacity) {
  const std::size_t length = std::min<std::size_t>(bytes[offset], capacity);
  const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(offset + 1);
  return std::string(first, first + static_cast<std::ptrdiff_t>(length));
}

ModelBlock DecodeBlock(const VamroIModelBytes& bytes, std::size_t offset) {
  ModelBlock block;
  for (std::size_t k = 0; k < block.size(); ++k)
    block[k] = DecodeLenString(bytes, offset + kModelLineSize * k, kModelLineCapacity);
  return block;
}

Real6 DecodeReal6(const VamroIModelBytes& bytes, std::size_t offset) {
  return Real6FromBytes(bytes.data() + offset);
}

void EncodeName(ParRecordBytes& out, std::size_t offset, std::string_view name) {
  const std::size_t length = std::min(name.size(), kModelNameCapacity);
  out[offset] = static_cast<std::uint8_t>(length);
  for (std::size_t i = 0; i < length; ++i) out[offset + 1 + i] = static_cast<std::uint8_t>(name[i]);
}

void EncodeReal6(ParRecordBytes& out, std::size_t offset, const Real6& value) {
  std::copy(value.bytes.begin(), value.bytes.end(),
            out.begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace

VamroIModelRecord DecodeVamroIModel(const VamroIModelBytes& bytes) {
  VamroIModelRecord record;
  record.ModText = DecodeBlock(bytes, kModTextOffset);
  record.VrdText = DecodeBlock(bytes, kVrdTextOffset);
  record.Entry0Name = DecodeLenString(bytes, kEntry0NameOffset, kModelNameCapacity);
  record.Entry1Name = DecodeLenString(bytes, kEntry1NameOffset, kModelNameCapacity);
  record.Entry0First = DecodeReal6(bytes, kEntry0FirstOffset);
  record.Entry0Second = DecodeReal6(bytes, kEntry0SecondOffset);
  record.Entry1First = DecodeReal6(bytes, kEntry1FirstOffset);
  record.Entry1Second = DecodeReal6(bytes, kEntry1SecondOffset);
  return record;
}

int LinesToWrite(const ModelBlock& block) {
  int last = 0;
  for (int k = 1; k <= kModelBlockLines; ++k)
    if (!block[static_cast<std::size_t>(k - 1)].empty()) last = k;
  return std::min(last + 1, kModelBlockLines);
}

std::string ModelTextFile(const ModelBlock& block) {
  std::string text;
  const int count = LinesToWrite(block);
  for (int k = 0; k < count; ++k) {
    text += block[static_cast<std::size_t>(k)];
    text += "\r\n";
  }
  return text;
}

void SetParEntry(ParRecord& par, int entry, std::string_view name, const Real6& first,
                 const Real6& second) {
  const auto index = static_cast<std::size_t>(entry);
  par.EntryName[index] = std::string(name.substr(0, kModelNameCapacity));
  if (entry == 0) {
    par.Entry0First = first;
    par.Entry0Second = second;
  } else {
    // Entries 1 to 3 sit at [0..2]; entry 0 must take the other branch, since index - 1 would wrap
    // round.
    par.First[index - 1] = first;
    par.Second[index - 1] = second;
  }
}

ParRecordBytes EncodeParRecord(const ParRecord& par) {
  // Zeroed first because EncodeName writes only the length byte and the characters, leaving the
  // rest of its field as it finds it.
  ParRecordBytes out{};
  for (std::size_t i = 0; i < par.EntryName.size(); ++i)
    EncodeName(out, (kModelNameCapacity + 1) * i, par.EntryName[i]);
  EncodeReal6(out, 64, par.Entry0First);
  EncodeReal6(out, 70, par.Entry0Second);
  // For i = 3 the values land at 88 and 106, so the last one ends exactly at byte 112.
  for (std::size_t i = 1; i <= 3; ++i) {
    EncodeReal6(out, 70 + 6 * i, par.First[i - 1]);
    EncodeReal6(out, 88 + 6 * i, par.Second[i - 1]);
  }
  return out;
}

}  // namespace vamro
