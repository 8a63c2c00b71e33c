// The parts of the file layer that are the same on every system.
#include "platform/files.h"

#include "platform/runtime.h"
#include "util/strings.h"

namespace vamro {
namespace {

bool MatchPart(std::string_view pattern, std::string_view name) {
  std::size_t j = 0;
  for (const char p : pattern) {
    if (p == '*') return true;
    if (p == '?') {
      if (j < name.size()) ++j;  // else it matches the end of the part
      continue;
    }
    if (j >= name.size() || NatUpCase(p) != NatUpCase(name[j])) return false;
    ++j;
  }
  return j == name.size();
}

void SplitAtLastDot(std::string_view s, std::string_view& base, std::string_view& ext) {
  const std::size_t dot = s.rfind('.');
  if (dot == std::string_view::npos) {
    base = s;
    ext = {};
  } else {
    base = s.substr(0, dot);
    ext = s.substr(dot + 1);
  }
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  std::string_view pattern_base, pattern_ext, name_base, name_ext;
  SplitAtLastDot(pattern, pattern_base, pattern_ext);
  SplitAtLastDot(name, name_base, name_ext);
  return MatchPart(pattern_base, name_base) && MatchPart(pattern_ext, name_ext);
}

void ChangeDir(std::string_view path) {
  std::string_view target = path;
  const bool drive_root = path.size() == 3 && path[1] == ':';
  if (!path.empty() && path.back() == '\\' && !drive_root) target.remove_suffix(1);
  SetIoResult(SetCurrentDir(target));
}

}  // namespace vamro
