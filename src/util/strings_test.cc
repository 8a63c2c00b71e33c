/*
 * Pins the results of the string helpers with tables of inputs and expected outputs. Many cases
 * sit at the edges of a rule: bytes beside the letter ranges, counts around 0 and 255, half a
 * no-break space.
 */
#include "util/strings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vamro {
namespace {

TEST(NatUpCase, FoldsOnlyAsciiLettersAndTheDanishOnes) {
  // '`' and '{' are the bytes just before 'a' and just after 'z', so they catch a range that is
  // one too wide.
  static constexpr struct {
    std::uint8_t in, out;
  } kCases[] = {
      {'a', 'A'},   {'z', 'Z'},   {'m', 'M'},   {'A', 'A'},   {'Z', 'Z'},   {'1', '1'},
      {'`', '`'},   {'{', '{'},   {'@', '@'},   {' ', ' '},   {0x00, 0x00}, {0x91, 0x92},  // æ Æ
      {0x9B, 0x9D},                                                                        // ø Ø
      {0x86, 0x8F},                                                                        // å Å
      {0x92, 0x92}, {0x9D, 0x9D}, {0x8F, 0x8F}, {0x84, 0x84},  // ä stays
      {0x94, 0x94},                                            // ö stays
      {0x81, 0x81},                                            // ü stays
      {0x82, 0x82},                                            // é stays
      {0xFF, 0xFF},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.in));
    EXPECT_EQ(NatUpCase(c.in), c.out);
    // Where char is signed, bytes from 0x80 up are negative, so the char overload has to go
    // through the unsigned byte to match them.
    EXPECT_EQ(NatUpCase(static_cast<char>(c.in)), static_cast<char>(c.out));
  }
}

TEST(NatUpperString, UpperCasesEveryCharacter) {
  // The explicit length 3 keeps the zero byte inside the text; a plain literal would end at it.
  const struct {
    std::string in, out;
  } kCases[] = {
      {"Abc \x91\x9B\x86 7", "ABC \x92\x9D\x8F 7"},  // «Abc æøå 7» → «ABC ÆØÅ 7»
      {"", ""},
      {"points 7", "POINTS 7"},
      {std::string("a\0b", 3), std::string("A\0B", 3)},
      {"\x84\x94\x81", "\x84\x94\x81"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(NatUpperString(c.in), c.out);
  }
}

TEST(CharString, CountsBelowOneGiveEmptyAndAbove255AreCut) {
  const struct {
    int n;
    std::size_t length;
  } kCases[] = {{-5, 0}, {-32768, 0}, {0, 0}, {1, 1}, {3, 3}, {255, 255}, {256, 255}, {32767, 255}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(CharString(c.n, '*'), std::string(c.length, '*'));
    EXPECT_EQ(Spaces(c.n), std::string(c.length, ' '));
  }
}

TEST(TrimCell, DropsBlanksTabsAndNoBreakSpacesAtBothEndsOnly) {
  // The no-break space literal is split before 12 because the hex escape would otherwise take
  // those digits too. A lone 0xC2 is only half of a no-break space and stays.
  const struct {
    const char* in;
    const char* out;
  } kCases[] = {{"", ""},
                {"  \t ", ""},
                {" 1,5 ", "1,5"},
                {"\xC2\xA0"
                 "12\xC2\xA0",
                 "12"},
                {"a b", "a b"},
                {"\t1 000\t", "1 000"},
                {"\xC2", "\xC2"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(TrimCell(c.in), c.out);
  }
}

}  // namespace
}  // namespace vamro
