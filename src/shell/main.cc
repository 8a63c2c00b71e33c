// vamrokonv: converts ASCII tables and VamroI models into the forms VamroII reads, and back.
#include <string>
#include <vector>

#include "util/charset.h"
#include "platform/runtime.h"
#include "shell/main_menu.h"

int main(int argc, char** argv) {
  vamro::InstallBreakHandlers();  // before anything else: a break is never a kill
  // Parameters arrive as UTF-8; inside the program every text is code page 865. A character
  // that code page 865 lacks becomes "?", which no DOS name holds, so such a name can never
  // open some other file.
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(vamro::Utf8ToCp865(argv[i], '?'));
  return vamro::RunProgram(args);
}
