// --to-table on the text forms of real files: code pages, binary files that are no text,
// dates with month names and times with dots, and names typed in the locale's encoding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "support/program_runner.h"

namespace vamro::testing {
namespace {

using Args = std::vector<std::string>;

// Raw bytes of the definition and the data file, compared together, so a name in the wrong code
// page shows up just as a wrong number does.
struct Table {
  std::string definition, data;
  bool operator==(const Table&) const = default;
};

Table Converted(const TempDir& dir, const std::string& stem) {
  return {ReadFileBytes(dir.File(stem + ".DEF")), ReadFileBytes(dir.File(stem + ".TAB"))};
}

// The table that the blank dialect makes of `plain` (code page 865).
Table PlainTable(const std::string& plain) {
  // Apart from the directory of the case, and needed only until both files have been read into
  // strings.
  TempDir dir;
  WriteFileBytes(dir.File("p.txt"), plain);
  const CliResult r = RunCli(dir.path(), {"--to-table", "-d", "blank", "--strict", "p.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  return Converted(dir, "p");
}

// The locales of the cases. The program takes an ISO-8859 codeset from the locale's name
// when the system does not have the locale, so these run on any machine. Under Wine the
// program reads the wide command line, which Wine makes from the bytes in its own way.
constexpr const char* kUtf8 = "C.UTF-8";
// Here one byte stands for one letter: \xE6 and \xF8 are the letters that UTF-8 writes as \xC3\xA6
// and \xC3\xB8.
constexpr const char* kLatin1 = "da_DK.ISO-8859-1";
// Differs from ISO-8859-1 in a few places, among them \xA4, which is the euro sign U+20AC here.
// The test of refused names uses that byte.
constexpr const char* kLatin9 = "da_DK.ISO-8859-15";

// The UTF-8 cases run under Wine too. The locale is compared by its text, since comparing two char
// pointers would compare addresses.
bool SkippedUnderWine(const char* locale) {
  return ProgramRunsUnderWine() && std::string(locale) != kUtf8;
}

// Covers two encodings that are independent of each other: that of the file, found or given with
// --encoding, and that of the command line, which follows the locale. Both must end in code page
// 865 in the table.
TEST(TextForms, EachFormBecomesTheTableItHolds) {
  static const struct {
    const char* what;
    std::string file;
    Args options;
    // The encoding in which the bytes of `options` are written. It has no bearing on how `file` is
    // encoded.
    const char* locale;
    // Worked values: from 26 March 14.30 to 27 March 00.00.05 is 9.5 hours and 5 seconds, or 34205
    // seconds. From 1 May to 1 October is 153 days. Literals are broken after \x92 because the B
    // that follows is a hex digit and would join the escape. In the last case the second name
    // keeps the small letter \x9B, where the other cases have the capital \x9D.
    std::string plain;   // the same table for the blank dialect
    std::string notice;  // a part of standard error
  } kCases[] = {
      {"code page 850, found by its letters and the degree sign",
       "# Gen\x8A" "ve og S\xC6o Tom\x82, 12\xF8\ntid;Gen\x8A" "ve\n1;2,5\n2;3\n",
       {}, kUtf8, "TID GEN\x8AVE\n1 2.5\n2 3\n", "tegns\xc3\xa6t cp850"},
      {"code page 850 given", "x;v\xCF\n1;2\n", {"--encoding", "cp850"}, kUtf8, "X V\xAF\n1 2\n",
       ""},
      {"code page 865 Danish text", "tid;V\x91rdi\n1;2\n", {}, kUtf8, "TID V\x92RDI\n1 2\n",
       "tegns\xc3\xa6t cp865"},
      {"times with dots after a day-first date",
       "tid;v\n01/01/2023 00.00;1\n01/01/2023 00.30;2\n",
       {"--time-unit", "minutes"}, kUtf8, "TID V\n0 1\n30 2\n",
       "datokolonner i minutter: TID fra 2023-01-01T00:00:00"},
      {"a Danish date and time with dots", "tid;v\n26.03.2020 14.30;1\n27.03.2020 00.00.05;2\n",
       {"--time-unit", "seconds"}, kUtf8, "TID V\n0 1\n34205 2\n", ""},
      {"Danish month names", "dato;v\n1. maj 2020;1\n1. okt. 2020;2\n24. december 2020;3\n", {},
       kUtf8, "DATO V\n0 1\n153 2\n237 3\n", "datokolonner i dage: DATO fra 2020-05-01"},
      {"English month names",
       "date\tv\nJan 1 2000\t1\n1 January 2000 12:00\t2\n26-mar-2000\t3\n", {}, kUtf8,
       "DATE V\n0 1\n0.5 2\n85 3\n", ""},
      {"--names in UTF-8", "a;b\n1;2\n", {"--names", "\xC3\xA6" "ble,\xC3\xB8l"}, kUtf8,
       "\x92" "BLE \x9DL\n1 2\n", ""},
      {"--names in ISO-8859-1", "a;b\n1;2\n", {"--names", "\xE6" "ble,\xF8l"}, kLatin1,
       "\x92" "BLE \x9DL\n1 2\n", ""},
      {"--names in ISO-8859-15", "a;b\n1;2\n", {"--names=\xE6" "ble,\xD8l"}, kLatin9,
       "\x92" "BLE \x9DL\n1 2\n", ""},
      {"--columns in UTF-8", "x;l\xC3\xA6ngde;y\n1;2;3\n", {"--columns", "l\xC3\xA6ngde"}, kUtf8,
       "L\x92NGDE\n2\n", ""},
      {"--columns in ISO-8859-1", "x;l\xC3\xA6ngde;y\n1;2;3\n", {"--columns", "L\xC6NGDE"},
       kLatin1, "L\x92NGDE\n2\n", ""},
      {"--names for the plain rule in ISO-8859-1", "1 2\n3 4\n",
       {"-d", "blank", "--names", "\xE6" "ble,\xF8l"}, kLatin1, "\x92" "BLE \x9BL\n1 2\n3 4\n",
       ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // Leaves out this case only. The loop goes on with the others.
    if (SkippedUnderWine(c.locale)) continue;
    TempDir dir;
    WriteFileBytes(dir.File("in.csv"), c.file);
    Args args{"--to-table"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("in.csv");
    CliOptions in;
    // Set for the child program's run and not for the test itself, which handles the names as
    // plain bytes.
    in.locale = c.locale;
    const CliResult r = RunCli(dir.path(), args, in);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find(c.notice), std::string::npos) << r.err;
    EXPECT_EQ(Converted(dir, "in"), PlainTable(c.plain));
  }
}

// --info must decode --columns and --names by the locale just as the conversion does, and show the
// names in capitals.
TEST(TextForms, InfoReadsTypedNamesAsTheReaderDoes) {
  static const struct {
    Args options;
    const char* locale;
    // The bytes follow the locale: \xC3\x86 in the UTF-8 case, the single byte \xD8 in the
    // ISO-8859-1 case. The number is the column's place in the file, so the column chosen alone is
    // still number 2.
    std::string line;  // a line of standard output, UTF-8
  } kCases[] = {
      {{"--columns", "l\xC3\xA6ngde"}, kUtf8, "  2. L\xC3\x86NGDE: tal;"},
      {{"--names", "\xE6" "ble,\xF8l,x"}, kLatin1, "  2. \xD8L: tal;"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    if (SkippedUnderWine(c.locale)) continue;
    TempDir dir;
    WriteFileBytes(dir.File("in.csv"), "x;l\xC3\xA6ngde;y\n1;2;3\n");
    Args args{"--info"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("in.csv");
    CliOptions in;
    in.locale = c.locale;
    const CliResult r = RunCli(dir.path(), args, in);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
  }
}

// A NUL byte anywhere must stop the reader, whether the file is binary throughout or text with two
// stray bytes, and even when an encoding is given.
TEST(TextForms, ABinaryFileIsNoTextTableAndLeavesNothing) {
  // A VamroII data file of the values 0 and 1.5: six-byte reals, with NUL bytes.
  TempDir made;
  WriteFileBytes(made.File("t.txt"), "x\n0\n1.5\n");
  ASSERT_EQ(RunCli(made.path(), {"-t", "-q", "t.txt"}).exit_code, 0);
  const std::string data = ReadFileBytes(made.File("t.TAB"));
  // Checks the premise of the first case: without a NUL byte in the data file, that case would
  // test something else.
  ASSERT_NE(data.find('\0'), std::string::npos);
  static const struct {
    const char* what;
    const char* name;
    // Literals with NUL bytes need their length, 24 for the zip case and 10 for the text, or they
    // would be cut at the first one.
    std::string bytes;
    Args options;
  } kCases[] = {
      {"a VamroII data file", "in.TAB", data, {}},
      {"a zip file", "in.zip", std::string("PK\x03\x04\x14\0\0\0\x08\0a.csv\x8B\x9A,1\n2,3\n", 24),
       {}},
      {"NUL bytes in text", "in.csv", std::string("a,b\n1,2\0\0\n", 10), {}},
      {"an encoding given", "in.csv", std::string("a,b\n1,2\0\0\n", 10), {"--encoding", "cp850"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFileBytes(dir.File(c.name), c.bytes);
    // With a name of its own for the output, the in.TAB case does not ask the program to write
    // over its input.
    Args args{"--to-table", "--output-name", "out"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(c.name);
    const CliResult r = RunCli(dir.path(), args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "vamrokonv: " + std::string(c.name) +
                         ": ikke en teksttabel: filen har NUL-tegn\n");
    // The input keeps its name from the case, and no out.DEF or out.TAB may stand beside it.
    EXPECT_EQ(ListDir(dir.path()), Args{c.name});
  }
}

// The euro sign arrives as three bytes in UTF-8 or as \xA4 in ISO-8859-15, and both must be
// reported as <U+20AC>. One such name refuses the whole run, even beside a name that could be
// written.
TEST(TextForms, ANameThatCodePage865LacksIsRefusedWhole) {
  const std::string lacks =
      " har et tegn, som tegntabel 865 ikke har (definitionsfilen er i tegntabel 865)\n";
  static const struct {
    const char* what;
    Args options;
    const char* locale;
    // 1 where the message speaks of the input file, 2 for the blank dialect, whose message names
    // only the option and quotes its whole value.
    int exit_code;
    std::string first_line;  // of standard error
  } kCases[] = {
      {"--names in UTF-8", {"--names", "\xC3\xA6" "ble,\xE2\x82\xAC"}, kUtf8, 1,
       "vamrokonv: in.csv: navnet '<U+20AC>'" + lacks},
      {"--names in ISO-8859-15", {"--names", "\xE6" "ble,\xA4"}, kLatin9, 1,
       "vamrokonv: in.csv: navnet '<U+20AC>'" + lacks},
      {"--columns in UTF-8", {"--columns", "l\xE2\x82\xAC"}, kUtf8, 1,
       "vamrokonv: in.csv: --columns: 'l<U+20AC>' er ingen kolonne i filen\n"},
      {"--names for the plain rule", {"-d", "blank", "--names", "a,\xE2\x82\xAC"}, kUtf8, 2,
       "vamrokonv: --names: 'a,<U+20AC>'" + lacks},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    if (SkippedUnderWine(c.locale)) continue;
    TempDir dir;
    WriteFileBytes(dir.File("in.csv"), "a;b\n1;2\n");
    Args args{"--to-table", "--quiet"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("in.csv");
    CliOptions in;
    in.locale = c.locale;
    const CliResult r = RunCli(dir.path(), args, in);
    EXPECT_EQ(r.exit_code, c.exit_code);
    // Takes the text up to and including the first line end, so further lines are allowed. Without
    // any line end, npos + 1 wraps to 0 and the empty result fails the comparison.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.first_line);
    EXPECT_EQ(ListDir(dir.path()), Args{"in.csv"});
  }
}

}  // namespace
}  // namespace vamro::testing
