// The built program with settings files: named by a parameter, the default one, missing ones,
// and the table extensions that reach the table conversion.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/program_runner.h"

namespace vamro::testing {
namespace {

// A table with a header line and two rows; choice 1 converts it, "3" then stops.
const std::string kTable = "time x y\r\n0 1 2\r\n1 3\r\n";
const std::string kConvertT1 = "11T1\n3";

TEST(SettingsRun, NamedFileThatCannotBeOpenedStopsBeforeTheMenu) {
  static const struct {
    std::vector<std::string> files;  // present in the directory
    std::string parameter;
  } kCases[] = {
      {{}, "nope"},
      {{"x.SET"}, "x.SET"},  // looked for as x.SET.SET
      {{"Lab.cfg"}, "Lab"},  // the extension is always .SET
      {{}, "sub\\deeper\\name"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.parameter);
    TempDir dir;
    for (const std::string& f : c.files) WriteFileBytes(dir.File(f), "PENCOLOR:RED\r\n");
    RunOptions options;
    options.args = {c.parameter};
    const RunResult r = RunVamrokonv(dir.path(), "3", options);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "'" + c.parameter + ".SET' doesn't exists !\r\n");
    EXPECT_EQ(ListDir(dir.path()), c.files);
  }
}

TEST(SettingsRun, MissingNamedFileMessageOnAClearedScreen) {
  TempDir dir;
  PtySession session(dir.path(), {"nope"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_EQ(session.screen().Line(1), "'nope.SET' doesn't exists !");
  for (int line = 2; line <= 25; ++line) EXPECT_EQ(session.screen().Line(line), "") << line;
}

TEST(SettingsRun, WithoutSettingsFileTheDefaultsStandSilently) {
  TempDir dir;
  const RunResult r = RunVamrokonv(dir.path(), "3");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, kMainMenuText + "3\r\r\r\n");
}

TEST(SettingsRun, UnreadableSettingsFileNeverStopsTheProgram) {
  // Reading a process's own memory at offset 0 fails with an I/O error.
  static const struct {
    const char* link;
    std::vector<std::string> args;
  } kCases[] = {
      {"VAMROII.SET", {}},
      {"broken.SET", {"broken"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.link);
    TempDir dir;
    ASSERT_EQ(::symlink("/proc/self/mem", dir.File(c.link).c_str()), 0);
    RunOptions options;
    options.args = c.args;
    const RunResult r = RunVamrokonv(dir.path(), "3", options);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, kMainMenuText + "3\r\r\r\n");
  }
}

// Choice 1 with the name T1, in a directory holding T1.TXT and (unless `settings_name` is
// empty) a settings file.
struct ConversionRun {
  int exit_code;
  std::vector<std::string> entries;
  std::string definition, data;  // contents of the files named by `definition_name`, `data_name`
};
ConversionRun ConvertT1(const std::string& settings_name, const std::string& settings,
                        const std::vector<std::string>& args, const std::string& definition_name,
                        const std::string& data_name) {
  TempDir dir;
  if (!settings_name.empty()) WriteFileBytes(dir.File(settings_name), settings);
  WriteFileBytes(dir.File("T1.TXT"), kTable);
  RunOptions options;
  options.args = args;
  const RunResult r = RunVamrokonv(dir.path(), kConvertT1, options);
  return {r.exit_code, ListDir(dir.path()), ReadFileBytes(dir.File(definition_name)),
          ReadFileBytes(dir.File(data_name))};
}

TEST(SettingsRun, SettingsGiveTheTableFilesTheirExtensions) {
  const ConversionRun plain = ConvertT1("", "", {}, "T1.DEF", "T1.TAB");
  ASSERT_EQ(plain.exit_code, 0);
  ASSERT_EQ(plain.entries, (std::vector<std::string>{"T1.DEF", "T1.TAB", "T1.TXT"}));
  ASSERT_FALSE(plain.data.empty());

  static const struct {
    const char* name;
    std::string settings_name, settings;
    std::vector<std::string> args;
    std::string definition_name, data_name;
  } kCases[] = {
      {"default file, any case", "vamroii.set", "ARRFILEEX:DAT\r\n", {}, "T1.DEF", "T1.DAT"},
      {"named file",
       "Lab.SET",
       "arrfileex : dat\r\nARRDEFEXT:dfn\r\n",
       {"Lab"},
       "T1.DFN",
       "T1.DAT"},
      {"named file found whatever its case",
       "lab.set",
       "ARRDEFEXTENSION:TBLX",
       {"LAB"},
       "T1.TBL",
       "T1.TAB"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const ConversionRun run =
        ConvertT1(c.settings_name, c.settings, c.args, c.definition_name, c.data_name);
    EXPECT_EQ(run.exit_code, 0);
    std::vector<std::string> expected = {c.definition_name, c.data_name, "T1.TXT", c.settings_name};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(run.entries, expected);
    // Only the names change: the files hold what the default names hold.
    EXPECT_EQ(run.definition, plain.definition);
    EXPECT_EQ(run.data, plain.data);
  }
}

}  // namespace
}  // namespace vamro::testing
