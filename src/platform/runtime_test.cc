#include "platform/runtime.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <regex>

#include "platform/terminal.h"
#include "support/program_runner.h"

namespace vamro {
namespace {

TEST(Runtime, ReportHasThreeDigitsAndTwoHexGroups) {
  const auto here = std::source_location::current();
  const std::string r = RunErrorReport(2, here);
  EXPECT_TRUE(std::regex_match(r, std::regex("Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\\.")))
      << r;
  char line[8];
  std::snprintf(line, sizeof line, "%04X.", here.line());
  EXPECT_EQ(r.substr(r.size() - 5), line);
  EXPECT_EQ(RunErrorReport(205, here).substr(0, 17), "Runtime error 205");
}

TEST(Runtime, RunErrorStopsWithTheNumberAndItsReportIsWrittenByTheCatcher) {
  std::string out;
  CaptureStdoutForTesting(&out);
  try {
    RunError(101);
    FAIL() << "RunError returned";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.exit_code, 101);
    EXPECT_TRUE(stop.run_error);
    EXPECT_EQ(out, "");  // the stop itself writes nothing
    WriteStopReport(stop);
  }
  CaptureStdoutForTesting(nullptr);
  EXPECT_TRUE(
      std::regex_match(out, std::regex("Runtime error 101 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
      << out;
  const testing::StopSeen halt = testing::CatchStop([] { Halt(0); });
  EXPECT_EQ(halt.exit_code, 0);
  EXPECT_EQ(halt.report, "");
}

TEST(Runtime, BreakFlagStopsWith255) {
  RequestBreakForTesting(true);
  const testing::StopSeen stop = testing::CatchStop([] { CheckBreak(); });
  EXPECT_EQ(stop.exit_code, kExitBreak);
  EXPECT_EQ(stop.report, "");
  RequestBreakForTesting(false);
  EXPECT_NO_THROW(CheckBreak());
}

TEST(Runtime, EndByBreakSignalDiesByTheSignalThatAskedForTheBreak) {
  // 0: the break came from no signal (a test's request, standard input's end): no death.
  static const struct {
    int signal;
    int expected;
  } kCases[] = {{SIGINT, 128 + SIGINT}, {SIGTERM, 128 + SIGTERM}, {SIGHUP, 128 + SIGHUP},
                {0, 7}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.signal);
    const int sig = c.signal;
    vamro::testing::ChildProcess child([sig] {
      InstallBreakHandlers();
      if (sig != 0) {
        ::raise(sig);
      } else {
        RequestBreakForTesting(true);
      }
      if (BreakSignal() != sig) return 2;
      // The handler is gone by now, as at the command line's end, and the signal is blocked
      // as it may be in a handler's caller: neither keeps the death away.
      RestoreBreakHandlers();
      sigset_t blocked;
      sigemptyset(&blocked);
      if (sig != 0) sigaddset(&blocked, sig);
      sigprocmask(SIG_BLOCK, &blocked, nullptr);
      EndByBreakSignal();
      return 7;
    });
    EXPECT_EQ(child.Wait(), c.expected);
  }
}

TEST(Runtime, ABreakSignalIgnoredAtStartStaysIgnored) {
  // Started under nohup (SIGHUP ignored) or in the background of a script (SIGINT ignored),
  // the program must not let those signals end it; the others still do.
  static const struct {
    int signal;
    bool ignored_at_start;
    bool break_expected;
  } kCases[] = {{SIGHUP, true, false}, {SIGINT, true, false}, {SIGTERM, true, false},
                {SIGHUP, false, true}, {SIGINT, false, true}, {SIGTERM, false, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.signal << (c.ignored_at_start ? " ignored" : ""));
    const int sig = c.signal;
    const bool ignored = c.ignored_at_start;
    vamro::testing::ChildProcess child([sig, ignored] {
      if (ignored) ::signal(sig, SIG_IGN);
      InstallBreakHandlers();
      ::raise(sig);
      const bool seen = BreakRequested();
      RestoreBreakHandlers();
      struct sigaction now;
      ::sigaction(sig, nullptr, &now);
      if (ignored && now.sa_handler != SIG_IGN) return 2;  // not given back as found
      return seen ? 1 : 0;
    });
    EXPECT_EQ(child.Wait(), c.break_expected ? 1 : 0);
  }
}

}  // namespace
}  // namespace vamro
