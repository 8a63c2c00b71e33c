// The built program at its main menu, with scripted keys, under redirection and on a terminal.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include "support/program_runner.h"

namespace vamro::testing {
namespace {

// Waits until the program has put the terminal in a mode of its own (POSIX: under Wine, Wine's
// console holds the terminal in its own mode throughout).
bool WaitForMode(const PtySession& pty) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (pty.ModeNow() == pty.ModeAtStart()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

TEST(MainMenu, AnyKeyButOneOrTwoIsEchoedAndEndsWithZero) {
  static const struct {
    const char* name;
    std::string keys;
    // Held as std::string and not const char* because the F1 case expects a NUL byte, which would
    // end a C string at length 0.
    std::string echo;
  } kCases[] = {
      {"3", "3", "3"},
      {"letter", "x", "x"},
      {"Enter", "\n", "\r"},
      {"Escape", "\x1b", "\x1b"},
      {"F1 echoes NUL", "\x1bOP", std::string(1, '\0')},
      {"national letter", "\x91", "\x91"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const RunResult r = RunVamrokonv(dir.path(), c.keys);
    EXPECT_EQ(r.exit_code, 0);
    // The whole output is compared, so an extra or missing byte fails. For Enter the LF fed in
    // comes back as CR, and the output then ends in four CRs and one LF.
    EXPECT_EQ(r.out, kMainMenuText + c.echo + "\r\r\r\n");
    EXPECT_TRUE(ListDir(dir.path()).empty());
  }
}

TEST(MainMenu, EndOfInputAtTheMenuStopsWith255AndNoMessage) {
  TempDir dir;
  const RunResult r = RunVamrokonv(dir.path(), "");
  EXPECT_EQ(r.exit_code, 255);
  // Equality with the bare menu text shows that neither an echo nor a closing line end is written
  // when no key arrives.
  EXPECT_EQ(r.out, kMainMenuText);
}

TEST(MainMenu, WriteFailureOnStandardOutputIsRunTimeError101) {
  TempDir dir;
  RunOptions options;
  // On Linux each write to /dev/full fails with "no space left on device", while opening it
  // succeeds, so the failure comes from the write itself.
  options.stdout_path = "/dev/full";
  const RunResult r = RunVamrokonv(dir.path(), "3", options);
  EXPECT_EQ(r.exit_code, 101);
}

TEST(MainMenu, OutputThatCannotBeWrittenAtAnOrderlyStopIsNotASuccess) {
  // The missing settings file ends the program before the menu, through the orderly stop.
  TempDir dir;
  RunOptions options;
  options.stdout_path = "/dev/full";
  // The same stop with a working output ends with 0, as the code page test below shows; here the
  // lost message must turn that into 101.
  options.args = {"nope"};
  EXPECT_EQ(RunVamrokonv(dir.path(), "", options).exit_code, 101);
}

TEST(MainMenu, AParameterCodePage865CannotSpellNeverOpensAnotherFile) {
  static const struct {
    const char* name;
    // The literals in the table are split before the b because a hex escape takes in all hex
    // digits that follow it, and b is one.
    std::string parameter;
    bool malformed;  // Wine turns malformed UTF-8 into UTF-16 its own way
  } kCases[] = {
      {"a CJK character",
       "a\xe6\x97\xa5"
       "b",
       false},
      {"an overlong NUL, which would cut the name after a",
       "a\xc0\x80"
       "b",
       true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Only the malformed case is left out under Wine; the CJK case still runs there.
    if (c.malformed && ProgramRunsUnderWine()) continue;
    TempDir dir;
    // Two decoys: ab.SET would be opened if the character were dropped from the name, and the file
    // a if the name were cut at a decoded NUL. Opening either would lead to the menu instead of
    // the message.
    WriteFileBytes(dir.File("ab.SET"), "ARRFILEEX:XYZ\r\n");
    WriteFileBytes(dir.File("a"), "ARRFILEEX:XYZ\r\n");
    RunOptions options;
    options.args = {c.parameter};
    const RunResult r = RunVamrokonv(dir.path(), "3", options);
    EXPECT_EQ(r.exit_code, 0);
    // The three bytes of the CJK character and the two of the overlong NUL each become a single
    // question mark.
    EXPECT_EQ(r.out, "'a?b.SET' doesn't exists !\r\n");
  }
}

TEST(MainMenu, AFileSizeLimitIsRunTimeError101NotASignal) {
  if (ProgramRunsUnderWine()) GTEST_SKIP() << "a file-size limit is a POSIX resource limit";
  // The limit stops the data file's writes; the report and the exit code say so.
  TempDir dir;
  std::string rows = "a b\r\n";
  // Two numbers of 6 bytes in each of 2000 rows make 24000 bytes of data, far above the limit of 4
  // blocks of 1024 bytes that bash sets below. This input is written by the test itself, outside
  // the limit.
  for (int i = 0; i < 2000; ++i) rows += "1 2\r\n";
  WriteFileBytes(dir.File("T1.TXT"), rows);
  const std::string script = dir.File("run.sh");
  // Passing the limit raises SIGXFSZ, which kills a process that leaves it at its default, and the
  // shell would then record a code above 128. $? is the status of the pipeline's last command,
  // here the program.
  WriteFileBytes(script, "cd " + dir.path() + "\nulimit -f 4\nprintf '11T1\\n3' | " +
                             VamrokonvPath() + " >out.txt\necho \"rc=$?\" >rc.txt\n");
  // The status checked here is that of the script's final echo; the program's own code travels
  // through rc.txt.
  ASSERT_EQ(std::system(("bash " + script).c_str()), 0);
  EXPECT_EQ(ReadFileBytes(dir.File("rc.txt")), "rc=101\n");
  EXPECT_NE(ReadFileBytes(dir.File("out.txt")).find("Runtime error 101 at "), std::string::npos);
}

TEST(MainMenu, ClosedPipeIsRunTimeError101NotASignal) {
  // Standard output a pipe whose reader is gone: the write fails like any other. The pipe
  // (a FIFO) has lost its only reader before the program starts.
  TempDir dir;
  const std::string script = dir.File("run.sh");
  WriteFileBytes(script, "cd " + dir.path() + "\nmkfifo gone\nexec 4<>gone 5>gone 4<&-\n" +
                             "printf 3 | " + VamrokonvPath() +
                             " >&5\necho \"rc=${PIPESTATUS[1]}\" >rc.txt\n");
  ASSERT_EQ(std::system(("bash " + script).c_str()), 0);
  EXPECT_EQ(ReadFileBytes(dir.File("rc.txt")), "rc=101\n");
}

TEST(MainMenu, OnATerminalTextsStandAtTheirPlacesAndTheModeIsRestored) {
  TempDir dir;
  PtySession pty(dir.path());
  ASSERT_TRUE(pty.WaitForText("Tast nr :")) << pty.screen().Dump();
  const Screen& s = pty.screen();
  // The arguments of At are column, line and length.
  EXPECT_EQ(s.At(10, 4, 37), "Konvertering af tabeller og modeller.");
  EXPECT_EQ(s.At(10, 7, 36), "1 : Tabeller :  ASCII  <->  VamroII.");
  EXPECT_EQ(s.At(10, 9, 34), "2 : Modeller :  VamroI -> VamroII.");
  EXPECT_EQ(s.At(10, 11, 9), "3 : Stop.");
  EXPECT_EQ(s.At(11, 14, 10), "Tast nr : ");
  EXPECT_EQ(s.Line(1), "");
  // The prompt starts at column 11 and is ten characters long with its trailing blank, so the
  // cursor waits at 11 + 10 = 21.
  EXPECT_EQ(s.CursorColumn(), 21);
  EXPECT_EQ(s.CursorLine(), 14);
  pty.Send("x");
  EXPECT_EQ(pty.WaitForExit(), 0);
  EXPECT_EQ(pty.screen().At(21, 14, 1), "x");
  EXPECT_EQ(pty.screen().CursorColumn(), 1);
  EXPECT_EQ(pty.screen().CursorLine(), 15);
  EXPECT_EQ(pty.ModeNow(), pty.ModeAtStart());
}

TEST(MainMenu, OnATerminalAFunctionKeyIsReadAsOneKey) {
  if (ProgramRunsUnderWine())
    GTEST_SKIP() << "Wine's console does not decode this terminal's sequence into a key";
  TempDir dir;
  PtySession pty(dir.path());
  ASSERT_TRUE(pty.WaitForText("Tast nr :"));
  pty.Send("\x1b[11~");
  EXPECT_EQ(pty.WaitForExit(), 0);
  EXPECT_EQ(pty.ModeNow(), pty.ModeAtStart());
}

TEST(MainMenu, SignalsWhileWaitingEndWith255AndRestoreTheTerminal) {
  if (ProgramRunsUnderWine()) GTEST_SKIP() << "POSIX signals reach Wine, not the Windows program";
  // At once: no key ever comes, so only the signal can end the wait.
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(sig);
    TempDir dir;
    PtySession pty(dir.path());
    ASSERT_TRUE(pty.WaitForText("Tast nr :"));
    ::kill(pty.pid(), sig);
    EXPECT_EQ(pty.WaitForExit(), 255);
    EXPECT_EQ(pty.ModeNow(), pty.ModeAtStart());
  }
}

TEST(MainMenu, BreakDuringLineInputEndsWith255AndRestoresTheTerminal) {
  if (ProgramRunsUnderWine()) GTEST_SKIP() << "POSIX signals reach Wine, not the Windows program";
  // The model dialog's first question is a line of input in the terminal's own line mode.
  static const struct {
    const char* name;
    const char* keys;
    // Zero where the break is typed; the cases with a signal have empty keys, so each case
    // delivers one break.
    int signal;
  } kCases[] = {{"Ctrl-C typed", "\x03", 0},
                {"Ctrl-\\ typed", "\x1c", 0},
                {"SIGTERM", "", SIGTERM},
                {"SIGHUP", "", SIGHUP},
                {"SIGQUIT", "", SIGQUIT}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    PtySession pty(dir.path());
    ASSERT_TRUE(pty.WaitForText("Tast nr :"));
    pty.Send("2");
    ASSERT_TRUE(pty.WaitForText("VamroI model(ler)")) << pty.screen().Dump();
    pty.Send("abc");
    // The echo must be seen first, so that the break arrives with a partly typed line.
    ASSERT_TRUE(pty.WaitForText("abc"));
    // The answer starts at column 41, and three letters move the cursor to 44.
    EXPECT_EQ(pty.screen().CursorColumn(), 44) << pty.screen().Dump();
    if (c.signal != 0) ::kill(pty.pid(), c.signal);
    pty.Send(c.keys);
    EXPECT_EQ(pty.WaitForExit(), 255);
    EXPECT_EQ(pty.ModeNow(), pty.ModeAtStart());
  }
}

TEST(MainMenu, AHungUpTerminalEndsTheProgramAsABreakDoes) {
  if (ProgramRunsUnderWine()) GTEST_SKIP() << "Wine's console, not the program, holds the terminal";
  // Closing the terminal window: the terminal is hung up while a key or a line is awaited.
  static const struct {
    const char* name;
    bool at_line;
  } kCases[] = {{"waiting for a key", false}, {"waiting for a line", true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    PtySession pty(dir.path());
    ASSERT_TRUE(pty.WaitForText("Tast nr :"));
    if (c.at_line) {
      pty.Send("2");
      ASSERT_TRUE(pty.WaitForText("VamroI model(ler)")) << pty.screen().Dump();
    }
    // The prompt awaited above puts the program at its key or line before the terminal goes away.
    pty.Hangup();
    EXPECT_EQ(pty.WaitForExit(), 255);
  }
}

TEST(MainMenu, ALineIsTypedWithEchoAndEditingEvenOnATerminalFoundInRawMode) {
  TempDir dir;
  PtySetup setup;
  setup.raw_start = true;
  PtySession pty(dir.path(), {}, setup);
  ASSERT_TRUE(pty.WaitForText("Tast nr :"));
  pty.Send("2");
  ASSERT_TRUE(pty.WaitForText("VamroI model(ler)")) << pty.screen().Dump();
  // Typed once the line mode is taken: before that the raw terminal neither echoes nor edits.
  if (!ProgramRunsUnderWine()) {
    ASSERT_TRUE(WaitForMode(pty));
  }
  pty.Send(
      "abx\x7f"
      "c");
  EXPECT_TRUE(pty.WaitForText("[uden efternavn] abc", 2000)) << pty.screen().Dump();
  pty.Send("\r");
  EXPECT_EQ(pty.WaitForExit(), 0);
  EXPECT_TRUE(pty.WaitForText("Ingen fil(er).", 100)) << pty.screen().Dump();
  EXPECT_EQ(pty.ModeNow(), pty.ModeAtStart());
}

}  // namespace
}  // namespace vamro::testing
