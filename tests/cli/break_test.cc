// A break of the command line as a calling shell sees it: the program cleans up (no output
// of the unfinished file is left) and then dies by the signal that broke it, so that a loop
// in a script stops at Ctrl-C and `$?` tells the signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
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

// What the file `fd` holds so far, read without moving the offset that it shares with the
// shell writing to it.
std::string WrittenSoFar(int fd) {
  std::string bytes;
  char buf[4096];
  for (ssize_t n; (n = ::pread(fd, buf, sizeof buf, static_cast<off_t>(bytes.size()))) > 0;)
    bytes.append(buf, static_cast<std::size_t>(n));
  return bytes;
}

struct ShellRun {
  bool signalled = false;  // the shell itself died by a signal
  int code = -1;           // its exit status, or the signal that ended it
  std::string out;
};

// Watches for the program's open of the file `path` (IN_OPEN): from then on the program is
// running with its break handlers (they come first) and reading that file.
class OpenWatch {
 public:
  explicit OpenWatch(const std::string& path)
      : fd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
    if (fd_ >= 0) ::inotify_add_watch(fd_, path.c_str(), IN_OPEN);
  }
  ~OpenWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;
  bool ok() const { return fd_ >= 0; }
  // True once the file has been opened (after the watch was made).
  bool Opened() {
    alignas(inotify_event) char events[sizeof(inotify_event) + 256];
    if (!opened_ && ::read(fd_, events, sizeof events) > 0) opened_ = true;
    return opened_;
  }

 private:
  int fd_;
  bool opened_ = false;
};

// Runs `script` under bash in a process group of its own, as a terminal runs a foreground
// job, with "$1" the program. Once `ready(output so far)` holds, calls `act(group, output)`
// once: a Ctrl-C at the terminal reaches the shell and the program alike, as
// kill(-group, SIGINT).
ShellRun RunShell(const std::string& dir, const std::string& script,
                  const std::function<bool(const std::string&)>& ready,
                  const std::function<void(pid_t, const std::string&)>& act) {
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
  bool acted = false;
  for (;;) {
    if (!acted) {
      const std::string so_far = WrittenSoFar(out);
      if (ready(so_far)) {
        act(pid, so_far);
        acted = true;
      }
    }
    if (::waitpid(pid, &status, WNOHANG) == pid) break;
    // Only a guard against a hang: the program reads its input for far longer.
    if (std::chrono::steady_clock::now() > start + std::chrono::seconds(60)) {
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
  OpenWatch watch(LongInput(dir));
  ASSERT_TRUE(watch.ok());
  // Exiting with a status after a Ctrl-C tells bash that the program handled it, and the
  // loop would go on with the next file. The Ctrl-C comes once the first run reads its file.
  const ShellRun r = RunShell(
      dir.path(), "for f in 1 2 3; do echo \"start $f\"; \"$1\" --to-table -d blank big.txt; done; echo end",
      [&](const std::string&) { return watch.Opened(); },
      [](pid_t group, const std::string&) { ::kill(-group, SIGINT); });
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
    OpenWatch watch(LongInput(dir));
    ASSERT_TRUE(watch.ok());
    // The program alone gets the signal, once it reads its file (the shell's first line is
    // its process id); the shell reports how it ended.
    const std::string script =
        "\"$1\" --to-table -d blank big.txt & p=$!; echo $p; wait $p; s=$?; "
        "echo \"$s $(kill -l $s)\"";
    const ShellRun r = RunShell(
        dir.path(), script,
        [&](const std::string& out) {
          return out.find('\n') != std::string::npos && watch.Opened();
        },
        [&](pid_t, const std::string& out) { ::kill(std::stoi(out), c.signal); });
    EXPECT_FALSE(r.signalled);
    const std::size_t end = r.out.find('\n');
    EXPECT_EQ(end == std::string::npos ? r.out : r.out.substr(end + 1),
              std::to_string(128 + c.signal) + " " + c.name + "\n");
    EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{"big.txt"});
  }
}

}  // namespace
}  // namespace vamro::testing
