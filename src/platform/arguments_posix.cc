/*
 * Turns argv into name text and asks the file system how a name is spelled and whether it stands
 * among devices or processes; operands pass through unexpanded, and no state is kept between
 * calls.
 */
#include "platform/arguments.h"

#include <cstdlib>

#include "platform/files.h"
#include "util/charset.h"
#include "util/file_names.h"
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

std::string ExistingSpelling(std::string_view name) {
  const std::string resolved = ResolveName(name);
  const std::string_view spelled = LastComponent(resolved);
  const std::string_view dir = DirPart(name);
  if (!HasExactPart(dir)) return std::string(dir) + NameFromSystem(spelled);
  return NameFromSystem(SystemBytesOf(dir) + std::string(spelled));
}

bool NamesAStream(std::string_view name) {
  // The directory the entry stands in, its links followed (/dev/fd is /proc/self/fd).
  std::string dir(DirPart(ResolveName(name)));
  // A bare name has no directory part, and realpath fails on an empty path.
  if (dir.empty()) dir = ".";
  char* real = ::realpath(dir.c_str(), nullptr);
  if (real == nullptr) return false;
  const std::string_view found(real);
  // /dev must match exactly, so a file in /dev/shm is no stream; /proc/self/fd resolves to
  // something like /proc/1234/fd and matches by its prefix.
  const bool stream = found == "/dev" || found == "/proc" || found.starts_with("/proc/");
  // found points into real, so the comparisons come before the free.
  std::free(real);
  return stream;
}

// The shell has expanded the operand's wildcards; what is left is a name.
OperandNames ExpandOperand(const std::string& operand) { return {0, {operand}}; }

}  // namespace vamro
