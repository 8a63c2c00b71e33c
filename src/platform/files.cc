// The parts of the file layer that are the same on every system: the buffering of text and
// record files, line ends, the outcome of each operation (pending or a stop naming the file),
// the directory search's matching and order, and the fault seam for tests. The system's own
// operations are in files_os.h.
#include "platform/files.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/files_os.h"
#include "platform/runtime.h"
#include "util/strings.h"

namespace vamro {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr char kCtrlZ = 0x1A;

// ---- Fault seam ----

struct FaultSeam {
  int nth = 0;
  FileOp op = FileOp::kAny;
  int errno_value = 0;
  int count = 0;
};
bool fault_seam_set = false;
FaultSeam fault_seam;

bool FaultCounted(FileOp op, bool writing, os::Status& status) {
  if (fault_seam.op != FileOp::kAny && fault_seam.op != op) return false;
  if (++fault_seam.count != fault_seam.nth) return false;
  status = {DosError(fault_seam.errno_value, writing), fault_seam.errno_value};
  return true;
}

// True when the seam makes this operation fail (`status` is then its outcome).
inline bool Faulted(FileOp op, bool writing, os::Status& status) {
  if (!fault_seam_set) [[likely]]
    return false;
  return FaultCounted(op, writing, status);
}

// The system's operations as the file objects use them, each open to the fault seam.
os::Status OpenFile(std::string_view name, bool writing, int& fd) {
  os::Status status;
  fd = -1;
  if (Faulted(FileOp::kOpen, false, status)) return status;
  return os::Open(name, writing, fd);
}

os::Status ReadFile(int fd, void* data, std::size_t size, std::size_t& got) {
  os::Status status;
  got = 0;
  if (Faulted(FileOp::kRead, false, status)) return status;
  return os::Read(fd, data, size, got);
}

os::Status WriteFile(int fd, const std::string& data) {
  os::Status status;
  if (data.empty()) return status;
  if (Faulted(FileOp::kWrite, true, status)) return status;
  return os::Write(fd, data.data(), data.size(), false);
}

os::Status CloseFile(int& fd, bool writing) {
  os::Status status;
  if (Faulted(FileOp::kClose, writing, status)) {
    os::CloseQuietly(fd);
    return status;
  }
  return os::Close(fd, writing);
}

os::Status EmptyFile(int fd) {
  os::Status status;
  if (Faulted(FileOp::kWrite, true, status)) return status;
  return os::Empty(fd);
}

os::Status CreateTemporaryFile(std::string_view name, int& fd, std::string& temporary,
                               std::string& final_path) {
  os::Status status;
  fd = -1;
  if (Faulted(FileOp::kOpen, false, status)) return status;
  return os::CreateTemporary(name, fd, temporary, final_path);
}

os::Status RenameFile(const std::string& temporary, const std::string& final_path) {
  os::Status status;
  if (Faulted(FileOp::kRename, true, status)) return status;
  return os::Rename(temporary, final_path);
}

// The first line end (CR, LF) or Ctrl-Z in [p, stop), or stop. Sixteen bytes at a time
// where SSE2 is there, else eight: a byte of x equals c where (x ^ c...c) has a zero byte,
// which the carry test finds.
const char* FindLineEnd(const char* p, const char* stop) {
#ifdef __SSE2__
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i ctrl_z = _mm_set1_epi8(kCtrlZ);
  while (stop - p >= 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, cr), _mm_cmpeq_epi8(x, lf)),
                                      _mm_cmpeq_epi8(x, ctrl_z));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
    if (mask != 0) return p + std::countr_zero(mask);
    p += 16;
  }
#endif
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  const auto has_zero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
  while (stop - p >= 8) {
    std::uint64_t x;
    std::memcpy(&x, p, 8);
    if (has_zero(x ^ (kOnes * '\r')) | has_zero(x ^ (kOnes * '\n')) |
        has_zero(x ^ (kOnes * static_cast<unsigned char>(kCtrlZ))))
      break;
    p += 8;
  }
  while (p != stop && *p != '\r' && *p != '\n' && *p != kCtrlZ) ++p;
  return p;
}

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
#ifdef EDQUOT     // not in the Windows C run-time
    case EDQUOT:  // a quota that is used up is a full disk to the user
#endif
    case EFBIG:
    case EPIPE: return writing ? kErrDiskWrite : kErrGeneralFailure;
    case EIO: return writing ? kErrWriteFault : kErrReadFault;
    case ENXIO:
    case ENODEV: return kErrDriveNotReady;
    default: return kErrGeneralFailure;
  }
}

void InjectFileFaultForTesting(int nth, FileOp op, int errno_value) {
  fault_seam_set = nth >= 0;
  fault_seam = FaultSeam{nth, op, errno_value, 0};
}

int FileOpCountForTesting() { return fault_seam.count; }

// ---- Every file ----

FileBase::~FileBase() { CloseQuietly(); }

void FileBase::CloseQuietly() {
  if (fd_ >= 0) os::CloseQuietly(fd_);
  fd_ = -1;
}

int FileBase::OpenNamed(std::string_view name, bool writing, IoMode mode,
                        const std::source_location& where) {
  CloseQuietly();
  name_ = std::string(name);
  int fd;
  const os::Status status = OpenFile(name, writing, fd);
  if (status.code == 0) fd_ = fd;
  return Deliver(status.code, status.system_error, mode, where);
}

int FileBase::Deliver(int code, int system_error, IoMode mode,
                      const std::source_location& where) const {
  if (mode == IoMode::kChecked && code != 0) Fail(code, system_error, where);
  return code;
}

void FileBase::Fail(int code, int system_error, const std::source_location& where) const {
  RunFileError(code, name_, system_error, where);
}

void FileBase::RequireOpen(const std::source_location& where) const {
  if (fd_ < 0) Fail(kErrFileNotOpen, 0, where);
}

// ---- Input ----

int InFileBase::OpenInput(std::string_view name, std::size_t buffer_size, IoMode mode,
                          const std::source_location& where) {
  if (const int code = OpenNamed(name, false, mode, where)) return code;
  buf_.resize(buffer_size);
  pos_ = end_ = 0;
  return 0;
}

std::size_t InFileBase::ReadMore(IoMode mode, const std::source_location& where, int& error) {
  std::size_t got;
  const os::Status status = ReadFile(fd_, buf_.data() + end_, buf_.size() - end_, got);
  if (status.code != 0) {
    if (error == 0) error = Deliver(status.code, status.system_error, mode, where);
    return 0;
  }
  end_ += got;
  return got;
}

int InFileBase::Close(IoMode mode, std::source_location where) {
  if (fd_ < 0) return Deliver(kErrFileNotOpen, 0, mode, where);
  const os::Status status = CloseFile(fd_, false);
  return Deliver(status.code, status.system_error, mode, where);
}

// ---- Text input ----

int TextInFile::Open(std::string_view name, IoMode mode, std::source_location where) {
  const int code = OpenInput(name, kBufferSize, mode, where);
  if (code == 0) ended_ = cr_pending_ = false;
  return code;
}

bool TextInFile::Fill(IoMode mode, const std::source_location& where, int& error) {
  pos_ = end_ = 0;
  if (ReadMore(mode, where, error) > 0) return true;
  ended_ = true;
  return false;
}

void TextInFile::SkipPendingLf(IoMode mode, const std::source_location& where, int& error) {
  if (!cr_pending_) return;
  cr_pending_ = false;
  if (ended_ || (pos_ == end_ && !Fill(mode, where, error))) return;
  if (buf_[pos_] == '\n') ++pos_;
}

bool TextInFile::ReadLinePiece(std::string_view& piece, std::source_location where) {
  RequireOpen(where);
  piece = {};
  int error = 0;  // a failed read stops the program: it stays 0
  SkipPendingLf(IoMode::kChecked, where, error);
  if (ended_ || (pos_ == end_ && !Fill(IoMode::kChecked, where, error))) return true;
  const char* const begin = buf_.data() + pos_;
  const char* const stop = buf_.data() + end_;
  const char* const p = FindLineEnd(begin, stop);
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

void TextInFile::ReadLine(std::string& line, bool whole, std::source_location where) {
  ReadLine(line, whole, IoMode::kChecked, where);
}

int TextInFile::ReadLine(std::string& line, bool whole, IoMode mode, std::source_location where) {
  line.clear();
  if (fd_ < 0) return Deliver(kErrFileNotOpen, 0, mode, where);
  int error = 0;
  SkipPendingLf(mode, where, error);
  const std::size_t cap = whole ? std::string::npos : kMaxLine;
  while (!ended_) {
    if (pos_ == end_ && !Fill(mode, where, error)) return error;
    const char* const begin = buf_.data() + pos_;
    const char* const stop = buf_.data() + end_;
    const char* const p = FindLineEnd(begin, stop);
    if (line.size() < cap)
      line.append(begin, std::min(static_cast<std::size_t>(p - begin), cap - line.size()));
    pos_ = static_cast<std::size_t>(p - buf_.data());
    if (p == stop) continue;
    if (*p == kCtrlZ) {
      ended_ = true;
      return error;
    }
    ++pos_;
    if (*p == '\r') {
      if (pos_ == end_ && !Fill(mode, where, error)) return error;
      if (buf_[pos_] == '\n') ++pos_;
    }
    return error;
  }
  return error;
}

bool TextInFile::Eof(std::source_location where) { return Eof(IoMode::kChecked, where); }

bool TextInFile::Eof(IoMode mode, std::source_location where) {
  if (fd_ < 0) {
    Deliver(kErrFileNotOpen, 0, mode, where);
    return true;
  }
  int error = 0;  // with IoMode::kPending a failed read reads as the end
  SkipPendingLf(mode, where, error);
  if (ended_) return true;
  if (pos_ == end_ && !Fill(mode, where, error)) return true;
  if (buf_[pos_] == kCtrlZ) ended_ = true;
  return ended_;
}

// ---- Record input ----

int ByteInFile::Open(std::string_view name, IoMode mode, std::source_location where) {
  return OpenInput(name, kBufferSize, mode, where);
}

std::string_view ByteInFile::ReadPiece(std::source_location where) {
  RequireOpen(where);
  pos_ = end_ = 0;
  int error = 0;  // a failed read stops the program: it stays 0
  const std::size_t got = ReadMore(IoMode::kChecked, where, error);
  return std::string_view(buf_.data(), got);
}

int RecordInFile::Open(std::string_view name, std::size_t record_size, IoMode mode,
                       std::source_location where) {
  const int code = OpenInput(name, std::max(kBufferSize, record_size), mode, where);
  if (code == 0) record_size_ = record_size;
  return code;
}

void RecordInFile::Read(std::uint8_t* record, std::source_location where) {
  RequireOpen(where);
  if (end_ - pos_ < record_size_) {
    std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
    int error = 0;  // a failed read stops the program: it stays 0
    while (end_ < record_size_)
      if (ReadMore(IoMode::kChecked, where, error) == 0) Fail(kErrReadPastEnd, 0, where);
  }
  if (record_size_ > 0) std::memcpy(record, buf_.data() + pos_, record_size_);
  pos_ += record_size_;
}

void RecordInFile::ReadMany(std::uint8_t* records, std::size_t count, std::source_location where) {
  RequireOpen(where);
  if (record_size_ == 0) return;
  while (count > 0) {
    // The whole records in the buffer go at once; the one cut by the buffer's end is read
    // as Read reads it, refilling the buffer.
    const std::size_t whole = std::min(count, (end_ - pos_) / record_size_);
    if (whole == 0) {
      Read(records, where);
      records += record_size_;
      --count;
      continue;
    }
    const std::size_t bytes = whole * record_size_;
    std::memcpy(records, buf_.data() + pos_, bytes);
    pos_ += bytes;
    records += bytes;
    count -= whole;
  }
}

// ---- Output ----

OutFileBase::~OutFileBase() { Release(); }

void OutFileBase::Release() {
  if (!temporary_.empty()) {
    CloseQuietly();
    os::RemoveQuietly(temporary_);
    temporary_.clear();
  } else if (fd_ >= 0) {
    os::Write(fd_, buf_.data(), buf_.size(), true);
    CloseQuietly();
  }
  buf_.clear();
}

int OutFileBase::OpenOutput(std::string_view name, std::size_t capacity, IoMode mode,
                            const std::source_location& where) {
  Release();
  capacity_ = capacity;
  const int code = OpenNamed(name, true, mode, where);
  if (code == 0) buf_.reserve(capacity);
  return code;
}

int OutFileBase::CreateOutput(std::string_view name, std::size_t capacity, IoMode mode,
                              const std::source_location& where) {
  if (const int code = OpenOutput(name, capacity, mode, where)) return code;
  const os::Status status = EmptyFile(fd_);
  if (status.code != 0) CloseQuietly();
  return Deliver(status.code, status.system_error, mode, where);
}

int OutFileBase::CreateTemporaryOutput(std::string_view name, std::size_t capacity, IoMode mode,
                                       const std::source_location& where) {
  Release();
  capacity_ = capacity;
  name_ = std::string(name);
  int fd;
  const os::Status status = CreateTemporaryFile(name, fd, temporary_, final_);
  if (status.code == 0) {
    fd_ = fd;
    buf_.reserve(capacity);
  }
  return Deliver(status.code, status.system_error, mode, where);
}

void OutFileBase::Empty(std::source_location where) {
  RequireOpen(where);
  buf_.clear();
  const os::Status status = EmptyFile(fd_);
  if (status.code != 0) Fail(status.code, status.system_error, where);
}

void OutFileBase::Append(const char* data, std::size_t size, const std::source_location& where) {
  buf_.append(data, size);
  if (buf_.size() >= capacity_) Flush(where);
}

void OutFileBase::Flush(std::source_location where) {
  if (fd_ < 0) Fail(kErrFileNotOpen, 0, where);
  const os::Status status = WriteFile(fd_, buf_);
  buf_.clear();
  if (status.code != 0) Fail(status.code, status.system_error, where);
}

void OutFileBase::Commit(std::source_location where) {
  if (fd_ < 0 || temporary_.empty()) Fail(kErrFileNotOpen, 0, where);
  os::Status status = WriteFile(fd_, buf_);
  buf_.clear();
  const os::Status closed = CloseFile(fd_, true);
  if (status.code == 0) status = closed;
  if (status.code == 0) status = RenameFile(temporary_, final_);
  if (status.code != 0) os::RemoveQuietly(temporary_);
  temporary_.clear();
  if (status.code != 0) Fail(status.code, status.system_error, where);
}

void OutFileBase::CommitBoth(OutFileBase& first, OutFileBase& second, std::source_location where) {
  for (OutFileBase* file : {&first, &second})
    if (file->fd_ < 0 || file->temporary_.empty()) file->Fail(kErrFileNotOpen, 0, where);
  // Both files are complete on disk before anything is renamed.
  for (OutFileBase* file : {&first, &second}) {
    os::Status status = WriteFile(file->fd_, file->buf_);
    file->buf_.clear();
    const os::Status closed = CloseFile(file->fd_, true);
    if (status.code == 0) status = closed;
    if (status.code != 0) {
      first.Release();
      second.Release();
      file->Fail(status.code, status.system_error, where);
    }
  }
  const auto give_up = [&](OutFileBase& failed, const os::Status& status) {
    os::RemoveQuietly(first.temporary_);
    os::RemoveQuietly(second.temporary_);
    first.temporary_.clear();
    second.temporary_.clear();
    failed.Fail(status.code, status.system_error, where);
  };
  // The first file's old contents keep a second, hidden name until the second file is in
  // place, so that they can be given back.
  std::string backup;
  bool linked = false;
  os::Status status;
  if (!Faulted(FileOp::kRename, true, status)) status = os::KeepAside(first.final_, backup, linked);
  const bool had_old = status.code == 0;
  if (!had_old && status.code != kErrFileNotFound) give_up(first, status);
  status = RenameFile(first.temporary_, first.final_);
  if (status.code != 0) {
    if (had_old) {
      if (!linked) os::Rename(backup, first.final_);
      os::RemoveQuietly(backup);
    }
    give_up(first, status);
  }
  first.temporary_.clear();
  status = RenameFile(second.temporary_, second.final_);
  if (status.code != 0) {
    if (had_old) {
      os::Rename(backup, first.final_);
    } else {
      os::RemoveQuietly(first.final_);
    }
    give_up(second, status);
  }
  second.temporary_.clear();
  if (had_old) os::RemoveQuietly(backup);
}

int OutFileBase::Close(IoMode mode, std::source_location where) {
  if (!temporary_.empty()) {  // never put in place
    Release();
    return 0;
  }
  if (fd_ < 0) return Deliver(kErrFileNotOpen, 0, mode, where);
  os::Status status = WriteFile(fd_, buf_);
  buf_.clear();
  const os::Status closed = CloseFile(fd_, true);
  if (status.code == 0) status = closed;
  return Deliver(status.code, status.system_error, mode, where);
}

// ---- Text output ----

int TextOutFile::Create(std::string_view name, IoMode mode, std::source_location where) {
  return CreateOutput(name, kBufferSize, mode, where);
}

int TextOutFile::OpenForReplacing(std::string_view name, IoMode mode, std::source_location where) {
  return OpenOutput(name, kBufferSize, mode, where);
}

int TextOutFile::CreateTemporary(std::string_view name, IoMode mode, std::source_location where) {
  return CreateTemporaryOutput(name, kBufferSize, mode, where);
}

void TextOutFile::Write(std::string_view text, std::source_location where) {
  RequireOpen(where);
  Append(text.data(), text.size(), where);
}

void TextOutFile::WriteLine(std::string_view text, std::source_location where) {
  RequireOpen(where);
  buf_.append(text);
  Append("\r\n", 2, where);
}

// ---- Record output ----

namespace {
// A whole number of records per block, so that no record is split between two writes.
std::size_t RecordBlock(std::size_t record_size) {
  return record_size == 0 ? 1 : std::max<std::size_t>(1, kBufferSize / record_size) * record_size;
}
}  // namespace

int RecordOutFile::Create(std::string_view name, std::size_t record_size, IoMode mode,
                          std::source_location where) {
  record_size_ = record_size;
  return CreateOutput(name, RecordBlock(record_size), mode, where);
}

int RecordOutFile::OpenForReplacing(std::string_view name, std::size_t record_size, IoMode mode,
                                    std::source_location where) {
  record_size_ = record_size;
  return OpenOutput(name, RecordBlock(record_size), mode, where);
}

int RecordOutFile::CreateTemporary(std::string_view name, std::size_t record_size, IoMode mode,
                                   std::source_location where) {
  record_size_ = record_size;
  return CreateTemporaryOutput(name, RecordBlock(record_size), mode, where);
}

void RecordOutFile::Write(const std::uint8_t* record, std::source_location where) {
  RequireOpen(where);
  if (record_size_ == 0) return;
  Append(reinterpret_cast<const char*>(record), record_size_, where);
}

void RecordOutFile::WriteMany(const std::uint8_t* records, std::size_t count,
                              std::source_location where) {
  RequireOpen(where);
  if (record_size_ == 0) return;
  const char* data = reinterpret_cast<const char*>(records);
  while (count > 0) {
    // As many records as take the buffer up to its block, so that it is written out at the
    // same record as one Write at a time would.
    const std::size_t room = capacity_ > buf_.size() ? (capacity_ - buf_.size()) / record_size_ : 0;
    const std::size_t n = std::clamp<std::size_t>(room, 1, count);
    Append(data, n * record_size_, where);
    data += n * record_size_;
    count -= n;
  }
}

// ---- Names and directories ----

int RemoveFile(std::string_view name) {
  os::Status status;
  if (Faulted(FileOp::kRemove, false, status)) return status.code;
  return os::Remove(name).code;
}

int ChangeDir(std::string_view path) {
  std::string_view target = path;
  const bool drive_root = path.size() == 3 && path[1] == ':';
  if (!path.empty() && path.back() == '\\' && !drive_root) target.remove_suffix(1);
  return SetCurrentDir(target);
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  std::string_view pattern_base, pattern_ext, name_base, name_ext;
  SplitAtLastDot(pattern, pattern_base, pattern_ext);
  SplitAtLastDot(name, name_base, name_ext);
  return MatchPart(pattern_base, name_base) && MatchPart(pattern_ext, name_ext);
}

int FindFiles(std::string_view pattern, DirSearch& result) {
  result.names.clear();
  std::vector<std::string> names;
  if (const int code = os::ListRegularFiles(pattern, result.directory, names)) return code;
  const std::string_view component = pattern.substr(result.directory.size());
  for (std::string& name : names)
    if (WildcardMatch(component, name)) result.names.push_back(std::move(name));
  // Name order: the national upper-casing first, the exact bytes on a tie.
  std::vector<std::pair<std::string, std::string>> keyed;
  keyed.reserve(result.names.size());
  for (std::string& name : result.names) keyed.emplace_back(NatUpperString(name), std::move(name));
  std::sort(keyed.begin(), keyed.end());
  result.names.clear();
  for (auto& [upper, name] : keyed) result.names.push_back(std::move(name));
  return result.names.empty() ? kErrNoMoreFiles : 0;
}

}  // namespace vamro
