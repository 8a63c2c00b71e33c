// The table conversion on a terminal: where its texts stand, and names typed in UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "support/program_runner.h"
#include "tables/table_bytes.h"

namespace vamro::testing {
namespace {

// Starts the program and takes main-menu choice "1".
void EnterTableMenu(PtySession& pty) {
  // ASSERT_TRUE returns only from the function it stands in and needs that function to return
  // void, so both helpers take the session by reference instead of returning one.
  ASSERT_TRUE(pty.WaitForText("Tast nr :")) << pty.screen().Dump();
  pty.Send("1");
  ASSERT_TRUE(pty.WaitForText("Tast valg :")) << pty.screen().Dump();
}

// Choice 1 with a headerless file: on to the names question below its first line.
void StartNamesDialogue(PtySession& pty, const std::string& name) {
  EnterTableMenu(pty);
  // The reference follows the live session: it is bound once and read again after each later wait,
  // so every check sees the screen as it is then.
  const Screen& s = pty.screen();
  pty.Send("1");
  ASSERT_TRUE(pty.WaitForText("Indtast filnavn :")) << s.Dump();
  pty.Send(name + "\r");
  ASSERT_TRUE(pty.WaitForText("Variabel-navne")) << s.Dump();
  EXPECT_EQ(s.Line(3), "Her er første linje fra filen :");
}

TEST(TableTerminal, SubmenuAndMissingFileMessageStandAtTheirPlaces) {
  TempDir dir;
  PtySession pty(dir.path());
  EnterTableMenu(pty);
  const Screen& s = pty.screen();
  // At takes column, line and width. The widths include trailing blanks: the 12 characters of
  // "Tast valg : " from column 6 end in column 17, so the typed choice is expected in column 18.
  EXPECT_EQ(s.At(5, 5, 49), "Konvertering mellem ASCII og VamroII tabel-filer.");
  EXPECT_EQ(s.At(8, 10, 22), "1 : ASCII til VamroII.");
  EXPECT_EQ(s.At(8, 12, 22), "2 : VamroII til ASCII.");
  EXPECT_EQ(s.At(8, 14, 9), "3 : Stop.");
  EXPECT_EQ(s.At(6, 17, 12), "Tast valg : ");
  EXPECT_EQ(s.Line(1), "");
  pty.Send("1");
  ASSERT_TRUE(pty.WaitForText("Indtast filnavn :")) << s.Dump();
  EXPECT_EQ(s.At(18, 17, 1), "1");
  EXPECT_EQ(s.At(4, 21, 18), "Indtast filnavn : ");
  EXPECT_EQ(s.CursorColumn(), 22);
  pty.Send("T1\r");
  ASSERT_TRUE(pty.WaitForText("Tryk en taste.")) << s.Dump();
  EXPECT_EQ(s.Line(1), "");
  EXPECT_EQ(s.Line(3), "Filen 'T1.TXT' findes ikke.");
  EXPECT_EQ(s.Line(4), "");
  EXPECT_EQ(s.Line(5), "Tryk en taste.");
  pty.Send("x");
  ASSERT_TRUE(pty.WaitForText("Tast valg :")) << s.Dump();
  pty.Send("3");
  EXPECT_EQ(pty.WaitForExit(), 0);
  EXPECT_EQ(pty.ModeNow(), pty.ModeAtStart());
}

TEST(TableTerminal, NamesDialogueTakesUtf8NamesAndStopsOnAMismatch) {
  TempDir dir;
  WriteFileBytes(dir.File("T1.TXT"), "1 2\r\n");
  // Three values against the single name typed later, which forces the mismatch.
  WriteFileBytes(dir.File("T2.TXT"), "0 1 2\r\n");
  PtySession pty(dir.path());
  StartNamesDialogue(pty, "T1");
  const Screen& s = pty.screen();
  EXPECT_EQ(s.Line(4), "1 2");
  EXPECT_EQ(s.Line(5), "");
  EXPECT_EQ(s.Line(6), "Variabel-navne (adskilt af komma) :");
  // The prompt with its trailing blank fills 36 columns. Line(6) above shows no such blank, so
  // only the cursor check proves it was written.
  EXPECT_EQ(s.CursorColumn(), 37);
  pty.Send("æble øl\r");
  ASSERT_TRUE(pty.WaitForText("Tast valg :")) << s.Dump();
  // A blank separates names as well as a comma does, and letters are stored in upper case, Æ and Ø
  // as the single bytes 0x92 and 0x9D. The literal is split after \x92 because B would otherwise
  // be read as another hex digit of the escape.
  EXPECT_EQ(ReadFileBytes(dir.File("T1.DEF")),
            "Points      1\r\nVariables \x92"
            "BLE,\x9dL\r\n");

  pty.Send("1");
  ASSERT_TRUE(pty.WaitForText("Indtast filnavn :")) << s.Dump();
  pty.Send("T2\r");
  ASSERT_TRUE(pty.WaitForText("Variabel-navne")) << s.Dump();
  pty.Send("a\r");
  // The mismatch ends the whole program, with exit code 0, instead of returning to the submenu;
  // the screen is still read after the exit.
  EXPECT_EQ(pty.WaitForExit(), 0);
  EXPECT_EQ(s.Line(6), "Variabel-navne (adskilt af komma) : a");
  EXPECT_EQ(s.Line(12), " For få/mange variabler i forhold til tal.");
  // No half table is left.
  EXPECT_FALSE(FileExists(dir.File("T2.DEF")));
  EXPECT_FALSE(FileExists(dir.File("T2.TAB")));
  EXPECT_EQ(pty.ModeNow(), pty.ModeAtStart());
}

TEST(TableTerminal, FormatQuestionOnLineThree) {
  TempDir dir;
  WriteFileBytes(dir.File("T1.DEF"), "Points      1\r\nVariables A,B\r\n");
  WriteFileBytes(dir.File("T1.TAB"), DataBytes({1.5, 2}));
  PtySession pty(dir.path());
  EnterTableMenu(pty);
  const Screen& s = pty.screen();
  pty.Send("2");
  ASSERT_TRUE(pty.WaitForText("Indtast filnavn :")) << s.Dump();
  pty.Send("T1\r");
  ASSERT_TRUE(pty.WaitForText("Hvilket format")) << s.Dump();
  EXPECT_EQ(s.Line(3), "Hvilket format ? (længde : decimaler)");
  EXPECT_EQ(s.CursorLine(), 3);
  // The question takes 37 columns, with æ counted as one despite its two UTF-8 bytes, and a blank
  // follows.
  EXPECT_EQ(s.CursorColumn(), 39);
  pty.Send("8:2\r");
  ASSERT_TRUE(pty.WaitForText("Tast valg :")) << s.Dump();
  pty.Send("3");
  EXPECT_EQ(pty.WaitForExit(), 0);
  // With 8:2 each value takes ten characters, two blanks and then a field of 8 with 2 decimals:
  // 1.5 becomes six blanks and "1.50".
  EXPECT_EQ(ReadFileBytes(dir.File("T1.TXT")), " A,B\r\n      1.50      2.00\r\n");
}

TEST(TableTerminal, ControlBytesOfAFileLineAreShownNotObeyed) {
  // The first line of a file without a header is shown; an escape sequence in it must not
  // clear the screen or move the cursor.
  TempDir dir;
  WriteFileBytes(dir.File("T1.TXT"), "1 2\x1b[2J\x1b[1;1H\x01\r\n");
  PtySession pty(dir.path());
  StartNamesDialogue(pty, "T1");
  const Screen& s = pty.screen();
  // ESC is drawn as a left arrow and byte 0x01 as a smiling face, each in UTF-8.
  EXPECT_EQ(s.Line(4), "1 2\xe2\x86\x90[2J\xe2\x86\x90[1;1H\xe2\x98\xba");
  EXPECT_EQ(s.CursorLine(), 6);
}

}  // namespace
}  // namespace vamro::testing
