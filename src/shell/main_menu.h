// The main menu: shown once, one key, dispatch.
#ifndef VAMRO_SHELL_MAIN_MENU_H_
#define VAMRO_SHELL_MAIN_MENU_H_

#include <string>
#include <vector>

namespace vamro {

void MainMenu();

// The whole program: start-up in its fixed order, the main menu, the stop. Returns the exit
// code.
int RunProgram(const std::vector<std::string>& args);

}  // namespace vamro

#endif  // VAMRO_SHELL_MAIN_MENU_H_
