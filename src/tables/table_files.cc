#include "tables/table_files.h"

#include <algorithm>
#include <utility>

#include "platform/files.h"
#include "util/strings.h"

namespace vamro {
namespace {

constexpr std::string_view kAsciiExt = "TXT";

std::string ComparableName(std::string_view name) {
  std::string s = NatUpperString(name);
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

}  // namespace

FileNameParts SplitFileName(std::string_view file_name) {
  const std::size_t dot = file_name.find('.');
  if (dot == std::string_view::npos) return {std::string(file_name), {}};
  return {std::string(file_name.substr(0, dot)), std::string(file_name.substr(dot + 1))};
}

TableFiles NameTableFiles(TableDirection direction, std::string_view file_name,
                          std::string_view data_ext, std::string_view def_ext) {
  FileNameParts parts = SplitFileName(file_name);
  TableFiles files;
  files.base = std::move(parts.base);
  files.ascii_ext = kAsciiExt;
  files.data_ext = data_ext;
  files.def_ext = def_ext;
  // A typed extension names the input only; the outputs keep the pass's own extensions.
  if (!parts.typed_ext.empty()) {
    if (direction == TableDirection::kAsciiToTable) {
      files.ascii_ext = std::move(parts.typed_ext);
    } else {
      files.data_ext = std::move(parts.typed_ext);
    }
  }
  files.ascii = files.base + "." + files.ascii_ext;
  files.definition = files.base + "." + files.def_ext;
  files.data = files.base + "." + files.data_ext;
  return files;
}

bool SameFile(std::string_view a, std::string_view b) {
  if (ComparableName(a) == ComparableName(b)) return true;
  // The second name first: callers give an output there, which is often not there yet, and
  // then the first needs no look-up.
  FileId id_a, id_b;
  return GetFileId(b, id_b) && GetFileId(a, id_a) && id_a == id_b;
}

std::size_t SameFileAsAny(std::string_view output, std::initializer_list<std::string_view> inputs) {
  const std::string output_name = ComparableName(output);
  FileId output_id;
  bool looked_up = false, exists = false;
  std::size_t i = 0;
  for (const std::string_view input : inputs) {
    if (ComparableName(input) == output_name) return i;
    if (!looked_up) {
      exists = GetFileId(output, output_id);
      looked_up = true;
    }
    FileId id;
    if (exists && GetFileId(input, id) && id == output_id) return i;
    ++i;
  }
  return kNoSameFile;
}

}  // namespace vamro
