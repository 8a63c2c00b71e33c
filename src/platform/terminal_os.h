// The operating system's side of the standard streams (terminal.h, error_output.h), one
// implementation per system (terminal_posix.cc, terminal_win32.cc). The shared side
// (terminal.cc) keeps the buffering of redirected output, the test capture, the fed input and
// the read-ahead; these calls only reach the real descriptors, the terminal and its modes.
#ifndef VAMRO_PLATFORM_TERMINAL_OS_H_
#define VAMRO_PLATFORM_TERMINAL_OS_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/terminal.h"
#include "util/output_encoding.h"

namespace vamro::terminal_os {

// Decides once whether standard input and output are terminals and saves the input's mode.
void Init();
bool InputIsTerminal();
bool OutputIsTerminal();

// Text to the terminal (standard output is one), shown whatever its encoding; a failure stops
// the program, as a break noticed meanwhile does (exit code 255).
void WriteText(std::string_view cp865);
// Bytes to a redirected standard output. `written` counts what went out, up to date also
// when a break noticed while waiting stops the program. Returns 0 or the system's error.
int WriteBytes(std::string_view bytes, std::size_t& written);
// A write to standard output failed with `error`: the run-time error report, or the end of
// the session when the terminal has gone.
[[noreturn]] void OutputFailed(int error);
// On the way out: text to the terminal, or its bytes to a redirected output; errors are
// ignored and nothing stops the program.
void WriteQuiet(std::string_view cp865);
// An ANSI control sequence, where the terminal is driven by them (POSIX).
void WriteControl(std::string_view sequence);
// The screen of a real terminal: blanked in its normal attribute with the cursor at the top
// left, and the cursor placed at (column, line), counted from 1.
void ClearScreen();
void PlaceCursor(int column, int line);

// Reads what standard input has into `chunk` (at a terminal in line mode: the typed line).
// Returns 1 with bytes, 0 at the end of input, -2 when `timeout_ms` (>= 0) passed first. A
// break while waiting stops the program (exit code 255); a read error stops it with the
// run-time error report.
int ReadInput(std::string& chunk, int timeout_ms);
// Keys come as key events (a Windows console), and the next one.
bool InputHasKeyEvents();
ConsoleKeyEvent ReadKeyEvent();

// The guards' modes. Each gives true when it changed the terminal's mode, which
// RestoreTerminal then puts back.
bool EnterRawMode();
bool EnterLineMode();
bool EnterKeyMode();
// The system's line input edits with the cursor keys (a Windows console).
bool LineInputHasEditing();
void RestoreMode();

// Writes a line of standard error: the text and a line end, shown as text on a terminal.
void WriteErrorLine(std::string_view cp865);
// Writes bytes to standard error as they are; a failure is ignored.
void WriteErrorBytes(std::string_view bytes);
// Standard error is a terminal (a console on Windows).
bool ErrorIsTerminal();

// The encoding of the user's locale (LC_ALL, LC_CTYPE, LANG), for text that is not shown
// through the console's own calls.
OutputEncoding LocaleEncoding();
// The encoding of the terminal's text (what WriteText writes and typed keys are in): the
// locale's, taken once by Init. UTF-8 where the console takes text of its own (Windows).
OutputEncoding ScreenEncoding();

// `repaint` is called when the program is continued after a stop (SIGCONT) and then waits for
// input: the screen has been written over meanwhile. Nothing where there is no job control.
void SetRepaint(void (*repaint)());

}  // namespace vamro::terminal_os

#endif  // VAMRO_PLATFORM_TERMINAL_OS_H_
