/*
 * Checks the conversions in both directions against fixed byte strings, including what is lost on
 * the way: characters the code page lacks, and UTF-8 that decodes to nothing valid.
 */
#include "util/utf16.h"

#include <gtest/gtest.h>

namespace vamro {
namespace {

TEST(Utf16, DanishLettersBothWays) {
  const std::string cp865 = "\x92\x9D\x8F\x91\x9B\x86 A:\\DATA";  // ÆØÅæøå
  const std::u16string utf16 = u"ÆØÅæøå A:\\DATA";
  EXPECT_EQ(Cp865ToUtf16(cp865), utf16);
  std::string back;
  EXPECT_TRUE(Utf16ToCp865(utf16, back));
  EXPECT_EQ(back, cp865);
}

TEST(Utf16, CharactersCodePage865LacksAreReportedAndSubstituted) {
  static const struct {
    std::u16string in;
    std::string dropped, substituted;
  } kCases[] = {
      {u"a\u20ACb", "ab", "a?b"},                                     // euro sign
      {u"x\U0001F600y", "xy", "x?y"},                                 // outside the basic plane
      {std::u16string(u"p") + char16_t(0xD800) + u"q", "pq", "p?q"},  // lone surrogate
  };
  for (const auto& c : kCases) {
    std::string out;
    EXPECT_FALSE(Utf16ToCp865(c.in, out));
    EXPECT_EQ(out, c.dropped);
    // `out` still holds the first result here; the exact match below relies on the call clearing
    // it.
    EXPECT_FALSE(Utf16ToCp865(c.in, out, '?'));
    EXPECT_EQ(out, c.substituted);
  }
}

TEST(Utf16, Utf8RoundTripAndMalformedBytesDropped) {
  const std::string utf8 = "\xc3\xa6 \xe2\x94\x80 \xf0\x9f\x98\x80";
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(utf8)), utf8);
  // C0 and AF cannot start a character; ED A0 80 decodes to 0xD800 and is refused, after which A0
  // and 80 are dropped singly.
  EXPECT_EQ(Utf8ToUtf16("a\xc0\xafz\xed\xa0\x80"), u"az");  // overlong, encoded surrogate
}

}  // namespace
}  // namespace vamro
