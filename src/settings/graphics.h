// The small graphics library of our own: it draws nothing. It keeps a buffer size, a driver
// table with user drivers installed by name with a detection routine, registration of driver
// images held in memory, and a hardware detection that finds no adapter on a text terminal.
#ifndef VAMRO_SETTINGS_GRAPHICS_H_
#define VAMRO_SETTINGS_GRAPHICS_H_

#include <cstdint>

namespace vamro {

// Start-up step 3: the library initialises its own tables.
void InitGraphics();

}  // namespace vamro

#endif  // VAMRO_SETTINGS_GRAPHICS_H_
