// Standard input and output on POSIX. The only file of the console that includes <termios.h>.
#include <fcntl.h>
#include <signal.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/terminal.h"
#include "util/charset.h"

namespace vamro {
namespace {

constexpr std::size_t kOutBufferSize = 4096;
constexpr std::size_t kInChunk = 4096;
// A pipe that is ready for writing takes this much without blocking (PIPE_BUF on Linux).
constexpr std::size_t kWriteChunk = 4096;

struct StdioState {
  bool initialised = false;
  bool in_tty = false;
  bool out_tty = false;
  bool have_start_mode = false;
  bool mode_changed = false;
  termios start_mode{};
  termios mode_in_force{};   // the mode a guard has set, taken again after a stop
  bool job_control = false;  // the stop and continue handlers are in place
  struct sigaction saved_stop {
  }, saved_continue{};
  std::string out;  // redirected output waiting to be written
  std::string in;   // input read ahead
  std::size_t in_pos = 0;
  std::string* capture = nullptr;
  bool capture_as_terminal = false;
  const std::string* feed = nullptr;
  bool feed_as_terminal = false;
  std::size_t feed_pos = 0;
} io;

// Set by the job-control handlers (and only by them) while a guard has the terminal in a mode
// of its own: a stop was asked for (Ctrl-Z, SIGTSTP), or the program was continued (SIGCONT).
volatile std::sig_atomic_t stop_asked = 0;
volatile std::sig_atomic_t continued = 0;

extern "C" void OnStopSignal(int) { stop_asked = 1; }
extern "C" void OnContinueSignal(int) { continued = 1; }

// Standard input is the real terminal (not a test's text): its mode may be changed.
bool RealTerminalInput() { return io.feed == nullptr && io.in_tty && io.have_start_mode; }

void SetMode(const termios& mode) {
  while (::tcsetattr(0, TCSANOW, &mode) != 0 && errno == EINTR) {
  }
}

// Catches the stop and continue signals for as long as a guard's mode is in force. A stop
// that is ignored at start stays ignored.
void CatchJobControl() {
  if (io.job_control) return;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a wait returns EINTR and the flags are seen
  sigaction(SIGTSTP, nullptr, &io.saved_stop);
  if (io.saved_stop.sa_handler != SIG_IGN) {
    sa.sa_handler = OnStopSignal;
    sigaction(SIGTSTP, &sa, nullptr);
  }
  sa.sa_handler = OnContinueSignal;
  sigaction(SIGCONT, &sa, &io.saved_continue);
  io.job_control = true;
}

void ReleaseJobControl() {
  if (!io.job_control) return;
  sigaction(SIGTSTP, &io.saved_stop, nullptr);
  sigaction(SIGCONT, &io.saved_continue, nullptr);
  io.job_control = false;
  continued = 0;
}

// Stops the program as SIGTSTP does by default; returns once it is continued (at once in a
// process group that no shell could continue: there the system discards the stop).
void StopNow() {
  struct sigaction dfl, ours;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigset_t stop, mask;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigaction(SIGTSTP, &dfl, &ours);
  sigprocmask(SIG_UNBLOCK, &stop, &mask);
  ::raise(SIGTSTP);
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
}

// Acts on the job-control flags: a stop puts the terminal back in the mode found at start
// before the program stops, and takes the guard's mode again when it is continued; a
// continue after a stop from outside (SIGSTOP) takes the guard's mode again too.
void FollowJobControl() {
  if (stop_asked != 0) {
    stop_asked = 0;
    if (io.mode_changed) {
      SetMode(io.start_mode);
      StopNow();
      continued = 1;
    }
  }
  if (continued != 0) {
    continued = 0;
    if (io.mode_changed) SetMode(io.mode_in_force);
  }
}

// A guard puts the terminal in `mode`.
void TakeMode(const termios& mode) {
  CatchJobControl();
  io.mode_in_force = mode;
  SetMode(mode);
  io.mode_changed = true;
}

enum class Wait { kReady, kTimeout, kInterrupted };

// Waits until descriptor `fd` can be read (or written) without blocking, or `timeout_ms`
// (when >= 0) has passed. The break signals (and, while a guard's mode is in force, the stop
// and continue signals) are blocked from just before their flags are looked at until pselect
// lets them in atomically: a signal that arrives in between ends the wait instead of being
// left behind a read or write that may never return. `checked`: a break stops the program
// (exit code 255); otherwise a signal only ends the wait.
Wait WaitFor(int fd, bool for_write, int timeout_ms, bool checked) {
  for (;;) {
    FollowJobControl();
    sigset_t watched, found;
    sigemptyset(&watched);
    for (int sig : kBreakSignals) sigaddset(&watched, sig);
    if (io.job_control) {
      sigaddset(&watched, SIGTSTP);
      sigaddset(&watched, SIGCONT);
    }
    sigprocmask(SIG_BLOCK, &watched, &found);
    if (checked && BreakRequested()) {
      sigprocmask(SIG_SETMASK, &found, nullptr);
      Halt(kExitBreak);
    }
    if (io.job_control && (stop_asked != 0 || continued != 0)) {
      sigprocmask(SIG_SETMASK, &found, nullptr);
      continue;
    }
    sigset_t during = found;
    for (int sig = 1; sig < NSIG; ++sig)
      if (sigismember(&watched, sig) == 1) sigdelset(&during, sig);
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    timespec limit{timeout_ms / 1000, static_cast<long>(timeout_ms % 1000) * 1000000L};
    const int r = ::pselect(fd + 1, for_write ? nullptr : &set, for_write ? &set : nullptr, nullptr,
                            timeout_ms >= 0 ? &limit : nullptr, &during);
    const int err = errno;
    sigprocmask(SIG_SETMASK, &found, nullptr);
    if (r > 0) return Wait::kReady;
    if (r == 0) return Wait::kTimeout;
    if (err != EINTR) return Wait::kReady;  // the read or write that follows reports it
    if (!checked) return Wait::kInterrupted;
  }
}

enum class Output {
  kChecked,  // waits as long as it takes; a break stops the program
  kQuiet,    // on the way out: after a break only what the output takes at once
};

// Every byte written to descriptor 1 goes through here, in pieces that the output takes
// once it is ready for them; `written` counts what went out. kChecked: a break noticed while
// waiting stops the program (with `written` up to date). kQuiet: a signal while it waits,
// or output that would wait after a break, ends it. Returns 0, or the errno of the failed
// write (ENOSPC when no byte was taken, EINTR when a quiet write gave up).
int WriteStdout(std::string_view bytes, Output how, std::size_t& written) {
  const bool checked = how == Output::kChecked;
  written = 0;
  while (written < bytes.size()) {
    const int timeout_ms = !checked && BreakRequested() ? 0 : -1;
    if (WaitFor(1, /*for_write=*/true, timeout_ms, checked) != Wait::kReady) return EINTR;
    const std::size_t left = bytes.size() - written;
    const ssize_t n = ::write(1, bytes.data() + written, left < kWriteChunk ? left : kWriteChunk);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0) return ENOSPC;  // no byte taken: no room
    // EINTR: the wait looks at the break flag. EAGAIN: output in non-blocking mode is full.
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
    return errno;
  }
  return 0;
}

// A write to standard output failed: the run-time error report (which is written on its
// own), or the end of the session when the terminal has been hung up (its window closed).
[[noreturn]] void OutputFailed(int err) {
  io.out.clear();
  CheckBreak();
  if (err == EIO && io.out_tty) Halt(kExitBreak);
  RunError(DosError(err, /*writing=*/true));
}

// Writes every byte or stops the program. A break noticed while writing ends it with 255.
void WriteAll(std::string_view bytes) {
  std::size_t written;
  if (const int err = WriteStdout(bytes, Output::kChecked, written)) OutputFailed(err);
  CheckBreak();
}

// Writes the buffered redirected output. On a break, what is not written yet stays in the
// buffer for the last flush of the stop.
void FlushBuffer() {
  std::size_t written = 0;
  int err;
  try {
    err = WriteStdout(io.out, Output::kChecked, written);
  } catch (const ProgramStop&) {
    io.out.erase(0, written);
    throw;
  }
  if (err != 0) OutputFailed(err);
  io.out.clear();
  CheckBreak();
}

// Writes what it can and gives up silently: used on the way out, when output may be broken.
// An output that nobody reads cannot keep the program from ending.
void WriteQuiet(std::string_view bytes) {
  std::size_t written;
  (void)WriteStdout(bytes, Output::kQuiet, written);
}

void RestoreAtExit() { RestoreTerminal(); }

// The terminal modes differ in a flag that the guards set.
bool ModesDiffer(const termios& a, const termios& b) {
  return a.c_iflag != b.c_iflag || a.c_oflag != b.c_oflag || a.c_lflag != b.c_lflag ||
         a.c_cc[VMIN] != b.c_cc[VMIN] || a.c_cc[VTIME] != b.c_cc[VTIME];
}

}  // namespace

void InitStdio() {
  if (io.initialised) return;
  io.initialised = true;
  // A standard descriptor closed at start would be given to the next file opened, and console
  // text would go into that file or be read from it. Each closed one is taken by /dev/null
  // opened the wrong way round, so that using it still fails as on a closed descriptor.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int held = ::open("/dev/null", (fd == 0 ? O_WRONLY : O_RDONLY) | O_NOCTTY);
    if (held > fd) {
      ::dup2(held, fd);
      ::close(held);
    }
  }
  io.in_tty = ::isatty(0) == 1;
  io.out_tty = ::isatty(1) == 1;
  if (io.in_tty && ::tcgetattr(0, &io.start_mode) == 0) {
    io.have_start_mode = true;
    std::atexit(RestoreAtExit);  // last resort; every stop restores on its own
  }
}

bool StdinIsTerminal() { return io.feed != nullptr ? io.feed_as_terminal : io.in_tty; }

namespace {

// The test seam: output held in the capture string, as the sink would receive it, instead of
// going to standard output. True when it was captured.
bool Captured(std::string_view cp865) {
  if (io.capture == nullptr) return false;
  if (io.capture_as_terminal) {
    AppendCp865ForTerminal(*io.capture, cp865);
  } else {
    io.capture->append(cp865);
  }
  return true;
}

}  // namespace

void StdoutWrite(std::string_view cp865) {
  if (Captured(cp865)) return;
  if (io.out_tty) {
    std::string utf8;
    AppendCp865ForTerminal(utf8, cp865);
    WriteAll(utf8);
    return;
  }
  io.out.append(cp865);
  if (io.out.size() >= kOutBufferSize) FlushBuffer();
}

void StdoutControl(std::string_view sequence) {
  if (io.capture != nullptr) {
    if (io.capture_as_terminal) io.capture->append(sequence);
    return;
  }
  if (!io.out_tty) return;
  WriteAll(sequence);
}

void StdoutFlush() {
  if (io.capture == nullptr) FlushBuffer();
}

void StdoutFlushQuiet() {
  if (io.capture != nullptr || io.out.empty()) return;
  std::string pending;
  pending.swap(io.out);
  WriteQuiet(pending);
}

void StdoutWriteDirect(std::string_view cp865) {
  if (Captured(cp865)) return;
  if (io.out_tty) {
    std::string utf8;
    AppendCp865ForTerminal(utf8, cp865);
    WriteQuiet(utf8);
  } else {
    WriteQuiet(cp865);
  }
}

void CaptureStdoutForTesting(std::string* sink, bool as_terminal) {
  io.capture = sink;
  io.capture_as_terminal = sink != nullptr && as_terminal;
}

void FeedStdinForTesting(const std::string* source, bool as_terminal) {
  io.feed = source;
  io.feed_as_terminal = source != nullptr && as_terminal;
  io.feed_pos = 0;
  io.in.clear();
  io.in_pos = 0;
}

int StdinReadByte(int timeout_ms) {
  if (io.in_pos < io.in.size()) return static_cast<unsigned char>(io.in[io.in_pos++]);
  io.in.clear();
  io.in_pos = 0;
  if (io.feed != nullptr) {
    if (io.feed_pos >= io.feed->size()) return -1;
    return static_cast<unsigned char>((*io.feed)[io.feed_pos++]);
  }
  for (;;) {
    if (WaitFor(0, /*for_write=*/false, timeout_ms, /*checked=*/true) == Wait::kTimeout) return -2;
    char chunk[kInChunk];
    // At a terminal in raw mode one read gives what is there; a line in canonical mode.
    const ssize_t n = ::read(0, chunk, sizeof chunk);
    if (n > 0) {
      io.in.assign(chunk, static_cast<std::size_t>(n));
      return static_cast<unsigned char>(io.in[io.in_pos++]);
    }
    if (n == 0) return -1;
    const int err = errno;
    if (err == EINTR || err == EAGAIN || err == EWOULDBLOCK) continue;
    CheckBreak();
    // A terminal that has been hung up (its window closed) says EIO: its input has ended.
    if (err == EIO && io.in_tty) return -1;
    RunError(DosError(err));
  }
}

void StdinUnread(int byte) {
  if (byte < 0) return;
  if (io.in_pos > 0) {
    io.in[--io.in_pos] = static_cast<char>(byte);
  } else {
    io.in.insert(io.in.begin(), static_cast<char>(byte));
  }
}

RawModeGuard::RawModeGuard() {
  if (!RealTerminalInput()) return;
  termios mode;
  if (::tcgetattr(0, &mode) != 0) return;
  termios raw = mode;
  // Input: no CR/LF translation, no flow control, no break signal, 8 bits through.
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | BRKINT | ISTRIP | INPCK);
  // Local: no echo, no line editing, no signal keys (Ctrl-C arrives as code 3).
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
  // One byte at a time, waiting as long as it takes.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  TakeMode(raw);
  active_ = true;
}

RawModeGuard::~RawModeGuard() {
  if (active_) RestoreTerminal();
}

LineModeGuard::LineModeGuard() {
  if (!RealTerminalInput()) return;
  termios mode;
  if (::tcgetattr(0, &mode) != 0) return;
  termios line = mode;
  // Local: lines edited by the system and echoed; Ctrl-C is a break.
  line.c_lflag |= ICANON | ECHO | ISIG;
  // Input: Enter (CR) ends the line.
  line.c_iflag |= ICRNL;
  line.c_iflag &= ~static_cast<tcflag_t>(INLCR | IGNCR);
  // Output: the echoed line end goes back to column 1.
  line.c_oflag |= OPOST | ONLCR;
  if (!ModesDiffer(mode, line)) return;
  TakeMode(line);
  active_ = true;
}

LineModeGuard::~LineModeGuard() {
  if (active_) RestoreTerminal();
}

void RestoreTerminal() {
  if (io.have_start_mode && io.mode_changed) {
    SetMode(io.start_mode);
    io.mode_changed = false;
  }
  ReleaseJobControl();
  // A stop asked for while the guard's mode was in force, and not yet followed, is followed
  // now, in the mode found at start (unless the program is ending on a break).
  if (stop_asked != 0) {
    stop_asked = 0;
    if (!BreakRequested()) ::raise(SIGTSTP);
  }
}

}  // namespace vamro
