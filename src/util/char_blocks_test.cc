#include "util/char_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>

namespace vamro::number_internal {
namespace {

std::uint64_t MaskOf(const std::string& block, bool (*is)(unsigned char)) {
  std::uint64_t mask = 0;
  for (std::size_t i = 0; i < 64; ++i)
    if (is(static_cast<unsigned char>(block[i]))) mask |= std::uint64_t{1} << i;
  return mask;
}

// The masks one character at a time.
BlockMasks MasksByCharacter(const std::string& block) {
  return {MaskOf(block, [](unsigned char c) { return c == ' '; }),
          MaskOf(block, [](unsigned char c) { return c == '.'; }),
          MaskOf(block, [](unsigned char c) { return c >= '0' && c <= '9'; })};
}

// Blocks of the characters around each class bound ('/' and ':' beside the digits, '-' and
// '/' beside the point, the bytes that differ from a blank in one bit, and bytes of 0x80 and
// above, whose low seven bits match a class), and of any byte.
TEST(ClassifyBlock, WordsAndSse2GiveTheMasksOfEachCharacter) {
  static constexpr char kNear[] = " ./0123456789:-+eE\x00\x01\x21\xA0\xAE\xB0\xB9\xFF\x7F\x10\x30";
  std::mt19937_64 rng(64);
  for (int round = 0; round < 4000; ++round) {
    std::string block(64, ' ');
    for (char& c : block)
      c = round % 2 == 0 ? kNear[rng() % (sizeof kNear - 1)] : static_cast<char>(rng() & 0xFF);
    const BlockMasks expected = MasksByCharacter(block);
    ASSERT_EQ(ClassifyBlockWords(block.data()), expected) << round;
#ifdef __SSE2__
    ASSERT_EQ(ClassifyBlockSse2(block.data()), expected) << round;
#endif
    ASSERT_EQ(ClassifyBlock(block.data()), expected) << round;
  }
}

std::uint64_t Bits(std::initializer_list<int> positions) {
  std::uint64_t mask = 0;
  for (int i : positions) mask |= std::uint64_t{1} << i;
  return mask;
}

TEST(ClassifyBlock, WorkedBlock) {
  const std::string block = "  12.5 -3 x.y 7:9/0" + std::string(44, ' ') + "8";  // 64 characters
  const BlockMasks m = ClassifyBlockWords(block.data());
  EXPECT_EQ(m.points, Bits({4, 11}));
  EXPECT_EQ(m.digits, Bits({2, 3, 5, 8, 14, 16, 18, 63}));
  EXPECT_EQ(m.blanks, Bits({0, 1, 6, 9, 13}) | (((std::uint64_t{1} << 44) - 1) << 19));
}

}  // namespace
}  // namespace vamro::number_internal
