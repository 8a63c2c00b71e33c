#include "platform/console_screen.h"

namespace vamro {

void ClearConsoleWindow(ConsoleScreen& screen, std::uint16_t attribute) {
  ConsoleGeometry g;
  if (!screen.Geometry(g) || g.buffer_width <= 0 || g.bottom < g.top) return;
  // The window's rows across the whole buffer width, as one run of cells. Wine's console,
  // drawing in a terminal, starts a fill where the terminal's cursor stands: filled one row
  // at a time, the window's first row was left as it was; one fill reaches every row.
  const auto cells = static_cast<std::uint32_t>(g.buffer_width) *
                     static_cast<std::uint32_t>(g.bottom - g.top + 1);
  screen.FillCharacters(u' ', cells, 0, g.top);
  screen.FillAttributes(attribute, cells, 0, g.top);
  screen.SetTextAttribute(attribute);
  screen.SetCursor(g.left, g.top);
}

}  // namespace vamro
