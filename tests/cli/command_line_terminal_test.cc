// The command line at a terminal: standard error is shown as UTF-8 there, as standard output is.
#include <gtest/gtest.h>

#include <string>

#include "support/program_runner.h"

namespace vamro::testing {
namespace {

TEST(CommandLineTerminal, StandardErrorIsUtf8AtATerminal) {
  TempDir dir;
  PtySession session(dir.path(), {"--to-table", "--strict=ja", "a.txt"});
  EXPECT_TRUE(session.WaitForText("vamrokonv: --strict: tager ingen v\xc3\xa6rdi"))
      << session.screen().Dump();
  EXPECT_EQ(session.WaitForExit(), 2);
  EXPECT_EQ(session.ModeNow(), session.ModeAtStart());
}

}  // namespace
}  // namespace vamro::testing
