/*
 * Checks the detection routines, the images, the registration and the VGA values by running them
 * on the real globals. Since that code reads and writes Console, Graphics and Settings directly,
 * the fixture rebuilds the driver table and resets Settings before each test, and puts the machine
 * kind back afterwards. Tables of cases set the inputs, call the code and compare what it returns
 * or leaves behind.
 */
#include "settings/display_drivers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "settings/graphics.h"
#include "settings/settings.h"

namespace vamro {
namespace {

class DisplayDriversTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_kind_ = Console.MachineKind;
    InitGraphics();
    Settings = SettingsRecord{};
  }
  void TearDown() override { Console.MachineKind = saved_kind_; }

 private:
  std::uint8_t saved_kind_ = 0;
};

TEST_F(DisplayDriversTest, DetectionRoutinesAnswerForTheirMachineKind) {
  static constexpr struct {
    std::uint8_t kind;
    std::int16_t rc50, rc60;
  } kCases[] = {
      {0, -11, -11},
      {1, 0, -11},
      {2, -11, 0},
      {3, -11, -11},
  };
  for (const auto& c : kCases) {
    // The cast makes the trace print a number; a std::uint8_t would be streamed as a character.
    SCOPED_TRACE(int{c.kind});
    Console.MachineKind = c.kind;
    EXPECT_EQ(DetectRc50Hz(), c.rc50);
    EXPECT_EQ(DetectRc60Hz(), c.rc60);
  }
}

TEST_F(DisplayDriversTest, ImagesHoldTheirNamesAndModes) {
  static const struct {
    std::span<const std::uint8_t> (*image)();
    std::string name;
    std::vector<std::string> modes;
  } kCases[] = {
      {Rc50HzDriverImage, "RC50HZ", {"560 X 256 mode", "280 X 256 mode"}},
      {Rc60HzDriverImage, "RC60HZ", {"720 X 350 mode", "360 X 350 mode"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    DriverImageInfo info;
    ASSERT_TRUE(ReadDriverImage(c.image(), info));
    EXPECT_EQ(info.Name, c.name);
    EXPECT_EQ(info.ModeNames, c.modes);
  }
}

TEST_F(DisplayDriversTest, RegistrationInstallsBothWithImagesAndLeavesDriverZero) {
  // Starting from a nonzero driver shows that the final 0 is written by the call and not left over
  // from SetUp.
  Settings.GraphDriver = 5;
  RegisterDisplayDrivers();
  EXPECT_EQ(Settings.GraphDriver, 0);
  // Six built-in entries plus two make 8; stopping here on a mismatch keeps the reads of entries 6
  // and 7 meaningful.
  ASSERT_EQ(Graphics.DriverCount, kBuiltInGraphDrivers + 2);
  const GraphDriverEntry& rc50 = Graphics.Drivers[kBuiltInGraphDrivers];
  const GraphDriverEntry& rc60 = Graphics.Drivers[kBuiltInGraphDrivers + 1];
  EXPECT_EQ(rc50.Name, "RC50HZ");
  EXPECT_EQ(rc50.Detect, &DetectRc50Hz);
  // Comparing addresses shows that the table refers to the static image itself, not to a copy.
  EXPECT_EQ(rc50.Image.data(), Rc50HzDriverImage().data());
  EXPECT_EQ(rc60.Name, "RC60HZ");
  EXPECT_EQ(rc60.Detect, &DetectRc60Hz);
  EXPECT_EQ(rc60.Image.data(), Rc60HzDriverImage().data());
}

TEST_F(DisplayDriversTest, VgaHighValuesOnlyForVgaInItsHighestMode) {
  static constexpr struct {
    std::int16_t driver, mode;
    std::int16_t a, b, c;
  } kCases[] = {
      {9, 2, 10, 10, 15}, {9, 1, 0, 0, 0}, {9, 0, 0, 0, 0},
      {3, 2, 0, 0, 0},    {0, 2, 0, 0, 0}, {-2, 0, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.driver << "," << c.mode);
    // No case expects 7, so an element that the call failed to write would show up.
    Settings.VgaHighValues = {7, 7, 7, 7};
    Settings.GraphDriver = c.driver;
    Settings.GraphMode = c.mode;
    SetVgaHighValues();
    EXPECT_EQ(Settings.VgaHighValues[1], c.a);
    EXPECT_EQ(Settings.VgaHighValues[2], c.b);
    EXPECT_EQ(Settings.VgaHighValues[3], c.c);
  }
}

}  // namespace
}  // namespace vamro
