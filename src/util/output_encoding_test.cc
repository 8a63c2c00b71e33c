/*
 * Checks, by tables of cases, which encoding a locale name leads to, which bytes code page 865
 * text becomes, and how typed text reads as UTF-8. Non-ASCII bytes are spelled as hexadecimal
 * escapes, so the expectations do not depend on the encoding of the source file. Each row sets a
 * trace, and EXPECT lets the later rows run after one fails.
 */
#include "util/output_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace vamro {
namespace {

TEST(OutputEncoding, TheLocaleNamesItsCodeset) {
  static const struct {
    const char* locale;
    OutputEncoding encoding;
  } kCases[] = {
      {"da_DK.UTF-8", OutputEncoding::kUtf8},
      {"C.utf8", OutputEncoding::kUtf8},
      {"C", OutputEncoding::kUtf8},
      {"POSIX", OutputEncoding::kUtf8},
      {"", OutputEncoding::kUtf8},
      {"da_DK", OutputEncoding::kUtf8},
      {"da_DK.ISO-8859-1", OutputEncoding::kLatin1},
      {"da_DK.iso88591", OutputEncoding::kLatin1},
      {"de_DE.ISO_8859-1@euro", OutputEncoding::kLatin1},
      {"da_DK.ISO-8859-15", OutputEncoding::kLatin9},
      {"fi_FI.iso885915@euro", OutputEncoding::kLatin9},
      {"ru_RU.KOI8-R", OutputEncoding::kUtf8},
  };
  // "C", "POSIX", "da_DK" and the empty name have no "." and return early; "KOI8-R" reaches the
  // comparison, matches nothing and falls back to UTF-8.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(OutputEncodingOfLocaleName(c.locale), c.encoding);
  }
}

TEST(OutputEncoding, Cp865TextInEachEncoding) {
  // æ ø å Æ Ø Å é, then ¤ (which ISO-8859-15 lacks), the box line ─ (which both Latin sets
  // lack), ESC and LF.
  const std::string text = "\x91\x9b\x86\x92\x9d\x8f\x82|\xaf|\xc4|\x1b\n";
  // ESC tells the terminal rows apart: it stays 0x1B without the flag, but becomes an arrow glyph
  // in UTF-8 and "?" in ISO-8859-1, while LF passes in both.
  static const struct {
    OutputEncoding encoding;
    bool for_terminal;
    std::string bytes;
  } kCases[] = {
      {OutputEncoding::kCp865, false, "\x91\x9b\x86\x92\x9d\x8f\x82|\xaf|\xc4|\x1b\n"},
      {OutputEncoding::kUtf8, false,
       "\xc3\xa6\xc3\xb8\xc3\xa5\xc3\x86\xc3\x98\xc3\x85\xc3\xa9|\xc2\xa4|\xe2\x94\x80|\x1b\n"},
      {OutputEncoding::kUtf8, true,
       "\xc3\xa6\xc3\xb8\xc3\xa5\xc3\x86\xc3\x98\xc3\x85\xc3\xa9|\xc2\xa4|\xe2\x94\x80|\xe2\x86\x90\n"},
      {OutputEncoding::kLatin1, false, "\xe6\xf8\xe5\xc6\xd8\xc5\xe9|\xa4|?|\x1b\n"},
      {OutputEncoding::kLatin1, true, "\xe6\xf8\xe5\xc6\xd8\xc5\xe9|\xa4|?|?\n"},
      {OutputEncoding::kLatin9, false, "\xe6\xf8\xe5\xc6\xd8\xc5\xe9|?|?|\x1b\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.encoding) * 2 + c.for_terminal);
    // Starting from "x" shows that the call appends and leaves the earlier content alone.
    std::string out = "x";
    AppendCp865In(out, text, c.encoding, c.for_terminal);
    EXPECT_EQ(out, "x" + c.bytes);
  }
}

TEST(OutputEncoding, TypedTextComesAsUtf8) {
  // "æble,Øl €" typed in each encoding.
  static const struct {
    OutputEncoding encoding;
    // The literals break after an escape such as "\xe6" because a hexadecimal escape takes every
    // hexadecimal digit that follows, and the "b" of "ble" is one.
    std::string typed;
    std::string utf8;
  } kCases[] = {
      {OutputEncoding::kUtf8, "\xc3\xa6" "ble,\xc3\x98l \xe2\x82\xac",
       "\xc3\xa6" "ble,\xc3\x98l \xe2\x82\xac"},
      {OutputEncoding::kUtf8, "bad \xe6", "bad \xe6"},  // the reader refuses it
      {OutputEncoding::kLatin1, "\xe6" "ble,\xd8l \xa4", "\xc3\xa6" "ble,\xc3\x98l \xc2\xa4"},
      {OutputEncoding::kLatin9, "\xe6" "ble,\xd8l \xa4", "\xc3\xa6" "ble,\xc3\x98l \xe2\x82\xac"},
      {OutputEncoding::kCp865, "\x91" "ble,\x9dl", "\xc3\xa6" "ble,\xc3\x98l"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(TypedTextToUtf8(c.typed, c.encoding), c.utf8);
  }
}

}  // namespace
}  // namespace vamro
