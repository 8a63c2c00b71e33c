// A commit that a crash stopped, laid out on the real file system by hand (its journal, its
// hidden files, the final names as the crash left them), and a later run's first look at
// the directory: the plan is finished or undone whole, and nothing of it is left.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/commit_journal.h"
#include "platform/error_output.h"
#include "platform/files.h"
#include "platform/files_os.h"
#include "support/in_temp_dir.h"
#include "support/program_runner.h"

namespace vamro {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

class CommitRecoveryTest : public testing::InTempDirTest {};

constexpr const char* kTag = "Rq7Zx2";

struct Output {
  const char* final_name;
  const char* old_bytes;  // nullptr: there was no old file
  const char* new_bytes;
};
const Output kOutputs[] = {{"T.TAB", "old tab", "new tab"}, {"T.DEF", "old def", "new def"}};

// The journal of a plan putting kOutputs in place, with `mark` after its end.
void LayJournal(const std::string& mark) {
  journal::Plan plan;
  for (std::size_t i = 0; i < 2; ++i) {
    journal::ContentSum sum;
    sum.Add(kOutputs[i].new_bytes, std::string(kOutputs[i].new_bytes).size());
    plan.entries.push_back({journal::TemporaryName(kTag, i), kOutputs[i].final_name,
                            kOutputs[i].old_bytes != nullptr, true, sum.size(), sum.Value()});
  }
  const std::string name = std::string(".vamrokonv-") + kTag + ".journal";
  WriteFileBytes(name, journal::PlanText(plan) + mark);
  fs::permissions(name, fs::perms::owner_read | fs::perms::owner_write);
}

void LookAt() {
  os::ForgetTidiedDirectoriesForTesting();
  FileId id;
  GetFileId("x", id);
}

std::vector<std::string> Hidden() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator("."))
    if (entry.path().filename().string().rfind(".vamrokonv-", 0) == 0)
      names.push_back(entry.path().filename().string());
  return names;
}

TEST_F(CommitRecoveryTest, APlanStoppedByACrashIsFinishedOrUndoneWhole) {
  enum class Left { kKeptAside, kOneRenamed, kGivenUp, kSyncedThenReplacedByTheUser };
  const struct {
    const char* what;
    Left left;
    const char* tab;  // T.TAB and T.DEF afterwards
    const char* def;
  } kCases[] = {
      {"the old files kept aside", Left::kKeptAside, "new tab", "new def"},
      {"one output renamed", Left::kOneRenamed, "new tab", "new def"},
      {"given up half-way", Left::kGivenUp, "old tab", "old def"},
      {"finished, then T.DEF replaced by the user", Left::kSyncedThenReplacedByTheUser, "new tab",
       "the user's"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
    // The old files moved aside (as where there are no hard links), the new ones under the
    // plan's hidden names.
    for (std::size_t i = 0; i < 2; ++i) {
      WriteFileBytes(journal::BackupName(kTag, i), kOutputs[i].old_bytes);
      WriteFileBytes(journal::TemporaryName(kTag, i), kOutputs[i].new_bytes);
    }
    std::string mark;
    if (c.left != Left::kKeptAside) {
      fs::rename(journal::TemporaryName(kTag, 0), kOutputs[0].final_name);
    }
    if (c.left == Left::kGivenUp) mark = journal::kUndoMark;
    if (c.left == Left::kSyncedThenReplacedByTheUser) {
      fs::rename(journal::TemporaryName(kTag, 1), kOutputs[1].final_name);
      fs::remove(kOutputs[1].final_name);
      WriteFileBytes(kOutputs[1].final_name, "the user's");
      mark = journal::kSyncedMark;
    }
    LayJournal(mark);
    LookAt();
    EXPECT_EQ(ReadFileBytes("T.TAB"), c.tab);
    EXPECT_EQ(ReadFileBytes("T.DEF"), c.def);
    EXPECT_EQ(Hidden(), std::vector<std::string>{});
  }
}

// A commit whose renames fail from some point on leaves its journal and backups; once the
// renames work again, the next look makes the pair whole.
TEST_F(CommitRecoveryTest, ACommitThatCouldNotBeUndoneIsMadeWholeByTheNextLook) {
  bool left_behind = false;
  for (int nth = 1; nth <= 4; ++nth) {
    SCOPED_TRACE(nth);
    for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
    WriteFileBytes("T.TAB", "old tab");
    WriteFileBytes("T.DEF", "old def");
    std::string said;  // where the old files are, when they could not be given back
    CaptureStderrForTesting(&said);
    const testing::StopSeen stop = testing::CatchStop([&] {
      TextOutFile tab, def;
      tab.CreateTemporary("T.TAB");
      def.CreateTemporary("T.DEF");
      tab.Write("new tab");
      def.Write("new def");
      InjectFileFaultsFromForTesting(nth, FileOp::kRename, 5);  // EIO
      OutFileBase::CommitAll({&tab, &def}, CommitMode::kMayReplace);
    });
    InjectFileFaultForTesting(-1);
    CaptureStderrForTesting(nullptr);
    EXPECT_NE(stop.exit_code, -1);
    left_behind |= !Hidden().empty();
    LookAt();
    const std::string tab = ReadFileBytes("T.TAB"), def = ReadFileBytes("T.DEF");
    EXPECT_TRUE((tab == "old tab" && def == "old def") || (tab == "new tab" && def == "new def"))
        << tab << " / " << def;
    EXPECT_EQ(Hidden(), std::vector<std::string>{});
  }
  EXPECT_TRUE(left_behind);  // some undo could not be made
}

}  // namespace
}  // namespace vamro
