#include "shell/table_dialog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/console.h"
#include "platform/terminal.h"

namespace vamro {
namespace {

TEST(ShowRefusal, WritesTheTextAndWaitsForOneKey) {
  // An extended key (Alt+N: 0, then scan code 49, the code of "1") is one key: nothing of it
  // is left for the submenu to take as a choice.
  static const struct {
    const char* name;
    std::string keys;
  } kCases[] = {
      {"ordinary key", "xy"},
      {"Alt+N", "\x1bny"},
      {"F1", "\x1bOPy"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string out;
    CaptureStdoutForTesting(&out);
    FeedStdinForTesting(&c.keys);
    ShowRefusal("Filen 'T1.TXT' findes ikke.");
    const std::uint8_t next = GetKey();
    CaptureStdoutForTesting(nullptr);
    FeedStdinForTesting(nullptr);
    EXPECT_EQ(out, "Filen 'T1.TXT' findes ikke.\r\n\nTryk en taste.\r\n");
    EXPECT_EQ(next, 'y');
  }
}

}  // namespace
}  // namespace vamro
