/*
 * Checks the conversions against UTF-8 bytes written out by hand, then by round trip over all 256
 * bytes, then on input that has no code page 865 form. The last test covers the terminal variant,
 * which treats control bytes differently.
 */
#include "util/charset.h"

#include <gtest/gtest.h>

namespace vamro {
namespace {

TEST(Charset, DanishLettersAndBoxCharacters) {
  static const struct {
    unsigned char byte;
    const char* utf8;
  } kCases[] = {
      {0x91, "\xc3\xa6"},      // æ
      {0x92, "\xc3\x86"},      // Æ
      {0x9B, "\xc3\xb8"},      // ø
      {0x9D, "\xc3\x98"},      // Ø
      {0x86, "\xc3\xa5"},      // å
      {0x8F, "\xc3\x85"},      // Å
      {0xAF, "\xc2\xa4"},      // ¤
      {0xC4, "\xe2\x94\x80"},  // ─
      {0xFF, "\xc2\xa0"},      // no-break space
      {'A', "A"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    const std::string one(1, static_cast<char>(c.byte));
    EXPECT_EQ(Cp865ToUtf8(one), c.utf8);
    EXPECT_EQ(Utf8ToCp865(c.utf8), one);
  }
}

// Also shows that no two bytes share a code point, since the search back returns the first match.
TEST(Charset, EveryByteRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp865(Cp865ToUtf8(one)), one) << b;
  }
}

TEST(Charset, DropsWhatCodePage865Lacks) {
  // The literal is split because a hex escape would otherwise take the "b" as another digit.
  EXPECT_EQ(Utf8ToCp865("a\xe2\x82\xac"
                        "b"),
            "ab");                       // euro sign
  EXPECT_EQ(Utf8ToCp865("a\xc3"), "a");  // truncated at the end
  EXPECT_EQ(Utf8ToCp865("\x80x"), "x");  // stray continuation byte
  EXPECT_EQ(Utf8ToCp865("a\xe6\x97\xa5"
                        "b\xc3\xa6",
                        '?'),
            "a?b\x91");
  // Overlong forms are malformed: no NUL, no "/" and no letter may hide in one.
  EXPECT_EQ(Utf8ToCp865("a\xc0\x80"
                        "b",
                        '?'),
            "a?b");
  // The same "/" in two, three and four bytes, each dropped whole.
  EXPECT_EQ(Utf8ToCp865("\xc0\xaf"
                        "x\xe0\x80\xaf"
                        "\xf0\x80\x80\xaf"),
            "x");
  EXPECT_EQ(Utf8ToCp865("\xe0\x83\xa6"), "");  // an overlong æ
}

TEST(Charset, OnATerminalOnlyLineControlsActAndOtherControlBytesAreGlyphs) {
  std::string out;
  // The explicit length of 15 keeps the text from ending at its NUL, which comes out as a blank.
  AppendCp865ForTerminal(out, std::string("a\a\b\t\r\n\x1b[2J\x00\x01\x1a\x7f\x91", 15));
  EXPECT_EQ(out, "a\a\b\t\r\n\xe2\x86\x90[2J \xe2\x98\xba\xe2\x86\x92\xe2\x8c\x82\xc3\xa6");
}

}  // namespace
}  // namespace vamro
