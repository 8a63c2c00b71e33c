// The product family's settings record, its defaults and the settings file reader.
#ifndef VAMRO_SETTINGS_SETTINGS_H_
#define VAMRO_SETTINGS_SETTINGS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vamro {

// Capacities of the text fields.
inline constexpr std::size_t kModelDirCapacity = 255;
inline constexpr std::size_t kEditorCapacity = 8;
inline constexpr std::size_t kArrayFileCapacity = 8;
inline constexpr std::size_t kExtCapacity = 3;

struct SettingsRecord {
  std::uint8_t PrinterType = 0;
  bool RcMachine = false;
  std::int16_t PenColor = 15;
  std::int16_t EditingColor = 9;
  std::int16_t BackColor = 0;
  std::array<std::int16_t, 10> GraphColor{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};  // [1..9] used
  bool GraphPattern = false;
  bool ExtComper = true;
  std::string ModelDir = "MODELS";    // capacity 255
  std::string Editor;                 // capacity 8
  std::string ArrayFile = "VAMROII";  // capacity 8
  std::string ArrFileExt = "TAB";     // capacity 3
  std::string ArrDefExt = "DEF";      // capacity 3
  std::int16_t GraphDriver = 0;
  std::int16_t GraphMode = 0;
  std::array<std::int16_t, 4> VgaHighValues{};  // [1..3] used
  std::int16_t MachineValueA = 9;
  std::int16_t MachineValueB = 8;
  std::uint8_t IntegrationFlags = 0;

  bool operator==(const SettingsRecord&) const = default;
};

// The one global settings record, filled once at start.
extern SettingsRecord Settings;

// Start-up step 4. `args` are the program parameters (without the program name). In order:
// graphics buffer size 256; RcMachine, MachineValueA and MachineValueB from the machine kind;
// the two display drivers; the defaults; the settings file; VgaHighValues. Stops the program
// (exit code 0, after a message) when a settings file named by a parameter cannot be opened.
void InitSettings(const std::vector<std::string>& args);

// Start-up step 4 without a screen (the command line): as InitSettings, with the settings file
// `name`. Returns 0, or, when `required`, the error number of a file that cannot be opened
// (the defaults then stand); a missing file that is not required leaves the defaults quietly.
// Nothing is written and the program is never stopped.
int InitSettingsFromFile(std::string_view name, bool required);

// The defaults of every field that the settings file can set (GraphDriver and GraphMode 0).
void SetSettingsDefaults();

}  // namespace vamro

#endif  // VAMRO_SETTINGS_SETTINGS_H_
