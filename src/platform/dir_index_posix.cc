#include "platform/dir_index.h"

#include <dirent.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/inotify.h>
#include <sys/statfs.h>
#endif

#include <algorithm>
#include <cerrno>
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

// What the rescans that follow the program's own changes may cost in one directory before the
// index stops paying them: counted in entries read, a scan's own system calls as kScanCost
// entries.
constexpr std::int64_t kRescanBudget = 16384;
constexpr std::int64_t kScanCost = 64;

struct DirIndex {
  dev_t device = 0;
  ino_t inode = 0;
  // The system's notice of every change to the directory (inotify), or -1: then the time
  // tells whether the index is current.
  int watch = -1;
  std::int64_t changed = 0;  // the directory's modification time when the scan began
  bool settled = false;      // no later change can leave that time as it was
  // The program's own changes to the directory since the scan.
  std::size_t own_changes = 0;
  // Left of kRescanBudget; once it is spent the index is kept by notices where there are
  // any, else it trusts the program's own records (`trusting`).
  std::int64_t budget = kRescanBudget;
  // The time that the program's own last change gave the directory counts as known: only
  // a time the program did not give it (another process's change) means a new scan, and so
  // do as many own changes as the directory held entries, so that a change of another
  // process that the time hides is seen in the end, at a cost that grows with the changes.
  bool trusting = false;
  std::uint64_t used = 0;
  std::unordered_map<std::string, Entry> entries;  // by the exact name
  // The spellings of each upper-cased name, in byte order.
  std::unordered_map<std::string, std::vector<std::string>> by_upper;
};

struct IndexCache {
  std::vector<DirIndex> dirs;
  std::uint64_t clock = 0;
  int notices = -2;  // the inotify descriptor, -1 when there is none, -2 before the first try
  bool use_notices = true;
  // The directory (as a path) of the index used last, so that a note of the program's own
  // change there finds the index without a stat. Cleared by a change of directory.
  bool last_known = false;
  std::string last_path;
  dev_t last_device = 0;
  ino_t last_inode = 0;
  std::uint64_t entries_read = 0;  // by every scan so far (test seam)
};

bool forked = false;
void AfterFork() { forked = true; }

// A child process (a fork, as the tests make) shares its parent's notices: whichever reads
// one takes it from the other. It starts afresh instead.
IndexCache& Cache() {
  static IndexCache cache = [] {
    ::pthread_atfork(nullptr, nullptr, AfterFork);
    return IndexCache();
  }();
  if (forked) {
    forked = false;
    cache.dirs.clear();
    cache.last_known = false;
    if (cache.notices >= 0) ::close(cache.notices);
    cache.notices = -2;
  }
  return cache;
}

void Add(DirIndex& index, const std::string& utf8, const std::string& cp865, unsigned char type) {
  if (!index.entries.try_emplace(utf8, Entry{utf8, cp865, type}).second) return;
  std::vector<std::string>& spellings = index.by_upper[NatUpperString(cp865)];
  spellings.insert(std::lower_bound(spellings.begin(), spellings.end(), utf8), utf8);
}

void Remove(DirIndex& index, const std::string& utf8) {
  const auto it = index.entries.find(utf8);
  if (it == index.entries.end()) return;
  const auto names = index.by_upper.find(NatUpperString(it->second.cp865));
  if (names != index.by_upper.end()) {
    std::vector<std::string>& spellings = names->second;
    spellings.erase(std::remove(spellings.begin(), spellings.end(), utf8), spellings.end());
    if (spellings.empty()) index.by_upper.erase(names);
  }
  index.entries.erase(it);
}

#ifdef __linux__
constexpr std::uint32_t kWatched = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                   IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// File systems whose notices report every change to a directory: local ones, where every
// change passes through this system.
bool NoticesAreComplete(const std::string& dir) {
  struct statfs fs;
  if (::statfs(dir.empty() ? "." : dir.c_str(), &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0x01021994:  // tmpfs
    case 0xF2F52010:  // f2fs
    case 0x794C7630:  // overlayfs
      return true;
    default: return false;
  }
}
#endif

void DropIndex(DirIndex* index) {
  if (index == nullptr) return;
  IndexCache& cache = Cache();
#ifdef __linux__
  if (index->watch >= 0) ::inotify_rm_watch(cache.notices, index->watch);
#endif
  if (index->device == cache.last_device && index->inode == cache.last_inode)
    cache.last_known = false;
  cache.dirs.erase(cache.dirs.begin() + (index - cache.dirs.data()));
}

// Applies the notices that have come since the last look to the indexes they concern. A
// notice of a change comes before the call that made it returns, so after this the indexes
// that are watched know every change made so far.
void TakeNotices() {
#ifdef __linux__
  IndexCache& cache = Cache();
  if (cache.notices < 0) return;
  alignas(inotify_event) char buf[16384];
  std::string cp865;
  for (;;) {
    const ssize_t n = ::read(cache.notices, buf, sizeof buf);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return;
    }
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buf + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if ((event->mask & IN_Q_OVERFLOW) != 0) {  // notices were lost: every index goes
        while (!cache.dirs.empty()) DropIndex(&cache.dirs.back());
        continue;
      }
      DirIndex* index = nullptr;
      for (DirIndex& d : cache.dirs)
        if (d.watch == event->wd) index = &d;
      if (index == nullptr) continue;
      if ((event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) != 0) {
        index->watch = -1;  // the system has dropped the watch, or will
        DropIndex(index);
        continue;
      }
      if (event->len == 0) continue;
      const std::string utf8 = event->name;
      if ((event->mask & (IN_DELETE | IN_MOVED_FROM)) != 0) Remove(*index, utf8);
      if ((event->mask & (IN_CREATE | IN_MOVED_TO)) != 0 && UsableEntryName(utf8, cp865)) {
        Remove(*index, utf8);  // a rename over an entry replaces it, of whatever kind
        Add(*index, utf8, cp865, (event->mask & IN_ISDIR) != 0 ? DT_DIR : DT_UNKNOWN);
      }
    }
  }
#endif
}

// Sets the watch of an index that has none, where notices are complete: before the scan, so
// that no change between the scan and the watch is missed. A watch costs the process's exit
// a wait of some milliseconds (the system retires its notices then), so it is made only for a
// directory whose own rescans have cost more. False when there is none to be had.
bool Watch(const std::string& dir, DirIndex& index) {
#ifdef __linux__
  IndexCache& cache = Cache();
  if (index.watch >= 0) return true;
  if (!cache.use_notices || !NoticesAreComplete(dir)) return false;
  if (cache.notices == -2) cache.notices = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (cache.notices < 0) return false;
  index.watch = ::inotify_add_watch(cache.notices, dir.empty() ? "." : dir.c_str(), kWatched);
  // Another index may have this directory's watch (the same directory under a path that
  // led elsewhere when it was made): one watch serves one index.
  for (const DirIndex& d : cache.dirs)
    if (&d != &index && d.watch == index.watch && index.watch >= 0) index.watch = -1;
  return index.watch >= 0;
#else
  (void)dir, (void)index;
  return false;
#endif
}

bool Scan(const std::string& dir, const struct stat& st, DirIndex& index) {
  // A rescan after the program's own changes: once they have cost enough, the directory is
  // watched, or where it cannot be, the index trusts its own records.
  if (index.own_changes > 0 && index.watch < 0 && !index.trusting) {
    index.budget -= kScanCost + static_cast<std::int64_t>(index.entries.size());
    if (index.budget < 0 && !Watch(dir, index)) index.trusting = true;
  }
  index.own_changes = 0;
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
    ++Cache().entries_read;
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

// The index of `dir`, current as described in the header; nullptr when the directory cannot
// be read.
DirIndex* CurrentIndex(const std::string& dir, bool force_scan, const struct stat* known) {
  struct stat st;
  if (known != nullptr && !force_scan) {
    st = *known;
  } else if (::stat(dir.empty() ? "." : dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return nullptr;
  }
  TakeNotices();
  IndexCache& cache = Cache();
  DirIndex* index = FindIndex(st);
  const bool current =
      index != nullptr && !force_scan &&
      (index->watch >= 0 ||
       (index->changed == Nanoseconds(st.st_mtim) &&
        (index->settled ||
         (index->trusting && index->own_changes <= index->entries.size() + kScanCost))));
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
  cache.last_known = true;
  cache.last_path = dir;
  cache.last_device = index->device;
  cache.last_inode = index->inode;
  return index;
}

// The index of the directory of `path`, after a change of the program's own there. The
// directory used last is known by its path; an index that trusts its records takes the
// directory's new time (a stat, which also finds any other directory).
DirIndex* IndexOfDirectoryOf(const std::string& path, std::string& base) {
  std::string dir;
  SplitPath(path, dir, base);
  IndexCache& cache = Cache();
  DirIndex* index = nullptr;
  if (cache.last_known && dir == cache.last_path) {
    for (DirIndex& d : cache.dirs)
      if (d.device == cache.last_device && d.inode == cache.last_inode) index = &d;
  }
  struct stat st;
  if (index == nullptr || index->trusting) {
    if (::stat(dir.empty() ? "." : dir.c_str(), &st) != 0) return nullptr;
    index = FindIndex(st);
    if (index != nullptr && index->trusting) index->changed = Nanoseconds(st.st_mtim);
  }
  if (index != nullptr) ++index->own_changes;
  return index;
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
    const std::string match = it->second.front();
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
  entries.clear();
  entries.reserve(index->entries.size());
  for (const auto& [name, entry] : index->entries) entries.push_back(entry);
  return true;
}

void NoteCreated(const std::string& path) {
  std::string base, cp865;
  DirIndex* index = IndexOfDirectoryOf(path, base);
  if (index == nullptr || !UsableEntryName(base, cp865)) return;
  Remove(*index, base);
  Add(*index, base, cp865, DT_REG);
  // The time moved, and a change of another process may hide behind it: not current.
  index->settled = false;
}

void NoteHidden(const std::string& path) {
  std::string base;
  if (DirIndex* index = IndexOfDirectoryOf(path, base)) index->settled = false;
}

void NoteRemoved(const std::string& path) {
  std::string base;
  DirIndex* index = IndexOfDirectoryOf(path, base);
  if (index == nullptr) return;
  Remove(*index, base);
  index->settled = false;
}

void ForgetPaths() { Cache().last_known = false; }

void UseNoticesForTesting(bool use) {
  IndexCache& cache = Cache();
  while (!cache.dirs.empty()) DropIndex(&cache.dirs.back());
  cache.use_notices = use;
}

std::uint64_t EntriesReadForTesting() { return Cache().entries_read; }

}  // namespace vamro::dir_index
