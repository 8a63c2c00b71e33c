/*
 * Checks three things: guessing a text's encoding from its bytes, decoding it to UTF-8 piece by
 * piece, and converting between UTF-8 and code page 865. The guess is tested on single samples and
 * by feeding it to a decoder that must give the original text back. A TextDecoder carries state
 * from call to call: Decode takes each piece in order, Finish ends the input, and the error offset
 * and settled encoding are read from the same object. Table rows are run under a trace, so a
 * failure names its row, and the split tests repeat a row for every possible cut.
 */
#include "util/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "util/charset.h"

namespace vamro {
namespace {

using E = TextEncoding;

TEST(GuessEncoding, DecidesFromMarkBytesAndLetters) {
  static const struct {
    const char* what;
    // Samples that contain NUL are built with an explicit length, since a plain literal would end
    // at its first NUL. The length must be kept in step when such a row is edited.
    std::string sample;
    // The expected guess depends on how plausible the letters are, not only on which bytes are
    // defined. The byte F8 is "ø" in Windows-1252 and a degree sign in code page 865, so "K\xF8"
    // before "benhavn" speaks for the first and "25\xF8" for the second.
    E encoding;
    // The length of the mark in bytes: 3 for UTF-8, 2 for UTF-16, and 0 where the encoding was
    // guessed without one.
    std::size_t bom_size;
    // Independent of the encoding: a binary sample still gets a guess. NULs in every other byte
    // mean UTF-16 and leave this false, while the single NUL in "tid\0x;y" gives ASCII with this
    // true.
    bool binary = false;
  } kCases[] = {
      {"UTF-8 mark", "\xEF\xBB\xBFnavn;v\xC3\xA6rdi\r\n", E::kUtf8, 3},
      {"UTF-8 mark, ASCII after it",
       "\xEF\xBB\xBF"
       "a;b",
       E::kUtf8, 3},
      {"UTF-16 LE mark", std::string("\xFF\xFEt\0i\0d\0", 8), E::kUtf16Le, 2},
      {"UTF-16 BE mark", std::string("\xFE\xFF\0t\0i\0d", 8), E::kUtf16Be, 2},
      {"UTF-16 LE, no mark", std::string("t\0i\0d\0;\0x\0", 10), E::kUtf16Le, 0},
      {"UTF-16 BE, no mark", std::string("\0t\0i\0d\0;\0x", 10), E::kUtf16Be, 0},
      {"one NUL is no UTF-16", std::string("tid\0x;y\n1;2", 11), E::kAscii, 0, true},
      {"a zip file", std::string("PK\x03\x04\x14\0\0\0\x08\0\xA3\x5Cx.csv\xE3\x9A", 19),
       E::kWindows1252, 0, true},
      {"NULs between code page 865 text", std::string("K\x9B" "benhavn\0\0\0\x01", 13), E::kCp865,
       0, true},
      {"ASCII", "tid;x\n0;1,5\n", E::kAscii, 0},
      {"empty", "", E::kAscii, 0},
      {"UTF-8", "Region;Sj\xC3\xA6lland\n", E::kUtf8, 0},
      {"UTF-8 cut off at the end", "Sj\xC3\xA6lland;\xC3", E::kUtf8, 0},
      {"UTF-8 four bytes cut off", "x;\xF0\x9F\x98", E::kUtf8, 0},
      {"Windows-1252 \xC3\xA6", "Region;Sj\xE6lland\n", E::kWindows1252, 0},
      {"Windows-1252 \xC3\x98 first", "\xD8st;Vest\n", E::kWindows1252, 0},
      {"Windows-1252 \xC3\x85", "\xC5rhus;Odense", E::kWindows1252, 0},
      {"Windows-1252 sign alone",
       "temp \xB0"
       "C;x",
       E::kWindows1252, 0},
      {"code page 865 \xC3\xA6", "Region;Sj\x91lland\n", E::kCp865, 0},
      {"code page 865 \xC3\x85 (undefined in 1252)", "\x8Frhus;x", E::kCp865, 0},
      {"code page 865 \xC3\xB8",
       "K\x9B"
       "benhavn",
       E::kCp865, 0},
      {"malformed UTF-8 is no UTF-8", "Sj\xC3(lland", E::kWindows1252, 0},
      {"Windows-1252 Danish text", "Navn;V\xE6rdi\n\xC6" "bler;1\nK\xF8" "benhavn;2\n",
       E::kWindows1252, 0},
      {"Windows-1252 degree after digits", "temp;12\xB0\n", E::kWindows1252, 0},
      {"Windows-1252 capitals", "BY\nK\xD8" "BENHAVN\nGEN\xC8VE\n", E::kWindows1252, 0},
      {"code page 850 Gen\xC3\xA8ve with \xC2\xB0 and S\xC3\xA3o Tom\xC3\xA9",
       "By;Temp\nGen\x8Ave;12\xF8\nS\xC6o Tom\x82;28\xF8\n", E::kCp850, 0},
      {"code page 850 Jo\xC3\xA3o, S\xC3\xA3o Paulo", "Jo\xC6o;S\xC6o Paulo\n", E::kCp850, 0},
      {"Gen\xC3\xA8ve is no Gen\xC5\xA0ve", "Gen\x8Ave;x\n", E::kCp865, 0},
      {"a degree sign after digits is no \xC3\xB8", "t;25\xF8" "C\n", E::kCp865, 0},
      {"code page 865 Danish text", "Navn;V\x91rdi\n\x92" "bler;1\nK\x9B" "benhavn;2\n\x86r;3\n",
       E::kCp865, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const EncodingGuess g = GuessEncoding(c.sample);
    // Names are compared instead of enum values so that a failure prints a readable encoding.
    EXPECT_EQ(TextEncodingName(g.encoding), TextEncodingName(c.encoding));
    EXPECT_EQ(g.bom_size, c.bom_size);
    EXPECT_EQ(g.binary, c.binary);
  }
}

// `utf8` in a single-byte code page, through the decoder's own table; "" when the code page
// lacks one of its characters.
std::string Encoded(const std::string& utf8, E encoding) {
  std::string out;
  // The step is in the body: `i` moves on by the length of the character just decoded, 1 for "K"
  // and 2 for "ø".
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c;
    const std::size_t n = DecodeUtf8(std::string_view(utf8).substr(i), c);
    const std::string wanted = utf8.substr(i, n);
    i += n;
    int found = -1;
    // Tries the bytes in rising order and stops at the first that decodes to the wanted character.
    // For "ø" (C3 B8) in code page 850 that is 9B. Searching through the decoder spares the test a
    // second table that could disagree with the first.
    for (int b = 0; b < 256 && found < 0; ++b) {
      // A new decoder for each byte, because one that has met an undefined byte stays failed and
      // would refuse the rest.
      TextDecoder d(encoding);
      std::string text;
      if (d.Decode(std::string(1, static_cast<char>(b)), text) && d.Finish(text) && text == wanted)
        found = b;
    }
    // Gives up the whole text, not just this character, so a caller never gets a shortened sample.
    if (found < 0) return "";
    out.push_back(static_cast<char>(found));
  }
  return out;
}

// Text of several languages written in Windows-1252 and in code page 850: the guess always
// reads it back as it was (code page 865 for code page 850 text where both read it alike).
TEST(GuessEncoding, ReadsWesternTextBackInEitherCodePage) {
  // Each text may use only characters that both code pages have; otherwise Encoded returns "" and
  // the assertion below ends the test.
  static const char* const kTexts[] = {
      "Ort;Temperatur\nM\u00fcnchen;12\nK\u00f6ln;13\nD\u00fcsseldorf;11\nGr\u00f6\u00dfe;Stra\u00dfe\n",
      "Ville;\u00c9t\u00e9\nGen\u00e8ve;12\nMontr\u00e9al;13\nQu\u00e9bec;11\nFran\u00e7ois;H\u00e9l\u00e8ne\n",
      "By;M\u00e5ling\nK\u00f8benhavn;12\n\u00c5rhus;13\n\u00c6r\u00f8;11\nSj\u00e6lland;\u00d8lstykke\n",
      "Stad;M\u00e4tning\nG\u00f6teborg;12\nMalm\u00f6;13\n\u00c5bo;11\nJyv\u00e4skyl\u00e4;4\n",
      "Ciudad;A\u00f1o\nM\u00e1laga;12\nC\u00f3rdoba;13\nLe\u00f3n;11\nMedell\u00edn;4\n",
      "Cidade;A\u00e7\u00e3o\nS\u00e3o Paulo;12\nBel\u00e9m;13\nJo\u00e3o Pessoa;11\nCuiab\u00e1;4\n",
      "Sta\u00f0ur;Hiti\nReykjav\u00edk;12\n\u00cdsafj\u00f6r\u00f0ur;13\n\u00de\u00f3rsh\u00f6fn;11\n",
      "STADT;M\u00dcNCHEN;K\u00d6LN;GR\u00d6SSE\n1;2;3;4\n",
      "Tid;Temp;Leitf. (\u00b5S)\n1;12\u00b0;3\n2;14\u00b0;5\n",
      "Westeurop\u00e4ische Normalzeit;B\u00fcrgerpark;Conductivity (\u00b5S)\n",
  };
  for (const char* text : kTexts) {
    for (const E encoding : {E::kWindows1252, E::kCp850}) {
      SCOPED_TRACE(std::string(text) + " in " + std::string(TextEncodingName(encoding)));
      const std::string bytes = Encoded(text, encoding);
      ASSERT_FALSE(bytes.empty());
      // Built from the guess, not from `encoding`: what counts is that the text comes back, so
      // another code page that reads these bytes alike passes too.
      TextDecoder d(GuessEncoding(bytes).encoding);
      std::string back;
      EXPECT_TRUE(d.Decode(bytes, back) && d.Finish(back));
      EXPECT_EQ(back, text) << TextEncodingName(d.encoding());
    }
  }
}

// Decodes `input` in two pieces split at `split`, then finishes.
struct Decoded {
  // True only when both pieces and the finish succeeded.
  bool ok;
  std::string text;
  // Counted from the start of the whole input, not of the piece that held the fault.
  std::uint64_t error_offset;
  // The encoding after Finish, which can differ from the one asked for when decoding began as
  // ASCII.
  E encoding;
};
Decoded DecodeSplit(E encoding, std::string_view input, std::size_t split) {
  TextDecoder d(encoding);
  std::string out;
  bool ok = d.Decode(input.substr(0, split), out);
  // The call stands before `&& ok` so that it runs even after the first piece failed; the other
  // way round, short-circuiting would skip it.
  ok = d.Decode(input.substr(split), out) && ok;
  // A character cut off by the end of the input shows only here, since until then the next piece
  // could complete it.
  ok = d.Finish(out) && ok;
  return {ok, out, d.error_offset(), d.encoding()};
}

// Cutting at every position puts a break inside each mark, multi-byte character and surrogate
// pair. In the row decided on 256 bytes, 'l' and 260 x's push both 91 bytes out of the window
// after E6, so they must come out as Windows-1252 quotes although code page 865 would read them as
// "æ".
TEST(TextDecoder, DecodesWhereverThePiecesAreSplit) {
  static const struct {
    const char* what;
    E encoding;
    std::string input;
    // A mark at the very start is left out of the text; the same bytes further on are kept as a
    // character.
    std::string utf8;
    // Differs from `encoding` only in rows that start as ASCII, where the first bytes beyond ASCII
    // decide.
    E settled;
  } kCases[] = {
      {"UTF-8 with mark", E::kUtf8, "\xEF\xBB\xBFSj\xC3\xA6l;\xF0\x9F\x98\x80",
       "Sj\xC3\xA6l;\xF0\x9F\x98\x80", E::kUtf8},
      {"UTF-8 mark later is kept", E::kUtf8, "a\xEF\xBB\xBF", "a\xEF\xBB\xBF", E::kUtf8},
      {"Windows-1252", E::kWindows1252, "Sj\xE6l \x80 \x93x\x94",
       "Sj\xC3\xA6l \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D", E::kWindows1252},
      {"Latin-1", E::kLatin1, "\xE6\x80\xFF", "\xC3\xA6\xC2\x80\xC3\xBF", E::kLatin1},
      {"code page 865", E::kCp865, "\x91\x9B\x86\x92\x9D\x8F",
       "\xC3\xA6\xC3\xB8\xC3\xA5\xC3\x86\xC3\x98\xC3\x85", E::kCp865},
      {"code page 850", E::kCp850, "\x91\x9B\x86\x8A\xC6\xF8\x9E\xD5",
       "\xC3\xA6\xC3\xB8\xC3\xA5\xC3\xA8\xC3\xA3\xC2\xB0\xC3\x97\xC4\xB1", E::kCp850},
      {"ASCII, then code page 850", E::kAscii, "By;T\nGen\x8Ave;1\xF8\nS\xC6o;2",
       "By;T\nGen\xC3\xA8ve;1\xC2\xB0\nS\xC3\xA3o;2", E::kCp850},
      {"UTF-16 LE with mark and a pair", E::kUtf16Le,
       std::string("\xFF\xFEx\0\xE6\0=\xD8\0\xDE", 10), "x\xC3\xA6\xF0\x9F\x98\x80", E::kUtf16Le},
      {"UTF-16 BE with mark and a pair", E::kUtf16Be,
       std::string("\xFE\xFF\0x\0\xE6\xD8=\xDE\0", 10), "x\xC3\xA6\xF0\x9F\x98\x80", E::kUtf16Be},
      {"ASCII, then Windows-1252", E::kAscii, std::string(300, 'a') + "Sj\xE6lland",
       std::string(300, 'a') + "Sj\xC3\xA6lland", E::kWindows1252},
      {"ASCII, then UTF-8", E::kAscii, "tid;x\nSj\xC3\xA6lland;1", "tid;x\nSj\xC3\xA6lland;1",
       E::kUtf8},
      {"ASCII, then code page 865", E::kAscii, "a;b\n\x8Frhus", "a;b\n\xC3\x85rhus", E::kCp865},
      {"ASCII, decided on the first 256 bytes after it", E::kAscii,
       "\xE6l" + std::string(260, 'x') +
           "a\x91"
           "b\x91"
           "c",
       "\xC3\xA6l" + std::string(260, 'x') +
           "a\xE2\x80\x98"
           "b\xE2\x80\x98"
           "c",
       E::kWindows1252},
      {"ASCII alone", E::kAscii, "a;b\r\n1;2", "a;b\r\n1;2", E::kAscii},
      {"ASCII, then a UTF-8 mark", E::kAscii, "\xEF\xBB\xBFtid", "tid", E::kUtf8},
  };
  for (const auto& c : kCases) {
    // Runs up to and including the size, so that an empty first piece and an empty last piece are
    // both covered.
    for (std::size_t split = 0; split <= c.input.size(); ++split) {
      SCOPED_TRACE(std::string(c.what) + ", split at " + std::to_string(split));
      const Decoded d = DecodeSplit(c.encoding, c.input, split);
      EXPECT_TRUE(d.ok);
      EXPECT_EQ(d.text, c.utf8);
      EXPECT_EQ(TextEncodingName(d.encoding), TextEncodingName(c.settled));
    }
  }
}

TEST(TextDecoder, ReportsInvalidInputWithItsOffset) {
  static const struct {
    const char* what;
    E encoding;
    std::string input;
    // Where the faulty character starts, not the byte that exposed it: in "ab\xC3(" the fault
    // shows at '(' (3), but the offset is 2.
    std::uint64_t offset;
    std::string before;  // what was decoded before the fault, when not split
  } kCases[] = {
      {"UTF-8 stray continuation", E::kUtf8,
       "ab\x80"
       "c",
       2, "ab"},
      {"UTF-8 lead without continuation", E::kUtf8, "ab\xC3(", 2, "ab"},
      {"UTF-8 overlong slash", E::kUtf8, "a\xC0\xAF", 1, "a"},
      {"UTF-8 surrogate", E::kUtf8, "a\xED\xA0\x80", 1, "a"},
      {"UTF-8 cut off at the end", E::kUtf8, "abc\xE2\x82", 3, "abc"},
      {"Windows-1252 undefined byte", E::kWindows1252, "ab\x81", 2, "ab"},
      {"UTF-16 LE lone low surrogate", E::kUtf16Le, std::string("a\0\0\xDC", 4), 2, "a"},
      {"UTF-16 LE high surrogate then a letter", E::kUtf16Le,
       std::string("a\0\0\xD8"
                   "b\0",
                   6),
       2, "a"},
      {"UTF-16 LE high surrogate at the end", E::kUtf16Le, std::string("a\0\0\xD8", 4), 2, "a"},
      {"UTF-16 BE odd byte at the end", E::kUtf16Be, std::string("\0a\0", 3), 2, "a"},
  };
  for (const auto& c : kCases) {
    for (std::size_t split = 0; split <= c.input.size(); ++split) {
      SCOPED_TRACE(std::string(c.what) + ", split at " + std::to_string(split));
      const Decoded d = DecodeSplit(c.encoding, c.input, split);
      EXPECT_FALSE(d.ok);
      EXPECT_EQ(d.error_offset, c.offset);
      // Whatever the split, the good characters before the fault are delivered and nothing of the
      // broken one is.
      EXPECT_EQ(d.text, c.before);
    }
  }
}

TEST(TextDecoder, StaysFailedAfterAFault) {
  TextDecoder d(E::kUtf8);
  std::string out;
  EXPECT_FALSE(d.Decode("a\xFF", out));
  // "bc" is valid by itself, but must neither be decoded nor move the offset, which stays at the
  // FF byte, 1.
  EXPECT_FALSE(d.Decode("bc", out));
  EXPECT_FALSE(d.Finish(out));
  EXPECT_EQ(out, "a");
  EXPECT_EQ(d.error_offset(), 1u);
}

// Once settled on UTF-8 from the first 256 bytes after the first non-ASCII one, a later byte
// that is no UTF-8 is a fault, not a reason to change its mind.
TEST(TextDecoder, AsciiSettlesOnceAndForAll) {
  TextDecoder d(E::kAscii);
  std::string out;
  // The first byte beyond ASCII is followed by 301 more, over the 256 needed, so the decoder
  // settles during Decode without waiting for Finish.
  const std::string first = "a\xC3\xA6" + std::string(300, 'b');
  EXPECT_TRUE(d.Decode(first, out));
  EXPECT_EQ(d.encoding(), E::kUtf8);
  EXPECT_EQ(out, first);
  EXPECT_FALSE(d.Decode("c\xFF", out));
  // `first` has 1 + 2 + 300 = 303 bytes, so 'c' is at 303 and the faulty FF at 304.
  EXPECT_EQ(d.error_offset(), first.size() + 1);
}

TEST(TextDecoder, OffsetsCountOverManyPieces) {
  TextDecoder d(E::kUtf16Le);
  std::string out;
  const std::string unit("x\0", 2);
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(d.Decode(unit, out));
  // A lone low surrogate (DC00, low byte first) after 1000 units of 2 bytes, hence the offset
  // 2000.
  EXPECT_FALSE(d.Decode(std::string("\0\xDC", 2), out));
  EXPECT_EQ(d.error_offset(), 2000u);
  EXPECT_EQ(out, std::string(1000, 'x'));
}

TEST(Utf8ToCp865Strict, RefusesWhatCodePage865CannotHold) {
  static const struct {
    const char* utf8;
    bool ok;
    // The whole result when `ok`, otherwise what was converted before the refused character.
    std::string text;
    // A position in UTF-8 bytes, not in characters: in "aæ“" the quote is the third character but
    // stands at 1 + 2 = 3.
    std::size_t error_pos;
    // The refused character, or kNoCodePoint when the bytes there are not UTF-8 at all.
    char32_t code_point;
  } kCases[] = {
      {"Sj\xC3\xA6lland \xC3\x98"
       "st \xC3\x85",
       true, "Sj\x91lland \x9Dst \x8F", 0, 0},
      {"pris \xE2\x82\xAC", false, "pris ", 5, 0x20AC},
      {"\xC2\xA0\xC2\xA4", true, "\xFF\xAF", 0, 0},
      {"a\xC3\xA6\xE2\x80\x9C", false, "a\x91", 3, 0x201C},
      {"ab\xC3", false, "ab", 2, kNoCodePoint},
      {"a\xC0\xAF", false, "a", 1, kNoCodePoint},
      {"", true, "", 0, 0},
      // Letters written decomposed are the same letters; a mark on nothing it composes with
      // is refused where it stands.
      {"A\xCC\x8Arhus a\xCC\x8A e\xCC\x81 N\xCC\x83", true, "\x8Frhus \x86 \x82 \xA5", 0, 0},
      {"\xE2\x84\xAB", true, "\x8F", 0, 0},
      {"x\xCC\x81", false, "x", 1, 0x0301},
      {"a\xCC\x8A\xCC\x81", false, "\x86", 3, 0x0301},
      {"\xCC\x8A", false, "", 0, 0x030A},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.utf8);
    const Cp865Conversion r = Utf8ToCp865Strict(c.utf8);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.text, c.text);
    // The last two fields are compared only for refusals; their zeros in the other rows are
    // fillers.
    if (!c.ok) {
      EXPECT_EQ(r.error_pos, c.error_pos);
      EXPECT_EQ(r.code_point, c.code_point);
    }
  }
}

// The round trip can succeed for all 256 bytes only if no two of them share a character, so it
// also guards the table against duplicates.
TEST(Utf8ToCp865Strict, EveryCodePage865CharacterComesBack) {
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    const Cp865Conversion r = Utf8ToCp865Strict(Cp865ToUtf8(one));
    EXPECT_TRUE(r.ok) << b;
    EXPECT_EQ(r.text, one) << b;
  }
}

TEST(ShownInCp865, NamesEveryCharacterOfARefusedName) {
  static const struct {
    std::string utf8;
    // Characters that code page 865 has appear as its bytes, others as <U+...> with their code
    // point, and a byte that is not UTF-8 as <x..>. Only the bad byte is replaced: after E6, "ble"
    // is still shown as it is.
    std::string shown;
  } kCases[] = {
      {"\xC3\xA6" "ble", "\x91" "ble"},
      {"\xE2\x82\xAC", "<U+20AC>"},
      {"\xC3\x98l \xE2\x82\xAC 5", "\x9Dl <U+20AC> 5"},
      {"a\xF0\x9F\x98\x80", "a<U+1F600>"},
      {"\xE6" "ble", "<xE6>ble"},
      {"x\xC3", "x<xC3>"},
      {"", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(ShownInCp865(c.utf8), c.shown) << c.utf8;
}

}  // namespace
}  // namespace vamro
