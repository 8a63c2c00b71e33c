/*
 * Runs the built program, or a function in a forked copy of the test, and hands back its output
 * and exit code. With pipes, one poll loop feeds the input and collects the output until both ends
 * are closed, then the child is reaped. With a pseudo-terminal, the bytes read from the master
 * side go into a 25 by 80 screen model, and the waiting methods keep reading so that the program
 * cannot block on its own output. A deadline on the steady clock bounds the timed waits, which
 * report -1 or false when it passes. Exit codes go through one shared mapping, so a death by
 * signal looks the same from each kind of run.
 */
#include "support/program_runner.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/runtime.h"
#include "platform/terminal.h"
#include "util/charset.h"

namespace vamro::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Rounds down to whole milliseconds and stops at 0. The clamp matters because poll takes a
// negative timeout as a wait without end.
int MsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Uses lstat, so a symbolic link is itself unlinked and the tree it points to stays untouched. A
// directory first gets mode 0700, since a test may have taken away the rights needed to list and
// empty it.
void RemoveTree(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    ::chmod(path.c_str(), 0700);
    for (const std::string& name : ListDir(path)) RemoveTree(path + "/" + name);
    ::rmdir(path.c_str());
  } else {
    ::unlink(path.c_str());
  }
}

// A signal becomes 128 plus its number, as in a shell: SIGSEGV (11) gives 139, SIGABRT (6) gives
// 134. An exit code above 128 can therefore mean either case.
int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Called in a forked child and does not return: 126 means the directory could not be entered, 127
// that the program could not be started. _exit leaves the stdio buffers and exit handlers
// inherited from the test alone. The directory changes first, so a relative program path would be
// looked up from `dir`.
[[noreturn]] void ExecProgram(const std::string& dir, const std::vector<std::string>& args) {
  if (::chdir(dir.c_str()) != 0) _exit(126);
  std::vector<std::string> argv_text{VamrokonvPath()};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  // The pointers are taken once argv_text is complete, because a later insertion could move the
  // strings. execv needs the closing null pointer.
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  _exit(127);
}

// Bytes as text for a failure message: printable ASCII as it is, the rest as \xNN.
std::string Escaped(std::string_view bytes) {
  std::string out;
  for (char ch : bytes) {
    // Without the unsigned cast, a byte such as 0x9B would be negative where char is signed, and
    // would print as FFFFFF9B.
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 0x20 && b < 0x7F) {
      out.push_back(ch);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  return out;
}

// The parameters of a cursor placement: none, a line, or a line and a column.
bool IsPlacement(const std::string& params) {
  // Accepts "", "5" and "5;10"; rejects "1;2;3" for its two semicolons and "?25" for the question
  // mark.
  return params.find_first_not_of("0123456789;") == std::string::npos &&
         std::count(params.begin(), params.end(), ';') <= 1;
}

}  // namespace

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkdtemp writes the final name over the X's in this very
  // string, which is why the string is copied to path_ only afterwards.
  std::string templ = std::string(base != nullptr && *base ? base : "/tmp") + "/vamrokonv-XXXXXX";
  if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
}

TempDir::~TempDir() { RemoveTree(path_); }

// A file that cannot be opened gives the same empty string as an empty file; FileExists tells the
// two apart.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool FileExists(const std::string& path) {
  struct stat st;
  // stat follows links, so a link to a missing target counts as absent, while a directory counts
  // as present.
  return ::stat(path.c_str(), &st) == 0;
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Returns an empty list when the directory cannot be opened. The names are gathered in full before
// returning, so RemoveTree can delete while it walks them, and sorted because readdir promises no
// order and callers compare listings.
std::vector<std::string> ListDir(const std::string& path) {
  std::vector<std::string> names;
  DIR* d = ::opendir(path.c_str());
  if (d == nullptr) return names;
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

// The count includes the "." and ".." entries and the descriptor opendir itself uses: with just 0,
// 1 and 2 open it gives 6. That surplus is the same on each call, so compare two counts and do not
// read one as an absolute number.
int OpenFileCount() {
  int n = 0;
  if (DIR* d = ::opendir("/proc/self/fd")) {
    while (const dirent* entry = ::readdir(d)) {
      // The directory index's notices (inotify) are held for the whole run, as the index is.
      char target[64] = {};
      // readlink adds no terminating zero; the zeroed buffer and the size less one supply it.
      const std::string link = std::string("/proc/self/fd/") + entry->d_name;
      if (::readlink(link.c_str(), target, sizeof target - 1) > 0 &&
          std::string_view(target) == "anon_inode:inotify")
        continue;
      ++n;
    }
    ::closedir(d);
  }
  return n;
}

std::string VamrokonvPath() { return VAMROKONV_BINARY; }

// Standard error is not redirected and stays the test's own. The result's exit code is -1 when the
// time ran out, and the output read up to then is kept.
RunResult RunVamrokonv(const std::string& dir, std::string_view input, const RunOptions& options) {
  int in_pipe[2], out_pipe[2];
  // Close-on-exec keeps the raw pipe ends out of the program, which gets just the dup2 copies.
  // Holding a write end of its own input pipe, it would never see the end of input.
  if (::pipe2(in_pipe, O_CLOEXEC) != 0 || ::pipe2(out_pipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::dup2(in_pipe[0], 0);
    // With output sent to a file, the child's last copy of the pipe's write end closes at exec, so
    // the parent soon reads an end of file and `out` stays empty. The path is opened before
    // ExecProgram changes directory, so a relative one counts from the test's directory.
    if (!options.stdout_path.empty()) {
      const int fd = ::open(options.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0) _exit(125);
      ::dup2(fd, 1);
    } else {
      ::dup2(out_pipe[1], 1);
    }
    ExecProgram(dir, options.args);
  }
  ::close(in_pipe[0]);
  ::close(out_pipe[1]);
  ::fcntl(in_pipe[1], F_SETFL, O_NONBLOCK);
  // A child that stops reading must not kill the test with SIGPIPE.
  struct sigaction ign {
  }, old{};
  // Set after the fork on purpose: an ignored signal stays ignored across exec, and the program
  // should start with the disposition the test itself had.
  ign.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ign, &old);

  RunResult result;
  std::size_t sent = 0;
  int in_fd = in_pipe[1];
  // With no input the pipe is closed at once, so the program meets the end of input at its first
  // read.
  if (input.empty()) {
    ::close(in_fd);
    in_fd = -1;
  }
  int out_fd = out_pipe[0];
  const auto deadline = Clock::now() + std::chrono::milliseconds(options.timeout_ms);
  bool timed_out = false;
  // Writing and reading share one loop because either pipe can fill up: a parent blocked on
  // sending input while the child is blocked on sending output would hang both.
  while (out_fd >= 0 || in_fd >= 0) {
    pollfd fds[2];
    int n = 0;
    if (out_fd >= 0) fds[n++] = {out_fd, POLLIN, 0};
    if (in_fd >= 0) fds[n++] = {in_fd, POLLOUT, 0};
    const int r = ::poll(fds, static_cast<nfds_t>(n), MsLeft(deadline));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      timed_out = true;
      break;
    }
    for (int i = 0; i < n; ++i) {
      // A hang-up or error arrives here too, even though it was not asked for; the read or write
      // below then reports it and closes that end.
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == out_fd) {
        char buf[65536];
        const ssize_t got = ::read(out_fd, buf, sizeof buf);
        if (got > 0) {
          result.out.append(buf, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
          ::close(out_fd);
          out_fd = -1;
        }
      } else {
        const ssize_t put = ::write(in_fd, input.data() + sent, input.size() - sent);
        if (put > 0) sent += static_cast<std::size_t>(put);
        // A failed write such as EPIPE means the program no longer reads: the rest of the input is
        // dropped, which is not an error. Once all is sent, closing the pipe is what signals the
        // end of input.
        if ((put < 0 && errno != EAGAIN && errno != EINTR) || sent == input.size()) {
          ::close(in_fd);
          in_fd = -1;
        }
      }
    }
  }
  if (in_fd >= 0) ::close(in_fd);
  if (out_fd >= 0) ::close(out_fd);
  // With standard output in a file nothing above waits for the end: the deadline holds here.
  int status = 0;
  while (!timed_out) {
    const pid_t w = ::waitpid(pid, &status, WNOHANG);
    if (w == pid) break;
    if (w < 0 && errno != EINTR) break;
    if (MsLeft(deadline) == 0) {
      timed_out = true;
    } else {
      ::usleep(1000);
    }
  }
  // After SIGKILL the child still has to be reaped, or it would remain as a zombie for the rest of
  // the test run.
  if (timed_out) {
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  ::sigaction(SIGPIPE, &old, nullptr);
  result.exit_code = timed_out ? -1 : ExitCodeOf(status);
  return result;
}

// ---- Screen ----

Screen::Screen() : cells_(25, std::u32string(80, U' ')) {}

// The wrap is delayed: after the 80th character col_ is 80 and the row is unchanged, and the next
// character moves on. A full line followed by CR LF therefore advances one row, not two. On the
// last row the top line is dropped and a blank one added below.
void Screen::Put(char32_t c) {
  if (col_ >= 80) {  // wrap at the right margin, as a terminal with auto-wrap does
    col_ = 0;
    if (++row_ > 24) {
      cells_.erase(cells_.begin());
      cells_.emplace_back(80, U' ');
      row_ = 24;
    }
  }
  cells_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(col_)] = c;
  ++col_;
}

// Input may be split anywhere. An escape sequence or UTF-8 character cut off at the end is kept in
// pending_ and put in front of the next call's bytes, so read sizes do not affect the result.
void Screen::Feed(std::string_view bytes) {
  std::string data = pending_ + std::string(bytes);
  pending_.clear();
  std::size_t i = 0;
  while (i < data.size()) {
    const auto b = static_cast<unsigned char>(data[i]);
    if (b == 0x1B) {
      if (i + 1 >= data.size()) {
        pending_ = data.substr(i);
        return;
      }
      if (data[i + 1] != '[') {
        ADD_FAILURE() << "the screen got an unknown control sequence: "
                      << Escaped(data.substr(i, 2));
        i += 2;
        continue;
      }
      // Skips the parameters up to the final byte, which lies in 0x40 to 0x7E. For ESC [12;40H,
      // params is "12;40" and fin is 'H', giving row_ 11 and col_ 39.
      std::size_t j = i + 2;
      while (j < data.size() && !(data[j] >= 0x40 && data[j] <= 0x7E)) ++j;
      if (j >= data.size()) {
        pending_ = data.substr(i);
        return;
      }
      const std::string params = data.substr(i + 2, j - i - 2);
      const char fin = data[j];
      if ((fin == 'H' || fin == 'f') && IsPlacement(params)) {
        int r = 1, c = 1;
        if (!params.empty()) std::sscanf(params.c_str(), "%d;%d", &r, &c);
        row_ = std::clamp(r, 1, 25) - 1;
        col_ = std::clamp(c, 1, 80) - 1;
      } else if (fin == 'J' && params == "2") {
        // Clears the cells but leaves the cursor where it was.
        for (auto& line : cells_) line.assign(80, U' ');
      } else if (fin == 'm' && (params.empty() || params == "0")) {
        // the normal attribute: the screen keeps none
      } else if (ProgramRunsUnderWine() && fin == 'K' && params.empty()) {
        // Wine's console, which draws the Windows program's screen, blanks to the end of the
        // line, moves the cursor along the line and hides the cursor while it draws.
        auto& line = cells_[static_cast<std::size_t>(row_)];
        // col_ can be 80 while a wrap is pending; then there is nothing to blank.
        for (std::size_t k = static_cast<std::size_t>(std::min(col_, 80)); k < 80; ++k)
          line[k] = U' ';
      } else if (ProgramRunsUnderWine() && (fin == 'C' || fin == 'D')) {
        int n = 1;
        if (!params.empty()) std::sscanf(params.c_str(), "%d", &n);
        // A count of 0 moves by one, like a missing count. A pending wrap at 80 is treated as
        // column 79 before moving left, so one step left ends at 78.
        n = std::max(n, 1);
        col_ = fin == 'C' ? std::min(col_ + n, 79) : std::max(std::min(col_, 79) - n, 0);
      } else if (ProgramRunsUnderWine() && (fin == 'h' || fin == 'l') && params == "?25") {
      } else {
        ADD_FAILURE() << "the screen got an unknown control sequence: "
                      << Escaped(data.substr(i, j + 1 - i));
      }
      i = j + 1;
      continue;
    }
    if (b == '\r') {
      col_ = 0;
    } else if (b == '\n') {
      // A line feed keeps the column; returning to the left margin takes a carriage return.
      if (++row_ > 24) {
        cells_.erase(cells_.begin());
        cells_.emplace_back(80, U' ');
        row_ = 24;
      }
    } else if (b == 0x07) {
      ++bells_;
    } else if (b == 0x08) {
      if (col_ > 0) --col_;
    } else if (b < 0x20) {
      // other control bytes are not shown
    } else if (b < 0x80) {
      Put(b);
    } else if (latin1_) {
      Put(b < 0xA0 ? U'?' : static_cast<char32_t>(b));
    } else {
      // The lead byte gives the length. E2 94 80 needs 3 bytes: 0x02, then 0x94 after adding 0x14,
      // then 0x2500, a horizontal box line. A byte that cannot lead a character gets length 1 and
      // shows as '?'.
      std::size_t need = (b & 0xE0) == 0xC0   ? 2
                         : (b & 0xF0) == 0xE0 ? 3
                         : (b & 0xF8) == 0xF0 ? 4
                                              : 1;
      if (i + need > data.size()) {
        pending_ = data.substr(i);
        return;
      }
      char32_t c = need == 2 ? (b & 0x1Fu) : need == 3 ? (b & 0x0Fu) : (b & 0x07u);
      for (std::size_t k = 1; k < need; ++k)
        c = (c << 6) | (static_cast<unsigned char>(data[i + k]) & 0x3Fu);
      Put(need == 1 ? U'?' : c);
      i += need;
      continue;
    }
    ++i;
  }
}

// Column and line count from 1, and length counts cells, so the UTF-8 result can have more bytes
// than that. A line off the screen gives an empty string, and cells beyond the margins are left
// out.
std::string Screen::At(int column, int line, int length) const {
  std::string out;
  if (line < 1 || line > 25) return out;
  const std::u32string& row = cells_[static_cast<std::size_t>(line - 1)];
  for (int c = column - 1; c < column - 1 + length && c < 80; ++c)
    if (c >= 0) AppendUtf8(out, row[static_cast<std::size_t>(c)]);
  return out;
}

// Trailing blanks are cut, so blanks the program wrote at the end of a line cannot be told from
// cells it left untouched.
std::string Screen::Line(int n) const {
  std::string s = At(1, n, 80);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string Screen::Dump() const {
  std::string out;
  for (int n = 1; n <= 25; ++n) {
    char num[8];
    std::snprintf(num, sizeof num, "%2d|", n);
    out += num + Line(n) + "\n";
  }
  return out;
}

// ---- PtySession ----

namespace {

// Puts the terminal settings into one string, so that two moments can be compared, and a
// difference read, in a plain string assertion.
std::string ModeText(int fd) {
  termios t;
  if (::tcgetattr(fd, &t) != 0) return "tcgetattr failed";
  char buf[128];
  std::snprintf(buf, sizeof buf, "i=%x o=%x c=%x l=%x min=%d time=%d",
                static_cast<unsigned>(t.c_iflag), static_cast<unsigned>(t.c_oflag),
                static_cast<unsigned>(t.c_cflag), static_cast<unsigned>(t.c_lflag), t.c_cc[VMIN],
                t.c_cc[VTIME]);
  return buf;
}

// In the session leader of a job-control session: starts the program in a process group of
// its own that holds the terminal, reports its pid on `report`, and ends with its exit code.
[[noreturn]] void RunAsJob(const std::string& dir, const std::vector<std::string>& args,
                           int report) {
  const pid_t job = ::fork();
  if (job < 0) _exit(124);
  // Parent and child both call setpgid, so the group exists whichever of them runs first.
  if (job == 0) {
    ::close(report);
    ::setpgid(0, 0);
    // Taking the terminal from the background: the stop this would cause is ignored.
    ::signal(SIGTTOU, SIG_IGN);
    ::tcsetpgrp(0, ::getpid());
    ::signal(SIGTTOU, SIG_DFL);
    ExecProgram(dir, args);
  }
  ::setpgid(job, job);
  const int job_pid = job;
  if (::write(report, &job_pid, sizeof job_pid) != sizeof job_pid) _exit(124);
  ::close(report);
  int status = 0;
  // The leader stays until the job has ended: the end of a session leader would hang up the
  // terminal under the program. A job that is merely stopped does not end this wait.
  while (::waitpid(job, &status, 0) < 0) {
    if (errno != EINTR) _exit(124);
  }
  _exit(ExitCodeOf(status) & 0xFF);
}

}  // namespace

PtySession::PtySession(const std::string& dir, const std::vector<std::string>& args)
    : PtySession(dir, args, PtySetup{}) {}

PtySession::PtySession(const std::string& dir, const std::vector<std::string>& args,
                       const PtySetup& setup) {
  winsize ws{};
  // The same size as the Screen model; any other would make the program's layout and the model
  // disagree.
  ws.ws_row = 25;
  ws.ws_col = 80;
  int slave = -1;
  if (::openpty(&master_, &slave, nullptr, nullptr, &ws) != 0)
    throw std::runtime_error("openpty failed");
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);  // no other program started by a test may hold it
  if (setup.raw_start) {
    termios t;
    ::tcgetattr(slave, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave, TCSANOW, &t);
  }
  // Taken before the program exists, so that it cannot have changed the mode yet.
  mode_at_start_ = ModeText(master_);
  if (setup.locale != nullptr) {
    const std::string_view locale = setup.locale;
    // "8859-15" contains "8859-1", so it has to be ruled out separately.
    if (locale.find("8859-1") != locale.npos && locale.find("8859-15") == locale.npos)
      screen_.ReadLatin1();
  }
  int report[2] = {-1, -1};
  if (setup.job_control && ::pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::close(master_);
    // login_tty starts a new session with the slave as its controlling terminal and as descriptors
    // 0, 1 and 2.
    if (::login_tty(slave) != 0) _exit(125);
    ::setenv("TERM", "xterm", 1);
    if (setup.locale != nullptr) ::setenv("LC_ALL", setup.locale, 1);
    if (setup.job_control) {
      ::close(report[0]);
      RunAsJob(dir, args, report[1]);
    }
    ExecProgram(dir, args);
  }
  ::close(slave);
  pid_ = pid;
  // With job control pid_ is the session leader and the program is its child, whose pid comes
  // through the pipe. The parent closes its own write end first, so that a leader that dies early
  // gives a short read here instead of a hang.
  if (setup.job_control) {
    ::close(report[1]);
    int job_pid = -1;
    ssize_t n;
    while ((n = ::read(report[0], &job_pid, sizeof job_pid)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (n != sizeof job_pid) throw std::runtime_error("the job did not start");
    job_pid_ = job_pid;
  }
}

PtySession::~PtySession() {
  // The job has a process of its own that killing pid_ does not reach. It is the leader's child,
  // so only the leader can be reaped here. The exited_ test matters because a reaped pid may
  // already belong to another process.
  if (!exited_ && job_pid_ > 0) ::kill(job_pid_, SIGKILL);
  if (!exited_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status;
    ::waitpid(pid_, &status, 0);
  }
  if (master_ >= 0) ::close(master_);
}

namespace {

// The read calls the process has made (syscr of /proc/<pid>/io), or -1.
long long ReadCalls(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/io");
  std::string key;
  long long value = 0;
  // The file holds pairs of a name and a number; reading stops at the first mismatch, and a
  // process that has gone gives -1.
  while (in >> key >> value)
    if (key == "syscr:") return value;
  return -1;
}

// True when the process is blocked in pselect for reading with no deadline: the program's
// wait for the next key, as opposed to its short wait for the rest of an escape sequence.
bool WaitsForInputWithoutDeadline(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  long long nr = -1;
  // The file starts with the call's number in decimal, followed by its arguments in hexadecimal. A
  // process that is running has the word "running" there instead, which fails to parse and counts
  // as not waiting.
  if (!(in >> nr) || nr != SYS_pselect6) return false;
  unsigned long long args[5];
  for (unsigned long long& a : args)
    if (!(in >> std::hex >> a)) return false;
  return args[1] != 0 && args[4] == 0;  // a read set, no timeout
}

}  // namespace

void PtySession::Send(std::string_view bytes) {
  // Counted before the write: the program could read the keys at once, and a count taken
  // afterwards would already include that read, leaving WaitUntilIdle waiting for one more.
  reads_at_send_ = ReadCalls(pid());
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.data() + sent, bytes.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

void PtySession::Hangup() {
  if (master_ >= 0) ::close(master_);
  // The -1 tells the other methods that the terminal is gone: Pump just sleeps, the draining
  // methods return at once, and the destructor does not close the descriptor twice.
  master_ = -1;
}

// Does at most one read, so callers loop. After a hang-up it sleeps for the given time, which
// keeps those loops from spinning.
void PtySession::Pump(int timeout_ms) {
  if (master_ < 0) {
    ::usleep(static_cast<useconds_t>(timeout_ms) * 1000);
    return;
  }
  pollfd p{master_, POLLIN, 0};
  const int r = ::poll(&p, 1, timeout_ms);
  if (r <= 0) return;
  char buf[4096];
  const ssize_t n = ::read(master_, buf, sizeof buf);
  if (n > 0) screen_.Feed(std::string_view(buf, static_cast<std::size_t>(n)));
}

// The text must lie within one screen line, whose trailing blanks are already cut. The screen is
// checked before the clock, so a timeout of 0 still tests what is there.
bool PtySession::WaitForText(std::string_view text, int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    for (int n = 1; n <= 25; ++n)
      if (screen_.Line(n).find(text) != std::string::npos) return true;
    if (MsLeft(deadline) == 0) return false;
    Pump(std::min(MsLeft(deadline), 50));
  }
}

// Keeps reading while it waits, since a program blocked on a full terminal could not end. On -1
// the program is left running and the call may be repeated; after an exit, further calls return
// the stored code.
int PtySession::WaitForExit(int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!exited_) {
    Pump(std::min(std::max(MsLeft(deadline), 1), 20));
    int status;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      exited_ = true;
      exit_code_ = ExitCodeOf(status);
      DrainAfterExit();
      break;
    }
    if (MsLeft(deadline) == 0) return -1;
  }
  return exit_code_;
}

// Reads everything the program has written so far into the screen: a read that finds
// nothing makes the terminal deliver what is still on its way first.
void PtySession::DrainNow() {
  if (master_ < 0) return;
  // The flags are put back at the end because Send relies on a blocking descriptor: it would take
  // EAGAIN for a failure and drop the remaining keys.
  const int flags = ::fcntl(master_, F_GETFL);
  ::fcntl(master_, F_SETFL, flags | O_NONBLOCK);
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n > 0) {
      screen_.Feed(std::string_view(buf, static_cast<std::size_t>(n)));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  ::fcntl(master_, F_SETFL, flags);
}

bool PtySession::WaitUntilIdle(int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    DrainNow();  // the program must never wait for the screen to take its output
    const int program = pid();
    // Both conditions are needed. The wait alone could be the old one, from before the program
    // noticed the keys; a new read alone could mean that it is still working on them.
    if (ReadCalls(program) > reads_at_send_ && WaitsForInputWithoutDeadline(program)) {
      // Picks up output written between the first drain and the check, so the screen is complete
      // when true is returned.
      DrainNow();
      return true;
    }
    if (MsLeft(deadline) == 0) return false;
    ::usleep(200);
  }
}

// Reads what is still on its way from the terminal into the screen: everything the program
// wrote, up to the end that the terminal reports once no process holds its other side (or a
// guard against a hang, should one still do).
void PtySession::DrainAfterExit() {
  if (master_ < 0) return;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (MsLeft(deadline) > 0) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, std::min(MsLeft(deadline), 50)) < 0 && errno != EINTR) return;
    // revents starts at 0, so a poll that timed out or was interrupted lands here and tries again
    // until the deadline.
    if ((p.revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    char buf[4096];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n > 0) {
      screen_.Feed(std::string_view(buf, static_cast<std::size_t>(n)));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      return;  // EIO: the other side is closed and nothing is left
    }
  }
}

// Has the same form as mode_at_start_, so the two can be compared directly; after Hangup it is the
// failure text.
std::string PtySession::ModeNow() const { return ModeText(master_); }

// ---- ChildProcess ----

ChildProcess::ChildProcess(const std::function<int()>& body) {
  // Flushed before the fork, as text still buffered would be copied into the child and could come
  // out twice.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int code = 0;
    // No exception may leave this block, or the child would carry on as a second copy of the test
    // runner. A ProgramStop is reported and gives its own exit code; anything else gives 126.
    try {
      code = body();
    } catch (const ProgramStop& stop) {
      WriteStopReport(stop);
      code = stop.exit_code;
    } catch (...) {
      code = 126;
    }
    // Ends without the exit handlers and static destructors inherited from the test. Text the body
    // left in stdio buffers is dropped.
    _exit(code);
  }
  pid_ = pid;
}

ChildProcess::~ChildProcess() {
  if (done_ || pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status;
  ::waitpid(pid_, &status, 0);
}

// Unlike PtySession::WaitForExit, a timeout here kills and reaps the child before returning -1.
// Either way the pid is used up afterwards, so call this once per object.
int ChildProcess::Wait(int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    int status;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      done_ = true;
      return ExitCodeOf(status);
    }
    if (MsLeft(deadline) == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      done_ = true;
      return -1;
    }
    ::usleep(2000);
  }
}

}  // namespace vamro::testing
