/*
 * Checks the option parser, the format reader, output naming, the generated names list and the
 * choice between the interactive program and the command line. The parser tests hand over
 * parameter lists as a shell would split them, then compare either the filled options or the exact
 * Danish error text in code page 865. No table is converted here. Where a test walks a list of
 * cases, SCOPED_TRACE names the failing one. The WantsCommandLine cases also look at the current
 * directory, so a file such as "-x.SET" there would change their outcome.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vamro {
namespace {

// A part left out keeps its default: width 15, decimals -1. Blanks may stand on either side of the
// colon, but not inside a number or at the end. "$10" is read as hexadecimal, giving width 16.
TEST(ParseFormatOption, TakesWhatTheFormatQuestionTakes) {
  static const struct {
    const char* text;
    bool ok;
    std::int16_t width, decimals;
  } kCases[] = {
      {"12:3", true, 12, 3}, {"12 : 3", true, 12, 3}, {"12", true, 12, -1},
      {"", true, 15, -1},    {":3", true, 15, 3},     {"12:", true, 12, -1},
      {"$10", true, 16, -1}, {"abc", false, 0, 0},    {"12.3", false, 0, 0},
      {"12:x", false, 0, 0}, {"1 2:3", false, 0, 0},  {"12:3 ", false, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    ColumnFormat format;
    EXPECT_EQ(ParseFormatOption(c.text, format), c.ok);
    // Width and decimals of a refused case are placeholders, so they are compared only on success.
    if (c.ok) {
      EXPECT_EQ(format, (ColumnFormat{c.width, c.decimals}));
    }
  }
}

TEST(ParseCommandLine, FormatWithinTheColumnWritersRange) {
  static const struct {
    const char* format;
    bool ok;
  } kCases[] = {
      {"255:38", true}, {"0", true},      {"12 :3", true},  {"$FF:3", true}, {":0", true},
      {"256", false},   {"12:-1", false}, {"12:39", false}, {"-1", false},   {"300:3", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.format);
    // The value is a parameter of its own, so this also shows that "-1" is taken as the value of
    // -f and not as an option.
    const ParsedCommandLine p = ParseCommandLine({"-a", "-f", c.format, "T1"});
    EXPECT_EQ(p.ok, c.ok) << p.error;
    if (!c.ok) {
      // The literal is split after \x86 because a hexadecimal escape takes in as many hex digits
      // as follow, and the "de" of the next letters would join it.
      EXPECT_EQ(p.error, std::string("-f: '") + c.format +
                             "' er uden for omr\x86"
                             "det (bredde 0 til 255, decimaler 0 til 38)");
    }
  }
}

// Under the Windows rules -o "ud mappe\" a.txt arrives as one parameter, «ud mappe" a.txt»:
// a usage error that says why, never a directory of that name.
TEST(ParseCommandLine, AQuoteThatSwallowedTheNextParameter) {
  static const struct {
    std::vector<std::string> args;
    const char* error;  // "" when accepted
  } kCases[] = {
      {{"-t", "-o", "ud mappe\" a.txt"}, "-o: 'ud mappe\" a.txt' holder et \""},
      {{"-t", "--output-dir=ud mappe\" a.txt"}, "--output-dir: 'ud mappe\" a.txt' holder"},
      {{"-t", "C:\\data\" b.txt"}, "'C:\\data\" b.txt' holder et \""},
      {{"-t", "--names", "a,b\"", "x.txt"}, ""},  // a quote at the end swallowed nothing
      {{"-t", "-o", "ud mappe", "a.txt"}, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args.back());
    const ParsedCommandLine windows = ParseCommandLine(c.args, true);
    // An empty expected error stands for acceptance, so one field drives both the ok check and the
    // text checks.
    EXPECT_EQ(windows.ok, *c.error == 0) << windows.error;
    if (*c.error != 0) {
      // Finding the text at position 0 makes this a prefix test; the longer explanation behind it
      // may change freely, except for the advice with two backslashes checked next.
      EXPECT_EQ(windows.error.rfind(c.error, 0), 0u) << windows.error;
      EXPECT_NE(windows.error.find("(\"ud mappe\\\\\")"), std::string::npos) << windows.error;
    }
    // A POSIX name may hold a quote.
    EXPECT_EQ(ParseCommandLine(c.args, false).error.find("holder et"), std::string::npos);
  }
}

// The extension is passed without its dot. A dot in a directory name or at the start of a name
// begins no extension, and a directory that already ends in a separator gets no second one.
TEST(OutputName, ReplacesTheLastExtensionOfTheLastComponent) {
  static const struct {
    const char* input;
    const char* dir;
    const char* output;
  } kCases[] = {
      {"a.txt", "", "a.DEF"},
      {"run.1.csv", "", "run.1.DEF"},
      {"data", "", "data.DEF"},
      {"my.dir/data", "", "my.dir/data.DEF"},
      {"in\\t1.prn", "", "in\\t1.DEF"},
      {"in/t1.prn", "out", kWindowsParameters ? "out\\t1.DEF" : "out/t1.DEF"},
      {"in/t1.prn", "out/", "out/t1.DEF"},
      {".hidden", "", ".hidden.DEF"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(OutputName(c.input, "DEF", c.dir), c.output);
  }
}

TEST(AutoNames, CountsTheColumns) {
  EXPECT_EQ(AutoNames(1), "V1");
  EXPECT_EQ(AutoNames(3), "V1,V2,V3");
}

TEST(ParseCommandLine, OptionsAnywhereAndFilesAfterTheEnd) {
  // "-c" stands here twice: before "--" it sets the decimal comma, after it the same text is a
  // file name.
  const ParsedCommandLine p =
      ParseCommandLine({"a.txt", "-n", "x,y", "--to-table", "--delimiter=semicolon", "-c", "-u",
                        "--strict", "-o", "out", "--", "--b.txt", "-c"});
  ASSERT_TRUE(p.ok) << p.error;
  const CommandLineOptions& o = p.options;
  EXPECT_EQ(o.command, Command::kToTable);
  EXPECT_TRUE(o.has_names);
  EXPECT_FALSE(o.auto_names);
  EXPECT_EQ(o.names, "x,y");
  EXPECT_EQ(o.dialect, (TableDialect{';', true, true}));
  EXPECT_TRUE(o.strict);
  EXPECT_EQ(o.output_dir, "out");
  EXPECT_EQ(o.files, (std::vector<std::string>{"a.txt", "--b.txt", "-c"}));
}

TEST(ParseCommandLine, EachCommandWithItsOptions) {
  const ParsedCommandLine ascii = ParseCommandLine({"-a", "-f", "8:2", "-d", "tab", "T1"});
  ASSERT_TRUE(ascii.ok) << ascii.error;
  EXPECT_EQ(ascii.options.command, Command::kToAscii);
  EXPECT_EQ(ascii.options.format, (ColumnFormat{8, 2}));
  EXPECT_EQ(ascii.options.dialect.delimiter, '\t');

  const ParsedCommandLine models =
      ParseCommandLine({"--settings", "MY", "-m", "-l", "lib", "--overwrite", "A*", "B?"});
  ASSERT_TRUE(models.ok) << models.error;
  EXPECT_EQ(models.options.command, Command::kModels);
  EXPECT_EQ(models.options.settings, "MY");
  EXPECT_TRUE(models.options.has_settings);
  EXPECT_EQ(models.options.library, "lib");
  EXPECT_TRUE(models.options.overwrite);
  EXPECT_EQ(models.options.files, (std::vector<std::string>{"A*", "B?"}));

  const ParsedCommandLine table = ParseCommandLine({"-t", "--names", "auto", "-d", "auto", "x"});
  ASSERT_TRUE(table.ok) << table.error;
  EXPECT_TRUE(table.options.auto_names);
  EXPECT_TRUE(table.options.auto_delimiter);

  EXPECT_EQ(ParseCommandLine({"--info", "T1"}).options.command, Command::kInfo);
  // Help is accepted although --to-table has no file, because a query is answered before operands
  // are checked.
  EXPECT_EQ(ParseCommandLine({"--to-table", "--help"}).options.command, Command::kHelp);
  EXPECT_EQ(ParseCommandLine({"-V"}).options.command, Command::kVersion);
}

TEST(WantsCommandLine, OnlyAParameterBeginningWithADash) {
  // The interactive program: nothing, names only (the first is the settings file's, the rest
  // are ignored), or "-NAME" whose "-NAME.SET" exists (none exists in the test's directory).
  static const struct {
    std::vector<std::string> args;
    bool command_line;
  } kCases[] = {
      {{}, false},
      {{"MYSET"}, false},
      {{"MYSET", "OTHER"}, false},
      {{"MYSET", "OTHER", "a.txt"}, false},
      {{""}, false},
      {{"-x"}, true},
      {{"-"}, true},
      {{"MYSET", "-t"}, true},
      {{"m.txt", "-t"}, true},
      {{"MYSET", "--to-table"}, true},
      {{"-h"}, true},
      {{"-tc", "r.csv"}, true},
      {{"--help"}, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args.front());
    EXPECT_EQ(WantsCommandLine(c.args), c.command_line);
  }
}

}  // namespace
}  // namespace vamro
