// Operands are opened by the exact bytes the shell passes, also where code page 865 cannot
// spell them; a message shows such a name with those bytes escaped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "support/program_runner.h"

namespace vamro::testing {
namespace {

TEST(ExactNames, AnOperandCodePage865CannotSpellIsConverted) {
#ifdef VAMROKONV_UNDER_WINE
  GTEST_SKIP() << "names of bytes are a POSIX fixture: under Wine they reach the program "
                  "through Wine's own conversion";
#endif
  const struct {
    const char* stem;    // as the file system holds it
    const char* locale;  // the run's
    const char* shown;   // in a message, in the locale's encoding
  } kCases[] = {
      {"bad\xff\xfe", "C.UTF-8", "bad\\xFF\\xFE"},
      {"cp\xe2\x82\xac", "C.UTF-8", "cp\\xE2\\x82\\xAC"},  // cp€
      {"m\xe5ling", "C.UTF-8", "m\\xE5ling"},              // Latin-1 "måling" under UTF-8
      // A Latin-1 name under a Latin-1 locale is its letters; a byte whose character code
      // page 865 lacks stays escaped (ISO-8859-15 0xA4 is the euro sign).
      {"m\xe5ling", "da_DK.ISO-8859-1", "m\xe5ling"},
      {"m\xe5ling\xa4", "da_DK.ISO-8859-15", "m\xe5ling\\xA4"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.shown);
    CliOptions options;
    options.locale = c.locale;
    TempDir dir;
    const std::string stem = c.stem;
    WriteFileBytes(dir.File(stem + ".txt"), "a b\r\n1 2\r\n");
    const CliResult to_table = RunCli(dir.path(), {"--to-table", stem + ".txt"}, options);
    EXPECT_EQ(to_table.exit_code, 0) << to_table.err;
    EXPECT_TRUE(FileExists(dir.File(stem + ".DEF")));
    EXPECT_TRUE(FileExists(dir.File(stem + ".TAB")));
    const CliResult back =
        RunCli(dir.path(), {"--to-ascii", "--overwrite", stem + ".DEF"}, options);
    EXPECT_EQ(back.exit_code, 0) << back.err;
    EXPECT_TRUE(FileExists(dir.File(stem + ".TXT")));
    // A name that is not there is said with its bytes escaped.
    const CliResult missing = RunCli(dir.path(), {"--to-table", stem + "x.txt"}, options);
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_EQ(missing.err.rfind(std::string("vamrokonv: ") + c.shown + "x.txt: ", 0), 0u)
        << missing.err;
  }
}

}  // namespace
}  // namespace vamro::testing
