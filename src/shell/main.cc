// vamrokonv: converts ASCII tables and VamroI models into the forms VamroII reads, and back.
#include "platform/arguments.h"
#include "platform/runtime.h"
#include "shell/command_line.h"
#include "shell/main_menu.h"

int main(int argc, char** argv) {
  vamro::InstallBreakHandlers();  // before anything else: a break is never a kill
  // Inside the program every text is code page 865, the parameters too.
  const auto args = vamro::ProgramArguments(argc, argv);
  // The interactive program takes no parameter, or names (the first names its settings file);
  // a parameter beginning with "-" asks for the command line (WantsCommandLine).
  if (vamro::WantsCommandLine(args))
    return vamro::RunCommandLine(args, vamro::ExactProgramArguments(argc, argv));
  return vamro::RunProgram(args);
}
