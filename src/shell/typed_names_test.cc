/*
 * Checks that names typed on the command line survive in the locale they were typed in, though the
 * ordinary parameters have already lost letters to "?". Take builds both forms of the parameters
 * from the same raw bytes, parses the ordinary one, and lets TakeTypedNames correct the options
 * from the exact one. Two table-driven tests then look at where the names end up: options.reading
 * as UTF-8, or options.names in code page 865 for the plain rule. The last test calls
 * TypedParameters directly.
 */
#include "shell/typed_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "util/charset.h"
#include "util/system_names.h"

namespace vamro {
namespace {

using Args = std::vector<std::string>;

// The options that the parameters `argv` (bytes, as typed in `locale`) give the command line.
struct Taken {
  std::string refused;
  CommandLineOptions options;
};
// Goes through the steps in the order the functions need: parse the code page 865 parameters
// first, then let TakeTypedNames change the resulting options in place.
Taken Take(const Args& argv, OutputEncoding locale) {
  Args args, exact;
  for (const std::string& a : argv) {
    args.push_back(Utf8ToCp865(a, '?'));  // as ProgramArguments gives them on POSIX
    // Keeps the typed bytes recoverable: a lone E6 from an ISO-8859-1 locale is not valid UTF-8,
    // so `args` cannot carry it, but this form can.
    exact.push_back(NameFromSystem(a));
  }
  ParsedCommandLine parsed = ParseCommandLine(args);
  // EXPECT rather than ASSERT, since ASSERT returns without a value and this function must return
  // one.
  EXPECT_TRUE(parsed.ok) << parsed.error;
  Taken t;
  t.options = parsed.options;
  t.refused = TakeTypedNames(t.options, TypedParameters(args, exact, locale));
  return t;
}

constexpr OutputEncoding kUtf8 = OutputEncoding::kUtf8;
constexpr OutputEncoding kLatin1 = OutputEncoding::kLatin1;
constexpr OutputEncoding kLatin9 = OutputEncoding::kLatin9;

TEST(TakeTypedNames, NamesAndColumnsComeAsTypedInUtf8) {
  static const struct {
    const char* what;
    // Literals are split after an escape, as in "\xA6" "ble", because b is a hex digit and would
    // otherwise be read as part of the escape.
    Args argv;
    OutputEncoding locale;
    // No value means that reading.names stays unset, as without --names or with "auto"; that
    // differs from an empty string.
    std::optional<std::string> names;  // options.reading.names
    Args columns;                      // options.reading.columns
  } kCases[] = {
      {"UTF-8", {"-t", "--names", "\xC3\xA6" "ble,\xC3\xB8l", "a.csv"}, kUtf8,
       "\xC3\xA6" "ble,\xC3\xB8l", {}},
      {"UTF-8, --names=", {"-t", "--names=\xC3\x98l", "a.csv"}, kUtf8, "\xC3\x98l", {}},
      {"UTF-8, -n attached", {"-t", "-n\xC3\x98l", "a.csv"}, kUtf8, "\xC3\x98l", {}},
      {"a letter code page 865 lacks reaches the reader",
       {"-t", "-n", "x\xE2\x82\xAC", "a.csv"}, kUtf8, "x\xE2\x82\xAC", {}},
      {"ISO-8859-1", {"-t", "--names", "\xE6" "ble,\xF8l", "a.csv"}, kLatin1,
       "\xC3\xA6" "ble,\xC3\xB8l", {}},
      {"ISO-8859-1 \xC2\xA4", {"-t", "-n", "\xA4", "a.csv"}, kLatin1, "\xC2\xA4", {}},
      {"ISO-8859-15 \xE2\x82\xAC", {"-t", "-n", "\xA4", "a.csv"}, kLatin9, "\xE2\x82\xAC", {}},
      {"--columns in UTF-8", {"-t", "--columns", "l\xC3\xA6ngde, 2-3", "a.csv"}, kUtf8,
       std::nullopt, {"l\xC3\xA6ngde", "2-3"}},
      {"--columns in ISO-8859-1", {"-t", "--columns=l\xE6ngde", "a.csv"}, kLatin1, std::nullopt,
       {"l\xC3\xA6ngde"}},
      {"--names auto", {"-t", "-n", "auto", "a.csv"}, kUtf8, std::nullopt, {}},
      {"--info reads as --to-table does", {"-i", "-n", "\xE6", "--columns", "\xF8", "a.csv"},
       kLatin1, "\xC3\xA6", {"\xC3\xB8"}},
      {"--info with --delimiter blank", {"-i", "-d", "blank", "-n", "\xE6", "a.csv"}, kLatin1,
       "\xC3\xA6", {}},
      {"an operand that looks like the value", {"-t", "-n", "\xC3\xA6", "\xC3\xA6"}, kUtf8,
       "\xC3\xA6", {}},
      // --comment is checked byte by byte: the code page 865 values are all there is.
      {"another value beyond ASCII", {"-t", "--comment", "\xC3\xA6", "-n", "\xC3\xB8", "a.csv"},
       kUtf8, "\xC3\xB8", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const Taken t = Take(c.argv, c.locale);
    // Even the euro sign passes without a refusal here, since only the plain rule is held to code
    // page 865 by TakeTypedNames.
    EXPECT_EQ(t.refused, "");
    EXPECT_EQ(t.options.reading.names, c.names);
    EXPECT_EQ(t.options.reading.columns, c.columns);
  }
}

// The byte A4 is the euro sign under ISO-8859-15, so it is refused just as the UTF-8 form E2 82 AC
// is.
TEST(TakeTypedNames, ThePlainRuleTakesCodePage865AndRefusesWhatItLacks) {
  static const struct {
    Args argv;
    OutputEncoding locale;
    std::string names;  // options.names, code page 865
    std::string refused;
  } kCases[] = {
      {{"-t", "-d", "blank", "-n", "\xC3\xA6" "ble,\xC3\xB8l", "a"}, kUtf8, "\x91" "ble,\x9Bl", ""},
      {{"-t", "-d", "blank", "-n", "\xE6" "ble,\xF8l", "a"}, kLatin1, "\x91" "ble,\x9Bl", ""},
      {{"-t", "-d", "blank", "-n", "a,\xE2\x82\xAC", "a"}, kUtf8, "a,?",
       "'a,<U+20AC>' har et tegn, som tegntabel 865 ikke har (definitionsfilen er i tegntabel "
       "865)"},
      {{"-t", "-d", "blank", "-n", "\xA4", "a"}, kLatin9, "?",
       "'<U+20AC>' har et tegn, som tegntabel 865 ikke har (definitionsfilen er i tegntabel "
       "865)"},
  };
  for (const auto& c : kCases) {
    // Index 4 is the value of -n, so a new case must keep the same layout of parameters.
    SCOPED_TRACE(c.argv[4]);
    const Taken t = Take(c.argv, c.locale);
    EXPECT_EQ(t.refused, c.refused);
    // After a refusal options.names still has the first parse's text, "a,?" for "a,€", because the
    // function returns before replacing it.
    EXPECT_EQ(t.options.names, c.names);
    EXPECT_FALSE(t.options.reading.names.has_value());
  }
}

// An empty `exact` does not match the two parameters in number, so byte 91 is converted from code
// page 865 and the locale plays no part.
TEST(TypedParameters, WithoutTheExactFormsTheCodePage865OnesAreRead) {
  EXPECT_EQ(TypedParameters({"-n", "\x91"}, {}, kLatin1), (Args{"-n", "\xC3\xA6"}));
  // "\x91" stands for the bytes C3 A6: UTF-8 æ, or under ISO-8859-1 the two letters Ã¦.
  EXPECT_EQ(TypedParameters({"-n", "\x91"}, {"-n", "\x91"}, kUtf8), (Args{"-n", "\xC3\xA6"}));
  // Each byte is a letter of its own here: C3 becomes C3 83 and A6 becomes C2 A6.
  EXPECT_EQ(TypedParameters({"-n", "\x91"}, {"-n", "\x91"}, kLatin1),
            (Args{"-n", "\xC3\x83\xC2\xA6"}));
  // The ordinary form is already "?", so the æ can only have come from the exact bytes.
  EXPECT_EQ(TypedParameters({"?"}, {NameFromSystem("\xE6")}, kLatin1), (Args{"\xC3\xA6"}));
}

}  // namespace
}  // namespace vamro
