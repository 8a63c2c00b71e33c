// The command line's own texts (help, notices, errors, --info) in the locale's encoding,
// byte for byte, whether they go to a pipe or a file; the interactive program keeps its code
// page 865 bytes whatever the locale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "support/program_runner.h"
#include "tables/table_bytes.h"

namespace vamro::testing {
namespace {

struct Locale {
  const char* name;
  const char* lc_all;
  const char* lang;
  bool latin;      // an ISO-8859 locale, which only POSIX follows
  std::string ae;  // "æ" as the locale writes it
  std::string oe;  // "ø"
  std::string OE;  // "Ø"
};

std::vector<Locale> Locales() {
  const std::string utf8_ae = "\xc3\xa6", utf8_oe = "\xc3\xb8", utf8_OE = "\xc3\x98";
  return {
      {"C.UTF-8", "C.UTF-8", nullptr, false, utf8_ae, utf8_oe, utf8_OE},
      {"da_DK.UTF-8 in LANG", nullptr, "da_DK.UTF-8", false, utf8_ae, utf8_oe, utf8_OE},
      {"C", "C", nullptr, false, utf8_ae, utf8_oe, utf8_OE},
      {"POSIX", "POSIX", nullptr, false, utf8_ae, utf8_oe, utf8_OE},
      {"no locale", nullptr, nullptr, false, utf8_ae, utf8_oe, utf8_OE},
      {"da_DK.ISO-8859-1", "da_DK.ISO-8859-1", nullptr, true, "\xe6", "\xf8", "\xd8"},
      {"da_DK.ISO-8859-15 over LANG", "da_DK.ISO-8859-15", "da_DK.UTF-8", true, "\xe6", "\xf8",
       "\xd8"},
  };
}

CliOptions In(const Locale& l) {
  CliOptions options;
  options.locale = l.lc_all;
  options.lang = l.lang;
  return options;
}

TEST(CommandLineEncoding, EveryTextInTheLocalesEncoding) {
  for (const Locale& l : Locales()) {
    SCOPED_TRACE(l.name);
    if (l.latin && ProgramRunsUnderWine()) continue;  // Windows writes UTF-8 when redirected
    TempDir dir;
    WriteFileBytes(dir.File("a.txt"), "x y\r\n1 2\r\n3\r\n");
    WriteFileBytes(dir.File("T.DEF"), "Points      1\r\nVariables T\x9bR\r\n");
    WriteFileBytes(dir.File("T.TAB"), DataBytes({1.5}));

    const CliResult usage = RunCli(dir.path(), {"-t", "-d", "blank", "a.txt", "-n"}, In(l));
    EXPECT_EQ(usage.exit_code, 2);
    EXPECT_EQ(usage.err,
              "vamrokonv: -n: mangler en v" + l.ae +
                  "rdi\n"
                  "Brug: vamrokonv --to-table|--to-ascii|--models|--info|--plot [TILVALG]... FIL...\n"
                  "Brug 'vamrokonv --help' for at se tilvalgene.\n");

    const CliResult notice = RunCli(dir.path(), {"-t", "-d", "blank", "a.txt"}, In(l));
    EXPECT_EQ(notice.exit_code, 0);
    EXPECT_EQ(notice.err, "vamrokonv: a.txt: 1 r" + l.ae + "kke fyldt op med nuller (linje 3)\n");

    const CliResult info = RunCli(dir.path(), {"--info", "T"}, In(l));
    EXPECT_EQ(info.exit_code, 0) << info.err;
    EXPECT_NE(info.out.find("\nT" + l.oe + "R  "), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("  st" + l.oe + "rste  "), std::string::npos) << info.out;

    // JSON is the same ASCII bytes in every locale: letters beyond ASCII are escapes.
    const CliResult json = RunCli(dir.path(), {"--info", "--json", "T"}, In(l));
    EXPECT_EQ(json.exit_code, 0) << json.err;
    EXPECT_EQ(json.out.substr(0, json.out.find(",\"min\"")),
              "{\"definition\":\"T.DEF\",\"data\":\"T.TAB\",\"points\":1,\"variables\":["
              "{\"name\":\"T\\u00f8R\"");

    const CliResult help = RunCli(dir.path(), {"--help"}, In(l));
    EXPECT_NE(help.out.find(" M" + l.OE + "NSTER...\n"), std::string::npos);
    EXPECT_EQ(help.out.find_first_of("\x91\x9b\x9d\x86"), std::string::npos);
  }
}

// Callers that feed the interactive program keystrokes and read its screens rely on its bytes.
TEST(CommandLineEncoding, TheInteractiveProgramKeepsCodePage865) {
  for (const Locale& l : Locales()) {
    SCOPED_TRACE(l.name);
    TempDir dir;
    WriteFileBytes(dir.File("T1.DEF"), "Points      0\r\nVariables A\r\n");
    WriteFileBytes(dir.File("T1.TAB"), "");
    CliOptions options = In(l);
    options.input = "12T1\n\n3";
    const CliResult r = RunCli(dir.path(), {}, options);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.out.find("Hvilket format ? (l\x91ngde : decimaler)"), std::string::npos);
  }
}

}  // namespace
}  // namespace vamro::testing
