// Standard input and output on POSIX. The only file of the console that includes <termios.h>.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/charset.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/terminal.h"

namespace vamro {
namespace {

constexpr std::size_t kOutBufferSize = 4096;
constexpr std::size_t kInChunk = 4096;

struct StdioState {
  bool initialised = false;
  bool in_tty = false;
  bool out_tty = false;
  bool have_start_mode = false;
  bool mode_changed = false;
  termios start_mode{};
  std::string out;       // redirected output waiting to be written
  std::string in;        // input read ahead
  std::size_t in_pos = 0;
  std::string* capture = nullptr;
  bool capture_as_terminal = false;
  const std::string* feed = nullptr;
  std::size_t feed_pos = 0;
} io;

// Writes every byte or stops the program. A break noticed while writing ends it with 255.
void WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(1, data, size);
    if (n < 0) {
      if (errno == EINTR) {
        CheckBreak();
        continue;
      }
      const int err = errno;
      io.out.clear();
      RunError(DosError(err, /*writing=*/true));
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  CheckBreak();
}

void FlushBuffer() {
  if (io.out.empty()) return;
  std::string pending;
  pending.swap(io.out);
  WriteAll(pending.data(), pending.size());
}

// Writes what it can and gives up silently: used on the way out, when output may be broken.
void WriteQuiet(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(1, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void RestoreAtExit() { RestoreTerminal(); }

void SetMode(const termios& mode) {
  while (::tcsetattr(0, TCSANOW, &mode) != 0 && errno == EINTR) {
  }
}

}  // namespace

void InitStdio() {
  if (io.initialised) return;
  io.initialised = true;
  io.in_tty = ::isatty(0) == 1;
  io.out_tty = ::isatty(1) == 1;
  if (io.in_tty && ::tcgetattr(0, &io.start_mode) == 0) {
    io.have_start_mode = true;
    std::atexit(RestoreAtExit);  // last resort; every stop restores on its own
  }
}

bool StdinIsTerminal() { return io.feed == nullptr && io.in_tty; }
bool StdoutIsTerminal() { return io.capture != nullptr ? io.capture_as_terminal : io.out_tty; }

void StdoutWrite(std::string_view cp865) {
  if (io.capture != nullptr) {
    if (io.capture_as_terminal) {
      AppendCp865ForTerminal(*io.capture, cp865);
    } else {
      io.capture->append(cp865);
    }
    return;
  }
  if (io.out_tty) {
    std::string utf8;
    AppendCp865ForTerminal(utf8, cp865);
    WriteAll(utf8.data(), utf8.size());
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
  WriteAll(sequence.data(), sequence.size());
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
  if (io.capture != nullptr) {
    io.capture->append(cp865);
    return;
  }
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

void FeedStdinForTesting(const std::string* source) {
  io.feed = source;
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
    CheckBreak();
    if (timeout_ms >= 0) {
      pollfd p{0, POLLIN, 0};
      const int r = ::poll(&p, 1, timeout_ms);
      if (r < 0 && errno == EINTR) continue;
      if (r == 0) return -2;
    }
    char chunk[kInChunk];
    // At a terminal in raw mode one read gives what is there; a line in canonical mode.
    const ssize_t n = ::read(0, chunk, sizeof chunk);
    if (n > 0) {
      io.in.assign(chunk, static_cast<std::size_t>(n));
      return static_cast<unsigned char>(io.in[io.in_pos++]);
    }
    if (n == 0) return -1;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      pollfd p{0, POLLIN, 0};
      ::poll(&p, 1, timeout_ms < 0 ? -1 : timeout_ms);
      continue;
    }
    RunError(DosError(errno));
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
  if (!StdinIsTerminal()) return;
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
  SetMode(raw);
  io.mode_changed = true;
  active_ = true;
}

RawModeGuard::~RawModeGuard() {
  if (active_) RestoreTerminal();
}

void RestoreTerminal() {
  if (!io.have_start_mode || !io.mode_changed) return;
  SetMode(io.start_mode);
  io.mode_changed = false;
}

}  // namespace vamro
