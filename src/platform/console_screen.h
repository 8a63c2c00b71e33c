// Clearing a console screen buffer (the Windows console) through a small interface of its
// calls, so that the clear can be checked against a fake console.
#ifndef VAMRO_PLATFORM_CONSOLE_SCREEN_H_
#define VAMRO_PLATFORM_CONSOLE_SCREEN_H_

#include <cstdint>

namespace vamro {

// A screen buffer's size and the window shown of it, in buffer cells counted from 0; the
// window's right and bottom are inclusive.
struct ConsoleGeometry {
  int buffer_width = 0, buffer_height = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The calls of a console screen buffer that the clear makes. A fill runs from (x, y) through
// `cells` cells, row after row of the whole buffer's width, and stops at the buffer's end.
class ConsoleScreen {
 public:
  virtual ~ConsoleScreen() = default;
  virtual bool Geometry(ConsoleGeometry& geometry) = 0;
  virtual void FillCharacters(char16_t c, std::uint32_t cells, int x, int y) = 0;
  virtual void FillAttributes(std::uint16_t attribute, std::uint32_t cells, int x, int y) = 0;
  virtual void SetTextAttribute(std::uint16_t attribute) = 0;
  virtual void SetCursor(int x, int y) = 0;
};

// Blanks every row of the window in `attribute` with one fill of characters and one of
// attributes, gives later text that attribute, and puts the cursor at the window's top left.
void ClearConsoleWindow(ConsoleScreen& screen, std::uint16_t attribute);

}  // namespace vamro

#endif  // VAMRO_PLATFORM_CONSOLE_SCREEN_H_
