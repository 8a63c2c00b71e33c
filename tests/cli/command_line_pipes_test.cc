// Standard streams: --to-ascii to standard output, a reader that goes away (| head), and a
// standard output that is closed.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "support/program_runner.h"
#include "tables/table_bytes.h"

namespace vamro::testing {
namespace {

using Names = std::vector<std::string>;

void PutTable(const TempDir& dir, const std::string& stem, int points) {
  const std::string count = std::to_string(points);
  WriteFileBytes(dir.File(stem + ".DEF"), "Points" + std::string(7 - count.size(), ' ') + count +
                                              "\r\nVariables " + stem + ",X\r\n");
  std::string data;
  for (int i = 0; i < points; ++i) data += Real6Bytes(i) + Real6Bytes(i * 0.5);
  WriteFileBytes(dir.File(stem + ".TAB"), data);
}

TEST(CommandLinePipes, ToAsciiOnStandardOutputIsWhatTheFilesHold) {
  TempDir files;
  PutTable(files, "T1", 3);
  PutTable(files, "T2", 2);
  ASSERT_EQ(RunCli(files.path(), {"-a", "-dsemicolon", "T1", "T2"}).exit_code, 0);
  const std::string expected =
      ReadFileBytes(files.File("T1.TXT")) + ReadFileBytes(files.File("T2.TXT"));
  for (const Names& form : {Names{"--stdout"}, Names{"-o", "-"}, Names{"-o-"}}) {
    SCOPED_TRACE(form.back());
    TempDir dir;
    PutTable(dir, "T1", 3);
    PutTable(dir, "T2", 2);
    WriteFileBytes(dir.File("T1.TXT"), "mine");  // not an output: standard output is
    Names args{"-a", "-dsemicolon", "T1", "T2"};
    args.insert(args.end(), form.begin(), form.end());
    const CliResult r = RunCli(dir.path(), args);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(ReadFileBytes(dir.File("T1.TXT")), "mine");
    EXPECT_EQ(ListDir(dir.path()), (Names{"T1.DEF", "T1.TAB", "T1.TXT", "T2.DEF", "T2.TAB"}));
  }
  TempDir dir;
  const CliResult table = RunCli(dir.path(), {"-t", "-o", "-", "a.txt"});
  EXPECT_EQ(table.exit_code, 2);
  EXPECT_EQ(table.err.substr(0, table.err.find('\n')),
            "vamrokonv: -o: - (standarduddata) g\xc3\xa6lder kun for --to-ascii");
}

// `producer | vamrokonv -t - --output-name X`, and a pipe named as a file: the same table as
// from a file of the same bytes.
TEST(CommandLinePipes, StandardInputAndPipesAsInputs) {
  const std::string text = "tid;x\r\n0;1,5\r\n1;2,25\r\n";
  TempDir reference;
  WriteFileBytes(reference.File("m.csv"), text);
  ASSERT_EQ(RunCli(reference.path(), {"-tq", "m.csv"}).exit_code, 0);
  struct Case {
    const char* name;
    Names args;
  };
  std::vector<Case> cases = {{"-", {"-tq", "-", "--output-name", "m"}}};
  if (!ProgramRunsUnderWine()) {
    cases.push_back({"/dev/stdin", {"-tq", "--output-name=m", "/dev/stdin"}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    CliOptions options;
    options.input = text;
    const CliResult r = RunCli(dir.path(), c.args, options);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ListDir(dir.path()), (Names{"m.DEF", "m.TAB"}));
    EXPECT_EQ(ReadFileBytes(dir.File("m.DEF")), ReadFileBytes(reference.File("m.DEF")));
    EXPECT_EQ(ReadFileBytes(dir.File("m.TAB")), ReadFileBytes(reference.File("m.TAB")));
  }
  // The outputs of standard input are kept as any others.
  TempDir dir;
  WriteFileBytes(dir.File("m.TAB"), "mine");
  CliOptions options;
  options.input = text;
  const CliResult kept = RunCli(dir.path(), {"-tq", "-", "--output-name", "m"}, options);
  EXPECT_EQ(kept.exit_code, 1);
  EXPECT_EQ(kept.err,
            "vamrokonv: m.TAB: findes i forvejen og beholdes (--overwrite erstatter den)\n");
  EXPECT_EQ(ListDir(dir.path()), (Names{"m.TAB"}));
}

// `vamrokonv -i *.DEF | head -2`: the first failed write ends the run, without a line for
// each file left, and by the signal that the shell's own tools end by.
TEST(CommandLinePipes, AReaderThatGoesEndsTheRunQuietly) {
  if (ProgramRunsUnderWine()) GTEST_SKIP() << "a POSIX pipe and its signal";
  TempDir dir;
  Names info{"--info"}, ascii{"-a", "--stdout"};
  for (int i = 0; i < 60; ++i) {
    PutTable(dir, "T" + std::to_string(i), 40);
    info.push_back("T" + std::to_string(i));
    ascii.push_back("T" + std::to_string(i));
  }
  const Names before = ListDir(dir.path());
  for (const Names& args : {info, ascii}) {
    SCOPED_TRACE(args[0]);
    CliOptions options;
    options.output = CliOptions::Output::kBrokenPipe;
    const CliResult r = RunCli(dir.path(), args, options);
    EXPECT_EQ(r.exit_code, 128 + SIGPIPE);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ListDir(dir.path()), before);
  }
}

TEST(CommandLinePipes, AClosedStandardOutputIsSaidPlainly) {
  if (ProgramRunsUnderWine()) GTEST_SKIP() << "a closed POSIX descriptor";
  TempDir dir;
  PutTable(dir, "T1", 2);
  for (const Names& args :
       {Names{"--info", "T1"}, Names{"--help"}, Names{"-a", "--stdout", "T1"}}) {
    SCOPED_TRACE(args[0]);
    CliOptions options;
    options.output = CliOptions::Output::kClosed;
    const CliResult r = RunCli(dir.path(), args, options);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "vamrokonv: standarduddata: er lukket\n");
    EXPECT_EQ(ListDir(dir.path()), (Names{"T1.DEF", "T1.TAB"}));
  }
}

}  // namespace
}  // namespace vamro::testing
