// Standard input, output and error on POSIX: descriptors 0, 1 and 2, the terminal driven by
// ANSI sequences, its modes through termios. The only file that includes <termios.h>.
#include <fcntl.h>
#include <langinfo.h>
#include <signal.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/terminal.h"
#include "platform/terminal_os.h"
#include "util/charset.h"

namespace vamro {
namespace {

constexpr std::size_t kInChunk = 4096;
// A pipe that is ready for writing takes this much without blocking (PIPE_BUF on Linux).
constexpr std::size_t kWriteChunk = 4096;

struct TerminalState {
  bool in_tty = false;
  bool out_tty = false;
  bool have_start_mode = false;
  bool mode_changed = false;
  termios start_mode{};
  termios mode_in_force{};   // the mode a guard has set, taken again after a stop
  bool job_control = false;  // the stop and continue handlers are in place
  OutputEncoding screen_encoding = OutputEncoding::kUtf8;
  void (*repaint)() = nullptr;  // the screen painted again after a continue
  bool repaint_due = false;     // continued: paint at the next wait for input
  struct sigaction saved_stop {
  }, saved_continue{};
} io;

// Set by the job-control handlers (and only by them) while a guard has the terminal in a mode
// of its own: a stop was asked for (Ctrl-Z, SIGTSTP), or the program was continued (SIGCONT).
volatile std::sig_atomic_t stop_asked = 0;
volatile std::sig_atomic_t continued = 0;

extern "C" void OnStopSignal(int) { stop_asked = 1; }
extern "C" void OnContinueSignal(int) { continued = 1; }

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
    io.repaint_due = io.repaint != nullptr;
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
    // A continued program paints its screen again before it waits for a key (never in the
    // middle of a write, whose rest would follow the new screen).
    if (!for_write && io.repaint_due) {
      io.repaint_due = false;
      io.repaint();
    }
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

// Writes every byte or stops the program. A break noticed while writing ends it with 255.
void WriteAll(std::string_view bytes) {
  std::size_t written;
  if (const int err = WriteStdout(bytes, Output::kChecked, written)) terminal_os::OutputFailed(err);
  CheckBreak();
}

void RestoreAtExit() { RestoreTerminal(); }

// The terminal modes differ in a flag that the guards set.
bool ModesDiffer(const termios& a, const termios& b) {
  return a.c_iflag != b.c_iflag || a.c_oflag != b.c_oflag || a.c_lflag != b.c_lflag ||
         a.c_cc[VMIN] != b.c_cc[VMIN] || a.c_cc[VTIME] != b.c_cc[VTIME];
}

}  // namespace

namespace terminal_os {

void Init() {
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
  io.screen_encoding = LocaleEncoding();
  if (io.in_tty && ::tcgetattr(0, &io.start_mode) == 0) {
    io.have_start_mode = true;
    std::atexit(RestoreAtExit);  // last resort; every stop restores on its own
  }
}

bool InputIsTerminal() { return io.in_tty; }
bool OutputIsTerminal() { return io.out_tty; }

void WriteText(std::string_view cp865) {
  std::string shown;
  AppendCp865In(shown, cp865, io.screen_encoding, /*for_terminal=*/true);
  WriteAll(shown);
}

int WriteBytes(std::string_view bytes, std::size_t& written) {
  return WriteStdout(bytes, Output::kChecked, written);
}

// A hung-up terminal (its window closed) ends the session; any other failure is the
// run-time error report (which is written on its own).
void OutputFailed(int error) {
  CheckBreak();
  if (error == EIO && io.out_tty) Halt(kExitBreak);
  const OutputFault fault = error == EPIPE   ? OutputFault::kBrokenPipe
                            : error == EBADF ? OutputFault::kClosed
                                             : OutputFault::kFailed;
  RunOutputError(DosError(error, /*writing=*/true), fault, error);
}

// Writes what it can and gives up silently: used on the way out, when output may be broken.
// An output that nobody reads cannot keep the program from ending.
void WriteQuiet(std::string_view cp865) {
  std::size_t written;
  if (io.out_tty) {
    std::string utf8;
    AppendCp865ForTerminal(utf8, cp865);
    (void)WriteStdout(utf8, Output::kQuiet, written);
  } else {
    (void)WriteStdout(cp865, Output::kQuiet, written);
  }
}

void WriteControl(std::string_view sequence) {
  if (io.out_tty) WriteAll(sequence);
}

void ClearScreen() {
  // Normal attribute, erase the display, cursor home.
  WriteControl("\x1b[0m\x1b[2J\x1b[H");
}

void PlaceCursor(int column, int line) {
  WriteControl("\x1b[" + std::to_string(line) + ";" + std::to_string(column) + "H");
}

int ReadInput(std::string& chunk, int timeout_ms) {
  for (;;) {
    if (WaitFor(0, /*for_write=*/false, timeout_ms, /*checked=*/true) == Wait::kTimeout) return -2;
    char bytes[kInChunk];
    // At a terminal in raw mode one read gives what is there; a line in canonical mode.
    const ssize_t n = ::read(0, bytes, sizeof bytes);
    if (n > 0) {
      chunk.assign(bytes, static_cast<std::size_t>(n));
      return 1;
    }
    if (n == 0) return 0;
    const int err = errno;
    if (err == EINTR || err == EAGAIN || err == EWOULDBLOCK) continue;
    CheckBreak();
    // A terminal that has been hung up (its window closed) says EIO: its input has ended.
    if (err == EIO && io.in_tty) return 0;
    RunError(DosError(err));
  }
}

bool InputHasKeyEvents() { return false; }

// Keys never come as events here; a caller that asks anyway finds the input ended.
ConsoleKeyEvent ReadKeyEvent() { Halt(kExitBreak); }

bool EnterRawMode() {
  if (!io.in_tty || !io.have_start_mode) return false;
  termios mode;
  if (::tcgetattr(0, &mode) != 0) return false;
  termios raw = mode;
  // Input: no CR/LF translation, no flow control, no break signal, 8 bits through.
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | BRKINT | ISTRIP | INPCK);
  // Local: no echo, no line editing, no signal keys (Ctrl-C arrives as code 3).
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
  // One byte at a time, waiting as long as it takes.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  TakeMode(raw);
  return true;
}

bool EnterLineMode() {
  if (!io.in_tty || !io.have_start_mode) return false;
  termios mode;
  if (::tcgetattr(0, &mode) != 0) return false;
  termios line = mode;
  // Local: lines edited by the system and echoed; Ctrl-C is a break.
  line.c_lflag |= ICANON | ECHO | ISIG;
  // Input: Enter (CR) ends the line.
  line.c_iflag |= ICRNL;
  line.c_iflag &= ~static_cast<tcflag_t>(INLCR | IGNCR);
  // Output: the echoed line end goes back to column 1.
  line.c_oflag |= OPOST | ONLCR;
  if (!ModesDiffer(mode, line)) return false;
  TakeMode(line);
  return true;
}

bool EnterKeyMode() {
  if (!io.in_tty || !io.have_start_mode) return false;
  termios mode;
  if (::tcgetattr(0, &mode) != 0) return false;
  termios keys = mode;
  // Input: 8 bits through; Enter arrives as CR or LF, both taken as the end of the line.
  keys.c_iflag &= ~static_cast<tcflag_t>(ISTRIP | INPCK);
  // Local: no echo and no line editing; the signal keys stay (Ctrl-C a break, Ctrl-Z a stop).
  keys.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  keys.c_lflag |= ISIG;
  // One byte at a time, waiting as long as it takes.
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  TakeMode(keys);
  return true;
}

bool LineInputHasEditing() { return false; }

void RestoreMode() {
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

void WriteErrorLine(std::string_view cp865) {
  std::string bytes;
  if (::isatty(2) == 1) {
    AppendCp865ForTerminal(bytes, cp865);
  } else {
    bytes.assign(cp865);
  }
  bytes += '\n';
  WriteErrorBytes(bytes);
}

void WriteErrorBytes(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(2, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

bool ErrorIsTerminal() { return ::isatty(2) == 1; }

// The codeset of the locale when the system has that locale ("da_DK" alone is ISO-8859-1
// there), else the one its name gives. The program's own locale is put back: only the codeset
// is wanted.
OutputEncoding LocaleEncoding() {
  const char* name = nullptr;
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    name = std::getenv(variable);
    if (name != nullptr && *name != '\0') break;
    name = nullptr;
  }
  if (name == nullptr) return OutputEncoding::kUtf8;
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  OutputEncoding encoding = OutputEncodingOfLocaleName(name);
  if (std::setlocale(LC_CTYPE, name) != nullptr) encoding = OutputEncodingOfCodeset(nl_langinfo(CODESET));
  std::setlocale(LC_CTYPE, saved.c_str());
  return encoding;
}

OutputEncoding ScreenEncoding() { return io.screen_encoding; }

void SetRepaint(void (*repaint)()) {
  io.repaint = repaint;
  io.repaint_due = false;
}

}  // namespace terminal_os
}  // namespace vamro
