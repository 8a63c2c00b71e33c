// --info and --to-ascii on tables that are not whole, or not tables at all, and --info --json.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "support/program_runner.h"
#include "tables/table_bytes.h"

namespace vamro::testing {
namespace {

// Each test builds its input files in a fresh TempDir, runs the program there through RunCli, and
// compares the exit code and the text of both streams, in places also the files left behind. Table
// tests pair the definition text built here with a .TAB of DataBytes values, listed row by row, so
// points times variables must equal the number of values for the pair to be consistent. Messages
// and JSON are compared as exact text, so a change of wording, spacing or key order in the program
// shows up here.
std::string Definition(int points, const std::string& names_line) {
  const std::string count = std::to_string(points);
  // The count is right-aligned in seven columns: 2 gives six blanks and "2". It may have at most
  // seven digits, since the unsigned 7 - size would wrap for a longer one.
  return "Points" + std::string(7 - count.size(), ' ') + count + "\r\n" + names_line + "\r\n";
}

// The exit status of jq reading `json` (every line an object), or -1 without jq.
int JqAccepts(const TempDir& dir, const std::string& json) {
  // Probing first keeps a missing jq apart from a jq that rejects the text, as both would give a
  // non-zero status.
  if (std::system("command -v jq >/dev/null 2>&1") != 0) return -1;
  WriteFileBytes(dir.File("out.json"), json);
  // With -e, jq also exits non-zero when its last result is false or null, so well-formed JSON of
  // the wrong shape fails too. The path stands in single quotes and must hold none itself.
  const std::string command = "jq -e 'type == \"object\" and (.variables | type == \"array\")' '" +
                              dir.File("out.json") + "' >/dev/null 2>&1";
  return std::system(command.c_str());
}

TEST(CommandLineInfo, RefusesAFileThatIsNoTable) {
  TempDir dir;
  // The literal is split after \x9b because "b" and "e" are hex digits and would otherwise be
  // taken into the escape.
  WriteFileBytes(dir.File("NOTE.DEF"),
                 "Husk at k\x9b"
                 "be m\x91lk\r\n");
  WriteFileBytes(dir.File("NOTE.TAB"), "");
  const CliResult r = RunCli(dir.path(), {"--info", "NOTE.DEF"});
  EXPECT_EQ(r.exit_code, 1);
  // Nothing is described here, unlike an inconsistent pair, whose description is still printed
  // beside the error.
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "vamrokonv: NOTE.DEF: er ikke en VamroII-definitionsfil (linje 1 skal holde "
            "\"Points\", linje 2 \"Variables\")\n");
}

TEST(CommandLineInfo, AnInconsistentPairFails) {
  // The definition below has 2 points and 2 variables, so 4 values are expected. "partial" holds
  // all 4 and still fails: 4 x 6 + 2 = 26 bytes leave 2 over.
  static const struct {
    const char* what;
    std::string data;
    const char* message;
  } kCases[] = {
      {"short", DataBytes({1, 2, 3}), "datafilen har 3 poster, men punkter x variabler er 4"},
      {"long", DataBytes({1, 2, 3, 4, 5, 6}),
       "datafilen har 6 poster, men punkter x variabler er 4"},
      {"partial", DataBytes({1, 2, 3, 4}) + "ab",
       "datafilen har 4 poster og en ufuldst\xc3\xa6ndig post p\xc3\xa5 2 byte, men punkter x "
       "variabler er 4"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFileBytes(dir.File("T.DEF"), Definition(2, "Variables A,B"));
    WriteFileBytes(dir.File("T.TAB"), c.data);
    const CliResult info = RunCli(dir.path(), {"--info", "T"});
    EXPECT_EQ(info.exit_code, 1);
    // The argument is the bare stem T, but the error names the data file, which is the one at odds
    // with the definition.
    EXPECT_EQ(info.err, std::string("vamrokonv: T.TAB: ") + c.message + "\n");
    EXPECT_NE(info.out.find("poster:"), std::string::npos);  // still described
    const CliResult ascii = RunCli(dir.path(), {"--to-ascii", "T"});
    EXPECT_EQ(ascii.exit_code, 1);
    EXPECT_EQ(ascii.err, std::string("vamrokonv: T.TAB: ") + c.message + "; intet er skrevet\n");
    // The absence of T.TXT bears out the "intet er skrevet" of the message: the length is settled
    // before an output is left behind.
    EXPECT_EQ(ListDir(dir.path()), (std::vector<std::string>{"T.DEF", "T.TAB"}));
  }
}

// The 18-character name sets the width of the first column, and each number column adds 16, so
// "mindste" and the first 21.5 both end at column 34. The two-byte letter in the headings counts
// as one column, so padding goes by characters, not bytes.
TEST(CommandLineInfo, LongNamesKeepTheColumnsAligned) {
  TempDir dir;
  WriteFileBytes(dir.File("T.DEF"), Definition(1, "Variables TEMPERATUR_I_STUEN,X"));
  WriteFileBytes(dir.File("T.TAB"), DataBytes({21.5, 1}));
  const CliResult r = RunCli(dir.path(), {"--info", "T"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("variabel                   mindste         st\xc3\xb8rste          "
                       "f\xc3\xb8rste          sidste\n"
                       "TEMPERATUR_I_STUEN            21.5            21.5            21.5"
                       "            21.5\n"
                       "X                                1               1               1"
                       "               1\n"),
            std::string::npos)
      << r.out;
}

TEST(CommandLineInfo, JsonForScripts) {
  TempDir dir;
  // The quotation marks belong to the second name and must come out escaped in the JSON, while the
  // blank after the comma is dropped.
  WriteFileBytes(dir.File("T.DEF"), Definition(2, "Variables TID, \"X\""));
  // Row by row this is (0, 5) and (1, -2.5), so X has first 5 and last -2.5 but min -2.5 and max
  // 5; mixing up order and size would show.
  WriteFileBytes(dir.File("T.TAB"), DataBytes({0, 5, 1, -2.5}));
  // Zero points with an empty data file is a consistent table: 0 records of 0 expected, exit code
  // 0, and null for the four values that no row supplies.
  WriteFileBytes(dir.File("E.DEF"), Definition(0, "Variables A"));
  WriteFileBytes(dir.File("E.TAB"), "");
  const CliResult r = RunCli(dir.path(), {"--info", "--json", "T", "E"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out,
            "{\"definition\":\"T.DEF\",\"data\":\"T.TAB\",\"points\":2,\"variables\":["
            "{\"name\":\"TID\",\"min\":0,\"max\":1,\"first\":0,\"last\":1},"
            "{\"name\":\"\\\"X\\\"\",\"min\":-2.5,\"max\":5,\"first\":5,\"last\":-2.5}],"
            "\"records\":4,\"expected_records\":4,\"partial_bytes\":0,\"consistent\":true}\n"
            "{\"definition\":\"E.DEF\",\"data\":\"E.TAB\",\"points\":0,\"variables\":["
            "{\"name\":\"A\",\"min\":null,\"max\":null,\"first\":null,\"last\":null}],"
            "\"records\":0,\"expected_records\":0,\"partial_bytes\":0,\"consistent\":true}\n");
  const int jq = JqAccepts(dir, r.out);
  // GTEST_SKIP returns from the test, so it has to come after the exact comparison, which thus
  // runs with or without jq.
  if (jq < 0) GTEST_SKIP() << "jq is not installed";
  EXPECT_EQ(jq, 0);
}

// The numbers of --json are the shortest texts that read back to the same six bytes, not the
// shortest texts of the doubles that the six bytes are.
TEST(CommandLineInfo, JsonNumbersAreTheShortestSixByteTexts) {
  // The E-form is expected only where it is shorter: 1E6 against 1000000, but 1500 against 1.5E3.
  static const struct {
    double value;
    const char* json;
  } kCases[] = {
      {-1.25e-4, "-1.25E-4"}, {1e6, "1E6"},     {0.375, "0.375"},   {1500, "1500"},
      {21.5, "21.5"},         {-0.25, "-0.25"}, {2.5e10, "2.5E10"}, {0, "0"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.json);
    TempDir dir;
    WriteFileBytes(dir.File("T.DEF"), Definition(1, "Variables X"));
    WriteFileBytes(dir.File("T.TAB"), DataBytes({c.value}));
    const CliResult r = RunCli(dir.path(), {"--info", "--json", "T"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string x = c.json;
    // With a single row all four values are the same text. The key before each number and the
    // comma or brace after it keep a longer number from matching.
    EXPECT_NE(
        r.out.find("\"min\":" + x + ",\"max\":" + x + ",\"first\":" + x + ",\"last\":" + x + "}"),
        std::string::npos)
        << r.out;
    // The text reads back to the same six bytes.
    WriteFileBytes(dir.File("B.txt"), "X\n" + x + "\n");
    ASSERT_EQ(RunCli(dir.path(), {"-tq", "B.txt"}).exit_code, 0);
    EXPECT_EQ(ReadFileBytes(dir.File("B.TAB")), ReadFileBytes(dir.File("T.TAB")));
  }
}

// --info on a text table tells what --to-table would read, and writes nothing.
TEST(CommandLineInfo, ATextTableIsDescribedAsItWouldBeRead) {
  TempDir dir;
  // Days 26 to 29 can't be months, which settles day-first order. TEMP has one case of each kind:
  // 1,5 and -2,5 are filled, x is invalid and the empty field is missing, which accounts for all 4
  // rows.
  WriteFileBytes(dir.File("m.csv"),
                 "Station;Geneva\n\nDato;Temp;Sted\n26-03-2020;1,5;a\n27-03-2020;x;b\n"
                 "28-03-2020;;c\n29-03-2020;-2,5;d\n");
  const CliResult text = RunCli(dir.path(), {"--info", "m.csv"});
  EXPECT_EQ(text.exit_code, 0) << text.err;
  EXPECT_EQ(text.out,
            "Fil:          m.csv (teksttabel, som --to-table l\xc3\xa6ser den)\n"
            "Tegns\xc3\xa6t:      ascii\n"
            "Skilletegn:   semikolon (fundet), felter i anf\xc3\xb8rselstegn\n"
            "Tal:          decimalkomma, tusindtalsskilletegn punktum\n"
            "F\xc3\xb8r tabellen: 2 linjer sprunget over\n"  // as --skip-lines 2 below
            "Overskrift:   linje 3 (tekst over kolonne 1s v\xc3\xa6rdier)\n"
            "R\xc3\xa6kker:       4\n"
            "  1. DATO: dato (dagen f\xc3\xb8rst); 4 udfyldt, 0 mangler, 0 ugyldige; fra "
            "2020-03-26 til 2020-03-29 (regnes fra 2020-03-26)\n"
            "  2. TEMP: tal; 2 udfyldt, 1 mangler (linje 6 kolonne TEMP), 1 ugyldige (linje 5 "
            "kolonne TEMP: 'x'); fra -2.5 til 1.5\n"
            "  3. STED: tekst, udelades; 4 udfyldt, 0 mangler, 0 ugyldige\n");
  const CliResult json = RunCli(dir.path(), {"--info", "--json", "--skip-lines", "2", "m.csv"});
  EXPECT_EQ(json.exit_code, 0) << json.err;
  EXPECT_EQ(json.out,
            "{\"file\":\"m.csv\",\"kind\":\"text\",\"encoding\":\"ascii\",\"delimiter\":"
            "\"semicolon\",\"delimiter_found\":true,\"quoting\":true,\"decimal\":\",\","
            "\"thousands\":\".\",\"preamble\":0,\"header\":\"first_line\",\"header_line\":3,"
            "\"header_text_over_column\":1,\"rows\":4,\"long_rows\":0,\"columns\":[{\"name\":"
            "\"DATO\",\"type\":\"date\",\"order\":\"day_first\",\"origin\":\"2020-03-26\","
            "\"kept\":true,\"filled\":4,\"missing\":0,\"first_missing\":[],\"invalid\":0,"
            "\"first_invalid\":[],\"min\":\"2020-03-26\",\"max\":\"2020-03-29\"},{\"name\":"
            "\"TEMP\",\"type\":\"number\",\"kept\":true,\"filled\":2,\"missing\":1,"
            "\"first_missing\":[{\"line\":6}],\"invalid\":1,\"first_invalid\":[{\"line\":5,"
            "\"text\":\"x\"}],\"min\":-2.5,\"max\":1.5},{\"name\":\"STED\",\"type\":\"text\","
            "\"kept\":false,\"filled\":4,\"missing\":0,\"first_missing\":[],\"invalid\":0,"
            "\"first_invalid\":[],\"min\":null,\"max\":null}]}\n");
  // Checked after both runs, so it covers the plain and the JSON form.
  EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{"m.csv"});
}

}  // namespace
}  // namespace vamro::testing
