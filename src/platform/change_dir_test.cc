/*
 * Checks ChangeDir's result together with the current directory it leaves, so a failed change must
 * also prove that it moved nowhere. The fixture lays out DATA/Sub and a plain file for the
 * relative targets.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/terminal.h"
#include "support/in_temp_dir.h"
#include "support/program_runner.h"

namespace vamro {
namespace {

namespace fs = std::filesystem;

class ChangeDirTest : public testing::InTempDirTest {
 protected:
  // The base class's setup goes first, since the relative names below are created in the current
  // directory it leaves.
  void SetUp() override {
    InTempDirTest::SetUp();
    fs::create_directories("DATA/Sub");
    testing::WriteFileBytes("file.txt", "x");
    start_ = fs::current_path().string();
  }
  std::string start_;
};

TEST_F(ChangeDirTest, TargetsAndOutcomes) {
  const struct {
    std::string path;
    int result;
    std::string ends_in;  // the current directory afterwards, relative to the start
  } kCases[] = {
      {"DATA\\", 0, "/DATA"},  // trailing backslash dropped
      {"DATA", 0, "/DATA"},
      {"data\\sub\\", 0, "/DATA/Sub"},  // found case-insensitively
      {"DATA/Sub/", 0, "/DATA/Sub"},
      {"\\", 0, ""},  // empty target: nothing changes, success
      {"", 0, ""},
      {"MISSING", kErrPathNotFound, ""},
      {"MISSING\\", kErrPathNotFound, ""},
      {"file.txt\\", kErrPathNotFound, ""},
      {"C:\\DATA\\", kErrInvalidDrive, ""},  // no drives on this system
      {"C:\\", kErrInvalidDrive, ""},
      {"D:", kErrInvalidDrive, ""},
      {"Q:\\X", kErrInvalidDrive, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    // A successful case leaves the process elsewhere, and the next relative target would be looked
    // up from there.
    fs::current_path(start_);
    EXPECT_EQ(ChangeDir(c.path), c.result);
    EXPECT_EQ(fs::current_path().string(), start_ + c.ends_in);
  }
  // The absolute path mixes both separators: slashes from the system's path and a trailing
  // backslash.
  fs::current_path(start_);
  EXPECT_EQ(ChangeDir(start_ + "/DATA\\"), 0);  // an absolute path
  EXPECT_EQ(fs::current_path().string(), start_ + "/DATA");
}

}  // namespace
}  // namespace vamro
