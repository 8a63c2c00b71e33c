/*
 * Owns the global settings record and fills it at start-up. Both entry points set the
 * machine-dependent values and the defaults first, then apply the settings file, and compute the
 * VGA values last, because the file may change the driver and mode.
 */
#include "settings/settings.h"

#include "console/console.h"
#include "settings/display_drivers.h"
#include "settings/graphics.h"
#include "settings/settings_file.h"

namespace vamro {

SettingsRecord Settings;

// Leaves RcMachine, the two machine values and VgaHighValues alone, so it can run after the
// machine has been identified.
void SetSettingsDefaults() {
  Settings.PrinterType = 0;
  Settings.GraphPattern = false;
  for (std::int16_t n = 1; n <= 9; ++n) Settings.GraphColor[static_cast<std::size_t>(n)] = n;
  Settings.PenColor = 15;
  Settings.EditingColor = 9;
  Settings.BackColor = 0;
  Settings.ExtComper = true;
  Settings.ModelDir = "MODELS";
  Settings.Editor.clear();
  Settings.ArrayFile = "VAMROII";
  Settings.ArrFileExt = "TAB";
  Settings.ArrDefExt = "DEF";
  Settings.IntegrationFlags = 0;
  Settings.GraphDriver = 0;
  Settings.GraphMode = 0;
}

namespace {

void InitSettingsBeforeFile() {
  SetGraphBufSize(256);
  // Must be set before the file is read, since a GRAPHICS line is skipped when it is true.
  Settings.RcMachine = Console.MachineKind != 0;
  Settings.MachineValueA = Settings.RcMachine ? 10 : 9;
  Settings.MachineValueB = Settings.RcMachine ? 7 : 8;
  RegisterDisplayDrivers();
  SetSettingsDefaults();
}

}  // namespace

void InitSettings(const std::vector<std::string>& args) {
  InitSettingsBeforeFile();
  ReadSettingsFile(args);
  SetVgaHighValues();
}

int InitSettingsFromFile(std::string_view name, bool required) {
  InitSettingsBeforeFile();
  const int code = ApplySettingsFile(name);
  SetVgaHighValues();
  return required ? code : 0;
}

}  // namespace vamro
