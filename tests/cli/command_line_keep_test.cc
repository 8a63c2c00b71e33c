// No command replaces an existing file unless --overwrite is given; the match is the
// program's own (letters in any case), and an input of the same run is never replaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "support/program_runner.h"
#include "tables/table_bytes.h"

namespace vamro::testing {
namespace {

using Names = std::vector<std::string>;

const std::string kSource = "tid x\r\n0 1.5\r\n1 2.5\r\n";

TEST(CommandLineKeep, ATableAndBackKeepsTheSource) {
  TempDir dir;
  WriteFileBytes(dir.File("maaling.txt"), kSource);
  ASSERT_EQ(RunCli(dir.path(), {"--to-table", "maaling.txt"}).exit_code, 0);
  // maaling.TXT is maaling.txt to the program, as to the interactive program; the refusal
  // names the file that is there.
  const CliResult back = RunCli(dir.path(), {"--to-ascii", "maaling"});
  EXPECT_EQ(back.exit_code, 1);
  EXPECT_EQ(back.err,
            "vamrokonv: maaling.txt: findes i forvejen og beholdes (--overwrite erstatter den)\n");
  EXPECT_EQ(ReadFileBytes(dir.File("maaling.txt")), kSource);
  EXPECT_EQ(ListDir(dir.path()), (Names{"maaling.DEF", "maaling.TAB", "maaling.txt"}));

  const CliResult replaced = RunCli(dir.path(), {"--to-ascii", "--overwrite", "maaling"});
  EXPECT_EQ(replaced.exit_code, 0) << replaced.err;
  EXPECT_EQ(ReadFileBytes(dir.File("maaling.txt")),
            " TID,X\r\n                0              1.5\r\n                1              2.5\r\n");
  EXPECT_EQ(ListDir(dir.path()), (Names{"maaling.DEF", "maaling.TAB", "maaling.txt"}));
}

TEST(CommandLineKeep, EachKeptOutputFailsItsFileAndTheOthersGoOn) {
  static const struct {
    const char* name;
    Names args;
    int exit_code;
    std::string err;
    Names replaced;  // the files that no longer hold "old"
  } kCases[] = {
      {"both outputs kept",
       {"-t", "a.txt", "b.txt"},
       1,
       "vamrokonv: a.DEF: findes i forvejen og beholdes (--overwrite erstatter den)\n"
       // a.tab is a.TAB to the program, and named as it is spelled.
       "vamrokonv: a.tab: findes i forvejen og beholdes (--overwrite erstatter den)\n",
       {"b.DEF", "b.TAB"}},
      {"--overwrite",
       {"-t", "--overwrite", "a.txt", "b.txt"},
       0,
       "",
       {"a.DEF", "a.tab", "b.DEF", "b.TAB"}},
      {"an input that is an output of the same run, with --overwrite",
       {"-t", "--overwrite", "a.txt", "a.DEF"},
       1,
       "vamrokonv: a.DEF: giver de samme uddata som 'a.txt'; intet er skrevet\n",
       {}},
      {"its own input, with --overwrite",
       {"-t", "--overwrite", "a.tab"},
       1,
       "vamrokonv: a.tab: er b\xc3\xa5"
       "de inddata og uddata\n",
       {}},
      {"a missing input says so first",
       {"-t", "a"},
       1,
       "vamrokonv: a: filen findes ikke (fejl 2)\n",
       {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFileBytes(dir.File("a.txt"), kSource);
    WriteFileBytes(dir.File("b.txt"), kSource);
    WriteFileBytes(dir.File("a.DEF"), "old");
    WriteFileBytes(dir.File("a.tab"), "old");
    Names args = c.args;
    args.push_back("--quiet");  // the reader's notices are not what this is about
    const CliResult r = RunCli(dir.path(), args);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.err, c.err);
    Names replaced;
    for (const std::string& name : ListDir(dir.path())) {
      if (name.find(".txt") == std::string::npos && ReadFileBytes(dir.File(name)) != "old") {
        replaced.push_back(name);
      }
    }
    EXPECT_EQ(replaced, c.replaced);
    EXPECT_EQ(ReadFileBytes(dir.File("a.txt")), kSource);
  }
}

// A split writes tables whose names only the reading settles: one name taken keeps them all
// out, and --overwrite replaces it.
TEST(CommandLineKeep, ATakenNameOfASplitKeepsEveryTableOut) {
  std::string names, row;
  for (int i = 0; i < 30; ++i) {
    names += (i > 0 ? ";" : "") + std::string("kolonne_nr_") + std::to_string(10 + i);
    row += (i > 0 ? ";" : "") + std::to_string(i);
  }
  TempDir dir;
  WriteFileBytes(dir.File("w.csv"), names + "\n" + row + "\n");
  WriteFileBytes(dir.File("w_2.TAB"), "old");
  const CliResult kept = RunCli(dir.path(), {"-tq", "--split", "w.csv"});
  EXPECT_EQ(kept.exit_code, 1);
  EXPECT_EQ(kept.err,
            "vamrokonv: w.csv: w_2.TAB findes i forvejen og beholdes (--overwrite erstatter den)\n");
  EXPECT_EQ(ListDir(dir.path()), (Names{"w.csv", "w_2.TAB"}));
  const CliResult replaced = RunCli(dir.path(), {"-tq", "--split", "--overwrite", "w.csv"});
  EXPECT_EQ(replaced.exit_code, 0) << replaced.err;
  EXPECT_EQ(ListDir(dir.path()), (Names{"w.csv", "w_1.DEF", "w_1.TAB", "w_2.DEF", "w_2.TAB"}));
  EXPECT_NE(ReadFileBytes(dir.File("w_2.TAB")), "old");
}

}  // namespace
}  // namespace vamro::testing
