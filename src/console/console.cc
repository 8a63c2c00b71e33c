#include "console/console.h"

#include <algorithm>
#include <array>
#include <string>

#include "console/keys.h"
#include "platform/runtime.h"
#include "platform/terminal.h"
#include "util/charset.h"
#include "util/output_encoding.h"

namespace vamro {

ConsoleState Console;

namespace {

// Neither POSIX nor Windows has the machine information service.
int NoMachineInfo() { return -1; }

MachineInfoProbe machine_info = NoMachineInfo;

// A line read from redirected input ended at CR: an LF right behind it belongs to that end.
bool skip_lf = false;

// The screen as the console has written it: its cells (code page 865) and the cursor,
// followed through every write, so that the line editor places the cursor itself and a
// continued program paints the screen again.
constexpr int kColumns = 80, kLines = 25;
struct ScreenModel {
  std::array<std::array<char, kColumns>, kLines> cells;
  int column = 1, line = 1;
  // A character stands in the last column: the terminal puts the next one on the next line.
  bool pending_wrap = false;
};
ScreenModel screen;

// Row `line` (1..25) of the model.
std::array<char, kColumns>& Row(int line) {
  return screen.cells[static_cast<std::size_t>(line - 1)];
}

void BlankScreen() {
  for (auto& row : screen.cells) row.fill(' ');
  screen.column = screen.line = 1;
  screen.pending_wrap = false;
}

void NextScreenLine() {
  if (screen.line < kLines) {
    ++screen.line;
    return;
  }
  // At the bottom the screen scrolls up.
  for (int l = 1; l < kLines; ++l) Row(l) = Row(l + 1);
  Row(kLines).fill(' ');
}

// What `text` does to the screen at a terminal: CR, LF, BS and BEL act, TAB moves to the next
// tab stop, every other byte fills one cell.
void FollowOnScreen(std::string_view text) {
  for (const char ch : text) {
    switch (ch) {
      case '\r':
        screen.column = 1;
        screen.pending_wrap = false;
        break;
      case '\n':
        NextScreenLine();
        screen.pending_wrap = false;
        break;
      case '\b':
        if (!screen.pending_wrap && screen.column > 1) --screen.column;
        screen.pending_wrap = false;
        break;
      case '\a': break;
      case '\t':
        if (!screen.pending_wrap)
          screen.column = std::min(kColumns, (screen.column + 7) / 8 * 8 + 1);
        break;
      default:
        if (screen.pending_wrap) {
          screen.column = 1;
          NextScreenLine();
          screen.pending_wrap = false;
        }
        Row(screen.line)[static_cast<std::size_t>(screen.column - 1)] = ch;
        if (screen.column == kColumns) {
          screen.pending_wrap = true;
        } else {
          ++screen.column;
        }
    }
  }
}

// Paints the whole screen again from the model (a continued program: the shell wrote over it).
void Repaint() {
  if (!StdoutIsTerminal()) return;
  ScreenClear();
  for (int l = 1; l <= kLines; ++l) {
    const auto& row = Row(l);
    std::size_t end = row.size();
    while (end > 0 && row[end - 1] == ' ') --end;
    if (end == 0) continue;
    ScreenPlaceCursor(1, l);
    StdoutWrite(std::string_view(row.data(), end));
  }
  ScreenPlaceCursor(screen.column, screen.line);
}

// How long the rest of an escape sequence may take to arrive from a terminal.
constexpr int kEscapeWaitMs = 50;

int NextInputByte(int timeout_ms) {
  int b = StdinReadByte(timeout_ms);
  if (skip_lf && b >= 0) {
    skip_lf = false;
    if (b == '\n') b = StdinReadByte(timeout_ms);
  }
  return b;
}

// A control sequence longer than any key was dropped at its first kMaxKeySequence bytes:
// reads over its remaining parameter and intermediate bytes and its final byte. A byte that
// belongs to no sequence (a control byte) ends it and is left for the next key.
void SkipRestOfSequence(int wait_ms) {
  for (;;) {
    const int b = NextInputByte(wait_ms);
    if (b < 0 || (b >= 0x40 && b <= 0x7E)) return;
    if (b < 0x20 || b > 0x7E) {
      StdinUnread(b);
      return;
    }
  }
}

struct KeyPair {
  std::uint8_t from, to;
};

// National characters on the RC machines' keyboards.
constexpr KeyPair kKeyTranslation[12] = {
    {0x5B, 0x92}, {0x5C, 0x9D}, {0x5D, 0x8F}, {0x7B, 0x91}, {0x7C, 0x9B}, {0x7D, 0x86},
    {0x24, 0x5B}, {0x25, 0x5C}, {0x26, 0x5D}, {0xFB, 0x7B}, {0xFC, 0x7C}, {0xFD, 0x7D},
};

// The national key translation of the RC machines.
std::uint8_t TranslateKey(std::uint8_t c) {
  for (const KeyPair& p : kKeyTranslation)
    if (p.from == c) return p.to;
  return c;
}

}  // namespace

void SetMachineInfoProbeForTesting(MachineInfoProbe probe) {
  machine_info = probe != nullptr ? probe : NoMachineInfo;
}

void ProbeMachine() {
  const int model = machine_info();
  if (model == 0 || model == 1) {
    Console.MachineKind = 1;
  } else if (model == 2 || model == 3) {
    Console.MachineKind = 2;
  } else {
    Console.MachineKind = 0;
  }
}

void InitConsole() {
  BlankScreen();
  SetRepaintOnContinue(Repaint);
  ProbeMachine();
  Console.ScreenColumns = 80;
  Console.ScreenLines = 25;
  Console.PendingScanCode = 0;
  Console.TextAttribute = 7;
  // The system reports version 3 or higher: existing record files open read only, shared.
  Console.ReadOpenMode = 0x40;
  skip_lf = false;
}

void ClearScreen() {
  ScreenClear();
  BlankScreen();
  MoveCursor(1, 1);
}

void MoveCursor(int column, int line) {
  if (column < 1 || column > Console.ScreenColumns || line < 1 || line > Console.ScreenLines)
    return;
  ScreenPlaceCursor(column, line);
  screen.column = column;
  screen.line = line;
  screen.pending_wrap = false;
}

namespace {

// What GetKey returns for a decoded key: an ordinary key's code (translated on the RC
// machines), or 0 with the scan code kept for the next call.
std::uint8_t DeliverKey(const DecodedKey& key) {
  if (key.code != 0) return Console.MachineKind != 0 ? TranslateKey(key.code) : key.code;
  if (key.scan == 0) return 3;  // Ctrl-Break
  Console.PendingScanCode = key.scan;
  return 0;
}

// Reads the bytes of one key from standard input and decodes them; end of input ends the
// program (exit code 255). `terminal`: the bytes are a terminal's (UTF-8, and an Escape alone
// decided after a short wait for the rest of its sequence).
DecodedKey ReadKeyFromBytes(bool terminal) {
  const int wait = terminal ? kEscapeWaitMs : 0;
  const OutputEncoding encoding = terminal ? TerminalEncoding() : OutputEncoding::kCp865;
  for (;;) {
    const int first = NextInputByte(-1);
    if (first < 0) Halt(kExitBreak);  // end of input
    std::string bytes(1, static_cast<char>(first));
    DecodedKey key;
    for (;;) {
      key = DecodeTerminalKey(bytes, encoding, /*final=*/false);
      if (key.status != KeyStatus::kNeedMore) break;
      const int next = NextInputByte(wait);
      if (next < 0) {
        key = DecodeTerminalKey(bytes, encoding, /*final=*/true);
        break;
      }
      bytes.push_back(static_cast<char>(next));
    }
    for (std::size_t i = bytes.size(); i > key.consumed; --i)
      StdinUnread(static_cast<unsigned char>(bytes[i - 1]));
    if (key.status == KeyStatus::kDropped && bytes.size() >= kMaxKeySequence &&
        key.consumed == bytes.size() && bytes[1] == '[')
      SkipRestOfSequence(wait);
    if (key.status == KeyStatus::kKey) return key;
  }
}

}  // namespace

std::uint8_t GetKey() {
  if (Console.PendingScanCode != 0) {
    const std::uint8_t scan = Console.PendingScanCode;
    Console.PendingScanCode = 0;
    return scan;
  }
  RawModeGuard raw;
  if (StdinHasKeyEvents()) {
    // A console that delivers whole keys: nothing to decode, nothing to wait for.
    for (;;) {
      const DecodedKey key = DecodeKeyEvent(StdinReadKeyEvent());
      if (key.status == KeyStatus::kKey) return DeliverKey(key);
    }
  }
  const DecodedKey key = ReadKeyFromBytes(StdinIsTerminal());
  return DeliverKey(key);
}

void Write(std::string_view text) {
  StdoutWrite(text);
  FollowOnScreen(text);
}

void Write(char c) { Write(std::string_view(&c, 1)); }

void WriteLn(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  Write(line);
}

void WriteScreenTexts(std::span<const ScreenText> texts) {
  for (const ScreenText& t : texts) {
    MoveCursor(t.column, t.line);
    Write(t.text);
  }
}

namespace {

constexpr std::size_t kLineCapacity = 255;

// PC scan codes of the keys that edit a line.
constexpr std::uint8_t kHomeScan = 71, kLeftScan = 75, kRightScan = 77, kEndScan = 79,
                       kDeleteScan = 83;

// A typed line edited by the program at a terminal: printable characters are inserted at the
// cursor, Backspace and Delete remove, Left, Right, Home and End move, Enter ends the line;
// every other key is ignored. The line stands on the screen from where the cursor was, row
// after row: the editor places the cursor itself before each piece it writes, so that the
// screen shows the text it holds also across the 80-column wrap, whatever the terminal does
// at its right margin.
std::string EditLine() {
  KeyModeGuard key_mode;
  std::string line;  // code page 865
  std::size_t cursor = 0;
  // The cell of the line's first character, counted from 0 at the top left.
  int start = (screen.line - 1) * kColumns + (screen.column - 1) + (screen.pending_wrap ? 1 : 0);
  // The cursor to character i; the screen scrolls up first when the line would run past it.
  const auto place = [&](std::size_t i) {
    int cell = start + static_cast<int>(i);
    if (cell >= kColumns * kLines) {
      const int rows = (cell - kColumns * kLines) / kColumns + 1;
      MoveCursor(1, kLines);
      std::string ends;
      for (int r = 0; r < rows; ++r) ends += "\r\n";
      Write(ends);
      start -= rows * kColumns;
      cell -= rows * kColumns;
    }
    MoveCursor(cell % kColumns + 1, cell / kColumns + 1);
  };
  // Writes the line from character `from` on and `blanks` blanks behind it (where removed
  // characters stood), one row's piece at a time, then places the cursor.
  const auto paint = [&](std::size_t from, std::size_t blanks) {
    place(line.size() + blanks);  // room for all of it, and for the cursor behind it
    const std::string text = line.substr(from) + std::string(blanks, ' ');
    for (std::size_t k = 0; k < text.size();) {
      place(from + k);
      const auto column = static_cast<std::size_t>((start + static_cast<int>(from + k)) % kColumns);
      const std::size_t n = std::min(kColumns - column, text.size() - k);
      Write(std::string_view(text).substr(k, n));
      k += n;
    }
    place(cursor);
  };
  for (;;) {
    // End of input (a terminal hung up) ends the program, a line begun included.
    const DecodedKey key = ReadKeyFromBytes(/*terminal=*/true);
    if (key.code == 13) {
      place(line.size());
      Write("\r\n");
      return line;
    }
    if (key.code == 3) Halt(kExitBreak);                  // Ctrl-C: a break
    if (key.code == 4 && line.empty()) Halt(kExitBreak);  // Ctrl-D on an empty line: the end
    if (key.code == 8) {
      if (cursor == 0) continue;
      --cursor;
      line.erase(cursor, 1);
      paint(cursor, 1);
    } else if (key.code >= 0x20) {
      if (line.size() >= kLineCapacity) continue;
      line.insert(cursor, 1, static_cast<char>(key.code));
      ++cursor;
      paint(cursor - 1, 0);
    } else if (key.code != 0) {
      continue;  // any other control key
    } else if (key.scan == kDeleteScan) {
      if (cursor == line.size()) continue;
      line.erase(cursor, 1);
      paint(cursor, 1);
    } else if (key.scan == kLeftScan) {
      if (cursor == 0) continue;
      place(--cursor);
    } else if (key.scan == kRightScan) {
      if (cursor == line.size()) continue;
      place(++cursor);
    } else if (key.scan == kHomeScan) {
      place(cursor = 0);
    } else if (key.scan == kEndScan) {
      place(cursor = line.size());
    }
  }
}

// Where a line is within the escape sequence of a key.
enum class KeySequence { kNone, kEscape, kCsi, kSs3 };

// True when byte `b` of a terminal's line belongs to a key that inserts no text: an escape
// sequence (Escape, Escape "[" ... final byte, Escape "O" and one byte, Escape and one byte
// for Alt) or a control character.
bool SkipsKeyByte(KeySequence& at, std::uint8_t b) {
  switch (at) {
    case KeySequence::kEscape:
      at = b == '[' ? KeySequence::kCsi : b == 'O' ? KeySequence::kSs3 : KeySequence::kNone;
      return true;
    case KeySequence::kCsi:
      if (b >= 0x40 && b <= 0x7E) at = KeySequence::kNone;
      return true;
    case KeySequence::kSs3:
      at = KeySequence::kNone;
      return true;
    case KeySequence::kNone: break;
  }
  if (b == 0x1B) at = KeySequence::kEscape;
  return b < 0x20 || b == 0x7F;
}

}  // namespace

std::string ReadLine() {
  if (LineEditedByProgram()) return EditLine();
  const bool terminal = StdinIsTerminal();
  const OutputEncoding encoding = terminal ? TerminalEncoding() : OutputEncoding::kCp865;
  LineModeGuard line_mode;
  std::string line;
  std::string partial;  // the beginning of a UTF-8 character from a terminal
  KeySequence skipping = KeySequence::kNone;
  bool any = false;
  for (;;) {
    const int b = NextInputByte(-1);
    if (b < 0) {
      if (!any) Halt(kExitBreak);  // end of input while a line is awaited
      break;
    }
    any = true;
    if (b == '\r') {
      // CR LF is one line end only in redirected input. At a terminal a CR is an Enter taken
      // ahead in raw mode, and the LF that follows is the next Enter, typed in line mode.
      skip_lf = !terminal;
      break;
    }
    if (b == '\n' || b == 0x1A) break;
    if (!terminal) {
      if (line.size() < 255) line.push_back(static_cast<char>(b));
      continue;
    }
    // What an editing key would insert into a terminal's line (its escape sequence, a control
    // character) is no text: it is dropped.
    if (SkipsKeyByte(skipping, static_cast<std::uint8_t>(b))) continue;
    // A terminal's line is in its encoding: each character becomes its code page 865 byte as
    // it comes, one that code page 865 lacks is dropped, and the first 255 that remain are
    // kept.
    if (encoding == OutputEncoding::kLatin1 || encoding == OutputEncoding::kLatin9) {
      const int c =
          b < 0xA0 ? -1
                   : UnicodeToCp865(SingleByteCharacter(static_cast<unsigned char>(b), encoding));
      if (c >= 0 && line.size() < 255) line.push_back(static_cast<char>(c));
      continue;
    }
    partial.push_back(static_cast<char>(b));
    for (;;) {
      int c;
      const std::size_t n = DecodeUtf8ToCp865(partial, c);
      if (n == 0) break;
      if (c >= 0 && line.size() < 255) line.push_back(static_cast<char>(c));
      partial.erase(0, n);
      if (partial.empty()) break;
    }
  }
  return line;
}

}  // namespace vamro
