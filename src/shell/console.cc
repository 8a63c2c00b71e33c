// Placeholder console; replaced by the real one shortly.
#include "shell/console.h"

#include "platform/terminal.h"

namespace vamro {

ConsoleState Console;
void SetMachineInfoProbeForTesting(MachineInfoProbe) {}
void InitConsole() {}
void ProbeMachine() {}
void ClearScreen() {}
void MoveCursor(int, int) {}
// The read result is narrowed to a byte, so only its low eight bits reach the caller.
std::uint8_t GetKey() { return static_cast<std::uint8_t>(StdinReadByte()); }
void Write(std::string_view text) { StdoutWrite(text); }
void Write(char c) { StdoutWrite(std::string_view(&c, 1)); }
// The line end is a second write, so an empty text still yields a bare CR LF.
void WriteLn(std::string_view text) { StdoutWrite(text); StdoutWrite("\r\n"); }
std::string ReadLine() { return {}; }
std::uint8_t TranslateKey(std::uint8_t c) { return c; }

}  // namespace vamro
