// Wildcards in operands: where no shell expands them (Windows: cmd and PowerShell pass
// "*.txt" as it is) the program expands them itself; where a shell does (POSIX), a "*" that
// reaches the program is part of a name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "models/model_fixture.h"
#include "support/program_runner.h"

namespace vamro::testing {
namespace {

using Names = std::vector<std::string>;

// Lays the same tree for both tests, with "/" in the paths; the Windows cases name the same files
// with "\\".
void PutFiles(const TempDir& dir) {
  // A directory comes before what lies in it, as mkdir makes one level only. data/sub.txt is a
  // directory whose name fits "*.txt": a pattern must pass over it, so no case expects a sub.DEF.
  for (const char* d : {"data", "data/sub.txt", "mine data", "gamle", "lib", "out", "all"})
    ::mkdir(dir.File(d).c_str(), 0755);
  // b.txt and A.TXT differ in case and are laid out of name order, so that both the matching and
  // the sorting are put to the test. README has no dot, for "*.*".
  for (const char* f :
       {"data/b.txt", "data/A.TXT", "data/c.csv", "mine data/d.txt", "all/README", "all/e.txt"})
    WriteFileBytes(dir.File(f), "x y\r\n1 2\r\n");
  WriteFileBytes(dir.File("gamle/ABC.MOD"), AsText(SampleVamroIModel()));
}

TEST(Wildcards, TheProgramExpandsThemWhereNoShellDoes) {
  if (!ProgramRunsUnderWine()) GTEST_SKIP() << "a POSIX shell expands wildcards itself";
  static const struct {
    const char* what;
    Names args;
    int exit_code;
    // Compared whole, so "" means that nothing may be said; only a case whose first argument is
    // "-tv" is searched piece by piece.
    std::string err;  // standard error, or what it holds in this order (-v: "\n" joins)
    const char* dir;  // a directory, and what it holds afterwards
    // The full listing in byte order, capitals first: c.DEF stands before c.csv.
    Names files;
  } kCases[] = {
      {"matches, whatever the case, in name order, no directory",
       {"-tv", "-o", "out", "data\\*.txt"},
       0,
       "vamrokonv: out\\A.DEF: skrevet\nvamrokonv: out\\b.DEF: skrevet",
       "out",
       {"A.DEF", "A.TAB", "b.DEF", "b.TAB"}},
      {"none matches",
       {"-tq", "data\\*.xyz"},
       1,
       "vamrokonv: data\\*.xyz: ingen filer passer til m\xc3\xb8nstret\n",
       "data",
       {"A.TXT", "b.txt", "c.csv", "sub.txt"}},
      {"one of two matches nothing: the other goes on",
       {"-tq", "data\\?.csv", "data\\*.xyz"},
       1,
       "vamrokonv: data\\*.xyz: ingen filer passer til m\xc3\xb8nstret\n",
       "data",
       {"A.TXT", "b.txt", "c.DEF", "c.TAB", "c.csv", "sub.txt"}},
      {"a directory and a pattern in other case",
       {"-tq", "DATA\\B*"},
       0,
       "",
       "data",
       {"A.TXT", "b.DEF", "b.TAB", "b.txt", "c.csv", "sub.txt"}},
      {"quoted, with a blank",
       {"-tq", "mine data\\*.txt"},
       0,
       "",
       "mine data",
       {"d.DEF", "d.TAB", "d.txt"}},
      {"*.* takes a name without a dot too, as cmd does",
       {"-tq", "all\\*.*"},
       0,
       "",
       "all",
       {"README", "README.DEF", "README.TAB", "e.DEF", "e.TAB", "e.txt"}},
      {"a wildcard in a directory part is said to be one",
       {"-tq", "dat*\\*.txt", "d?ta\\b.txt"},
       1,
       "vamrokonv: dat*\\*.txt: * og ? kan kun st\xc3\xa5 i navnets sidste del\n"
       "vamrokonv: d?ta\\b.txt: * og ? kan kun st\xc3\xa5 i navnets sidste del\n",
       "data",
       {"A.TXT", "b.txt", "c.csv", "sub.txt"}},
      {"--models keeps its own pattern",
       {"-m", "-l", "lib", "gamle\\A?C"},
       0,
       "",
       "lib",
       {"ABC.MOD", "ABC.PAR", "ABC.VRD"}},
  };
  // Each case gets a fresh tree, since outputs left by one would show up in the listing of the
  // next.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    PutFiles(dir);
    const CliResult r = RunCli(dir.path(), c.args);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    if (c.args[0] == "-tv") {
      std::size_t at = 0;
      // Each piece is looked for from where the one before was found, so other lines may lie
      // between but the order counts: A.DEF before b.DEF. After a miss, at is npos and the later
      // pieces miss too.
      for (std::size_t from = 0; from < c.err.size();) {
        // The last piece has no "\n" after it: find gives npos, min makes that the size, and from
        // then passes the end and stops the loop.
        const std::size_t end = std::min(c.err.find('\n', from), c.err.size());
        at = r.err.find(c.err.substr(from, end - from), at);
        EXPECT_NE(at, std::string::npos) << c.err.substr(from, end - from) << " in " << r.err;
        from = end + 1;
      }
    } else {
      EXPECT_EQ(r.err, c.err);
    }
    // Comparing the whole directory also catches an output too many and an input that is gone.
    EXPECT_EQ(ListDir(dir.File(c.dir)), c.files);
  }
}

TEST(Wildcards, AStarLeftByAPosixShellIsPartOfAName) {
  if (ProgramRunsUnderWine()) GTEST_SKIP() << "the Windows program expands wildcards";
  TempDir dir;
  PutFiles(dir);
  const CliResult r = RunCli(dir.path(), {"-tq", "data/*.txt"});
  EXPECT_EQ(r.exit_code, 1);
  // The pattern comes back unexpanded in the message, although data/b.txt would fit it.
  EXPECT_EQ(r.err, "vamrokonv: data/*.txt: filen findes ikke (fejl 2)\n");
  EXPECT_EQ(ListDir(dir.File("data")), (Names{"A.TXT", "b.txt", "c.csv", "sub.txt"}));
}

}  // namespace
}  // namespace vamro::testing
