#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/in_temp_dir.h"
#include "support/program_runner.h"

namespace vamro {
namespace {

using testing::ReadFileBytes;
using testing::WriteFileBytes;

class CommitBatchTest : public testing::InTempDirTest {};

// Writes a set of temporary outputs named `names` holding `text` each, into `batch`.
void AddSet(CommitBatch& batch, const std::vector<std::string>& names, const std::string& text,
            CommitMode mode) {
  std::vector<std::unique_ptr<TextOutFile>> files;
  std::vector<OutFileBase*> pointers;
  for (const std::string& name : names) {
    files.push_back(std::make_unique<TextOutFile>());
    files.back()->CreateTemporary(name);
    files.back()->Write(text);
    pointers.push_back(files.back().get());
  }
  batch.Add(pointers, mode);
}

// Sets of several directories in one batch, one of them kept out by a file under its name:
// each set goes in place whole or not at all, and nothing of the program's is left.
TEST_F(CommitBatchTest, EachSetGoesInPlaceWholeOrNotAtAll) {
  std::filesystem::create_directory("a");
  std::filesystem::create_directory("b");
  WriteFileBytes("b/K.TAB", "kept");
  CommitBatch batch;
  AddSet(batch, {"a/P.DEF", "a/P.TAB"}, "p", CommitMode::kNeverReplace);
  AddSet(batch, {"b/K.DEF", "b/K.TAB"}, "k", CommitMode::kNeverReplace);
  AddSet(batch, {"a/Q.DEF", "a/Q.TAB"}, "q", CommitMode::kMayReplace);
  AddSet(batch, {"b/R.DEF", "b/R.TAB"}, "r", CommitMode::kMayReplace);
  EXPECT_FALSE(batch.empty());
  EXPECT_EQ(batch.Commit(), (std::vector<bool>{true, false, true, true}));
  EXPECT_TRUE(batch.empty());
  for (const char* name : {"a/P.DEF", "a/P.TAB"}) EXPECT_EQ(ReadFileBytes(name), "p");
  for (const char* name : {"a/Q.DEF", "a/Q.TAB"}) EXPECT_EQ(ReadFileBytes(name), "q");
  for (const char* name : {"b/R.DEF", "b/R.TAB"}) EXPECT_EQ(ReadFileBytes(name), "r");
  EXPECT_FALSE(std::filesystem::exists("b/K.DEF"));
  EXPECT_EQ(ReadFileBytes("b/K.TAB"), "kept");
  for (const char* dir : {"a", "b"})
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      EXPECT_NE(entry.path().filename().string().rfind(".vamrokonv-", 0), 0u) << entry.path();
}

// A batch dropped uncommitted leaves every final name as it was.
TEST_F(CommitBatchTest, ABatchDroppedLeavesEverythingAsItWas) {
  WriteFileBytes("T.TAB", "old");
  {
    CommitBatch batch;
    AddSet(batch, {"T.DEF", "T.TAB"}, "new", CommitMode::kMayReplace);
  }
  EXPECT_FALSE(std::filesystem::exists("T.DEF"));
  EXPECT_EQ(ReadFileBytes("T.TAB"), "old");
  for (const auto& entry : std::filesystem::directory_iterator("."))
    EXPECT_NE(entry.path().filename().string().rfind(".vamrokonv-", 0), 0u) << entry.path();
}

// Another process makes `t.def` while the commit of `T.DEF` waits for its lock: the commit
// meets that spelling as the existing file. Where nothing may be replaced the set is refused
// and the file kept; else that file is the one replaced, under its own spelling.
void MakeOtherSpelling() { WriteFileBytes("t.def", "theirs"); }

TEST_F(CommitBatchTest, AnotherSpellingMadeBeforeTheCheckIsTheExistingFile) {
  WriteFileBytes("probe", "");
  if (std::filesystem::exists("PROBE")) GTEST_SKIP() << "the file system ignores letter case";
  std::filesystem::remove("probe");
  struct Case {
    CommitMode mode;
    bool placed;
    const char* def;  // what t.def holds after the commit
  };
  for (const Case& c : {Case{CommitMode::kNeverReplace, false, "theirs"},
                        Case{CommitMode::kMayReplace, true, "new"}}) {
    SCOPED_TRACE(c.placed);
    for (const auto& entry : std::filesystem::directory_iterator("."))
      std::filesystem::remove(entry.path());
    CommitBatch batch;
    AddSet(batch, {"T.DEF", "T.TAB"}, "new", c.mode);
    SetCommitCheckHookForTesting(MakeOtherSpelling);
    const std::vector<bool> placed = batch.Commit();
    SetCommitCheckHookForTesting(nullptr);
    EXPECT_EQ(placed, std::vector<bool>{c.placed});
    EXPECT_EQ(ReadFileBytes("t.def"), c.def);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected =
        c.placed ? std::vector<std::string>{"T.TAB", "t.def"} : std::vector<std::string>{"t.def"};
    EXPECT_EQ(names, expected);
  }
}

// The same for one output put in place alone.
TEST_F(CommitBatchTest, AnotherSpellingMadeBeforeASingleOutputsCommitIsTheExistingFile) {
  WriteFileBytes("probe", "");
  if (std::filesystem::exists("PROBE")) GTEST_SKIP() << "the file system ignores letter case";
  std::filesystem::remove("probe");
  for (const CommitMode mode : {CommitMode::kNeverReplace, CommitMode::kMayReplace}) {
    const bool may_replace = mode == CommitMode::kMayReplace;
    SCOPED_TRACE(may_replace);
    std::filesystem::remove("t.txt");
    TextOutFile out;
    out.CreateTemporary("T.TXT");
    out.Write("new");
    WriteFileBytes("t.txt", "theirs");
    EXPECT_EQ(out.Commit(mode), may_replace);
    EXPECT_EQ(ReadFileBytes("t.txt"), may_replace ? "new" : "theirs");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
      names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"t.txt"});
  }
}

}  // namespace
}  // namespace vamro
