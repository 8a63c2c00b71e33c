#include "console/keys.h"

#include <string>

#include "util/charset.h"

namespace vamro {
namespace {

enum Special { kUp, kDown, kRight, kLeft, kHome, kEnd, kPgUp, kPgDn, kIns, kDel, kF1 };
// kF1 + n for F(n+1), n = 0..11.

// PC scan codes: plain, Shift, Ctrl, Alt. Shift with a cursor key gives the plain code.
struct ScanRow {
  std::uint8_t plain, shift, ctrl, alt;
};
constexpr ScanRow kCursorScans[] = {
    {72, 72, 141, 152},  // Up
    {80, 80, 145, 160},  // Down
    {77, 77, 116, 157},  // Right
    {75, 75, 115, 155},  // Left
    {71, 71, 119, 151},  // Home
    {79, 79, 117, 159},  // End
    {73, 73, 132, 153},  // PgUp
    {81, 81, 118, 161},  // PgDn
    {82, 82, 146, 162},  // Ins
    {83, 83, 147, 163},  // Del
};

std::uint8_t ScanFor(int key, int modifier) {
  // xterm modifier parameter: 1 + (1 Shift | 2 Alt | 4 Ctrl | 8 Meta).
  const int bits = modifier > 1 ? modifier - 1 : 0;
  const bool alt = (bits & (2 | 8)) != 0, ctrl = (bits & 4) != 0, shift = (bits & 1) != 0;
  if (key < kF1) {
    const ScanRow& r = kCursorScans[key];
    return alt ? r.alt : ctrl ? r.ctrl : shift ? r.shift : r.plain;
  }
  const int f = key - kF1;  // 0..11
  if (f < 10) {
    const int base = alt ? 104 : ctrl ? 94 : shift ? 84 : 59;
    return static_cast<std::uint8_t>(base + f);
  }
  const int base = alt ? 139 : ctrl ? 137 : shift ? 135 : 133;
  return static_cast<std::uint8_t>(base + (f - 10));
}

// Scan codes of Alt with a letter (a..z) and with a digit (0..9).
constexpr std::uint8_t kAltLetter[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                         49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
constexpr std::uint8_t kAltDigit[10] = {129, 120, 121, 122, 123, 124, 125, 126, 127, 128};

DecodedKey Key(std::uint8_t code, std::size_t consumed) {
  return {KeyStatus::kKey, code, 0, consumed};
}
DecodedKey Extended(std::uint8_t scan, std::size_t consumed) {
  return {KeyStatus::kKey, 0, scan, consumed};
}
DecodedKey Dropped(std::size_t consumed) { return {KeyStatus::kDropped, 0, 0, consumed}; }
DecodedKey NeedMore() { return {}; }

int LetterKey(char c) {
  switch (c) {
    case 'A': return kUp;
    case 'B': return kDown;
    case 'C': return kRight;
    case 'D': return kLeft;
    case 'H': return kHome;
    case 'F': return kEnd;
    case 'P': return kF1;
    case 'Q': return kF1 + 1;
    case 'R': return kF1 + 2;
    case 'S': return kF1 + 3;
    default: return -1;
  }
}

// VT220 numbers of ESC [ n ~. 25..34 are Shift-F3..Shift-F10 on rxvt and the Linux console
// (whose Shift-F1 and Shift-F2 send 23 and 24, the same as F11 and F12).
int TildeKey(int n, bool& shifted) {
  shifted = false;
  switch (n) {
    case 1:
    case 7: return kHome;
    case 2: return kIns;
    case 3: return kDel;
    case 4:
    case 8: return kEnd;
    case 5: return kPgUp;
    case 6: return kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return kF1 + (n - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return kF1 + 5 + (n - 17);
    case 23: return kF1 + 10;
    case 24: return kF1 + 11;
    case 25:
    case 26: shifted = true; return kF1 + 2 + (n - 25);
    case 28:
    case 29: shifted = true; return kF1 + 4 + (n - 28);
    case 31:
    case 32:
    case 33:
    case 34: shifted = true; return kF1 + 6 + (n - 31);
    default: return -1;
  }
}

// The xterm modifier parameter with Shift or Alt added: 1 + (1 Shift | 2 Alt | 4 Ctrl | 8 Meta).
int WithModifier(int modifier, int bit) { return 1 + (((modifier > 1 ? modifier : 1) - 1) | bit); }

// One escape sequence as the bytes give it, before any meaning is given to it.
enum class SequenceEnd {
  kComplete,    // ends with its final byte
  kIncomplete,  // no final byte yet
  kTooLong,     // no final byte within kMaxKeySequence bytes
  kCut,         // a byte that belongs to no sequence (a control byte) came before the final
};

struct EscapeSequence {
  char introducer = '[';         // '[' (CSI) or 'O' (SS3)
  bool linux_function = false;   // ESC [ [ and a letter: the Linux console's F1..F5
  int params[4] = {0, 0, 0, 0};  // numeric parameters (the first four), each at most 1000
  int count = 0;                 // number of parameters given
  bool private_bytes = false;    // a parameter byte ":" "<" "=" ">" "?" (CSI only)
  bool intermediate = false;     // an intermediate byte 0x20..0x2F before the final (CSI only)
  char final_byte = 0;           // the final byte (or, when cut, the byte that cut it)
  std::size_t length = 0;        // bytes of the sequence from the Escape on
  SequenceEnd end = SequenceEnd::kIncomplete;
};

// Reads the escape sequence at the front of `bytes` (ESC, then "[" or "O"). Parameters are
// digits and ";". The other parameter bytes and the intermediate bytes belong to sequences
// that are no key; they are read over to the final byte, so that the whole sequence is
// swallowed. rxvt ends its Shift forms with "$", which is therefore a final byte here.
EscapeSequence ParseSequence(std::string_view bytes) {
  EscapeSequence seq;
  seq.introducer = bytes[1];
  const bool csi = seq.introducer == '[';
  std::size_t i = 2;
  if (csi && i < bytes.size() && bytes[i] == '[') {  // ESC [ [ A..E
    seq.linux_function = true;
    if (bytes.size() < 4) {
      seq.length = bytes.size();
      return seq;
    }
    seq.final_byte = bytes[3];
    seq.length = 4;
    seq.end = SequenceEnd::kComplete;
    return seq;
  }
  bool digits = false;
  for (; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c >= '0' && c <= '9') {
      int& p = seq.params[seq.count < 4 ? seq.count : 3];
      if (seq.count < 4) p = p * 10 + (c - '0');
      if (p > 1000) p = 1000;
      digits = true;
    } else if (c == ';') {
      ++seq.count;
      digits = false;
    } else if (csi && c >= 0x3A && c <= 0x3F) {
      seq.private_bytes = true;
    } else {
      break;
    }
  }
  if (csi) {
    for (; i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2F && bytes[i] != '$'; ++i)
      seq.intermediate = true;
  }
  if (i >= bytes.size()) {
    seq.length = bytes.size();
    seq.end = bytes.size() >= kMaxKeySequence ? SequenceEnd::kTooLong : SequenceEnd::kIncomplete;
    return seq;
  }
  if (digits || seq.count > 0) ++seq.count;
  seq.final_byte = bytes[i];
  const auto fin = static_cast<unsigned char>(bytes[i]);
  if (fin < 0x20 || fin > 0x7E) {
    seq.length = i;
    seq.end = SequenceEnd::kCut;
  } else {
    seq.length = i + 1;
    seq.end = SequenceEnd::kComplete;
  }
  return seq;
}

// The SS3 keys (ESC O and a final byte); `modifier` in the xterm form.
DecodedKey DecodeSs3(const EscapeSequence& seq, int modifier, int alt_bit) {
  const char fin = seq.final_byte;
  const std::size_t used = seq.length;
  if (seq.count > 2) return Dropped(used);
  const int key = LetterKey(fin);
  if (key >= 0) return Extended(ScanFor(key, WithModifier(modifier, alt_bit)), used);
  if (fin >= 'a' && fin <= 'd') {  // rxvt: Ctrl with a cursor key
    static constexpr int kRxvt[4] = {kUp, kDown, kRight, kLeft};
    return Extended(ScanFor(kRxvt[fin - 'a'], WithModifier(5, alt_bit)), used);
  }
  if (fin >= 'p' && fin <= 'y') return Key(static_cast<std::uint8_t>('0' + (fin - 'p')), used);
  switch (fin) {  // keypad in application mode
    case 'M': return Key(13, used);
    case 'j': return Key('*', used);
    case 'k': return Key('+', used);
    case 'm': return Key('-', used);
    case 'n': return Key('.', used);
    case 'o': return Key('/', used);
    default: return Dropped(used);
  }
}

// The CSI keys (ESC [, parameters and a final byte).
DecodedKey DecodeCsi(const EscapeSequence& seq, int modifier, int alt_bit) {
  const char fin = seq.final_byte;
  const std::size_t used = seq.length;
  if (fin == '~' || fin == '$' || fin == '^' || fin == '@') {
    bool shifted = false;
    const int key = seq.count >= 1 ? TildeKey(seq.params[0], shifted) : -1;
    if (key < 0) return Dropped(used);
    int mod = modifier;
    if (fin == '$')
      mod = 2;  // rxvt Shift
    else if (fin == '^')
      mod = 5;  // rxvt Ctrl
    else if (fin == '@')
      mod = 6;  // rxvt Ctrl+Shift
    if (shifted) mod = WithModifier(mod, 1);
    return Extended(ScanFor(key, WithModifier(mod, alt_bit)), used);
  }
  if (fin == 'Z' && seq.count == 0) return Extended(15, used);  // Shift-Tab
  if (fin >= 'a' && fin <= 'd' && seq.count == 0) {             // rxvt: Shift with a cursor key
    static constexpr int kRxvt[4] = {kUp, kDown, kRight, kLeft};
    return Extended(ScanFor(kRxvt[fin - 'a'], WithModifier(2, alt_bit)), used);
  }
  const int key = LetterKey(fin);
  if (key >= 0 && (seq.count == 0 || (seq.count == 2 && seq.params[0] <= 1)))
    return Extended(ScanFor(key, WithModifier(modifier, alt_bit)), used);
  return Dropped(used);
}

// The key an escape sequence stands for. `final`: no further bytes will come in time.
// `alt`: an Escape came before the sequence (rxvt's Alt), which adds Alt to the key.
DecodedKey DecodeSequence(const EscapeSequence& seq, bool final, bool alt) {
  const int alt_bit = alt ? 2 : 0;
  const bool ss3 = seq.introducer == 'O';
  switch (seq.end) {
    case SequenceEnd::kTooLong: return Dropped(seq.length);
    case SequenceEnd::kCut: return Dropped(seq.length);  // the cutting byte is the next key
    case SequenceEnd::kIncomplete:
      if (!final) return NeedMore();
      if (seq.length == 2) {
        // Escape and "O" with nothing behind: Alt-O; Escape and "[": the Escape key alone.
        return ss3 && !alt ? Extended(kAltLetter['o' - 'a'], 2) : Key(27, 1);
      }
      return Dropped(seq.length);
    case SequenceEnd::kComplete: break;
  }
  if (seq.linux_function) {
    const char c = seq.final_byte;
    if (c >= 'A' && c <= 'E')
      return Extended(ScanFor(kF1 + (c - 'A'), WithModifier(1, alt_bit)), seq.length);
    return Dropped(seq.length);
  }
  if (seq.private_bytes || seq.intermediate) return Dropped(seq.length);
  // xterm: the modifier is the second parameter; older xterm and konsole put it alone in
  // the SS3 form (ESC O 5 P).
  const int modifier = seq.count >= 2 ? seq.params[1] : (ss3 && seq.count == 1) ? seq.params[0] : 1;
  return ss3 ? DecodeSs3(seq, modifier, alt_bit) : DecodeCsi(seq, modifier, alt_bit);
}

DecodedKey DecodeSequence(std::string_view bytes, bool final, bool alt) {
  return DecodeSequence(ParseSequence(bytes), final, alt);
}

}  // namespace

DecodedKey DecodeKey(std::string_view bytes, bool utf8, bool final) {
  if (bytes.empty()) return NeedMore();
  const auto b0 = static_cast<std::uint8_t>(bytes[0]);
  if (b0 == 0x1B) {
    if (bytes.size() == 1) return final ? Key(27, 1) : NeedMore();
    const char b1 = bytes[1];
    if (b1 == '[' || b1 == 'O') return DecodeSequence(bytes, final, /*alt=*/false);
    if (b1 == 0x1B) {
      // rxvt sends Alt with a cursor or function key as Escape before the key's sequence.
      if (bytes.size() == 2) return final ? Key(27, 1) : NeedMore();
      if (bytes[2] == '[' || bytes[2] == 'O') {
        const DecodedKey inner = DecodeSequence(bytes.substr(1), final, /*alt=*/true);
        if (inner.status == KeyStatus::kNeedMore) return NeedMore();
        if (inner.status == KeyStatus::kKey && inner.code == 0)
          return Extended(inner.scan, inner.consumed + 1);
      }
      return Key(27, 1);  // the Escape key; what follows is decoded on its own
    }
    if (b1 >= 'a' && b1 <= 'z') return Extended(kAltLetter[b1 - 'a'], 2);
    if (b1 >= 'A' && b1 <= 'Z') return Extended(kAltLetter[b1 - 'A'], 2);
    if (b1 >= '0' && b1 <= '9') return Extended(kAltDigit[b1 - '0'], 2);
    return Key(27, 1);  // Escape, then whatever follows is a key of its own
  }
  if (b0 == 0x00) return Extended(3, 1);  // Ctrl-@ (Ctrl-Space): the PC's NUL key
  if (b0 == 0x7F) return Key(8, 1);       // Backspace
  if (b0 == 0x0A) return Key(13, 1);      // LF counts as Enter
  if (utf8 && b0 >= 0x80) {
    int c;
    const std::size_t n = DecodeUtf8ToCp865(bytes, c);
    if (n == 0) return final ? Dropped(bytes.size()) : NeedMore();
    if (c < 0) return Dropped(n);
    return Key(static_cast<std::uint8_t>(c), n);
  }
  return Key(b0, 1);
}

DecodedKey DecodeTerminalKey(std::string_view bytes, OutputEncoding encoding, bool final) {
  const bool single_byte =
      encoding == OutputEncoding::kLatin1 || encoding == OutputEncoding::kLatin9;
  if (!single_byte || bytes.empty() || static_cast<std::uint8_t>(bytes[0]) < 0x80)
    return DecodeKey(bytes, /*utf8=*/encoding != OutputEncoding::kCp865, final);
  const auto b0 = static_cast<std::uint8_t>(bytes[0]);
  if (b0 < 0xA0) return Dropped(1);  // a C1 control
  const int c = UnicodeToCp865(SingleByteCharacter(b0, encoding));
  if (c < 0) return Dropped(1);
  return Key(static_cast<std::uint8_t>(c), 1);
}

namespace {

// Windows virtual key codes of the keys that have no character.
struct VirtualKey {
  std::uint16_t code;
  int key;
};
constexpr VirtualKey kVirtualKeys[] = {
    {0x21, kPgUp}, {0x22, kPgDn},  {0x23, kEnd},  {0x24, kHome}, {0x25, kLeft},
    {0x26, kUp},   {0x27, kRight}, {0x28, kDown}, {0x2D, kIns},  {0x2E, kDel},
};
constexpr std::uint16_t kVkCancel = 0x03;  // Ctrl-Break
constexpr std::uint16_t kVkTab = 0x09;
constexpr std::uint16_t kVkF1 = 0x70, kVkF12 = 0x7B;

}  // namespace

DecodedKey DecodeKeyEvent(const ConsoleKeyEvent& event) {
  const std::uint32_t state = event.control_state;
  const bool shift = (state & kShiftPressed) != 0;
  const bool ctrl = (state & (kLeftCtrlPressed | kRightCtrlPressed)) != 0;
  const bool alt = (state & (kLeftAltPressed | kRightAltPressed)) != 0;
  // The xterm modifier parameter, which ScanFor reads.
  const int modifier = 1 + (shift ? 1 : 0) + (alt ? 2 : 0) + (ctrl ? 4 : 0);
  const std::uint16_t vk = event.virtual_key;
  if (vk >= kVkF1 && vk <= kVkF12) return Extended(ScanFor(kF1 + (vk - kVkF1), modifier), 1);
  if (event.character == 0) {
    for (const VirtualKey& v : kVirtualKeys)
      if (v.code == vk) return Extended(ScanFor(v.key, modifier), 1);
    if (vk == kVkCancel) return Extended(0, 1);  // Ctrl-Break: code 0, scan code 0
    return Dropped(1);                           // a modifier key alone, or no key of ours
  }
  if (vk == kVkTab && shift && !ctrl && !alt) return Extended(15, 1);  // Shift-Tab
  // Alt with a letter or digit; AltGr (Ctrl and Alt together) types a character instead.
  const char16_t c = event.character;
  if (alt && !ctrl) {
    if (c >= u'a' && c <= u'z') return Extended(kAltLetter[c - u'a'], 1);
    if (c >= u'A' && c <= u'Z') return Extended(kAltLetter[c - u'A'], 1);
    if (c >= u'0' && c <= u'9') return Extended(kAltDigit[c - u'0'], 1);
  }
  const int byte = UnicodeToCp865(c);
  if (byte < 0 || (c >= 0xD800 && c <= 0xDFFF)) return Dropped(1);
  return Key(static_cast<std::uint8_t>(byte), 1);
}

}  // namespace vamro
