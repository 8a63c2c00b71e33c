// The file layer over POSIX descriptors: names resolved case-insensitively through the
// directory index (dir_index.h), errno turned into DOS error numbers.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>

#include "platform/dir_index.h"
#include "platform/files.h"
#include "platform/files_os.h"
#include "platform/runtime.h"
#include "util/charset.h"
#include "util/file_names.h"
#include "util/strings.h"
#include "util/system_names.h"

namespace vamro {
namespace {

bool IsSeparator(char c) { return IsNameSeparator(c); }
bool HasDrivePart(std::string_view name) { return name.size() >= 2 && name[1] == ':'; }
// A NUL would end the name early at the system call and so name another file.
// One NUL is the mark of a name's exact bytes (util/system_names.h).
bool HasNul(std::string_view name) { return !NulsAreAMark(name); }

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
                dir_index::FindCaseless(out, component, have_dir_st ? &dir_st : nullptr, &st)) {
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
// A name with exact bytes (a command-line operand that code page 865 cannot spell) names its
// file by those bytes: no case-insensitive look-up.
Resolved ResolveExact(std::string_view name) {
  Resolved r;
  r.path = SystemBytesOf(name);
  if (::lstat(r.path.c_str(), &r.status) == 0) {
    r.have_status = true;
    return r;
  }
  r.last_missing = true;
  const std::size_t slash = r.path.rfind('/');
  struct stat st;
  if (slash != std::string::npos && slash > 0 && ::stat(r.path.substr(0, slash).c_str(), &st) != 0)
    r.parent_missing = true;
  return r;
}

Resolved Resolve(std::string_view name) {
  if (HasExactPart(name)) return ResolveExact(name);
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
  if (std::optional<std::string> match =
          dir_index::FindCaseless(dir, name.substr(component_start), &st)) {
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
    return (static_cast<std::uint64_t>(t.tv_sec) * 1000000000u +
            static_cast<std::uint64_t>(t.tv_nsec)) ^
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

// The permissions of a new file: 0666 less the umask.
mode_t NewFileMode() {
  static const mode_t mode = [] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

// A hidden file of the program's is held (an exclusive flock) by the process that uses it,
// for as long as its descriptor is open: a later run removes only the ones that nobody holds
// (RemoveAbandoned). Between its creation and the lock it has no permission bits at all, so
// that such a run leaves it alone in that moment too.
void Hold(int fd) {
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

// Creates a new hidden file beside `beside` (a resolved path), with the permissions of a new
// file (0666 less the umask), as the final file would get them, held by this process.
// 0 or the errno value.
int CreateHidden(const std::string& beside, int& fd, std::string& path) {
  for (int tries = 0;;) {
    path = HiddenNameBeside(beside);
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0);
    if (fd >= 0) break;
    if (errno == EINTR) {
      CheckBreak();
    } else if (errno != EEXIST || ++tries == kHiddenNameTries) {
      return errno;
    }
  }
  Hold(fd);
  ::fchmod(fd, NewFileMode());
  dir_index::NoteHidden(path);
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
  name = HiddenNameBeside(beside);  // held once it is given that name (NameTemporary)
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

// True when an entry of another spelling of `path`'s last name is in its directory (the
// index is read again if it cannot prove otherwise).
bool OtherSpellingExists(const std::string& path) {
  std::string dir, base, cp865;
  dir_index::SplitPath(path, dir, base);
  if (!dir_index::EntryNameCp865(base, cp865)) return false;
  const std::optional<std::string> match = dir_index::FindCaseless(dir, cp865);
  return match.has_value() && *match != base;
}

// Gives the unnamed file behind `fd` the name `final_path`: linked without replacing, so a
// file there is never lost; with `may_replace` a file there is then replaced in one step.
// 0 or the errno value.
int PlaceUnnamed(int fd, const std::string& final_path, bool may_replace) {
  const std::string source = DescriptorPath(fd);
  if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, final_path.c_str(), AT_SYMLINK_FOLLOW) == 0)
    return 0;
  if (errno != EEXIST || !may_replace) return errno;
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

// Renames `from` to `to` unless `to` exists: in one step where the file system can
// (RENAME_NOREPLACE), else as a new link and the removal of the old name, which a link that
// is there refuses alike. 0 or the errno value.
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK) return errno;
  // Neither: the file system has no way to refuse at the moment of the rename, so the test
  // comes just before it.
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// ---- FIFOs opened for reading ----
//
// A FIFO opened without a writer reads as ended, blocking or not, until a writer comes. Its
// open does not wait (the program must not hang there), so its first read waits instead:
// poll reports it readable once a writer has written, or has come and gone.

std::vector<int>& AwaitingWriter() {
  static std::vector<int> fds;
  return fds;
}

void StopAwaiting(int fd) {
  std::vector<int>& fds = AwaitingWriter();
  fds.erase(std::remove(fds.begin(), fds.end(), fd), fds.end());
}

void WaitForWriter(int fd) {
  std::vector<int>& fds = AwaitingWriter();
  const auto it = std::find(fds.begin(), fds.end(), fd);
  if (it == fds.end()) return;
  fds.erase(it);
  pollfd p{fd, POLLIN, 0};
  while (::poll(&p, 1, -1) < 0 && errno == EINTR) CheckBreak();
}

// True when an open for writing of `r` would make a new file: nothing is under the name, or
// a symbolic link there (through others) leads to a name where nothing is. `target` is then
// that name.
bool NothingBehind(const Resolved& r, std::string& target) {
  if (r.parent_missing) return false;
  if (r.last_missing) {
    target = r.path;
    return true;
  }
  if (!r.have_status || !S_ISLNK(r.status.st_mode)) return false;
  target = r.path;
  for (int hops = 0; hops < 40; ++hops) {
    char buf[4096];
    const ssize_t n = ::readlink(target.c_str(), buf, sizeof buf);
    if (n <= 0 || static_cast<std::size_t>(n) == sizeof buf) return false;
    const std::string link(buf, static_cast<std::size_t>(n));
    const std::size_t slash = target.rfind('/');
    target = link.front() == '/' || slash == std::string::npos ? link
                                                               : target.substr(0, slash + 1) + link;
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISLNK(st.st_mode)) return false;
  }
  return false;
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

Status Open(std::string_view name, bool writing, int& fd, std::string* created) {
  fd = -1;
  if (created != nullptr) created->clear();
  if (const int code = NameError(name)) return Failed(code);
  const Resolved r = Resolve(name);
  const int flags = writing ? O_WRONLY | O_CREAT : O_RDONLY;
  // Where nothing is behind the name, the file is made with O_EXCL, so that it is known to
  // be the program's own; one that another process makes in between is opened as it is.
  if (std::string target; created != nullptr && writing && NothingBehind(r, target)) {
    for (;;) {
      fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd >= 0 || errno != EINTR) break;
      CheckBreak();
    }
    if (fd >= 0) {
      *created = std::move(target);
      dir_index::NoteCreated(*created);
      return {};
    }
  }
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
  if (known && S_ISFIFO(st.st_mode) && !writing) AwaitingWriter().push_back(fd);
  if (writing && r.last_missing) dir_index::NoteCreated(r.path);
  return {};
}

Status Read(int fd, void* data, std::size_t size, std::size_t& got) {
  got = 0;
  if (!AwaitingWriter().empty()) WaitForWriter(fd);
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
  StopAwaiting(fd);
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
  StopAwaiting(fd);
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

Status Rename(const std::string& temporary, const std::string& final_path, bool may_replace) {
  if (!may_replace && OtherSpellingExists(final_path)) return Failed(kErrFileExists, EEXIST);
  bool still_used = false;
  int error = 0;
  if (const int unnamed = TakeUnnamed(temporary, still_used); unnamed >= 0) {
    error = PlaceUnnamed(unnamed, final_path, may_replace);
    ReleaseUnnamed(unnamed, still_used);
  } else if (may_replace) {
    error = ::rename(temporary.c_str(), final_path.c_str()) == 0 ? 0 : errno;
  } else {
    error = RenameNoReplace(temporary, final_path);
  }
  if (error == EEXIST && !may_replace) return Failed(kErrFileExists, EEXIST);
  if (error != 0) return Failed(DosError(error, true), error);
  // A regular file of that spelling is there now (the index knows it already when it was).
  dir_index::NoteCreated(final_path);
  return {};
}

// The file goes in place while it is still open and so held: no other run can take it for
// an abandoned one in between.
Status Place(int& fd, const std::string& temporary, const std::string& final_path,
             bool may_replace) {
  const Status placed = Rename(temporary, final_path, may_replace);
  if (fd >= 0 && !KeepUnnamedOpen(fd)) {
    const int r = ::close(fd);
    if (r != 0 && errno != EINTR && placed.code == 0) {
      fd = -1;
      return Failed(DosError(errno, true), errno);
    }
  }
  fd = -1;
  return placed;
}

Status Sync(int fd) {
  if (::fdatasync(fd) == 0 || errno == EINVAL || errno == EROFS) return {};  // EINVAL: no disk
  return Failed(DosError(errno, true), errno);
}

Status SyncAll(const std::vector<int>& fds, std::size_t& failed) {
  // A few threads, each syncing a share of the files: the file system joins waits that come
  // together into one commit and one flush of the disk, where one at a time each waits for
  // its own.
  constexpr std::size_t kThreads = 8, kFilesPerThread = 16;
  const std::size_t threads = std::min(kThreads, (fds.size() + kFilesPerThread - 1) / kFilesPerThread);
  std::vector<Status> outcomes(fds.size());
  const auto sync_share = [&](std::size_t first) {
    for (std::size_t i = first; i < fds.size(); i += std::max<std::size_t>(threads, 1))
      outcomes[i] = Sync(fds[i]);
  };
  if (threads <= 1) {
    sync_share(0);
  } else {
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(sync_share, t);
    sync_share(0);
    for (std::thread& thread : pool) thread.join();
  }
  for (std::size_t i = 0; i < fds.size(); ++i) {
    if (outcomes[i].code == 0) continue;
    failed = i;
    return outcomes[i];
  }
  return {};
}

void StartSync(int fd) {
#ifdef SYNC_FILE_RANGE_WRITE
  ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
  (void)fd;
#endif
}

bool UnnamedId(const std::string& temporary, std::uint64_t& device, std::uint64_t& inode) {
  for (const UnnamedFile& file : UnnamedFiles()) {
    if (file.name != temporary) continue;
    struct stat st;
    if (::fstat(file.fd, &st) != 0) return false;
    device = static_cast<std::uint64_t>(st.st_dev);
    inode = static_cast<std::uint64_t>(st.st_ino);
    return true;
  }
  return false;
}

Status NameTemporary(const std::string& temporary) {
  bool still_used = false;
  const int unnamed = TakeUnnamed(temporary, still_used);
  if (unnamed < 0) return {};
  const std::string source = DescriptorPath(unnamed);
  Hold(unnamed);  // before it has a name that another run could take for an abandoned one
  int error = 0;
  if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0)
    error = errno;
  if (error != 0) {
    // Still unnamed: the list keeps it, so that its removal stays as it was.
    UnnamedFiles().push_back({temporary, unnamed, !still_used});
    return Failed(DosError(error, true), error);
  }
  dir_index::NoteHidden(temporary);
  if (!still_used) ::close(unnamed);
  return {};
}

bool PathId(const std::string& path, std::uint64_t& device, std::uint64_t& inode) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return false;
  device = static_cast<std::uint64_t>(st.st_dev);
  inode = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

bool Move(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return false;
  dir_index::NoteCreated(to);
  return true;
}

bool Unlink(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return false;
  dir_index::NoteRemoved(path);
  return true;
}

bool DirectoryOfName(std::string_view name, std::string& directory, std::uint64_t& device,
                     std::uint64_t& inode) {
  if (NameError(name) != 0) return false;
  std::size_t split = name.size();
  while (split > 0 && !IsSeparator(name[split - 1])) --split;
  directory = split == 0 ? std::string() : Resolve(name.substr(0, split)).path;
  if (!directory.empty() && directory.back() != '/') directory += '/';
  struct stat st;
  if (::stat(directory.empty() ? "." : directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return false;
  device = static_cast<std::uint64_t>(st.st_dev);
  inode = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

void SplitResolved(const std::string& path, std::string& directory, std::string& base) {
  dir_index::SplitPath(path, directory, base);
}

Status RetagTemporary(const std::string& temporary, const std::string& name, bool named) {
  for (UnnamedFile& file : UnnamedFiles()) {
    if (file.name != temporary) continue;
    file.name = name;
    return named ? NameTemporary(name) : Status{};
  }
  if (const int error = RenameNoReplace(temporary, name); error != 0)
    return Failed(DosError(error, true), error);
  dir_index::NoteHidden(temporary);
  dir_index::NoteHidden(name);
  return {};
}

Status CreateJournal(const std::string& directory, std::string_view text, int& fd,
                     std::string& path, std::string_view tag) {
  // The journal's name: of the tag given (once), else new at each try.
  const auto name = [&] {
    return tag.empty() ? HiddenNameBeside(directory + "x") + ".journal"
                       : directory + ".vamrokonv-" + std::string(tag) + ".journal";
  };
  const int tries_allowed = tag.empty() ? kHiddenNameTries : 1;
  const auto fail = [&](int error) {
    CloseQuietly(fd);
    return Failed(DosError(error, true), error);
  };
  fd = -1;
#ifdef O_TMPFILE
  fd = ::open(directory.empty() ? "." : directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
  const bool unnamed = fd >= 0;
  if (!unnamed) {
    // Named at once: without permission bits until it is held, which tells a later run that
    // its writer is at work in that moment.
    for (int tries = 0;;) {
      path = name();
      fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0);
      if (fd >= 0) break;
      if (errno == EINTR) continue;
      if (errno != EEXIST || ++tries == tries_allowed) return fail(errno);
    }
  }
  Hold(fd);
  ::fchmod(fd, S_IRUSR | S_IWUSR);  // exactly 0600 whatever the umask: a later run checks it
  if (const Status written = Write(fd, text.data(), text.size(), true); written.code != 0) {
    if (!unnamed) ::unlink(path.c_str());
    CloseQuietly(fd);
    return written;
  }
  StartSync(fd);  // waited for with the outputs, before any rename
  if (unnamed) {
    const std::string source = DescriptorPath(fd);
    for (int tries = 0;;) {
      path = name();
      if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
      if (errno != EEXIST || ++tries == tries_allowed) return fail(errno);
    }
  }
  dir_index::NoteHidden(path);
  return {};
}

namespace {

// Opens a hidden file of the program's for reading and takes its lock without waiting: false
// when a live process holds it, it is not this user's (another user's journal must not steer
// this one's files), or it is not a regular file. A file without permission bits is one whose
// creator is between its creation and its lock.
// A file without permission bits is taken for one whose writer is at work for this long after
// its last change; after that its writer is gone.
constexpr time_t kBeingMadeSeconds = 10;

bool TakeAbandoned(const std::string& path, int& fd) {
  fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
      ((st.st_mode & 07777) == 0 && ::time(nullptr) - st.st_ctim.tv_sec < kBeingMadeSeconds) ||
      ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    fd = -1;
    return false;
  }
  return true;
}

}  // namespace

JournalTake TakeJournal(const std::string& path, int& fd) {
  fd = -1;
  struct stat named;
  if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) ||
      named.st_uid != ::geteuid() || named.st_nlink != 1)
    return JournalTake::kForeign;
  if ((named.st_mode & 07777) == 0) {
    // Made, not yet held and written: its writer is at work for a while, else it died before
    // it wrote anything, and the empty file goes.
    if (::time(nullptr) - named.st_ctim.tv_sec < kBeingMadeSeconds) return JournalTake::kHeld;
    if (named.st_size == 0) Unlink(path);
    return JournalTake::kForeign;
  }
  if ((named.st_mode & 07777) != 0600) return JournalTake::kForeign;
  fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return JournalTake::kForeign;
  const auto give_up = [&](JournalTake take) {
    ::close(fd);
    fd = -1;
    return take;
  };
  // The file opened is the one looked at, and still of one link.
  struct stat st;
  if (::fstat(fd, &st) != 0 || st.st_dev != named.st_dev || st.st_ino != named.st_ino ||
      st.st_nlink != 1 || st.st_uid != ::geteuid() || (st.st_mode & 07777) != 0600)
    return give_up(JournalTake::kForeign);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return give_up(JournalTake::kHeld);
  return JournalTake::kTaken;
}

bool OpenOwnFile(const std::string& path, int& fd, std::uint64_t& size) {
  fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    ::close(fd);
    fd = -1;
    return false;
  }
  size = static_cast<std::uint64_t>(st.st_size);
  return true;
}

// The directory's own lock: an exclusive flock of the directory itself, so that no lock file
// is left behind and none can be planted.
std::intptr_t LockDirectory(const std::string& directory) {
  const int fd =
      ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      ::close(fd);
      return -1;
    }
  }
  return fd;
}

void UnlockDirectory(std::intptr_t& lock) {
  if (lock >= 0) ::close(static_cast<int>(lock));  // the lock goes with the descriptor
  lock = -1;
}

void SyncDirectory(const std::string& directory) {
  const int fd =
      ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void ListProgramFiles(const std::string& directory, std::vector<std::string>& temporaries,
                      std::vector<std::string>& journals) {
  temporaries.clear();
  journals.clear();
  DIR* const handle = opendir(directory.empty() ? "." : directory.c_str());
  if (handle == nullptr) return;
  while (const dirent* entry = readdir(handle)) {
    const std::string_view name = entry->d_name;
    if (IsJournalName(name)) {
      journals.emplace_back(name);
    } else if (IsTemporaryName(name)) {
      temporaries.emplace_back(name);
    }
  }
  closedir(handle);
}

void RemoveAbandoned(const std::string& path) {
  int fd;
  if (!TakeAbandoned(path, fd)) return;
  Unlink(path);  // while it is held, so no one can take it up in between
  ::close(fd);
}

std::string NewHiddenName(const std::string& path) { return HiddenNameBeside(path); }

std::string NewCommitTag() { return HiddenNameBeside("x").substr(kHiddenPrefix.size()); }

void CloseBeforeRename(int&) {}

void StandingSpelling(std::string& final_path) {
  struct stat st;
  if (::lstat(final_path.c_str(), &st) == 0) return;  // the name itself stands
  std::string dir, base, cp865;
  dir_index::SplitPath(final_path, dir, base);
  if (!dir_index::EntryNameCp865(base, cp865)) return;
  const std::optional<std::string> match = dir_index::FindCaseless(dir, cp865);
  if (match.has_value() && *match != base) final_path = dir + *match;
}

bool MayReplace(const std::string& path) {
  std::string dir, base;
  dir_index::SplitPath(path, dir, base);
  struct stat file, directory;
  if (::lstat(path.c_str(), &file) != 0 || ::stat(dir.empty() ? "." : dir.c_str(), &directory) != 0)
    return true;
  const uid_t user = ::geteuid();
  return (directory.st_mode & S_ISVTX) == 0 || user == 0 || file.st_uid == user ||
         directory.st_uid == user;
}

Status KeepAside(const std::string& path, const std::string& backup, bool& linked, int& held) {
  linked = false;
  held = -1;
  // A link to `path` itself, not to what a symbolic link there points to.
  while (::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, backup.c_str(), 0) != 0) {
    if (errno == EINTR) continue;
    if (errno == ENOENT) return Failed(kErrFileNotFound, errno);
    if (errno != EPERM && errno != EMLINK && errno != ENOTSUP && errno != EOPNOTSUPP &&
        errno != ENOSYS && errno != EXDEV)
      return Failed(DosError(errno, true), errno);
    // No hard link here: the file moves to the hidden name.
    if (::rename(path.c_str(), backup.c_str()) != 0) {
      const int error = errno;
      return Failed(error == ENOENT ? kErrFileNotFound : DosError(error, true), error);
    }
    dir_index::NoteRemoved(path);
    break;
  }
  struct stat st;
  linked = ::lstat(path.c_str(), &st) == 0;
  dir_index::NoteHidden(backup);
  held = ::open(backup.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) != 0) {
    ::close(held);
    held = -1;
  }
  return {};
}

void RemoveQuietly(const std::string& path) {
  bool still_used = false;
  if (const int unnamed = TakeUnnamed(path, still_used); unnamed >= 0) {
    ReleaseUnnamed(unnamed, still_used);  // the file goes with its last descriptor
    return;
  }
  if (::unlink(path.c_str()) == 0) dir_index::NoteHidden(path);
}

Status Remove(std::string_view name) {
  if (const int code = NameError(name)) return Failed(code);
  const Resolved r = Resolve(name);
  if (::unlink(r.path.c_str()) != 0) return Failed(PathError(errno, r), errno);
  dir_index::NoteRemoved(r.path);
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
  std::vector<dir_index::Entry> entries;
  if (!dir_index::ListEntries(dir, entries)) return DosError(errno);
  const std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  for (const dir_index::Entry& entry : entries) {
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
  if (!dir_index::UsableEntryName(buf, cp865)) return kErrGeneralFailure;
  path = std::move(cp865);
  return 0;
}

int SetCurrentDir(std::string_view target) {
  if (target.empty()) return 0;
  if (const int code = NameError(target)) return code;
  const Resolved r = Resolve(target);
  if (::chdir(r.path.c_str()) == 0) {
    dir_index::ForgetPaths();
    return 0;
  }
  // A missing directory is "path not found" for a change of directory, whichever
  // component is missing.
  return errno == ENOENT ? kErrPathNotFound : DosError(errno);
}

bool GetFileId(std::string_view name, FileId& id) {
  if (NameError(name) != 0) return false;
  os::TidyDirectoryOf(name);
  struct stat st;
  if (!StatOf(Resolve(name), st)) return false;
  id.device = static_cast<std::uint64_t>(st.st_dev);
  id.inode = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

bool TemporaryCanReplace(std::string_view name) {
  if (NameError(name) != 0) return false;
  const Resolved r = Resolve(name);
  struct stat st;
  if (!StatOf(r, st)) return ::lstat(r.path.c_str(), &st) != 0;  // a dangling link is not free
  return S_ISREG(st.st_mode) && ::access(r.path.c_str(), W_OK) == 0;
}

bool IsRegularFile(std::string_view name) {
  if (NameError(name) != 0) return false;
  os::TidyDirectoryOf(name);
  struct stat st;
  return StatOf(Resolve(name), st) && S_ISREG(st.st_mode);
}

bool IsDirectory(std::string_view name) {
  if (NameError(name) != 0) return false;
  os::TidyDirectoryOf(name);
  struct stat st;
  return StatOf(Resolve(name), st) && S_ISDIR(st.st_mode);
}

int FileSize(std::string_view name, std::uint64_t& bytes) {
  bytes = 0;
  if (const int code = NameError(name)) return code;
  os::TidyDirectoryOf(name);
  const Resolved r = Resolve(name);
  struct stat st;
  // A name the resolution found missing is asked of the system, for its reason (a directory
  // that may not be searched is access denied, not a missing file).
  if (!StatOf(r, st) && ::stat(r.path.c_str(), &st) != 0) return DosError(errno);
  if (S_ISDIR(st.st_mode)) return kErrAccessDenied;
  if (!S_ISREG(st.st_mode)) return kErrGeneralFailure;
  bytes = static_cast<std::uint64_t>(st.st_size);
  return 0;
}

}  // namespace vamro
