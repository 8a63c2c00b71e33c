/*
 * Turns a typed name into the names of a conversion's files and decides whether two names are one
 * file. Naming is pure text work: the name is split, and a typed extension takes the place of the
 * input's default one. Sameness is tested first on normalised text and, only if that differs, on
 * the identity the file system gives.
 */
#include "tables/table_files.h"

#include <algorithm>
#include <utility>

#include "platform/files.h"
#include "util/file_names.h"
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
  const std::size_t last = DirPart(file_name).size();
  // The search starts behind the directory part, so "MY.DIR/T1" has no extension.
  const std::size_t dot = file_name.find('.', last);
  if (dot == std::string_view::npos) return {std::string(file_name), {}};
  return {std::string(file_name.substr(0, dot)), std::string(file_name.substr(dot + 1))};
}

FileNameParts SplitLastExtension(std::string_view name) {
  return {std::string(WithoutLastExtension(name)), std::string(LastExtension(name))};
}

TableFiles NameTableFiles(TableDirection direction, std::string_view file_name,
                          std::string_view data_ext, std::string_view def_ext) {
  // "T1" and "T1." both come back with an empty typed extension, so both get the default names.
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

// name_ only views the caller's text, which must outlive the key; comparable_ is a string of its
// own.
FileKey::FileKey(std::string_view name) : name_(name), comparable_(ComparableName(name)) {}

const FileId* FileKey::Id() const {
  // A failed look-up is remembered too, so a file created afterwards is not seen through this key.
  if (!looked_up_) {
    exists_ = GetFileId(name_, id_);
    looked_up_ = true;
  }
  return exists_ ? &id_ : nullptr;
}

bool FileKey::SameAs(const FileKey& other) const {
  if (comparable_ == other.comparable_) return true;
  const FileId* theirs = other.Id();
  if (theirs == nullptr) return false;
  const FileId* mine = Id();
  return mine != nullptr && *mine == *theirs;
}

std::string FileKey::Text(DirectoryIds& directories) const {
  std::string dir(DirPart(name_));
  while (dir.size() > 1 && IsNameSeparator(dir.back())) dir.pop_back();
  // A bare name lies in the current directory. The loop above stops at one character, so "/" stays
  // the root and does not end up here.
  if (dir.empty()) dir = ".";
  auto at = directories.find(dir);
  if (at == directories.end()) {
    FileId id;
    std::string key;
    // The key stays empty when the directory is not found, and that result is stored as well, so
    // it is not looked up again.
    if (GetFileId(dir, id)) key = std::to_string(id.device) + ":" + std::to_string(id.inode) + "/";
    at = directories.emplace(dir, std::move(key)).first;
  }
  if (!at->second.empty()) return at->second + NatUpperString(LastComponent(name_));
  // The "?" keeps these texts apart from those that start with a device number.
  return "?" + comparable_;
}

bool SameFile(std::string_view a, std::string_view b) { return FileKey(a).SameAs(FileKey(b)); }

std::size_t SameFileAsAny(std::string_view output, std::initializer_list<std::string_view> inputs) {
  const FileKey output_key(output);
  std::size_t i = 0;
  for (const std::string_view input : inputs) {
    // The output's key goes on the right, where SameAs looks first: when the output is missing, no
    // input is looked up.
    if (FileKey(input).SameAs(output_key)) return i;
    ++i;
  }
  return kNoSameFile;
}

bool WritesThroughTemporary(OutputPolicy policy, std::string_view name) {
  switch (policy) {
    case OutputPolicy::kInPlace: return false;
    case OutputPolicy::kWhenComplete: return true;
    case OutputPolicy::kWhenCompleteToFiles: return TemporaryCanReplace(name);
  }
  return true;
}

}  // namespace vamro
