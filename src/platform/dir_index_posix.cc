#include "platform/dir_index.h"

#include <dirent.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "util/charset.h"
#include "util/strings.h"

namespace vamro::dir_index {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

std::int64_t Nanoseconds(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::int64_t Now() {
  timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return Nanoseconds(t);
}

constexpr std::size_t kIndexedDirectories = 8;
// The grain of a modification time. A time with a part below the second comes from a file
// system that keeps fine times; the system stamps them from a clock that moves in ticks of at
// most a few milliseconds. A time in whole seconds may come from one that counts seconds, or
// two (FAT).
constexpr std::int64_t kFineGrain = 50'000'000;
constexpr std::int64_t kCoarseGrain = 2'000'000'000;

std::int64_t GrainOf(std::int64_t time) {
  return time % 1'000'000'000 != 0 ? kFineGrain : kCoarseGrain;
}

struct DirIndex {
  dev_t device = 0;
  ino_t inode = 0;
  std::int64_t changed = 0;  // the directory's modification time when the scan began
  bool settled = false;      // no later change can leave that time as it was
  std::uint64_t used = 0;
  std::vector<Entry> entries;
  std::unordered_map<std::string, std::size_t> by_upper;  // the first entry in byte order
};

struct IndexCache {
  std::vector<DirIndex> dirs;
  std::uint64_t clock = 0;
};

IndexCache& Cache() {
  static IndexCache cache;
  return cache;
}

// Adds an entry: several entries of one upper-cased name keep the first in byte order.
void Add(DirIndex& index, const std::string& utf8, const std::string& cp865, unsigned char type) {
  auto [it, added] = index.by_upper.try_emplace(NatUpperString(cp865), index.entries.size());
  if (!added && utf8 < index.entries[it->second].utf8) it->second = index.entries.size();
  index.entries.push_back({utf8, cp865, type});
}

bool Scan(const std::string& dir, const struct stat& st, DirIndex& index) {
  // The clock is read before the first entry: what changes after it moves the time.
  const std::int64_t began = Now();
  DirHandle handle(opendir(dir.empty() ? "." : dir.c_str()));
  if (!handle) return false;
  index.entries.clear();
  index.by_upper.clear();
  index.device = st.st_dev;
  index.inode = st.st_ino;
  index.changed = Nanoseconds(st.st_mtim);
  index.settled = began - index.changed > GrainOf(index.changed);
  std::string cp865;
  while (const dirent* entry = readdir(handle.get())) {
    const std::string utf8 = entry->d_name;
    if (utf8 == "." || utf8 == ".." || !UsableEntryName(utf8, cp865)) continue;
    Add(index, utf8, cp865, entry->d_type);
  }
  return true;
}

DirIndex* FindIndex(const struct stat& st) {
  for (DirIndex& index : Cache().dirs)
    if (index.device == st.st_dev && index.inode == st.st_ino) return &index;
  return nullptr;
}

void DropIndex(DirIndex* index) {
  std::vector<DirIndex>& dirs = Cache().dirs;
  if (index != nullptr) dirs.erase(dirs.begin() + (index - dirs.data()));
}

// The index of `dir`, current as described in the header; nullptr when the directory cannot
// be read.
DirIndex* CurrentIndex(const std::string& dir, bool force_scan, const struct stat* known) {
  struct stat st;
  if (known != nullptr && !force_scan) {
    st = *known;
  } else if (::stat(dir.empty() ? "." : dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return nullptr;
  }
  IndexCache& cache = Cache();
  DirIndex* index = FindIndex(st);
  const bool current = index != nullptr && !force_scan &&
                       index->changed == Nanoseconds(st.st_mtim) && index->settled;
  if (!current) {
    if (index == nullptr) {
      if (cache.dirs.size() >= kIndexedDirectories) {
        DropIndex(&*std::min_element(
            cache.dirs.begin(), cache.dirs.end(),
            [](const DirIndex& a, const DirIndex& b) { return a.used < b.used; }));
      }
      cache.dirs.emplace_back();
      index = &cache.dirs.back();
    }
    if (!Scan(dir, st, *index)) {
      DropIndex(index);
      return nullptr;
    }
  }
  index->used = ++cache.clock;
  return index;
}

DirIndex* IndexOfDirectoryOf(const std::string& path, std::string& base) {
  std::string dir;
  SplitPath(path, dir, base);
  struct stat st;
  if (::stat(dir.empty() ? "." : dir.c_str(), &st) != 0) return nullptr;
  return FindIndex(st);
}

}  // namespace

bool EntryNameCp865(const std::string& utf8, std::string& cp865) {
  cp865 = Utf8ToCp865(utf8);
  return Cp865ToUtf8(cp865) == utf8;
}

bool UsableEntryName(const std::string& utf8, std::string& cp865) {
  bool ascii = true;
  for (const char c : utf8) {
    if (c == '\\') return false;
    if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
  }
  if (ascii) {  // the same in both
    cp865 = utf8;
    return true;
  }
  return EntryNameCp865(utf8, cp865);
}

void SplitPath(const std::string& path, std::string& dir, std::string& base) {
  const std::size_t slash = path.rfind('/');
  dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  base = slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> FindCaseless(const std::string& dir, std::string_view component,
                                        const struct stat* dir_st, struct stat* found) {
  const std::string wanted = NatUpperString(component);
  for (bool force_scan : {false, true}) {
    DirIndex* index = CurrentIndex(dir, force_scan, dir_st);
    if (index == nullptr) return std::nullopt;
    const auto it = index->by_upper.find(wanted);
    if (it == index->by_upper.end()) return std::nullopt;
    const std::string& match = index->entries[it->second].utf8;
    struct stat st;
    if (::lstat((dir + match).c_str(), &st) == 0) {
      if (found != nullptr) *found = st;
      return match;
    }
    // Gone behind the program's back: look again.
  }
  return std::nullopt;
}

bool ListEntries(const std::string& dir, std::vector<Entry>& entries) {
  const DirIndex* index = CurrentIndex(dir, false, nullptr);
  if (index == nullptr) return false;
  entries = index->entries;
  return true;
}

void NoteCreated(const std::string& path) {
  std::string base, cp865;
  DirIndex* index = IndexOfDirectoryOf(path, base);
  if (index == nullptr || !UsableEntryName(base, cp865)) return;
  const auto [it, added] =
      index->by_upper.try_emplace(NatUpperString(cp865), index->entries.size());
  if (added) {
    index->entries.push_back({base, cp865, DT_REG});
  } else if (index->entries[it->second].utf8 != base) {
    DropIndex(index);  // a second spelling of one name: read the directory again
    return;
  }
  // The time moved, and a change of another process may hide behind it: not current.
  index->settled = false;
}

void NoteHidden(const std::string& path) {
  std::string base;
  if (DirIndex* index = IndexOfDirectoryOf(path, base)) index->settled = false;
}

void NoteRemoved(const std::string& path) {
  std::string base;
  DropIndex(IndexOfDirectoryOf(path, base));
}

}  // namespace vamro::dir_index
