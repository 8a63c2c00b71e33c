// The system's side of the file layer where the file objects do not show it: a file kept
// aside under a second, hidden name while a new one takes its place.
#include "platform/files_os.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/files.h"
#include "platform/runtime.h"
#include "support/program_runner.h"

namespace vamro {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

// The system's path for a program name, as a temporary output knows it.
std::string SystemPath(const std::string& name) {
  int fd = -1;
  std::string temporary, final_path;
  EXPECT_EQ(os::CreateTemporary(name, fd, temporary, final_path).code, 0);
  os::CloseQuietly(fd);
  os::RemoveQuietly(temporary);
  return final_path;
}

// The entries of `dir` that a search could show (not hidden).
std::set<std::string> Shown(const std::string& dir) {
  std::set<std::string> names;
  for (const std::string& name : Entries(dir))
    if (name.front() != '.') names.insert(name);
  return names;
}

// Unnamed temporary files where the file system has them, and named hidden ones.
class TemporaryFile : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { os::AllowUnnamedTemporaryFilesForTesting(GetParam()); }
  void TearDown() override { os::AllowUnnamedTemporaryFilesForTesting(true); }
};

INSTANTIATE_TEST_SUITE_P(Kinds, TemporaryFile, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& kind) {
                           return kind.param ? "UnnamedAllowed" : "NamedOnly";
                         });

TEST_P(TemporaryFile, ShowsOnlyWhenPutInPlaceAndLeavesNothingWhenDropped) {
  testing::TempDir dir;
  int fd = -1;
  std::string temporary, final_path;
  ASSERT_EQ(os::CreateTemporary(dir.File("T.TAB"), fd, temporary, final_path).code, 0);
  ASSERT_EQ(os::Write(fd, "new", 3, false).code, 0);
  ASSERT_EQ(os::Close(fd, true).code, 0);
  EXPECT_EQ(Shown(dir.path()), std::set<std::string>{});
  ASSERT_EQ(os::Rename(temporary, final_path, true).code, 0);
  EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"T.TAB"}));
  EXPECT_EQ(testing::ReadFileBytes(dir.File("T.TAB")), "new");

  // Over an existing file: the new contents take its place.
  ASSERT_EQ(os::CreateTemporary(dir.File("t.tab"), fd, temporary, final_path).code, 0);
  ASSERT_EQ(os::Write(fd, "newer", 5, false).code, 0);
  ASSERT_EQ(os::Close(fd, true).code, 0);
  ASSERT_EQ(os::Rename(temporary, final_path, true).code, 0);
  EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"T.TAB"}));
  EXPECT_EQ(testing::ReadFileBytes(dir.File("T.TAB")), "newer");

  // Dropped after its close, or while still open: nothing is left of it.
  for (const bool closed : {true, false}) {
    ASSERT_EQ(os::CreateTemporary(dir.File("T.TAB"), fd, temporary, final_path).code, 0);
    ASSERT_EQ(os::Write(fd, "other", 5, false).code, 0);
    if (closed) {
      ASSERT_EQ(os::Close(fd, true).code, 0);
    }
    os::RemoveQuietly(temporary);
    os::CloseQuietly(fd);
    EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"T.TAB"}));
    EXPECT_EQ(testing::ReadFileBytes(dir.File("T.TAB")), "newer");
    EXPECT_NE(os::Rename(temporary, final_path, true).code, 0) << "a dropped file is gone";
    EXPECT_EQ(testing::ReadFileBytes(dir.File("T.TAB")), "newer");
  }
}

TEST(KeepAside, OldContentsOutliveTheReplacement) {
  testing::TempDir dir;
  testing::WriteFileBytes(dir.File("T.TAB"), "old data");
  const std::string path = SystemPath(dir.File("T.TAB"));
  const std::string backup = os::NewHiddenName(path);
  bool linked = false;
  int held = -1;
  ASSERT_EQ(os::KeepAside(path, backup, linked, held).code, 0);
  os::CloseQuietly(held);
  EXPECT_EQ(fs::path(backup).parent_path(), fs::path(path).parent_path());
  EXPECT_EQ(fs::path(backup).filename().string().front(), '.') << "hidden from the search";
  EXPECT_EQ(testing::ReadFileBytes(backup), "old data");
  EXPECT_EQ(fs::exists(path), linked);

  // A new file takes the name; the old contents stay under the backup until it goes.
  int fd = -1;
  std::string temporary, final_path;
  ASSERT_EQ(os::CreateTemporary(dir.File("T.TAB"), fd, temporary, final_path).code, 0);
  ASSERT_EQ(os::Write(fd, "new", 3, false).code, 0);
  ASSERT_EQ(os::Close(fd, true).code, 0);
  ASSERT_EQ(os::Rename(temporary, final_path, true).code, 0);
  EXPECT_EQ(testing::ReadFileBytes(path), "new");
  EXPECT_EQ(testing::ReadFileBytes(backup), "old data");

  // Given back, as a failed pair commit does it.
  ASSERT_EQ(os::Rename(backup, path, true).code, 0);
  EXPECT_EQ(testing::ReadFileBytes(path), "old data");
  EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"T.TAB"}));
}

TEST(KeepAside, EachBackupHasANameOfItsOwn) {
  testing::TempDir dir;
  testing::WriteFileBytes(dir.File("T.TAB"), "x");
  const std::string path = SystemPath(dir.File("T.TAB"));
  const std::string first = os::NewHiddenName(path), second = os::NewHiddenName(path);
  bool linked = false;
  int held = -1;
  ASSERT_EQ(os::KeepAside(path, first, linked, held).code, 0);
  os::CloseQuietly(held);
  if (!linked) GTEST_SKIP() << "no hard links here: the file moved aside";
  ASSERT_EQ(os::KeepAside(path, second, linked, held).code, 0);
  os::CloseQuietly(held);
  EXPECT_NE(first, second);
  os::RemoveQuietly(first);
  os::RemoveQuietly(second);
  EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"T.TAB"}));
  EXPECT_EQ(testing::ReadFileBytes(path), "x");
}

TEST(KeepAside, AMissingFileIsNotFoundAndLeavesNothing) {
  testing::TempDir dir;
  testing::WriteFileBytes(dir.File("other"), "x");
  bool linked = true;
  int held = -1;
  const std::string path = SystemPath(dir.File("T.TAB"));
  EXPECT_EQ(os::KeepAside(path, os::NewHiddenName(path), linked, held).code, kErrFileNotFound);
  EXPECT_EQ(held, -1);
  EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"other"}));
}

}  // namespace
}  // namespace vamro
