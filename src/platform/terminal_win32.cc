// Standard input and output on Windows. A console is driven through the console API: text as
// UTF-16, the cursor placed and the screen blanked by the console calls, keys as key events.
// Redirected streams are raw bytes through ReadFile and WriteFile, never the C run-time's
// text mode (which would turn CR LF into LF and stop at Ctrl-Z).
#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/console_control.h"
#include "platform/console_screen.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/terminal.h"
#include "platform/terminal_os.h"
#include "util/charset.h"
#include "util/utf16.h"

namespace vamro {
namespace {

constexpr DWORD kInChunk = 4096;
constexpr DWORD kWriteChunk = 64 * 1024;
// Every wait looks at the break flag at least this often: the control handler runs on a
// thread of its own and can only set the flag.
constexpr DWORD kBreakPollMs = 50;
// ENABLE_VIRTUAL_TERMINAL_INPUT: keys arrive as escape sequences (older headers lack it).
constexpr DWORD kVirtualTerminalInput = 0x0200;

struct ConsoleState {
  HANDLE in = INVALID_HANDLE_VALUE;
  HANDLE out = INVALID_HANDLE_VALUE;
  bool in_console = false;  // GetConsoleMode succeeds (NUL is a character device, no console)
  bool out_console = false;
  bool in_pipe = false;  // standard input is a pipe: waits are polled, so none is endless
  DWORD start_in_mode = 0;
  bool mode_changed = false;
  WORD start_attributes = 7;
  ConsoleKeyEvent repeated{};  // a key event whose repeat count is not used up
  WORD repeats_left = 0;
} io;

bool IsConsole(HANDLE h, DWORD* mode) {
  DWORD m = 0;
  if (h == nullptr || h == INVALID_HANDLE_VALUE || !GetConsoleMode(h, &m)) return false;
  if (mode != nullptr) *mode = m;
  return true;
}

// Writes bytes to a redirected output; `written` counts what went out. Returns 0 or the
// system's error code.
DWORD WriteFileBytes(std::string_view bytes, std::size_t& written) {
  written = 0;
  while (written < bytes.size()) {
    const std::size_t left = bytes.size() - written;
    const DWORD size = left < kWriteChunk ? static_cast<DWORD>(left) : kWriteChunk;
    DWORD put = 0;
    if (!WriteFile(io.out, bytes.data() + written, size, &put, nullptr)) return GetLastError();
    if (put == 0) return ERROR_DISK_FULL;  // no byte taken: no room
    written += put;
  }
  return 0;
}

// Writes code page 865 text to the console as UTF-16, whatever the console's code page.
// Control bytes other than BEL, BS, TAB, LF and CR are shown as their glyphs.
DWORD WriteConsoleText(std::string_view cp865) {
  std::string utf8;
  AppendCp865ForTerminal(utf8, cp865);
  const std::u16string wide = Utf8ToUtf16(utf8);
  std::size_t done = 0;
  while (done < wide.size()) {
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
    DWORD put = 0;
    if (!WriteConsoleW(io.out, reinterpret_cast<const wchar_t*>(wide.data() + done), size, &put,
                       nullptr))
      return GetLastError();
    if (put == 0) return ERROR_WRITE_FAULT;
    done += put;
  }
  return 0;
}

void RestoreAtExit() { RestoreTerminal(); }

// The console's visible window, in buffer coordinates.
bool ConsoleWindow(SMALL_RECT& window) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(io.out, &info)) return false;
  window = info.srWindow;
  return true;
}

// The console calls of the screen clear, on standard output's screen buffer.
class Win32Screen : public ConsoleScreen {
 public:
  bool Geometry(ConsoleGeometry& g) override {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(io.out, &info)) return false;
    g = {info.dwSize.X,        info.dwSize.Y,         info.srWindow.Left,
         info.srWindow.Top,    info.srWindow.Right,   info.srWindow.Bottom};
    return true;
  }
  void FillCharacters(char16_t c, std::uint32_t cells, int x, int y) override {
    DWORD done = 0;
    FillConsoleOutputCharacterW(io.out, static_cast<wchar_t>(c), cells, At(x, y), &done);
  }
  void FillAttributes(std::uint16_t attribute, std::uint32_t cells, int x, int y) override {
    DWORD done = 0;
    FillConsoleOutputAttribute(io.out, attribute, cells, At(x, y), &done);
  }
  void SetTextAttribute(std::uint16_t attribute) override {
    SetConsoleTextAttribute(io.out, attribute);
  }
  void SetCursor(int x, int y) override { SetConsoleCursorPosition(io.out, At(x, y)); }

 private:
  static COORD At(int x, int y) { return COORD{static_cast<SHORT>(x), static_cast<SHORT>(y)}; }
};

// Ends a wait: the program stops when a break has been asked for.
void PollBreak() { CheckBreak(); }

// The console's input ended or failed while a key or line was awaited: a break noticed
// just after is still reported as one (the handler's thread may not have run yet).
[[noreturn]] void ConsoleInputEnded() {
  for (int i = 0; i < 4 && !BreakRequested(); ++i) Sleep(10);
  Halt(kExitBreak);
}

// One ReadConsoleW of a typed line, on a thread of its own: a console that goes on waiting
// for Enter after Ctrl-C (Wine's does; Windows ends the read) cannot keep a break waiting.
// The thread owns the record once the caller has stopped waiting for it.
struct LineRead {
  HANDLE in = INVALID_HANDLE_VALUE;
  wchar_t text[kInChunk];
  DWORD got = 0;
  BOOL ok = FALSE;
  DWORD error = 0;
  volatile LONG abandoned = 0;
};

DWORD WINAPI ReadLineThread(void* arg) {
  auto* read = static_cast<LineRead*>(arg);
  read->ok = ReadConsoleW(read->in, read->text, kInChunk, &read->got, nullptr);
  read->error = read->ok ? 0 : GetLastError();
  // Whoever comes second frees the record.
  if (InterlockedExchange(&read->abandoned, 1) != 0) delete read;
  return 0;
}

// Reads the next typed line from the console (in line mode) as UTF-8 into `chunk`. Returns
// false at the end of input.
bool ReadConsoleLine(std::string& chunk) {
  for (;;) {
    PollBreak();
    auto* read = new LineRead;
    read->in = io.in;
    const HANDLE thread = CreateThread(nullptr, 0, ReadLineThread, read, 0, nullptr);
    if (thread == nullptr) {
      ReadLineThread(read);  // no thread to be had: the read waits here
      InterlockedExchange(&read->abandoned, 0);
    } else {
      while (WaitForSingleObject(thread, kBreakPollMs) == WAIT_TIMEOUT) {
        if (!BreakRequested()) continue;
        CloseHandle(thread);
        if (InterlockedExchange(&read->abandoned, 1) != 0) delete read;
        Halt(kExitBreak);
      }
      CloseHandle(thread);
    }
    const bool ok = read->ok != FALSE;
    const DWORD error = read->error;
    const DWORD got = read->got;
    chunk =
        ok ? Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(read->text), got))
           : std::string();
    delete read;
    // Ctrl-C ends the read empty or aborted; the control handler's thread may set the flag
    // a moment later.
    if (!ok || got == 0) {
      for (int i = 0; i < 5 && !BreakRequested(); ++i) Sleep(10);
    }
    CheckBreak();
    if (!ok) {
      if (error == ERROR_OPERATION_ABORTED) continue;
      return false;
    }
    // The console ends a typed line with CR LF; a terminal's line mode gives LF alone, and a
    // CR is an Enter taken ahead in raw mode.
    for (std::size_t at; (at = chunk.find("\r\n")) != std::string::npos;) chunk.erase(at, 1);
    if (!chunk.empty()) return true;
  }
}

// Reads raw bytes from a redirected standard input into `chunk`. Returns 1 with bytes, 0 at
// the end of input, -2 when `timeout_ms` (>= 0) passed first.
int ReadRedirected(std::string& chunk, int timeout_ms) {
  DWORD waited = 0;
  DWORD pause = 1;
  for (;;) {
    CheckBreak();
    DWORD available = 0;
    bool ready = true;
    if (io.in_pipe) {
      if (PeekNamedPipe(io.in, nullptr, 0, nullptr, &available, nullptr)) {
        ready = available > 0;
      } else if (GetLastError() == ERROR_BROKEN_PIPE) {
        return 0;  // the writer has closed its end
      }            // any other failure: the read below reports it
    }
    if (!ready) {
      if (timeout_ms >= 0 && waited >= static_cast<DWORD>(timeout_ms)) return -2;
      Sleep(pause);
      waited += pause;
      if (pause < 10) ++pause;
      continue;
    }
    char bytes[kInChunk];
    const DWORD want = available > 0 && available < kInChunk ? available : kInChunk;
    DWORD got = 0;
    if (!ReadFile(io.in, bytes, want, &got, nullptr)) {
      const DWORD error = GetLastError();
      if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
      CheckBreak();
      RunError(DosErrorFromWin32(error));
    }
    if (got == 0) return 0;
    chunk.assign(bytes, got);
    return 1;
  }
}

}  // namespace

namespace terminal_os {

void Init() {
  io.in = GetStdHandle(STD_INPUT_HANDLE);
  io.out = GetStdHandle(STD_OUTPUT_HANDLE);
  io.in_console = IsConsole(io.in, &io.start_in_mode);
  io.out_console = IsConsole(io.out, nullptr);
  io.in_pipe = !io.in_console && io.in != nullptr && io.in != INVALID_HANDLE_VALUE &&
               GetFileType(io.in) == FILE_TYPE_PIPE;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (io.out_console && GetConsoleScreenBufferInfo(io.out, &info))
    io.start_attributes = info.wAttributes;
  if (io.in_console) std::atexit(RestoreAtExit);  // last resort; every stop restores on its own
}

bool InputIsTerminal() { return io.in_console; }
bool OutputIsTerminal() { return io.out_console; }

void WriteText(std::string_view cp865) {
  if (const DWORD error = WriteConsoleText(cp865)) OutputFailed(static_cast<int>(error));
  CheckBreak();
}

int WriteBytes(std::string_view bytes, std::size_t& written) {
  return static_cast<int>(WriteFileBytes(bytes, written));
}

// The run-time error report (which is written on its own), or the end of the session when
// the console has gone.
void OutputFailed(int error) {
  CheckBreak();
  const auto code = static_cast<DWORD>(error);
  const OutputFault fault =
      code == ERROR_BROKEN_PIPE || code == ERROR_NO_DATA ? OutputFault::kBrokenPipe
      : code == ERROR_INVALID_HANDLE                     ? OutputFault::kClosed
                                                         : OutputFault::kFailed;
  RunOutputError(DosErrorFromWin32(code, /*writing=*/true), fault, error);
}

void WriteQuiet(std::string_view cp865) {
  if (io.out_console) {
    WriteConsoleText(cp865);
  } else {
    std::size_t written;
    WriteFileBytes(cp865, written);
  }
}

// A console is controlled through its own calls (ClearScreen, PlaceCursor), never by
// sequences, which an older console would show as text.
void WriteControl(std::string_view) {}

void ClearScreen() {
  if (!io.out_console) return;
  Win32Screen screen;
  ClearConsoleWindow(screen, io.start_attributes);
}

void PlaceCursor(int column, int line) {
  if (!io.out_console) return;
  SMALL_RECT window;
  if (!ConsoleWindow(window)) return;
  SetConsoleCursorPosition(io.out, COORD{static_cast<SHORT>(window.Left + column - 1),
                                         static_cast<SHORT>(window.Top + line - 1)});
}

int ReadInput(std::string& chunk, int timeout_ms) {
  if (io.in_console) {
    // Bytes from a console are its typed lines (keys come as events): the wait for the rest
    // of an escape sequence finds none.
    if (timeout_ms >= 0) return -2;
    return ReadConsoleLine(chunk) ? 1 : 0;
  }
  return ReadRedirected(chunk, timeout_ms);
}

bool InputHasKeyEvents() { return io.in_console; }

ConsoleKeyEvent ReadKeyEvent() {
  if (io.repeats_left > 0) {
    --io.repeats_left;
    return io.repeated;
  }
  // Processed input is off (the raw mode), so Ctrl-C comes as a key event; a console that
  // still signals it, and Ctrl-Break, which is always signalled, are kept by the control
  // handler as a key while this wait lasts.
  KeyWait waiting;
  for (;;) {
    PollBreak();
    ConsoleKeyEvent control;
    if (TakeControlKey(control)) return control;
    const DWORD r = WaitForSingleObject(io.in, kBreakPollMs);
    if (r == WAIT_TIMEOUT) continue;
    if (r != WAIT_OBJECT_0) ConsoleInputEnded();
    INPUT_RECORD record;
    DWORD got = 0;
    if (!ReadConsoleInputW(io.in, &record, 1, &got)) ConsoleInputEnded();
    if (got == 0 || record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    ConsoleKeyEvent event;
    event.virtual_key = key.wVirtualKeyCode;
    event.scan_code = key.wVirtualScanCode;
    event.character = static_cast<char16_t>(key.uChar.UnicodeChar);
    event.control_state = key.dwControlKeyState;
    if (key.wRepeatCount > 1) {
      io.repeated = event;
      io.repeats_left = static_cast<WORD>(key.wRepeatCount - 1);
    }
    return event;
  }
}

bool EnterRawMode() {
  if (!io.in_console) return false;
  DWORD mode = 0;
  if (!GetConsoleMode(io.in, &mode)) return false;
  // No line editing, no echo, Ctrl-C as the key code 3, keys as events and not as escape
  // sequences, no mouse or window events.
  const DWORD raw = (mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                                ENABLE_PROCESSED_INPUT | ENABLE_MOUSE_INPUT |
                                                ENABLE_WINDOW_INPUT | kVirtualTerminalInput));
  SetConsoleMode(io.in, raw);
  io.mode_changed = true;
  return true;
}

bool EnterLineMode() {
  if (!io.in_console) return false;
  DWORD mode = 0;
  if (!GetConsoleMode(io.in, &mode)) return false;
  // The console's line editing with echo; Ctrl-C is a break. Without VT input, so that the
  // cursor keys edit the line instead of typing their escape sequences into it.
  const DWORD line = (mode | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT) &
                     ~static_cast<DWORD>(kVirtualTerminalInput);
  if (line == mode) return false;
  SetConsoleMode(io.in, line);
  io.mode_changed = true;
  return true;
}

// The console's line input edits the line itself; the program never needs a key mode.
bool EnterKeyMode() { return false; }
bool LineInputHasEditing() { return true; }

void RestoreMode() {
  if (!io.in_console || !io.mode_changed) return;
  SetConsoleMode(io.in, io.start_in_mode);
  io.mode_changed = false;
}

void WriteErrorLine(std::string_view cp865) {
  const HANDLE handle = ::GetStdHandle(STD_ERROR_HANDLE);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return;
  DWORD mode = 0;
  if (::GetConsoleMode(handle, &mode)) {
    // A console shows UTF-16, whatever its code page.
    const std::u16string wide = Cp865ToUtf16(std::string(cp865) + "\r\n");
    DWORD written = 0;
    ::WriteConsoleW(handle, reinterpret_cast<const wchar_t*>(wide.data()),
                    static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  WriteErrorBytes(std::string(cp865) + "\n");
}

void WriteErrorBytes(std::string_view bytes) {
  const HANDLE handle = ::GetStdHandle(STD_ERROR_HANDLE);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return;
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written,
                     nullptr) ||
        written == 0) {
      return;
    }
    done += written;
  }
}

bool ErrorIsTerminal() {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

// A console is written in UTF-16 whatever the locale; redirected text is UTF-8.
OutputEncoding LocaleEncoding() { return OutputEncoding::kUtf8; }

// The console shows UTF-16 whatever the locale, and the keys come as events.
OutputEncoding ScreenEncoding() { return OutputEncoding::kUtf8; }

// A Windows console keeps its screen while nothing runs: no stop, no repaint.
void SetRepaint(void (*)()) {}

}  // namespace terminal_os
}  // namespace vamro
