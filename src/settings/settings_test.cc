/*
 * Checks what InitSettings leaves in the global Settings and Graphics records, what it prints and
 * whether it stops the program. The fixture puts the process-wide state into a known condition,
 * and the cases write small .SET files into a temporary directory, call InitSettings through Run
 * and compare the globals afterwards. Settings itself is not reset between calls, so values left
 * by an earlier call also test that defaults are applied again.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/runtime.h"
#include "platform/terminal.h"
#include "settings/display_drivers.h"
#include "settings/graphics.h"
#include "settings/settings_print.h"
#include "support/program_runner.h"

namespace vamro {
namespace {

class InitSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_kind_ = Console.MachineKind;
    saved_dir_ = std::filesystem::current_path();
    Console.MachineKind = 0;
    InitGraphics();
    SetDetectedAdapterForTesting(0, 0);
    CaptureStdoutForTesting(&out_);
  }
  void TearDown() override {
    // Ends the capture while out_ still exists: the fixture's members are destroyed only after
    // TearDown, and the capture holds a pointer to out_.
    CaptureStdoutForTesting(nullptr);
    // Leaves dir_ before its destructor runs, as a test may have made it the current directory.
    std::filesystem::current_path(saved_dir_);
    Console.MachineKind = saved_kind_;
    SetDetectedAdapterForTesting(0, 0);
  }

  // Runs InitSettings; returns the exit code of a stop, or -1 when it returned.
  int Run(const std::vector<std::string>& args) {
    try {
      InitSettings(args);
    } catch (const ProgramStop& stop) {
      return stop.exit_code;
    }
    // A stop can carry exit code 0, as for a named file that cannot be opened, so a normal return
    // needs a different value.
    return -1;
  }

  testing::TempDir dir_;
  std::string out_;

 private:
  std::uint8_t saved_kind_ = 0;
  std::filesystem::path saved_dir_;
};

TEST_F(InitSettingsTest, DefaultsWithoutAnyFile) {
  // The default settings file is looked up in the current directory; an empty one ensures that
  // none is found.
  std::filesystem::current_path(dir_.path());
  Settings.PenColor = 1;  // left from before: the defaults replace it
  Settings.GraphMode = 3;
  Settings.VgaHighValues = {0, 1, 1, 1};
  EXPECT_EQ(Run({}), -1);
  EXPECT_EQ(out_, "");
  SettingsRecord expected;
  expected.PrinterType = 0;
  expected.RcMachine = false;
  expected.PenColor = 15;
  expected.EditingColor = 9;
  expected.BackColor = 0;
  for (std::int16_t n = 1; n <= 9; ++n) expected.GraphColor[static_cast<std::size_t>(n)] = n;
  expected.GraphPattern = false;
  expected.ExtComper = true;
  expected.ModelDir = "MODELS";
  expected.Editor = "";
  expected.ArrayFile = "VAMROII";
  expected.ArrFileExt = "TAB";
  expected.ArrDefExt = "DEF";
  expected.GraphDriver = 0;
  expected.GraphMode = 0;
  expected.VgaHighValues = {0, 0, 0, 0};
  expected.MachineValueA = 9;
  expected.MachineValueB = 8;
  expected.IntegrationFlags = 0;
  EXPECT_EQ(Settings, expected);
  EXPECT_EQ(Graphics.BufferSize, 256);
}

TEST_F(InitSettingsTest, MachineKindDecidesRcValuesAndGraphics) {
  // The same file is read for each kind. Kind 0 takes GRAPHICS:VGA (driver 9, mode 2), while kinds
  // 1 and 2 end with driver 0 and zero VGA values; the red pen, 4, arrives in all three.
  static constexpr struct {
    std::uint8_t kind;
    bool rc;
    std::int16_t a, b, driver, mode, vga1, vga3;
  } kCases[] = {
      {0, false, 9, 8, 9, 2, 10, 15},
      {1, true, 10, 7, 0, 0, 0, 0},
      {2, true, 10, 7, 0, 0, 0, 0},
  };
  testing::WriteFileBytes(dir_.File("lab.SET"), "GRAPHICS:VGA\r\nPENCOLOR:RED\r\n");
  for (const auto& c : kCases) {
    SCOPED_TRACE(int{c.kind});
    Console.MachineKind = c.kind;
    // Repeated after each change of kind, since SetUp ran it for kind 0 only; the driver count
    // below must be the same in every pass.
    InitGraphics();
    ASSERT_EQ(Run({dir_.File("lab")}), -1);
    EXPECT_EQ(Settings.RcMachine, c.rc);
    EXPECT_EQ(Settings.MachineValueA, c.a);
    EXPECT_EQ(Settings.MachineValueB, c.b);
    EXPECT_EQ(Settings.GraphDriver, c.driver);
    EXPECT_EQ(Settings.GraphMode, c.mode);
    EXPECT_EQ(Settings.VgaHighValues[1], c.vga1);
    EXPECT_EQ(Settings.VgaHighValues[2], c.vga1);
    EXPECT_EQ(Settings.VgaHighValues[3], c.vga3);
    EXPECT_EQ(Settings.PenColor, 4);
    // Both display drivers are known, each with its image.
    ASSERT_EQ(Graphics.DriverCount, kBuiltInGraphDrivers + 2);
    EXPECT_EQ(Graphics.Drivers[kBuiltInGraphDrivers].Name, "RC50HZ");
    // Compares addresses, not bytes: a copy of the image with equal content would fail.
    EXPECT_EQ(Graphics.Drivers[kBuiltInGraphDrivers].Image.data(), Rc50HzDriverImage().data());
    EXPECT_EQ(Graphics.Drivers[kBuiltInGraphDrivers + 1].Name, "RC60HZ");
    EXPECT_EQ(Graphics.Drivers[kBuiltInGraphDrivers + 1].Image.data(), Rc60HzDriverImage().data());
    EXPECT_EQ(Graphics.BufferSize, 256);
  }
  EXPECT_EQ(out_, "");
}

TEST_F(InitSettingsTest, NamedFileThatCannotBeOpenedStopsWithMessage) {
  // The extension is always appended, so the parameter "x.SET" looks for x.SET.SET and fails
  // although this file exists.
  testing::WriteFileBytes(dir_.File("x.SET"), "PENCOLOR:RED\r\n");
  // A name that exists but is a directory must give the same message as a missing one.
  std::filesystem::create_directory(dir_.File("folder.SET"));
#ifdef _WIN32
  // Drive letters are real on Windows: "C:x" is x.SET on drive C.
  static const char* const kParameters[] = {"nope", "x.SET", "folder", "sub/x"};
#else
  static const char* const kParameters[] = {"nope", "x.SET", "folder", "sub/x", "C:x"};
#endif
  std::filesystem::current_path(dir_.path());
  for (const char* parameter : kParameters) {
    SCOPED_TRACE(parameter);
    // Drops the previous parameter's message, so that the comparison sees this run's output alone.
    out_.clear();
    EXPECT_EQ(Run({parameter}), 0);
    EXPECT_EQ(out_, "'" + std::string(parameter) + ".SET' doesn't exists !\r\n");
  }
}

TEST_F(InitSettingsTest, FilesAreFoundWhateverTheirCase) {
  testing::WriteFileBytes(dir_.File("Lab.set"), "PENCOLOR:RED\r\n");
  testing::WriteFileBytes(dir_.File("vamroii.set"), "BACKCOLOR:BLUE\r\n");
  std::filesystem::current_path(dir_.path());
  ASSERT_EQ(Run({"LAB"}), -1);
  EXPECT_EQ(Settings.PenColor, 4);
  EXPECT_EQ(Settings.BackColor, 0);  // a named file replaces the default one
  ASSERT_EQ(Run({}), -1);
  // The red pen of the first run is gone: the default 15 returns because vamroii.set sets only the
  // back colour.
  EXPECT_EQ(Settings.PenColor, 15);
  EXPECT_EQ(Settings.BackColor, 1);
  EXPECT_EQ(out_, "");
}

#ifndef _WIN32
// Unlike a missing named file, which stops with a message, a file that opens but fails on reading
// is passed over silently and the defaults stand.
TEST_F(InitSettingsTest, ReadErrorNeverStopsTheProgram) {
  // Reading this process's memory at offset 0 fails with an I/O error.
  std::filesystem::create_symlink("/proc/self/mem", dir_.File("broken.SET"));
  // The same failure under the default name, for the run without parameters.
  std::filesystem::create_symlink("/proc/self/mem", dir_.File("VAMROII.SET"));
  std::filesystem::current_path(dir_.path());
  EXPECT_EQ(Run({"broken"}), -1);
  EXPECT_EQ(Run({}), -1);
  EXPECT_EQ(out_, "");
  EXPECT_EQ(Settings.PenColor, 15);
}
#endif

}  // namespace
}  // namespace vamro
