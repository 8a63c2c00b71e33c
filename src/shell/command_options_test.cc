/*
 * Checks the command line parser and the two texts made from the option table. The parser tests
 * run tables of parameter lists through ParseCommandLine and compare the result with that of a
 * second list, with single fields of the options, or with the exact Danish error. The last two
 * tests walk OptionTable() and search HelpText() and CompletionScript("bash") for each row, so a
 * row added to the table is checked without a change here.
 */
#include "shell/command_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vamro {
namespace {

using Args = std::vector<std::string>;

// Names the failing row in SCOPED_TRACE. An empty parameter shows only as a doubled blank: {"-t",
// "-o", "", "a"} becomes "-t -o  a".
std::string Joined(const Args& args) {
  std::string s;
  for (const std::string& a : args) s += (s.empty() ? "" : " ") + a;
  return s;
}

// Each getopt_long form gives exactly what its spelled-out form gives.
TEST(ParseCommandLine, EveryFormMeansItsSpelledOutForm) {
  static const struct {
    // The second list need not be all long names, it only has to avoid the form under test.
    // {"-tcd", "tab", "a"} shows that an option with a value may end a bundle and take the next
    // parameter; {"-t", "-o", "-x", "a"} that the value is taken even when it begins with "-".
    Args form, spelled_out;
  } kCases[] = {
      {{"-cu", "-t", "a"}, {"--decimal-comma", "--utf8", "--to-table", "a"}},
      {{"-tcu", "a"}, {"-t", "-c", "-u", "a"}},
      {{"-t", "-dsemicolon", "a"}, {"--to-table", "--delimiter", "semicolon", "a"}},
      {{"-tcd", "tab", "a"}, {"-t", "-c", "--delimiter", "tab", "a"}},
      {{"-t", "-o/tmp", "a"}, {"--to-table", "--output-dir", "/tmp", "a"}},
      {{"-a", "-f12:3", "T"}, {"--to-ascii", "--format", "12:3", "T"}},
      {{"-af", "12:3", "T"}, {"--to-ascii", "--format", "12:3", "T"}},
      {{"-t", "--delimiter=tab", "a"}, {"--to-table", "--delimiter", "tab", "a"}},
      {{"-t", "--names=", "a"}, {"--to-table", "--names", "", "a"}},
      {{"--to-tab", "a"}, {"--to-table", "a"}},
      {{"--to-a", "--form=8:2", "--decimal-c", "T"},
       {"--to-ascii", "--format", "8:2", "--decimal-comma", "T"}},
      {{"m.txt", "-t"}, {"-t", "m.txt"}},
      {{"a", "-t", "b", "-n", "x,y", "c"}, {"-t", "-n", "x,y", "a", "b", "c"}},
      {{"-t", "-o", "-x", "a"}, {"-t", "--output-dir=-x", "a"}},
      {{"-a", "-", "T"}, {"-a", "--", "-", "T"}},
      {{"-t", "-", "--output-name=x"}, {"-t", "--output-name", "x", "--", "-"}},
      // Standard input is read by the blank rule too.
      {{"-t", "-dblank", "--output-name=x", "-"},
       {"-t", "--delimiter", "blank", "--output-name", "x", "--", "-"}},
      {{"-tq", "a"}, {"--to-table", "--quiet", "a"}},
      {{"-mvl", "lib", "A*"}, {"--models", "--verbose", "--library", "lib", "A*"}},
      {{"-s", "MY", "-i", "T"}, {"--info", "--settings=MY", "T"}},
      {{"--completion=bash"}, {"--completion", "bash"}},
      {{"-t", "--to-table", "a"}, {"-t", "a"}},
      {{"--plot", "-t", "a"}, {"--to-table", "--plot", "a"}},
      {{"--plo", "T", "--x=index", "-o", "d"},
       {"--plot", "--x", "index", "--output-dir", "d", "T"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Joined(c.form));
    const ParsedCommandLine form = ParseCommandLine(c.form);
    const ParsedCommandLine spelled_out = ParseCommandLine(c.spelled_out);
    // Both lists must be accepted before they are compared, since two refused lines could hold
    // equal options and pass. ASSERT leaves the whole test, so the rows behind a refused one are
    // not run.
    ASSERT_TRUE(form.ok) << form.error;
    ASSERT_TRUE(spelled_out.ok) << spelled_out.error;
    // The defaulted operator== compares every field, the files in their order too: {"a", "-t",
    // "b", "-n", "x,y", "c"} must give a, b, c. A field added to CommandLineOptions is compared
    // without a change here.
    EXPECT_EQ(form.options, spelled_out.options);
  }
}

TEST(ParseCommandLine, OperandsBehindTheEndOfOptions) {
  // Only the first "--" ends the options; the second is a file name like the rest. Read as an
  // option, --to-ascii would clash with -t and the line would be refused.
  const ParsedCommandLine p = ParseCommandLine({"-t", "a", "--", "-c", "--to-ascii", "--"});
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.options.files, (Args{"a", "-c", "--to-ascii", "--"}));
  // Shows that -c was not taken as an option besides being kept as an operand.
  EXPECT_FALSE(p.options.dialect.decimal_comma);
}

// A query wins over a conversion and lifts the conversion's own demands: -n is refused with -a
// alone, and -t alone lacks its files, yet both lines pass here. Between two queries, --help wins
// over -V although it comes later.
TEST(ParseCommandLine, QueriesStandWithAnything) {
  static const struct {
    Args args;
    Command command;
  } kCases[] = {
      {{"--to-table", "--help"}, Command::kHelp},
      {{"-a", "-n", "x", "-h"}, Command::kHelp},
      {{"-V", "--help"}, Command::kHelp},
      {{"-V"}, Command::kVersion},
      {{"--vers"}, Command::kVersion},
      {{"--completion", "bash", "-t"}, Command::kCompletion},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Joined(c.args));
    const ParsedCommandLine p = ParseCommandLine(c.args);
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.command, c.command);
  }
}

// With -t the command is kToTable in either order and the picture is only a flag beside it;
// without -t the command is kPlot. The plot flag is set in both cases, so code that draws must go
// by the flag and not by the command. Giving the same command twice is accepted.
TEST(ParseCommandLine, PlotAloneOrBesideToTable) {
  static const struct {
    Args args;
    Command command;
    bool by_index;
  } kCases[] = {
      {{"--plot", "T"}, Command::kPlot, false},
      {{"--plot", "--x", "first", "T"}, Command::kPlot, false},
      {{"--plot", "--x", "index", "T"}, Command::kPlot, true},
      {{"-t", "--plot", "a.csv"}, Command::kToTable, false},
      {{"--plot", "--x", "index", "-t", "-n", "t,x", "a.csv"}, Command::kToTable, true},
      {{"--plot", "-t", "--plot", "-t", "a.csv"}, Command::kToTable, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Joined(c.args));
    const ParsedCommandLine p = ParseCommandLine(c.args);
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.command, c.command);
    EXPECT_TRUE(p.options.plot);
    EXPECT_EQ(p.options.plot_by_index, c.by_index);
  }
  // The counterpart of the loop: without --plot the flag stays false.
  EXPECT_FALSE(ParseCommandLine({"-t", "a.csv"}).options.plot);
}

// A row that leaves out --size expects the defaults 480 and 100. The x of --size may be a capital,
// and "first" is kept in plot_x as text, just as a variable's name is.
TEST(ParseCommandLine, TheChoicesOfAPicture) {
  static const struct {
    Args args;
    std::string x;
    bool log, overlay;
    int width, height;
  } kCases[] = {
      {{"--plot", "T"}, "", false, false, 480, 100},
      {{"--plot", "--x", "temp", "--log", "T"}, "temp", true, false, 480, 100},
      {{"--plot", "--x=first", "--overlay", "--size", "800x200", "T"}, "first", false, true, 800,
       200},
      {{"--plot", "--size=360X40", "T"}, "", false, false, 360, 40},
      {{"-t", "--plot", "--size", "4000x2000", "a.csv"}, "", false, false, 4000, 2000},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Joined(c.args));
    const ParsedCommandLine p = ParseCommandLine(c.args);
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.plot_x, c.x);
    EXPECT_EQ(p.options.plot_log, c.log);
    EXPECT_EQ(p.options.plot_overlay, c.overlay);
    EXPECT_EQ(p.options.plot_width, c.width);
    EXPECT_EQ(p.options.plot_height, c.height);
  }
  // The first four sizes lie one step outside each bound. With 360X40 and 4000x2000 accepted
  // above, the width runs from 360 to 4000 and the height from 40 to 2000, ends included. The last
  // three lack a number or the x.
  for (const char* size : {"359x100", "480x39", "4001x100", "480x2001", "480", "x100", "480x"})
    EXPECT_FALSE(ParseCommandLine({"--plot", "--size", size, "T"}).ok) << size;
}

TEST(ParseCommandLine, QuietAndVerbose) {
  EXPECT_EQ(ParseCommandLine({"-t", "a"}).options.verbosity, Verbosity::kNormal);
  EXPECT_EQ(ParseCommandLine({"-t", "--quiet", "a"}).options.verbosity, Verbosity::kQuiet);
  EXPECT_EQ(ParseCommandLine({"-i", "-v", "a"}).options.verbosity, Verbosity::kVerbose);
}

// The error begins with the option at fault: a flag out of a bundle stands alone (-tx gives -x),
// and a shortened long name is written out (--delim gives --delimiter). When two options clash,
// the later one is blamed and the earlier one named behind it, except for the comma clash, which
// uses the long names whatever was typed.
TEST(ParseCommandLine, MistakesNameTheOptionAsGiven) {
  static const struct {
    Args args;
    // In code page 865, \x91 is æ, \x9b is ø and \x82 is é. A hex escape runs on over every hex
    // digit behind it, so a text with a letter from a to f right after one must be split into two
    // literals.
    const char* error;
  } kCases[] = {
      {{"-x"}, "-x: ukendt tilvalg"},
      {{"-tx", "a"}, "-x: ukendt tilvalg"},
      {{"--frob=1", "-t", "a"}, "--frob: ukendt tilvalg"},
      {{"--to", "a"}, "--to: tvetydigt tilvalg (--to-table, --to-ascii)"},
      {{"-t", "a", "-d"}, "-d: mangler en v\x91rdi"},
      {{"-t", "a", "--delim"}, "--delimiter: mangler en v\x91rdi"},
      {{"-t", "--strict=yes", "a"}, "--strict: tager ingen v\x91rdi"},
      {{"--str=1", "-t", "a"}, "--strict: tager ingen v\x91rdi"},
      {{"-ta", "a"}, "-a: kan ikke bruges sammen med -t"},
      {{"-t", "-q", "--verbose", "a"}, "--verbose: kan ikke bruges sammen med -q"},
      {{"a", "b"},
       "angiv en af --to-table, --to-ascii, --models, --info, --plot, --help og --version"},
      {{"-a", "-n", "x", "T"}, "-n: h\x9brer ikke til --to-ascii"},
      {{"-i", "--overwrite", "T"}, "--overwrite: h\x9brer ikke til --info"},
      {{"-t", "-n", "a", "--names=b", "c"}, "--names: er givet to gange"},
      {{"-t", "--x", "index", "a"}, "--x: h\x9brer ikke til --to-table"},
      {{"--plot", "-n", "x", "T"}, "-n: h\x9brer ikke til --plot"},
      {{"--plot", "-a", "T"}, "-a: kan ikke bruges sammen med --plot"},
      {{"-a", "--plot", "T"}, "--plot: kan ikke bruges sammen med -a"},
      {{"-t", "--plot", "-a", "T"}, "-a: kan ikke bruges sammen med -t"},
      {{"--plot", "--x=", "T"}, "--x: '' er ikke en akse (first, index eller en variabel)"},
      {{"--plot", "--x", "index", "--x=first", "T"}, "--x: er givet to gange"},
      {{"--plot"}, "ingen filer er angivet"},
      {{"-t", "--"}, "ingen filer er angivet"},
      {{"-m", "-l", "lib"}, "ingen m\x9bnstre er angivet"},
      {{"-m", "A*"}, "--library mangler"},
      {{"-t", "-o", "", "a"}, "-o: mangler en v\x91rdi"},
      {{"-a", "-dauto", "T"}, "-d: auto g\x91lder kun for --to-table"},
      {{"-a", "-dwhitespace", "T"},
       "-d: 'whitespace' er ikke et skilletegn for --to-ascii (blank, tab, comma eller semicolon)"},
      {{"-a", "-d", "pipe", "T"},
       "-d: 'pipe' er ikke et skilletegn for --to-ascii (blank, tab, comma eller semicolon)"},
      {{"-t", "-d:", "a"},
       "-d: ':' er ikke et skilletegn (auto, whitespace, blank, tab, comma, semicolon eller pipe)"},
      {{"-a", "-f1.5", "T"}, "-f: '1.5' er ikke et format (bredde:decimaler, f.eks. 12:3)"},
      {{"-t", "-dcomma", "-c", "a"},
       "--decimal-comma: kan ikke bruges sammen med --delimiter comma"},
      {{"--completion", "zsh"}, "--completion: 'zsh' er ikke en kendt skal (kun bash)"},
      {{"-t", "-"}, "-: standardinddata kr\x91ver --output-name NAVN"},
      {{"-t", "--output-name", "x", "a", "b"}, "--output-name: g\x91lder kun \x82n fil"},
      {{"-a", "-o", "-", "--output-name=x", "T"}, "--output-name: h\x9brer ikke til --to-ascii"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Joined(c.args));
    const ParsedCommandLine p = ParseCommandLine(c.args);
    // EXPECT rather than ASSERT, so one wrong text does not hide the rows behind it.
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.error, c.error);
  }
}

// A row that the help or the completion left out would be an option nobody finds.
TEST(OptionTable, EveryRowIsInTheHelpAndTheCompletion) {
  const std::string help = HelpText();
  const std::string bash = CompletionScript("bash");
  for (const OptionRow& row : OptionTable()) {
    SCOPED_TRACE(row.long_name);
    const std::string long_form = std::string("--") + row.long_name;
    EXPECT_NE(help.find(long_form), std::string::npos);
    // The blank in front demands that the name begins a word of the script.
    EXPECT_NE(bash.find(" " + long_form), std::string::npos);
    if (row.short_name != 0) {
      // Help must show both names side by side, as in "-d, --delimiter".
      EXPECT_NE(help.find(std::string("-") + row.short_name + ", " + long_form),
                std::string::npos);
    }
    // The choices must stand in the script exactly as in the row, in the same order and
    // blank-separated.
    if (row.choices != nullptr) {
      EXPECT_NE(bash.find(row.choices), std::string::npos);
    }
  }
}

TEST(OptionTable, NamesAreUniqueAndHelpFitsTheScreen) {
  const auto rows = OptionTable();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t k = i + 1; k < rows.size(); ++k) {
      // The names are char pointers: EXPECT_STRNE compares the characters, where EXPECT_NE would
      // compare addresses.
      EXPECT_STRNE(rows[i].long_name, rows[k].long_name);
      // 0 means no short name and may occur in many rows, so it is no duplicate.
      if (rows[i].short_name != 0) {
        EXPECT_NE(rows[i].short_name, rows[k].short_name);
      }
    }
  }
  const std::string help = HelpText();
  std::size_t from = 0;
  for (std::size_t end; (end = help.find('\n', from)) != std::string::npos; from = end + 1) {
    // The code page has one byte per character, so end - from is the width in columns, without the
    // line end: 79 passes, 80 fails.
    EXPECT_LE(end - from, 79u) << help.substr(from, end - from);
  }
}

}  // namespace
}  // namespace vamro
