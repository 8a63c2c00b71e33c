// The command line's default ASCII output is lossless: a table written without --format and
// read back gives the same data file, byte for byte, in every dialect; --format keeps the
// interactive program's columns.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "support/program_runner.h"
#include "tables/table_bytes.h"

namespace vamro::testing {
namespace {

std::string DefinitionOf(int points, const std::string& names) {
  const std::string count = std::to_string(points);
  return "Points" + std::string(7 - count.size(), ' ') + count + "\r\nVariables " + names +
         "\r\n";
}

TEST(CommandLineLossless, RandomValuesComeBackByteForByteInEveryDialect) {
  constexpr int kPoints = 400;
  std::mt19937_64 rng(18);
  std::string data;
  for (int i = 0; i < kPoints * 3; ++i) {
    const std::uint64_t bits = rng();
    std::string value(6, '\0');
    for (std::size_t k = 0; k < 6; ++k) value[k] = static_cast<char>(bits >> (8 * k));
    if (value[0] == 0) value[0] = 1;  // a zero's other bytes are not kept
    data += value;
  }
  static const struct {
    std::vector<std::string> dialect;
    std::vector<std::string> reading;  // what --to-table adds to read it back
  } kDialects[] = {
      // The plain form's header is the names text ("A,B,C") over blank-separated values: the
      // blank rule reads it.
      {{}, {"--delimiter", "blank"}},
      // ... and so does the default reader: the header's names are separated by the commas.
      {{}, {}},
      {{"--delimiter", "semicolon", "--decimal-comma"}, {}},
      {{"-dtab"}, {}},
      {{"-dcomma"}, {}},
  };
  for (const auto& [dialect, reading] : kDialects) {
    SCOPED_TRACE(dialect.empty() ? "plain" : dialect[0] + dialect.back());
    TempDir dir;
    WriteFileBytes(dir.File("T.DEF"), DefinitionOf(kPoints, "A,B,C"));
    WriteFileBytes(dir.File("T.TAB"), data);
    ::mkdir(dir.File("back").c_str(), 0755);
    std::vector<std::string> to_ascii{"--to-ascii", "T"};
    to_ascii.insert(to_ascii.end(), dialect.begin(), dialect.end());
    const CliResult a = RunCli(dir.path(), to_ascii);
    ASSERT_EQ(a.exit_code, 0) << a.err;
    std::vector<std::string> to_table{"--to-table", "-o", "back", "T.TXT"};
    to_table.insert(to_table.end(), dialect.begin(), dialect.end());
    to_table.insert(to_table.end(), reading.begin(), reading.end());
    const CliResult t = RunCli(dir.path(), to_table);
    ASSERT_EQ(t.exit_code, 0) << t.err;
    EXPECT_TRUE(ReadFileBytes(dir.File("back/T.TAB")) == data);
  }
}

TEST(CommandLineLossless, EveryAsciiFormReadsBackWithTheDefaultReader) {
  // A table made from `plain`, written by --to-ascii with `form` and read back over itself by
  // the default --to-table: the same two files, byte for byte. The values are ones that each
  // form writes exactly.
  static const struct {
    const char* what;
    std::string plain;  // code page 865, read by the blank rule
    std::vector<std::string> form;
  } kCases[] = {
      {"lossless", "tid x y\n0 1.5 -2\n1 2.5E-39 1.7E38\n2 0.1 -1234567.8\n", {}},
      {"12:3", "tid x y\n0 1.5 -2\n1 0.125 -0.001\n2 1000000 3.75\n", {"--format", "12:3"}},
      {"8", "tid x y\n0 1.5 -2\n1 0.125 -0.001\n2 1000000 3.75\n", {"--format", "8"}},
      {"one column", "x\n1.5\n-2\n3E-5\n", {}},
      {"one column, one row", "x\n7\n", {"--format", "12:3"}},
      {"Danish letters", "s\x92l \x9Drn \x8Fr\n1 2 3\n4 5 6\n", {}},
      {"only \xc3\x86", "t s\x92l\n1 2\n", {"--format", "8"}},
      {"Danish letters in UTF-8", "s\x92l \x9Drn \x8Fr\n1 2 3\n", {"--utf8"}},
      {"many names", "a1 a2 a3 a4 a5 a6 a7 a8 a9 b1 b2 b3\n1 2 3 4 5 6 7 8 9 10 11 12\n", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFileBytes(dir.File("t.txt"), c.plain);
    const CliResult made = RunCli(dir.path(), {"-t", "-d", "blank", "--strict", "t.txt"});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    const std::string definition = ReadFileBytes(dir.File("t.DEF"));
    const std::string data = ReadFileBytes(dir.File("t.TAB"));
    ::mkdir(dir.File("back").c_str(), 0755);
    std::vector<std::string> to_ascii{"--to-ascii", "-o", "back", "t"};
    to_ascii.insert(to_ascii.end(), c.form.begin(), c.form.end());
    const CliResult a = RunCli(dir.path(), to_ascii);
    ASSERT_EQ(a.exit_code, 0) << a.err;
    // Beside the table it came from, as a user converts back and forth.
    WriteFileBytes(dir.File("back/t.DEF"), definition);
    WriteFileBytes(dir.File("back/t.TAB"), data);
    const CliResult t = RunCli(dir.path() + "/back", {"--to-table", "--overwrite", "t.TXT"});
    ASSERT_EQ(t.exit_code, 0) << t.err;
    EXPECT_EQ(ReadFileBytes(dir.File("back/t.DEF")), definition);
    EXPECT_TRUE(ReadFileBytes(dir.File("back/t.TAB")) == data);
  }
}

TEST(CommandLineLossless, TheDefaultAndTheInteractiveFormats) {
  static const struct {
    std::vector<std::string> options;
    std::string text;
  } kCases[] = {
      // The shortest texts, right-aligned in the default width of 15.
      // The shortest texts, right-aligned in the default width of 15; the E-form where it is
      // shorter.
      {{}, " P,Q\r\n              1.5             0.25\r\n              1E6         -1.25E-4\r\n"},
      {{"-d", "semicolon"}, "P;Q\r\n1.5;0.25\r\n1E6;-1.25E-4\r\n"},
      {{"--format", "8:2"}, " P,Q\r\n      1.50      0.25\r\n   1.0E+06  -1.2E-04\r\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.options.empty() ? "default" : c.options[0]);
    TempDir dir;
    WriteFileBytes(dir.File("V.DEF"), DefinitionOf(2, "P,Q"));
    WriteFileBytes(dir.File("V.TAB"), DataBytes({1.5, 0.25, 1e6, -0.000125}));
    std::vector<std::string> args{"-a", "V"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliResult r = RunCli(dir.path(), args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(dir.File("V.TXT")), c.text);
  }
}

}  // namespace
}  // namespace vamro::testing
