#include "tables/table_menu.h"

#include <cstdint>
#include <string>

#include "platform/runtime.h"
#include "settings/settings.h"
#include "console/console.h"
#include "tables/ascii_to_table.h"
#include "tables/table_files.h"
#include "tables/table_to_ascii.h"

namespace vamro {
namespace {

constexpr ScreenText kTableMenu[] = {
    {5, 5, "Konvertering mellem ASCII og VamroII tabel-filer."},
    {8, 10, "1 : ASCII til VamroII."},
    {8, 12, "2 : VamroII til ASCII."},
    {8, 14, "3 : Stop."},
    {6, 17, "Tast valg : "},
};

struct TableChoice {
  TableDirection direction;
  std::string file_name;
};

// The submenu: a direction and a file name, or the stop on "3".
TableChoice AskTableChoice() {
  ClearScreen();
  WriteScreenTexts(kTableMenu);
  // An extended key is one key: its scan code (Alt+N gives 49, the code of "1") is not a
  // choice.
  std::uint8_t key;
  do {
    key = GetWholeKey();
  } while (key != '1' && key != '2' && key != '3');
  Write(static_cast<char>(key));
  if (key == '3') {
    ClearScreen();
    Halt(0);
  }
  MoveCursor(4, 21);
  Write("Indtast filnavn : ");
  const TableDirection direction =
      key == '1' ? TableDirection::kAsciiToTable : TableDirection::kTableToAscii;
  return {direction, ReadLine()};
}

void ConvertTable(const TableChoice& choice) {
  // The extensions are taken afresh on every pass: a typed one lasts for this pass only.
  const TableFiles files =
      NameTableFiles(choice.direction, choice.file_name, Settings.ArrFileExt, Settings.ArrDefExt);
  ClearScreen();
  MoveCursor(1, 3);
  if (choice.direction == TableDirection::kAsciiToTable) {
    ConvertAsciiToTable(files);
  } else {
    ConvertTableToAscii(files);
  }
}

}  // namespace

void RunTableConversion() {
  for (;;) ConvertTable(AskTableChoice());
}

}  // namespace vamro
