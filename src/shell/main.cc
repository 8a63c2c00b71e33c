// vamrokonv: converts ASCII tables and VamroI models into the forms VamroII reads, and back.
#include <string>
#include <vector>

#include "shell/main_menu.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return vamro::RunProgram(args);
}
