// The file layer over POSIX descriptors: names resolved case-insensitively through an index
// of each directory's entries, errno turned into DOS error numbers.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/files.h"
#include "platform/files_os.h"
#include "platform/runtime.h"
#include "util/charset.h"
#include "util/file_names.h"
#include "util/strings.h"

namespace vamro {
namespace {

bool IsSeparator(char c) { return IsNameSeparator(c); }
bool HasDrivePart(std::string_view name) { return name.size() >= 2 && name[1] == ':'; }
// A NUL would end the name early at the system call and so name another file.
bool HasNul(std::string_view name) { return name.find('\0') != std::string_view::npos; }

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// The code page 865 spelling of a file-system name. False when the name holds characters
// that code page 865 lacks: the program can never type such a name, and a lossy spelling
// would name another entry.
bool EntryNameCp865(const std::string& utf8, std::string& cp865) {
  cp865 = Utf8ToCp865(utf8);
  return Cp865ToUtf8(cp865) == utf8;
}

// An entry name that the program can use as one component: spellable in code page 865 and
// without a backslash, which the program reads as a separator (a name such as "a\..\X"
// would lead elsewhere).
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

std::int64_t Nanoseconds(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::int64_t Now(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return Nanoseconds(t);
}

// ---- The directory index ----
//
// Finding the entry that matches a name case-insensitively needs the whole directory. The
// index keeps the usable entries of the few directories used last, by their upper-cased
// names, so that converting every model of a directory reads it once instead of once per
// name. It is kept current by the program's own creations and removals, and it is checked
// against the directory's identity and change time at every use, so that entries made or
// removed by other programs are seen:
//   - a changed time, or another directory under the same path, means a new scan;
//   - an unchanged time is proof enough only when the scan came well after it (the time
//     has a coarse grain, and a change within the same grain leaves it as it was); until
//     then the index is scanned again whenever its last scan is more than a moment old, so
//     that such a change is seen at most that moment late;
//   - an entry the index names that has gone means a new scan.

constexpr std::size_t kIndexedDirectories = 8;
constexpr std::int64_t kTimeGrain = 2'000'000'000;  // coarser file systems count seconds
// While the change time may hide a change, the index is scanned again when its last scan
// is older than this, and than 20 times as long as that scan took (so that scanning stays a
// small part of the work however large the directory).
constexpr std::int64_t kRescanAfter = 50'000'000;
constexpr std::int64_t kRescanCostFactor = 20;

struct IndexEntry {
  std::string utf8;
  std::string cp865;
  unsigned char type;  // d_type
};

struct DirIndex {
  dev_t device = 0;
  ino_t inode = 0;
  std::int64_t changed = 0;     // the directory's mtime as the index knows it
  bool settled = false;         // no change can hide behind `changed`
  std::int64_t scanned_at = 0;  // monotonic time of the last scan
  std::int64_t scan_took = 0;   // and how long it took
  std::uint64_t used = 0;
  std::vector<IndexEntry> entries;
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

// Adds an entry that a scan found: several entries of one upper-cased name keep the first
// in byte order.
void AddScanned(DirIndex& index, const std::string& utf8, const std::string& cp865,
                unsigned char type) {
  auto [it, added] = index.by_upper.try_emplace(NatUpperString(cp865), index.entries.size());
  if (!added && utf8 < index.entries[it->second].utf8) it->second = index.entries.size();
  index.entries.push_back({utf8, cp865, type});
}

bool Scan(const std::string& dir, const struct stat& st, DirIndex& index) {
  DirHandle handle(opendir(dir.empty() ? "." : dir.c_str()));
  if (!handle) return false;
  index.entries.clear();
  index.by_upper.clear();
  index.device = st.st_dev;
  index.inode = st.st_ino;
  index.changed = Nanoseconds(st.st_mtim);
  index.settled = Now(CLOCK_REALTIME) - index.changed > kTimeGrain;
  index.scanned_at = Now(CLOCK_MONOTONIC);
  std::string cp865;
  while (const dirent* entry = readdir(handle.get())) {
    const std::string utf8 = entry->d_name;
    if (utf8 == "." || utf8 == ".." || !UsableEntryName(utf8, cp865)) continue;
    AddScanned(index, utf8, cp865, entry->d_type);
  }
  index.scan_took = Now(CLOCK_MONOTONIC) - index.scanned_at;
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

// The index of `dir` ("" for the current directory), current as described above; nullptr
// when the directory cannot be read.
DirIndex* CurrentIndex(const std::string& dir, bool force_scan = false,
                       const struct stat* known = nullptr) {
  struct stat st;
  if (known != nullptr && !force_scan) {
    st = *known;
  } else if (::stat(dir.empty() ? "." : dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return nullptr;
  }
  IndexCache& cache = Cache();
  DirIndex* index = FindIndex(st);
  const bool current =
      index != nullptr && !force_scan && index->changed == Nanoseconds(st.st_mtim) &&
      (index->settled || Now(CLOCK_MONOTONIC) - index->scanned_at <
                             std::max(kRescanAfter, kRescanCostFactor * index->scan_took));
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

// The entry of `dir` whose name equals `component` (code page 865) under the national
// upper-casing. Several such entries (the file system tells case apart) give the first in
// byte order, so the choice does not depend on the order of readdir.
// `dir_st`, when given, is the directory's status, just taken; `found`, when given, receives
// the lstat of the match.
std::optional<std::string> FindCaseless(const std::string& dir, std::string_view component,
                                        const struct stat* dir_st = nullptr,
                                        struct stat* found = nullptr) {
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

// Splits a resolved path into its directory (with the final "/", or "") and its last name.
void SplitPath(const std::string& path, std::string& dir, std::string& base) {
  const std::size_t slash = path.rfind('/');
  dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  base = slash == std::string::npos ? path : path.substr(slash + 1);
}

// The program changed the directory of `path`: made the entry (a regular file) when
// `created`, or a temporary entry that no name is looked up by. The index of the directory
// learns it.
void NoteChange(const std::string& path, bool created) {
  std::string dir, base, cp865;
  SplitPath(path, dir, base);
  struct stat st;
  if (::stat(dir.empty() ? "." : dir.c_str(), &st) != 0) return;
  DirIndex* index = FindIndex(st);
  if (index == nullptr) return;
  if (created && UsableEntryName(base, cp865)) {
    auto [it, added] = index->by_upper.try_emplace(NatUpperString(cp865), index->entries.size());
    if (added) {
      index->entries.push_back({base, cp865, DT_REG});
    } else if (index->entries[it->second].utf8 != base) {
      DropIndex(index);  // a second spelling of one name: read the directory again
      return;
    }
  }
  // The new time may hide a change by another program made in the same grain.
  index->changed = Nanoseconds(st.st_mtim);
  index->settled = false;
}

// The program removed the entry `path`: its directory is read again when next needed.
void NoteRemoved(const std::string& path) {
  std::string dir, base;
  SplitPath(path, dir, base);
  struct stat st;
  if (::stat(dir.empty() ? "." : dir.c_str(), &st) == 0) DropIndex(FindIndex(st));
}

// ---- Names ----

struct Resolved {
  std::string path;             // UTF-8, "/" separated
  bool parent_missing = false;  // a directory on the way does not exist
  bool last_missing = false;    // the last component does not exist (in any case)
  bool have_status = false;     // `status` is the lstat of `path`, taken by the resolution
  struct stat status {};
};

// Each component that exists is taken as it is, else as the entry that matches it
// case-insensitively; from the first component that does not exist on, the rest are kept as
// given.
Resolved WalkComponents(std::string_view name) {
  Resolved r;
  std::string& out = r.path;
  if (!name.empty() && IsSeparator(name.front())) out = "/";
  bool resolving = true;
  // The status of the directory resolved last (a real directory, not a link to one), so
  // that looking in it needs no second stat.
  struct stat dir_st;
  bool have_dir_st = false;
  std::size_t i = 0;
  while (i < name.size()) {
    if (IsSeparator(name[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    const std::string_view component = name.substr(i, end - i);
    bool last = true;
    for (std::size_t k = end; k < name.size(); ++k)
      if (!IsSeparator(name[k])) last = false;
    i = end;

    if (!out.empty() && out.back() != '/') out += '/';
    const std::string utf8 = Cp865ToUtf8(component);
    if (resolving) {
      struct stat st;
      if (::lstat((out + utf8).c_str(), &st) == 0) {
        out += utf8;
        dir_st = st;
        have_dir_st = S_ISDIR(st.st_mode);
        continue;
      }
      if (errno == ENOENT) {
        if (std::optional<std::string> match =
                FindCaseless(out, component, have_dir_st ? &dir_st : nullptr, &st)) {
          out += *match;
          dir_st = st;
          have_dir_st = S_ISDIR(st.st_mode);
          continue;
        }
      }
      resolving = false;
      if (!last) r.parent_missing = true;
    }
    if (last) r.last_missing = true;
    out += utf8;
  }
  if (!name.empty() && IsSeparator(name.back()) && !out.empty() && out.back() != '/') out += '/';
  return r;
}

// As WalkComponents, in fewer system calls: a path that exists as given is the walk's
// result, and so is the parent of a missing last component that exists as given.
Resolved Resolve(std::string_view name) {
  if (name.empty() || IsSeparator(name.back())) return WalkComponents(name);
  Resolved r;
  std::string& out = r.path;
  std::size_t last_start = 0;  // where the last component begins in `out`
  std::size_t i = 0;
  if (IsSeparator(name.front())) out = "/";
  while (i < name.size()) {
    if (IsSeparator(name[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    if (!out.empty() && out.back() != '/') out += '/';
    last_start = out.size();
    AppendCp865AsUtf8(out, name.substr(i, end - i));
    i = end;
  }
  struct stat st;
  if (::lstat(out.c_str(), &r.status) == 0) {
    r.have_status = true;
    return r;
  }
  if (errno != ENOENT) return WalkComponents(name);
  const std::string dir = out.substr(0, last_start);
  if (!dir.empty() && (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
    return WalkComponents(name);
  std::size_t component_start = name.size();
  while (component_start > 0 && !IsSeparator(name[component_start - 1])) --component_start;
  if (dir.empty() && ::stat(".", &st) != 0) return WalkComponents(name);
  if (std::optional<std::string> match = FindCaseless(dir, name.substr(component_start), &st)) {
    out = dir + *match;
  } else {
    r.last_missing = true;
  }
  return r;
}

// The status of what `r` names, through a symbolic link: the resolution's own when it has
// one, none when it found the name missing (a stat could only fail alike).
bool StatOf(const Resolved& r, struct stat& st) {
  if (r.last_missing || r.parent_missing) return false;
  if (r.have_status && !S_ISLNK(r.status.st_mode)) {
    st = r.status;
    return true;
  }
  return ::stat(r.path.c_str(), &st) == 0;
}

// A hidden name beside `path` (a resolved path) for a file of the program's own, new at each
// call. The names need not be hard to guess: every one is made with O_EXCL or link(), which
// never follow or replace an entry that is there, and the next name is taken then.
std::string HiddenNameBeside(const std::string& path) {
  static std::uint64_t state = [] {
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<std::uint64_t>(Nanoseconds(t)) ^
           (static_cast<std::uint64_t>(::getpid()) << 40);
  }();
  // A 64-bit mix (splitmix64) of a counter: successive names look unrelated.
  state += 0x9E3779B97F4A7C15u;
  std::uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  z ^= z >> 31;
  static constexpr char kDigits[] =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string name = ".vamrokonv-";
  for (int i = 0; i < 6; ++i, z /= 62) name += kDigits[z % 62];
  const std::size_t slash = path.rfind('/');
  return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + name;
}

// Tries this many hidden names before giving up (each taken one is another file's).
constexpr int kHiddenNameTries = 100;

// Creates a new hidden file beside `beside` (a resolved path), with the permissions of a new
// file (0666 less the umask), as the final file would get them. 0 or the errno value.
int CreateHidden(const std::string& beside, int& fd, std::string& path) {
  for (int tries = 0;;) {
    path = HiddenNameBeside(beside);
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) break;
    if (errno == EINTR) {
      CheckBreak();
    } else if (errno != EEXIST || ++tries == kHiddenNameTries) {
      return errno;
    }
  }
  NoteChange(path, false);
  return 0;
}

// ---- Unnamed temporary files ----
//
// Where the file system has them (O_TMPFILE), a temporary output has no directory entry
// until it is put in place: it then costs the directory one new entry instead of an entry
// made, renamed and removed, and it vanishes by itself when the program ends first. The
// layer above knows it by a hidden name that no entry has. Its descriptor is kept here under
// that name: closing it (Close, CloseQuietly) only leaves it to this list, so that the file
// lasts until its Rename or RemoveQuietly, which release it.

struct UnnamedFile {
  std::string name;
  int fd;
  bool closed = false;  // closed by the layer above
};

std::vector<UnnamedFile>& UnnamedFiles() {
  static std::vector<UnnamedFile> files;
  return files;
}

// The path through which a descriptor's file can be given a name.
std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

bool unnamed_allowed = true;  // the test seam

// An unnamed file in the directory of `beside`, or false (the caller makes a named one).
bool CreateUnnamed(const std::string& beside, int& fd, std::string& name) {
#ifdef O_TMPFILE
  static const bool descriptors_named = ::access("/proc/self/fd", X_OK) == 0;
  if (!descriptors_named || !unnamed_allowed) return false;
  const std::size_t slash = beside.rfind('/');
  const std::string dir =
      slash == std::string::npos ? std::string(".") : beside.substr(0, slash + 1);
  fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  name = HiddenNameBeside(beside);
  UnnamedFiles().push_back({name, fd});
  return true;
#else
  (void)beside, (void)fd, (void)name;
  return false;
#endif
}

// Takes the unnamed file known as `name` off the list: its descriptor (the caller closes it
// once it is done with the file), or -1 when `name` is no unnamed file. A descriptor that the
// layer above has not closed yet stays open for it.
int TakeUnnamed(const std::string& name, bool& still_used) {
  std::vector<UnnamedFile>& files = UnnamedFiles();
  for (auto it = files.begin(); it != files.end(); ++it) {
    if (it->name != name) continue;
    const int fd = it->fd;
    still_used = !it->closed;
    files.erase(it);
    return fd;
  }
  return -1;
}

// True when `fd` is an unnamed file's: it is then left open until the file is placed or
// dropped.
bool KeepUnnamedOpen(int fd) {
  for (UnnamedFile& file : UnnamedFiles()) {
    if (file.fd != fd || file.closed) continue;
    file.closed = true;
    return true;
  }
  return false;
}

// Done with an unnamed file's descriptor taken by TakeUnnamed.
void ReleaseUnnamed(int fd, bool still_used) {
  if (!still_used) ::close(fd);
}

// Gives the unnamed file behind `fd` the name `final_path`, replacing what is there. 0 or
// the errno value.
int PlaceUnnamed(int fd, const std::string& final_path) {
  const std::string source = DescriptorPath(fd);
  if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, final_path.c_str(), AT_SYMLINK_FOLLOW) == 0)
    return 0;
  if (errno != EEXIST) return errno;
  // The name is taken: a hidden name first, then renamed over it in one step.
  std::string hidden;
  for (int tries = 0;;) {
    hidden = HiddenNameBeside(final_path);
    if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, hidden.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
    if (errno != EEXIST || ++tries == kHiddenNameTries) return errno;
  }
  if (::rename(hidden.c_str(), final_path.c_str()) != 0) {
    const int error = errno;
    ::unlink(hidden.c_str());
    return error;
  }
  return 0;
}

int PathError(int errno_value, const Resolved& r) {
  if (errno_value == ENOENT && r.parent_missing) return kErrPathNotFound;
  return DosError(errno_value);
}

os::Status Failed(int code, int system_error = 0) { return {code, system_error}; }

// A name the system cannot take as it stands: 15 for a drive part, 3 for a NUL in it.
int NameError(std::string_view name) {
  if (HasDrivePart(name)) return kErrInvalidDrive;
  if (HasNul(name)) return kErrPathNotFound;
  return 0;
}

}  // namespace

namespace os {

Status OpenStandardInput(int& fd) {
  fd = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
  if (fd < 0) return Failed(DosError(errno, false), errno);
  return {};
}

Status Open(std::string_view name, bool writing, int& fd) {
  fd = -1;
  if (const int code = NameError(name)) return Failed(code);
  const Resolved r = Resolve(name);
  const int flags = writing ? O_WRONLY | O_CREAT : O_RDONLY;
  // Non-blocking for the open alone: a FIFO without a partner must not hang the program.
  for (;;) {
    fd = ::open(r.path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd >= 0) break;
    if (errno != EINTR) return Failed(PathError(errno, r), errno);
    CheckBreak();
  }
  struct stat st;
  const bool known = ::fstat(fd, &st) == 0;
  if (known && S_ISDIR(st.st_mode)) {
    ::close(fd);
    fd = -1;
    return Failed(kErrAccessDenied, EISDIR);
  }
  // Reads and writes block again. Of the flags given to open, O_NONBLOCK is the only one
  // that F_SETFL sets, so clearing them all clears just that one. A regular file's reads and
  // writes never heed it, so it needs no call.
  if (!known || !S_ISREG(st.st_mode)) ::fcntl(fd, F_SETFL, 0);
  if (writing && r.last_missing) NoteChange(r.path, true);
  return {};
}

Status Read(int fd, void* data, std::size_t size, std::size_t& got) {
  got = 0;
  for (;;) {
    const ssize_t n = ::read(fd, data, size);
    if (n >= 0) {
      got = static_cast<std::size_t>(n);
      return {};
    }
    if (errno != EINTR) return Failed(DosError(errno, false), errno);
    CheckBreak();
  }
}

Status Write(int fd, const void* data, std::size_t size, bool quiet) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t put = ::write(fd, p, size);
    if (put < 0) {
      if (errno != EINTR) return Failed(DosError(errno, true), errno);
      if (!quiet) CheckBreak();
      continue;
    }
    if (put == 0) return Failed(kErrDiskWrite);
    p += put;
    size -= static_cast<std::size_t>(put);
  }
  return {};
}

// close() exactly once: after EINTR the descriptor is already released, so a retry could
// close a descriptor that another open has just been given.
Status Close(int& fd, bool writing) {
  if (KeepUnnamedOpen(fd)) {
    fd = -1;
    return {};
  }
  const int r = ::close(fd);
  fd = -1;
  if (r == 0 || errno == EINTR) return {};
  return Failed(DosError(errno, writing), errno);
}

void CloseQuietly(int& fd) {
  if (fd >= 0 && !KeepUnnamedOpen(fd)) ::close(fd);
  fd = -1;
}

Status Empty(int fd) {
  // Only a regular file has contents to drop (a device such as /dev/null has none).
  struct stat st;
  if (::fstat(fd, &st) != 0) return Failed(DosError(errno, true), errno);
  if (!S_ISREG(st.st_mode)) return {};
  if (::ftruncate(fd, 0) != 0) return Failed(DosError(errno, true), errno);
  if (::lseek(fd, 0, SEEK_SET) < 0) return Failed(DosError(errno, true), errno);
  return {};
}

Status CreateTemporary(std::string_view name, int& fd, std::string& temporary,
                       std::string& final_path) {
  fd = -1;
  if (const int code = NameError(name)) return Failed(code);
  const Resolved r = Resolve(name);
  struct stat st;
  if (StatOf(r, st)) {
    if (S_ISDIR(st.st_mode)) return Failed(kErrAccessDenied, EISDIR);
    if (::access(r.path.c_str(), W_OK) != 0) return Failed(DosError(errno), errno);
  }
  std::string path;
  if (!CreateUnnamed(r.path, fd, path)) {
    if (const int error = CreateHidden(r.path, fd, path)) return Failed(PathError(error, r), error);
  }
  temporary = std::move(path);
  final_path = r.path;
  return {};
}

Status Rename(const std::string& temporary, const std::string& final_path) {
  bool still_used = false;
  if (const int unnamed = TakeUnnamed(temporary, still_used); unnamed >= 0) {
    const int error = PlaceUnnamed(unnamed, final_path);
    ReleaseUnnamed(unnamed, still_used);
    if (error != 0) return Failed(DosError(error, true), error);
  } else if (::rename(temporary.c_str(), final_path.c_str()) != 0) {
    return Failed(DosError(errno, true), errno);
  }
  // A regular file of that spelling is there now (the index knows it already when it was).
  NoteChange(final_path, true);
  return {};
}

Status KeepAside(const std::string& path, std::string& backup, bool& linked) {
  linked = false;
  for (int tries = 0;;) {
    std::string candidate = HiddenNameBeside(path);
    // A link to `path` itself, not to what a symbolic link there points to.
    if (::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, candidate.c_str(), 0) == 0) {
      NoteChange(candidate, false);
      backup = std::move(candidate);
      linked = true;
      return {};
    }
    if (errno == EINTR) continue;
    if (errno == ENOENT) return Failed(kErrFileNotFound, errno);
    if (errno == EEXIST && ++tries < kHiddenNameTries) continue;
    if (errno != EPERM && errno != EMLINK && errno != ENOTSUP && errno != EOPNOTSUPP &&
        errno != ENOSYS && errno != EXDEV)
      return Failed(DosError(errno, true), errno);
    break;  // no hard link here: the file moves to a reserved hidden name
  }
  int fd = -1;
  std::string reserved;
  if (const int error = CreateHidden(path, fd, reserved))
    return Failed(DosError(error, true), error);
  CloseQuietly(fd);
  if (::rename(path.c_str(), reserved.c_str()) != 0) {
    const int error = errno;
    RemoveQuietly(reserved);
    return Failed(error == ENOENT ? kErrFileNotFound : DosError(error, true), error);
  }
  NoteChange(reserved, false);
  backup = std::move(reserved);
  return {};
}

void RemoveQuietly(const std::string& path) {
  bool still_used = false;
  if (const int unnamed = TakeUnnamed(path, still_used); unnamed >= 0) {
    ReleaseUnnamed(unnamed, still_used);  // the file goes with its last descriptor
    return;
  }
  if (::unlink(path.c_str()) == 0) NoteChange(path, false);
}

Status Remove(std::string_view name) {
  if (const int code = NameError(name)) return Failed(code);
  const Resolved r = Resolve(name);
  if (::unlink(r.path.c_str()) != 0) return Failed(PathError(errno, r), errno);
  NoteRemoved(r.path);
  return {};
}

void AllowUnnamedTemporaryFilesForTesting(bool allowed) { unnamed_allowed = allowed; }

int ListRegularFiles(std::string_view pattern, std::string& typed,
                     std::vector<std::string>& names) {
  typed.clear();
  names.clear();
  if (const int code = NameError(pattern)) return code;
  std::size_t split = pattern.size();
  while (split > 0 && !IsSeparator(pattern[split - 1])) --split;
  const std::string_view directory = pattern.substr(0, split);
  typed = std::string(directory);
  const std::string dir = directory.empty() ? std::string() : Resolve(directory).path;
  const std::string dir_path = dir.empty() ? std::string(".") : dir;
  struct stat st;
  if (::stat(dir_path.c_str(), &st) != 0)
    return errno == ENOENT ? kErrPathNotFound : DosError(errno);
  if (!S_ISDIR(st.st_mode)) return kErrPathNotFound;
  if (::access(dir_path.c_str(), R_OK) != 0) return DosError(errno);
  DirIndex* index = CurrentIndex(dir);
  if (index == nullptr) return DosError(errno);
  const std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  for (const IndexEntry& entry : index->entries) {
    if (entry.cp865.empty() || entry.cp865[0] == '.') continue;
    bool regular = entry.type == DT_REG;
    if (entry.type == DT_UNKNOWN || entry.type == DT_LNK) {
      struct stat entry_st;
      regular = ::stat((prefix + entry.utf8).c_str(), &entry_st) == 0 && S_ISREG(entry_st.st_mode);
    }
    if (regular) names.push_back(entry.cp865);
  }
  return 0;
}

}  // namespace os

// ---- Names and directories ----

std::string ResolveName(std::string_view name) { return Resolve(name).path; }

int GetCurrentDir(std::string& path) {
  std::string buf(4096, '\0');
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE) return errno == ENOENT ? kErrPathNotFound : DosError(errno);
    buf.resize(buf.size() * 2);
  }
  buf.resize(std::strlen(buf.c_str()));
  // A path the program cannot spell, or that holds a "\" (read as a separator), would name
  // another directory.
  std::string cp865;
  if (!UsableEntryName(buf, cp865)) return kErrGeneralFailure;
  path = std::move(cp865);
  return 0;
}

int SetCurrentDir(std::string_view target) {
  if (target.empty()) return 0;
  if (const int code = NameError(target)) return code;
  const Resolved r = Resolve(target);
  if (::chdir(r.path.c_str()) == 0) return 0;
  // A missing directory is "path not found" for a change of directory, whichever
  // component is missing.
  return errno == ENOENT ? kErrPathNotFound : DosError(errno);
}

bool GetFileId(std::string_view name, FileId& id) {
  if (NameError(name) != 0) return false;
  struct stat st;
  if (!StatOf(Resolve(name), st)) return false;
  id.device = static_cast<std::uint64_t>(st.st_dev);
  id.inode = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

bool IsRegularFile(std::string_view name) {
  if (NameError(name) != 0) return false;
  struct stat st;
  return StatOf(Resolve(name), st) && S_ISREG(st.st_mode);
}

}  // namespace vamro
