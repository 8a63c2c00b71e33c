// The two generations of model files.
//
// VamroI model file: one record of 2486 bytes, no header; bytes behind it are ignored.
//   offset    0  ModText       15 lines, each a length byte and 80 bytes (81 bytes a line)
//   offset 1215  VrdText       15 lines, the same
//   offset 2430  Entry0Name    length byte and 15 bytes
//   offset 2446  Entry1Name    length byte and 15 bytes
//   offset 2462  Entry0First, 2468 Entry0Second, 2474 Entry1First, 2480 Entry1Second  (Real6)
//
// VamroII model: two text files (.MOD from ModText, .VRD from VrdText) holding lines 1 to
// LinesToWrite of their block, each ended by CR LF, characters exactly as stored; and a .PAR
// file of one 112-byte record laid out by kind of field, not by entry:
//   offset   0  EntryName[0..3]   four names of a length byte and 15 bytes
//   offset  64  Entry0First, 70 Entry0Second                          (Real6)
//   offset  76  First[1..3]      (entry i >= 1: first value at 70 + 6 * i)
//   offset  94  Second[1..3]     (entry i >= 1: second value at 88 + 6 * i)
// Bytes behind a name's length carry no meaning; they are written as zeros.
#ifndef VAMRO_MODELS_MODEL_FORMATS_H_
#define VAMRO_MODELS_MODEL_FORMATS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/real6.h"

namespace vamro {

inline constexpr std::size_t kVamroIModelSize = 2486;
inline constexpr std::size_t kParRecordSize = 112;
inline constexpr int kModelBlockLines = 15;
inline constexpr std::size_t kModelLineCapacity = 80;
inline constexpr std::size_t kModelNameCapacity = 15;

inline constexpr std::size_t kModTextOffset = 0;
inline constexpr std::size_t kVrdTextOffset = 1215;
inline constexpr std::size_t kModelLineSize = kModelLineCapacity + 1;
inline constexpr std::size_t kEntry0NameOffset = 2430;
inline constexpr std::size_t kEntry1NameOffset = 2446;
inline constexpr std::size_t kEntry0FirstOffset = 2462;
inline constexpr std::size_t kEntry0SecondOffset = 2468;
inline constexpr std::size_t kEntry1FirstOffset = 2474;
inline constexpr std::size_t kEntry1SecondOffset = 2480;

// 10.0, the second value of the unused entries 2 and 3.
inline constexpr Real6 kReal6Ten{{0x84, 0x00, 0x00, 0x00, 0x00, 0x20}};

using VamroIModelBytes = std::array<std::uint8_t, kVamroIModelSize>;
using ParRecordBytes = std::array<std::uint8_t, kParRecordSize>;

// One block of 15 model lines; line k (1..15) is element k - 1.
using ModelBlock = std::array<std::string, kModelBlockLines>;

struct VamroIModelRecord {
  ModelBlock ModText;
  ModelBlock VrdText;
  std::string Entry0Name;
  std::string Entry1Name;
  Real6 Entry0First;
  Real6 Entry0Second;
  Real6 Entry1First;
  Real6 Entry1Second;
};

struct ParRecord {
  std::array<std::string, 4> EntryName;
  Real6 Entry0First;
  Real6 Entry0Second;
  std::array<Real6, 3> First;   // entries 1..3 at [0..2]
  std::array<Real6, 3> Second;  // entries 1..3 at [0..2]
};

// Decodes the record. A line whose length byte is above 80 gives its first 80 characters; a
// name whose length byte is above 15 gives its first 15.
VamroIModelRecord DecodeVamroIModel(const VamroIModelBytes& bytes);

// The number of lines of a block to write: one more than the number of its last non-empty
// line, at most 15 (a block of empty lines gives 1).
int LinesToWrite(const ModelBlock& block);

// The text file of a block: lines 1 to LinesToWrite, each followed by CR LF.
std::string ModelTextFile(const ModelBlock& block);

// Stores one entry of the .PAR record: the name cut to 15 characters, entry 0's values into
// Entry0First/Entry0Second, entry 1..3's into First/Second. `entry` is 0 to 3.
void SetParEntry(ParRecord& par, int entry, std::string_view name, const Real6& first,
                 const Real6& second);

// The 112 bytes of the record. Names longer than 15 characters are cut to 15.
ParRecordBytes EncodeParRecord(const ParRecord& par);

}  // namespace vamro

#endif  // VAMRO_MODELS_MODEL_FORMATS_H_
