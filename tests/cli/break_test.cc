// A break of the command line as a calling shell sees it: the program cleans up (no output
// of the unfinished file is left) and then dies by the signal that broke it, so that a loop
// in a script stops at Ctrl-C and `$?` tells the signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_runner.h"
#include "support/program_runner.h"

namespace vamro::testing {
namespace {

// A table file of 64 GiB of zero bytes, which costs no disk: one line that the program reads
// for far longer than the test waits, so that the break comes in the middle of it.
std::string LongInput(const TempDir& dir) {
  const std::string name = dir.File("big.txt");
  WriteFileBytes(name, "");
  std::filesystem::resize_file(name, std::uintmax_t{1} << 36);
  return name;
}

struct ShellRun {
  bool signalled = false;  // the shell itself died by a signal
  int code = -1;           // its exit status, or the signal that ended it
  std::string out;
};

// Runs `script` under bash in a process group of its own, as a terminal runs a foreground
// job, with "$1" the program. Unless `sig` is 0, sends `sig` to the whole group after
// `after_ms`, as a Ctrl-C at the terminal reaches the shell and the program alike.
ShellRun RunShell(const std::string& dir, const std::string& script, int sig, int after_ms) {
  const int out = ScratchFile();
  const std::string program = VamrokonvPath();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    ::dup2(out, 1);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::execl("/bin/bash", "bash", "-c", script.c_str(), "bash", program.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::setpgid(pid, pid);  // either side may win the race; both ask for the same
  ShellRun r;
  int status = 0;
  const auto start = std::chrono::steady_clock::now();
  bool sent = sig == 0;
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    if (!sent && now >= start + std::chrono::milliseconds(after_ms)) {
      ::kill(-pid, sig);
      sent = true;
    }
    if (::waitpid(pid, &status, WNOHANG) == pid) break;
    if (now > start + std::chrono::seconds(30)) {
      ::kill(-pid, SIGKILL);  // the program too: nothing of the group outlives the test
      ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  r.signalled = WIFSIGNALED(status);
  r.code = r.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
  r.out = ReadAllFrom(out);
  ::close(out);
  return r;
}

TEST(CommandLineBreak, CtrlCStopsAShellLoopOverFiles) {
  if (ProgramRunsUnderWine()) GTEST_SKIP() << "POSIX signals";
  TempDir dir;
  LongInput(dir);
  // Exiting with a status after a Ctrl-C tells bash that the program handled it, and the
  // loop would go on with the next file.
  const ShellRun r = RunShell(
      dir.path(), "for f in 1 2 3; do echo \"start $f\"; \"$1\" --to-table -d blank big.txt; done; echo end",
      SIGINT, 300);
  EXPECT_EQ(r.out, "start 1\n");
  EXPECT_TRUE(r.signalled);
  EXPECT_EQ(r.code, SIGINT);
  EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{"big.txt"});
}

TEST(CommandLineBreak, ASignalEndsTheProgramByThatSignalAfterItsCleanUp) {
  if (ProgramRunsUnderWine()) GTEST_SKIP() << "POSIX signals";
  static const struct {
    const char* name;
    int signal;
  } kCases[] = {{"TERM", SIGTERM}, {"HUP", SIGHUP}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    LongInput(dir);
    // The program alone gets the signal; the shell reports how it ended.
    const std::string script = "\"$1\" --to-table -d blank big.txt & p=$!; sleep 0.3; kill -" +
                               std::string(c.name) +
                               " $p; wait $p; s=$?; echo \"$s $(kill -l $s)\"";
    const ShellRun r = RunShell(dir.path(), script, 0, 0);
    EXPECT_FALSE(r.signalled);
    EXPECT_EQ(r.out, std::to_string(128 + c.signal) + " " + c.name + "\n");
    EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{"big.txt"});
  }
}

}  // namespace
}  // namespace vamro::testing
