// The file layer over POSIX descriptors: names resolved case-insensitively, errno turned into
// DOS error numbers, text and record files buffered in large blocks.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "util/charset.h"
#include "platform/runtime.h"
#include "util/strings.h"

namespace vamro {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr char kCtrlZ = 0x1A;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }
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
  return utf8.find('\\') == std::string::npos && EntryNameCp865(utf8, cp865);
}

// The entry of `dir` whose name equals `component` (code page 865) under the national
// upper-casing. Several such entries (the file system tells case apart) give the first in
// byte order, so the choice does not depend on the order of readdir.
std::optional<std::string> FindCaseless(const std::string& dir, std::string_view component) {
  DirHandle handle(opendir(dir.empty() ? "." : dir.c_str()));
  if (!handle) return std::nullopt;
  const std::string wanted = NatUpperString(component);
  std::optional<std::string> best;
  std::string cp865;
  while (const dirent* entry = readdir(handle.get())) {
    const std::string utf8 = entry->d_name;
    if (utf8 == "." || utf8 == "..") continue;
    if (!UsableEntryName(utf8, cp865) || NatUpperString(cp865) != wanted) continue;
    if (!best || utf8 < *best) best = utf8;
  }
  return best;
}

struct Resolved {
  std::string path;             // UTF-8, "/" separated
  bool parent_missing = false;  // a directory on the way does not exist
};

// Each component that exists is taken as it is, else as the entry that matches it
// case-insensitively; from the first component that does not exist on, the rest are kept as
// given.
Resolved Resolve(std::string_view name) {
  Resolved r;
  std::string& out = r.path;
  if (!name.empty() && IsSeparator(name.front())) out = "/";
  bool resolving = true;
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
      if (lstat((out + utf8).c_str(), &st) == 0) {
        out += utf8;
        continue;
      }
      if (errno == ENOENT) {
        if (std::optional<std::string> match = FindCaseless(out, component)) {
          out += *match;
          continue;
        }
      }
      resolving = false;
      if (!last) r.parent_missing = true;
    }
    out += utf8;
  }
  if (!name.empty() && IsSeparator(name.back()) && !out.empty() && out.back() != '/') out += '/';
  return r;
}

int PathError(int errno_value, const Resolved& r) {
  if (errno_value == ENOENT && r.parent_missing) return kErrPathNotFound;
  return DosError(errno_value);
}

// Leaves the outcome pending or stops the program on failure, as the mode asks.
void Deliver(int code, IoMode mode, const std::source_location& where) {
  if (mode == IoMode::kPending) {
    SetIoResult(code);
  } else if (code != 0) {
    RunError(code, where);
  }
}

// Opens the resolved name; returns 0 or the error number. A directory never opens as a file.
int OpenDescriptor(std::string_view name, int flags, int& fd) {
  fd = -1;
  if (HasDrivePart(name)) return kErrInvalidDrive;
  if (HasNul(name)) return kErrPathNotFound;
  const Resolved r = Resolve(name);
  // Non-blocking for the open alone: a FIFO without a partner must not hang the program.
  for (;;) {
    fd = ::open(r.path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd >= 0) break;
    if (errno != EINTR) return PathError(errno, r);
    CheckBreak();
  }
  const int fd_flags = ::fcntl(fd, F_GETFL);
  if (fd_flags >= 0) ::fcntl(fd, F_SETFL, fd_flags & ~O_NONBLOCK);
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    fd = -1;
    return kErrAccessDenied;
  }
  return 0;
}

// read() resumed after a signal; a break stops the program there.
ssize_t ReadSome(int fd, void* data, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd, data, size);
    if (got >= 0 || errno != EINTR) return got;
    CheckBreak();
  }
}

// Writes all of `data`; returns 0 or the error number. `quiet` (destructors) never stops the
// program, not even for a break.
int WriteAll(int fd, const void* data, std::size_t size, bool quiet) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t put = ::write(fd, p, size);
    if (put < 0) {
      if (errno != EINTR) return DosError(errno, true);
      if (!quiet) CheckBreak();
      continue;
    }
    if (put == 0) return kErrDiskWrite;
    p += put;
    size -= static_cast<std::size_t>(put);
  }
  return 0;
}

// close() exactly once: after EINTR the descriptor is already released, so a retry could
// close a descriptor that another open has just been given.
int CloseDescriptor(int& fd, bool writing) {
  const int r = ::close(fd);
  fd = -1;
  if (r == 0 || errno == EINTR) return 0;
  return DosError(errno, writing);
}

// Close of a file open for reading, in either kind of operation.
void CloseInput(int& fd, IoMode mode, const std::source_location& where) {
  if (mode == IoMode::kChecked) CheckPendingIo(where);
  Deliver(fd < 0 ? kErrFileNotOpen : CloseDescriptor(fd, false), mode, where);
}

// Creates a hidden temporary file in the directory of `name` (resolved case-insensitively)
// to be put in its place later. Returns 0 or the error number; an existing `name` that may
// not be written, or is a directory, is refused as opening it for writing would be.
int CreateTemporaryFile(std::string_view name, int& fd, std::string& temporary,
                        std::string& final_path) {
  fd = -1;
  if (HasDrivePart(name)) return kErrInvalidDrive;
  if (HasNul(name)) return kErrPathNotFound;
  const Resolved r = Resolve(name);
  struct stat st;
  if (::stat(r.path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return kErrAccessDenied;
    if (::access(r.path.c_str(), W_OK) != 0) return DosError(errno);
  }
  const std::size_t slash = r.path.rfind('/');
  std::string path = (slash == std::string::npos ? std::string() : r.path.substr(0, slash + 1)) +
                     ".vamrokonv-XXXXXX";
  for (;;) {
    fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd >= 0) break;
    if (errno != EINTR) return PathError(errno, r);
    CheckBreak();
  }
  // The permissions a newly created file gets: 0666 less the umask.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  temporary = std::move(path);
  final_path = r.path;
  return 0;
}

// Closes and removes a temporary file that is not to be put in place.
void DiscardTemporary(int& fd, std::string& temporary) {
  if (fd >= 0) ::close(fd);
  fd = -1;
  if (!temporary.empty()) ::unlink(temporary.c_str());
  temporary.clear();
}

// Writes out what is buffered, closes, and renames the temporary file over the final one.
// On failure the temporary file is removed and the final one is as it was.
int CommitTemporary(int& fd, std::string& temporary, const std::string& final_path,
                    const void* data, std::size_t size) {
  int code = WriteAll(fd, data, size, false);
  const int close_code = CloseDescriptor(fd, true);
  if (code == 0) code = close_code;
  if (code == 0 && ::rename(temporary.c_str(), final_path.c_str()) != 0)
    code = DosError(errno, true);
  if (code != 0) ::unlink(temporary.c_str());
  temporary.clear();
  return code;
}

// Empties a file opened by OpenForReplacing; returns 0 or the error number.
int EmptyDescriptor(int fd) {
  // Only a regular file has contents to drop (a device such as /dev/null has none).
  struct stat st;
  if (::fstat(fd, &st) != 0) return DosError(errno, true);
  if (!S_ISREG(st.st_mode)) return 0;
  if (::ftruncate(fd, 0) != 0) return DosError(errno, true);
  if (::lseek(fd, 0, SEEK_SET) < 0) return DosError(errno, true);
  return 0;
}

}  // namespace

int DosError(int errno_value, bool writing) {
  switch (errno_value) {
    case ENOENT: return kErrFileNotFound;
    case ENOTDIR: return kErrPathNotFound;
    case EMFILE:
    case ENFILE: return kErrTooManyFiles;
    case EACCES:
    case EPERM:
    case EISDIR: return kErrAccessDenied;
    case EROFS: return kErrWriteProtected;
    case ENOSPC:
    case EDQUOT:  // a quota that is used up is a full disk to the user
    case EFBIG:
    case EPIPE: return writing ? kErrDiskWrite : kErrGeneralFailure;
    case EIO: return writing ? kErrWriteFault : kErrReadFault;
    case ENXIO:
    case ENODEV: return kErrDriveNotReady;
    default: return kErrGeneralFailure;
  }
}

// ---- Text input ----

TextInFile::~TextInFile() {
  if (fd_ >= 0) ::close(fd_);
}

void TextInFile::Open(std::string_view name, IoMode mode, std::source_location where) {
  if (mode == IoMode::kChecked) CheckPendingIo(where);
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  int fd;
  const int code = OpenDescriptor(name, O_RDONLY, fd);
  if (code == 0) {
    fd_ = fd;
    buf_.resize(kBufferSize);
    pos_ = end_ = 0;
    ended_ = false;
    cr_pending_ = false;
  }
  Deliver(code, mode, where);
}

void TextInFile::SkipPendingLf(IoMode mode, std::source_location where) {
  if (!cr_pending_) return;
  cr_pending_ = false;
  if (ended_ || (pos_ == end_ && !Fill(mode, where))) return;
  if (buf_[pos_] == '\n') ++pos_;
}

bool TextInFile::ReadLinePiece(std::string_view& piece, std::source_location where) {
  CheckPendingIo(where);
  if (fd_ < 0) RunError(kErrFileNotOpen, where);
  piece = {};
  SkipPendingLf(IoMode::kChecked, where);
  if (ended_ || (pos_ == end_ && !Fill(IoMode::kChecked, where))) return true;
  const char* const begin = buf_.data() + pos_;
  const char* const stop = buf_.data() + end_;
  const char* p = begin;
  while (p != stop && *p != '\r' && *p != '\n' && *p != kCtrlZ) ++p;
  piece = std::string_view(begin, static_cast<std::size_t>(p - begin));
  pos_ = static_cast<std::size_t>(p - buf_.data());
  if (p == stop) return false;  // the line may go on in the next block
  if (*p == kCtrlZ) {
    ended_ = true;
    return true;
  }
  ++pos_;
  if (*p == '\r') {
    // The LF of a CR LF may be in the next block, which must not be read while `piece`
    // still views this one.
    if (pos_ == end_) {
      cr_pending_ = true;
    } else if (buf_[pos_] == '\n') {
      ++pos_;
    }
  }
  return true;
}

bool TextInFile::Fill(IoMode mode, std::source_location where) {
  pos_ = end_ = 0;
  const ssize_t got = ReadSome(fd_, buf_.data(), buf_.size());
  if (got > 0) {
    end_ = static_cast<std::size_t>(got);
    return true;
  }
  if (got < 0) Deliver(DosError(errno, false), mode, where);
  ended_ = true;
  return false;
}

void TextInFile::ReadLine(std::string& line, bool whole, std::source_location where) {
  ReadLine(line, whole, IoMode::kChecked, where);
}

void TextInFile::ReadLine(std::string& line, bool whole, IoMode mode,
                          std::source_location where) {
  if (mode == IoMode::kChecked) CheckPendingIo(where);
  line.clear();
  if (fd_ < 0) {
    Deliver(kErrFileNotOpen, mode, where);
    return;
  }
  SkipPendingLf(mode, where);
  const std::size_t cap = whole ? std::string::npos : kMaxLine;
  while (!ended_) {
    if (pos_ == end_ && !Fill(mode, where)) return;
    const char* const begin = buf_.data() + pos_;
    const char* const stop = buf_.data() + end_;
    const char* p = begin;
    while (p != stop && *p != '\r' && *p != '\n' && *p != kCtrlZ) ++p;
    if (line.size() < cap)
      line.append(begin, std::min(static_cast<std::size_t>(p - begin), cap - line.size()));
    pos_ = static_cast<std::size_t>(p - buf_.data());
    if (p == stop) continue;
    if (*p == kCtrlZ) {
      ended_ = true;
      return;
    }
    ++pos_;
    if (*p == '\r') {
      if (pos_ == end_ && !Fill(mode, where)) return;
      if (buf_[pos_] == '\n') ++pos_;
    }
    return;
  }
}

bool TextInFile::Eof(std::source_location where) { return Eof(IoMode::kChecked, where); }

bool TextInFile::Eof(IoMode mode, std::source_location where) {
  if (mode == IoMode::kChecked) CheckPendingIo(where);
  if (fd_ < 0) {
    Deliver(kErrFileNotOpen, mode, where);
    return true;
  }
  SkipPendingLf(mode, where);
  if (ended_) return true;
  if (pos_ == end_ && !Fill(mode, where)) return true;
  if (buf_[pos_] == kCtrlZ) ended_ = true;
  return ended_;
}

void TextInFile::Close(IoMode mode, std::source_location where) {
  CloseInput(fd_, mode, where);
}

// ---- Text output ----

TextOutFile::~TextOutFile() {
  if (!temporary_.empty()) {
    DiscardTemporary(fd_, temporary_);
    return;
  }
  if (fd_ < 0) return;
  WriteAll(fd_, buf_.data(), buf_.size(), true);
  ::close(fd_);
}

void TextOutFile::Create(std::string_view name, IoMode mode, std::source_location where) {
  OpenForReplacing(name, mode, where);
  if (fd_ < 0) return;
  if (const int code = EmptyDescriptor(fd_)) {
    ::close(fd_);
    fd_ = -1;
    Deliver(code, mode, where);
  }
}

void TextOutFile::OpenForReplacing(std::string_view name, IoMode mode,
                                   std::source_location where) {
  if (mode == IoMode::kChecked) CheckPendingIo(where);
  if (!temporary_.empty()) {
    DiscardTemporary(fd_, temporary_);
  } else if (fd_ >= 0) {
    WriteAll(fd_, buf_.data(), buf_.size(), true);
    ::close(fd_);
    fd_ = -1;
  }
  buf_.clear();
  int fd;
  const int code = OpenDescriptor(name, O_WRONLY | O_CREAT, fd);
  if (code == 0) {
    fd_ = fd;
    buf_.reserve(kBufferSize);
  }
  Deliver(code, mode, where);
}

void TextOutFile::Empty(std::source_location where) {
  CheckPendingIo(where);
  if (fd_ < 0) RunError(kErrFileNotOpen, where);
  buf_.clear();
  if (const int code = EmptyDescriptor(fd_)) RunError(code, where);
}

void TextOutFile::CreateTemporary(std::string_view name, IoMode mode,
                                  std::source_location where) {
  if (mode == IoMode::kChecked) CheckPendingIo(where);
  if (!temporary_.empty()) {
    DiscardTemporary(fd_, temporary_);
  } else if (fd_ >= 0) {
    WriteAll(fd_, buf_.data(), buf_.size(), true);
    ::close(fd_);
    fd_ = -1;
  }
  buf_.clear();
  int fd;
  const int code = CreateTemporaryFile(name, fd, temporary_, final_);
  if (code == 0) {
    fd_ = fd;
    buf_.reserve(kBufferSize);
  }
  Deliver(code, mode, where);
}

void TextOutFile::Commit(std::source_location where) {
  CheckPendingIo(where);
  if (fd_ < 0 || temporary_.empty()) RunError(kErrFileNotOpen, where);
  const int code = CommitTemporary(fd_, temporary_, final_, buf_.data(), buf_.size());
  buf_.clear();
  if (code != 0) RunError(code, where);
}

void TextOutFile::Flush(std::source_location where) {
  const int code = WriteAll(fd_, buf_.data(), buf_.size(), false);
  buf_.clear();
  if (code != 0) RunError(code, where);
}

void TextOutFile::Write(std::string_view text, std::source_location where) {
  CheckPendingIo(where);
  if (fd_ < 0) RunError(kErrFileNotOpen, where);
  buf_.append(text);
  if (buf_.size() >= kBufferSize) Flush(where);
}

void TextOutFile::WriteLine(std::string_view text, std::source_location where) {
  CheckPendingIo(where);
  if (fd_ < 0) RunError(kErrFileNotOpen, where);
  buf_.append(text);
  buf_.append("\r\n");
  if (buf_.size() >= kBufferSize) Flush(where);
}

void TextOutFile::Close(IoMode mode, std::source_location where) {
  if (mode == IoMode::kChecked) CheckPendingIo(where);
  if (!temporary_.empty()) {  // never put in place
    DiscardTemporary(fd_, temporary_);
    buf_.clear();
    return;
  }
  if (fd_ < 0) {
    Deliver(kErrFileNotOpen, mode, where);
    return;
  }
  const int write_code = WriteAll(fd_, buf_.data(), buf_.size(), false);
  buf_.clear();
  const int close_code = CloseDescriptor(fd_, true);
  Deliver(write_code != 0 ? write_code : close_code, mode, where);
}

// ---- Record input ----

RecordInFile::~RecordInFile() {
  if (fd_ >= 0) ::close(fd_);
}

void RecordInFile::Open(std::string_view name, std::size_t record_size, IoMode mode,
                        std::source_location where) {
  if (mode == IoMode::kChecked) CheckPendingIo(where);
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  int fd;
  const int code = OpenDescriptor(name, O_RDONLY, fd);
  if (code == 0) {
    fd_ = fd;
    record_size_ = record_size;
    buf_.resize(std::max(kBufferSize, record_size));
    pos_ = end_ = 0;
  }
  Deliver(code, mode, where);
}

void RecordInFile::Read(std::uint8_t* record, std::source_location where) {
  CheckPendingIo(where);
  if (fd_ < 0) RunError(kErrFileNotOpen, where);
  if (end_ - pos_ < record_size_) {
    std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
    while (end_ < record_size_) {
      const ssize_t got = ReadSome(fd_, buf_.data() + end_, buf_.size() - end_);
      if (got < 0) RunError(DosError(errno, false), where);
      if (got == 0) RunError(kErrReadPastEnd, where);
      end_ += static_cast<std::size_t>(got);
    }
  }
  if (record_size_ > 0) std::memcpy(record, buf_.data() + pos_, record_size_);
  pos_ += record_size_;
}

void RecordInFile::Close(IoMode mode, std::source_location where) {
  CloseInput(fd_, mode, where);
}

// ---- Record output ----

RecordOutFile::~RecordOutFile() {
  if (!temporary_.empty()) {
    DiscardTemporary(fd_, temporary_);
    return;
  }
  if (fd_ < 0) return;
  WriteAll(fd_, buf_.data(), used_, true);
  ::close(fd_);
}

void RecordOutFile::Start(int fd, std::size_t record_size) {
  fd_ = fd;
  record_size_ = record_size;
  // A whole number of records per block, so that no record is split between two writes.
  const std::size_t records =
      record_size == 0 ? 0 : std::max<std::size_t>(1, kBufferSize / record_size);
  buf_.resize(records * record_size);
}

void RecordOutFile::Create(std::string_view name, std::size_t record_size, IoMode mode,
                           std::source_location where) {
  OpenForReplacing(name, record_size, mode, where);
  if (fd_ < 0) return;
  if (const int code = EmptyDescriptor(fd_)) {
    ::close(fd_);
    fd_ = -1;
    Deliver(code, mode, where);
  }
}

void RecordOutFile::OpenForReplacing(std::string_view name, std::size_t record_size,
                                     IoMode mode, std::source_location where) {
  if (mode == IoMode::kChecked) CheckPendingIo(where);
  if (!temporary_.empty()) {
    DiscardTemporary(fd_, temporary_);
  } else if (fd_ >= 0) {
    WriteAll(fd_, buf_.data(), used_, true);
    ::close(fd_);
    fd_ = -1;
  }
  used_ = 0;
  int fd;
  const int code = OpenDescriptor(name, O_WRONLY | O_CREAT, fd);
  if (code == 0) Start(fd, record_size);
  Deliver(code, mode, where);
}

void RecordOutFile::Empty(std::source_location where) {
  CheckPendingIo(where);
  if (fd_ < 0) RunError(kErrFileNotOpen, where);
  used_ = 0;
  if (const int code = EmptyDescriptor(fd_)) RunError(code, where);
}

void RecordOutFile::CreateTemporary(std::string_view name, std::size_t record_size,
                                    IoMode mode, std::source_location where) {
  if (mode == IoMode::kChecked) CheckPendingIo(where);
  if (!temporary_.empty()) {
    DiscardTemporary(fd_, temporary_);
  } else if (fd_ >= 0) {
    WriteAll(fd_, buf_.data(), used_, true);
    ::close(fd_);
    fd_ = -1;
  }
  used_ = 0;
  int fd;
  const int code = CreateTemporaryFile(name, fd, temporary_, final_);
  if (code == 0) Start(fd, record_size);
  Deliver(code, mode, where);
}

void RecordOutFile::Commit(std::source_location where) {
  CheckPendingIo(where);
  if (fd_ < 0 || temporary_.empty()) RunError(kErrFileNotOpen, where);
  const int code = CommitTemporary(fd_, temporary_, final_, buf_.data(), used_);
  used_ = 0;
  if (code != 0) RunError(code, where);
}

void RecordOutFile::Flush(std::source_location where) {
  const int code = WriteAll(fd_, buf_.data(), used_, false);
  used_ = 0;
  if (code != 0) RunError(code, where);
}

void RecordOutFile::Write(const std::uint8_t* record, std::source_location where) {
  CheckPendingIo(where);
  if (fd_ < 0) RunError(kErrFileNotOpen, where);
  if (record_size_ == 0) return;
  if (used_ + record_size_ > buf_.size()) Flush(where);
  std::memcpy(buf_.data() + used_, record, record_size_);
  used_ += record_size_;
}

void RecordOutFile::Close(IoMode mode, std::source_location where) {
  if (mode == IoMode::kChecked) CheckPendingIo(where);
  if (!temporary_.empty()) {  // never put in place
    DiscardTemporary(fd_, temporary_);
    used_ = 0;
    return;
  }
  if (fd_ < 0) {
    Deliver(kErrFileNotOpen, mode, where);
    return;
  }
  const int write_code = WriteAll(fd_, buf_.data(), used_, false);
  used_ = 0;
  const int close_code = CloseDescriptor(fd_, true);
  Deliver(write_code != 0 ? write_code : close_code, mode, where);
}

// ---- Names and directories ----

std::string ResolveName(std::string_view name) { return Resolve(name).path; }

int RemoveFile(std::string_view name) {
  if (HasDrivePart(name)) return kErrInvalidDrive;
  if (HasNul(name)) return kErrPathNotFound;
  const Resolved r = Resolve(name);
  if (::unlink(r.path.c_str()) == 0) return 0;
  return PathError(errno, r);
}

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
  if (HasDrivePart(target)) return kErrInvalidDrive;
  if (HasNul(target)) return kErrPathNotFound;
  const Resolved r = Resolve(target);
  if (::chdir(r.path.c_str()) == 0) return 0;
  // A missing directory is "path not found" for a change of directory, whichever
  // component is missing.
  return errno == ENOENT ? kErrPathNotFound : DosError(errno);
}

int FindFiles(std::string_view pattern, DirSearch& result) {
  result.directory.clear();
  result.names.clear();
  if (HasDrivePart(pattern)) return kErrInvalidDrive;
  if (HasNul(pattern)) return kErrPathNotFound;
  std::size_t split = pattern.size();
  while (split > 0 && !IsSeparator(pattern[split - 1])) --split;
  const std::string_view directory = pattern.substr(0, split);
  const std::string_view component = pattern.substr(split);
  result.directory = std::string(directory);

  const std::string dir_path = directory.empty() ? std::string(".") : Resolve(directory).path;
  int fd;
  for (;;) {
    fd = ::open(dir_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 || errno != EINTR) break;
    CheckBreak();
  }
  if (fd < 0) return errno == ENOENT ? kErrPathNotFound : DosError(errno);
  DirHandle handle(fdopendir(fd));
  if (!handle) {
    const int code = DosError(errno);
    ::close(fd);
    return code;
  }

  std::string cp865;
  while (const dirent* entry = readdir(handle.get())) {
    if (entry->d_name[0] == '.') continue;
    if (!UsableEntryName(entry->d_name, cp865) || !WildcardMatch(component, cp865)) continue;
    bool regular = entry->d_type == DT_REG;
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      struct stat st;
      regular = fstatat(dirfd(handle.get()), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
    }
    if (regular) result.names.push_back(cp865);
  }
  std::sort(result.names.begin(), result.names.end(),
            [](const std::string& a, const std::string& b) {
              const std::string ua = NatUpperString(a), ub = NatUpperString(b);
              return ua != ub ? ua < ub : a < b;
            });
  return result.names.empty() ? kErrNoMoreFiles : 0;
}

bool GetFileId(std::string_view name, FileId& id) {
  if (HasDrivePart(name) || HasNul(name)) return false;
  struct stat st;
  if (::stat(Resolve(name).path.c_str(), &st) != 0) return false;
  id.device = static_cast<std::uint64_t>(st.st_dev);
  id.inode = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

bool IsRegularFile(std::string_view name) {
  if (HasDrivePart(name) || HasNul(name)) return false;
  struct stat st;
  return ::stat(Resolve(name).path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace vamro
