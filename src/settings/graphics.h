// The small graphics library of our own: it draws nothing. It keeps a buffer size, a driver
// table with user drivers installed by name with a detection routine, registration of driver
// images held in memory, and a hardware detection that finds no adapter on a text terminal.
#ifndef VAMRO_SETTINGS_GRAPHICS_H_
#define VAMRO_SETTINGS_GRAPHICS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vamro {

// Result codes of the library.
inline constexpr std::int16_t kGrOk = 0;
inline constexpr std::int16_t kGrNotDetected = -2;    // no graphics hardware found
inline constexpr std::int16_t kGrInvalidDriver = -4;  // not a driver image
inline constexpr std::int16_t kGrError = -11;         // general error (table full, unknown name)

// Driver numbers of the built-in adapters (detection reports only these).
inline constexpr std::int16_t kCga = 1;
inline constexpr std::int16_t kMcga = 2;
inline constexpr std::int16_t kEga = 3;
inline constexpr std::int16_t kEga64 = 4;
inline constexpr std::int16_t kEgaMono = 5;
inline constexpr std::int16_t kIbm8514 = 6;
inline constexpr std::int16_t kHercMono = 7;
inline constexpr std::int16_t kAtt400 = 8;
inline constexpr std::int16_t kVga = 9;
inline constexpr std::int16_t kPc3270 = 10;
inline constexpr std::int16_t kVgaHi = 2;  // the highest VGA mode

inline constexpr std::uint16_t kDefaultGraphBufSize = 4096;
inline constexpr std::uint16_t kMinGraphBufSize = 256;

// The driver table: 10 entries, the first 6 built in. Installed user drivers take the free
// entries and are numbered from 11 in the order of installation.
inline constexpr std::size_t kMaxGraphDrivers = 10;
inline constexpr std::size_t kBuiltInGraphDrivers = 6;
inline constexpr std::int16_t kFirstUserDriver = 11;
inline constexpr std::size_t kMaxDriverName = 8;

// A detection routine of a user driver: a mode number (0 and up) when its hardware is
// present, kGrError when it is not.
using GraphDetectRoutine = std::int16_t (*)();

struct GraphDriverEntry {
  std::string Name;                     // upper case, 1..8 characters
  GraphDetectRoutine Detect = nullptr;  // user drivers only
  std::span<const std::uint8_t> Image;  // the registered image; empty until registered
};

// The library's whole state.
struct GraphicsState {
  std::uint16_t BufferSize = kDefaultGraphBufSize;
  bool Active = false;  // graphics output started; this program never starts it
  std::array<GraphDriverEntry, kMaxGraphDrivers> Drivers;
  std::size_t DriverCount = 0;
};

extern GraphicsState Graphics;

// Start-up step 3: the library initialises its own tables (buffer size 4096, the six built-in
// drivers, graphics not active).
void InitGraphics();

// Sets the buffer size. Sizes under 256, and any change while graphics is active, are refused
// silently (the size stays).
void SetGraphBufSize(std::uint16_t size);

// Installs a user driver by name (compared in upper case) with its detection routine. Returns
// its driver number (from 11), or kGrError when the name is empty, longer than 8 characters
// or the table is full. Installing a name again replaces its detection routine and returns
// the number it already has.
std::int16_t InstallUserDriver(std::string_view name, GraphDetectRoutine detect);

// Registers a driver image held in memory; the library finds the driver by the name inside the
// image, so that name must be installed (or built in). The image must stay alive while the
// library uses it. Returns the driver number (0 for a built-in driver, which serves several
// adapters), kGrInvalidDriver when the bytes are not a driver image, or kGrError when no driver
// of that name is known.
std::int16_t RegisterDriverImage(std::span<const std::uint8_t> image);

// Hardware detection: tests the built-in adapters only and never runs a user driver's
// detection routine. Sets `driver` to the adapter found (1..10) and `mode` to its highest mode,
// or `driver` to kGrNotDetected and `mode` to 0 when there is none (always on a text
// terminal unless a test says otherwise).
void DetectGraph(std::int16_t& driver, std::int16_t& mode);

// Test seam: makes detection report this adapter (1..10) and mode; any other driver number
// restores "nothing found".
void SetDetectedAdapterForTesting(std::int16_t driver, std::int16_t mode);

// The driver image format, in memory, byte by byte:
//   bytes 0..3   the mark "VGDR"
//   byte  4      the format version, 1
//   bytes 5..13  the driver name: a length byte (1..8), then 8 bytes (unused ones 0)
//   byte  14     the number of modes, 1..kMaxDriverImageModes
//   then for each mode its name: a length byte (0..23), then 23 bytes (unused ones 0)
inline constexpr std::size_t kDriverImageHeaderSize = 15;
inline constexpr std::size_t kModeNameCapacity = 23;
inline constexpr std::size_t kModeNameFieldSize = kModeNameCapacity + 1;
inline constexpr std::size_t kMaxDriverImageModes = 16;
inline constexpr std::uint8_t kDriverImageVersion = 1;

constexpr std::size_t DriverImageSize(std::size_t modes) {
  return kDriverImageHeaderSize + modes * kModeNameFieldSize;
}

// Builds an image at compile time. Names longer than their capacity are a compile error.
template <std::size_t Modes>
consteval std::array<std::uint8_t, DriverImageSize(Modes)> MakeDriverImage(
    std::string_view name, const std::array<std::string_view, Modes>& mode_names) {
  static_assert(Modes >= 1 && Modes <= kMaxDriverImageModes);
  if (name.empty() || name.size() > kMaxDriverName) throw "driver name must be 1..8 characters";
  std::array<std::uint8_t, DriverImageSize(Modes)> image{};
  image[0] = 'V';
  image[1] = 'G';
  image[2] = 'D';
  image[3] = 'R';
  image[4] = kDriverImageVersion;
  image[5] = static_cast<std::uint8_t>(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) image[6 + i] = static_cast<std::uint8_t>(name[i]);
  image[14] = static_cast<std::uint8_t>(Modes);
  for (std::size_t m = 0; m < Modes; ++m) {
    const std::string_view mode = mode_names[m];
    if (mode.size() > kModeNameCapacity) throw "mode name longer than 23 characters";
    const std::size_t at = kDriverImageHeaderSize + m * kModeNameFieldSize;
    image[at] = static_cast<std::uint8_t>(mode.size());
    for (std::size_t i = 0; i < mode.size(); ++i)
      image[at + 1 + i] = static_cast<std::uint8_t>(mode[i]);
  }
  return image;
}

struct DriverImageInfo {
  std::string Name;
  std::vector<std::string> ModeNames;
};

// Reads an image. Returns false (with `info` perhaps partly filled) when the bytes are not a whole,
// well-formed image of this format.
bool ReadDriverImage(std::span<const std::uint8_t> image, DriverImageInfo& info);

}  // namespace vamro

#endif  // VAMRO_SETTINGS_GRAPHICS_H_
