#include "console/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/terminal.h"
#include "support/program_runner.h"

namespace vamro {
namespace {

// Scripted standard input and captured standard output for one test.
class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CaptureStdoutForTesting(&out_);
    InitConsole();
  }
  // The probe is restored before InitConsole, which asks it for the model; the other way round, a
  // scripted machine's kind would stay in Console.
  void TearDown() override {
    FeedStdinForTesting(nullptr);
    CaptureStdoutForTesting(nullptr);
    SetMachineInfoProbeForTesting(nullptr);
    InitConsole();
  }
  // New input leaves PendingScanCode and a pending LF skip as they were; InitConsole clears both.
  void Type(std::string keys) {
    input_ = std::move(keys);
    FeedStdinForTesting(&input_);
  }
  // Bytes as a terminal delivers them: UTF-8.
  void TypeAtTerminal(std::string keys) {
    input_ = std::move(keys);
    FeedStdinForTesting(&input_, /*as_terminal=*/true);
  }
  // An extended key takes two of the n calls, one for the 0 and one for its scan code.
  std::vector<int> Keys(int n) {
    std::vector<int> keys;
    for (int i = 0; i < n; ++i) keys.push_back(GetKey());
    return keys;
  }
  // Gives -1 when f returns normally. f is a plain function pointer, so a lambda passed here
  // cannot capture.
  static int ExitCodeOf(void (*f)()) {
    try {
      f();
    } catch (const ProgramStop& stop) {
      return stop.exit_code;
    }
    return -1;
  }
  std::string input_, out_;
};

TEST_F(ConsoleTest, ExtendedKeyGivesZeroThenItsScanCode) {
  Type("\x1bOPa");
  EXPECT_EQ(Keys(3), (std::vector<int>{0, 59, 'a'}));
  EXPECT_EQ(Console.PendingScanCode, 0);
}

TEST_F(ConsoleTest, ASequenceLongerThanAnyKeyIsSwallowedWhole) {
  std::string params;
  for (int i = 0; i < 40; ++i) params += "1;";
  // Each sequence has 82 bytes before its end. The first is dropped as too long and read over up
  // to its final byte "A", which leaves "3" as the next key. The second meets CR instead of a
  // final byte, and CR is put back.
  Type("\x1b[" + params + "A3\x1b[" + params + "\r");
  EXPECT_EQ(GetKey(), '3');
  EXPECT_EQ(GetKey(), 13) << "a control byte ends a long sequence and is a key of its own";
}

TEST_F(ConsoleTest, RedirectedKeysAreBytesWithLfAsEnter) {
  // GetKey sets no LF skip, so LF and CR are two Enters. The Escape comes last because only the
  // end of input behind it shows that it stands alone.
  Type("\n\r\x03\x91\x1b");
  EXPECT_EQ(Keys(5), (std::vector<int>{13, 13, 3, 0x91, 27}));
}

int model_code_for_test = -1;

TEST_F(ConsoleTest, NationalTranslationOnlyOnRcMachines) {
  // The literal is split before "a", which would otherwise be read as one more hex digit of \xfd.
  // Translation is a single lookup: "$" becomes "[" and does not go on to 0x92.
  const std::string keys =
      "[\\]{|}$%&\xfb\xfc\xfd"
      "a";
  const std::vector<int> translated{0x92, 0x9D, 0x8F, 0x91, 0x9B, 0x86, '[',
                                    '\\', ']',  '{',  '|',  '}',  'a'};
  std::vector<int> untranslated;
  for (char c : keys) untranslated.push_back(static_cast<unsigned char>(c));
  // Model code at offset 18 of the machine record (-1: no machine information service).
  static const struct {
    int model_code;
    int kind;
  } kMachines[] = {{-1, 0}, {0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 0}, {255, 0}};
  for (const auto& m : kMachines) {
    SCOPED_TRACE(m.model_code);
    model_code_for_test = m.model_code;
    SetMachineInfoProbeForTesting([] { return model_code_for_test; });
    InitConsole();
    EXPECT_EQ(Console.MachineKind, m.kind);
    Type(keys);
    EXPECT_EQ(Keys(static_cast<int>(keys.size())), m.kind == 0 ? untranslated : translated);
  }
}

TEST_F(ConsoleTest, LinesEndAtCrLfCrLfOrCtrlZAndAreCutAt255) {
  const std::string long_line(300, 'x');
  // The CR behind "ghi" arms the LF skip, but "j" is no LF and is kept. Ctrl-Z ends a line, not
  // the input. Of the 300 characters the last 45 are read and discarded, so "last" starts a fresh
  // line; it needs no line end because some bytes came before the input ran out.
  Type("abc\r\ndef\nghi\rjkl\x1amno\r\n\r\n" + long_line + "\nlast");
  EXPECT_EQ(ReadLine(), "abc");
  EXPECT_EQ(ReadLine(), "def");
  EXPECT_EQ(ReadLine(), "ghi");
  EXPECT_EQ(ReadLine(), "jkl");
  EXPECT_EQ(ReadLine(), "mno");
  EXPECT_EQ(ReadLine(), "");
  EXPECT_EQ(ReadLine(), std::string(255, 'x'));
  EXPECT_EQ(ReadLine(), "last");
  EXPECT_EQ(ExitCodeOf([] { (void)ReadLine(); }), kExitBreak);
}

TEST_F(ConsoleTest, CrLfAfterALineIsOneEndForTheNextKeyToo) {
  // ReadLine stops at the CR and only notes the LF; the read beneath GetKey is what discards it.
  Type("T1\r\n2");
  EXPECT_EQ(ReadLine(), "T1");
  EXPECT_EQ(GetKey(), '2');
}

TEST_F(ConsoleTest, AtATerminalACrTakenAheadIsOneEnterAndAnLfBehindItIsTheNext) {
  // Keys typed ahead in one burst are read in raw mode (Enter is CR); an Enter typed later in
  // line mode is LF. The two are separate line ends, unlike CR LF in redirected input.
  TypeAtTerminal("2T1\r\n");
  EXPECT_EQ(GetKey(), '2');
  EXPECT_EQ(ReadLine(), "T1");
  EXPECT_EQ(ReadLine(), "");
  TypeAtTerminal("\r\n");
  EXPECT_EQ(ReadLine(), "");
  EXPECT_EQ(GetKey(), 13);
}

TEST_F(ConsoleTest, AtATerminalKeysAreUtf8AndCharactersCodePage865LacksAreDropped) {
  // The overlong pair C0 80 is dropped just like the euro sign. The sixth key is the 0 of F1, so
  // its scan code 59 is left for the following call.
  TypeAtTerminal(
      "\xc3\xa6\xe2\x82\xac"
      "a\x7f\xc3\x98\xc0\x80"
      "b\x1bOP");
  EXPECT_EQ(Keys(6), (std::vector<int>{0x91, 'a', 8, 0x9D, 'b', 0}));
  EXPECT_EQ(GetKey(), 59);
}

TEST_F(ConsoleTest, AtATerminalALineKeeps255CharactersOfCodePage865) {
  const std::string emoji = "\xf0\x9f\x98\x80";  // no code page 865 character
  std::string many_emoji;
  for (int i = 0; i < 300; ++i) many_emoji += emoji;
  std::string many_ae;
  for (int i = 0; i < 300; ++i) many_ae += "\xc3\xa6";
  static const struct {
    const char* name;
    std::string typed;
    std::string line;
  } kCases[] = {
      {"transcoded", "caf\xc3\xa9 \xc3\x85r\n", "caf\x82 \x8Fr"},
      {"cut at 255", many_ae + "\n", std::string(255, '\x91')},
      {"dropped characters do not count", many_emoji + "ok\n", "ok"},
      {"dropped before the cut", many_emoji + many_ae + "\n", std::string(255, '\x91')},
      {"a character cut by the line end is dropped", "ab\xc3\n", "ab"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TypeAtTerminal(c.typed);
    EXPECT_EQ(ReadLine(), c.line);
  }
}

TEST_F(ConsoleTest, AtATerminalWhatEditingKeysInsertIntoALineIsDropped) {
  // A line typed in the system's own line mode (a Windows console, or a terminal whose output
  // is redirected): keys that the line editing does not know must not become text.
  static const struct {
    const char* name;
    const char* typed;
    const char* line;
  } kCases[] = {
      {"cursor keys", "ma\x1b[D\x1b[Dl\n", "mal"},
      {"SS3 cursor and function keys", "a\x1bOD\x1bOPb\n", "ab"},
      {"VT220 keys with parameters", "a\x1b[3~\x1b[15;2~b\n", "ab"},
      {"Alt with a letter", "a\x1bxb\n", "ab"},
      {"control characters", "a\t\x01\x7f\x08" "b\n", "ab"},
      {"national letters kept", "\xc3\xa6\x1b[C\xc3\xb8\n", "\x91\x9b"},
  };
  // A CSI sequence is skipped until a byte in 0x40..0x7E, so the digits and ";" of "[15;2~" go
  // with it. Backspace and DEL are dropped here without erasing the "a" before them.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TypeAtTerminal(c.typed);
    EXPECT_EQ(ReadLine(), c.line);
  }
  // ReadLine checks for a line end before it looks at the sequence state, and that state is local
  // to the call, so "cd" is not swallowed.
  TypeAtTerminal("ab\x1b[\ncd\n");
  EXPECT_EQ(ReadLine(), "ab");
  EXPECT_EQ(ReadLine(), "cd") << "the line end ends a sequence too";
}

TEST_F(ConsoleTest, RedirectedLinesKeepEveryByte) {
  Type("a\x1b[D\x01b\n");
  EXPECT_EQ(ReadLine(), "a\x1b[D\x01b");
}

TEST_F(ConsoleTest, EndOfInputWhileAKeyIsAwaitedStopsWith255) {
  // With no first byte there is no key to finish, unlike an Escape at the end of input, which is
  // still delivered.
  Type("");
  EXPECT_EQ(ExitCodeOf([] { (void)GetKey(); }), kExitBreak);
}

TEST_F(ConsoleTest, RedirectedOutputGetsTextOnlyNeverControlSequences) {
  ClearScreen();
  MoveCursor(10, 4);
  Write("Tast");
  MoveCursor(0, 5);
  MoveCursor(81, 1);
  Write('\x91');
  WriteLn("!");
  EXPECT_EQ(out_, "Tast\x91!\r\n");
}

TEST_F(ConsoleTest, OnATerminalClearAndPlacementAreAnsiAndOutsidePlacesAreIgnored) {
  CaptureStdoutForTesting(&out_, /*as_terminal=*/true);
  ClearScreen();
  EXPECT_EQ(out_, "\x1b[0m\x1b[2J\x1b[H\x1b[1;1H");
  static const struct {
    int column, line;
    const char* sequence;
  } kPlaces[] = {{10, 4, "\x1b[4;10H"}, {80, 25, "\x1b[25;80H"},
                 {1, 1, "\x1b[1;1H"},   {0, 5, ""},
                 {81, 1, ""},           {1, 26, ""},
                 {-3, 2, ""},           {1, 0, ""}};
  for (const auto& p : kPlaces) {
    SCOPED_TRACE(::testing::Message() << p.column << "," << p.line);
    out_.clear();
    MoveCursor(p.column, p.line);
    EXPECT_EQ(out_, p.sequence);
  }
  out_.clear();
  WriteLn("F\x91rdig.");
  EXPECT_EQ(out_, "F\xc3\xa6rdig.\r\n");
}

#ifndef _WIN32  // the screen model is part of the POSIX test support
// A line that runs past the last row: the editor scrolls the screen up before it writes, so
// the line stays whole and the cursor where the text is edited.
TEST_F(ConsoleTest, TheLineEditorScrollsWhenTheLineRunsPastTheLastRow) {
  CaptureStdoutForTesting(&out_, /*as_terminal=*/true);
  ClearScreen();
  MoveCursor(1, 24);
  Write("top");
  MoveCursor(70, 25);
  Write("> ");
  // 20 letters from column 72 (9 fit on row 25), then Home and one more at the front.
  TypeAtTerminal(std::string(20, 'x') + "\x1b[H" + "A\r");
  EXPECT_EQ(ReadLine(), "A" + std::string(20, 'x'));
  testing::Screen screen;
  screen.Feed(out_);
  EXPECT_EQ(screen.Line(22), "top") << screen.Dump();
  EXPECT_EQ(screen.Line(23), std::string(69, ' ') + "> A" + std::string(8, 'x')) << screen.Dump();
  EXPECT_EQ(screen.Line(24), std::string(12, 'x')) << screen.Dump();
  EXPECT_EQ(screen.CursorLine(), 25);
  EXPECT_EQ(screen.CursorColumn(), 1);
}
#endif

}  // namespace
}  // namespace vamro
