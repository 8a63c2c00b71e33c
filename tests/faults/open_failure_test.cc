// Every command that reads a table, with each of its opens failed in turn by an error that
// does not repeat (EIO once): a run that fails says why, from the error of the open that
// failed, never by trying the open again (which would then succeed and say nothing).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/files.h"
#include "shell/command_line.h"
#include "support/program_runner.h"
#include "tables/table_bytes.h"

namespace vamro {
namespace {

struct Outcome {
  int exit_code = -1;
  std::string err;
};

// The command line run in a child process in `dir`, with the `nth` open failing with EIO.
Outcome RunWithOpenFault(const std::string& dir, const std::vector<std::string>& args, int nth) {
  char name[] = "/tmp/vamro-open-fault-XXXXXX";
  const int err = ::mkstemp(name);
  ::unlink(name);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(err, 2);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    InjectFileFaultForTesting(nth, FileOp::kOpen, EIO);
    ::_exit(RunCommandLine(args));
  }
  Outcome outcome;
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    outcome.exit_code = WEXITSTATUS(status);
  ::lseek(err, 0, SEEK_SET);
  char buf[4096];
  for (ssize_t n; (n = ::read(err, buf, sizeof buf)) > 0;)
    outcome.err.append(buf, static_cast<std::size_t>(n));
  ::close(err);
  return outcome;
}

TEST(OpenFailure, EveryFailedOpenIsToldWhy) {
  static const std::vector<std::string> kCommands[] = {
      {"--to-ascii", "T"}, {"--to-ascii", "--stdout", "T"}, {"--plot", "T"},
      {"--info", "T"},     {"--to-table", "S.txt"},
  };
  for (const std::vector<std::string>& args : kCommands) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    bool failed_an_input = false;
    // Each open of the run in turn (an open whose failure the program may pass over, such as
    // that of a settings file, succeeds as a run; past the last open the fault meets nothing).
    for (int nth = 1; nth <= 24; ++nth) {
      SCOPED_TRACE(nth);
      testing::TempDir dir;
      testing::WriteFileBytes(dir.File("T.DEF"), "Points      2\r\nVariables A,B\r\n");
      testing::WriteFileBytes(dir.File("T.TAB"), testing::Real6Bytes(1) + testing::Real6Bytes(2) +
                                                     testing::Real6Bytes(3) +
                                                     testing::Real6Bytes(4));
      testing::WriteFileBytes(dir.File("S.txt"), "a b\r\n1 2\r\n");
      const Outcome r = RunWithOpenFault(dir.path(), args, nth);
      if (r.exit_code == 0) continue;
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_NE(r.err, "") << "a failure without a word";
      for (const char* input : {"T.DEF", "T.TAB", "S.txt"})
        failed_an_input |= r.err.find(std::string(input) + ": ") != std::string::npos;
    }
    EXPECT_TRUE(failed_an_input) << "no open of an input was failed";
  }
}

}  // namespace
}  // namespace vamro
