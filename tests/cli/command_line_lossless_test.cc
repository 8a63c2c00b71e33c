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
