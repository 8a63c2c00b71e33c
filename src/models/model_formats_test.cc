/*
 * Pins down the model formats with GoogleTest, byte for byte. Decoding tests build an old model as
 * a raw byte array with the fixture's helpers, patch single fields and compare the decoded record.
 * Tests of the writing side start from a ModelBlock or a ParRecord and compare the resulting text
 * or bytes with expectations spelled out here. Most tests loop over a table of cases, with a trace
 * naming the case that failed.
 */
#include "models/model_formats.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "models/model_fixture.h"

namespace vamro {
namespace {

using testing::BlankVamroIModel;
using testing::PutLenString;
using testing::PutModLine;
using testing::PutVrdLine;

// A block whose listed lines (1..15) hold "L<k>", the others empty.
ModelBlock BlockWith(std::initializer_list<int> lines) {
  // Lines that are not listed stay empty because std::array default-constructs its strings.
  ModelBlock block;
  for (int k : lines) block[static_cast<std::size_t>(k - 1)] = "L" + std::to_string(k);
  return block;
}

// The cases include gaps between filled lines and both sides of the cap: a last line of 14 gives
// 15 by the rule of one more, and a last line of 15 stays at 15.
TEST(LinesToWrite, OneMoreThanTheLastNonEmptyLineAtMostFifteen) {
  const struct {
    std::vector<int> lines;
    int count;
  } kCases[] = {
      {{}, 1},    {{1}, 2},      {{1, 2, 5}, 6},
      {{3}, 4},   {{13}, 14},    {{14}, 15},
      {{15}, 15}, {{1, 15}, 15}, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 15},
  };
  for (const auto& c : kCases) {
    ModelBlock block;
    for (int k : c.lines) block[static_cast<std::size_t>(k - 1)] = "x";
    SCOPED_TRACE(::testing::PrintToString(c.lines));
    EXPECT_EQ(LinesToWrite(block), c.count);
  }
}

// Text lines, each followed by CR LF.
std::string CrLfLines(const std::vector<std::string>& lines) {
  // Builds the expected text from a plain list of lines, independently of LinesToWrite, so a wrong
  // count in ModelTextFile shows up as a difference.
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

TEST(ModelTextFile, WritesLinesUpToTheCountWithCrLf) {
  const std::vector<std::string> kThirteenEmpty(13, "");
  std::vector<std::string> only14 = kThirteenEmpty;
  // Thirteen empty lines, L14 and one closing empty line make 15 lines; the closing one is the
  // extra line that follows the last filled one.
  only14.insert(only14.end(), {"L14", ""});
  std::vector<std::string> last15 = {"", "L2"};
  // Two lines, twelve empty ones and L15 also make 15, but here the cap leaves no room for an
  // extra empty line.
  last15.insert(last15.end(), 12, "");
  last15.push_back("L15");
  const struct {
    const char* name;
    ModelBlock block;
    std::vector<std::string> lines;
  } kCases[] = {
      {"lines 1, 2 and 5", BlockWith({1, 2, 5}), {"L1", "L2", "", "", "L5", ""}},
      {"only line 14", BlockWith({14}), only14},
      {"line 15 last", BlockWith({2, 15}), last15},
      {"all empty", BlockWith({}), {""}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ModelTextFile(c.block), CrLfLines(c.lines));
  }
}

TEST(ModelTextFile, KeepsBlanksCaseAndNationalLetters) {
  ModelBlock block;
  block[0] = std::string(40, 'a') + std::string(39, ' ') + "Z";      // 80 characters
  block[1] = "  \x91\x9B\x86 Mixed Case   " + std::string(66, ' ');  // 80, trailing blanks
  EXPECT_EQ(ModelTextFile(block), block[0] + "\r\n" + block[1] + "\r\n\r\n");
}

TEST(DecodeVamroIModel, ReadsLinesNamesAndValuesAtTheirOffsets) {
  testing::VamroIBytes b = testing::SampleVamroIModel();
  PutModLine(b, 15, "last mod");
  PutVrdLine(b, 15, "last vrd");
  const VamroIModelRecord r = DecodeVamroIModel(b);
  EXPECT_EQ(r.ModText[0], "dx/dt = -k*x  ");
  EXPECT_EQ(r.ModText[1], "");
  EXPECT_EQ(r.ModText[2], "Y = \x91\x9B\x86");
  EXPECT_EQ(r.ModText[14], "last mod");
  EXPECT_EQ(r.VrdText[0], "k  rate");
  EXPECT_EQ(r.VrdText[1], "x  state");
  EXPECT_EQ(r.VrdText[14], "last vrd");
  EXPECT_EQ(r.Entry0Name, "tid");
  EXPECT_EQ(r.Entry1Name, "x");
  // The values are compared as raw bytes, with no conversion to a floating-point type. The extra
  // parentheses are needed because the preprocessor would otherwise split the macro's arguments at
  // the commas inside the braces.
  EXPECT_EQ(r.Entry0First, (Real6{{0x81, 0, 0, 0, 0, 0x00}}));
  EXPECT_EQ(r.Entry0Second, (Real6{{0x87, 0, 0, 0, 0, 0x48}}));
  EXPECT_EQ(r.Entry1First, (Real6{{0x81, 0, 0, 0, 0, 0x80}}));
  EXPECT_EQ(r.Entry1Second, (Real6{{0x82, 1, 2, 3, 4, 0x05}}));
}

TEST(DecodeVamroIModel, LengthBytesBeyondTheCapacityAreCut) {
  // The last character differs from the others, so a cut one character too early is visible in the
  // content as well as in the length.
  const std::string line80 = std::string(79, 'm') + "!";
  const std::string name15 = "abcdefghijklmnO";
  const struct {
    int length;        // the stored length byte
    std::size_t kept;  // characters of the line that come out
  } kLineCases[] = {{0, 0}, {1, 1}, {79, 79}, {80, 80}, {81, 80}, {255, 80}};
  for (const auto& c : kLineCases) {
    SCOPED_TRACE(c.length);
    testing::VamroIBytes b = BlankVamroIModel();
    PutModLine(b, 2, line80, c.length);
    PutVrdLine(b, 15, line80, c.length);
    const VamroIModelRecord r = DecodeVamroIModel(b);
    EXPECT_EQ(r.ModText[1], line80.substr(0, c.kept));
    EXPECT_EQ(r.VrdText[14], line80.substr(0, c.kept));
    EXPECT_EQ(r.ModText[2], "");  // the next line starts at its own offset whatever the length
  }
  const struct {
    int length;
    std::size_t kept;
  } kNameCases[] = {{0, 0}, {14, 14}, {15, 15}, {16, 15}, {255, 15}};
  // Names are clamped at 15 rather than 80, hence a table of their own: a stored length of 16 must
  // already give 15 characters.
  for (const auto& c : kNameCases) {
    SCOPED_TRACE(c.length);
    testing::VamroIBytes b = BlankVamroIModel();
    PutLenString(b, testing::kName0At, name15, c.length);
    PutLenString(b, testing::kName1At, name15, c.length);
    const VamroIModelRecord r = DecodeVamroIModel(b);
    EXPECT_EQ(r.Entry0Name, name15.substr(0, c.kept));
    EXPECT_EQ(r.Entry1Name, name15.substr(0, c.kept));
  }
}

TEST(ParRecord, EntriesArePlacedByKindOfField) {
  // Entry i gets name "N<i>" and values whose bytes are all 0x10 + 2i (first) and 0x11 + 2i
  // (second), so every field shows where it landed.
  ParRecord par;
  // The fill bytes run from 0x10 to 0x17 without repeating, so two swapped fields cannot pass
  // unnoticed.
  for (int i = 0; i < 4; ++i) {
    Real6 first, second;
    first.bytes.fill(static_cast<std::uint8_t>(0x10 + 2 * i));
    second.bytes.fill(static_cast<std::uint8_t>(0x11 + 2 * i));
    SetParEntry(par, i, "N" + std::to_string(i), first, second);
  }
  const ParRecordBytes bytes = EncodeParRecord(par);
  // The offsets are written out as numbers instead of being computed, so they check the formulas
  // in EncodeParRecord: entry 2 has its values at 70 + 12 = 82 and 88 + 12 = 100.
  static constexpr struct {
    int entry;
    std::size_t name, first, second;
  } kPlaces[] = {{0, 0, 64, 70}, {1, 16, 76, 94}, {2, 32, 82, 100}, {3, 48, 88, 106}};
  for (const auto& p : kPlaces) {
    SCOPED_TRACE(p.entry);
    EXPECT_EQ(bytes[p.name], 2);
    EXPECT_EQ(bytes[p.name + 1], 'N');
    EXPECT_EQ(bytes[p.name + 2], '0' + p.entry);
    // The length byte and two characters take up bytes 0 to 2 of the 16-byte name field; the
    // remaining 13 must be zero.
    for (std::size_t j = 3; j < 16; ++j) EXPECT_EQ(bytes[p.name + j], 0) << j;
    for (std::size_t j = 0; j < 6; ++j) {
      EXPECT_EQ(bytes[p.first + j], 0x10 + 2 * p.entry);
      EXPECT_EQ(bytes[p.second + j], 0x11 + 2 * p.entry);
    }
  }
}

// Fifteen characters fit exactly and sixteen lose the last one. The cut is checked in the
// ParRecord and again in the encoded bytes, where entry 1 has its length byte at 16 and its
// characters from 17 on.
TEST(ParRecord, NamesAreCutToFifteenCharacters) {
  const struct {
    std::string name;
    std::string stored;
  } kCases[] = {
      {"", ""},
      {"fifteen chars!!", "fifteen chars!!"},
      {"sixteen chars!!!", "sixteen chars!!"},
      {std::string(255, 'q'), std::string(15, 'q')},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name.size());
    ParRecord par;
    SetParEntry(par, 1, c.name, kReal6Zero, kReal6Ten);
    EXPECT_EQ(par.EntryName[1], c.stored);
    const ParRecordBytes bytes = EncodeParRecord(par);
    EXPECT_EQ(bytes[16], c.stored.size());
    EXPECT_EQ(
        std::string(bytes.begin() + 17, bytes.begin() + 17 + static_cast<long>(c.stored.size())),
        c.stored);
  }
}

}  // namespace
}  // namespace vamro
