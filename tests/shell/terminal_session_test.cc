// The built program under a pseudo-terminal: a break at the first moment, stopping and
// continuing it as a shell's job control does, and keys typed ahead in one burst.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "support/program_runner.h"
#include "tables/table_bytes.h"

namespace vamro::testing {
namespace {

// Polls `ready` until it holds or `timeout_ms` has passed.
bool Eventually(const std::function<bool()>& ready, int timeout_ms = 30000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

std::string ProcFile(int pid, const char* name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The process's state letter ("T" when stopped), from /proc/<pid>/stat.
char ProcessState(int pid) {
  const std::string stat = ProcFile(pid, "stat");
  const std::size_t close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
}

// The program itself runs in the process (not the forked test before it) and has a handler
// for `sig`.
bool ProgramCatches(int pid, int sig) {
  char exe[4096];
  const std::string link = "/proc/" + std::to_string(pid) + "/exe";
  const ssize_t n = ::readlink(link.c_str(), exe, sizeof exe - 1);
  if (n <= 0 || std::string(exe, static_cast<std::size_t>(n)) != VamrokonvPath()) return false;
  const std::string status = ProcFile(pid, "status");
  const std::size_t at = status.find("SigCgt:");
  if (at == std::string::npos) return false;
  const unsigned long long caught = std::stoull(status.substr(at + 7), nullptr, 16);
  return ((caught >> (sig - 1)) & 1) != 0;
}

bool ModeTaken(const PtySession& pty) {
  return Eventually([&] { return pty.ModeNow() != pty.ModeAtStart(); });
}

TEST(TerminalSession, ABreakAtTheFirstMomentItCanBeCaughtEndsWith255) {
  if (ProgramRunsUnderWine()) GTEST_SKIP() << "POSIX signals reach Wine, not the Windows program";
  // Ctrl-\ (SIGQUIT) or Ctrl-C right at the start: from the moment the program handles the
  // signal, a break ends it through the orderly stop, never by the signal itself.
  for (int sig : {SIGQUIT, SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig);
    TempDir dir;
    PtySession pty(dir.path());
    ASSERT_TRUE(Eventually([&] { return ProgramCatches(pty.pid(), sig); }));
    ::kill(pty.pid(), sig);
    EXPECT_EQ(pty.WaitForExit(), 255);
    EXPECT_EQ(pty.ModeNow(), pty.ModeAtStart());
  }
}

TEST(TerminalSession, AStoppedProgramLeavesTheTerminalAsFoundAndTakesItsModeAgainWhenContinued) {
  if (ProgramRunsUnderWine()) GTEST_SKIP() << "job control stops Wine, not the Windows program";
  // Stopped while waiting (kill -TSTP at a key, Ctrl-Z typed at a line on a terminal found in
  // raw mode), then continued (fg): while stopped the terminal is in its mode from the start;
  // continued, the program's own mode is back, so a key needs no Enter and a line is echoed.
  static const struct {
    const char* name;
    bool at_line;
  } kCases[] = {{"waiting for a key", false}, {"waiting for a line", true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    PtySetup setup;
    setup.job_control = true;
    setup.raw_start = c.at_line;
    PtySession pty(dir.path(), {}, setup);
    ASSERT_TRUE(pty.WaitForText("Tast nr :")) << pty.screen().Dump();
    if (c.at_line) {
      pty.Send("2");
      ASSERT_TRUE(pty.WaitForText("VamroI model(ler)")) << pty.screen().Dump();
    }
    ASSERT_TRUE(ModeTaken(pty));
    if (c.at_line) {
      pty.Send("\x1a");
    } else {
      ::kill(pty.pid(), SIGTSTP);
    }
    ASSERT_TRUE(Eventually([&] { return ProcessState(pty.pid()) == 'T'; }));
    EXPECT_EQ(pty.ModeNow(), pty.ModeAtStart());
    ::kill(pty.pid(), SIGCONT);
    ASSERT_TRUE(ModeTaken(pty)) << "the program's mode is not taken again";
    if (c.at_line) {
      // The line is echoed (behind the terminal's own "^Z") and ended by Enter.
      pty.Send("ab\r");
      EXPECT_EQ(pty.WaitForExit(2000), 0) << "Enter does not end the line";
      const std::string line = pty.screen().Line(9);
      EXPECT_EQ(line.substr(line.size() - 2), "ab") << pty.screen().Dump();
      EXPECT_EQ(pty.screen().Line(13), "   Ingen fil(er).");
    } else {
      pty.Send("3");
      EXPECT_EQ(pty.WaitForExit(2000), 0) << "the key waits for Enter";
      EXPECT_EQ(pty.screen().At(21, 14, 1), "3");
      EXPECT_EQ(pty.screen().CursorLine(), 15);
    }
    EXPECT_EQ(pty.ModeNow(), pty.ModeAtStart());
  }
}

// Stopped (Ctrl-Z, kill -TSTP) and continued (fg): the shell wrote over the screen meanwhile,
// so the program paints all of it again, with the cursor where it was, and the edited line
// goes on where it stood.
TEST(TerminalSession, AContinuedProgramPaintsItsWholeScreenAgain) {
  if (ProgramRunsUnderWine()) GTEST_SKIP() << "job control stops Wine, not the Windows program";
  static const struct {
    const char* name;
    bool at_line;
  } kCases[] = {{"waiting for a key", false}, {"editing a line", true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    PtySetup setup;
    setup.job_control = true;
    PtySession pty(dir.path(), {}, setup);
    const Screen& s = pty.screen();
    ASSERT_TRUE(pty.WaitForText("Tast nr :")) << s.Dump();
    if (c.at_line) {
      // Each key once the program waits for it: a key typed before that is echoed by the
      // terminal, and stays on the screen that is compared below.
      ASSERT_TRUE(ModeTaken(pty));
      pty.Send("1");
      ASSERT_TRUE(pty.WaitForText("Tast valg :")) << s.Dump();
      ASSERT_TRUE(ModeTaken(pty));
      pty.Send("1");
      ASSERT_TRUE(pty.WaitForText("Indtast filnavn :")) << s.Dump();
      ASSERT_TRUE(ModeTaken(pty));
      pty.Send("ab");
      ASSERT_TRUE(pty.WaitForText("Indtast filnavn : ab")) << s.Dump();
    }
    ASSERT_TRUE(ModeTaken(pty));
    const std::string before = s.Dump();
    const int column = s.CursorColumn(), line = s.CursorLine();
    if (c.at_line) {
      pty.Send("\x1a");
    } else {
      ::kill(pty.pid(), SIGTSTP);
    }
    ASSERT_TRUE(Eventually([&] { return ProcessState(pty.pid()) == 'T'; }));
    // What a shell writes meanwhile: its notice, a prompt, and a screen cleared by a command.
    pty.WriteOverScreen("\r\n[1]+  Stopped    vamrokonv\r\n$ fg\r\n\x1b[2J\x1b[1;1Hvamrokonv");
    ::kill(pty.pid(), SIGCONT);
    ASSERT_TRUE(Eventually([&] {
      (void)pty.WaitForText("\x7f", 20);
      return s.Dump() == before;
    })) << s.Dump()
        << "\nwanted:\n"
        << before;
    EXPECT_EQ(s.CursorColumn(), column);
    EXPECT_EQ(s.CursorLine(), line);
    if (c.at_line) {
      pty.Send("c\r");
      ASSERT_TRUE(pty.WaitForText("Tryk en taste.")) << s.Dump();
      EXPECT_EQ(s.Line(3), "Filen 'abc.TXT' findes ikke.") << s.Dump();
      pty.Send("x3");
    } else {
      pty.Send("3");
    }
    EXPECT_EQ(pty.WaitForExit(2000), 0);
    EXPECT_EQ(pty.ModeNow(), pty.ModeAtStart());
  }
}

// Under an ISO-8859-1 locale the screen gets ISO-8859-1 and a typed ISO-8859-1 letter is that
// letter; redirected, the program keeps its code page 865 bytes.
TEST(TerminalSession, ALatin1TerminalGetsAndTypesLatin1) {
  if (ProgramRunsUnderWine()) GTEST_SKIP() << "a POSIX terminal's locale";
  TempDir dir;
  PtySetup setup;
  setup.locale = "da_DK.ISO-8859-1";
  PtySession pty(dir.path(), {}, setup);
  const Screen& s = pty.screen();
  ASSERT_TRUE(pty.WaitForText("Tast nr :")) << s.Dump();
  pty.Send("1");
  ASSERT_TRUE(pty.WaitForText("Tast valg :")) << s.Dump();
  pty.Send("1");
  ASSERT_TRUE(pty.WaitForText("Indtast filnavn :")) << s.Dump();
  ASSERT_TRUE(ModeTaken(pty));
  pty.Send(
      "\xe6"
      "bl\xf8");  // "æblø" in ISO-8859-1
  ASSERT_TRUE(
      pty.WaitForText("Indtast filnavn : \xc3\xa6"
                      "bl\xc3\xb8"))
      << s.Dump();
  pty.Send("\r");
  ASSERT_TRUE(pty.WaitForText("Tryk en taste.")) << s.Dump();
  EXPECT_EQ(s.Line(3),
            "Filen '\xc3\xa6"
            "bl\xc3\xb8.TXT' findes ikke.")
      << s.Dump();
  pty.Send("x3");
  EXPECT_EQ(pty.WaitForExit(), 0);

  RunOptions redirected;
  redirected.args = {};
  const RunResult r = RunVamrokonv(dir.path(),
                                   "11\x91"
                                   "bl\r\nx3",
                                   redirected);
  EXPECT_NE(r.out.find("Filen '\x91"
                       "bl.TXT' findes ikke."),
            std::string::npos)
      << r.out;
}

TEST(TerminalSession, AnEnterTypedAheadInABurstLeavesTheNextEnterAlone) {
  // "1", "2", the name and Enter arrive at once (a paste, or quick typing) while the main
  // menu waits for its key: the burst is read in raw mode, so its Enter is a CR. The Enter
  // typed alone later for the format question (in line mode: an LF) is that question's
  // answer, not the rest of the CR's line end.
  TempDir dir;
  WriteFileBytes(dir.File("T1.DEF"), "Points      1\r\nVariables A,B\r\n");
  WriteFileBytes(dir.File("T1.TAB"), DataBytes({1.5, 2}));
  PtySession pty(dir.path());
  const Screen& s = pty.screen();
  ASSERT_TRUE(pty.WaitForText("Tast nr :")) << s.Dump();
  ASSERT_TRUE(ModeTaken(pty));
  pty.Send("12T1\r");
  ASSERT_TRUE(pty.WaitForText("Hvilket format")) << s.Dump();
  pty.Send("\r");  // the default format
  EXPECT_TRUE(pty.WaitForText("Tast valg :", 2000)) << "the Enter vanished\n" << s.Dump();
  pty.Send("3");
  EXPECT_EQ(pty.WaitForExit(), 0);
  EXPECT_EQ(ReadFileBytes(dir.File("T1.TXT")), " A,B\r\n  1.5  2\r\n");
  EXPECT_EQ(pty.ModeNow(), pty.ModeAtStart());
}

TEST(TerminalSession, TheTestScreenFailsOnAControlSequenceItDoesNotKnow) {
  if (ProgramRunsUnderWine()) GTEST_SKIP() << "the screen takes Wine's console sequences there";
  // What the program writes to a terminal is checked through this screen: a stray sequence
  // in its output must fail the test, not vanish.
  static const char* const kUnknown[] = {"\x1b[5n",
                                         "\x1b[?25l",
                                         "\x1b"
                                         "7",
                                         "\x1b[1J",
                                         "\x1b[1;2;3H",
                                         "\x1b[1m"};
  for (const char* sequence : kUnknown) {
    SCOPED_TRACE(sequence + 1);
    Screen screen;
    EXPECT_NONFATAL_FAILURE(screen.Feed(sequence), "unknown control sequence");
  }
  Screen screen;
  screen.Feed("\x1b[0m\x1b[2J\x1b[H\x1b[4;10Hab\x1b[m\x1b[25;80f");
  EXPECT_EQ(screen.At(10, 4, 2), "ab");
  EXPECT_EQ(screen.CursorLine(), 25);
  EXPECT_EQ(screen.CursorColumn(), 80);
}

}  // namespace
}  // namespace vamro::testing
