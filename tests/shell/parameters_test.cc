// Program parameters reach the program as code page 865 text, whatever the system delivers
// (UTF-8 on POSIX, the wide command line on Windows).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_runner.h"

namespace vamro::testing {
namespace {

TEST(Parameters, DanishLettersNameTheSettingsFile) {
  TempDir dir;
  RunOptions options;
  options.args = {"\xc3\xa6\xc3\xb8\xc3\xa5 X"};  // "æøå X", one parameter with a blank
  RunResult r = RunVamrokonv(dir.path(), "3", options);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "'\x91\x9b\x86 X.SET' doesn't exists !\r\n");

  // The file found whatever the case of its Danish letters: the menu follows.
  WriteFileBytes(dir.File("\xc3\x86\xc3\x98\xc3\x85 X.SET"), "PENCOLOR:RED\r\n");  // "ÆØÅ X.SET"
  r = RunVamrokonv(dir.path(), "3", options);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, kMainMenuText + "3\r\r\r\n");
}

// Parameters none of which begins with "-": the first names the settings file, the others are
// ignored, and the interactive program runs.
TEST(Parameters, FurtherNamesAreIgnored) {
  TempDir dir;
  static const struct {
    std::vector<std::string> args;
    const char* out;
  } kCases[] = {
      {{"MYSET", "OTHER"}, "'MYSET.SET' doesn't exists !\r\n"},
      {{"MYSET", "OTHER", "a.txt"}, "'MYSET.SET' doesn't exists !\r\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args.size());
    RunOptions options;
    options.args = c.args;
    const RunResult r = RunVamrokonv(dir.path(), "3", options);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, c.out);
  }
  WriteFileBytes(dir.File("MYSET.SET"), "PENCOLOR:RED\r\n");
  RunOptions options;
  options.args = {"MYSET", "OTHER"};
  const RunResult r = RunVamrokonv(dir.path(), "3", options);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, kMainMenuText + "3\r\r\r\n");
}

}  // namespace
}  // namespace vamro::testing
