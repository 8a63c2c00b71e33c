// Every conversion killed at each of its file operations in turn (a child process ends at
// once, as a kill ends it), then a later run looks at the directory: each table pair and each
// model is all old or all new, and none of the program's hidden files is left.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "models/model_conversion.h"
#include "platform/files.h"
#include "platform/files_os.h"
#include "platform/runtime.h"
#include "support/program_runner.h"
#include "tables/ascii_to_table.h"
#include "tables/table_to_ascii.h"

namespace vamro {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

Files Snapshot(const std::string& dir) {
  Files files;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), dir).string()] = testing::ReadFileBytes(entry.path());
  return files;
}

class Names : public AsciiToTableObserver {
 public:
  std::optional<std::string> NamesForRow(std::string_view, std::uint16_t) override { return "a,b"; }
};

class Replace : public ModelObserver {
 public:
  void TargetIsASource(std::string_view) override {}
  bool Overwrite(std::string_view) override { return true; }
};

std::string ModelRecord(char letter) {
  std::string record(2486, '\0');
  record[0] = 1;
  record[1] = letter;
  return record;
}

struct KillCase {
  const char* name;
  Files before;
  std::vector<std::vector<std::string>> groups;  // files that must be all old or all new
  std::function<void()> run;                     // in the directory as current directory
};

std::vector<KillCase> Cases() {
  const std::string ascii = "a b\r\n1 2\r\n3.5 -4\r\n";
  return {
      {"a table over an old pair",
       {{"T.TXT", ascii}, {"T.DEF", "old definition\r\n"}, {"T.TAB", "old data"}},
       {{"T.DEF", "T.TAB"}},
       [] {
         Names names;
         ConvertAsciiToTable({"T.TXT", "T.DEF", "T.TAB", {}, OutputPolicy::kWhenComplete}, names);
       }},
      {"a new table",
       {{"T.TXT", ascii}},
       {{"T.DEF", "T.TAB"}},
       [] {
         Names names;
         ConvertAsciiToTable({"T.TXT", "T.DEF", "T.TAB", {}, OutputPolicy::kWhenComplete}, names);
       }},
      {"models over an old one",
       {{"A.MOD", ModelRecord('a')},
        {"B.MOD", ModelRecord('b')},
        {"lib/A.MOD", "old mod\r\n"},
        {"lib/A.VRD", "old vrd\r\n"},
        {"lib/A.PAR", std::string(112, 'p')}},
       {{"lib/A.MOD", "lib/A.VRD", "lib/A.PAR"}, {"lib/B.MOD", "lib/B.VRD", "lib/B.PAR"}},
       [] {
         const ModelSearch search = FindModels("*");
         Replace replace;
         ConvertModelList(search, fs::current_path().string() + "/lib/", replace);
       }},
  };
}

// Sets up the case in a fresh directory.
void Lay(const KillCase& c, const testing::TempDir& dir) {
  for (const auto& [name, bytes] : c.before) {
    fs::create_directories(fs::path(dir.File(name)).parent_path());
    testing::WriteFileBytes(dir.File(name), bytes);
  }
}

// Runs the case in a child process that ends at its `nth` file operation (0: never). True
// when the child ran to its end.
bool RunKilledAt(const KillCase& c, const std::string& dir, int nth, bool unnamed) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(2);
    os::AllowUnnamedTemporaryFilesForTesting(unnamed);
    InjectFileFaultForTesting(nth, FileOp::kAny, kKilledForTesting);
    const testing::StopSeen stop = testing::CatchStop(c.run);
    ::_exit(stop.exit_code == -1 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(KillSweep, EveryMomentLeavesAllOldOrAllNewOnceTheDirectoryIsLookedAt) {
  for (const KillCase& c : Cases()) {
    for (const bool unnamed : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (unnamed ? "" : ", named temporaries"));
      Files complete;
      {
        testing::TempDir dir;
        Lay(c, dir);
        ASSERT_TRUE(RunKilledAt(c, dir.path(), 0, unnamed));
        complete = Snapshot(dir.path());
      }
      bool finished = false;
      for (int nth = 1; !finished && nth < 200; ++nth) {
        testing::TempDir dir;
        Lay(c, dir);
        finished = RunKilledAt(c, dir.path(), nth, unnamed);
        // A later run's first look at each directory.
        os::ForgetTidiedDirectoriesForTesting();
        FileId id;
        GetFileId(dir.File("x"), id);
        if (fs::exists(dir.File("lib"))) GetFileId(dir.File("lib/x"), id);
        const Files after = Snapshot(dir.path());
        for (const auto& [name, bytes] : after)
          EXPECT_NE(fs::path(name).filename().string().rfind(".vamrokonv-", 0), 0u)
              << "killed at operation " << nth << ": " << name << " left";
        for (const std::vector<std::string>& group : c.groups) {
          bool all_old = true, all_new = true;
          for (const std::string& name : group) {
            const auto now = after.find(name);
            const auto old = c.before.find(name);
            const auto made = complete.find(name);
            all_old &= old == c.before.end() ? now == after.end()
                                             : now != after.end() && now->second == old->second;
            all_new &= made != complete.end() && now != after.end() && now->second == made->second;
          }
          EXPECT_TRUE(all_old || all_new)
              << "killed at operation " << nth << ": " << group.front() << " and the rest mixed";
        }
      }
      EXPECT_TRUE(finished) << "the run never got to its end";
    }
  }
}

}  // namespace
}  // namespace vamro
