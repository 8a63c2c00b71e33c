#include "util/line_cutter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vamro {
namespace {

// A text handed to the cutter in pieces of its own: cut where `splits` say.
class Pieces {
 public:
  Pieces(std::string_view text, std::vector<std::size_t> splits) : text_(text) {
    std::size_t from = 0;
    for (const std::size_t at : splits) {
      pieces_.push_back(text_.substr(from, at - from));
      from = at;
    }
    pieces_.push_back(text_.substr(from));
  }
  std::string_view Unread() {
    while (view_.empty() && next_ < pieces_.size()) view_ = pieces_[next_++];
    return view_;
  }
  void Consume(std::size_t n) { view_.remove_prefix(n); }

 private:
  std::string_view text_, view_;
  std::vector<std::string_view> pieces_;
  std::size_t next_ = 0;
};

// The lines the cutter gives, as TextInFile's readers take them: a line while not at the end.
std::vector<std::string> Lines(Pieces& pieces) {
  LineCutter cutter;
  std::vector<std::string> lines;
  while (!cutter.AtEnd(pieces)) {
    std::string line;
    std::string_view piece;
    while (!cutter.NextPiece(pieces, piece)) line.append(piece);
    line.append(piece);
    lines.push_back(line);
  }
  return lines;
}

struct Case {
  std::string_view text;
  std::vector<std::string> lines;
};

const Case kCases[] = {
    {"", {}},
    {"a\nb\n", {"a", "b"}},
    {"a\rb\r", {"a", "b"}},
    {"a\r\nb\r\n", {"a", "b"}},
    {"a\n\rb", {"a", "", "b"}},  // LF CR is two line ends
    {"a\r\r\nb", {"a", "", "b"}},
    {"no end", {"no end"}},
    {"\n\n", {"", ""}},
    {"\r\n\r\nx", {"", "", "x"}},
    {"a\nb\x1a"
     "c\nd\n",
     {"a", "b"}},  // Ctrl-Z ends the line and the text
    {"a\n\x1a\n", {"a"}},
    {"\x1a"
     "a",
     {}},
    {"a\r\x1a", {"a"}},
    {"a long line of more than sixteen bytes\r\nand one more of them, too",
     {"a long line of more than sixteen bytes", "and one more of them, too"}},
};

TEST(LineCutterTest, EveryRuleAtEverySplit) {
  for (const Case& c : kCases) {
    {
      Pieces whole(c.text, {});
      EXPECT_EQ(Lines(whole), c.lines) << "text: " << testing::PrintToString(c.text);
    }
    // One split anywhere: a CR LF across a buffer end stays one line end.
    for (std::size_t at = 0; at <= c.text.size(); ++at) {
      Pieces split(c.text, {at});
      EXPECT_EQ(Lines(split), c.lines)
          << "split at " << at << " of " << testing::PrintToString(c.text);
    }
    std::vector<std::size_t> bytes;
    for (std::size_t at = 1; at < c.text.size(); ++at) bytes.push_back(at);
    Pieces one_by_one(c.text, bytes);
    EXPECT_EQ(Lines(one_by_one), c.lines) << "byte by byte: " << testing::PrintToString(c.text);
  }
}

TEST(LineCutterTest, CutLineTellsHowTheLineEnds) {
  struct Cut {
    std::string_view view;
    std::size_t length, next;
    LineStop stop;
  };
  const Cut cuts[] = {
      {"abc", 3, 3, LineStop::kOpen},     {"ab\ncd", 2, 3, LineStop::kEnd},
      {"ab\r\ncd", 2, 4, LineStop::kEnd}, {"ab\rcd", 2, 3, LineStop::kEnd},
      {"ab\r", 2, 3, LineStop::kCrLast},  {"ab\x1a\n", 2, 2, LineStop::kTextEnd},
      {"", 0, 0, LineStop::kOpen},        {"\n", 0, 1, LineStop::kEnd},
  };
  for (const Cut& c : cuts) {
    const LineCut cut = CutLine(c.view);
    EXPECT_EQ(cut.length, c.length) << testing::PrintToString(c.view);
    EXPECT_EQ(cut.next, c.next) << testing::PrintToString(c.view);
    EXPECT_EQ(cut.stop, c.stop) << testing::PrintToString(c.view);
  }
}

}  // namespace
}  // namespace vamro
