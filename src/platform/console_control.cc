/*
 * Passes Ctrl-C and Ctrl-Break from the control handler's thread to a key wait through two
 * atomics, and maps event numbers to actions and key presses.
 */
#include "platform/console_control.h"

#include <atomic>

namespace vamro {
namespace {

// Shared with the control handler's thread.
std::atomic<bool> awaiting_key{false};
// There is one slot, not a queue: a second event before TakeControlKey replaces the first.
std::atomic<int> kept_event{-1};  // the control event kept as a key, -1 for none

}  // namespace

KeyWait::KeyWait() { awaiting_key = true; }
KeyWait::~KeyWait() { awaiting_key = false; }

bool KeyAwaited() { return awaiting_key; }

void KeepControlKey(unsigned event) { kept_event = static_cast<int>(event); }

bool TakeControlKey(ConsoleKeyEvent& key) {
  // Reading and clearing in one step keeps an event that the handler stores at the same moment
  // from being wiped unseen.
  const int event = kept_event.exchange(-1);
  if (event < 0) return false;
  key = ControlKeyEvent(static_cast<unsigned>(event));
  return true;
}

ControlAction ConsoleControlAction(unsigned event, bool at_key_wait) {
  switch (event) {
    case kCtrlCEvent:
    case kCtrlBreakEvent: return at_key_wait ? ControlAction::kKey : ControlAction::kBreak;
    case kCtrlCloseEvent:
    case kCtrlLogoffEvent:
    case kCtrlShutdownEvent: return ControlAction::kEndSession;
    default: return ControlAction::kPass;
  }
}

ConsoleKeyEvent ControlKeyEvent(unsigned event) {
  ConsoleKeyEvent key;
  key.control_state = kLeftCtrlPressed;
  if (event == kCtrlBreakEvent) {
    key.virtual_key = 0x03;  // VK_CANCEL: the Break key with Ctrl
    key.scan_code = 0x46;
  } else {
    key.virtual_key = 'C';
    key.scan_code = 0x2E;
    key.character = 3;
  }
  return key;
}

}  // namespace vamro
