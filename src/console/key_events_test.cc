// Console key events (the Windows console's) to PC key codes: a pure translation, tested on
// every system.
#include "console/keys.h"

#include <gtest/gtest.h>

#include "platform/console_control.h"

namespace vamro {
namespace {

// AltGr is right Alt together with left Ctrl. DecodeKeyEvent knows it by that Ctrl, so kAlt must
// stay free of Ctrl for the Alt rows to reach the Alt scan codes.
constexpr std::uint32_t kNone = 0, kShift = kShiftPressed, kCtrl = kLeftCtrlPressed,
                        kAlt = kLeftAltPressed, kAltGr = kRightAltPressed | kLeftCtrlPressed;

// The rows follow the order of choice in DecodeKeyEvent: function keys go by virtual key, then
// events without a character, then Shift-Tab and Alt with a letter or digit, and what remains is
// converted to code page 865. An earlier choice hides the later ones, so moving one can change the
// result of a row that seems unrelated.
TEST(DecodeKeyEvent, MapsKeyEventsToPcCodes) {
  const struct {
    const char* name;
    // DecodeKeyEvent does not read the event's scan code; results come from its own tables. For F1
    // the two agree (0x3B is 59), but F11 arrives with 0x57, which is 87, and must give 133.
    std::uint16_t virtual_key, scan_code;
    // Zero sends the event to the virtual key table. Half of a surrogate pair is not zero but has
    // no code page 865 byte by itself, so it is dropped.
    char16_t character;
    // Shift, Alt and Ctrl add 1, 2 and 4 to a modifier that starts at 1. Ctrl with F1 gives 5,
    // which selects the base 94, and F1 adds 0 to it. kEnhancedKey takes no part, so both Up keys
    // give 72.
    std::uint32_t state;
    KeyStatus status;
    // A key has either a code or a scan code, except Ctrl-Break, where both are 0 and only the
    // status tells it from a dropped event.
    int code, scan;
  } kCases[] = {
      {"letter", 'A', 0x1E, u'a', kNone, KeyStatus::kKey, 'a', 0},
      {"shifted letter", 'A', 0x1E, u'A', kShift, KeyStatus::kKey, 'A', 0},
      {"enter", 0x0D, 0x1C, u'\r', kNone, KeyStatus::kKey, 13, 0},
      {"backspace", 0x08, 0x0E, u'\b', kNone, KeyStatus::kKey, 8, 0},
      {"escape", 0x1B, 0x01, u'\x1b', kNone, KeyStatus::kKey, 27, 0},
      {"ctrl-c is the code 3", 'C', 0x2E, u'\x03', kCtrl, KeyStatus::kKey, 3, 0},
      {"ae", 0xDE, 0x28, u'\u00E6', kNone, KeyStatus::kKey, 0x91, 0},
      {"AE", 0xDE, 0x28, u'\u00C6', kShift, KeyStatus::kKey, 0x92, 0},
      {"o slash", 0xC0, 0x27, u'\u00F8', kNone, KeyStatus::kKey, 0x9B, 0},
      {"a ring", 0xDD, 0x1A, u'\u00E5', kNone, KeyStatus::kKey, 0x86, 0},
      {"euro cp865 lacks", 'E', 0x12, u'\u20AC', kAltGr, KeyStatus::kDropped, 0, 0},
      {"AltGr types a character", '2', 0x03, u'@', kAltGr, KeyStatus::kKey, '@', 0},
      {"F1", 0x70, 0x3B, 0, kNone, KeyStatus::kKey, 0, 59},
      {"F10", 0x79, 0x44, 0, kNone, KeyStatus::kKey, 0, 68},
      {"F11", 0x7A, 0x57, 0, kNone, KeyStatus::kKey, 0, 133},
      {"F12", 0x7B, 0x58, 0, kNone, KeyStatus::kKey, 0, 134},
      {"shift F1", 0x70, 0x3B, 0, kShift, KeyStatus::kKey, 0, 84},
      {"ctrl F1", 0x70, 0x3B, 0, kCtrl, KeyStatus::kKey, 0, 94},
      {"alt F1", 0x70, 0x3B, 0, kAlt, KeyStatus::kKey, 0, 104},
      {"up", 0x26, 0x48, 0, kEnhancedKey, KeyStatus::kKey, 0, 72},
      {"keypad up", 0x26, 0x48, 0, kNone, KeyStatus::kKey, 0, 72},
      {"down", 0x28, 0x50, 0, kNone, KeyStatus::kKey, 0, 80},
      {"left", 0x25, 0x4B, 0, kNone, KeyStatus::kKey, 0, 75},
      {"right", 0x27, 0x4D, 0, kNone, KeyStatus::kKey, 0, 77},
      {"home", 0x24, 0x47, 0, kNone, KeyStatus::kKey, 0, 71},
      {"end", 0x23, 0x4F, 0, kNone, KeyStatus::kKey, 0, 79},
      {"page up", 0x21, 0x49, 0, kNone, KeyStatus::kKey, 0, 73},
      {"page down", 0x22, 0x51, 0, kNone, KeyStatus::kKey, 0, 81},
      {"insert", 0x2D, 0x52, 0, kNone, KeyStatus::kKey, 0, 82},
      {"delete", 0x2E, 0x53, 0, kNone, KeyStatus::kKey, 0, 83},
      {"ctrl left", 0x25, 0x4B, 0, kCtrl, KeyStatus::kKey, 0, 115},
      {"alt up", 0x26, 0x48, 0, kAlt, KeyStatus::kKey, 0, 152},
      {"keypad 7 with num lock", 0x67, 0x47, u'7', kNone, KeyStatus::kKey, '7', 0},
      {"alt a", 'A', 0x1E, u'a', kAlt, KeyStatus::kKey, 0, 30},
      {"alt Z", 'Z', 0x2C, u'Z', kAlt | kShift, KeyStatus::kKey, 0, 44},
      {"alt 1", '1', 0x02, u'1', kAlt, KeyStatus::kKey, 0, 120},
      {"shift tab", 0x09, 0x0F, u'\t', kShift, KeyStatus::kKey, 0, 15},
      {"tab", 0x09, 0x0F, u'\t', kNone, KeyStatus::kKey, 9, 0},
      {"ctrl-break", 0x03, 0x46, 0, kCtrl, KeyStatus::kKey, 0, 0},
      {"shift alone", 0x10, 0x2A, 0, kShift, KeyStatus::kDropped, 0, 0},
      {"ctrl alone", 0x11, 0x1D, 0, kCtrl, KeyStatus::kDropped, 0, 0},
      {"a surrogate half", 0, 0, u'\xD83D', kNone, KeyStatus::kDropped, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ConsoleKeyEvent event;
    event.virtual_key = c.virtual_key;
    event.scan_code = c.scan_code;
    event.character = c.character;
    event.control_state = c.state;
    const DecodedKey key = DecodeKeyEvent(event);
    EXPECT_EQ(key.status, c.status);
    // A dropped event delivers no key, so its code and scan columns are only placeholders.
    if (c.status != KeyStatus::kKey) continue;
    EXPECT_EQ(key.code, c.code);
    EXPECT_EQ(key.scan, c.scan);
  }
}

TEST(ConsoleControl, CtrlCAndCtrlBreakAreKey3AtAKeyWaitAndABreakElsewhere) {
  static const struct {
    const char* name;
    unsigned event;
    // Decides between a key and a break for Ctrl-C and Ctrl-Break. Closing the window is listed
    // with both values because it must end the session either way.
    bool key_awaited;
    ControlAction action;
  } kCases[] = {
      {"Ctrl-C at a key wait", kCtrlCEvent, true, ControlAction::kKey},
      {"Ctrl-Break at a key wait", kCtrlBreakEvent, true, ControlAction::kKey},
      {"Ctrl-C during line input or output", kCtrlCEvent, false, ControlAction::kBreak},
      {"Ctrl-Break during line input or output", kCtrlBreakEvent, false, ControlAction::kBreak},
      {"closing the window at a key wait", kCtrlCloseEvent, true, ControlAction::kEndSession},
      {"closing the window", kCtrlCloseEvent, false, ControlAction::kEndSession},
      {"log off", kCtrlLogoffEvent, true, ControlAction::kEndSession},
      {"shut down", kCtrlShutdownEvent, false, ControlAction::kEndSession},
      {"an unknown event", 3, true, ControlAction::kPass},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ConsoleControlAction(c.event, c.key_awaited), c.action);
  }
  // The key that stands for each: Ctrl-C is the code 3; Ctrl-Break is code 0 with scan code 0,
  // which GetKey returns as 3 with no scan code kept.
  const DecodedKey ctrl_c = DecodeKeyEvent(ControlKeyEvent(kCtrlCEvent));
  EXPECT_EQ(ctrl_c.status, KeyStatus::kKey);
  EXPECT_EQ(ctrl_c.code, 3);
  EXPECT_EQ(ctrl_c.scan, 0);
  const DecodedKey ctrl_break = DecodeKeyEvent(ControlKeyEvent(kCtrlBreakEvent));
  // The status matters as much as the zeros: GetKey's event loop passes over everything that is
  // not kKey, and would go on waiting after a Ctrl-Break reported as dropped.
  EXPECT_EQ(ctrl_break.status, KeyStatus::kKey);
  EXPECT_EQ(ctrl_break.code, 0);
  // A PendingScanCode of 0 means that none is waiting, so this scan code could not be handed over
  // by a second call; DeliverKey returns 3 at once instead.
  EXPECT_EQ(ctrl_break.scan, 0);
}

}  // namespace
}  // namespace vamro
