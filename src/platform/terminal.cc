// The standard streams' shared side: buffering of redirected output, the test capture and
// fed input, the read-ahead of standard input, the guards and standard error. What reaches
// the system is terminal_os.h, one implementation per system.
#include "platform/terminal.h"

#include <string>

#include "platform/error_output.h"
#include "platform/error_text.h"
#include "platform/terminal_os.h"
#include "util/charset.h"

namespace vamro {
namespace {

// Redirected output is collected up to this size, then written.
constexpr std::size_t kOutBufferSize = 4096;

constexpr std::string_view kClearSequence = "\x1b[0m\x1b[2J\x1b[H";

struct StdioState {
  bool initialised = false;
  std::string out;  // redirected output waiting to be written
  std::string in;   // input read ahead
  std::size_t in_pos = 0;
  std::string* capture = nullptr;
  bool capture_as_terminal = false;
  const std::string* feed = nullptr;
  bool feed_as_terminal = false;
  std::size_t feed_pos = 0;
  std::string* error_capture = nullptr;
  OutputEncoding text_encoding = OutputEncoding::kCp865;
} io;

// Text is written as it always was: code page 865 bytes when redirected, shown as text by the
// terminal's own path (UTF-8, or UTF-16 at a Windows console).
bool AsItWas(bool terminal) {
  return io.text_encoding == OutputEncoding::kCp865 ||
         (terminal && io.text_encoding == OutputEncoding::kUtf8);
}

std::string PlaceSequence(int column, int line) {
  return "\x1b[" + std::to_string(line) + ";" + std::to_string(column) + "H";
}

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

// The test seam for control: true when output is captured (a capture as a terminal receives
// the sequence).
bool CapturedControl(std::string_view sequence) {
  if (io.capture == nullptr) return false;
  if (io.capture_as_terminal) io.capture->append(sequence);
  return true;
}

// Writes the buffered redirected output. On a break, what is not written yet stays in the
// buffer for the last flush of the stop.
void FlushBuffer() {
  std::size_t written = 0;
  int err;
  try {
    err = terminal_os::WriteBytes(io.out, written);
  } catch (const ProgramStop&) {
    io.out.erase(0, written);
    throw;
  }
  io.out.clear();
  if (err != 0) terminal_os::OutputFailed(err);
  CheckBreak();
}

}  // namespace

void InitStdio() {
  if (io.initialised) return;
  io.initialised = true;
  terminal_os::Init();
}

bool StdinIsTerminal() {
  return io.feed != nullptr ? io.feed_as_terminal : terminal_os::InputIsTerminal();
}

void StdoutWrite(std::string_view cp865) {
  const bool terminal =
      io.capture != nullptr ? io.capture_as_terminal : terminal_os::OutputIsTerminal();
  if (!AsItWas(terminal)) {
    std::string bytes;
    AppendCp865In(bytes, cp865, io.text_encoding, terminal);
    if (io.capture != nullptr || !terminal) return StdoutWriteBytes(bytes);
    std::size_t written = 0;
    if (const int err = terminal_os::WriteBytes(bytes, written)) terminal_os::OutputFailed(err);
    CheckBreak();
    return;
  }
  if (Captured(cp865)) return;
  if (terminal) {
    terminal_os::WriteText(cp865);
    return;
  }
  io.out.append(cp865);
  if (io.out.size() >= kOutBufferSize) FlushBuffer();
}

void StdoutWriteBytes(std::string_view bytes) {
  if (io.capture != nullptr) {
    io.capture->append(bytes);
    return;
  }
  io.out.append(bytes);
  if (io.out.size() >= kOutBufferSize) FlushBuffer();
}

void WriteTextIn(OutputEncoding encoding) { io.text_encoding = encoding; }

OutputEncoding LocaleOutputEncoding() { return terminal_os::LocaleEncoding(); }

bool StdoutIsTerminal() {
  return io.capture != nullptr ? io.capture_as_terminal : terminal_os::OutputIsTerminal();
}

OutputEncoding TerminalEncoding() {
  if (io.capture != nullptr || io.feed != nullptr) return OutputEncoding::kUtf8;
  return terminal_os::ScreenEncoding();
}

void SetRepaintOnContinue(void (*repaint)()) { terminal_os::SetRepaint(repaint); }

void StdoutControl(std::string_view sequence) {
  if (CapturedControl(sequence)) return;
  terminal_os::WriteControl(sequence);
}

void ScreenClear() {
  if (CapturedControl(kClearSequence)) return;
  terminal_os::ClearScreen();
}

void ScreenPlaceCursor(int column, int line) {
  if (CapturedControl(PlaceSequence(column, line))) return;
  terminal_os::PlaceCursor(column, line);
}

void StdoutFlush() {
  if (io.capture == nullptr) FlushBuffer();
}

void StdoutFlushQuiet() {
  if (io.capture != nullptr || io.out.empty()) return;
  std::string pending;
  pending.swap(io.out);
  terminal_os::WriteQuiet(pending);
}

void StdoutWriteDirect(std::string_view cp865) {
  if (Captured(cp865)) return;
  terminal_os::WriteQuiet(cp865);
}

void CaptureStdoutForTesting(std::string* sink, bool as_terminal) {
  io.capture = sink;
  io.capture_as_terminal = sink != nullptr && as_terminal;
}

void WriteStopReport(const ProgramStop& stop) {
  if (!stop.run_error) return;
  StdoutFlushQuiet();
  StdoutWriteDirect(RunErrorReport(stop) + "\r\n");
  // Behind the report, for a failed file operation: which file and why, on standard error
  // (unbuffered; a failure there is ignored as well).
  if (!stop.file.empty())
    ErrorLine("vamrokonv: " + FileErrorText(stop.file, stop.exit_code, stop.system_error));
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
  const int r = terminal_os::ReadInput(io.in, timeout_ms);
  if (r <= 0 || io.in.empty()) {
    io.in.clear();
    return r == -2 ? -2 : -1;
  }
  return static_cast<unsigned char>(io.in[io.in_pos++]);
}

void StdinUnread(int byte) {
  if (byte < 0) return;
  if (io.in_pos > 0) {
    io.in[--io.in_pos] = static_cast<char>(byte);
  } else {
    io.in.insert(io.in.begin(), static_cast<char>(byte));
  }
}

bool StdinHasKeyEvents() { return io.feed == nullptr && terminal_os::InputHasKeyEvents(); }

ConsoleKeyEvent StdinReadKeyEvent() { return terminal_os::ReadKeyEvent(); }

RawModeGuard::RawModeGuard() : active_(io.feed == nullptr && terminal_os::EnterRawMode()) {}

RawModeGuard::~RawModeGuard() {
  if (active_) RestoreTerminal();
}

LineModeGuard::LineModeGuard() : active_(io.feed == nullptr && terminal_os::EnterLineMode()) {}

LineModeGuard::~LineModeGuard() {
  if (active_) RestoreTerminal();
}

KeyModeGuard::KeyModeGuard() : active_(io.feed == nullptr && terminal_os::EnterKeyMode()) {}

KeyModeGuard::~KeyModeGuard() {
  if (active_) RestoreTerminal();
}

bool LineEditedByProgram() {
  const bool out_terminal =
      io.capture != nullptr ? io.capture_as_terminal : terminal_os::OutputIsTerminal();
  if (!StdinIsTerminal() || !out_terminal) return false;
  return io.feed != nullptr || !terminal_os::LineInputHasEditing();
}

void RestoreTerminal() { terminal_os::RestoreMode(); }

void CaptureStderrForTesting(std::string* sink) { io.error_capture = sink; }

void ErrorLine(std::string_view cp865) {
  if (io.error_capture != nullptr) {
    AppendCp865In(*io.error_capture, cp865, io.text_encoding, false);
    *io.error_capture += '\n';
    return;
  }
  const bool terminal = terminal_os::ErrorIsTerminal();
  if (AsItWas(terminal)) return terminal_os::WriteErrorLine(cp865);
  std::string bytes;
  AppendCp865In(bytes, cp865, io.text_encoding, terminal);
  bytes += '\n';
  terminal_os::WriteErrorBytes(bytes);
}

}  // namespace vamro
