// vamrokonv: converts ASCII tables and VamroI models into the forms VamroII reads, and back.
#include "platform/arguments.h"
#include "shell/main_menu.h"

int main(int argc, char** argv) {
  // Inside the program every text is code page 865, the parameters too.
  return vamro::RunProgram(vamro::ProgramArguments(argc, argv));
}
