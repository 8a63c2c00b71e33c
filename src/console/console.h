// The console: an 80 x 25 text screen model over standard output, single keys and typed
// lines from standard input, and the machine probe.
//
// Text is code page 865. On a terminal it is shown in the locale's encoding (UTF-8,
// ISO-8859-1 or -15; keys are read in it too) and flushed at the end of every write; redirected
// output gets the bytes untouched, buffered, and never a control sequence. The console follows
// what it writes on the 80 x 25 screen: a program continued after a stop paints it again.
// A write failure stops the program with the run-time error report; end of input while a key
// or line is awaited, and a break, stop it with exit code 255.
#ifndef VAMRO_CONSOLE_CONSOLE_H_
#define VAMRO_CONSOLE_CONSOLE_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vamro {

struct ConsoleState {
  std::uint8_t ScreenColumns = 80;
  std::uint8_t ScreenLines = 25;
  std::uint16_t TextAttribute = 7;
  std::uint8_t MachineKind = 0;      // 0 PC, 1 or 2 the two RC machines
  std::uint8_t PendingScanCode = 0;  // scan code of an extended key, for the next GetKey
  std::uint8_t ReadOpenMode = 0x40;  // read only, shared
};

extern ConsoleState Console;

// Test seam for the machine information service: returns the model code at offset 18 of the
// machine record, or -1 when the machine has none (every POSIX system).
using MachineInfoProbe = int (*)();
void SetMachineInfoProbeForTesting(MachineInfoProbe probe);  // nullptr restores the default

void InitConsole();
void ProbeMachine();

void ClearScreen();
// Positions outside 1..80 x 1..25 are ignored.
void MoveCursor(int column, int line);

// One key, not echoed. Extended keys come as 0, then their scan code on the next call.
// On machine kinds 1 and 2 the national key translation applies.
std::uint8_t GetKey();

// Writes text at the cursor.
void Write(std::string_view text);
void Write(char c);
// Writes text, then a line end (CR LF).
void WriteLn(std::string_view text = {});

// A text at a fixed place on the screen; screens are tables of these.
struct ScreenText {
  int column, line;
  const char* text;
};
// MoveCursor to each place and write its text there, without line ends.
void WriteScreenTexts(std::span<const ScreenText> texts);

// Reads one typed line (at most 255 characters; the rest of the line is passed over). At a
// terminal the program edits the line itself, or (output redirected) the system's line
// editing does, in the terminal's encoding; characters that code page 865 lacks are dropped
// before the 255 are counted.
std::string ReadLine();

}  // namespace vamro

#endif  // VAMRO_CONSOLE_CONSOLE_H_
