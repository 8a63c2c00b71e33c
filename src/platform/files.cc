// The parts of the file layer that are the same on every system.
#include "platform/files.h"

#include "platform/runtime.h"

namespace vamro {

void ChangeDir(std::string_view path) {
  std::string_view target = path;
  const bool drive_root = path.size() == 3 && path[1] == ':';
  if (!path.empty() && path.back() == '\\' && !drive_root) target.remove_suffix(1);
  SetIoResult(SetCurrentDir(target));
}

}  // namespace vamro
