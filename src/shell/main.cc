// vamrokonv: converts ASCII tables and VamroI models into the forms VamroII reads, and back.
#include "platform/arguments.h"
#include "platform/runtime.h"
#include "shell/main_menu.h"

int main(int argc, char** argv) {
  vamro::InstallBreakHandlers();  // before anything else: a break is never a kill
  // Inside the program every text is code page 865, the parameters too.
  return vamro::RunProgram(vamro::ProgramArguments(argc, argv));
}
