// A test fixture that runs each test in a fresh temporary directory as the current directory,
// with no pending I/O result before or after and standard output not captured afterwards.
#ifndef VAMRO_TESTS_SUPPORT_IN_TEMP_DIR_H_
#define VAMRO_TESTS_SUPPORT_IN_TEMP_DIR_H_

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/runtime.h"
#include "platform/terminal.h"
#include "support/program_runner.h"

namespace vamro::testing {

class InTempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override {
    CaptureStdoutForTesting(nullptr);
    std::filesystem::current_path(saved_);
  }

  TempDir dir_;
  std::filesystem::path saved_;
};

}  // namespace vamro::testing

#endif  // VAMRO_TESTS_SUPPORT_IN_TEMP_DIR_H_
