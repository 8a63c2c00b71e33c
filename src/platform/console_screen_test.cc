/*
 * Runs ClearConsoleWindow against a console held in memory and then inspects its cells, cursor and
 * call count. The fake keeps the buffer as one row-after-row array, so a fill that is too long or
 * starts wrongly shows up in cells outside the window.
 */
#include "platform/console_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vamro {
namespace {

// A screen buffer of cells that the console calls change as a console does: a fill runs on
// through the rows and stops at the buffer's end.
class FakeConsole : public ConsoleScreen {
 public:
  // The starting cells, "x" in attribute 0x1F, differ from the blank and 0x07 used by the clear,
  // so an untouched cell is recognizable. Size() reads g_, which must therefore be declared before
  // the two vectors.
  explicit FakeConsole(const ConsoleGeometry& g)
      : g_(g), chars_(Size(), u'x'), attributes_(Size(), 0x1F) {}

  bool Geometry(ConsoleGeometry& geometry) override {
    geometry = g_;
    return true;
  }
  void FillCharacters(char16_t c, std::uint32_t cells, int x, int y) override {
    ++fills;
    // Ends at whichever comes first, the cell count or the buffer's end, so an overlong fill never
    // writes outside the vector.
    for (std::size_t at = Index(x, y); cells > 0 && at < Size(); --cells, ++at) chars_[at] = c;
  }
  void FillAttributes(std::uint16_t attribute, std::uint32_t cells, int x, int y) override {
    ++fills;
    for (std::size_t at = Index(x, y); cells > 0 && at < Size(); --cells, ++at)
      attributes_[at] = attribute;
  }
  void SetTextAttribute(std::uint16_t attribute) override { text_attribute = attribute; }
  void SetCursor(int x, int y) override {
    cursor_x = x;
    cursor_y = y;
  }

  char16_t Char(int x, int y) const { return chars_[Index(x, y)]; }
  std::uint16_t Attribute(int x, int y) const { return attributes_[Index(x, y)]; }

  int fills = 0;
  std::uint16_t text_attribute = 0;
  // -1 is no valid cell and means that SetCursor has not been called.
  int cursor_x = -1, cursor_y = -1;

 private:
  std::size_t Size() const { return static_cast<std::size_t>(g_.buffer_width * g_.buffer_height); }
  // Cells are numbered row by row: with a width of 80, (0, 275) is cell 22000.
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * g_.buffer_width + x); }
  ConsoleGeometry g_;
  std::vector<char16_t> chars_;
  std::vector<std::uint16_t> attributes_;
};

TEST(ClearConsoleWindow, BlanksEveryCellOfTheWindowAndHomesTheCursor) {
  static const struct {
    const char* name;
    ConsoleGeometry g;
  } kCases[] = {
      {"window is the buffer", {80, 25, 0, 0, 79, 24}},
      {"window at the top of a tall buffer", {80, 300, 0, 0, 79, 24}},
      {"window scrolled down", {80, 300, 0, 275, 79, 299}},
      {"window in the middle", {120, 300, 0, 100, 119, 129}},
      {"window scrolled sideways", {200, 100, 30, 10, 109, 34}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    FakeConsole console(c.g);
    ClearConsoleWindow(console, 0x07);
    for (int y = 0; y < c.g.buffer_height; ++y) {
      // Only the rows decide. The window scrolled sideways shows columns 30 to 109, yet its 25
      // rows are expected blank across all 200 columns, 5000 cells.
      const bool in_window = y >= c.g.top && y <= c.g.bottom;
      for (int x = 0; x < c.g.buffer_width; ++x) {
        if (in_window) {
          ASSERT_EQ(console.Char(x, y), u' ') << x << "," << y;
          ASSERT_EQ(console.Attribute(x, y), 0x07) << x << "," << y;
        } else {
          ASSERT_EQ(console.Char(x, y), u'x') << "outside the window: " << x << "," << y;
        }
      }
    }
    EXPECT_EQ(console.fills, 2) << "one fill of characters, one of attributes";
    EXPECT_EQ(console.text_attribute, 0x07);
    EXPECT_EQ(console.cursor_x, c.g.left);
    EXPECT_EQ(console.cursor_y, c.g.top);
  }
}

TEST(ClearConsoleWindow, AConsoleWithoutGeometryIsLeftAlone) {
  // The base still gets a real size, so its vectors are usable; only the geometry query fails,
  // which must stop the clear before its first fill.
  struct NoConsole : FakeConsole {
    NoConsole() : FakeConsole({80, 25, 0, 0, 79, 24}) {}
    bool Geometry(ConsoleGeometry&) override { return false; }
  } console;
  ClearConsoleWindow(console, 0x07);
  EXPECT_EQ(console.fills, 0);
  EXPECT_EQ(console.cursor_x, -1);
}

}  // namespace
}  // namespace vamro
