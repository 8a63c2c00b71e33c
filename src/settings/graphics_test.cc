/*
 * Exercises the driver table, the buffer size rules, the adapter detection and the image format.
 * The fixture tests share the global Graphics state and a separate detected adapter, so both are
 * reset before each test. Images come from MakeDriverImage and go through RegisterDriverImage or
 * straight into ReadDriverImage; the format tests need no fixture because reading an image touches
 * no global state.
 */
#include "settings/graphics.h"

#include <gtest/gtest.h>

#include <vector>

namespace vamro {
namespace {

// Two separate functions, so that a replaced detection routine can be recognised by its address.
std::int16_t Present() { return 0; }
std::int16_t Absent() { return kGrError; }

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGraphics();
    // InitGraphics does not reset the detected adapter, which lives outside Graphics. Driver 0 is
    // outside 1..10, so this selects "nothing found".
    SetDetectedAdapterForTesting(0, 0);
  }
  void TearDown() override { SetDetectedAdapterForTesting(0, 0); }
};

TEST_F(GraphicsTest, StartsWithDefaultBufferAndBuiltInDrivers) {
  EXPECT_EQ(Graphics.BufferSize, 4096);
  EXPECT_FALSE(Graphics.Active);
  EXPECT_EQ(Graphics.DriverCount, kBuiltInGraphDrivers);
  for (std::size_t i = 0; i < kBuiltInGraphDrivers; ++i) {
    EXPECT_FALSE(Graphics.Drivers[i].Name.empty());
    EXPECT_TRUE(Graphics.Drivers[i].Image.empty());
  }
}

TEST_F(GraphicsTest, BufferSizeRefusesSmallSizesAndChangesWhileActive) {
  static constexpr struct {
    std::uint16_t size;
    bool active;
    std::uint16_t result;
  } kCases[] = {
      {256, false, 256},     {255, false, 4096}, {0, false, 4096},
      {65535, false, 65535}, {1024, true, 4096}, {256, true, 4096},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.size << (c.active ? " active" : ""));
    // A fresh state for each case makes a refused size show as the default 4096 and not as the
    // result of the case before.
    InitGraphics();
    // Set by hand, since no library function turns it on.
    Graphics.Active = c.active;
    SetGraphBufSize(c.size);
    EXPECT_EQ(Graphics.BufferSize, c.result);
  }
}

TEST_F(GraphicsTest, InstallUserDriversByName) {
  // The first user entry has index 6, which gives 11 + 6 - 6 = 11.
  EXPECT_EQ(InstallUserDriver("RC50HZ", Absent), 11);
  EXPECT_EQ(InstallUserDriver("RC60HZ", Absent), 12);
  // Again by name, in any case: same number, the new routine.
  EXPECT_EQ(InstallUserDriver("rc50hz", Present), 11);
  EXPECT_EQ(Graphics.Drivers[kBuiltInGraphDrivers].Name, "RC50HZ");
  EXPECT_EQ(Graphics.Drivers[kBuiltInGraphDrivers].Detect, &Present);
  EXPECT_EQ(Graphics.DriverCount, kBuiltInGraphDrivers + 2);

  // The three refused installs add no entry, so the next new name still gets 13.
  EXPECT_EQ(InstallUserDriver("", Present), kGrError);
  EXPECT_EQ(InstallUserDriver("NINECHARS", Present), kGrError);
  EXPECT_EQ(InstallUserDriver("CGA", Present), kGrError);  // built in
  EXPECT_EQ(InstallUserDriver("EIGHTCHR", Present), 13);
  EXPECT_EQ(InstallUserDriver("LAST", Present), 14);
  // Ten entries, six built in: room for four.
  EXPECT_EQ(InstallUserDriver("ONEMORE", Present), kGrError);
  // The refused install must not have raised the count past 10.
  EXPECT_EQ(Graphics.DriverCount, kMaxGraphDrivers);
}

TEST_F(GraphicsTest, RegisterFindsTheDriverByTheNameInTheImage) {
  // Static storage matters here: the table keeps only a span, which must not outlive the bytes it
  // refers to.
  static constexpr auto kImage = MakeDriverImage<2>("TESTDRV", {"A mode", "B mode"});
  EXPECT_EQ(RegisterDriverImage(kImage), kGrError);  // name not installed yet
  ASSERT_EQ(InstallUserDriver("OTHER", Present), 11);
  ASSERT_EQ(InstallUserDriver("TESTDRV", Present), 12);
  // TESTDRV sits at index 7, so its number is 11 + 7 - 6 = 12, although it is the first image
  // registered.
  EXPECT_EQ(RegisterDriverImage(kImage), 12);
  EXPECT_EQ(Graphics.Drivers[kBuiltInGraphDrivers + 1].Image.data(), kImage.data());
  EXPECT_TRUE(Graphics.Drivers[kBuiltInGraphDrivers].Image.empty());

  std::vector<std::uint8_t> broken(kImage.begin(), kImage.end());
  // Spoiling the mark makes the read fail before any name lookup, hence kGrInvalidDriver and not
  // kGrError, even though TESTDRV is installed.
  broken[0] = 'X';
  EXPECT_EQ(RegisterDriverImage(broken), kGrInvalidDriver);
  EXPECT_EQ(RegisterDriverImage({}), kGrInvalidDriver);
}

TEST_F(GraphicsTest, DetectionReportsOnlyBuiltInAdapters) {
  // 99 is never a result, so both outputs must really be written, the mode included.
  std::int16_t driver = 99, mode = 99;
  DetectGraph(driver, mode);
  EXPECT_EQ(driver, kGrNotDetected);
  EXPECT_EQ(mode, 0);

  // User drivers whose routines would answer "present" are never asked.
  InstallUserDriver("RC50HZ", Present);
  DetectGraph(driver, mode);
  EXPECT_EQ(driver, kGrNotDetected);

  SetDetectedAdapterForTesting(kVga, kVgaHi);
  DetectGraph(driver, mode);
  EXPECT_EQ(driver, kVga);
  EXPECT_EQ(mode, kVgaHi);

  // This also has to clear the VGA adapter set just above, not leave it in place.
  SetDetectedAdapterForTesting(11, 0);  // not a built-in adapter
  DetectGraph(driver, mode);
  EXPECT_EQ(driver, kGrNotDetected);
  EXPECT_EQ(mode, 0);
}

TEST(DriverImage, LayoutBytes) {
  // One mode gives 15 + 24 = 39 bytes, with the mode's length byte at offset 15.
  static constexpr auto kImage = MakeDriverImage<1>("AB", {"M"});
  const std::vector<std::uint8_t> expected = {
      'V', 'G', 'D', 'R', 1,              // mark, version
      2,   'A', 'B', 0,   0, 0, 0, 0, 0,  // name
      1,                                  // mode count
      1,   'M', 0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  };
  EXPECT_EQ(std::vector<std::uint8_t>(kImage.begin(), kImage.end()), expected);
  DriverImageInfo info;
  ASSERT_TRUE(ReadDriverImage(kImage, info));
  EXPECT_EQ(info.Name, "AB");
  EXPECT_EQ(info.ModeNames, std::vector<std::string>{"M"});
}

TEST(DriverImage, RejectsEveryTruncationAndBrokenField) {
  static constexpr auto kImage = MakeDriverImage<2>("RC50HZ", {"560 X 256 mode", "280 X 256 mode"});
  const std::vector<std::uint8_t> good(kImage.begin(), kImage.end());
  DriverImageInfo info;
  ASSERT_TRUE(ReadDriverImage(good, info));
  // The whole image has 15 + 2 * 24 = 63 bytes. Lengths 0 to 14 fail the header size check; 15 to
  // 62 fail the exact size check, because byte 14 still promises two modes.
  for (std::size_t n = 0; n < good.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(ReadDriverImage(std::span(good.data(), n), info));
  }
  std::vector<std::uint8_t> longer = good;
  // The size must match exactly, so even one trailing zero byte is refused.
  longer.push_back(0);
  EXPECT_FALSE(ReadDriverImage(longer, info));

  // Each case breaks one byte. Offset 39 is 15 + 24, the length byte of the second mode name; a
  // mode count of 3 would need 87 bytes.
  static constexpr struct {
    std::size_t at;
    std::uint8_t value;
  } kBreaks[] = {
      {3, 'X'},   // mark
      {4, 2},     // version
      {5, 0},     // empty name
      {5, 9},     // name longer than its field
      {14, 0},    // no modes
      {14, 3},    // more modes than the image holds
      {15, 24},   // first mode name longer than its field
      {39, 200},  // second mode name likewise
  };
  for (const auto& b : kBreaks) {
    SCOPED_TRACE(b.at);
    // A new copy for each case keeps earlier breaks from causing the failure.
    std::vector<std::uint8_t> broken = good;
    broken[b.at] = b.value;
    // Only the result is tested, since a failed read may leave info partly filled, as with the bad
    // second mode name.
    EXPECT_FALSE(ReadDriverImage(broken, info));
  }
}

}  // namespace
}  // namespace vamro
