// The option forms as the built program takes them: every mistake is a usage error with status
// 2 that never starts the interactive program; the completion script made by the program works
// in bash; --quiet and --verbose.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "support/program_runner.h"

namespace vamro::testing {
namespace {

using Args = std::vector<std::string>;

// Runs the built program in fresh temporary directories and checks its exit status, what it prints
// and which files it leaves. The first two tests walk through tables of cases: each case lays out
// small inputs, calls RunCli and compares the result with literal text, so a changed message in
// the program must be changed here too. Joined turns an argument list into the trace shown when a
// case fails. The last test takes the completion script from the program itself and lets a real
// bash source it, with one directory shared by its cases.
std::string Joined(const Args& args) {
  std::string s;
  for (const std::string& a : args) s += (s.empty() ? "" : " ") + a;
  return s;
}

// Follows the message line in each status 2 case. The comparison is exact, so these two lines must
// match the program byte for byte.
const std::string kUsage =
    "Brug: vamrokonv --to-table|--to-ascii|--models|--info|--plot [TILVALG]... FIL...\n"
    "Brug 'vamrokonv --help' for at se tilvalgene.\n";

// Standard error without the one line that says how each table was read.
std::string WithoutReadingNotices(const std::string& err) {
  // Works line by line and keeps each newline with its line, so the kept lines join up unchanged.
  // For "a\nb" the first pass takes two characters, "a\n"; the second finds no newline, takes the
  // rest, "b", and stops.
  std::string kept;
  std::size_t from = 0;
  while (from < err.size()) {
    const std::size_t end = err.find('\n', from);
    const std::string line = err.substr(from, end == std::string::npos ? end : end + 1 - from);
    if (line.find(": l\xc3\xa6st med ") == std::string::npos) kept += line;
    if (end == std::string::npos) break;
    from = end + 1;
  }
  return kept;
}

TEST(CommandOptions, EachFormConvertsAndEachMistakeIsAUsageError) {
  static const struct {
    Args args;
    int exit_code;
    std::string err_first_line;  // "" for none
    Args files_after;            // the directory afterwards
  } kCases[] = {
      {{"m.txt", "-t"}, 0, "", {"m.DEF", "m.TAB", "m.txt", "r.csv"}},
      {{"-tc", "r.csv"}, 0, "", {"m.txt", "r.DEF", "r.TAB", "r.csv"}},
      {{"-tcdsemicolon", "r.csv"}, 0, "", {"m.txt", "r.DEF", "r.TAB", "r.csv"}},
      {{"--to-tab", "--delim=semicolon", "--decimal-c", "r.csv"},
       0,
       "",
       {"m.txt", "r.DEF", "r.TAB", "r.csv"}},
      {{"-to", "out", "m.txt"}, 0, "", {"m.txt", "out", "r.csv"}},
      {{"-t", "-oout", "--", "m.txt"}, 0, "", {"m.txt", "out", "r.csv"}},
      {{"-x"}, 2, "vamrokonv: -x: ukendt tilvalg", {"m.txt", "r.csv"}},
      {{"m.txt", "-x"}, 2, "vamrokonv: -x: ukendt tilvalg", {"m.txt", "r.csv"}},
      {{"-tz", "m.txt"}, 2, "vamrokonv: -z: ukendt tilvalg", {"m.txt", "r.csv"}},
      // Names alone are the interactive program's (its settings file and ignored names);
      // an option among them makes the command line, which then needs its command.
      {{"m.txt", "r.csv", "-c"},
       2,
       "vamrokonv: angiv en af --to-table, --to-ascii, --models, --info, --plot, --help og "
       "--version",
       {"m.txt", "r.csv"}},
      {{"--to", "m.txt"},
       2,
       "vamrokonv: --to: tvetydigt tilvalg (--to-table, --to-ascii)",
       {"m.txt", "r.csv"}},
      {{"-t", "m.txt", "-n"}, 2, "vamrokonv: -n: mangler en v\xc3\xa6rdi", {"m.txt", "r.csv"}},
      {{"-"},
       2,
       "vamrokonv: angiv en af --to-table, --to-ascii, --models, --info, --plot, --help og "
       "--version",
       {"m.txt", "r.csv"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Joined(c.args));
    TempDir dir;
    WriteFileBytes(dir.File("m.txt"), "a b\r\n1 2\r\n");
    WriteFileBytes(dir.File("r.csv"), "a;b\r\n1,5;2\r\n");
    ::mkdir(dir.File("out").c_str(), 0755);
    const bool into_out = c.files_after.size() == 3;
    if (!into_out) ::rmdir(dir.File("out").c_str());
    const CliResult r = RunCli(dir.path(), c.args, CliOptions{.input = std::string("3")});
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    EXPECT_EQ(r.out, "");  // never the interactive program's menu
    if (c.exit_code == 2) {
      EXPECT_EQ(r.err, c.err_first_line + "\n" + kUsage);
    } else {
      EXPECT_EQ(WithoutReadingNotices(r.err), "");
    }
    EXPECT_EQ(ListDir(dir.path()), c.files_after);
    if (into_out) {
      EXPECT_EQ(ListDir(dir.File("out")), (Args{"m.DEF", "m.TAB"}));
    }
  }
}

TEST(CommandOptions, QuietLeavesOutNoticesAndVerboseNamesEachFileWritten) {
  static const struct {
    const char* option;
    std::string err;
  } kCases[] = {
      {"--quiet", ""},
      {"", "vamrokonv: a.txt: 1 r\xc3\xa6kke fyldt op med nuller (linje 3)\n"},
      {"--verbose",
       "vamrokonv: a.txt: 1 r\xc3\xa6kke fyldt op med nuller (linje 3)\n"
       "vamrokonv: a.DEF: skrevet, 30 byte\n"
       "vamrokonv: a.TAB: skrevet, 24 byte\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.option);
    TempDir dir;
    WriteFileBytes(dir.File("a.txt"), "x y\r\n1 2\r\n3\r\n");
    Args args{"-t", "-d", "blank", "a.txt"};
    // An empty option is left out, since pushing it would hand the program an empty argument.
    if (*c.option != '\0') args.push_back(c.option);
    const CliResult r = RunCli(dir.path(), args);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(ReadFileBytes(dir.File("a.TAB")).size(), 24u);
  }
  // Errors stay with --quiet.
  TempDir dir;
  const CliResult missing = RunCli(dir.path(), {"-tq", "none.txt"});
  // Status 1 stands for a file that failed; status 2 is kept for mistakes in the options.
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err, "vamrokonv: none.txt: filen findes ikke (fejl 2)\n");
}

// The script runs in bash as completion runs it: COMP_WORDS and COMP_CWORD set, the function
// called, COMPREPLY printed one word a line.
TEST(CommandOptions, BashCompletionFromTheProgram) {
  if (ProgramRunsUnderWine()) GTEST_SKIP() << "bash runs the script of the native program";
  if (std::system("bash -c true >/dev/null 2>&1") != 0) GTEST_SKIP() << "no bash";
  TempDir dir;
  const CliResult script = RunCli(dir.path(), {"--completion", "bash"});
  ASSERT_EQ(script.exit_code, 0);
  ASSERT_EQ(script.err, "");
  WriteFileBytes(dir.File("completion.bash"), script.out);
  ::mkdir(dir.File("sub").c_str(), 0755);
  WriteFileBytes(dir.File("t1.txt"), "");
  static const struct {
    const char* words;  // COMP_WORDS; the last is the word being completed
    std::string reply;
  } kCases[] = {
      {"vamrokonv --to-a", "--to-ascii\n"},
      {"vamrokonv --delimiter se", "semicolon\n"},
      {"vamrokonv -d \"\"", "blank\ntab\ncomma\nsemicolon\npipe\nwhitespace\nauto\n"},
      {"vamrokonv --delimiter = t", "tab\n"},
      {"vamrokonv -t --na", "--names=\n"},
      {"vamrokonv -a --na", ""},
      {"vamrokonv -m --ov", "--overwrite\n"},
      {"vamrokonv --output-dir \"\"", "sub\n"},
      {"vamrokonv -t t", "t1.txt\n"},
      {"vamrokonv --completion \"\"", "bash\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.words);
    const std::string command = "cd '" + dir.path() +
                                "' && bash -c 'source completion.bash; COMP_WORDS=(" + c.words +
                                "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _vamrokonv; "
                                "printf \"%s\\n\" \"${COMPREPLY[@]}\"' > reply.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string reply = ReadFileBytes(dir.File("reply.txt"));
    if (reply == "\n") reply.clear();  // printf of no words
    EXPECT_EQ(reply, c.reply);
  }
}

}  // namespace
}  // namespace vamro::testing
