// --to-table on real files: spreadsheet exports, instrument logs and public data. Each case
// gives the table it must make as a plain file that the blank dialect reads, or the failure.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "support/program_runner.h"

namespace vamro::testing {
namespace {

using Args = std::vector<std::string>;

// The two files that one conversion writes, held as raw bytes. Tables are compared in this form,
// so names, row count, line ends and the last bit of each number must agree, not just the printed
// values.
struct Table {
  std::string definition, data;
  // Member by member, so a difference in either file makes two tables unequal. EXPECT_EQ needs the
  // operator.
  bool operator==(const Table&) const = default;
};

// Reads both outputs by the stem of the input name: in.csv gives in.DEF and in.TAB. The bytes are
// returned by value, so a caller may let its directory go afterwards.
Table Converted(const TempDir& dir, const std::string& stem) {
  return {ReadFileBytes(dir.File(stem + ".DEF")), ReadFileBytes(dir.File(stem + ".TAB"))};
}

// The table that the blank dialect makes of `plain`.
Table PlainTable(const std::string& plain) {
  // A directory of its own keeps p.DEF and p.TAB apart from the outputs of the case under test.
  TempDir dir;
  WriteFileBytes(dir.File("p.txt"), plain);
  const CliResult r = RunCli(dir.path(), {"--to-table", "-d", "blank", "--strict", "p.txt"});
  // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
  // function that returns a Table. After a failure the caller's comparison still runs.
  EXPECT_EQ(r.exit_code, 0) << r.err;
  return Converted(dir, "p");
}

const char kDanishExport[] =
    "\xEF\xBB\xBF"
    "Dato;Region;Antal testede;Andel positive\r\n"
    "26-03-2020;Hovedstaden;1.135;2,5\r\n"
    "27-03-2020;Sj\xC3\xA6lland;66.116;0,25\r\n"
    "28-03-2020;Syddanmark;2.048;-1\r\n"
    "I alt;;69.299;\r\n";

// Each case is converted twice. The first run must give the same bytes as the blank dialect makes
// of `plain`, and its notice must appear on standard error. The second run checks that --quiet
// silences such notices.
TEST(RealTables, EachFileBecomesTheTableItHolds) {
  static const struct {
    const char* what;
    // A std::string because the UTF-16 case holds NUL bytes, at which a C string would end. That
    // case gives its length: 2 bytes of byte order mark and 10 units of 2 bytes make 22. Its
    // literal is broken before each digit, as \0 followed by 1 or 2 would be read as one octal
    // escape.
    std::string file;
    // Placed between --to-table and the file name.
    Args options;
    // Holds what the values become, not what the file says. Names are in capitals and in code page
    // 865, so \x92 and \x9D stand for the letters \xC6 and \xD8 of Windows-1252. Dates count from
    // the first one unless an origin is given: 2020-03-28T12:00 is 2.5 days after 2020-03-26, and
    // one hour is 1/24 or 0.0416666666667 days. From the origin 2020-03-25, the 26th is 24 hours.
    std::string plain;   // the same table for the blank dialect
    // Searched for anywhere in the output. An empty string is found at position 0 in any text, so
    // a case with "" makes no demand on the notices.
    std::string notice;  // a part of standard error
  } kCases[] = {
      {"comma CSV", "tid,x\n0,1.5\n", {}, "tid x\n0 1.5\n", "skilletegn komma"},
      {"tab file", "ID\tRATE\n1\t0.5\n2\t0.25\n", {}, "ID RATE\n1 0.5\n2 0.25\n", "skilletegn tab"},
      {"Danish export, totals line dropped",
       kDanishExport,
       {"--skip-invalid-rows"},
       "DATO ANTAL_TESTEDE ANDEL_POSITIVE\n0 1135 2.5\n1 66116 0.25\n2 2048 -1\n",
       "1 r\xc3\xa6kke med ugyldige celler udeladt (--skip-invalid-rows) (linje 5 kolonne DATO"},
      {"quoted comma CSV with a text column",
       "\"land\",\"kode\",\"v\xC3\xA6rdi\"\n\"Danmark\",\"DK\",\"1,5\"\n\"Sverige, "
       "syd\",\"SE\",\"2\"\n",
       {"--decimal", "comma"},
       "V\x92RDI\n1.5\n2\n",
       "tekstkolonner er udeladt: LAND, KODE"},
      {"tab file with # comments",
       "# logger 7\n# enhed: grader\nt\ttemp\n0\t21.5\n# pause\n1\t22\n",
       {},
       "T TEMP\n0 21.5\n1 22\n",
       "f\xc3\xb8rste linje er overskrift"},
      {"headerless blank-aligned log, ragged rows",
       "  0.0   1.5  7\n  1.0   2.5\n  2.0   3.5  9\n",
       {"--missing", "previous"},
       "V1 V2 V3\n0 1.5 7\n1 2.5 7\n2 3.5 9\n",
       "ingen overskrift"},
      {"sep= line", "sep=;\nx;y\n1,5;2\n", {}, "X Y\n1.5 2\n", "fra linjen sep="},
      // A digit or a sign would cut numbers apart: such a line is no separator line.
      {"an index header taken as the header by hand",
       ",0,land\n2022-06-01 00:00:00+02:00,220.0,DK_1\n2022-06-01 01:00:00+02:00,207.5,DK_1\n",
       {"--skip-lines", "1", "--names", "tid,pris,land"},
       "TID PRIS\n0 220\n0.0416666666667 207.5\n",
       "navnene er givet"},
      {"sep= line naming a digit",
       "sep=1\nx,y\n-0201,2\n31,4\n",
       {},
       "X Y\n-201 2\n31 4\n",
       "1 linje f\xc3\xb8r tabellen sprunget over"},
      {"sep= line naming a minus",
       "sep=-\nx,y\n-5,2\n3,-4\n",
       {},
       "X Y\n-5 2\n3 -4\n",
       "skilletegn komma"},
      {"Windows-1252",
       "Sj\xE6lland;\xD8stjylland\n1;2\n",
       {},
       "SJ\x92LLAND \x9DSTJYLLAND\n1 2\n",
       "tegns\xc3\xa6t cp1252"},
      {"UTF-16 from a spreadsheet",
       std::string("\xFF\xFE"
                   "a\0\t\0b\0\r\0\n\0"
                   "1\0\t\0"
                   "2\0\r\0\n\0",
                   22),
       {},
       "A B\n1 2\n",
       "tegns\xc3\xa6t utf16le"},
      {"dates as days",
       "dato,n\n2020-03-26,1\n2020-03-28T12:00,2\n",
       {},
       "DATO N\n0 1\n2.5 2\n",
       "datokolonner i dage: DATO fra 2020-03-26"},
      {"dates in hours from an origin",
       "dato;n\n26.03.2020;1\n27.03.2020;2\n",
       {"--time-unit", "hours", "--time-origin", "2020-03-25"},
       "DATO N\n24 1\n48 2\n",
       "datokolonner i timer: DATO fra 2020-03-25"},
      {"month-first dates",
       "d,v\n2/27/2003,1\n3/1/2003,2\n",
       {},
       "D V\n0 1\n2 2\n",
       "m\xc3\xa5neden f\xc3\xb8rst: D"},
      {"a given date format",
       "t;v\n26/03-2020;1\n28/03-2020;2\n",
       {"--date-format", "%d/%m-%Y"},
       "T V\n0 1\n2 2\n",
       ""},
      {"thousands with a decimal comma",
       "a;b\n1.234.567;1,5\n",
       {},
       "A B\n1234567 1.5\n",
       "tusindtalsskilletegn punktum"},
      {"--thousands , with a decimal point",
       "a\tb\n1,234,567\t1.5\n",
       {"--thousands", ","},
       "A B\n1234567 1.5\n",
       ""},
      {"--columns and --names",
       "a,b,c\n1,2,3\n",
       {"--columns", "c,1", "--names", "z,y"},
       "Z Y\n3 1\n",
       ""},
      {"--rows", "x\n1\n2\n3\n", {"--rows", "2:3"}, "X\n2\n3\n", ""},
      {"--missing interpolate",
       "t,x\n0,1\n1,NA\n2,3\n",
       {"--missing", "interpolate"},
       "T X\n0 1\n1 2\n2 3\n",
       "1 manglende celle udfyldt (--missing interpolate)"},
      {"--missing zero", "t;x\n0;-\n1;2\n", {"--missing", "zero"}, "T X\n0 0\n1 2\n", ""},
      {"--missing skip-row", "t;x\n0;..\n1;2\n", {"--missing", "skip-row"}, "T X\n1 2\n", ""},
      {"--comment none", "#t,x\n1,2\n", {"--comment", "none"}, "#T X\n1 2\n", ""},
      {"--comment %", "% note\nt,x\n1,2\n", {"--comment", "%"}, "T X\n1 2\n", ""},
      {"--encoding latin1", "\xE6,b\n1,2\n", {"--encoding", "latin1"}, "\x91 B\n1 2\n", ""},
      {"--encoding cp865", "\x91,b\n1,2\n", {"--encoding", "cp865"}, "\x91 B\n1 2\n", ""},
      {"--names auto replaces a header", "p,q\n1,2\n", {"--names", "auto"}, "V1 V2\n1 2\n", ""},
      {"names made whole",
       "x,,x\n1,2,3\n",
       {},
       "X V2 X_2\n1 2 3\n",
       "navne \xc3\xa6ndret: '' -> V2, X -> X_2"},
      {"a value too small",
       "a\n1e-60\n2\n",
       {},
       "A\n0\n2\n",
       "1 v\xc3\xa6rdi for t\xc3\xa6t ved 0"},
      {"comma file with timestamps",
       "tid,v\n2020-03-26 00:00:00,1.5\n2020-03-27 12:00:00,2.5\n",
       {},
       "TID V\n0 1.5\n1.5 2.5\n",
       "skilletegn komma"},
      {"digits around a blank in a comma field",
       "a,b\n1 2,3\n4 5,6\n",
       {},
       "B\n3\n6\n",
       "tekstkolonner er udeladt: A"},
      {"tabs and blanks mixed",
       "1\t 2  3\n4 \t5\t6\n",
       {},
       "V1 V2 V3\n1 2 3\n4 5 6\n",
       "skilletegn blanke og tab"},
      {"a headerless file with a text column keeps its first row",
       "0.23001961,'-1'\n0.5,'1'\n",
       {},
       "V1\n0.23001961\n0.5\n",
       "ingen overskrift"},
      {"a header in the last comment line",
       "# time;GHI;BHI\n0;1,5;2\n1;2,5;3\n",
       {},
       "TIME GHI BHI\n0 1.5 2\n1 2.5 3\n",
       "overskrift i kommentarlinje 1"},
      {"a trailing delimiter on every line",
       "a,b,\n1,2,\n3,4,\n",
       {},
       "A B\n1 2\n3 4\n",
       "tomme kolonner er udeladt: V3"},
      {"a preamble",
       "Station;Geneva\nLatitude;46.2\n\nTime;GHI;BHI\n0;1,5;2\n1;2,5;3\n",
       {},
       "TIME GHI BHI\n0 1.5 2\n1 2.5 3\n",
       "3 linjer f\xc3\xb8r tabellen sprunget over"},  // the blank line too
      {"--skip-lines",
       "junk\nmore junk 1 2\nx y\n1 2\n",
       {"--skip-lines", "2"},
       "X Y\n1 2\n",
       "f\xc3\xb8rste linje er overskrift"},
      {"pipes", "a|b\n1|2.5\n", {}, "A B\n1 2.5\n", "skilletegn lodret streg"},
      {"--names on a headerless file",
       "0,1\n1,2\n",
       {"--names", "t,x"},
       "T X\n0 1\n1 2\n",
       "l\xc3\xa6st med skilletegn komma, decimalpunktum, navnene er givet\n"},
      {"--names with blanks, named after the header",
       "a b c\n1 2 3\n",
       {"--names", "x y z"},
       "X Y Z\n1 2 3\n",
       "navnene er givet"},
  };
  for (const auto& c : kCases) {
    // Names the case in each failure below, since all cases share the same lines of code.
    SCOPED_TRACE(c.what);
    // New for each case, so the outputs of one case cannot stand in the way of the next or be
    // taken for its result.
    TempDir dir;
    // The same name for comma, tab, pipe and blank-aligned files, so the extension says nothing
    // about the delimiter and the reader has to find it in the content.
    WriteFileBytes(dir.File("in.csv"), c.file);
    Args args{"--to-table"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("in.csv");
    const CliResult r = RunCli(dir.path(), args);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // The whole error output is printed on failure, as find alone would only show that a position
    // was npos.
    EXPECT_NE(r.err.find(c.notice), std::string::npos) << r.err;
    EXPECT_EQ(Converted(dir, "in"), PlainTable(c.plain));
    // The lambda works on a copy, so `args` stays as the first run used it.
    const CliResult quiet = RunCli(dir.path(), [&] {
      Args q = args;
      // The outputs of the first run exist now: they are replaced on purpose.
      q.insert(q.begin() + 1, {"--quiet", "--overwrite"});
      return q;
    }());
    // Empty means that neither the notices of the first run nor a word about the replaced files
    // comes through.
    EXPECT_EQ(quiet.err, "");
  }
}

TEST(RealTables, AFileThatCannotBeReadWhollyFailsAndLeavesNothing) {
  // Both strings must be complete before kCases, whose initializer copies them. They make 120
  // columns, tid and kolonne1 to kolonne119. TID takes 3 characters, nine names with their commas
  // 9 each, and the later ones 10 each: 3 + 81 + 16 * 10 = 244. One more name would pass 245, so 1
  // + 9 + 16 = 26 columns fit, the number in the expected message.
  std::string wide_header = "tid", wide_row = "0";
  for (int i = 1; i < 120; ++i) {
    wide_header += ",kolonne" + std::to_string(i);
    wide_row += "," + std::to_string(i);
  }
  static const struct {
    const char* what;
    std::string file;
    Args options;
    // The complete error output with its line end, not a part of it as in the test above. In the
    // out-of-range case 1e39 would fit a C++ double and 1e400 would not, yet both must be reported
    // in the same way.
    std::string message;
  } kCases[] = {
      {"a totals line",
       kDanishExport,
       {},
       "vamrokonv: in.csv: 1 ugyldig celle (linje 5 kolonne DATO: 'I alt') (--skip-invalid-rows "
       "udelader r\xc3\xa6kkerne)\n"},
      {"missing cells",
       "a,b\n1,\n2,NA\n,3\n4,-\n",
       {},
       "vamrokonv: in.csv: 4 manglende celler (linje 2 kolonne B, linje 3 kolonne B, linje 4 "
       "kolonne A, ...); en VamroII-tabel har ingen tomme v\xc3\xa6rdier (--missing zero, "
       "previous, interpolate eller skip-row)\n"},
      {"out of range",
       "a\n1\n1e39\n1e400\n",
       {},
       "vamrokonv: in.csv: 2 ugyldige celler (linje 3 kolonne A: '1e39' uden for omr\xc3\xa5"
       "det, "
       "linje 4 kolonne A: '1e400' uden for omr\xc3\xa5"
       "det) (--skip-invalid-rows udelader "
       "r\xc3\xa6kkerne)\n"},
      {"a decimal comma in a decimal-point file",
       "a\tb\n1.5\t2\n2.5\t7,5\n3.5\t1\n",
       {},
       "vamrokonv: in.csv: 1 ugyldig celle (linje 3 kolonne B: '7,5') (--skip-invalid-rows "
       "udelader r\xc3\xa6kkerne)\n"},
      {"a date that does not exist",
       "d,v\n2021-02-27,1\n2021-02-29,2\n2021-03-01,3\n",
       {},
       "vamrokonv: in.csv: 1 ugyldig celle (linje 3 kolonne D: '2021-02-29') "
       "(--skip-invalid-rows udelader r\xc3\xa6kkerne)\n"},
      {"only a header",
       "a,b\n",
       {},
       "vamrokonv: in.csv: linje 1: ingen datar\xc3\xa6kker under overskriften\n"},
      {"a --rows slice behind the rows",
       "a\n1\n2\n",
       {"--rows", "5:9"},
       "vamrokonv: in.csv: --rows: filen har kun 2 datar\xc3\xa6kker; tabellen ville v\xc3\xa6re "
       "tom\n"},
      {"every row left out",
       "a,b\n1,\n,2\n",
       {"--missing", "skip-row"},
       "vamrokonv: in.csv: alle r\xc3\xa6kker er udeladt (2 med manglende celler); tabellen "
       "ville v\xc3\xa6re tom\n"},
      {"names that do not match the columns",
       "a,b,c\n1,2,3\n",
       {"--names", "x,y"},
       "vamrokonv: in.csv: --names giver 2 navne, men tabellen har 3 kolonner\n"},
      {"a date column that needs both orders",
       "d,v\n26/03/2020,1\n03/27/2020,2\n",
       {},
       "vamrokonv: in.csv: datoerne i D l\xc3\xa6ses med dagen f\xc3\xb8rst (linje 2) og med "
       "m\xc3\xa5neden f\xc3\xb8rst (linje 3); --date-format v\xc3\xa6lger formen\n"},
      {"more fields than the header",
       "a,b\n1,2\n3,4,5\n",
       {},
       "vamrokonv: in.csv: 1 ugyldig celle (linje 3: 3 felter, flere end overskriften) "
       "(--skip-invalid-rows udelader r\xc3\xa6kkerne)\n"},
      {"too many names",
       wide_header + "\n" + wide_row + "\n",
       {},
       "vamrokonv: in.csv: navnene fylder mere end de 245 tegn, navnelinjen rummer: 26 af de 120 "
       "kolonner passer (--columns v\xc3\xa6lger kolonner, --split deler tabellen)\n"},
      {"a chosen text column",
       "land,n\nDK,1\n",
       {"--columns", "land"},
       "vamrokonv: in.csv: --columns: LAND er en tekstkolonne\n"},
      {"a letter code page 865 lacks",
       "\xE2\x82\xAC,x\n1,2\n",
       {},
       "vamrokonv: in.csv: linje 1: navnet '?' har et tegn, som tegntabel 865 ikke har "
       "(definitionsfilen er i tegntabel 865)\n"},
      {"no number column", "a,b\nx,y\n", {}, "vamrokonv: in.csv: ingen tal- eller datokolonner\n"},
      // An index header as pandas writes it reads as a row with a missing time: the message
      // says how to take it for the header.
      {"a first line read as a row that fails",
       ",0,land\n2022-06-01 00:00:00+02:00,220.0,DK_1\n2022-06-01 01:00:00+02:00,207.5,DK_1\n",
       {},
       "vamrokonv: in.csv: 1 manglende celle (linje 1 kolonne V1); en VamroII-tabel har ingen "
       "tomme v\xc3\xa6rdier (--missing zero, previous, interpolate eller skip-row); linje 1 er "
       "l\xc3\xa6st som en r\xc3\xa6kke: er den overskriften, springer --skip-lines 1 den over, og "
       "--names navngiver kolonnerne\n"},
      {"text behind a closing quote in a number cell",
       "a,b\n1,\"500\"5\n2,3\n4,\"6\"\n",
       {},
       "vamrokonv: in.csv: 1 ugyldig celle (linje 2 kolonne B: '\"500\"5') (--skip-invalid-rows "
       "udelader r\xc3\xa6kkerne)\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFileBytes(dir.File("in.csv"), c.file);
    // With --quiet the notices about delimiter, header and the like stay away, so the error output
    // can be compared whole.
    Args args{"--to-table", "--quiet"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("in.csv");
    const CliResult r = RunCli(dir.path(), args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, c.message);
    // The input alone may remain: neither a .DEF nor a .TAB, and no half-written file under
    // another name. Args serves here only as a list of strings.
    EXPECT_EQ(ListDir(dir.path()), Args{"in.csv"});
  }
}

// A file of `first` rows in one form and `then` rows in another, each made by `row`(i, later);
// the sample (1,000 lines, 64 KiB) sees only the first form.
template <typename Row>
std::string TwoForms(const std::string& header, int first, int then, Row row) {
  std::string file = header + "\n";
  // `row` gets the running number over both parts, so a counter column goes on without a break
  // where the form changes.
  for (int i = 0; i < first + then; ++i) file += row(i, i >= first) + "\n";
  return file;
}

// A column's kind may not be settled by the sample alone. The cases put the change behind 1,100
// rows, more than the 1,000 lines of the sample, and the rows are too short for the 64 KiB to end
// it sooner.
TEST(RealTables, ColumnsAreTypedOnEveryRowNotOnlyOnTheFirstLines) {
  // Shortens the row makers below. They hold it by reference, which is sound because TwoForms
  // calls them at once and keeps only the text.
  const auto n = [](int i) { return std::to_string(i); };
  static const struct {
    const char* what;
    // The proportions matter. With 1,100 text cells and then 1,500 numbers, column B is a number
    // column with 1,100 invalid cells. With 1,100 text cells and only 3 numbers it stays a text
    // column and is left out.
    std::string file;
    Args options;
    // 0 for a file that is read, 1 for one that is refused. It also selects which checks the loop
    // makes on the directory.
    int exit_code;
    // Built with TwoForms as well, with the same counts as `file`, so both have the same number of
    // rows. Empty in the cases that fail.
    std::string plain;    // the table, when read
    std::string message;  // a part of standard error
  } kCases[] = {
      {"numbers that begin after the sample: a number column whose first cells are invalid",
       TwoForms("a,b", 1100, 1500,
                [&](int i, bool later) { return n(i) + "," + (later ? n(i) : "unknown"); }),
       {},
       1,
       "",
       "1100 ugyldige celler (linje 2 kolonne B: 'unknown', linje 3 kolonne B: 'unknown', "},
      {"a column empty in the sample: its later numbers read, its gaps filled as asked",
       TwoForms("a,b,c", 1100, 3,
                [&](int i, bool later) { return n(i) + ",x," + (later ? n(i) : ""); }),
       {"--missing", "zero"},
       0,
       TwoForms("A C", 1100, 3,
                [&](int i, bool later) { return n(i) + " " + (later ? n(i) : "0"); }),
       "tekstkolonner er udeladt: B"},
      {"a date order settled behind the sample, beside a text column",
       TwoForms("d,t,v", 1100, 1,
                [&](int i, bool later) {
                  // 02/03/2020 can be read in both orders, while 10/23/2020 only fits the month
                  // first. The last row must therefore turn all the earlier ones into 3 February,
                  // and 23 October 2020 is 263 days after that, which is the 263 in the expected
                  // table.
                  return (later ? "10/23/2020" : "02/03/2020") + std::string(",x,") + n(i);
                }),
       {},
       0,
       TwoForms("D V", 1100, 1, [&](int i, bool later) { return (later ? "263 " : "0 ") + n(i); }),
       "datoer l\xc3\xa6ses med m\xc3\xa5neden f\xc3\xb8rst: D"},
      {"numbers in the sample, text behind it",
       TwoForms("a,b", 1100, 1,
                [&](int i, bool later) { return n(i) + "," + (later ? "abc" : n(i)); }),
       {},
       1,
       "",
       "1 ugyldig celle (linje 1102 kolonne B: 'abc')"},
      {"text in the sample and mostly text behind it stays text",
       TwoForms("a,b", 1100, 3,
                [&](int i, bool later) { return n(i) + "," + (later ? n(i) : "x"); }),
       {},
       0,
       TwoForms("A", 1100, 3, [&](int i, bool) { return n(i); }),
       "tekstkolonner er udeladt: B"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFileBytes(dir.File("in.csv"), c.file);
    // No --quiet here, since some of the expected messages are notices of runs that succeed.
    Args args{"--to-table"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("in.csv");
    const CliResult r = RunCli(dir.path(), args);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // A table is only there to compare after a run that succeeds. After a refused one the input
    // must be the only file, even though the fault may lie on the last line.
    if (c.exit_code == 0) {
      EXPECT_EQ(Converted(dir, "in"), PlainTable(c.plain));
    } else {
      EXPECT_EQ(ListDir(dir.path()), Args{"in.csv"});
    }
  }
}

// The limit is 65535 rows. The file is refused as a whole, not cut at the limit, and a slice of
// exactly the limit is accepted.
TEST(RealTables, MoreRowsThanATableHoldsAndASlice) {
  std::string file = "x\n";
  // The remainder keeps the values between 0 and 99, as only the number of rows matters here.
  for (int i = 0; i < 70000; ++i) file += std::to_string(i % 100) + "\n";
  TempDir dir;
  WriteFileBytes(dir.File("big.csv"), file);
  const CliResult r = RunCli(dir.path(), {"-t", "-q", "big.csv"});
  EXPECT_EQ(r.exit_code, 1);
  // The message gives 70000, so the rows are counted to the end of the file and not just until the
  // limit is passed.
  EXPECT_EQ(r.err,
            "vamrokonv: big.csv: 70000 r\xc3\xa6kker; en VamroII-tabel rummer h\xc3\xb8jst 65535 "
            "punkter (--rows F:S v\xc3\xa6lger et udsnit)\n");
  EXPECT_EQ(ListDir(dir.path()), Args{"big.csv"});
  // Rows count from 1 and both ends belong to the slice: 70000 - 4466 + 1 = 65535. The same
  // directory can be used without --overwrite because the first run left no output.
  const CliResult slice = RunCli(dir.path(), {"-t", "-q", "--rows", "4466:70000", "big.csv"});
  EXPECT_EQ(slice.exit_code, 0) << slice.err;
  // Compared as text, spaces and CRLF included. The header is no point and is not counted.
  EXPECT_EQ(ReadFileBytes(dir.File("big.DEF")), "Points  65535\r\nVariables X\r\n");
}

// The names are those of the failing case with too many names, but --split now spreads them over
// wide_1, wide_2 and so on. The test fixes no number of parts. It checks each part for its line
// length, its first column and its data size, and then the sum of columns.
TEST(RealTables, AWideFileSplitsIntoTablesThatEachBeginWithTheTimeAxis) {
  std::string header = "tid", row = "0";
  for (int i = 1; i < 120; ++i) {
    header += ",kolonne" + std::to_string(i);
    row += "," + std::to_string(i);
  }
  TempDir dir;
  WriteFileBytes(dir.File("wide.csv"), header + "\n" + row + "\n");
  const CliResult r = RunCli(dir.path(), {"-t", "--split", "wide.csv"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("delt i tabellerne "), std::string::npos) << r.err;
  std::vector<std::string> names;
  // Counts the columns other than the time axis, over all the parts.
  int columns = 0;
  // Without an upper bound, as the number of parts is not known here. The break below ends the
  // loop.
  for (int part = 1;; ++part) {
    const std::string stem = "wide_" + std::to_string(part);
    const std::string definition = ReadFileBytes(dir.File(stem + ".DEF"));
    // The first number without a definition file ends the count, which relies on ReadFileBytes
    // giving an empty string for it.
    if (definition.empty()) break;
    const std::string line = definition.substr(definition.find("Variables "));
    // The line still has its CRLF, hence the 2. "Variables " takes 10 of the 255 characters, which
    // leaves the 245 for names that the refusal message speaks of.
    EXPECT_LE(line.size() - 2, 255u);
    // With start position 0, rfind only tests the beginning of the line. The comma demands a
    // further column, so a part with the time axis alone fails.
    EXPECT_EQ(line.rfind("Variables TID,", 0), 0u);
    // Names are separated by commas, so there is one more name than there are commas.
    const int here = 1 + static_cast<int>(std::count(line.begin(), line.end(), ','));
    // The file has a single data row and each value takes six bytes, so a part with 26 columns
    // must have 156 bytes of data.
    EXPECT_EQ(ReadFileBytes(dir.File(stem + ".TAB")).size(), 6u * static_cast<unsigned>(here));
    // The time axis is repeated in each part and would otherwise be counted once per part.
    columns += here - 1;
  }
  // Any other sum means that columns were lost or written twice at a boundary between parts.
  EXPECT_EQ(columns, 119);
}

// The new reader against the blank dialect on files that the blank dialect reads whole: the
// same bytes.
TEST(RealTables, AgreesWithTheBlankDialectOnEveryFileItReadsWhole) {
  // The fixed seed gives the same files on each run, so a failing round can be repeated.
  std::mt19937 random(20261225);
  // Integers, signs, fractions and exponents of both cases, all with a decimal point and never a
  // comma, which the two readers could take differently. The largest value, 999E29, stays well
  // below the 1e39 that is refused as out of range.
  const char* const kForms[] = {"%d", "-%d", "%d.%d", "-0.%d", "%dE%d", "%d.%de-%d", "%d00"};
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const int columns = 1 + static_cast<int>(random() % 6);
    const int rows = static_cast<int>(random() % 30);
    // About three files in four get a header.
    const bool header = random() % 4 != 0;
    std::string file;
    if (header) {
      // The names kola to kolf consist of letters, so the line cannot be taken for a row of
      // numbers.
      for (int c = 0; c < columns; ++c) file += (c ? " " : "") + std::string("kol") + char('a' + c);
      file += "\r\n";
    }
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        char cell[64];
        // The 7 is the number of entries in kForms and must change with it. Three numbers are
        // always passed: a form that needs fewer ignores the rest. The longest cell has 9
        // characters, such as 999.29e-8, so the buffer has ample room.
        std::snprintf(cell, sizeof cell, kForms[random() % 7], static_cast<int>(random() % 1000),
                      static_cast<int>(random() % 30), static_cast<int>(random() % 9));
        // One to three blanks between cells, so columns do not line up and a run of blanks must
        // count as one delimiter. The first cell has none before it.
        file += std::string(c ? std::string(1 + random() % 3, ' ') : "") + cell;
      }
      file += "\r\n";
    }
    // Without header and rows the file is empty, and there is no table to compare.
    if (!header && rows == 0) continue;
    TempDir dir;
    WriteFileBytes(dir.File("a.txt"), file);
    // Two names for the same content, so that both runs can write into one directory without
    // meeting each other's outputs.
    WriteFileBytes(dir.File("b.txt"), file);
    Args blank{"--to-table", "-d", "blank", "--strict"};
    Args real{"--to-table", "--quiet"};
    // Without a header both readers are told to number the columns, as the names are part of the
    // compared bytes.
    if (!header) {
      blank.insert(blank.end(), {"--names", "auto"});
      real.insert(real.end(), {"--names", "auto"});
    }
    blank.push_back("a.txt");
    real.push_back("b.txt");
    // ASSERT, because a comparison after a failed run would say nothing. The file is printed,
    // since it exists nowhere else.
    ASSERT_EQ(RunCli(dir.path(), blank).exit_code, 0) << file;
    const CliResult r = RunCli(dir.path(), real);
    ASSERT_EQ(r.exit_code, 0) << r.err << file;
    EXPECT_EQ(Converted(dir, "b"), Converted(dir, "a")) << file;
  }
}

}  // namespace
}  // namespace vamro::testing
