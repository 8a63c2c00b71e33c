/*
 * Builds both driver images at compile time, ties each to a machine kind through its detection
 * routine, and derives three values from the chosen driver and mode.
 */
#include "settings/display_drivers.h"

#include "console/console.h"
#include "settings/graphics.h"
#include "settings/settings.h"

namespace vamro {
namespace {

constexpr auto kRc50HzImage = MakeDriverImage<2>("RC50HZ", {"560 X 256 mode", "280 X 256 mode"});
constexpr auto kRc60HzImage = MakeDriverImage<2>("RC60HZ", {"720 X 350 mode", "360 X 350 mode"});

}  // namespace

std::span<const std::uint8_t> Rc50HzDriverImage() { return kRc50HzImage; }
std::span<const std::uint8_t> Rc60HzDriverImage() { return kRc60HzImage; }

std::int16_t DetectRc50Hz() { return Console.MachineKind == 1 ? kGrOk : kGrError; }
std::int16_t DetectRc60Hz() { return Console.MachineKind == 2 ? kGrOk : kGrError; }

void RegisterDisplayDrivers() {
  // Name before image: RegisterDriverImage looks up the name stored in the image and returns
  // kGrError without keeping the image if no entry has it.
  Settings.GraphDriver = InstallUserDriver("RC50HZ", DetectRc50Hz);
  Settings.GraphDriver = RegisterDriverImage(Rc50HzDriverImage());
  Settings.GraphDriver = InstallUserDriver("RC60HZ", DetectRc60Hz);
  Settings.GraphDriver = RegisterDriverImage(Rc60HzDriverImage());
  // On a freshly initialised table the last registration leaves 12 here.
  Settings.GraphDriver = 0;
}

void SetVgaHighValues() {
  const bool vga_high = Settings.GraphDriver == kVga && Settings.GraphMode == kVgaHi;
  const std::int16_t a = vga_high ? 10 : 0;
  // Element 0 is left untouched.
  Settings.VgaHighValues[1] = a;
  Settings.VgaHighValues[2] = a;
  Settings.VgaHighValues[3] = vga_high ? 15 : 0;
}

}  // namespace vamro
