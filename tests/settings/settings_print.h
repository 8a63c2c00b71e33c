// Test output for the settings record: failure messages show every field.
#ifndef VAMRO_TESTS_SETTINGS_SETTINGS_PRINT_H_
#define VAMRO_TESTS_SETTINGS_SETTINGS_PRINT_H_

#include <ostream>

#include "settings/settings.h"

namespace vamro {

// Writes a settings record as one line of names and values for GoogleTest, which finds this
// overload by argument-dependent lookup and so needs it in the namespace of the record. The two
// int conversions make small integer fields print as numbers, not characters, and the guillemets
// make empty strings and stray blanks visible.
inline void PrintTo(const SettingsRecord& s, std::ostream* os) {
  *os << "{PrinterType " << int{s.PrinterType} << ", RcMachine " << s.RcMachine << ", PenColor "
      << s.PenColor << ", EditingColor " << s.EditingColor << ", BackColor " << s.BackColor
      << ", GraphColor";
  // Printed from index 1 to 9, without element 0.
  for (int n = 1; n <= 9; ++n) *os << ' ' << s.GraphColor[static_cast<std::size_t>(n)];
  *os << ", GraphPattern " << s.GraphPattern << ", ExtComper " << s.ExtComper << ", ModelDir «"
      << s.ModelDir << "», Editor «" << s.Editor << "», ArrayFile «" << s.ArrayFile
      << "», ArrFileExt «" << s.ArrFileExt << "», ArrDefExt «" << s.ArrDefExt << "», GraphDriver "
      << s.GraphDriver << ", GraphMode " << s.GraphMode << ", VgaHighValues " << s.VgaHighValues[1]
      << ' ' << s.VgaHighValues[2] << ' ' << s.VgaHighValues[3] << ", MachineValueA "
      << s.MachineValueA << ", MachineValueB " << s.MachineValueB << ", IntegrationFlags "
      << int{s.IntegrationFlags} << "}";
}

}  // namespace vamro

#endif  // VAMRO_TESTS_SETTINGS_SETTINGS_PRINT_H_
