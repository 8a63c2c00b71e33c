// Decoding of key bytes into PC key codes: an ordinary key is a character code; an extended
// key (function, cursor and Alt keys) is character code 0 with a PC scan code.
#ifndef VAMRO_CONSOLE_KEYS_H_
#define VAMRO_CONSOLE_KEYS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/terminal.h"

namespace vamro {

enum class KeyStatus {
  kKey,       // a key was decoded
  kNeedMore,  // the bytes may be the start of a longer sequence
  kDropped,   // the bytes are swallowed: an unknown sequence, or a character cp865 lacks
};

struct DecodedKey {
  KeyStatus status = KeyStatus::kNeedMore;
  std::uint8_t code = 0;  // character code, 0 for an extended key
  std::uint8_t scan = 0;  // scan code of an extended key
  std::size_t consumed = 0;
};

// Longest escape sequence decoded as one key. A longer one comes back kDropped at this length
// with every byte consumed; the reader then reads over the rest of it, to its final byte, so
// that no stream of parameter bytes is gathered without end.
inline constexpr std::size_t kMaxKeySequence = 32;

// Decodes the key at the front of `bytes`. `utf8`: the bytes come from a terminal (UTF-8
// text); otherwise they are code page 865. `final`: no further bytes will come in time, so
// an incomplete sequence is decided now (a lone Escape is 27, Escape and a letter is Alt).
DecodedKey DecodeKey(std::string_view bytes, bool utf8, bool final);

// The same for the bytes of a terminal whose text is in `encoding`: UTF-8 as above, or a
// single-byte encoding (ISO-8859-1 or -15), whose letters are one byte each; a character that
// code page 865 lacks, and a C1 control byte, are dropped.
DecodedKey DecodeTerminalKey(std::string_view bytes, OutputEncoding encoding, bool final);

// The key of a console key event (Windows), which carries the key itself instead of bytes:
// a character is taken as its code page 865 byte, a cursor or function key as its PC scan
// code with the modifiers held, Alt with a letter or digit as its scan code. The modifier
// keys alone, and characters that code page 865 lacks, are dropped.
DecodedKey DecodeKeyEvent(const ConsoleKeyEvent& event);

}  // namespace vamro

#endif  // VAMRO_CONSOLE_KEYS_H_
