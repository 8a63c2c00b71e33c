// The built program's line on standard error behind the report of a failed file operation:
// which file, and the system's reason, in Danish.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/program_runner.h"

namespace vamro::testing {
namespace {

struct StreamsRun {
  int exit_code = -1;
  std::string out, err;
};

// Runs the program in `dir` with `keys` as standard input, both output streams to files.
StreamsRun RunWithStderr(const TempDir& dir, const std::string& keys) {
  WriteFileBytes(dir.File(".keys"), keys);
  const std::string command =
      "cd '" + dir.path() + "' && '" + VamrokonvPath() + "' <.keys >.out 2>.err";
  const int status = std::system(command.c_str());
  StreamsRun r;
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadFileBytes(dir.File(".out"));
  r.err = ReadFileBytes(dir.File(".err"));
  return r;
}

// A table of one point of one variable, to be converted to ASCII as B.TXT.
void WriteTable(const TempDir& dir) {
  WriteFileBytes(dir.File("B.DEF"), "Points      1\r\nX\r\n");
  WriteFileBytes(dir.File("B.TAB"), std::string(6, '\0'));
}

TEST(ErrorLine, NamesTheFileAndTheReason) {
#ifdef VAMROKONV_UNDER_WINE
  GTEST_SKIP() << "a full disk and a directory as output are POSIX fixtures";
#endif
  const struct {
    const char* name;
    void (*prepare)(const TempDir&);
    int exit_code;
    std::string err;
  } kCases[] = {
      {"a full disk",
       [](const TempDir& d) { ASSERT_EQ(::symlink("/dev/full", d.File("B.TXT").c_str()), 0); }, 101,
       "vamrokonv: Filen 'B.TXT' kunne ikke skrives: disken er fuld.\n"},
      {"a directory as the output",
       [](const TempDir& d) { std::filesystem::create_directory(d.File("B.TXT")); }, 5,
       // Redirected, standard error gets code page 865 bytes, as standard output does.
       "vamrokonv: Filen 'B.TXT' kunne ikke \x86"
       "bnes: navnet er en mappe.\n"},  // åbnes
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteTable(dir);
    c.prepare(dir);
    const StreamsRun r = RunWithStderr(dir, "12B\n\n3");
    EXPECT_EQ(r.exit_code, c.exit_code);
    // The report on standard output is as it always was, the last line there.
    const std::string report = "Runtime error " + std::to_string(1000 + c.exit_code).substr(1);
    const std::size_t at = r.out.rfind(report + " at ");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_EQ(r.out.size() - at, report.size() + 4 + 9 + 1 + 2) << r.out;  // "at MMMM:LLLL."
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(ErrorLine, NoLineForAnOrderlyStop) {
#ifdef VAMROKONV_UNDER_WINE
  GTEST_SKIP() << "the program is started through Wine by the runner alone";
#endif
  TempDir dir;
  WriteTable(dir);
  const StreamsRun r = RunWithStderr(dir, "12B\n\n3");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace vamro::testing
