// Standard input and output over descriptors 0 and 1: whether each is a terminal (decided
// once), the output sink, raw byte input, and the raw-mode guard.
#ifndef VAMRO_PLATFORM_TERMINAL_H_
#define VAMRO_PLATFORM_TERMINAL_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime.h"
#include "util/output_encoding.h"

namespace vamro {

// The line end of text meant for the system's other tools (a pipe into cut, a log): LF on
// POSIX, CR LF on Windows.
#ifdef _WIN32
inline constexpr std::string_view kSystemLineEnd = "\r\n";
#else
inline constexpr std::string_view kSystemLineEnd = "\n";
#endif

// Decides once whether standard input and output are terminals and saves the terminal mode.
void InitStdio();
bool StdinIsTerminal();

// Output sink. Text is code page 865: transcoded to UTF-8 on a terminal, untouched when
// redirected. On a terminal every call is flushed at its end; redirected output is buffered
// and kept in order. A failed write stops the program with run-time error 101 (or the
// error's own number); a break, or a terminal that has been hung up, stops it with exit code
// 255. Output that waits (a full pipe, a stopped terminal) never keeps a break waiting.
void StdoutWrite(std::string_view cp865);
// Bytes to standard output as they are, never transcoded (file contents), buffered as
// redirected output is; errors as StdoutWrite.
void StdoutWriteBytes(std::string_view bytes);
// From this call on, the text of StdoutWrite and ErrorLine is written in `encoding`, to a
// terminal, a pipe and a file alike (a Windows console still shows it as UTF-16): the command
// line's texts follow the locale. Without it (the interactive program), redirected text keeps
// its code page 865 bytes.
void WriteTextIn(OutputEncoding encoding);
// The encoding of the user's locale: UTF-8 under a UTF-8 locale and where the locale says
// nothing (C, POSIX); ISO-8859-1 or -15 under such a locale. Always UTF-8 on Windows.
OutputEncoding LocaleOutputEncoding();
// True when standard output is a terminal (a test's capture as a terminal counts).
bool StdoutIsTerminal();
// The encoding of the terminal's text and keys: the locale's (UTF-8, ISO-8859-1 or -15) on a
// POSIX terminal; UTF-8 for a test's feed or capture as a terminal, and on Windows.
OutputEncoding TerminalEncoding();
// `repaint` paints the whole screen again; it is called when the program has been continued
// after a stop (SIGCONT, as `fg` sends it), before it next waits for input, since the shell
// wrote over the screen meanwhile.
void SetRepaintOnContinue(void (*repaint)());
// Screen control (ANSI sequences); written only when standard output is a terminal.
void StdoutControl(std::string_view sequence);
// The screen, only when standard output is a terminal (a console on Windows): clearing blanks
// it in the terminal's normal attribute and homes the cursor; placing moves the cursor to
// (column, line), both counted from 1. A test's capture as a terminal receives the ANSI
// sequences on every system.
void ScreenClear();
void ScreenPlaceCursor(int column, int line);
// Flushes buffered output; errors are checked.
void StdoutFlush();
// Flushes what it can, ignoring errors (used by every stop). After a break it writes only
// what the output takes without waiting; a signal while it waits ends it.
void StdoutFlushQuiet();
// Writes straight to descriptor 1, as StdoutFlushQuiet does: errors are ignored and nothing
// stops the program (the run-time error report, behind a quiet flush of the buffer).
void StdoutWriteDirect(std::string_view cp865);

// Test seam: while set, output goes to this string instead of descriptor 1, unbuffered: as if
// redirected (bytes untouched, no control sequences), or with `as_terminal` as a terminal
// would receive it (UTF-8 text and the control sequences).
void CaptureStdoutForTesting(std::string* sink, bool as_terminal = false);

// Writes what a stop leaves on the screen: for a run-time error the output still buffered,
// then its report and a line end, straight to standard output; every byte is attempted once
// and a failure is ignored (the output may be what failed, or a break may be waiting). A
// failed file operation adds one Danish line on standard error naming the file and the
// system's reason. Nothing for any other stop.
void WriteStopReport(const ProgramStop& stop);

// Reads one byte of standard input. Returns the byte, -1 at end of input (a hung-up terminal
// included), or -2 when `timeout_ms` >= 0 passed without a byte. A break while waiting stops
// the program (exit code 255); a read error stops it with the run-time error report.
int StdinReadByte(int timeout_ms = -1);
// Puts a byte back in front of the input (used after looking ahead in an escape sequence).
void StdinUnread(int byte);
// Test seam: while set, input comes from this text instead of descriptor 0 (as if
// redirected); its end is the end of input. With `as_terminal` the text is what a terminal
// delivers (UTF-8 keys and lines). The real terminal's mode is never touched.
void FeedStdinForTesting(const std::string* source, bool as_terminal = false);

// One key press as a console delivers it (the Windows console's key events).
struct ConsoleKeyEvent {
  std::uint16_t virtual_key = 0;
  std::uint16_t scan_code = 0;      // the keyboard's scan code
  char16_t character = 0;           // the character it types, 0 for none
  std::uint32_t control_state = 0;  // the modifier keys held, in the console's bits
};
// Bits of ConsoleKeyEvent::control_state (the Windows console's).
inline constexpr std::uint32_t kRightAltPressed = 0x0001, kLeftAltPressed = 0x0002,
                               kRightCtrlPressed = 0x0004, kLeftCtrlPressed = 0x0008,
                               kShiftPressed = 0x0010, kEnhancedKey = 0x0100;
// True when keys come as console key events (standard input is a Windows console) rather
// than as bytes (a POSIX terminal, redirected input, a test's text).
bool StdinHasKeyEvents();
// Waits for the next key press at the console. End of input ends the program (exit code
// 255), as a break during the wait does.
ConsoleKeyEvent StdinReadKeyEvent();

// While a guard below has changed the terminal's mode, a stop (Ctrl-Z, SIGTSTP) puts back
// the mode found at start before the program stops, and the guard's mode is taken again when
// the program is continued (SIGCONT, as `fg` sends it).

// Raw mode on the terminal for exactly the lifetime of the guard (nothing when standard input
// is not a terminal). The mode found at start is put back on every exit path.
class RawModeGuard {
 public:
  RawModeGuard();
  ~RawModeGuard();
  RawModeGuard(const RawModeGuard&) = delete;
  RawModeGuard& operator=(const RawModeGuard&) = delete;

 private:
  bool active_ = false;
};

// Line mode on the terminal for the lifetime of the guard: the system's line editing with
// echo, Enter ending the line and Ctrl-C a break, whatever mode the terminal was found in.
// Nothing is changed when the terminal is in such a mode already, or when standard input is
// not a terminal. The mode found at start is put back on every exit path.
class LineModeGuard {
 public:
  LineModeGuard();
  ~LineModeGuard();
  LineModeGuard(const LineModeGuard&) = delete;
  LineModeGuard& operator=(const LineModeGuard&) = delete;

 private:
  bool active_ = false;
};

// Key mode on the terminal for the lifetime of the guard, for a line the program edits
// itself: keys one by one without echo or the system's line editing, while the signal keys
// act as in line mode (Ctrl-C a break, Ctrl-Z a stop). Nothing when standard input is not a
// terminal. The mode found at start is put back on every exit path.
class KeyModeGuard {
 public:
  KeyModeGuard();
  ~KeyModeGuard();
  KeyModeGuard(const KeyModeGuard&) = delete;
  KeyModeGuard& operator=(const KeyModeGuard&) = delete;

 private:
  bool active_ = false;
};

// True when a typed line is edited by the program (KeyModeGuard and its own echo) rather than
// by the system: standard input and output are a terminal, and the terminal has no line
// editing that knows the cursor keys (a POSIX terminal's canonical mode has none; a Windows
// console's line input has). A test's fed input and capture count when both are a terminal.
bool LineEditedByProgram();

// Puts the terminal back in the mode in which the program found it, and a stop asked for
// meanwhile is followed (idempotent, never fails).
void RestoreTerminal();

}  // namespace vamro

#endif  // VAMRO_PLATFORM_TERMINAL_H_
