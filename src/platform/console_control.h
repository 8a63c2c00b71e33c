// What a console's control events (Windows: Ctrl-C, Ctrl-Break, closing the window) do to the
// program. Plain rules, so that they can be checked on every system.
#ifndef VAMRO_PLATFORM_CONSOLE_CONTROL_H_
#define VAMRO_PLATFORM_CONSOLE_CONTROL_H_

#include "platform/terminal.h"

namespace vamro {

// The console's event numbers (CTRL_C_EVENT and the rest).
inline constexpr unsigned kCtrlCEvent = 0, kCtrlBreakEvent = 1, kCtrlCloseEvent = 2,
                          kCtrlLogoffEvent = 5, kCtrlShutdownEvent = 6;

enum class ControlAction {
  kPass,        // not the program's: the next handler (or the system) takes it
  kBreak,       // a break: the program ends through the orderly stop
  kKey,         // a key for the key wait (ControlKeyEvent)
  kEndSession,  // the window closes or the session ends: a break, and the system ends us soon
};

// While a key is awaited, Ctrl-C and Ctrl-Break are keys that return code 3, as the PC's
// keyboard service gives them; during line input and output they are a break.
ControlAction ConsoleControlAction(unsigned event, bool key_awaited);

// The key press that stands for Ctrl-C or Ctrl-Break at a key wait.
ConsoleKeyEvent ControlKeyEvent(unsigned event);

// The key wait's side of the console's control handler, which runs on a thread of its own.
// While a KeyWait lives, KeyAwaited is true, and the handler keeps a Ctrl-C or Ctrl-Break for
// TakeControlKey instead of asking for a break.
class KeyWait {
 public:
  KeyWait();
  ~KeyWait();
  KeyWait(const KeyWait&) = delete;
  KeyWait& operator=(const KeyWait&) = delete;
};
bool KeyAwaited();
void KeepControlKey(unsigned event);
// The kept key, once: true when there was one.
bool TakeControlKey(ConsoleKeyEvent& key);

}  // namespace vamro

#endif  // VAMRO_PLATFORM_CONSOLE_CONTROL_H_
