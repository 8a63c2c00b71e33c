// Standard input and output on real descriptors: each case runs in a forked child, which sets
// up descriptors 0 and 1 (pipes, pseudo-terminals, closed ones) before the console first
// decides what they are. Nothing in this test program calls InitStdio in the parent.
#include "platform/terminal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <string>

#include "platform/runtime.h"
#include "support/program_runner.h"

namespace vamro {
namespace {

using testing::ChildProcess;

// Waits until process `pid` has a handler for `sig` (SigCgt of /proc/<pid>/status).
bool CatchesSignal(int pid, int sig) {
  for (int tries = 0; tries < 30000; ++tries) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("SigCgt:", 0) != 0) continue;
      const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
      if (((caught >> (sig - 1)) & 1) != 0) return true;
    }
    ::usleep(1000);
  }
  return false;
}

// Puts `fd` on descriptor `target`.
void MoveTo(int fd, int target) {
  if (fd == target) return;
  ::dup2(fd, target);
  ::close(fd);
}

TEST(Terminal, ABreakThatArrivesJustBeforeTheWaitForInputEndsIt) {
  // The break comes after the flag was last looked at and before the read: it is held back
  // (blocked) and raised, so that it can only be seen by the wait itself.
  ChildProcess child([] {
    int p[2];
    if (::pipe(p) != 0) return 120;
    MoveTo(p[0], 0);  // the write end stays open: no input, and no end of input either
    InitStdio();
    InstallBreakHandlers();
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_BLOCK, &term, nullptr);
    ::raise(SIGTERM);
    StdinReadByte();
    return 0;
  });
  EXPECT_EQ(child.Wait(), kExitBreak);
}

TEST(Terminal, AHungUpTerminalEndsInputAndOutputAsABreakDoes) {
  // The other side of the terminal is closed (its window is gone) while the program waits for
  // input or writes: reading and writing fail with EIO. That is the end of the input and of
  // the session, not a device fault.
  static const struct {
    const char* name;
    bool read;
  } kCases[] = {{"waiting for input", true}, {"writing text", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    int master, slave;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    // The child says when its console is set up; the write comes once the parent has closed
    // the other side, and says so.
    int ready[2], closed[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(closed), 0);
    const bool read = c.read;
    ChildProcess child([&] {
      ::close(master);
      ::close(ready[0]);
      ::close(closed[1]);
      ::dup2(slave, 0);
      MoveTo(slave, 1);
      InitStdio();
      char byte = 'r';
      if (::write(ready[1], &byte, 1) != 1) return 120;
      if (read) return StdinReadByte() == -1 ? 0 : 121;
      if (::read(closed[0], &byte, 1) != 1) return 122;
      StdoutWrite("x");
      return 0;
    });
    ::close(slave);
    ::close(ready[1]);
    ::close(closed[0]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(master);
    if (!read) {  // (the reading child never asks)
      ASSERT_EQ(::write(closed[1], &byte, 1), 1);
    }
    ::close(ready[0]);
    ::close(closed[1]);
    EXPECT_EQ(child.Wait(), read ? 0 : kExitBreak);
  }
}

TEST(Terminal, NonBlockingStandardOutputWaitsInsteadOfFailing) {
  // A parent may hand over a pipe in non-blocking mode; a full pipe then says EAGAIN, which
  // means "wait", not a failed write.
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  const std::string text(256 * 1024, 'x');
  ChildProcess child([&] {
    ::close(p[0]);
    ::fcntl(p[1], F_SETFL, O_NONBLOCK);
    MoveTo(p[1], 1);
    InitStdio();
    StdoutWrite(text);
    StdoutFlush();
    return 0;
  });
  ::close(p[1]);
  // The pipe fills up first: the child meets a full pipe (EAGAIN) before anything is read.
  const int capacity = ::fcntl(p[0], F_GETPIPE_SZ);
  for (int queued = 0, tries = 0;
       queued < capacity && tries < 30000 && ::ioctl(p[0], FIONREAD, &queued) == 0; ++tries)
    ::usleep(1000);
  std::string got;
  char buf[65536];
  for (ssize_t n; (n = ::read(p[0], buf, sizeof buf)) > 0;)
    got.append(buf, static_cast<std::size_t>(n));
  ::close(p[0]);
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_EQ(got.size(), text.size());
  EXPECT_TRUE(got == text);
}

TEST(Terminal, ABreakStopsAWriteThatIsStuckBehindAPartOfItsText) {
  // Nobody reads the pipe: the write puts in what fits and waits for room. A break during that
  // wait must end the program, not be left behind the rest of the text.
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  ChildProcess child([&] {
    ::close(p[0]);
    MoveTo(p[1], 1);
    InitStdio();
    InstallBreakHandlers();
    StdoutWrite(std::string(512 * 1024, 'x'));
    StdoutFlush();
    return 0;
  });
  ::close(p[1]);
  // The break comes once the pipe is full, while the write waits for room.
  const int capacity = ::fcntl(p[0], F_GETPIPE_SZ);
  for (int queued = 0, tries = 0;
       queued < capacity && tries < 30000 && ::ioctl(p[0], FIONREAD, &queued) == 0; ++tries)
    ::usleep(1000);
  ::kill(child.pid(), SIGTERM);
  EXPECT_EQ(child.Wait(), kExitBreak);
  ::close(p[0]);
}

TEST(Terminal, TheQuietFlushOnTheWayOutGivesUpOnABreak) {
  // The last flush of a stop ignores errors; a pipe that never drains must not keep the
  // program from ending when it is asked to.
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  ChildProcess child([&] {
    ::close(p[0]);
    ::fcntl(p[1], F_SETFL, O_NONBLOCK);
    const std::string fill(4096, 'f');
    while (::write(p[1], fill.data(), fill.size()) > 0) {
    }
    ::fcntl(p[1], F_SETFL, 0);
    MoveTo(p[1], 1);
    InitStdio();
    InstallBreakHandlers();
    StdoutWrite("buffered");
    StdoutFlushQuiet();
    return 0;
  });
  ::close(p[1]);
  // The break comes once the child catches it (its handlers are in), so that it is a break
  // and not the end of the child by the signal.
  ASSERT_TRUE(CatchesSignal(child.pid(), SIGTERM));
  ::kill(child.pid(), SIGTERM);
  EXPECT_EQ(child.Wait(), 0);
  ::close(p[0]);
}

TEST(Terminal, ARunTimeErrorReportIsWrittenOnceBehindTheBufferedTextEvenWithABreak) {
  // Redirected output holds text; a run-time error comes while a break is waiting to be
  // noticed. The report follows the text, once; the error number is the exit code.
  static const bool kBreak[] = {false, true};
  for (bool with_break : kBreak) {
    SCOPED_TRACE(with_break ? "with a break" : "without a break");
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    ChildProcess child([&] {
      ::close(p[0]);
      MoveTo(p[1], 1);
      InitStdio();
      StdoutWrite("text\r\n");
      RequestBreakForTesting(with_break);
      int code = 0;
      try {
        RunError(kErrAccessDenied);
      } catch (const ProgramStop& stop) {
        WriteStopReport(stop);
        code = stop.exit_code;
      }
      StdoutFlushQuiet();
      return code;
    });
    ::close(p[1]);
    std::string got;
    char buf[4096];
    for (ssize_t n; (n = ::read(p[0], buf, sizeof buf)) > 0;)
      got.append(buf, static_cast<std::size_t>(n));
    ::close(p[0]);
    EXPECT_EQ(child.Wait(), kErrAccessDenied);
    EXPECT_TRUE(std::regex_match(
        got, std::regex("text\r\nRuntime error 005 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
        << got;
  }
}

TEST(Terminal, ClosedStandardDescriptorsAreNeverGivenToTheProgramsFiles) {
  // Started with descriptors 0, 1 and 2 closed, the first files opened would get those
  // numbers, and console text would go into them. They stay taken, and unusable, instead.
  ChildProcess child([] {
    ::close(0);
    ::close(1);
    ::close(2);
    InitStdio();
    const int fd = ::open("/dev/null", O_RDWR);
    if (fd <= 2) return 121;
    // Standard output still fails like a closed descriptor.
    char byte = 'x';
    if (::write(1, &byte, 1) != -1) return 122;
    if (::read(0, &byte, 1) != -1) return 123;
    return 0;
  });
  EXPECT_EQ(child.Wait(), 0);
}

}  // namespace
}  // namespace vamro
