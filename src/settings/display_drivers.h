// The two display drivers of the RC machines and the graphics values derived from the
// graphics choice.
#ifndef VAMRO_SETTINGS_DISPLAY_DRIVERS_H_
#define VAMRO_SETTINGS_DISPLAY_DRIVERS_H_

#include <cstdint>
#include <span>

namespace vamro {

// Driver images held in memory for the whole run: RC50HZ for the RC screen of machine kind 1
// (modes "560 X 256 mode", "280 X 256 mode"), RC60HZ for machine kind 2 ("720 X 350 mode",
// "360 X 350 mode").
std::span<const std::uint8_t> Rc50HzDriverImage();
std::span<const std::uint8_t> Rc60HzDriverImage();

// Detection routines of the two drivers: 0 (present, mode 0) on their own machine kind,
// else -11 (not present).
std::int16_t DetectRc50Hz();
std::int16_t DetectRc60Hz();

// Installs both drivers by name with their detection routines, registering each image right
// after its name. Each result goes into Settings.GraphDriver, which ends as 0; nothing is
// tested.
void RegisterDisplayDrivers();

// VgaHighValues := 10, 10, 15 when the graphics choice is VGA in its highest mode, else 0, 0, 0.
void SetVgaHighValues();

}  // namespace vamro

#endif  // VAMRO_SETTINGS_DISPLAY_DRIVERS_H_
