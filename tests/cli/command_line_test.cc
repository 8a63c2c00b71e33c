// The built program's command line: exit status, standard error and the files of the
// directory afterwards, for each option and each failure; the same bytes as the interactive
// conversion on the same inputs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "models/model_fixture.h"
#include "support/program_runner.h"
#include "tables/table_bytes.h"

namespace vamro::testing {
namespace {

using Files = std::map<std::string, std::string>;

// Maps each regular file directly inside the directory, or inside `sub` below it, to its bytes.
// The keys are bare names without a path, so the maps of two directories can be compared with each
// other. Nothing below a subdirectory is read.
Files AllFiles(const TempDir& dir, const std::string& sub = "") {
  Files files;
  const std::string base = sub.empty() ? dir.path() : dir.File(sub);
  for (const std::string& name : ListDir(base)) {
    struct stat st;
    const std::string path = base + "/" + name;
    // stat follows links, so a link to a regular file counts as one. A subdirectory, or a name
    // whose stat fails, is left out of the map without an error.
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) files[name] = ReadFileBytes(path);
  }
  return files;
}

// Takes the same map type that AllFiles returns, so one set of inputs can fill several directories
// with equal contents.
void Put(const TempDir& dir, const Files& files) {
  for (const auto& [name, bytes] : files) WriteFileBytes(dir.File(name), bytes);
}

// Builds the expected bytes of a definition file: the count is right-aligned in seven columns
// after "Points", and both lines end in CR LF. With 2 points, six blanks come before the digit.
// The count must have at most seven characters, because the unsigned subtraction would wrap for a
// longer one.
std::string Definition(int points, const std::string& names_line) {
  const std::string count = std::to_string(points);
  return "Points" + std::string(7 - count.size(), ' ') + count + "\r\n" + names_line + "\r\n";
}

// Options for a run that has to answer the interactive program's menu; the other fields keep their
// defaults.
CliOptions WithInput(std::string bytes) {
  CliOptions options;
  options.input = std::move(bytes);
  return options;
}

// Follows the error line of each usage error. The tests compare standard error byte for byte, so a
// changed word or line end here has to match the program's text exactly.
const std::string kUsageHint =
    "Brug: vamrokonv --to-table|--to-ascii|--models|--info|--plot [TILVALG]... FIL...\n"
    "Brug 'vamrokonv --help' for at se tilvalgene.\n";

// Help and version succeed with status 0, and the last check shows that they leave no file behind.
TEST(CommandLine, HelpAndVersion) {
  TempDir dir;
  for (const char* option : {"--help", "-h"}) {
    SCOPED_TRACE(option);
    const CliResult r = RunCli(dir.path(), {option});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    // The help text is searched for these parts instead of being compared whole, so its other
    // wording can change without breaking the test. The version line below is compared exactly.
    for (const char* part : {"Brug:", "--to-table", "--to-ascii", "--models", "--info",
                             "vamrokonv --to-ascii --format 12:3 T1", "--plot",
                             "vamrokonv --plot T1 --x index", "Afslutningsstatus"}) {
      EXPECT_NE(r.out.find(part), std::string::npos) << part;
    }
  }
  const CliResult v = RunCli(dir.path(), {"--version"});
  EXPECT_EQ(v.exit_code, 0);
  EXPECT_EQ(v.out, "vamrokonv 2.0.0\n");
  EXPECT_TRUE(ListDir(dir.path()).empty());
}

// A usage error gives status 2, one line naming the option, the usage hint, nothing on standard
// output and no file. An option with a bad value is named as it was typed (-f stays -f), while a
// conflict or a repetition uses the long name, so -o is reported as --output-dir.
TEST(CommandLine, UsageErrorsAreOneLineAndStatusTwo) {
  // Several cases name a table, a library or an output directory that does not exist (T1, lib, x).
  // They still expect status 2 and not 1, so the options have to be checked before the files are
  // looked at.
  static const struct {
    std::vector<std::string> args;
    std::string line;
  } kCases[] = {
      {{"--frob"}, "vamrokonv: --frob: ukendt tilvalg\n"},
      {{"--to-table", "-x", "a.txt"}, "vamrokonv: -x: ukendt tilvalg\n"},
      {{"--to-table", "--names"}, "vamrokonv: --names: mangler en v\xc3\xa6rdi\n"},
      {{"--to-table", "--strict=yes", "a.txt"}, "vamrokonv: --strict: tager ingen v\xc3\xa6rdi\n"},
      {{"--strict", "a.txt"},
       "vamrokonv: angiv en af --to-table, --to-ascii, --models, --info, --plot, --help og "
       "--version\n"},
      {{"--to-table", "--to-ascii", "a"},
       "vamrokonv: --to-ascii: kan ikke bruges sammen med --to-table\n"},
      {{"--to-ascii", "--names", "a,b", "T1"},
       "vamrokonv: --names: h\xc3\xb8rer ikke til --to-ascii\n"},
      {{"--to-table"}, "vamrokonv: ingen filer er angivet\n"},
      {{"--to-ascii", "--format", "abc", "T1"},
       "vamrokonv: --format: 'abc' er ikke et format (bredde:decimaler, f.eks. 12:3)\n"},
      {{"--to-ascii", "--format=12.3", "T1"},
       "vamrokonv: --format: '12.3' er ikke et format (bredde:decimaler, f.eks. 12:3)\n"},
      {{"--to-ascii", "-f", "12:-1", "T1"},
       "vamrokonv: -f: '12:-1' er uden for omr\xc3\xa5"
       "det (bredde 0 til 255, decimaler 0 til "
       "38)\n"},
      {{"--to-ascii", "-f", "300:3", "T1"},
       "vamrokonv: -f: '300:3' er uden for omr\xc3\xa5"
       "det (bredde 0 til 255, decimaler 0 til "
       "38)\n"},
      {{"--to-ascii", "--stdout", "-o", "x", "T1"},
       "vamrokonv: --output-dir: kan ikke bruges sammen med --stdout\n"},
      {{"--to-table", "--delimiter", "colon", "a.txt"},
       "vamrokonv: --delimiter: 'colon' er ikke et skilletegn (auto, whitespace, blank, tab, "
       "comma, semicolon eller pipe)\n"},
      {{"--to-ascii", "--delimiter", "auto", "T1"},
       "vamrokonv: --delimiter: auto g\xc3\xa6lder kun for --to-table\n"},
      {{"--to-table", "-d", "comma", "--decimal-comma", "a.txt"},
       "vamrokonv: --decimal-comma: kan ikke bruges sammen med --delimiter comma\n"},
      {{"--models", "A*"}, "vamrokonv: --library mangler\n"},
      {{"--models", "--library", "lib"}, "vamrokonv: ingen m\xc3\xb8nstre er angivet\n"},
      {{"--to-table", "-o", "x", "--output-dir", "y", "a.txt"},
       "vamrokonv: --output-dir: er givet to gange\n"},
  };
  for (const auto& c : kCases) {
    // Two of the cases have one argument, so the second is read only when it is there.
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    TempDir dir;
    // A readable table under the name that many of the cases use: if a bad option were accepted,
    // output files would appear beside it and the directory check would fail.
    WriteFileBytes(dir.File("a.txt"), "1 2\r\n");
    const CliResult r = RunCli(dir.path(), c.args);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, c.line + kUsageHint);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{"a.txt"});
  }
}

// Losing values is not a failure without --strict: the table is written, the status is 0 and
// standard error says what was changed.
TEST(CommandLine, ToTableWritesBesideTheFileAndReportsLosses) {
  TempDir dir;
  ::mkdir(dir.File("in").c_str(), 0755);
  WriteFileBytes(dir.File("in/run.1.csv"), "time x y\r\n0 1 2\r\n\r\nnote\r\n1 3\r\n4 5 6 7\r\n");
  const CliResult r = RunCli(dir.path(), {"--to-table", "-d", "blank", "in/run.1.csv"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // The order of the messages is fixed: padded rows, cut rows, skipped lines. One line is given as
  // "linje", several as "linjerne" with a list.
  EXPECT_EQ(r.err,
            "vamrokonv: in/run.1.csv: 1 r\xc3\xa6kke fyldt op med nuller (linje 5)\n"
            "vamrokonv: in/run.1.csv: 1 r\xc3\xa6kke med for mange v\xc3\xa6rdier (de sidste er "
            "udeladt) (linje 6)\n"
            "vamrokonv: in/run.1.csv: 2 linjer uden tal sprunget over (linjerne 3, 4)\n");
  const Files files = AllFiles(dir, "in");
  // Only the last extension is replaced, so run.1.csv gives run.1.DEF. The names are written in
  // capitals.
  EXPECT_EQ(files.at("run.1.DEF"), Definition(3, "Variables TIME,X,Y"));
  // Row by row: 0 1 2 is unchanged, 1 3 becomes 1 3 0, and 4 5 6 7 becomes 4 5 6. That is 3 points
  // of 3 variables, 9 values.
  EXPECT_EQ(files.at("run.1.TAB"), DataBytes({0, 1, 2, 1, 3, 0, 4, 5, 6}));
  // The input and its two outputs, with no temporary file left.
  EXPECT_EQ(files.size(), 3u);
}

// A file that starts with numbers has no names of its own, so the conversion fails unless --names
// gives a list or auto. A list may be separated by blanks or commas, auto numbers the variables
// from V1, and a list of the wrong length (2 names for 3 numbers) is refused instead of being
// filled up.
TEST(CommandLine, ToTableNamesForAFirstRow) {
  static const struct {
    std::vector<std::string> options;
    int exit_code;
    std::string err;
    std::string names_line;  // "" when no outputs are left
  } kCases[] = {
      {{},
       1,
       "vamrokonv: t.txt: f\xc3\xb8rste linje er en r\xc3\xa6kke og ingen navne er givet (--names LISTE "
       "eller --names auto): 0 1 2\n",
       ""},
      {{"--names", "t x y"}, 0, "", "Variables T,X,Y"},
      {{"-n", "auto"}, 0, "", "Variables V1,V2,V3"},
      {{"--names=t,x"},
       1,
       "vamrokonv: t.txt: for f\xc3\xa5/mange variabler i forhold til tal: 2 navne, 3 tal i f\xc3\xb8rste "
       "linje\n",
       ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.options.empty() ? "none" : c.options[0]);
    TempDir dir;
    WriteFileBytes(dir.File("t.txt"), "0 1 2\r\n3 4 5\r\n");
    std::vector<std::string> args{"--to-table", "-d", "blank"};
    // The options under test go before the file operand, which stays last.
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("t.txt");
    const CliResult r = RunCli(dir.path(), args);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.err, c.err);
    const Files files = AllFiles(dir);
    // An empty names line marks a case that must fail; then t.txt is the single file left, with
    // neither half of the table written.
    if (c.names_line.empty()) {
      EXPECT_EQ(files.size(), 1u);
    } else {
      EXPECT_EQ(files.at("t.DEF"), Definition(2, c.names_line));
      EXPECT_EQ(files.at("t.TAB"), DataBytes({0, 1, 2, 3, 4, 5}));
    }
  }
}

// Spreadsheet forms give the table that the plain form of the same numbers gives.
TEST(CommandLine, DialectsReadAsThePlainForm) {
  // The yardstick for the cases: names A and B and the rows 1.5 -2 and 3.25 4, written with blanks
  // and decimal points.
  const std::string plain = "a b\r\n1.5 -2\r\n3.25 4\r\n";
  static const struct {
    const char* name;
    std::string text;
    std::vector<std::string> options;
    // The notice tells how the file was read. The delimiter is mentioned when auto had to find it,
    // and left out when the option named it.
    std::string err;
  } kCases[] = {
      {"tab", "a\tb\r\n1.5\t-2\r\n3.25\t4\r\n", {"--delimiter", "tab"},
       "vamrokonv: x.csv: l\xc3\xa6st med decimalpunktum, f\xc3\xb8rste linje er overskrift\n"},
      {"semicolon", "a;b\r\n1,5;-2\r\n3,25;4\r\n", {"-d", "semicolon", "-c"},
       "vamrokonv: x.csv: l\xc3\xa6st med tusindtalsskilletegn punktum, f\xc3\xb8rste linje er "
       "overskrift\n"},
      {"comma", "a,b\n1.5,-2\n3.25,4\n", {"--delimiter=comma"},
       "vamrokonv: x.csv: l\xc3\xa6st med decimalpunktum, f\xc3\xb8rste linje er overskrift\n"},
      {"auto",
       "a;b\r\n1,5;-2\r\n3,25;4\r\n",
       {"--delimiter", "auto", "--decimal-comma"},
       "vamrokonv: x.csv: l\xc3\xa6st med skilletegn semikolon, tusindtalsskilletegn punktum, "
       "f\xc3\xb8rste linje er overskrift\n"},
      {"auto tab",
       "a\tb\r\n1.5\t-2\r\n3.25\t4\r\n",
       {"--delimiter", "auto"},
       "vamrokonv: x.csv: l\xc3\xa6st med skilletegn tab, decimalpunktum, f\xc3\xb8rste linje er "
       "overskrift\n"},
  };
  // The reference input is x.txt and the cases use x.csv. Both give x.DEF and x.TAB, so the same
  // keys work in both maps.
  TempDir reference;
  WriteFileBytes(reference.File("x.txt"), plain);
  // Stops the test here on failure, since the lookups below need the reference outputs to exist.
  ASSERT_EQ(RunCli(reference.path(), {"--to-table", "-d", "blank", "x.txt"}).exit_code, 0);
  const Files expected = AllFiles(reference);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFileBytes(dir.File("x.csv"), c.text);
    std::vector<std::string> args{"--to-table"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("x.csv");
    const CliResult r = RunCli(dir.path(), args);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, c.err);
    const Files files = AllFiles(dir);
    EXPECT_EQ(files.at("x.DEF"), expected.at("x.DEF"));
    // Equal bytes mean that the decimal sign was read correctly: 1,5 and 1.5 must give the same
    // stored number.
    EXPECT_EQ(files.at("x.TAB"), expected.at("x.TAB"));
  }
}

// The options that read a dialect write it: a table written with them reads back the same.
TEST(CommandLine, DialectsWrittenReadBack) {
  // Each dialect needs at least two arguments, because the trace below reads the second one.
  static const std::vector<std::string> kDialects[] = {
      {"-d", "semicolon", "-c"}, {"-d", "tab"}, {"--delimiter=comma", "--utf8"}};
  for (const auto& dialect : kDialects) {
    SCOPED_TRACE(dialect[0] + dialect[1]);
    TempDir dir;
    // The name is split into two literals because B is a hex digit: in one literal the escape \x92
    // would swallow it. The byte is the capital Æ of code page 865, which makes the --utf8 dialect
    // convert the name on the way out and back again.
    Put(dir, {{"T.DEF", Definition(2,
                                   "Variables \x92"
                                   "BLE,B")},
              {"T.TAB", DataBytes({1.5, -2, 3.25, 4})}});
    // Two decimals are enough to write 1.5, -2, 3.25 and 4 exactly, so the table read back can be
    // compared byte for byte. With fewer decimals 3.25 would be rounded.
    std::vector<std::string> to_ascii{"--to-ascii", "--format", "6:2"};
    to_ascii.insert(to_ascii.end(), dialect.begin(), dialect.end());
    to_ascii.push_back("T");
    ASSERT_EQ(RunCli(dir.path(), to_ascii).exit_code, 0);
    const std::string text = ReadFileBytes(dir.File("T.TXT"));
    EXPECT_EQ(text.find("  "), std::string::npos) << text;  // no blank-separated columns
    ::mkdir(dir.File("back").c_str(), 0755);
    // T.TXT would give T.DEF and T.TAB, the names of the originals. Writing them to another
    // directory keeps the originals for the comparison.
    std::vector<std::string> to_table{"--to-table", "-o", "back"};
    to_table.insert(to_table.end(), dialect.begin(), dialect.end());
    to_table.push_back("T.TXT");
    const CliResult back = RunCli(dir.path(), to_table);
    EXPECT_EQ(back.exit_code, 0) << back.err;
    EXPECT_EQ(ReadFileBytes(dir.File("back/T.TAB")), ReadFileBytes(dir.File("T.TAB")));
    EXPECT_EQ(ReadFileBytes(dir.File("back/T.DEF")), ReadFileBytes(dir.File("T.DEF")));
  }
}

// Names are converted from UTF-8 and put in capitals: æ becomes the single byte 0x92 (Æ) and ø
// becomes 0x9D (Ø).
TEST(CommandLine, Utf8NamesBecomeCodePage865) {
  TempDir dir;
  WriteFileBytes(dir.File("u.txt"),
                 "\xc3\xa6"
                 "ble;\xc3\xb8l\r\n1;2\r\n");  // "æble;øl"
  const CliResult r = RunCli(dir.path(), {"--to-table", "--utf8", "-d", "semicolon", "u.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ReadFileBytes(dir.File("u.DEF")), Definition(1,
                                                         "Variables \x92"
                                                         "BLE,\x9dL"));
  EXPECT_EQ(ReadFileBytes(dir.File("u.TAB")), DataBytes({1, 2}));
}

// With --strict a padded row is a failure: the usual notice comes first, then the refusal, and
// s.txt gets no outputs. The refusal covers that file alone, so ok.txt after it is still converted
// while the run ends with status 1.
TEST(CommandLine, StrictRefusesATableThatLostValues) {
  TempDir dir;
  WriteFileBytes(dir.File("s.txt"), "a b\r\n1 2\r\n3\r\n");
  WriteFileBytes(dir.File("ok.txt"), "a b\r\n1 2\r\n");
  const CliResult r = RunCli(dir.path(), {"--to-table", "-d", "blank", "--strict", "s.txt", "ok.txt"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err,
            "vamrokonv: s.txt: 1 r\xc3\xa6kke fyldt op med nuller (linje 3)\n"
            "vamrokonv: s.txt: r\xc3\xa6kker har mistet v\xc3\xa6rdier (--strict); intet er skrevet\n");
  EXPECT_EQ(ListDir(dir.path()), (std::vector<std::string>{"ok.DEF", "ok.TAB", "ok.txt", "s.txt"}));
}

// The good file stands between the bad ones, so the test shows both that a failure does not stop
// the run and that a later success does not hide it in the status.
TEST(CommandLine, EachFailingFileIsOneLineAndTheOthersGoOn) {
  TempDir dir;
  WriteFileBytes(dir.File("a.txt"), "a\r\n1\r\n");
  ::mkdir(dir.File("d.txt").c_str(), 0755);
  WriteFileBytes(dir.File("c.TAB"), "x\r\n1\r\n");
  // The outputs of c.TAB would be c.DEF and c.TAB, and the second is the input itself, so it is
  // refused. The list below has no c.DEF, so the refusal comes without a half-written pair.
  const CliResult r = RunCli(dir.path(), {"--to-table", "-d", "blank", "missing.txt", "d.txt", "a.txt", "c.TAB"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err,
            "vamrokonv: missing.txt: filen findes ikke (fejl 2)\n"
            "vamrokonv: d.txt: er en mappe, ikke en fil\n"
            "vamrokonv: c.TAB: er b\xc3\xa5"
            "de inddata og uddata\n");
  EXPECT_EQ(ReadFileBytes(dir.File("a.DEF")), Definition(1, "Variables A"));
  EXPECT_EQ(ListDir(dir.path()),
            (std::vector<std::string>{"a.DEF", "a.TAB", "a.txt", "c.TAB", "d.txt"}));
}

// Checks an input that may not be read and an output directory that may not be written. Both are
// reported as error 5, with the name of the file that could not be opened.
TEST(CommandLine, UnreadableInputAndReadOnlyOutputDirectory) {
  if (ProgramRunsUnderWine())
    GTEST_SKIP() << "POSIX permissions, and Wine runs only as the owner of its prefix";
  // Root reads and writes everything: a root test run runs the program as nobody.
  CliOptions options;
  // Permission bits do not stop root, so without the change of user both runs would succeed when
  // the tests run as root.
  options.as_nobody = ::geteuid() == 0;
  if (options.as_nobody && !NobodyCanRunTheProgram())
    GTEST_SKIP() << "user nobody cannot reach the built program";
  // The directory is opened to everyone because the program may run as nobody. Then the modes set
  // on locked.txt and ro are what stops it, not the directory above them.
  TempDir dir;
  ::chmod(dir.path().c_str(), 0777);
  WriteFileBytes(dir.File("a.txt"), "a\r\n1\r\n");
  WriteFileBytes(dir.File("locked.txt"), "a\r\n1\r\n");
  ::chmod(dir.File("a.txt").c_str(), 0644);
  ::chmod(dir.File("locked.txt").c_str(), 0);
  ::mkdir(dir.File("ro").c_str(), 0555);
  const CliResult r1 = RunCli(dir.path(), {"--to-table", "locked.txt"}, options);
  EXPECT_EQ(r1.exit_code, 1);
  EXPECT_EQ(r1.err, "vamrokonv: locked.txt: adgang n\xc3\xa6gtet (fejl 5)\n");
  // a.txt is readable here, so the failure comes from the output side; the message names the
  // definition file inside ro.
  const CliResult r2 = RunCli(dir.path(), {"--to-table", "-o", "ro", "a.txt"}, options);
  EXPECT_EQ(r2.exit_code, 1);
  EXPECT_EQ(r2.err, "vamrokonv: ro/a.DEF: adgang n\xc3\xa6gtet (fejl 5)\n");
  EXPECT_TRUE(ListDir(dir.File("ro")).empty());
  ::chmod(dir.File("ro").c_str(), 0755);
}

// One table is too large for the limit and one is small. The large one must vanish completely,
// including its small .DEF, which would have fitted, and the small one must still be written.
TEST(CommandLine, AFullDiskFailsThatFileAndLeavesNothing) {
  if (ProgramRunsUnderWine()) GTEST_SKIP() << "a file-size limit is a POSIX resource limit";
  TempDir dir;
  std::string big = "a b c d e\r\n";
  // 2000 rows of 5 values are 10000 values. At 6 bytes each the data file needs 60000 bytes, far
  // above the limit of 4096 set below, while small.TAB needs 6.
  for (int i = 0; i < 2000; ++i) big += "1 2 3 4 5\r\n";
  WriteFileBytes(dir.File("big.txt"), big);
  WriteFileBytes(dir.File("small.txt"), "a\r\n1\r\n");
  CliOptions full_disk;
  full_disk.file_size_limit = 4096;
  const CliResult r = RunCli(dir.path(), {"--to-table", "-d", "blank", "big.txt", "small.txt"}, full_disk);
  EXPECT_EQ(r.exit_code, 1);
  // The file layer names the file that failed and the system's reason (EFBIG).
  EXPECT_EQ(r.err, "vamrokonv: big.TAB: filen er blevet for stor (fejl 101)\n");
  EXPECT_EQ(ListDir(dir.path()),
            (std::vector<std::string>{"big.txt", "small.DEF", "small.TAB", "small.txt"}));
}

// The interrupt arrives in the middle of a long list. Tables finished before it may stay, but each
// must be complete, and no temporary file may be left.
TEST(CommandLine, ABreakEndsTheRunByItsSignalAndLeavesNoHalfTable) {
  // Under Wine the signal reaches Wine, which passes it on as a console event or not at all.
  if (ProgramRunsUnderWine()) GTEST_SKIP() << "POSIX signals reach Wine, not the Windows program";
  TempDir dir;
  std::vector<std::string> args{"--to-table", "-d", "blank"};
  // Many small tables give the signal time to arrive while outputs are being written, and not
  // before the first or after the last.
  for (int i = 0; i < 3000; ++i) {
    const std::string name = "t" + std::to_string(i) + ".txt";
    WriteFileBytes(dir.File(name), "a b\r\n1 2\r\n3 4\r\n");
    args.push_back(name);
  }
  // Last, a file of 64 GiB of zero bytes (sparse, no disk): the run cannot end before the
  // break, which comes once the first table is written.
  WriteFileBytes(dir.File("big.txt"), "");
  std::filesystem::resize_file(dir.File("big.txt"), std::uintmax_t{1} << 36);
  args.push_back("big.txt");
  CliOptions ctrl_c;
  // The run is interrupted once this returns true. Waiting for the first table, and not for a
  // fixed time, keeps the test independent of the machine's speed. The lambda refers to `dir`,
  // which outlives the run.
  ctrl_c.interrupt_when = [&] { return FileExists(dir.File("t0.TAB")); };
  const CliResult r = RunCli(dir.path(), args, ctrl_c);
  EXPECT_EQ(r.exit_code, 128 + SIGINT);  // killed by it, once the outputs are cleaned up
  EXPECT_EQ(r.err, "");
  int tables = 0;
  for (const std::string& name : ListDir(dir.path())) {
    // Files in progress are recognised by a leading dot, so a name like that after the run means
    // that the cleanup missed one.
    EXPECT_NE(name[0], '.') << "a temporary output is left: " << name;
    // The length is tested first, because subtracting 4 from the size of a shorter name would
    // wrap.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".TAB") == 0) {
      ++tables;
      const std::string def = name.substr(0, name.size() - 4) + ".DEF";
      // A data file without its whole definition file would be half a table, so each .TAB found
      // must have a .DEF with the full expected text.
      EXPECT_EQ(ReadFileBytes(dir.File(def)), Definition(2, "Variables A,B")) << def;
    }
  }
  // If all 3000 tables were there, the signal would have come too late to interrupt the writing of
  // the small ones.
  EXPECT_LT(tables, 3000);
}

// The output directory must already exist: a missing name and a name that is a plain file each
// give status 1 with a message of their own.
TEST(CommandLine, OutputDirectory) {
  TempDir dir;
  WriteFileBytes(dir.File("a.txt"), "a\r\n1\r\n");
  ::mkdir(dir.File("out").c_str(), 0755);
  const CliResult r = RunCli(dir.path(), {"--to-table", "--output-dir", "out", "a.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ListDir(dir.File("out")), (std::vector<std::string>{"a.DEF", "a.TAB"}));
  const CliResult missing = RunCli(dir.path(), {"--to-table", "-o", "nowhere", "a.txt"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err, "vamrokonv: nowhere: uddatamappen findes ikke\n");
  // a.txt exists, so this separates "not a directory" from "not found".
  const CliResult file = RunCli(dir.path(), {"--to-table", "-o", "a.txt", "a.txt"});
  EXPECT_EQ(file.exit_code, 1);
  EXPECT_EQ(file.err, "vamrokonv: a.txt: er ikke en mappe\n");
}

// a.txt and A.dat would both write a table called a when case is ignored. Unlike a file that fails
// on its own, this stops the whole run: b.txt comes first and has no clash, yet it gets no outputs
// either, so the list is checked before the first conversion.
TEST(CommandLine, InputsThatWouldWriteTheSameOutputsAreRefusedBeforeAnything) {
  TempDir dir;
  WriteFileBytes(dir.File("a.txt"), "a\r\n1\r\n");
  WriteFileBytes(dir.File("a.dat"), "a\r\n2\r\n");
  WriteFileBytes(dir.File("b.txt"), "b\r\n3\r\n");
  const CliResult r = RunCli(dir.path(), {"--to-table", "b.txt", "a.txt", "A.dat"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "vamrokonv: A.dat: giver de samme uddata som 'a.txt'; intet er skrevet\n");
  EXPECT_EQ(ListDir(dir.path()), (std::vector<std::string>{"a.dat", "a.txt", "b.txt"}));
}

// The bare name, the definition file and the data file all mean the same table, whatever their
// case. The output takes its stem from the operand as typed, so t1.tab gives t1.TXT.
TEST(CommandLine, ToAsciiNamesATableThreeWays) {
  TempDir dir;
  Put(dir, {{"T1.DEF", Definition(2, "Variables A,B")}, {"T1.TAB", DataBytes({1.5, 2, -3, 4.25})}});
  // At 8:2 a value takes 8 columns with two blanks before it: 1.50 has 4 characters and so gets
  // six blanks, -3.00 gets five. The line of names starts with one blank.
  const std::string expected = " A,B\r\n      1.50      2.00\r\n     -3.00      4.25\r\n";
  // Both possible outputs are removed before each run; otherwise a file left from the previous
  // name could satisfy the byte check.
  for (const char* name : {"T1", "T1.DEF", "t1.tab"}) {
    SCOPED_TRACE(name);
    ::unlink(dir.File("T1.TXT").c_str());
    ::unlink(dir.File("t1.TXT").c_str());
    const CliResult r = RunCli(dir.path(), {"--to-ascii", "--format", "8:2", name});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The first two characters are the stem in all three spellings, T1 or t1.
    const std::string stem = std::string(name).substr(0, 2);
    EXPECT_EQ(ReadFileBytes(dir.File(stem + ".TXT")), expected);
  }
}

// S has 2 points and 2 variables but 3 records instead of 4, N lacks its data file and M lacks
// both. M therefore gives two lines, one for each absent file, and none of the three leaves a
// .TXT.
TEST(CommandLine, ToAsciiFailures) {
  TempDir dir;
  Put(dir, {{"S.DEF", Definition(2, "Variables A,B")},
            {"S.TAB", DataBytes({1, 2, 3})},
            {"N.DEF", Definition(1, "Variables A")}});
  const CliResult r = RunCli(dir.path(), {"--to-ascii", "S", "N", "M"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err,
            "vamrokonv: S.TAB: datafilen har 3 poster, men punkter x variabler er 4; intet er "
            "skrevet\n"
            "vamrokonv: N.TAB: filen findes ikke (fejl 2)\n"
            "vamrokonv: M.DEF: filen findes ikke (fejl 2)\n"
            "vamrokonv: M.TAB: filen findes ikke (fejl 2)\n");
  EXPECT_EQ(ListDir(dir.path()), (std::vector<std::string>{"N.DEF", "S.DEF", "S.TAB"}));
}

// Describes one whole table and one that is too short. The blank after the comma in "TID, X" is
// not part of the second name.
TEST(CommandLine, InfoDescribesATable) {
  TempDir dir;
  // The values are stored row by row: (0, 5) and then (1, -2.5). So X has 5 as its first value and
  // -2.5 as its last, which are also its largest and its smallest.
  Put(dir, {{"T.DEF", Definition(2, "Variables TID, X")},
            {"T.TAB", DataBytes({0, 5, 1, -2.5})},
            {"S.DEF", Definition(2, "Variables A")},
            {"S.TAB", DataBytes({7}) + "\x01\x02"}});
  const CliResult r = RunCli(dir.path(), {"--info", "T", "S.DEF"});
  // S holds one record too few: it is described, and the run fails for it.
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_EQ(r.err,
            "vamrokonv: S.TAB: datafilen har 1 poster og en ufuldst\xc3\xa6ndig post p\xc3\xa5 2 byte, "
            "men "
            "punkter x variabler er 2\n");
  // An empty line separates the two descriptions. For S the figures come from its one complete
  // record, so all four are 7; the two odd bytes are counted but not read as a value.
  EXPECT_EQ(r.out,
            "definitionsfil: T.DEF\n"
            "datafil:        T.TAB\n"
            "punkter:        2\n"
            "variabler:      2\n"
            "variabel             mindste         st\xc3\xb8rste          f\xc3\xb8rste          sidste\n"
            "TID                        0               1               0               1\n"
            "X                       -2.5               5               5            -2.5\n"
            "poster:         4 som ventet (punkter x variabler)\n"
            "\n"
            "definitionsfil: S.DEF\n"
            "datafil:        S.TAB\n"
            "punkter:        2\n"
            "variabler:      1\n"
            "variabel             mindste         st\xc3\xb8rste          f\xc3\xb8rste          sidste\n"
            "A                          7               7               7               7\n"
            "poster:         1, ventet 2: 1 mangler og en ufuldst\xc3\xa6ndig post p\xc3\xa5 2 byte\n");
}

// The command line and the interactive program write the same bytes from the same inputs.
TEST(CommandLine, AgreesWithTheInteractiveConversion) {
  // The inputs cover a file with names of its own, a short row, an empty line, an overlong row and
  // an exponent (H), a file without names (R) and a table to be written as text (V).
  const Files inputs = {
      {"H.TXT", "tid x y\r\n0 1 2\r\n1 3\r\n\r\n2.5e3 -0.125 7 8\r\n"},
      {"R.TXT", "1 2\r\n3 4\r\n"},
      {"V.DEF", Definition(3, "Variables P,Q")},
      {"V.TAB", DataBytes({1, 0.1, 123456.789, -4, 1e-5, 2})},
  };
  // Two directories start with the same files; one is worked on by command-line runs, the other by
  // a single interactive session.
  TempDir cli, dialog;
  Put(cli, inputs);
  Put(dialog, inputs);
  // The names apply to R.TXT, whose first line is a row. H.TXT has three columns and a line of
  // names, so two names forced on it would make the run fail.
  ASSERT_EQ(RunCli(cli.path(), {"--to-table", "-d", "blank", "--names", "a b", "H.TXT", "R.TXT"}).exit_code, 0);
  ASSERT_EQ(RunCli(cli.path(), {"--to-ascii", "--format", "12:3", "V"}).exit_code, 0);
  // An empty --format is the empty answer to the format question (without --format the
  // command line writes the shortest texts instead); R.TXT is replaced, as the dialog does.
  ASSERT_EQ(RunCli(cli.path(), {"--to-ascii", "--format=", "--overwrite", "-o", ".", "--", "R.TAB"})
                .exit_code,
            0);
  // Main menu 1; ASCII til VamroII H, then R with names; VamroII til ASCII V at 12:3 and R
  // with the default format; stop.
  const RunResult r = RunVamrokonv(dialog.path(),
                                   "11H\n"
                                   "1R\na b\n"
                                   "2V\n12:3\n"
                                   "2R\n\n"
                                   "3");
  ASSERT_EQ(r.exit_code, 0);
  // Compares the whole directories, inputs included: a file that is extra, absent or spelt
  // differently on one side fails as well as one with different bytes.
  EXPECT_EQ(AllFiles(cli), AllFiles(dialog));
}

// The settings file replaces the usual extensions: dfn for the definition file and dat for the
// data file. They are given in small letters and written in capitals, so a.txt gives a.DFN and
// a.DAT.
TEST(CommandLine, SettingsFileGivesTheExtensions) {
  TempDir dir;
  Put(dir, {{"MY.SET", "ARRDEFEXT : dfn\r\nARRFILEEX: dat\r\n"}, {"a.txt", "a\r\n1\r\n"}});
  // MY has no extension, so .SET is added to find the file.
  const CliResult r = RunCli(dir.path(), {"--settings", "MY", "--to-table", "a.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ListDir(dir.path()), (std::vector<std::string>{"MY.SET", "a.DAT", "a.DFN", "a.txt"}));
  const CliResult missing = RunCli(dir.path(), {"-s", "NONE", "--to-table", "a.txt"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err, "vamrokonv: NONE.SET: filen findes ikke (fejl 2)\n");
  // A name that ends in .SET already is the file's name.
  for (const char* name : {"MY.SET", "my.set", "MY.Set"}) {
    SCOPED_TRACE(name);
    // The first run already wrote a.DAT and a.DFN, so each of these needs --overwrite. The
    // spellings my.set and MY.Set have to find MY.SET, since case is ignored.
    const CliResult named = RunCli(dir.path(), {"-s", name, "-t", "--overwrite", "a.txt"});
    EXPECT_EQ(named.exit_code, 0) << named.err;
    EXPECT_EQ(ListDir(dir.path()), (std::vector<std::string>{"MY.SET", "a.DAT", "a.DFN", "a.txt"}));
  }
  // The message must say NONE.SET, which shows that the extension is not added a second time.
  const CliResult twice = RunCli(dir.path(), {"-s", "NONE.SET", "--to-table", "a.txt"});
  EXPECT_EQ(twice.exit_code, 1);
  EXPECT_EQ(twice.err, "vamrokonv: NONE.SET: filen findes ikke (fejl 2)\n");
}

// The same -t means two things depending on the directory: without a file called -t.SET it is the
// short form of --to-table, and with that file it starts the interactive program.
TEST(CommandLine, AShortFormAloneSelectsTheCommandLineUnlessItNamesASettingsFile) {
  TempDir dir;
  WriteFileBytes(dir.File("a.txt"), "a\r\n1\r\n");
  const CliResult r = RunCli(dir.path(), {"-t", "a.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(FileExists(dir.File("a.TAB")));
  // With "-t.SET" present, "-t" is the interactive program's settings file, as always.
  WriteFileBytes(dir.File("-t.SET"), "");
  // The input 3 picks the menu's stop entry, so the interactive run ends by itself.
  const CliResult interactive = RunCli(dir.path(), {"-t"}, WithInput("3"));
  EXPECT_EQ(interactive.exit_code, 0);
  // Searching backwards from position 0 finds the text only at the very start, so this checks that
  // the output begins with the main menu.
  EXPECT_EQ(interactive.out.rfind(kMainMenuText, 0), 0u);
}

// Each old model becomes three files in the library: .MOD, .VRD and .PAR. The four runs cover a
// model that is already there, --overwrite together with a pattern that matches nothing, a library
// that is the source directory, and a library that does not exist.
TEST(CommandLine, ModelsGoIntoTheLibrary) {
  TempDir dir;
  ::mkdir(dir.File("old").c_str(), 0755);
  ::mkdir(dir.File("lib").c_str(), 0755);
  WriteFileBytes(dir.File("old/ABC.MOD"), AsText(SampleVamroIModel()));
  WriteFileBytes(dir.File("old/ABD.MOD"), AsText(SampleVamroIModel()));
  WriteFileBytes(dir.File("lib/ABD.MOD"), "kept");
  // The pattern matches ABC and ABD. ABD is already in the library, so it is kept with a notice,
  // and that is no failure.
  const CliResult r = RunCli(dir.path(), {"--models", "--library", "lib", "old/AB*"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "vamrokonv: lib" + kSep +
                       "ABD.MOD: VamroII-modellen findes i forvejen og beholdes "
                       "(--overwrite erstatter den)\n");
  EXPECT_EQ(ReadFileBytes(dir.File("lib/ABC.MOD")), SampleModFile());
  EXPECT_EQ(ReadFileBytes(dir.File("lib/ABC.VRD")), SampleVrdFile());
  EXPECT_EQ(ReadFileBytes(dir.File("lib/ABC.PAR")), SampleParFile());
  EXPECT_EQ(ReadFileBytes(dir.File("lib/ABD.MOD")), "kept");

  // The pattern without a match sets the status to 1, but ABD, named before it, is still replaced.
  const CliResult over =
      RunCli(dir.path(), {"-m", "-l", "lib", "--overwrite", "old/ABD", "old/X*"});
  EXPECT_EQ(over.exit_code, 1);
  EXPECT_EQ(over.err, "vamrokonv: old/X*: ingen VamroI-modeller passer til m\xc3\xb8nstret\n");
  EXPECT_EQ(ReadFileBytes(dir.File("lib/ABD.MOD")), SampleModFile());

  // Reading from and writing to the same directory would replace ABC.MOD with its own conversion,
  // so the run is refused.
  const CliResult self = RunCli(dir.path(), {"--models", "--library", "old", "old/ABC"});
  EXPECT_EQ(self.exit_code, 1);
  EXPECT_EQ(self.err,
            "vamrokonv: old: biblioteket er kildemappen; modellerne ville overskrive sig selv\n");
  const CliResult nolib = RunCli(dir.path(), {"--models", "--library", "none", "old/ABC"});
  EXPECT_EQ(nolib.exit_code, 1);
  EXPECT_EQ(nolib.err, "vamrokonv: none: stien findes ikke (fejl 3)\n");
}

// What --models says: a kept model by its file (a notice, left out by -q), each file written
// by the name the library is given by (-v), and an explicit model file that is not there.
TEST(CommandLine, ModelNoticesNameTheFilesAsGiven) {
  // One existing file of the three, here ABD.VRD, is enough to keep the whole model. A library
  // given as "lib/" keeps its slash in the messages. The operand decides the error: a name with
  // .MOD and no wildcard is a file that is not found, anything else is a pattern without a match.
  // The byte counts follow from the sample model and change with it.
  const struct {
    std::vector<std::string> args;
    int exit_code;
    std::string err;
  } kCases[] = {
      {{"-m", "-l", "lib", "old/AB*"},
       0,
       "vamrokonv: lib" + kSep +
           "ABD.VRD: VamroII-modellen findes i forvejen og beholdes (--overwrite "
           "erstatter den)\n"},
      {{"-m", "-q", "-l", "lib", "old/AB*"}, 0, ""},
      {{"-m", "-v", "-l", "lib/", "old/ABC"},
       0,
       "vamrokonv: lib/ABC.MOD: skrevet, 29 byte\n"
       "vamrokonv: lib/ABC.VRD: skrevet, 21 byte\n"
       "vamrokonv: lib/ABC.PAR: skrevet, 112 byte\n"},
      {{"-m", "-l", "lib", "old/nonexist.MOD"},
       1,
       "vamrokonv: old/nonexist.MOD: filen findes ikke (fejl 2)\n"},
      {{"-m", "-l", "lib", "old/nonexist"},
       1,
       "vamrokonv: old/nonexist: ingen VamroI-modeller passer til m\xc3\xb8nstret\n"},
      {{"-m", "-q", "-l", "lib", "old/X*.MOD"},
       1,
       "vamrokonv: old/X*.MOD: ingen VamroI-modeller passer til m\xc3\xb8nstret\n"},
  };
  for (const auto& c : kCases) {
    // Some cases share their last argument and others their second, so the trace shows both.
    SCOPED_TRACE(c.args.back() + " " + c.args[1]);
    TempDir dir;
    ::mkdir(dir.File("old").c_str(), 0755);
    ::mkdir(dir.File("lib").c_str(), 0755);
    WriteFileBytes(dir.File("old/ABC.MOD"), AsText(SampleVamroIModel()));
    WriteFileBytes(dir.File("old/ABD.MOD"), AsText(SampleVamroIModel()));
    WriteFileBytes(dir.File("lib/ABD.VRD"), "kept");
    const CliResult r = RunCli(dir.path(), c.args);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.err, c.err);
    // Checked for every case, because none of them passes --overwrite.
    EXPECT_EQ(ReadFileBytes(dir.File("lib/ABD.VRD")), "kept");
  }
}

// One input named twice (as overlapping patterns give it) is taken once, with a notice.
TEST(CommandLine, AnInputNamedTwiceIsTakenOnce) {
  // Two operands are the same input when they lead to the same file or table, not when they are
  // spelt alike: ./a.txt repeats a.txt, and T1.DEF repeats T1. The notice shows the repeated
  // operand as typed. The case -tq also shows that short options can be joined.
  static const struct {
    std::vector<std::string> args;
    const char* again;  // the operand said to be named again; "" for none (-q)
    std::vector<std::string> files;
  } kCases[] = {
      {{"-t", "a.txt", "a.txt"}, "a.txt", {"T1.DEF", "T1.TAB", "a.DEF", "a.TAB", "a.txt"}},
      {{"-t", "a.txt", "./a.txt"}, "./a.txt", {"T1.DEF", "T1.TAB", "a.DEF", "a.TAB", "a.txt"}},
      {{"-tq", "a.txt", "a.txt"}, "", {"T1.DEF", "T1.TAB", "a.DEF", "a.TAB", "a.txt"}},
      {{"-a", "T1", "T1.DEF", "T1.TAB"}, "T1.DEF", {"T1.DEF", "T1.TAB", "T1.TXT", "a.txt"}},
      {{"--plot", "T1.TAB", "T1"}, "T1", {"T1.DEF", "T1.TAB", "T1.svg", "a.txt"}},
      {{"-i", "T1", "T1.DEF"}, "T1.DEF", {"T1.DEF", "T1.TAB", "a.txt"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    // Each directory holds both a text file and a table, so the expected list shows at once which
    // outputs the run added.
    TempDir dir;
    WriteFileBytes(dir.File("a.txt"), "a b\n1 2\n");
    WriteFileBytes(dir.File("T1.DEF"), "Points      1\r\nVariables A\r\n");
    // The length is given because the string would otherwise end at the first zero byte. One point
    // of one variable needs one record of 6 bytes.
    WriteFileBytes(dir.File("T1.TAB"), std::string("\x81\0\0\0\0\0", 6));
    const CliResult r = RunCli(dir.path(), c.args);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string notice = std::string(c.again).empty()
                                   ? std::string()
                                   : "vamrokonv: " + std::string(c.again) +
                                         ": er angivet flere gange og tages kun \xc3\xa9n gang\n";
    // Searched for and not compared, since reading a.txt can add notices of its own. With -q the
    // notice is empty and found at once, so the comparison below does the work.
    EXPECT_NE(r.err.find(notice), std::string::npos) << r.err;
    if (notice.empty()) {
      EXPECT_EQ(r.err, "");
    }
    EXPECT_EQ(ListDir(dir.path()), c.files);
    if (c.args[0] == "-i") {
      // The first and the last place of the name are the same when it occurs just once.
      EXPECT_EQ(r.out.find("T1.DEF"), r.out.rfind("T1.DEF")) << r.out;  // described once
    }
  }
  TempDir dir;
  ::mkdir(dir.File("old").c_str(), 0755);
  ::mkdir(dir.File("lib").c_str(), 0755);
  WriteFileBytes(dir.File("old/ABC.MOD"), AsText(SampleVamroIModel()));
  const CliResult r = RunCli(dir.path(), {"-m", "-l", "lib", "old/A*", "old/A*"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // Compared exactly: if the pattern were converted twice, the second pass would also report that
  // ABC is already in the library.
  EXPECT_EQ(r.err, "vamrokonv: old/A*: er angivet flere gange og tages kun \xc3\xa9n gang\n");
}

// Two broken models surround a good one. Each is reported with its own line, the good one is
// converted, and neither broken one leaves a file in the library.
TEST(CommandLine, AModelThatFailsLeavesTheOthersToGoOn) {
  TempDir dir;
  ::mkdir(dir.File("old").c_str(), 0755);
  ::mkdir(dir.File("lib").c_str(), 0755);
  WriteFileBytes(dir.File("old/ABC.MOD"), "short");
  WriteFileBytes(dir.File("old/ABD.MOD"), AsText(SampleVamroIModel()));
  WriteFileBytes(dir.File("old/ABE.MOD"), "short");
  const CliResult r = RunCli(dir.path(), {"--models", "--library", "lib", "old/AB*"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err,
            "vamrokonv: old/ABC.MOD: filen slutter f\xc3\xb8r tiden (fejl 100)\n"
            "vamrokonv: old/ABE.MOD: filen slutter f\xc3\xb8r tiden (fejl 100)\n");
  EXPECT_EQ(ListDir(dir.File("lib")), (std::vector<std::string>{"ABD.MOD", "ABD.PAR", "ABD.VRD"}));
}

// Operands may be full file names with any case in the extension. The last extension is removed
// and the rest kept as it is, so my.model.Mod gives my.model.MOD, and abd stays in small letters
// beside a capital .MOD.
TEST(CommandLine, ModelOperandsMayBeTheFileNamesAShellExpandsTo) {
  TempDir dir;
  ::mkdir(dir.File("gamle").c_str(), 0755);
  ::mkdir(dir.File("lib").c_str(), 0755);
  for (const char* name : {"gamle/ABC.MOD", "gamle/abd.mod", "gamle/my.model.Mod"})
    WriteFileBytes(dir.File(name), AsText(SampleVamroIModel()));
  // What `vamrokonv -m -l lib gamle/*` gives in a POSIX shell.
  const CliResult r = RunCli(
      dir.path(), {"-m", "-l", "lib", "gamle/ABC.MOD", "gamle/abd.mod", "gamle/my.model.Mod"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ListDir(dir.File("lib")),
            (std::vector<std::string>{"ABC.MOD", "ABC.PAR", "ABC.VRD", "abd.MOD", "abd.PAR",
                                      "abd.VRD", "my.model.MOD", "my.model.PAR", "my.model.VRD"}));
  EXPECT_EQ(ReadFileBytes(dir.File("lib/my.model.MOD")), SampleModFile());
}

// Writing C's .VRD would go through the link and destroy old/A.MOD. The list of sources must
// therefore survive the failure of B: A is converted, B fails, C is refused and D is converted.
TEST(CommandLine, TheModelListGoesOnAfterAFailureAndStillGuardsTheEarlierSources) {
  TempDir dir;
  ::mkdir(dir.File("old").c_str(), 0755);
  ::mkdir(dir.File("lib").c_str(), 0755);
  WriteFileBytes(dir.File("old/A.MOD"), AsText(SampleVamroIModel()));
  WriteFileBytes(dir.File("old/B.MOD"), "short");
  WriteFileBytes(dir.File("old/C.MOD"), AsText(SampleVamroIModel()));
  WriteFileBytes(dir.File("old/D.MOD"), AsText(SampleVamroIModel()));
  // C's .VRD in the library is a link to A, a source that comes before the failed B.
  ASSERT_EQ(::symlink("../old/A.MOD", dir.File("lib/C.VRD").c_str()), 0);
  const CliResult r = RunCli(dir.path(), {"--models", "--library", "lib", "old/*.MOD"});
  EXPECT_EQ(r.exit_code, 1);
  const std::string failed = "vamrokonv: old/B.MOD: ";
  const std::string refused =
      "vamrokonv: old/A.MOD: en fil af VamroII-modellen er selv en kildefil; modellen er "
      "sprunget over\n";
  // The start and the end of B's line are checked separately, so the reason between them is not
  // fixed. This one is an ASSERT because the checks after it depend on B's failure coming first.
  ASSERT_EQ(r.err.rfind(failed, 0), 0u) << r.err;
  // The refusal must follow straight after B's line, with no other message between them.
  EXPECT_NE(r.err.find("(fejl 100)\n" + refused), std::string::npos) << r.err;
  // Nothing may come after the refusal, so D is converted without a message.
  EXPECT_TRUE(r.err.ends_with(refused)) << r.err;
  EXPECT_EQ(ReadFileBytes(dir.File("old/A.MOD")), AsText(SampleVamroIModel()));
  // C.VRD in the list is the link made above. C.MOD and C.PAR are absent, so the refused model
  // wrote none of its files.
  EXPECT_EQ(ListDir(dir.File("lib")), (std::vector<std::string>{"A.MOD", "A.PAR", "A.VRD", "C.VRD",
                                                                "D.MOD", "D.PAR", "D.VRD"}));
}

}  // namespace
}  // namespace vamro::testing
