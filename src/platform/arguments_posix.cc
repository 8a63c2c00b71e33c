#include "platform/arguments.h"

#include "util/charset.h"
#include "util/system_names.h"

namespace vamro {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(Utf8ToCp865(argv[i], '?'));
  return args;
}

std::vector<std::string> ExactProgramArguments(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(NameFromSystem(argv[i]));
  return args;
}

// The shell has expanded the operand's wildcards; what is left is a name.
OperandNames ExpandOperand(const std::string& operand) { return {0, {operand}}; }

}  // namespace vamro
