// Running the built program's command line in tests: parameters only, standard output and
// standard error captured apart. Standard input is a pipe held open and never written, so a
// program that read it would wait until the time runs out (unless `input` is given: then it
// holds those bytes and ends).
#ifndef VAMRO_TESTS_CLI_CLI_RUNNER_H_
#define VAMRO_TESTS_CLI_CLI_RUNNER_H_

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/program_runner.h"

namespace vamro::testing {

// The separator the program joins a directory and a name with in its messages: the system's
// ("\\" for the Windows program).
inline const std::string kSep = ProgramRunsUnderWine() ? "\\" : "/";

struct CliResult {
  int exit_code = -1;  // -1 when the time ran out (the program is then killed)
  std::string out;
  std::string err;
};

inline std::string ReadAllFrom(int fd) {
  std::string bytes;
  char buf[65536];
  ::lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) {
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  return bytes;
}

inline int ScratchFile() {
  char name[] = "/tmp/vamro-cli-XXXXXX";
  const int fd = ::mkstemp(name);
  ::unlink(name);
  return fd;
}

struct CliOptions {
  std::optional<std::string> input;  // standard input's bytes (then its end)
  std::string input_file = {};       // when set: standard input is this file (`< file`), not a pipe
  int timeout_ms = 20000;
  long file_size_limit = -1;    // when >= 0: writes beyond this size fail, as on a full disk
  // When set: SIGINT, as Ctrl-C, once this holds (asked again and again while the program
  // runs), so that the break comes at a point of the run that the test has seen reached.
  std::function<bool()> interrupt_when = nullptr;
  bool as_nobody = false;       // run as user and group 65534 (for a root test run)
  // The run's LC_ALL; nullptr leaves LC_ALL, LC_CTYPE and LANG all unset. The command line
  // writes its texts in the locale's encoding, so each test says which.
  const char* locale = "C.UTF-8";
  const char* lang = nullptr;  // when set: LANG (under LC_ALL, when that is set too)
  // Standard output: captured, a pipe whose reader has gone, or closed.
  enum class Output { kCaptured, kBrokenPipe, kClosed } output = Output::kCaptured;
};

// True when user nobody may start the built program: a build inside a directory that only
// its owner may enter (a clone under mktemp -d) cannot be started as another user.
inline bool NobodyCanRunTheProgram() {
  const std::string program = VamrokonvPath();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
    ::_exit(::access(program.c_str(), X_OK) == 0 ? 0 : 1);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline CliResult RunCli(const std::string& dir, const std::vector<std::string>& args,
                        const CliOptions& options = {}) {
  const std::optional<std::string>& input = options.input;
  const long file_size_limit = options.file_size_limit;
  const std::string program = VamrokonvPath();
  int in[2];
  if (::pipe(in) != 0) return {};
  const int out = ScratchFile(), err = ScratchFile();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    if (!options.input_file.empty()) {
      const int file = ::open(options.input_file.c_str(), O_RDONLY);
      if (file < 0 || ::dup2(file, 0) != 0) ::_exit(123);
      ::close(file);
    }
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (options.output == CliOptions::Output::kClosed) ::close(1);
    if (options.output == CliOptions::Output::kBrokenPipe) {
      int gone[2];
      if (::pipe(gone) != 0) ::_exit(124);
      ::dup2(gone[1], 1);
      ::close(gone[0]);
      ::close(gone[1]);
    }
    ::close(in[0]);
    ::close(in[1]);
    if (options.as_nobody &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      ::_exit(125);
    }
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_CTYPE");
    ::unsetenv("LANG");
    if (options.locale != nullptr) ::setenv("LC_ALL", options.locale, 1);
    if (options.lang != nullptr) ::setenv("LANG", options.lang, 1);
    if (file_size_limit >= 0) {
      // A full disk, as the program meets it: writes beyond the limit fail.
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{static_cast<rlim_t>(file_size_limit),
                         static_cast<rlim_t>(file_size_limit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  // Standard input is fed as the program takes it, so that a program that never reads it (or
  // ends first) neither blocks the test nor kills it by SIGPIPE.
  struct sigaction ignore {
  }, old_pipe{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &old_pipe);
  std::size_t sent = 0;
  if (input) ::fcntl(in[1], F_SETFL, O_NONBLOCK);
  CliResult r;
  int status = 0;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(options.timeout_ms);
  bool interrupted = false;
  for (;;) {
    if (input && in[1] >= 0) {
      const ssize_t put = sent < input->size()
                              ? ::write(in[1], input->data() + sent, input->size() - sent)
                              : 0;
      if (put > 0) sent += static_cast<std::size_t>(put);
      if (sent == input->size() || (put < 0 && errno != EAGAIN && errno != EINTR)) {
        ::close(in[1]);
        in[1] = -1;
      }
    }
    if (!interrupted && options.interrupt_when && options.interrupt_when()) {
      ::kill(pid, SIGINT);
      interrupted = true;
    }
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ::sigaction(SIGPIPE, &old_pipe, nullptr);
  if (in[1] >= 0) ::close(in[1]);
  r.out = ReadAllFrom(out);
  r.err = ReadAllFrom(err);
  ::close(out);
  ::close(err);
  return r;
}

}  // namespace vamro::testing

#endif  // VAMRO_TESTS_CLI_CLI_RUNNER_H_
