#include "settings/graphics.h"

#include "util/strings.h"

namespace vamro {

GraphicsState Graphics;

namespace {

// The built-in drivers, each serving one or more of the adapters 1..10.
constexpr std::string_view kBuiltInDriverNames[kBuiltInGraphDrivers] = {"CGA", "EGAVGA", "HERC",
                                                                        "ATT", "PC3270", "IBM8514"};

// What the hardware probe finds. A text terminal has no graphics adapter.
struct DetectedAdapter {
  std::int16_t driver = kGrNotDetected;
  std::int16_t mode = 0;
};
DetectedAdapter detected_adapter;

bool IsAdapter(std::int16_t driver) { return driver >= kCga && driver <= kPc3270; }

// The driver number of table entry `index`: built-in entries have none of their own (they are
// reached through the adapter numbers), user entries count from 11.
std::int16_t UserDriverNumber(std::size_t index) {
  return static_cast<std::int16_t>(kFirstUserDriver + static_cast<int>(index) -
                                   static_cast<int>(kBuiltInGraphDrivers));
}

// The entry with that name, or DriverCount when there is none.
std::size_t FindDriver(std::string_view upper_name) {
  for (std::size_t i = 0; i < Graphics.DriverCount; ++i)
    if (Graphics.Drivers[i].Name == upper_name) return i;
  return Graphics.DriverCount;
}

}  // namespace

void InitGraphics() {
  Graphics = GraphicsState{};
  for (std::string_view name : kBuiltInDriverNames)
    Graphics.Drivers[Graphics.DriverCount++].Name = std::string(name);
}

void SetGraphBufSize(std::uint16_t size) {
  if (size < kMinGraphBufSize || Graphics.Active) return;
  Graphics.BufferSize = size;
}

std::int16_t InstallUserDriver(std::string_view name, GraphDetectRoutine detect) {
  if (name.empty() || name.size() > kMaxDriverName) return kGrError;
  const std::string upper = NatUpperString(name);
  std::size_t index = FindDriver(upper);
  if (index < kBuiltInGraphDrivers) return kGrError;  // a built-in driver cannot be replaced
  if (index == Graphics.DriverCount) {
    if (Graphics.DriverCount == kMaxGraphDrivers) return kGrError;
    ++Graphics.DriverCount;
    Graphics.Drivers[index].Name = upper;
  }
  Graphics.Drivers[index].Detect = detect;
  return UserDriverNumber(index);
}

std::int16_t RegisterDriverImage(std::span<const std::uint8_t> image) {
  DriverImageInfo info;
  if (!ReadDriverImage(image, info)) return kGrInvalidDriver;
  const std::size_t index = FindDriver(NatUpperString(info.Name));
  if (index == Graphics.DriverCount) return kGrError;
  Graphics.Drivers[index].Image = image;
  // A built-in driver serves several adapters and has no number of its own; its image is
  // used for all of them.
  return index < kBuiltInGraphDrivers ? kGrOk : UserDriverNumber(index);
}

void DetectGraph(std::int16_t& driver, std::int16_t& mode) {
  driver = detected_adapter.driver;
  mode = detected_adapter.mode;
}

void SetDetectedAdapterForTesting(std::int16_t driver, std::int16_t mode) {
  detected_adapter = IsAdapter(driver) ? DetectedAdapter{driver, mode} : DetectedAdapter{};
}

bool ReadDriverImage(std::span<const std::uint8_t> image, DriverImageInfo& info) {
  if (image.size() < kDriverImageHeaderSize) return false;
  if (image[0] != 'V' || image[1] != 'G' || image[2] != 'D' || image[3] != 'R') return false;
  if (image[4] != kDriverImageVersion) return false;
  const std::size_t name_length = image[5];
  if (name_length < 1 || name_length > kMaxDriverName) return false;
  const std::size_t modes = image[14];
  if (modes < 1 || modes > kMaxDriverImageModes) return false;
  if (image.size() != DriverImageSize(modes)) return false;

  info.Name.assign(reinterpret_cast<const char*>(&image[6]), name_length);
  info.ModeNames.clear();
  for (std::size_t m = 0; m < modes; ++m) {
    const std::size_t at = kDriverImageHeaderSize + m * kModeNameFieldSize;
    const std::size_t length = image[at];
    if (length > kModeNameCapacity) return false;
    info.ModeNames.emplace_back(reinterpret_cast<const char*>(&image[at + 1]), length);
  }
  return true;
}

}  // namespace vamro
