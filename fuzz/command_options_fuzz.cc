// Fuzz target: the option parser on any parameters (the input split at NUL bytes). It never
// fails but with a usage error; an accepted conversion has its command and at least one
// operand, and the same parameters parse again to the same options.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "shell/command_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vamro;
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  const ParsedCommandLine p = ParseCommandLine(args);
  if (!p.ok) {
    FUZZ_CHECK(!p.error.empty());
    return 0;
  }
  const Command c = p.options.command;
  FUZZ_CHECK(c != Command::kNone);
  if (c != Command::kHelp && c != Command::kVersion && c != Command::kCompletion) {
    FUZZ_CHECK(!p.options.files.empty());
  }
  FUZZ_CHECK(ParseCommandLine(args).options == p.options);
  return 0;
}
