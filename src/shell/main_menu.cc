#include "shell/main_menu.h"

#include <cstdint>
#include <new>

#include "console/console.h"
#include "platform/runtime.h"
#include "platform/terminal.h"
#include "settings/graphics.h"
#include "settings/settings.h"
#include "shell/dialog_texts.h"
#include "shell/model_dialog.h"
#include "shell/table_dialog.h"
#include "util/strings.h"

namespace vamro {
namespace {

constexpr ScreenText kMainMenu[] = {
    {10, 4, kMainMenuHeading}, {10, 7, kMainMenuTables},  {10, 9, kMainMenuModels},
    {10, 11, kMenuStop},       {11, 14, kMainMenuPrompt},
};

// The choices of the main menu. Any other key ends the program.
struct MenuChoice {
  std::uint8_t key;
  void (*run)();
};
constexpr MenuChoice kMainMenuChoices[] = {
    {'1', RunTableConversion},  // never returns: its own "3 : Stop." ends the program
    {'2', ConvertModels},
};

}  // namespace

void MainMenu() {
  ClearScreen();
  WriteScreenTexts(kMainMenu);
  const std::uint8_t menu_key = GetKey();
  Write(static_cast<char>(menu_key));
  Write("\r\r");
  WriteLn();
  for (const MenuChoice& choice : kMainMenuChoices) {
    if (choice.key == menu_key) {
      choice.run();
      return;
    }
  }
}

int RunProgram(const std::vector<std::string>& args) {
  int exit_code = 0;
  try {
    // 1. Run-time support: the break handling first, so that no break finds the system's
    // own handling in place, then the standard streams.
    InstallBreakHandlers();
    InitStdio();
    // 2. Console. 3. Graphics library. 4. Settings. The utilities keep no state and need no
    // start.
    InitConsole();
    InitGraphics();
    InitSettings(args);
    MainMenu();
  } catch (const ProgramStop& stop) {
    WriteStopReport(stop);
    exit_code = stop.exit_code;
  } catch (const std::bad_alloc&) {
    // Memory ran out: a run-time error like any other, with its report.
    try {
      RunError(kErrHeapOverflow);
    } catch (const ProgramStop& stop) {
      WriteStopReport(stop);
      exit_code = stop.exit_code;
    }
  } catch (...) {
    // Nothing else is thrown by the program; should it happen, the terminal is still put back.
    StdoutFlushQuiet();
    RestoreTerminal();
    throw;
  }
  // Output still buffered is written out; after an orderly stop a failure to write it is a
  // run-time error like any other, not a success.
  if (exit_code == 0) {
    try {
      StdoutFlush();
    } catch (const ProgramStop& stop) {
      WriteStopReport(stop);
      exit_code = stop.exit_code;
    }
  }
  StdoutFlushQuiet();
  RestoreTerminal();
  RestoreBreakHandlers();
  return exit_code;
}

}  // namespace vamro
