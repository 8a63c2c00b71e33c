// The parts of the file layer that are the same on every system: the buffering of text and
// record files, line ends, the outcome of each operation (pending or a stop naming the file),
// the directory search's matching and order, and the fault seam for tests. The system's own
// operations are in files_os.h.
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/files_os.h"
#include "platform/runtime.h"
#include "util/line_end.h"
#include "util/strings.h"

namespace vamro {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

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
  if (fault_seam.errno_value == kKilledForTesting) std::_Exit(137);  // as a kill would end it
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
os::Status OpenFile(std::string_view name, bool writing, int& fd, std::string* created = nullptr) {
  os::Status status;
  fd = -1;
  if (created != nullptr) created->clear();
  if (Faulted(FileOp::kOpen, false, status)) return status;
  os::TidyDirectoryOf(name);
  return os::Open(name, writing, fd, created);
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
  os::TidyDirectoryOf(name);
  return os::CreateTemporary(name, fd, temporary, final_path);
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

// ---- Commits through a journal ----
//
// The outputs of one conversion (a table's two files, a model's three) go in place as one.
// Before the first of them is renamed, a journal in their directory records the plan, and
// it is removed after the last; whatever stops the program in between (a failure, a kill, a
// power cut), the next run that touches the directory finds the journal and finishes the
// plan, or undoes it, before it uses any file there.
//
// The journal is a hidden file ".vamrokonv-TAG.journal" of text lines, each ended by LF:
//
//   vamrokonv journal 1
//   mode replace                      ("replace", or "keep": no file there may be replaced)
//   file TEMPORARY DEVICE:INODE FINAL BACKUP
//   ...                               (one line per output, in the order of the renames)
//   end
//   undo                              (only once the run that wrote it gave up)
//
// TEMPORARY is the output's hidden temporary file, DEVICE:INODE its identity (so that a file
// under FINAL is known to be the new one), FINAL the output's name, BACKUP the hidden name
// that keeps the old file under FINAL until the end ("-" when there was none). Names are of
// that directory, without a directory part; bytes outside "!".."~" and "%" stand as "%XX".
// The journal is written and flushed, with the temporaries, before anything is renamed: a
// journal without its "end" line means nothing was renamed yet.
//
// The steps, for the run that writes it and for a later one alike:
//   forward: each temporary still there is renamed to its final name; then the backups and
//            the journal are removed (all new);
//   undo:    a final name that holds the new file gets its backup back (or is removed when
//            there was no old file), the temporaries go; then the backups and the journal
//            are removed (all old).
// A later run goes forward unless the journal is incomplete or says "undo", and undoes when
// a step forward fails. A journal that a live process holds (files_os.h) is left to it, and
// so are all temporaries of that directory then; otherwise the program's temporaries that no
// live process holds are removed.

constexpr std::string_view kJournalHeader = "vamrokonv journal 1";
constexpr std::size_t kMaxJournal = 64 * 1024;

struct JournalEntry {
  std::string temporary, final_name, backup;  // backup: empty when there was no old file
  std::uint64_t device = 0, inode = 0;
};

struct Journal {
  bool may_replace = true;
  bool complete = false;
  bool undo = false;
  std::vector<JournalEntry> entries;
};

void AppendEscaped(std::string& out, std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u > ' ' && u <= '~' && c != '%') {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
}

bool Unescape(std::string_view text, std::string& name) {
  name.clear();
  const auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      name += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return false;
    const int high = hex(text[i + 1]), low = hex(text[i + 2]);
    if (high < 0 || low < 0) return false;
    name += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

std::string JournalText(const Journal& journal) {
  std::string text(kJournalHeader);
  text += journal.may_replace ? "\nmode replace\n" : "\nmode keep\n";
  for (const JournalEntry& e : journal.entries) {
    text += "file ";
    AppendEscaped(text, e.temporary);
    text += ' ' + std::to_string(e.device) + ':' + std::to_string(e.inode) + ' ';
    AppendEscaped(text, e.final_name);
    text += ' ';
    if (e.backup.empty()) {
      text += '-';
    } else {
      AppendEscaped(text, e.backup);
    }
    text += '\n';
  }
  text += "end\n";
  return text;
}

// A name of the journal's own directory: no directory part, not "." or "..".
bool PlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\:") == std::string_view::npos;
}

bool ParseNumber(std::string_view text, std::uint64_t& value) {
  if (text.empty() || text.size() > 20) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return true;
}

// Reads a journal; false when it is not one (nothing in it is then acted on). Every name in
// it must be of its own directory, and every hidden one the program's, so that no journal
// can steer the program to other files.
bool ParseJournal(std::string_view text, Journal& journal) {
  journal = {};
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) break;  // a line cut short by the end is not taken
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  if (lines.size() < 2 || lines[0] != kJournalHeader) return false;
  if (lines[1] == "mode replace") {
    journal.may_replace = true;
  } else if (lines[1] == "mode keep") {
    journal.may_replace = false;
  } else {
    return false;
  }
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line == "end" && !journal.complete) {
      journal.complete = true;
      continue;
    }
    if (line == "undo" && journal.complete) {
      journal.undo = true;
      continue;
    }
    if (journal.complete || !line.starts_with("file ")) return false;
    std::vector<std::string_view> fields;
    std::string_view rest = line.substr(5);
    while (!rest.empty()) {
      const std::size_t blank = rest.find(' ');
      fields.push_back(rest.substr(0, blank));
      rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    }
    if (fields.size() != 4) return false;
    JournalEntry e;
    const std::size_t colon = fields[1].find(':');
    if (!Unescape(fields[0], e.temporary) || !os::IsTemporaryName(e.temporary) ||
        colon == std::string_view::npos || !ParseNumber(fields[1].substr(0, colon), e.device) ||
        !ParseNumber(fields[1].substr(colon + 1), e.inode) || !Unescape(fields[2], e.final_name) ||
        !PlainName(e.final_name) || os::IsTemporaryName(e.final_name) ||
        os::IsJournalName(e.final_name))
      return false;
    if (fields[3] != "-" && (!Unescape(fields[3], e.backup) || !os::IsTemporaryName(e.backup)))
      return false;
    journal.entries.push_back(std::move(e));
  }
  return true;
}

bool HasId(const std::string& path, const JournalEntry& e) {
  std::uint64_t device, inode;
  return os::PathId(path, device, inode) && device == e.device && inode == e.inode;
}

bool Exists(const std::string& path) {
  std::uint64_t device, inode;
  return os::PathId(path, device, inode);
}

// Renames the temporaries to their final names: in the run that commits, every one; in a
// later run, those still there (the others were renamed, or were unnamed files that ended
// with the run that made them). 0, or the outcome of the step that failed (`failed` is its
// entry).
os::Status GoForward(const std::string& dir, const Journal& journal, std::size_t& failed,
                     bool live) {
  for (std::size_t i = 0; i < journal.entries.size(); ++i) {
    const JournalEntry& e = journal.entries[i];
    const std::string temporary = dir + e.temporary;
    if (!live && !HasId(temporary, e)) continue;
    const std::string final_path = dir + e.final_name;
    os::Status status;
    if (!live || !Faulted(FileOp::kRename, true, status))
      status = os::Rename(temporary, final_path, journal.may_replace);
    if (status.code != 0) {
      failed = i;
      return status;
    }
  }
  return {};
}

// True when every final name holds its new file: the plan went all the way forward.
bool AllInPlace(const std::string& dir, const Journal& journal) {
  for (const JournalEntry& e : journal.entries)
    if (!HasId(dir + e.final_name, e)) return false;
  return true;
}

void Undo(const std::string& dir, const Journal& journal) {
  for (std::size_t i = journal.entries.size(); i-- > 0;) {
    const JournalEntry& e = journal.entries[i];
    const std::string final_path = dir + e.final_name;
    const std::string backup = e.backup.empty() ? std::string() : dir + e.backup;
    const bool backup_there = !backup.empty() && Exists(backup);
    if (HasId(final_path, e)) {
      if (backup_there) {
        os::Move(backup, final_path);
      } else {
        os::Unlink(final_path);
      }
    } else if (backup_there && !Exists(final_path)) {
      os::Move(backup, final_path);  // moved aside where the file system has no hard links
    }
    const std::string temporary = dir + e.temporary;
    if (HasId(temporary, e)) os::Unlink(temporary);
  }
}

// The end of every plan: the backups that are left and the journal go.
void Finish(const std::string& dir, const Journal& journal, const std::string& journal_path) {
  for (const JournalEntry& e : journal.entries)
    if (!e.backup.empty()) os::Unlink(dir + e.backup);
  os::Unlink(journal_path);
}

// Finishes or undoes a journal that no live process holds.
void Recover(const std::string& dir, const std::string& journal_path, int fd) {
  std::string text;
  std::vector<char> block(4096);
  for (;;) {
    std::size_t got = 0;
    if (os::Read(fd, block.data(), block.size(), got).code != 0 || got == 0) break;
    text.append(block.data(), got);
    if (text.size() > kMaxJournal) return;  // not the program's: left alone
  }
  Journal journal;
  if (!ParseJournal(text, journal)) {
    // Cut short while it was written: nothing was renamed, and the temporaries it named are
    // removed as abandoned ones.
    if (text.starts_with(kJournalHeader) || kJournalHeader.starts_with(text))
      os::Unlink(journal_path);
    return;
  }
  std::size_t failed = 0;
  // A temporary that is gone was renamed, or was an unnamed file whose run ended before its
  // rename: only a final name that holds its file tells which.
  if (!journal.complete || journal.undo || GoForward(dir, journal, failed, false).code != 0 ||
      !AllInPlace(dir, journal))
    Undo(dir, journal);
  Finish(dir, journal, journal_path);
}

struct TidiedDirectory {
  std::uint64_t device, inode;
};

std::vector<TidiedDirectory>& Tidied() {
  static std::vector<TidiedDirectory> tidied;
  return tidied;
}

void TidyDirectory(const std::string& dir) {
  std::vector<std::string> temporaries, journals;
  os::ListProgramFiles(dir, temporaries, journals);
  bool live = false;
  for (const std::string& name : journals) {
    int fd = -1;
    if (!os::TakeStaleJournal(dir + name, fd)) {
      live = true;
      continue;
    }
    Recover(dir, dir + name, fd);
    os::CloseQuietly(fd);
  }
  if (live) return;  // its temporaries are not held while their journal is
  for (const std::string& name : temporaries) os::RemoveAbandoned(dir + name);
}

// What the commit through a journal gives back: 0, or the outcome of the step that failed and
// the output it concerned.
struct CommitPart {
  int* fd;
  std::string* temporary;
  std::string* final_path;
};
struct CommitOutcome {
  os::Status status;
  std::size_t failed = 0;
};

os::Status PlaceFile(int& fd, const std::string& temporary, const std::string& final_path,
                     CommitMode mode) {
  os::Status status;
  if (Faulted(FileOp::kRename, true, status)) return status;
  return os::Place(fd, temporary, final_path, mode == CommitMode::kMayReplace);
}

os::Status SyncFile(int fd) {
  os::Status status;
  if (Faulted(FileOp::kWrite, true, status)) return status;
  return os::Sync(fd);
}

CommitOutcome CommitThroughJournal(const std::vector<CommitPart>& parts, CommitMode mode) {
  const bool may_replace = mode == CommitMode::kMayReplace;
  CommitOutcome outcome;
  std::string dir, base;
  os::SplitResolved(*parts[0].final_path, dir, base);
  Journal journal;
  journal.may_replace = may_replace;
  const auto drop_temporaries = [&] {
    for (const CommitPart& part : parts) os::RemoveQuietly(*part.temporary);
  };
  const auto fail = [&](std::size_t i, const os::Status& status) {
    outcome.failed = i;
    outcome.status = status;
    return outcome;
  };
  for (std::size_t i = 0; i < parts.size(); ++i) {
    JournalEntry e;
    std::string file_dir;
    os::SplitResolved(*parts[i].temporary, file_dir, e.temporary);
    if (file_dir != dir) {
      drop_temporaries();
      return fail(i, {kErrGeneralFailure, EXDEV});  // one journal serves one directory
    }
    os::SplitResolved(*parts[i].final_path, file_dir, e.final_name);
    const bool replacing = Exists(*parts[i].final_path);
    if (replacing) {
      if (!may_replace) {
        drop_temporaries();
        return fail(i, {kErrFileExists, EEXIST});
      }
      // A file that may not be replaced stops the commit before anything changes, not after
      // the files before it are in place.
      if (!os::MayReplace(*parts[i].final_path)) {
        drop_temporaries();
        return fail(i, {kErrAccessDenied, EPERM});
      }
      std::string backup_dir;
      os::SplitResolved(os::NewHiddenName(*parts[i].final_path), backup_dir, e.backup);
    }
    // An unnamed file that takes a free name needs no name of its own: if the run ends before
    // its rename, it vanishes with the run, and a later run undoes the plan (no final name
    // holds it). One that replaces a file is named, so that a later run can finish the plan
    // once the old file may already be gone from its name.
    os::Status status;
    if (replacing || !os::UnnamedId(*parts[i].temporary, e.device, e.inode)) {
      status = os::NameTemporary(*parts[i].temporary);
      if (status.code == 0 && !os::PathId(*parts[i].temporary, e.device, e.inode))
        status = {kErrGeneralFailure, 0};
    }
    if (status.code != 0) {
      drop_temporaries();
      return fail(i, status);
    }
    journal.entries.push_back(std::move(e));
  }

  // The journal, written and flushed before anything is renamed.
  // The journal's own steps (its creation, its write, its flush) fail for tests as a file's.
  int journal_fd = -1;
  std::string journal_path;
  os::Status status;
  if (!Faulted(FileOp::kOpen, false, status) && !Faulted(FileOp::kWrite, true, status) &&
      !Faulted(FileOp::kWrite, true, status))
    status = os::CreateJournal(dir, JournalText(journal), journal_fd, journal_path);
  if (status.code != 0) {
    drop_temporaries();
    return fail(0, status);
  }
  // Before the first rename, everything it relies on is on the disk, or a power cut could
  // keep a rename and lose what it needs: each output's contents (else a final name would
  // hold an empty file), the journal's contents and the names of the journal and of the
  // named temporaries (else a later run could not finish or undo the renames). The writes
  // were all started already, so the waits overlap, and one sync of the directory covers
  // every name.
  for (std::size_t i = 0; i < parts.size() && status.code == 0; ++i) {
    status = SyncFile(*parts[i].fd);
    if (status.code != 0) outcome.failed = i;
  }
  if (status.code == 0) status = os::Sync(journal_fd);
  if (status.code != 0) {
    drop_temporaries();
    os::Unlink(journal_path);
    os::CloseQuietly(journal_fd);
    outcome.status = status;
    return outcome;
  }
  os::SyncDirectory(dir);

  // The old files kept aside, then the renames.
  std::vector<int> held(parts.size(), -1);
  std::size_t failed = 0;
  for (std::size_t i = 0; i < parts.size() && status.code == 0; ++i) {
    const JournalEntry& e = journal.entries[i];
    if (e.backup.empty()) continue;
    bool linked = false;
    if (!Faulted(FileOp::kRename, true, status))
      status = os::KeepAside(*parts[i].final_path, dir + e.backup, linked, held[i]);
    if (status.code == kErrFileNotFound) status = {};  // gone meanwhile: nothing to keep
    failed = i;
  }
  if (status.code == 0) {
    for (const CommitPart& part : parts) os::CloseBeforeRename(*part.fd);
    status = GoForward(dir, journal, failed, true);
  }
  if (status.code != 0) {
    // Given up: the journal says so first, so that a later run undoes it too.
    constexpr std::string_view kUndo = "undo\n";
    os::Write(journal_fd, kUndo.data(), kUndo.size(), true);
    os::Sync(journal_fd);
    Undo(dir, journal);
    drop_temporaries();  // the unnamed ones that were never renamed
  }
  // The renames (or their undoing) on the disk before the journal's removal is: a file system
  // that writes a directory's changes in no set order (ext2, or ext4 without its journal)
  // could otherwise keep the removal and lose a rename, a mix that nothing would then mend.
  os::SyncDirectory(dir);
  Finish(dir, journal, journal_path);  // a journal that outlives a power cut does no harm
  for (int& fd : held) os::CloseQuietly(fd);
  os::CloseQuietly(journal_fd);
  if (status.code != 0) return fail(failed, status);
  return outcome;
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

namespace os {

bool IsTemporaryName(std::string_view name) {
  if (!name.starts_with(kHiddenPrefix)) return false;
  const std::string_view tag = name.substr(kHiddenPrefix.size());
  if (tag.empty() || tag.size() > 16) return false;
  for (const char c : tag)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

bool IsJournalName(std::string_view name) {
  return name.ends_with(kJournalSuffix) &&
         IsTemporaryName(name.substr(0, name.size() - kJournalSuffix.size()));
}

void TidyDirectoryOf(std::string_view name) {
  std::string dir;
  std::uint64_t device, inode;
  if (!DirectoryOfName(name, dir, device, inode)) return;
  std::vector<TidiedDirectory>& tidied = Tidied();
  for (const TidiedDirectory& t : tidied)
    if (t.device == device && t.inode == inode) return;
  tidied.push_back({device, inode});
  TidyDirectory(dir);
}

void ForgetTidiedDirectoriesForTesting() { Tidied().clear(); }

}  // namespace os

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
                        const std::source_location& where, std::string* created) {
  CloseQuietly();
  name_ = std::string(name);
  int fd;
  const os::Status status = OpenFile(name, writing, fd, created);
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

int ByteInFile::OpenStandardInput(IoMode mode, std::source_location where) {
  CloseQuietly();
  name_ = "-";
  os::Status status;
  int fd = -1;
  if (!Faulted(FileOp::kOpen, false, status)) status = os::OpenStandardInput(fd);
  if (status.code == 0) {
    fd_ = fd;
    buf_.resize(kBufferSize);
    pos_ = end_ = 0;
  }
  return Deliver(status.code, status.system_error, mode, where);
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
  created_.clear();
}

void OutFileBase::Discard() {
  if (created_.empty()) {
    Close(IoMode::kPending);
    return;
  }
  buf_.clear();
  CloseQuietly();
  os::RemoveQuietly(created_);
  created_.clear();
}

int OutFileBase::OpenOutput(std::string_view name, std::size_t capacity, IoMode mode,
                            const std::source_location& where) {
  Release();
  capacity_ = capacity;
  const int code = OpenNamed(name, true, mode, where, &created_);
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

bool OutFileBase::Commit(CommitMode mode, std::source_location where) {
  if (fd_ < 0 || temporary_.empty()) Fail(kErrFileNotOpen, 0, where);
  os::Status status = WriteFile(fd_, buf_);
  buf_.clear();
  if (status.code == 0) status = SyncFile(fd_);
  if (status.code == 0) status = PlaceFile(fd_, temporary_, final_, mode);
  os::CloseQuietly(fd_);
  if (status.code != 0) os::RemoveQuietly(temporary_);
  temporary_.clear();
  if (status.code == kErrFileExists && mode == CommitMode::kNeverReplace) return false;
  if (status.code != 0) Fail(status.code, status.system_error, where);
  return true;
}

bool OutFileBase::CommitAll(std::initializer_list<OutFileBase*> files, CommitMode mode,
                            std::source_location where) {
  return CommitAll(std::span<OutFileBase* const>(files.begin(), files.size()), mode, where);
}

bool OutFileBase::CommitAll(std::span<OutFileBase* const> files, CommitMode mode,
                            std::source_location where) {
  for (OutFileBase* file : files)
    if (file->fd_ < 0 || file->temporary_.empty()) file->Fail(kErrFileNotOpen, 0, where);
  const auto release_all = [&] {
    for (OutFileBase* file : files) file->Release();
  };
  // Every file written out before anything is put in place; the disk is waited for in the
  // commit, together with the journal's.
  for (OutFileBase* file : files) {
    const os::Status status = WriteFile(file->fd_, file->buf_);
    file->buf_.clear();
    if (status.code != 0) {
      release_all();
      file->Fail(status.code, status.system_error, where);
    }
    os::StartSync(file->fd_);
  }
  if (files.size() == 1) return (*files.begin())->Commit(mode, where);
  std::vector<CommitPart> parts;
  for (OutFileBase* file : files) parts.push_back({&file->fd_, &file->temporary_, &file->final_});
  const CommitOutcome outcome = CommitThroughJournal(parts, mode);
  for (OutFileBase* file : files) {
    os::CloseQuietly(file->fd_);
    file->temporary_.clear();
  }
  if (outcome.status.code == 0) return true;
  if (outcome.status.code == kErrFileExists && mode == CommitMode::kNeverReplace) return false;
  const std::size_t failed = std::min(outcome.failed, files.size() - 1);
  files[failed]->Fail(outcome.status.code, outcome.status.system_error, where);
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
  os::TidyDirectoryOf(name);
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
  os::TidyDirectoryOf(pattern);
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
