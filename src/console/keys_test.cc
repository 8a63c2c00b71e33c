/*
 * Checks the key decoder by feeding it fixed byte strings and comparing the result with the
 * expected PC key. One table drives DecodeKey through terminal and redirected input, with and
 * without more bytes to come; a second drives DecodeTerminalKey through the terminal encodings.
 * Each row is a single call, so a sequence cut short is tested by its result (wait, drop or
 * decide) and not by feeding the rest later. A separate test covers input that holds more than one
 * key, where the consumed count tells where the next key starts.
 */
#include "console/keys.h"

#include <gtest/gtest.h>

#include <string>

namespace vamro {
namespace {

// One call of DecodeKey and what it must return. The first four fields are the row's label and the
// input, the rest the expected DecodedKey.
struct KeyCase {
  const char* name;
  // A std::string and not a C string, because the row for the NUL key holds a zero byte that would
  // end a C string, and one row builds its 40 parameter digits at run time.
  std::string bytes;
  // Decides how bytes of 0x80 and above are read: 0x91 with false is already a code page 865
  // character and is kept, while C3 A6 with true becomes that same 0x91. Escape sequences decode
  // with either value.
  bool utf8;
  // Separates waiting from deciding on the same bytes: Escape [ 1 ; 5 gives kNeedMore with false,
  // but is dropped whole, 5 bytes, with true.
  bool final;
  KeyStatus status;
  int code;
  // For F1 to F10 the expected codes follow the modifier: plain is 58 plus the key's number, Shift
  // adds 25, Ctrl 35 and Alt 45. So F5 is 63 and Ctrl-F5 98, F10 is 68 and Alt-F10 113. F11 and
  // F12 lie outside that run, at 133 and 134. Where Alt and Ctrl come together on a cursor key,
  // Alt wins: 152 and not 141.
  int scan;
  // Zero while the decoder waits, so that the bytes stay in place for a retry with more behind
  // them. A dropped sequence counts in full: the endless one is 2 + 40 = 42 bytes, more than
  // kMaxKeySequence.
  std::size_t consumed;
};

TEST(DecodeKey, MapsSequencesToPcCodes) {
  // The Alt-digit rows split their literal after the Escape because a hex escape takes in every
  // hex digit that follows it; written in one piece, the 1 would become part of the number.
  const KeyCase kCases[] = {
      {"letter", "a", true, false, KeyStatus::kKey, 'a', 0, 1},
      {"enter CR", "\r", true, false, KeyStatus::kKey, 13, 0, 1},
      {"enter LF", "\n", false, false, KeyStatus::kKey, 13, 0, 1},
      {"backspace DEL", "\x7f", true, false, KeyStatus::kKey, 8, 0, 1},
      {"ctrl-c", "\x03", true, false, KeyStatus::kKey, 3, 0, 1},
      {"ctrl-@ is the NUL key", std::string(1, '\0'), true, false, KeyStatus::kKey, 0, 3, 1},
      {"lone escape waits", "\x1b", true, false, KeyStatus::kNeedMore, 0, 0, 0},
      {"lone escape decided", "\x1b", true, true, KeyStatus::kKey, 27, 0, 1},
      {"xterm up", "\x1b[A", true, false, KeyStatus::kKey, 0, 72, 3},
      {"xterm down", "\x1b[B", true, false, KeyStatus::kKey, 0, 80, 3},
      {"xterm right", "\x1b[C", true, false, KeyStatus::kKey, 0, 77, 3},
      {"xterm left", "\x1b[D", true, false, KeyStatus::kKey, 0, 75, 3},
      {"xterm home", "\x1b[H", true, false, KeyStatus::kKey, 0, 71, 3},
      {"xterm end", "\x1b[F", true, false, KeyStatus::kKey, 0, 79, 3},
      {"ss3 up", "\x1bOA", true, false, KeyStatus::kKey, 0, 72, 3},
      {"F1 ss3", "\x1bOP", true, false, KeyStatus::kKey, 0, 59, 3},
      {"F4 ss3", "\x1bOS", true, false, KeyStatus::kKey, 0, 62, 3},
      {"F1 vt220", "\x1b[11~", true, false, KeyStatus::kKey, 0, 59, 5},
      {"F5", "\x1b[15~", true, false, KeyStatus::kKey, 0, 63, 5},
      {"F6", "\x1b[17~", true, false, KeyStatus::kKey, 0, 64, 5},
      {"F10", "\x1b[21~", true, false, KeyStatus::kKey, 0, 68, 5},
      {"F11", "\x1b[23~", true, false, KeyStatus::kKey, 0, 133, 5},
      {"F12", "\x1b[24~", true, false, KeyStatus::kKey, 0, 134, 5},
      {"linux console F1", "\x1b[[A", true, false, KeyStatus::kKey, 0, 59, 4},
      {"linux console F5", "\x1b[[E", true, false, KeyStatus::kKey, 0, 63, 4},
      {"home vt220", "\x1b[1~", true, false, KeyStatus::kKey, 0, 71, 4},
      {"ins", "\x1b[2~", true, false, KeyStatus::kKey, 0, 82, 4},
      {"del", "\x1b[3~", true, false, KeyStatus::kKey, 0, 83, 4},
      {"end vt220", "\x1b[4~", true, false, KeyStatus::kKey, 0, 79, 4},
      {"pgup", "\x1b[5~", true, false, KeyStatus::kKey, 0, 73, 4},
      {"pgdn", "\x1b[6~", true, false, KeyStatus::kKey, 0, 81, 4},
      {"rxvt home", "\x1b[7~", true, false, KeyStatus::kKey, 0, 71, 4},
      {"ctrl up", "\x1b[1;5A", true, false, KeyStatus::kKey, 0, 141, 6},
      {"ctrl left", "\x1b[1;5D", true, false, KeyStatus::kKey, 0, 115, 6},
      {"shift up is up", "\x1b[1;2A", true, false, KeyStatus::kKey, 0, 72, 6},
      {"alt up", "\x1b[1;3A", true, false, KeyStatus::kKey, 0, 152, 6},
      {"shift F1", "\x1b[1;2P", true, false, KeyStatus::kKey, 0, 84, 6},
      {"ctrl F5", "\x1b[15;5~", true, false, KeyStatus::kKey, 0, 98, 7},
      {"alt F10", "\x1b[21;3~", true, false, KeyStatus::kKey, 0, 113, 7},
      {"shift F12", "\x1b[24;2~", true, false, KeyStatus::kKey, 0, 136, 7},
      {"ctrl del", "\x1b[3;5~", true, false, KeyStatus::kKey, 0, 147, 6},
      {"rxvt shift F-key form", "\x1b[5$", true, false, KeyStatus::kKey, 0, 73, 4},
      {"rxvt ctrl pgup", "\x1b[5^", true, false, KeyStatus::kKey, 0, 132, 4},
      {"rxvt ctrl up", "\x1bOa", true, false, KeyStatus::kKey, 0, 141, 3},
      {"alt x", "\x1bx", true, false, KeyStatus::kKey, 0, 45, 2},
      {"alt Q", "\x1bQ", true, false, KeyStatus::kKey, 0, 16, 2},
      {"alt 1",
       "\x1b"
       "1",
       true, false, KeyStatus::kKey, 0, 120, 2},
      {"alt 0",
       "\x1b"
       "0",
       true, false, KeyStatus::kKey, 0, 129, 2},
      {"unknown sequence swallowed", "\x1b[99~", true, false, KeyStatus::kDropped, 0, 0, 5},
      {"unknown final swallowed", "\x1b[5z", true, false, KeyStatus::kDropped, 0, 0, 4},
      {"truncated csi waits", "\x1b[1;5", true, false, KeyStatus::kNeedMore, 0, 0, 0},
      {"truncated csi swallowed", "\x1b[1;5", true, true, KeyStatus::kDropped, 0, 0, 5},
      {"escape bracket at end", "\x1b[", true, true, KeyStatus::kKey, 27, 0, 1},
      {"escape O at end is alt-o", "\x1bO", true, true, KeyStatus::kKey, 0, 24, 2},
      {"utf8 ae", "\xc3\xa6", true, false, KeyStatus::kKey, 0x91, 0, 2},
      {"utf8 AE ring", "\xc3\x85", true, false, KeyStatus::kKey, 0x8F, 0, 2},
      {"utf8 partial waits", "\xc3", true, false, KeyStatus::kNeedMore, 0, 0, 0},
      {"utf8 not in cp865", "\xe2\x82\xac", true, false, KeyStatus::kDropped, 0, 0, 3},
      {"utf8 overlong NUL", "\xc0\x80", true, false, KeyStatus::kDropped, 0, 0, 2},
      {"utf8 overlong ae", "\xe0\x83\xa6", true, false, KeyStatus::kDropped, 0, 0, 3},
      // rxvt and the Linux console: Shift-F3..Shift-F10 have codes of their own.
      {"shift F3 rxvt/linux", "\x1b[25~", true, false, KeyStatus::kKey, 0, 86, 5},
      {"shift F4 rxvt/linux", "\x1b[26~", true, false, KeyStatus::kKey, 0, 87, 5},
      {"shift F5 rxvt/linux", "\x1b[28~", true, false, KeyStatus::kKey, 0, 88, 5},
      {"shift F6 rxvt/linux", "\x1b[29~", true, false, KeyStatus::kKey, 0, 89, 5},
      {"shift F7 rxvt/linux", "\x1b[31~", true, false, KeyStatus::kKey, 0, 90, 5},
      {"shift F10 rxvt/linux", "\x1b[34~", true, false, KeyStatus::kKey, 0, 93, 5},
      {"rxvt ctrl shift F3", "\x1b[25^", true, false, KeyStatus::kKey, 0, 96, 5},
      // rxvt: Alt with a cursor or function key is Escape before the key's sequence.
      {"rxvt alt up", "\x1b\x1b[A", true, false, KeyStatus::kKey, 0, 152, 4},
      {"rxvt alt F1", "\x1b\x1b[11~", true, false, KeyStatus::kKey, 0, 104, 6},
      {"rxvt alt pgdn", "\x1b\x1b[6~", true, false, KeyStatus::kKey, 0, 161, 5},
      {"rxvt alt with ctrl up", "\x1b\x1bOa", true, false, KeyStatus::kKey, 0, 152, 4},
      {"escape escape waits", "\x1b\x1b", true, false, KeyStatus::kNeedMore, 0, 0, 0},
      {"escape escape decided", "\x1b\x1b", true, true, KeyStatus::kKey, 27, 0, 1},
      {"escape then alt x", "\x1b\x1bx", true, false, KeyStatus::kKey, 27, 0, 1},
      {"escape escape bracket waits", "\x1b\x1b[", true, false, KeyStatus::kNeedMore, 0, 0, 0},
      // Older xterm and konsole: SS3 with the modifier as its one parameter.
      {"ss3 ctrl F1", "\x1bO5P", true, false, KeyStatus::kKey, 0, 94, 4},
      {"ss3 shift F4", "\x1bO2S", true, false, KeyStatus::kKey, 0, 87, 4},
      // Sequences with private parameters or intermediate bytes are no keys: swallowed whole.
      {"mouse report swallowed", "\x1b[<0;10;5M", true, false, KeyStatus::kDropped, 0, 0, 10},
      {"device report swallowed", "\x1b[?1;2c", true, false, KeyStatus::kDropped, 0, 0, 7},
      {"intermediate byte swallowed", "\x1b[1 q", true, false, KeyStatus::kDropped, 0, 0, 5},
      {"private sequence waits", "\x1b[<0;1", true, false, KeyStatus::kNeedMore, 0, 0, 0},
      {"endless parameters swallowed", "\x1b[" + std::string(40, '1'), true, false,
       KeyStatus::kDropped, 0, 0, 42},
      {"redirected byte kept", "\x91", false, false, KeyStatus::kKey, 0x91, 0, 1},
      {"sequence decoded when redirected", "\x1bOP", false, false, KeyStatus::kKey, 0, 59, 3},
  };
  for (const KeyCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // The string converts to a view with its full length, so the zero byte of the NUL key reaches
    // the decoder.
    const DecodedKey k = DecodeKey(c.bytes, c.utf8, c.final);
    EXPECT_EQ(k.status, c.status);
    // Compared for every status, since a dropped sequence with too small a count would leave its
    // tail to be read as typed characters.
    EXPECT_EQ(k.consumed, c.consumed);
    // Rows that wait or drop carry no key, so their zeros for code and scan are not compared.
    if (c.status == KeyStatus::kKey) {
      EXPECT_EQ(k.code, c.code);
      EXPECT_EQ(k.scan, c.scan);
    }
  }
}

// A key may take only its own bytes: three of the six here, which leaves xyz for later calls.
TEST(DecodeKey, LeavesBytesBehindAKeyForTheNextOne) {
  const DecodedKey k = DecodeKey("\x1b[Axyz", true, false);
  EXPECT_EQ(k.scan, 72);
  EXPECT_EQ(k.consumed, 3u);
  // Escape before a comma is not taken as an Alt key. The comma settles the matter, so Escape
  // comes back at once although more bytes may follow, and the comma stays unread.
  const DecodedKey esc = DecodeKey("\x1b,", true, false);
  EXPECT_EQ(esc.code, 27);
  EXPECT_EQ(esc.consumed, 1u);
}

TEST(DecodeTerminalKey, ASingleByteTerminalTypesItsLetters) {
  static const struct {
    const char* bytes;
    // The same byte can differ by encoding: A4 is a character that code page 865 has at 0xAF under
    // kLatin1, but is dropped under kLatin9.
    OutputEncoding encoding;
    KeyStatus status;
    std::uint8_t code;
  } kCases[] = {
      {"\xe6", OutputEncoding::kLatin1, KeyStatus::kKey, 0x91},   // æ
      {"\xd8", OutputEncoding::kLatin9, KeyStatus::kKey, 0x9D},   // Ø
      {"\xa4", OutputEncoding::kLatin1, KeyStatus::kKey, 0xAF},   // ¤
      {"\xa4", OutputEncoding::kLatin9, KeyStatus::kDropped, 0},  // €, which cp865 lacks
      {"\x9b", OutputEncoding::kLatin1, KeyStatus::kDropped, 0},  // a C1 control
      {"a", OutputEncoding::kLatin1, KeyStatus::kKey, 'a'},
      {"\x7f", OutputEncoding::kLatin1, KeyStatus::kKey, 8},       // Backspace as ever
      {"\xc3\xa6", OutputEncoding::kUtf8, KeyStatus::kKey, 0x91},  // UTF-8 as DecodeKey
  };
  for (const auto& c : kCases) {
    // The rows have no name, so a failure is labelled with the input bytes themselves.
    SCOPED_TRACE(c.bytes);
    // The C string is measured up to its terminator, so a row with a zero byte could not be tested
    // in this table.
    const DecodedKey k = DecodeTerminalKey(c.bytes, c.encoding, true);
    EXPECT_EQ(k.status, c.status);
    if (c.status == KeyStatus::kKey) {
      EXPECT_EQ(k.code, c.code);
    }
  }
  // With more bytes still possible, the complete sequence must be decoded without waiting.
  const DecodedKey escape = DecodeTerminalKey("\x1b[D", OutputEncoding::kLatin1, false);
  EXPECT_EQ(escape.scan, 75);  // Left: sequences decode as in UTF-8
}

}  // namespace
}  // namespace vamro
