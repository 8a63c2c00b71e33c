#include "util/system_names.h"

#include <gtest/gtest.h>

#include <string>

namespace vamro {
namespace {

TEST(SystemNames, ANameCodePage865CannotSpellKeepsItsExactBytes) {
  const struct {
    std::string bytes;  // as the system gives them
    bool exact;         // kept as exact bytes
    std::string shown;  // in a message (code page 865)
  } kCases[] = {
      {"data.txt", false, "data.txt"},
      {"\xc3\xa6"
       "ble.txt",
       false,
       "\x91"
       "ble.txt"},  // æble.txt
      {"bad\xff\xfe.txt", true, "bad\\xFF\\xFE.txt"},
      {"cp\xe2\x82\xac.txt", true, "cp\\xE2\\x82\\xAC.txt"},  // cp€.txt
      {"\xc3\xa6\xe2\x82\xac", true, "\x91\\xE2\\x82\\xAC"},  // æ€
      {"tab\there", false, "tab\there"},
      {"cut\xc3", true, "cut\\xC3"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.bytes);
    const std::string name = NameFromSystem(c.bytes);
    EXPECT_EQ(HasExactPart(name), c.exact);
    EXPECT_EQ(SystemBytesOf(name), c.bytes);
    if (c.exact) {
      EXPECT_EQ(ShownName(name), c.shown);
    }
    // A directory joined in front is code page 865 as every other name.
    EXPECT_EQ(SystemBytesOf("ud\x9b/" + name), "ud\xc3\xb8/" + c.bytes);
  }
}

// A NUL in a name would end it early at the system and so name another file: only the
// mark's own may stand in a name.
TEST(SystemNames, SingleByteLocalesShowTheirLetters) {
  static const struct {
    const char* bytes;
    OutputEncoding locale;
    const char* shown;
  } kCases[] = {
      {"m\xe5ling", OutputEncoding::kLatin1, "m\x86ling"},
      {"m\xe5ling", OutputEncoding::kLatin9, "m\x86ling"},
      {"m\xe5ling", OutputEncoding::kUtf8, "m\\xE5ling"},
      {"\xa4", OutputEncoding::kLatin1, "\xaf"},           // the currency sign, cp865's 0xAF
      {"\xa4", OutputEncoding::kLatin9, "\\xA4"},          // the euro sign, which cp865 lacks
      {"\xe5\x01", OutputEncoding::kLatin1, "\x86\\x01"},  // a control byte stays escaped
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(ShownName(NameFromSystem(c.bytes), c.locale), c.shown);
  }
  EXPECT_EQ(ShownName("plain", OutputEncoding::kLatin1), "plain");
}

TEST(SystemNames, OnlyTheMarkMayHoldANul) {
  const std::string mark(kSystemNameMark);
  const struct {
    std::string name;
    bool allowed;
  } kCases[] = {
      {"plain.txt", true},
      {mark + "bad\xff", true},
      {"ud/" + mark + "bad\xff.DEF", true},
      {std::string("plain.txt\0.DEF", 14), false},
      {mark + "a" + mark + "b", false},
      {std::string("\0", 1), false},
  };
  for (const auto& c : kCases) EXPECT_EQ(NulsAreAMark(c.name), c.allowed) << c.name.size();
}

}  // namespace
}  // namespace vamro
