// Ctrl-C at a key wait is the key 3, as the PC's keyboard gives it; during line input it is a
// break. On every system, at a terminal (under Wine: at Wine's console in the terminal).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/program_runner.h"

namespace vamro::testing {
namespace {

// Waits until the program has put the terminal in a mode of its own for the wait: Ctrl-C typed
// before that is the terminal's (a signal). Under Wine, Wine's console holds the terminal in
// its own mode from the start; the program's console mode is then taken a moment after its
// prompt is shown.
bool WaitTaken(const PtySession& pty) {
  if (ProgramRunsUnderWine()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return true;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (pty.ModeNow() == pty.ModeAtStart()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

TEST(KeyWait, CtrlCIsTheKey3AndDuringLineInputABreak) {
  static const struct {
    const char* name;
    const char* before;  // keys up to the wait, each answered by the screen below
    const char* waiting_for;
    const char* after;  // sent behind Ctrl-C
    int exit_code;
  } kCases[] = {
      // The main menu ends on any key but "1" and "2".
      {"main menu", "", "Tast nr :", "", 0},
      // The submenu ignores it and waits on.
      {"table submenu", "1", "Tast valg :", "3", 0},
      {"line input", "2", "VamroI model(ler)", "", 255},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    PtySession pty(dir.path());
    const Screen& s = pty.screen();
    ASSERT_TRUE(pty.WaitForText("Tast nr :")) << s.Dump();
    pty.Send(c.before);
    ASSERT_TRUE(pty.WaitForText(c.waiting_for)) << s.Dump();
    ASSERT_TRUE(WaitTaken(pty));
    pty.Send("\x03");
    if (*c.after != '\0') {
      // The key is taken (nothing is shown), and the program waits for the next.
      if (ProgramRunsUnderWine()) {
        (void)pty.WaitForText("\x7f", 300);
      } else {
        ASSERT_TRUE(pty.WaitUntilIdle()) << s.Dump();
      }
      pty.Send(c.after);
    }
    EXPECT_EQ(pty.WaitForExit(10000), c.exit_code) << s.Dump();
    EXPECT_EQ(pty.ModeNow(), pty.ModeAtStart());
  }
}

}  // namespace
}  // namespace vamro::testing
