// Typing a line at a terminal: each editing key, and each key that is ignored, with the screen
// it leaves and the text the program receives.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/program_runner.h"

namespace vamro::testing {
namespace {

struct LineCase {
  const char* name;
  std::vector<std::string> bursts;  // sent one after the other, a pause between
  const char* shown;                // the answer as the screen shows it (UTF-8)
  int cursor;                       // the cursor's column behind the prompt
  const char* received;             // the name in the refusal (UTF-8)
};

// The prompt "Indtast filnavn : " stands at column 4 of line 21; the answer starts at 22.
const LineCase kLineCases[] = {
    {"plain typing", {"abc"}, "abc", 25, "abc"},
    {"Backspace (DEL)", {"abcd\x7f"}, "abc", 25, "abc"},
    {"Backspace (Ctrl-H)", {"abcd\x08"}, "abc", 25, "abc"},
    {"Left twice, then a letter", {"mal\x1b[D\x1b[D", "a"}, "maal", 24, "maal"},
    {"Left in SS3 form", {"ml\x1bOD", "a"}, "mal", 24, "mal"},
    {"Backspace inside the line", {"abxc\x1b[D\x7f"}, "abc", 24, "abc"},
    {"Delete", {"abxc\x1b[D\x1b[D\x1b[3~"}, "abc", 24, "abc"},
    {"Home, then a letter", {"bc\x1b[H", "a"}, "abc", 23, "abc"},
    {"Home (VT220)", {"bc\x1b[1~", "a"}, "abc", 23, "abc"},
    {"End", {"bc\x1b[H\x1b[F", "d"}, "bcd", 25, "bcd"},
    {"End (VT220)", {"bc\x1b[H\x1b[4~", "d"}, "bcd", 25, "bcd"},
    {"Right", {"abc\x1b[H\x1b[C", "X"}, "aXbc", 24, "aXbc"},
    {"Left at the start", {"\x1b[Dab"}, "ab", 24, "ab"},
    {"Backspace at the start", {"\x7f\x08" "ab"}, "ab", 24, "ab"},
    {"Delete at the end", {"ab\x1b[3~"}, "ab", 24, "ab"},
    {"Right at the end", {"ab\x1b[C"}, "ab", 24, "ab"},
    {"Up and Down ignored", {"ab\x1b[A\x1b[B"}, "ab", 24, "ab"},
    {"function keys ignored", {"a\x1bOP\x1b[15~\x1b[24~b"}, "ab", 24, "ab"},
    {"PgUp, PgDn and Ins ignored", {"a\x1b[5~\x1b[6~\x1b[2~b"}, "ab", 24, "ab"},
    {"Ctrl-Left ignored", {"ab\x1b[1;5D"}, "ab", 24, "ab"},
    {"Alt with a letter ignored", {"a\x1bxb"}, "ab", 24, "ab"},
    {"Escape alone ignored", {"a", "\x1b", "b"}, "ab", 24, "ab"},
    {"an unknown sequence ignored whole", {"a\x1b[99;99Xb"}, "ab", 24, "ab"},
    {"Tab and control keys ignored", {"a\t\x01\x02\x0b" "b"}, "ab", 24, "ab"},
    {"national letters", {"\xc3\xa6" "bl\xc3\xa5"}, "\xc3\xa6" "bl\xc3\xa5", 26,
     "\xc3\xa6" "bl\xc3\xa5"},
    {"a character cp865 lacks dropped", {"a\xe2\x82\xac" "b"}, "ab", 24, "ab"},
    {"a letter inserted before a national letter",
     {"\xc3\xb8l\x1b[H", "\xc3\xa6"}, "\xc3\xa6\xc3\xb8l", 23, "\xc3\xa6\xc3\xb8l"},
};

// Waits until the program has taken the terminal for its line editor: keys typed before that
// are the terminal's own to echo, as on any terminal.
bool EditorReady(const PtySession& pty) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (pty.ModeNow() == pty.ModeAtStart()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

TEST(LineEditing, EachKeyEditsOrIsIgnored) {
  if (ProgramRunsUnderWine()) GTEST_SKIP() << "the Windows console edits the line itself";
  TempDir dir;
  PtySession pty(dir.path());
  const Screen& s = pty.screen();
  ASSERT_TRUE(pty.WaitForText("Tast nr :")) << s.Dump();
  pty.Send("1");
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(pty.WaitForText("Tast valg :")) << s.Dump();
    pty.Send("1");
    ASSERT_TRUE(pty.WaitForText("Indtast filnavn :")) << s.Dump();
    ASSERT_TRUE(EditorReady(pty));
    for (std::size_t i = 0; i < c.bursts.size(); ++i) {
      // Each burst once the one before is taken whole (an Escape alone decided).
      if (i > 0) {
        ASSERT_TRUE(pty.WaitUntilIdle()) << s.Dump();
      }
      pty.Send(c.bursts[i]);
    }
    const std::string line = std::string("   Indtast filnavn : ") + c.shown;
    ASSERT_TRUE(pty.WaitForText(line)) << s.Dump();
    ASSERT_TRUE(pty.WaitUntilIdle()) << s.Dump();  // all the output of the keys is in
    EXPECT_EQ(s.Line(21), line) << s.Dump();
    EXPECT_EQ(s.CursorLine(), 21);
    EXPECT_EQ(s.CursorColumn(), c.cursor);
    pty.Send("\r");
    const std::string refusal = std::string("Filen '") + c.received + ".TXT' findes ikke.";
    ASSERT_TRUE(pty.WaitForText("Tryk en taste.")) << s.Dump();
    EXPECT_EQ(s.Line(3), refusal) << s.Dump();
    pty.Send("x");
  }
  ASSERT_TRUE(pty.WaitForText("Tast valg :")) << s.Dump();
  pty.Send("3");
  EXPECT_EQ(pty.WaitForExit(), 0);
  EXPECT_EQ(pty.ModeNow(), pty.ModeAtStart());
}

// The first n characters of a text that shows where each one stands.
std::string Digits(std::size_t n) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

// A line longer than the rest of its row goes on at the start of the next: every edit keeps
// the screen showing exactly the text the program holds, with the cursor where it edits.
TEST(LineEditing, ScreenAndTextStayEqualAcrossTheWrap) {
  if (ProgramRunsUnderWine()) GTEST_SKIP() << "the Windows console edits the line itself";
  // The answer starts at column 22 of line 21: 59 characters fill that row.
  const std::string t70 = Digits(70), t60 = Digits(60), t61 = Digits(61);
  const struct {
    const char* name;
    std::vector<std::string> bursts;
    std::string text;  // the text the program holds
    int column, line;  // the cursor
  } kCases[] = {
      {"typing across the wrap", {t70}, t70, 12, 22},
      {"Home, then a letter", {t70 + "\x1b[H", "X"}, "X" + t70, 23, 21},
      {"Backspace back across the wrap", {t60 + "\x7f\x7f"}, Digits(58), 80, 21},
      {"Left across the wrap, then a letter",
       {t60 + "\x1b[D\x1b[D", "X"},
       Digits(58) + "X" + t60.substr(58),
       1,
       22},
      {"Delete at the start pulls the next row back",
       {t61 + "\x1b[H\x1b[3~"},
       t61.substr(1),
       22,
       21},
      {"End after Home", {t70 + "\x1b[H\x1b[F"}, t70, 12, 22},
      {"Backspace in the first row of a wrapped line",
       {t70 + "\x1b[H\x1b[C\x1b[C\x7f"},
       t70.substr(0, 1) + t70.substr(2),
       23,
       21},
  };
  TempDir dir;
  PtySession pty(dir.path());
  const Screen& s = pty.screen();
  ASSERT_TRUE(pty.WaitForText("Tast nr :")) << s.Dump();
  pty.Send("1");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(pty.WaitForText("Tast valg :")) << s.Dump();
    pty.Send("1");
    ASSERT_TRUE(pty.WaitForText("Indtast filnavn :")) << s.Dump();
    ASSERT_TRUE(EditorReady(pty));
    for (std::size_t i = 0; i < c.bursts.size(); ++i) {
      if (i > 0) {
        ASSERT_TRUE(pty.WaitUntilIdle()) << s.Dump();
      }
      pty.Send(c.bursts[i]);
    }
    const std::string first = "   Indtast filnavn : " + c.text.substr(0, 59);
    const std::string rest = c.text.size() > 59 ? c.text.substr(59) : std::string();
    ASSERT_TRUE(pty.WaitForText(first)) << s.Dump();
    ASSERT_TRUE(pty.WaitUntilIdle()) << s.Dump();  // all the output of the keys is in
    EXPECT_EQ(s.Line(21), first) << s.Dump();
    EXPECT_EQ(s.Line(22), rest) << s.Dump();
    EXPECT_EQ(s.CursorColumn(), c.column) << s.Dump();
    EXPECT_EQ(s.CursorLine(), c.line) << s.Dump();
    pty.Send("\r");
    ASSERT_TRUE(pty.WaitForText("Tryk en taste.")) << s.Dump();
    // The refusal names exactly the text held (it wraps at the terminal's margin).
    std::string refusal = "Filen '" + c.text + ".TXT' findes ikke.";
    refusal.resize(std::max<std::size_t>(refusal.size(), 80), ' ');
    EXPECT_EQ(s.At(1, 3, 80), refusal.substr(0, 80)) << s.Dump();
    EXPECT_EQ(s.Line(4), refusal.substr(80)) << s.Dump();
    pty.Send("x");
  }
  ASSERT_TRUE(pty.WaitForText("Tast valg :")) << s.Dump();
  pty.Send("3");
  EXPECT_EQ(pty.WaitForExit(), 0);
}

TEST(LineEditing, KeysTypedAheadOfTheLineAreEditedAndTheRestWaitsForTheNextQuestion) {
  // One burst: the choice, then a line edited with Left and Backspace, and Enter.
  TempDir dir;
  PtySession pty(dir.path());
  const Screen& s = pty.screen();
  ASSERT_TRUE(pty.WaitForText("Tast nr :")) << s.Dump();
  pty.Send("1");
  ASSERT_TRUE(pty.WaitForText("Tast valg :")) << s.Dump();
  pty.Send("1t2x\x1b[D\x7f" "1\r");
  ASSERT_TRUE(pty.WaitForText("Tryk en taste.")) << s.Dump();
  EXPECT_EQ(s.Line(3), "Filen 't1x.TXT' findes ikke.") << s.Dump();
  pty.Send("x3");
  EXPECT_EQ(pty.WaitForExit(), 0);
  EXPECT_EQ(pty.ModeNow(), pty.ModeAtStart());
}

TEST(LineEditing, CtrlDOnAnEmptyLineEndsTheInputAndElsewhereIsIgnored) {
  if (ProgramRunsUnderWine()) GTEST_SKIP() << "the Windows console edits the line itself";
  TempDir dir;
  PtySession pty(dir.path());
  const Screen& s = pty.screen();
  ASSERT_TRUE(pty.WaitForText("Tast nr :")) << s.Dump();
  pty.Send("2");
  ASSERT_TRUE(pty.WaitForText("VamroI model(ler)")) << s.Dump();
  ASSERT_TRUE(EditorReady(pty));
  pty.Send("ab\x04");
  ASSERT_TRUE(pty.WaitForText("ab")) << s.Dump();
  pty.Send("\x7f\x7f");
  ASSERT_TRUE(pty.WaitUntilIdle()) << s.Dump();
  pty.Send("\x04");
  EXPECT_EQ(pty.WaitForExit(), 255);
  EXPECT_EQ(pty.ModeNow(), pty.ModeAtStart());
}

}  // namespace
}  // namespace vamro::testing
