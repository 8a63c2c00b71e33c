// vamrokonv: converts ASCII tables and VamroI models into the forms VamroII reads, and back.
#include "platform/arguments.h"
#include "platform/runtime.h"
#include "shell/command_line.h"
#include "shell/main_menu.h"

int main(int argc, char** argv) {
  vamro::InstallBreakHandlers();  // before anything else: a break is never a kill
  // Inside the program every text is code page 865, the parameters too.
  const auto args = vamro::ProgramArguments(argc, argv);
  // Options ("--to-table", ...) select the command line; without them the program is the
  // interactive one, whose first parameter names the settings file.
  if (vamro::WantsCommandLine(args))
    return vamro::RunCommandLine(args, vamro::ExactProgramArguments(argc, argv));
  return vamro::RunProgram(args);
}
