// The built program's table conversion, driven through the submenu with scripted keys:
// the exact bytes of standard output and of every file in the directory afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/program_runner.h"
#include "tables/table_bytes.h"

namespace vamro::testing {
namespace {

using Files = std::map<std::string, std::string>;

// The key's echo, "1", and the line-end bytes behind it close the part that each run prints before
// the submenu. RunIn compares the start of the captured output with this text and cuts it off, so
// the expectations of the cases begin at the submenu.
const std::string kMainMenu = kMainMenuText + "1\r\r\r\n";
const std::string kSubmenu =
    "Konvertering mellem ASCII og VamroII tabel-filer."
    "1 : ASCII til VamroII."
    "2 : VamroII til ASCII."
    "3 : Stop."
    "Tast valg : ";
// Built from kSubmenu when the program is initialised. Constants of one file are initialised from
// top to bottom, so this has to stay below kSubmenu. An expected output that ends in kStop shows
// that the submenu came back and took the 3; one without it shows that the program ended before
// that.
const std::string kStop = kSubmenu + "3";
const std::string kToTable = "Konverterer ASCII til VamroII-format ...\r\n";
const std::string kToAscii = "Konverterer VamroII-format til ASCII ...\r\n";
const std::string kFormatPrompt =
    "Hvilket format ? (l\x91"
    "ngde : decimaler) ";
const std::string kMismatch = "For f\x86/mange variabler i forhold til tal.\r\n";

// The submenu with a choice taken and the file name asked for.
std::string Chose(char key) { return kSubmenu + key + "Indtast filnavn : "; }

// A refusal waits for a key before the submenu is drawn again. The scripts therefore put one key,
// usually "x", between the file name and the closing "3"; without it the 3 would answer the
// refusal and the submenu would run out of input.
std::string Refusal(const std::string& text) { return text + "\r\n\nTryk en taste.\r\n"; }

// `count`: the line is 255 characters or more, and the dialog says how many numbers it holds.
std::string Dialogue(const std::string& first_line, int count = -1) {
  // Without a count the line stays in the dialogue but is empty, so there are two line ends
  // between the file's first line and the names question either way.
  const std::string below = count < 0 ? "" : "(Linjen har " + std::to_string(count) + " tal.)";
  return "Her er f\x9brste linje fra filen :\r\n" + first_line + "\r\n" + below +
         "\r\nVariabel-navne (adskilt af komma) : ";
}

// The count is set right-aligned in seven columns: 2 gives "Points" with six blanks and "2", 65535
// gives two blanks and the number. A count of more than seven digits must not be passed, because
// the subtraction is unsigned and would wrap around.
std::string Definition(int points, const std::string& names_line) {
  std::string count = std::to_string(points);
  return "Points" + std::string(7 - count.size(), ' ') + count + "\r\n" + names_line + "\r\n";
}

// What one run left behind, all of it copied into memory, so that it can still be compared after
// the directory is gone.
struct Outcome {
  int exit_code;
  std::string out;  // standard output behind the main menu
  Files files;      // every file of the directory afterwards
};

// Puts the files of `before` into the directory, runs the program there and collects the result.
// The directory is not emptied first, so a second call with the same `dir` and an empty `before`
// goes on from what the first run left.
Outcome RunIn(TempDir& dir, const Files& before, const std::string& keys) {
  for (const auto& [name, bytes] : before) WriteFileBytes(dir.File(name), bytes);
  // The "1" put in front takes the tables entry of the main menu, so `keys` begins with the
  // submenu's choice.
  const RunResult r = RunVamrokonv(dir.path(), "1" + keys);
  Outcome o{r.exit_code, r.out, {}};
  if (r.out.compare(0, kMainMenu.size(), kMainMenu) == 0) {
    o.out = r.out.substr(kMainMenu.size());
  } else {
    // The marker makes the comparison of the output fail and keeps the whole text in the failure
    // message, instead of cutting an unknown number of bytes off it.
    o.out = "(no main menu) " + r.out;
  }
  // The names come from the directory and not from the expected files, so a file nobody expected
  // turns up in the map as well. Each entry is read to its end, so an entry that leads to an
  // endless device cannot be tested through this function.
  for (const std::string& name : ListDir(dir.path())) o.files[name] = ReadFileBytes(dir.File(name));
  return o;
}

// The directory is removed on return; the Outcome holds copies of the bytes and does not need it
// any more.
Outcome RunFresh(const Files& before, const std::string& keys) {
  TempDir dir;
  return RunIn(dir, before, keys);
}

// Takes `files` by value, so the caller's map stays as it is. Where both maps hold a name, the
// bytes from `more` win, which is how a replaced output is described.
Files With(Files files, const Files& more) {
  for (const auto& [name, bytes] : more) files[name] = bytes;
  return files;
}

// The tables fill the fields by position, so a new field belongs at the end with a default, as
// exit_code has. An empty `written` is a claim of its own: the run changed, created and removed
// nothing.
struct Case {
  const char* name;
  Files before;
  std::string keys;  // behind the main menu's "1"
  std::string out;   // standard output behind the main menu
  Files written;     // files created or replaced; the others must be as before
  int exit_code = 0;
};

// Compares the complete directory with `before` plus `written`. A stray output, a deleted input
// and a single changed byte each fail the case. The expectations do not stop the test, so one run
// reports differences in exit code, output and files together.
void Check(const Case& c) {
  SCOPED_TRACE(c.name);
  const Outcome o = RunFresh(c.before, c.keys);
  EXPECT_EQ(o.exit_code, c.exit_code);
  EXPECT_EQ(o.out, c.out);
  EXPECT_EQ(o.files, With(c.before, c.written));
}

// A first line that begins with a word is taken as the names; one that begins with a number is a
// row, and the program then asks for the names. The number of names fixes the number of columns
// for every row below it.
TEST(AsciiToTable, HeaderOrFirstRowDialogueAndRows) {
  const std::string t = "time x y\r\n0 1 2\r\n1 3\r\n";
  const std::string rows = "0 1 2\r\n1 3\r\n";
  // The keys "1T1\n3" read as choice 1, file name T1 with Enter, and 3 at the next submenu. In the
  // case "1ST 2ND" reading stops at the S behind the 1, so the line holds one number and matches
  // the one name typed; the row "4 5" is then cut to its 4. String literals are split behind an
  // escape such as \x91 because a following b would be read as a further hex digit.
  const Case kCases[] = {
      {"header line",
       {{"T1.TXT", t}},
       "1T1\n3",
       Chose('1') + kToTable + kStop,
       {{"T1.DEF", Definition(2, "Variables TIME,X,Y")},
        {"T1.TAB", DataBytes({0, 1, 2, 1, 3, 0})}}},
      {"first row, names typed",
       {{"T1.TXT", rows}},
       "1T1\nt x y\n3",
       Chose('1') + Dialogue("0 1 2") + kToTable + kStop,
       {{"T1.DEF", Definition(2, "Variables T,X,Y")}, {"T1.TAB", DataBytes({0, 1, 2, 1, 3, 0})}}},
      {"names typed in code page 865",
       {{"T1.TXT", "1 2\r\n"}},
       "1T1\n\x91"
       "ble \x9bl\n3",
       Chose('1') + Dialogue("1 2") + kToTable + kStop,
       {{"T1.DEF", Definition(1,
                              "Variables \x92"
                              "BLE,\x9dL")},
        {"T1.TAB", DataBytes({1, 2})}}},
      // A mismatch leaves no half table: an earlier pair stays as it was.
      {"too few names stop the program",
       {{"T1.TXT", rows}},
       "1T1\nt x\n3",
       Chose('1') + Dialogue("0 1 2") + kMismatch,
       {}},
      {"too few names keep the earlier pair",
       {{"T1.TXT", rows}, {"T1.DEF", "old definition\r\n"}, {"T1.TAB", "old data"}},
       "1T1\nt x\n3",
       Chose('1') + Dialogue("0 1 2") + kMismatch,
       {}},
      {"a break at the names question keeps the earlier pair",
       {{"T1.TXT", rows}, {"T1.DEF", "old definition\r\n"}, {"T1.TAB", "old data"}},
       "1T1\n",  // the input ends there, as a break ends the run
       Chose('1') + Dialogue("0 1 2"),
       {},
       255},
      {"too many names stop the program",
       {{"T1.TXT", rows}},
       "1T1\na,b,c,d\n3",
       Chose('1') + Dialogue("0 1 2") + kMismatch,
       {}},
      {"header as the program writes it",
       {{"T1.TXT", " A,B\r\n  1  2.5\r\n"}},
       "1T1\n3",
       Chose('1') + kToTable + kStop,
       {{"T1.DEF", Definition(1, "Variables A,B")}, {"T1.TAB", DataBytes({1, 2.5})}}},
      {"a first name like a number makes a row",
       {{"T1.TXT", "1ST 2ND\r\n4 5\r\n"}},
       "1T1\nn\n3",
       Chose('1') + Dialogue("1ST 2ND") + kToTable + kStop,
       {{"T1.DEF", Definition(2, "Variables N")}, {"T1.TAB", DataBytes({1, 4})}}},
      {"empty file",
       {{"T1.TXT", ""}},
       "1T1\n3",
       Chose('1') + kToTable + kStop,
       {{"T1.DEF", Definition(0, "Variables ")}, {"T1.TAB", ""}}},
      {"empty header line: one column",
       {{"T1.TXT", "\r\n3 4\r\n5\r\n"}},
       "1T1\n3",
       Chose('1') + kToTable + kStop,
       {{"T1.DEF", Definition(2, "Variables ")}, {"T1.TAB", DataBytes({3, 5})}}},
  };
  for (const Case& c : kCases) Check(c);
}

TEST(AsciiToTable, RowsArePaddedCutOrSkipped) {
  // A line that does not begin with a number gives no row at all, while one that does gives a full
  // row with zeros for what could not be read. So "x 1 2" vanishes, but "12abc 5" becomes 12, 0,
  // 0: reading ends at the a and the 5 is never reached.
  const std::string text =
      "a b c\r\n"
      "1 2 3 4\r\n"  // cut to 3
      "\r\n"         // skipped
      "x 1 2\r\n"    // skipped
      "1 2\r\n"      // padded
      "   \r\n"      // skipped
      "5\t6\r\n"     // a tab separates nothing
      "1,5 2\r\n"    // nor does a comma
      "12abc 5\r\n"
      "7 8 9\r\n"
      "end\r\n"
      "\r\n";
  // Six lines give a row, and six rows of three columns make the 18 values; the count in the
  // definition file is that of the rows kept, not of the lines read.
  Check({"rows",
         {{"T1.TXT", text}},
         "1T1\n3",
         Chose('1') + kToTable + kStop,
         {{"T1.DEF", Definition(6, "Variables A,B,C")},
          {"T1.TAB", DataBytes({1, 2, 3, 1, 2, 0, 5, 0, 0, 1, 0, 0, 12, 0, 0, 7, 8, 9})}}});
}

TEST(AsciiToTable, EveryLineEndAndTheEndOfTheFile) {
  // One expected result serves every text below: the kind of line end, an empty line between rows
  // and a missing last line end must make no difference to the table.
  const Files written = {{"T1.DEF", Definition(2, "Variables TIME,X,Y")},
                         {"T1.TAB", DataBytes({0, 1, 2, 1, 3, 0})}};
  // In "mixed" the header ends with LF, the first row with CR LF, a lone CR makes an empty line
  // and the last row has no end. In the two Ctrl-Z texts the row 5 6 7 stands behind the 0x1A byte
  // and must not be counted. The first of them is split there because the 5 would otherwise belong
  // to the hex escape.
  static const struct {
    const char* name;
    const char* text;
  } kTexts[] = {
      {"CR LF", "time x y\r\n0 1 2\r\n\r\n1 3\r\n"},
      {"LF alone", "time x y\n0 1 2\n\n1 3\n"},
      {"CR alone", "time x y\r0 1 2\r\r1 3\r"},
      {"mixed", "time x y\n0 1 2\r\n\r1 3"},
      {"last line without line end", "time x y\r\n0 1 2\r\n1 3"},
      {"Ctrl-Z ends the file",
       "time x y\r\n0 1 2\r\n1 3\r\n\x1a"
       "5 6 7\r\n"},
      {"Ctrl-Z right behind a row", "time x y\r\n0 1 2\r\n1 3\x1a\r\n5 6 7\r\n"},
  };
  for (const auto& t : kTexts) {
    Check({t.name, {{"T1.TXT", t.text}}, "1T1\n3", Chose('1') + kToTable + kStop, written});
  }
}

TEST(AsciiToTable, RowsLongerThan255CharactersKeepEveryValue) {
  std::string names, names_line = "Variables ", row;
  std::vector<double> values;
  for (int i = 1; i <= 40; ++i) {
    names += "v" + std::to_string(i) + (i < 40 ? " " : "");
    names_line += "V" + std::to_string(i) + (i < 40 ? "," : "");
    // Each value takes 11 characters, two blanks and for instance "1000001.5", so 40 of them make
    // a line of 440. The fraction .5 is held exactly by a Real6, as Real6Bytes requires.
    row += "  " + std::to_string(1000000 + i) + ".5";
  }
  // Guards the test itself: if the row were made shorter, the cases would pass without touching
  // the long-line handling they are meant for.
  ASSERT_GT(row.size(), 400u);
  std::string data;
  for (int r = 0; r < 2; ++r)
    for (int i = 1; i <= 40; ++i) data += Real6Bytes(1000000 + i + 0.5);
  // The two cases differ in who supplies the names, the file or the keyboard. In the second, the
  // 255 characters shown are 23 whole values and the two blanks before the 24th, yet the count
  // says 40 and all 40 values must reach the data file.
  const Case kCases[] = {
      {"header",
       {{"T1.TXT", names + "\r\n" + row + "\r\n" + row + "\n"}},
       "1T1\n3",
       Chose('1') + kToTable + kStop,
       {{"T1.DEF", Definition(2, names_line)}, {"T1.TAB", data}}},
      {"first row shown to its 255th character",
       {{"T1.TXT", row + "\r\n" + row}},
       "1T1\n" + names + "\n3",
       Chose('1') + Dialogue(row.substr(0, 255), 40) + kToTable + kStop,
       {{"T1.DEF", Definition(2, names_line)}, {"T1.TAB", data}}},
  };
  for (const Case& c : kCases) Check(c);
}

TEST(AsciiToTable, AHeaderWhoseNamesDoNotFitTheNamesLineIsRefused) {
  // 100 names fill 300 characters: the names line (255) would keep 82 of them, and the values
  // of the other columns would be lost without a word.
  std::string header;
  // The 245 in the expected refusal is what remains of the 255 characters of the names line behind
  // "Variables ", which takes 10.
  for (int i = 0; i < 100; ++i) header += "ab ";
  std::string row;
  for (int i = 0; i < 100; ++i) row += " 1";
  // Names that fit, with blanks behind them past the 255th character: those blanks are cut
  // as they always were.
  const std::string fits = "a b" + std::string(300, ' ');
  // In the second case "Variables A,B" has 13 characters, so 242 of the 300 blanks stay in the
  // definition file and the rest are cut. Only blanks are lost there, so it is not refused.
  const Case kCases[] = {
      {"100 names",
       {{"T1.TXT", header + "\r\n" + row + "\r\n"}},
       "1T1\nx3",
       Chose('1') + Refusal("Variabel-navnene fylder mere end 245 tegn.") + kStop,
       {}},
      {"trailing blanks",
       {{"T1.TXT", fits + "\r\n1 2\r\n"}},
       "1T1\n3",
       Chose('1') + kToTable + kStop,
       {{"T1.DEF", Definition(1, ("Variables A,B" + std::string(300, ' ')).substr(0, 255))},
        {"T1.TAB", DataBytes({1, 2})}}},
  };
  for (const Case& c : kCases) Check(c);
}

TEST(AsciiToTable, TypedExtensionNamesTheInputForOnePass) {
  // T1.TXT is a decoy: had the first pass read it in spite of the typed .PRN, the table would hold
  // B and 2 instead of A and 1.
  const Files before = {
      {"T1.PRN", "a\r\n1\r\n"}, {"T1.TXT", "b\r\n2\r\n"}, {"T2.TXT", "c\r\n3\r\n"}};
  // There is no T2.PRN, so the second pass succeeds only if the extension typed for the first one
  // has been forgotten and TXT applies again.
  Check({"T1.PRN then T2",
         before,
         "1T1.PRN\n1T2\n3",
         Chose('1') + kToTable + Chose('1') + kToTable + kStop,
         {{"T1.DEF", Definition(1, "Variables A")},
          {"T1.TAB", DataBytes({1})},
          {"T2.DEF", Definition(1, "Variables C")},
          {"T2.TAB", DataBytes({3})}}});
  Check({"name ending in a dot",
         {{"T1.TXT", "b\r\n2\r\n"}},
         "1T1.\n3",
         Chose('1') + kToTable + kStop,
         {{"T1.DEF", Definition(1, "Variables B")}, {"T1.TAB", DataBytes({2})}}});
  // The input is found although the case of its name differs, but the outputs carry the name as it
  // was typed: t1.DEF and t1.TAB, not T1.DEF and T1.TAB.
  Check({"lower-case name finds the file",
         {{"T1.TXT", "b\r\n2\r\n"}},
         "1t1\n3",
         Chose('1') + kToTable + kStop,
         {{"t1.DEF", Definition(1, "Variables B")}, {"t1.TAB", DataBytes({2})}}});
}

// A name is split at the first dot of its last component: a dot in a directory never splits
// it, so both conversions read and write in the directory the user named.
TEST(TableNames, ADotInADirectoryNeverSplitsTheName) {
  const std::string def = Definition(1, "Variables A");
  // The rows cover both separators, the prefixes "./" and "../", and a typed extension behind a
  // dotted directory. `input_bytes` is null for choice 2, whose input is the definition text.
  static const struct {
    const char* typed;
    char choice;
    const char* before;  // the input, by its path in the directory
    const char* input_bytes;
    // The order carries meaning. For choice 1 it is the definition file, then the data file. For
    // choice 2 the first is the data file, which the test writes beforehand as a second input, and
    // the second is the ASCII file that the program makes.
    std::vector<std::string> outputs;  // every file besides the input afterwards
  } kCases[] = {
      {"my.dir/t1", '1', "my.dir/t1.TXT", "a\r\n1\r\n", {"my.dir/t1.DEF", "my.dir/t1.TAB"}},
      {"my.dir\\t1", '1', "my.dir/t1.TXT", "a\r\n1\r\n", {"my.dir/t1.DEF", "my.dir/t1.TAB"}},
      {"./t1", '1', "t1.TXT", "a\r\n1\r\n", {"t1.DEF", "t1.TAB"}},
      {"my.dir/t1.prn", '1', "my.dir/t1.prn", "a\r\n1\r\n", {"my.dir/t1.DEF", "my.dir/t1.TAB"}},
      {"../in.d/t1", '1', "in.d/t1.TXT", "a\r\n1\r\n", {"in.d/t1.DEF", "in.d/t1.TAB"}},
      {"my.dir/t1", '2', "my.dir/t1.DEF", nullptr, {"my.dir/t1.TAB", "my.dir/t1.TXT"}},
      {"./t1.DAT", '2', "t1.DEF", nullptr, {"t1.DAT", "t1.TXT"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    TempDir dir;
    // All three directories exist in every case, so the list of top-level names checked at the end
    // has the same base each time.
    ASSERT_EQ(::mkdir(dir.File("my.dir").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(dir.File("in.d").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(dir.File("cwd").c_str(), 0755), 0);
    // A name that begins with "../" needs a directory to climb out of: the program then starts in
    // cwd, and "../in.d/t1" leads back to in.d beside it.
    const std::string base = std::string(c.typed).rfind("../", 0) == 0 ? dir.File("cwd") : dir.path();
    // The string is built from `input_bytes` only for choice 1; making one from the null pointer
    // of the other rows would be undefined behaviour.
    const std::string input = c.choice == '1' ? std::string(c.input_bytes) : def;
    WriteFileBytes(dir.File(c.before), input);
    if (c.choice == '2') WriteFileBytes(dir.File(c.outputs[0]), DataBytes({1}));
    // Choice 2 asks one more question, the format, and the second Enter answers it with an empty
    // line.
    const RunResult r = RunVamrokonv(base, std::string("1") + c.choice + c.typed +
                                               (c.choice == '1' ? "\n3" : "\n\n3"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, kMainMenu + Chose(c.choice) +
                         (c.choice == '1' ? kToTable : kFormatPrompt + kToAscii) + kStop);
    EXPECT_EQ(ReadFileBytes(dir.File(c.before)), input);
    if (c.choice == '1') {
      EXPECT_EQ(ReadFileBytes(dir.File(c.outputs[0])), def);
      EXPECT_EQ(ReadFileBytes(dir.File(c.outputs[1])), DataBytes({1}));
    } else {
      EXPECT_EQ(ReadFileBytes(dir.File(c.outputs[1])), " A\r\n  1\r\n");
    }
    // Nothing lands beside the directory named, nor as a hidden file.
    std::vector<std::string> top = {"cwd", "in.d", "my.dir"};
    // Only paths without a slash belong to the top directory; "my.dir/t1.DEF" must show up inside
    // my.dir and would be reported here as missing if it were added.
    for (const std::string& name : {std::string(c.before), c.outputs[0], c.outputs[1]})
      if (name.find('/') == std::string::npos) top.push_back(name);
    // ListDir returns its names sorted, so the expected ones are brought into the same order
    // before the comparison.
    std::sort(top.begin(), top.end());
    EXPECT_EQ(ListDir(dir.path()), top);
    EXPECT_EQ(ListDir(dir.File("cwd")), std::vector<std::string>{});
  }
}

TEST(AsciiToTable, RefusalsTouchNoFile) {
  const std::string def = Definition(1, "Variables A");
  // The order of the program's checks is fixed here: "T1.DEF" is reported as missing when it is
  // not there, and as input and output at once only when it exists. The last case has t1.tab as
  // input and t1.TAB as output, names that differ only in case and still count as one file.
  const Case kCases[] = {
      {"missing input",
       {},
       "1T1\nx3",
       Chose('1') + Refusal("Filen 'T1.TXT' findes ikke.") + kStop,
       {}},
      {"missing input named with its extension",
       {{"T1.TXT", "a\r\n"}},
       "1T1.PRN\nx3",
       Chose('1') + Refusal("Filen 'T1.PRN' findes ikke.") + kStop,
       {}},
      {"missing input before the same-file refusal",
       {},
       "1T1.DEF\nx3",
       Chose('1') + Refusal("Filen 'T1.DEF' findes ikke.") + kStop,
       {}},
      {"input is the definition file",
       {{"T1.DEF", def}},
       "1T1.DEF\nx3",
       Chose('1') +
           Refusal("Filen 'T1.DEF' er b\x86"
                   "de inddata og uddata.") +
           kStop,
       {}},
      {"input is the data file, other case",
       {{"t1.tab", "1\r\n"}},
       "1t1.tab\nx3",
       Chose('1') +
           Refusal("Filen 't1.tab' er b\x86"
                   "de inddata og uddata.") +
           kStop,
       {}},
  };
  for (const Case& c : kCases) Check(c);
}

TEST(AsciiToTable, EqualExtensionsInTheSettingsAreRefused) {
  // Data file and definition file both become T1.DAT, so the second output would overwrite the
  // first. The refusal comes before either is created, but after the check that the input exists.
  const std::string set = "ARRFILEEXT:DAT\r\nARRDEFEXT:DAT\r\n";
  const Case kCases[] = {
      {"outputs are one file",
       {{"VAMROII.SET", set}, {"T1.TXT", "a\r\n1\r\n"}},
       "1T1\nx3",
       Chose('1') + Refusal("Filen 'T1.DAT' er uddata to gange.") + kStop,
       {}},
      {"missing input first",
       {{"VAMROII.SET", set}},
       "1T1\nx3",
       Chose('1') + Refusal("Filen 'T1.TXT' findes ikke.") + kStop,
       {}},
  };
  for (const Case& c : kCases) Check(c);
}

TEST(AsciiToTable, SettingsExtensionsNameTheOutputs) {
  // The settings give the extensions in lower case, and the files made have them in upper case.
  Check({"ARR and HDR",
         {{"VAMROII.SET", "ARRFILEEXT:arr\r\nARRDEFEXT:hdr\r\n"}, {"T1.TXT", "a\r\n1\r\n"}},
         "1T1\n3",
         Chose('1') + kToTable + kStop,
         {{"T1.HDR", Definition(1, "Variables A")}, {"T1.ARR", DataBytes({1})}}});
}

TEST(AsciiToTable, MoreThan65535RowsAreRefusedAndTheOutputsRemoved) {
  auto lines = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "1\r\n";
    return s;
  };
  // The largest table allowed: 65535 rows of one column, six bytes each, 393210 bytes in all.
  std::string max_data;
  for (int i = 0; i < 65535; ++i) max_data += Real6Bytes(1);
  const std::string refused = Refusal("Tabellen har mere end 65535 punkter.");
  // The refusal follows the line that announces the conversion, so work had begun by then, and the
  // empty `written` demands that its outputs are gone again. Without a header the first line is
  // itself a row, which is why the last case exceeds the limit with 65536 lines in all.
  const Case kCases[] = {
      {"65535 rows",
       {{"T1.TXT", "a\r\n" + lines(65535)}},
       "1T1\n3",
       Chose('1') + kToTable + kStop,
       {{"T1.DEF", Definition(65535, "Variables A")}, {"T1.TAB", max_data}}},
      {"65536 rows",
       {{"T1.TXT", "a\r\n" + lines(65536)}},
       "1T1\nx3",
       Chose('1') + kToTable + refused + kStop,
       {}},
      {"65536 rows, the first one shown",
       {{"T1.TXT", lines(65536)}},
       "1T1\na\nx3",
       Chose('1') + Dialogue("1") + kToTable + refused + kStop,
       {}},
  };
  for (const Case& c : kCases) Check(c);
}

// ---- VamroII to ASCII ----

const std::string kThird = "\x7f\xab\xaa\xaa\xaa\x2a";  // 1/3 as a Real6

TEST(TableToAscii, WritesHeaderAndOneLinePerPoint) {
  const std::string def = Definition(2, "Variables A,B");
  // Each value stands behind two blanks, so with 8:2 the 1.5 becomes two blanks and "    1.50" in
  // its eight columns. "Points 2 " with the blank behind the number counts as 0 points and leaves
  // the header alone. A names line without commas is one variable, so "X Y" takes one value per
  // point and the remaining three of the five are not read.
  const Case kCases[] = {
      {"default format",
       {{"T1.DEF", def}, {"T1.TAB", DataBytes({1, 2.5, -1, 0})}},
       "2T1\n\n3",
       Chose('2') + kFormatPrompt + kToAscii + kStop,
       {{"T1.TXT", " A,B\r\n  1  2.5\r\n  -1  0\r\n"}}},
      {"width 8, 2 decimals",
       {{"T1.DEF", Definition(1, "Variables A,B")}, {"T1.TAB", DataBytes({1.5, 2})}},
       "2T1\n8:2\n3",
       Chose('2') + kFormatPrompt + kToAscii + kStop,
       {{"T1.TXT", " A,B\r\n      1.50      2.00\r\n"}}},
      {"0 points",
       {{"T1.DEF", Definition(0, "Variables A,B")}, {"T1.TAB", ""}},
       "2T1\n\n3",
       Chose('2') + kFormatPrompt + kToAscii + kStop,
       {{"T1.TXT", " A,B\r\n"}}},
      {"count line with a blank behind the number",
       {{"T1.DEF", "Points 2 \r\nVariables A\r\n"}, {"T1.TAB", DataBytes({1, 2})}},
       "2T1\n\n3",
       Chose('2') + kFormatPrompt + kToAscii + kStop,
       {{"T1.TXT", " A\r\n"}}},
      {"names line without commas, extra records ignored",
       {{"T1.DEF", Definition(2, "Variables X Y")}, {"T1.TAB", DataBytes({1, 2, 3, 4, 5})}},
       "2T1\n\n3",
       Chose('2') + kFormatPrompt + kToAscii + kStop,
       {{"T1.TXT", " X Y\r\n  1\r\n  2\r\n"}}},
      {"lower-case keywords, LF line ends",
       {{"T1.DEF", "points 1\nvariables p,q\n"}, {"T1.TAB", DataBytes({4, 5})}},
       "2T1\n\n3",
       Chose('2') + kFormatPrompt + kToAscii + kStop,
       {{"T1.TXT", " p,q\r\n  4  5\r\n"}}},
      {"typed data extension",
       {{"T1.DEF", Definition(1, "Variables A")}, {"T1.DAT", DataBytes({7})}},
       "2T1.DAT\n\n3",
       Chose('2') + kFormatPrompt + kToAscii + kStop,
       {{"T1.TXT", " A\r\n  7\r\n"}}},
      {"settings extensions",
       {{"VAMROII.SET", "ARRFILEEXT:ARR\r\nARRDEFEXT:HDR\r\n"},
        {"T1.HDR", Definition(1, "Variables A")},
        {"T1.ARR", DataBytes({7})}},
       "2T1\n\n3",
       Chose('2') + kFormatPrompt + kToAscii + kStop,
       {{"T1.TXT", " A\r\n  7\r\n"}}},
      {"an existing output is replaced",
       {{"T1.DEF", Definition(1, "Variables A")},
        {"T1.TAB", DataBytes({7})},
        {"T1.TXT", "old text that is longer\r\n"}},
       "2T1\n\n3",
       Chose('2') + kFormatPrompt + kToAscii + kStop,
       {{"T1.TXT", " A\r\n  7\r\n"}}},
  };
  for (const Case& c : kCases) Check(c);
}

TEST(TableToAscii, FormatAnswerOfEachKind) {
  // One third has no finite decimal form and shows where the digits end, while 1.5 shows whether
  // zeros are added behind a short value.
  const Files before = {{"T1.DEF", Definition(1, "Variables A,B")},
                        {"T1.TAB", kThird + Real6Bytes(1.5)}};
  // Width and decimals together give fixed columns: 12:3 sets 0.333 right-aligned in 12 behind the
  // two blanks. A width without decimals gives 11 significant digits with an exponent, and "12:"
  // and "12.3" are read as the plain 12. Without a width, ":3" still gives three decimals, in a
  // wider column. Text that is no number counts as an empty answer.
  static const struct {
    const char* answer;
    const char* row;
  } kCases[] = {
      {"12:3", "         0.333         1.500"},
      {"12 : 3", "         0.333         1.500"},
      {"12", "  3.3333333333E-01  1.5"},
      {"", "  0.33333333333  1.5"},
      {":3", "            0.333            1.500"},
      {"12:", "  3.3333333333E-01  1.5"},
      {"12.3", "  3.3333333333E-01  1.5"},
      {"abc", "  0.33333333333  1.5"},
  };
  for (const auto& c : kCases) {
    Check({c.answer,
           before,
           std::string("2T1\n") + c.answer + "\n3",
           Chose('2') + kFormatPrompt + kToAscii + kStop,
           {{"T1.TXT", std::string(" A,B\r\n") + c.row + "\r\n"}}});
  }
}

TEST(TableToAscii, RefusalsTouchNoFile) {
  const std::string def = Definition(1, "Variables A");
  const std::string tab = DataBytes({1});
  // The message names the data file and the definition extension together, so it is the same
  // whichever of the two is missing.
  const std::string missing = Refusal("Filen (filerne) 'T1.TAB (.DEF)' findes ikke.");
  // A typed extension belongs to the data file: "T1.DAT" looks for that and still for T1.DEF.
  // Typing "T1.TXT" thus makes the data file the same as the ASCII output. In the last case it is
  // the definition file that coincides with it, through the settings.
  const Case kCases[] = {
      {"definition file missing", {{"T1.TAB", tab}}, "2T1\nx3", Chose('2') + missing + kStop, {}},
      {"data file missing", {{"T1.DEF", def}}, "2T1\nx3", Chose('2') + missing + kStop, {}},
      {"both missing", {}, "2T1\nx3", Chose('2') + missing + kStop, {}},
      {"typed data extension missing",
       {{"T1.DEF", def}, {"T1.TAB", tab}},
       "2T1.DAT\nx3",
       Chose('2') + Refusal("Filen (filerne) 'T1.DAT (.DEF)' findes ikke.") + kStop,
       {}},
      {"data file is the output",
       {{"T1.DEF", def}, {"T1.TXT", tab}},
       "2T1.TXT\nx3",
       Chose('2') +
           Refusal("Filen 'T1.TXT' er b\x86"
                   "de inddata og uddata.") +
           kStop,
       {}},
      {"data file is the output, other case",
       {{"T1.DEF", def}, {"T1.txt", tab}},
       "2T1.txt\nx3",
       Chose('2') +
           Refusal("Filen 'T1.txt' er b\x86"
                   "de inddata og uddata.") +
           kStop,
       {}},
      {"definition file is the output",
       {{"VAMROII.SET", "ARRDEFEXT:TXT\r\n"}, {"T1.TXT", def}, {"T1.TAB", tab}},
       "2T1\nx3",
       Chose('2') +
           Refusal("Filen 'T1.TXT' er b\x86"
                   "de inddata og uddata.") +
           kStop,
       {}},
  };
  for (const Case& c : kCases) Check(c);
}

TEST(TableToAscii, ShortDataFileIsRunTimeError100) {
  // Two points of two variables need four values and the file holds three, so the first line can
  // be made and the read for the second point's B meets the end of the file.
  const Files before = {{"T1.DEF", Definition(2, "Variables A,B")},
                        {"T1.TAB", DataBytes({1, 2, 3})}};
  const Outcome o = RunFresh(before, "2T1\n\n3");
  EXPECT_EQ(o.exit_code, 100);
  const std::string head = Chose('2') + kFormatPrompt + kToAscii;
  // This has to stop the test on a mismatch, because the substr below throws when the output is
  // shorter than `head`.
  ASSERT_EQ(o.out.compare(0, head.size(), head), 0) << o.out;
  // The address in the report is matched by its form only, four hex digits on each side of the
  // colon, since its value is no part of what is tested.
  EXPECT_TRUE(std::regex_match(o.out.substr(head.size()),
                               std::regex("Runtime error 100 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
      << o.out;
  // No half ASCII file is left; the inputs are untouched.
  EXPECT_EQ(o.files, before);
}

TEST(AsciiToTable, AFullDiskNeverLeavesADefinitionPromisingMissingRows) {
  // The data file's writes fail (a full disk): the definition file stays empty.
  TempDir dir;
  WriteFileBytes(dir.File("T1.TXT"), "a b\r\n1 2\r\n3 4\r\n");
  // /dev/full can be opened for writing, but each write to it fails as on a disk without space.
  ASSERT_EQ(::symlink("/dev/full", dir.File("T1.TAB").c_str()), 0);
  // Started directly and not through RunIn, which would read T1.TAB back through the link: reading
  // /dev/full yields zero bytes without end. The first "1" is therefore the main menu's key and
  // the second the submenu's.
  const RunResult r = RunVamrokonv(dir.path(), "11T1\n3");
  EXPECT_EQ(r.exit_code, 101);
  EXPECT_NE(r.out.find("Runtime error 101 at "), std::string::npos) << r.out;
  EXPECT_EQ(ReadFileBytes(dir.File("T1.DEF")), "");
}

// An output that is a link to a name where nothing is gets written through the link, as
// always; a conversion that stops leaves nothing there, as for any other file.
TEST(AsciiToTable, ALinkThatLeadsNowhereGetsNoHalfTable) {
  static const struct {
    const char* what;
    const char* link;  // the output that is a link to "target"
    std::string keys;
    std::string out;
    bool written;
  } kCases[] = {
      {"too few names, data file", "T1.TAB", "1T1\nt x\n3",
       Chose('1') + Dialogue("0 1 2") + kMismatch, false},
      {"too few names, definition file", "T1.DEF", "1T1\nt x\n3",
       Chose('1') + Dialogue("0 1 2") + kMismatch, false},
      {"names that match", "T1.TAB", "1T1\nt x y\n3",
       Chose('1') + Dialogue("0 1 2") + kToTable + kStop, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // The link's target is a relative name, so it means a file "target" beside the link, and none
    // exists before the run.
    ASSERT_EQ(::symlink("target", dir.File(c.link).c_str()), 0);
    const Outcome o = RunIn(dir, {{"T1.TXT", "0 1 2\r\n1 3\r\n"}}, c.keys);
    EXPECT_EQ(o.exit_code, 0);
    EXPECT_EQ(o.out, c.out);
    if (!c.written) {
      // The link itself must still be there, and neither its target nor the other output may be.
      // The list is written in sorted order, as ListDir gives it: T1.DEF and T1.TAB both come
      // before T1.TXT.
      EXPECT_EQ(ListDir(dir.path()), (std::vector<std::string>{c.link, "T1.TXT"}));
      continue;
    }
    // Through the link, into its target (Windows puts a new file in place of the link).
    EXPECT_EQ(ReadFileBytes(dir.File("T1.TAB")), DataBytes({0, 1, 2, 1, 3, 0}));
    if (!ProgramRunsUnderWine()) {
      EXPECT_EQ(ReadFileBytes(dir.File("target")), DataBytes({0, 1, 2, 1, 3, 0}));
    }
    EXPECT_EQ(ReadFileBytes(dir.File("T1.DEF")), Definition(2, "Variables T,X,Y"));
  }
}

// ---- Both ways ----

TEST(TableRoundTrip, TableToAsciiAndBackKeepsEveryValue) {
  // Values of at most 11 significant digits survive the way out and back; the compact form
  // of the default format writes small values as 0, so that answer gets larger values only.
  static const struct {
    const char* answer;
    std::vector<std::string> values;
  } kCases[] = {
      {"0",
       {"0", "1", "-2.5", "12345.678", "1E30", "-1.5E-30", "0.1", "3.14159", "65535", "-0.001",
        "7E-5", "98765432101", "1E-38", "-0.33333333333"}},
      {"",
       {"0", "1", "-2.5", "12345.678", "1E20", "0.1", "3.14159", "65535", "-0.001", "7E-5",
        "98765432101", "-0.33333333333"}},
  };
  // 40 columns make a row line longer than 255 characters, so the way back also has to read long
  // lines of the program's own making.
  constexpr int kRows = 5, kColumns = 40;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.answer);
    std::string text;
    for (int i = 1; i <= kColumns; ++i) text += "v" + std::to_string(i) + " ";
    text += "\r\n";
    // Runs on from row to row instead of starting again, so the columns do not repeat one value:
    // with 14 values, the second row begins at index 12, since 40 leaves 12 over.
    std::size_t k = 0;
    for (int r = 0; r < kRows; ++r) {
      for (int i = 1; i <= kColumns; ++i) text += " " + c.values[k++ % c.values.size()];
      text += "\r\n";
    }
    TempDir dir;
    // A table from the ASCII text, the ASCII text from the table (replacing the first), then a
    // table again from the program's own text: the table must come out the same.
    const Outcome first =
        RunIn(dir, {{"R1.TXT", text}}, std::string("1R1\n2R1\n") + c.answer + "\n3");
    // Stops here on a failure, because `at` below throws for a file that was not made.
    ASSERT_EQ(first.exit_code, 0) << first.out;
    const std::string ascii = first.files.at("R1.TXT");
    // Shows that the second conversion really replaced R1.TXT. Were it still the text written
    // above, the third conversion would only repeat the first and prove nothing about the
    // program's own output.
    ASSERT_NE(ascii, text);
    const std::size_t header_end = ascii.find("\r\n");
    EXPECT_GT(ascii.find("\r\n", header_end + 2) - header_end, 255u);  // a long row line
    const std::string def = first.files.at("R1.DEF"), tab = first.files.at("R1.TAB");
    EXPECT_EQ(def.substr(0, 15), "Points      5\r\n");
    EXPECT_EQ(tab.size(), 6u * kColumns * kRows);
    // With no files to write, this run starts from the R1.TXT that the program made and converts
    // it over the existing pair.
    const Outcome second = RunIn(dir, {}, "1R1\n3");
    ASSERT_EQ(second.exit_code, 0) << second.out;
    EXPECT_EQ(second.files.at("R1.DEF"), def);
    EXPECT_EQ(second.files.at("R1.TAB"), tab);
  }
}

// ---- The submenu ----

TEST(TableMenu, OtherKeysAreIgnoredSilentlyAndThreeStops) {
  // Each script ends in the 3 that stops the program, so a key wrongly taken as a choice would
  // show as a file name prompt in the output.
  static const struct {
    const char* name;
    std::string keys;
  } kCases[] = {
      {"3", "3"},
      {"digit, letter, Enter", "40x\n3"},
      {"Escape and cursor keys", "\x1b[A\x1b[B\x1bOP3"},
      {"Alt+N and Alt+M carry the codes of 1 and 2", "\x1bn\x1bm3"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Outcome o = RunFresh({}, c.keys);
    EXPECT_EQ(o.exit_code, 0);
    // The submenu appears once and only the 3 is echoed: an ignored key neither prints anything
    // nor draws the menu again.
    EXPECT_EQ(o.out, kStop);
    EXPECT_TRUE(o.files.empty());
  }
}

TEST(TableMenu, AnExtendedKeyAtARefusalIsOneKey) {
  // Alt+N and Alt+M deliver 0 and then 49 or 50, the codes of "1" and "2": the refusal takes
  // the whole key, so the submenu does not read the second half as a choice.
  const std::string missing_table = Refusal("Filen (filerne) 'T1.TAB (.DEF)' findes ikke.");
  // If the refusal took only the leading 0 of Alt+N, the 49 left over would choose entry 1, and
  // the output would go on with a file name prompt instead of the 3.
  const Case kCases[] = {
      {"Alt+N after a missing ASCII file",
       {},
       "1T1\n\x1bn3",
       Chose('1') + Refusal("Filen 'T1.TXT' findes ikke.") + kStop,
       {}},
      {"Alt+M after a missing table", {}, "2T1\n\x1bm3", Chose('2') + missing_table + kStop, {}},
  };
  for (const Case& c : kCases) Check(c);
}

TEST(TableMenu, EndOfInputAtTheSubmenuStopsWith255) {
  // RunIn still sends the main menu's "1", so the input ends only when the submenu asks for its
  // first key.
  const Outcome o = RunFresh({}, "");
  EXPECT_EQ(o.exit_code, 255);
  // The submenu's text stands without an echo behind it, since no key was read. The exit code is
  // the one that a break at the names question gives.
  EXPECT_EQ(o.out, kSubmenu);
}

}  // namespace
}  // namespace vamro::testing
