// What a POSIX terminal does through bytes: screen control as ANSI sequences, keys as bytes.
#include "platform/runtime.h"
#include "platform/terminal.h"

#include <string>

namespace vamro {

void ScreenClear() {
  // Normal attribute, erase the display, cursor home.
  StdoutControl("\x1b[0m\x1b[2J\x1b[H");
}

void ScreenPlaceCursor(int column, int line) {
  StdoutControl("\x1b[" + std::to_string(line) + ";" + std::to_string(column) + "H");
}

bool StdinHasKeyEvents() { return false; }

// Keys never come as events here; a caller that asks anyway finds the input ended.
ConsoleKeyEvent StdinReadKeyEvent() { Halt(kExitBreak); }

}  // namespace vamro
