// The parts of the file layer that are the same on every system: the buffering of text and
// record files, line ends, the outcome of each operation (pending or a stop naming the file),
// the directory search's matching and order, and the fault seam for tests. The system's own
// operations are in files_os.h.
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/commit_journal.h"
#include "platform/error_output.h"
#include "platform/files_os.h"
#include "platform/runtime.h"
#include "util/charset.h"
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
  bool onwards = false;  // every operation from the nth on fails
};
bool fault_seam_set = false;
FaultSeam fault_seam;

bool FaultCounted(FileOp op, bool writing, os::Status& status) {
  if (fault_seam.op != FileOp::kAny && fault_seam.op != op) return false;
  ++fault_seam.count;
  if (fault_seam.onwards ? fault_seam.count < fault_seam.nth : fault_seam.count != fault_seam.nth)
    return false;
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
// The outputs of one conversion (a table's two files, a model's three), or of a batch of
// conversions, go in place as one. Before the first of them is renamed, a journal in their
// directory records the plan (commit_journal.h has its layout), and it is removed after the
// last; whatever stops the program in between (a failure, a kill, a power cut), the next run
// that touches the directory finds the journal and finishes the plan, or undoes it, before it
// uses any file there.
//
// A commit, in the run that makes it:
//   1. it takes the directory's commit lock (held to the end, so that two commits into one
//      directory never interleave) and looks at the final names: a set whose name is taken
//      where nothing may be replaced is left out;
//   2. the temporaries take the plan's hidden names (the last and every one that replaces a
//      file as directory entries); the journal is written; the outputs, the journal and the
//      directory are flushed;
//   3. the old files are kept aside under the journal's backup names, the temporaries are
//      renamed in order;
//   4. the directory is flushed, the journal marked synced and flushed, the backups and the
//      journal removed.
// A failure on the way marks the journal "undo" and undoes the plan; when the undo cannot be
// made, the journal and the backups stay for a later run and the message says so.
//
// A later run acts only on a journal that is this user's, a regular file of one link and mode
// 0600, opened without following a link, that no live process holds (files_os.h), and leaves
// the temporaries of that directory alone while one is held; otherwise it removes the
// program's temporaries that no live process holds.

// The journal's directory, for the recovery's steps: the real file system, with the fault
// seam on the renames and marks of the run that commits (`live`).
class OsDirectory final : public journal::Directory {
 public:
  OsDirectory(std::string dir, std::string journal_path, int journal_fd, bool live)
      : dir_(std::move(dir)),
        journal_path_(std::move(journal_path)),
        journal_fd_(journal_fd),
        live_(live) {}

  bool Exists(const std::string& name) override {
    std::uint64_t device, inode;
    return os::PathId(dir_ + name, device, inode);
  }
  bool IsOwnFile(const std::string& name) override {
    int fd = -1;
    std::uint64_t size = 0;
    if (!os::OpenOwnFile(dir_ + name, fd, size)) return false;
    os::CloseQuietly(fd);
    return true;
  }
  bool Holds(const std::string& name, std::uint64_t size, std::uint64_t checksum) override {
    int fd = -1;
    std::uint64_t actual = 0;
    if (!os::OpenOwnFile(dir_ + name, fd, actual)) return false;
    bool same = actual == size;
    if (same) {
      journal::ContentSum sum;
      std::vector<char> block(64 * 1024);
      for (;;) {
        std::size_t got = 0;
        if (os::Read(fd, block.data(), block.size(), got).code != 0) {
          same = false;
          break;
        }
        if (got == 0) break;
        sum.Add(block.data(), got);
      }
      same = same && sum.size() == size && sum.Value() == checksum;
    }
    os::CloseQuietly(fd);
    return same;
  }
  bool SameFile(const std::string& a, const std::string& b) override {
    std::uint64_t device_a, inode_a, device_b, inode_b;
    return os::PathId(dir_ + a, device_a, inode_a) && os::PathId(dir_ + b, device_b, inode_b) &&
           device_a == device_b && inode_a == inode_b;
  }
  bool Rename(const std::string& from, const std::string& to, bool replace) override {
    os::Status status;
    if (live_ && Faulted(FileOp::kRename, true, status)) return false;
    return os::Rename(dir_ + from, dir_ + to, replace).code == 0;
  }
  bool Remove(const std::string& name) override { return os::Unlink(dir_ + name); }
  bool Mark(std::string_view mark) override {
    os::Status status;
    if (live_ && Faulted(FileOp::kWrite, true, status)) return false;
    return os::Write(journal_fd_, mark.data(), mark.size(), true).code == 0 &&
           os::Sync(journal_fd_).code == 0;
  }
  void SyncEntries() override { os::SyncDirectory(dir_); }
  bool RemoveJournal() override { return os::Unlink(journal_path_); }

 private:
  std::string dir_, journal_path_;
  int journal_fd_;
  bool live_;
};

// Tells the user that a plan could neither be finished nor undone, and where its pieces are.
void ReportStuck(const std::string& journal_path) {
  ErrorLine("vamrokonv: de gamle filer kunne ikke l\x91gges tilbage; de og journalen " +
            Utf8ToCp865(journal_path) +
            " bliver liggende skjult, og n\x91ste k\x9Brsel i mappen g\x9Br det f\x91rdigt");
}

// Finishes or undoes a journal that no live process holds (taken as `fd`). True when it is
// left in place still needing the hidden files it names: one that could not be made whole,
// one whose hidden files are not all its own, or one of the program's whose layout this
// version does not read.
bool RecoverJournal(const std::string& dir, const std::string& name, int fd) {
  const std::string journal_path = dir + name;
  std::string text;
  std::vector<char> block(64 * 1024);
  for (;;) {
    std::size_t got = 0;
    if (os::Read(fd, block.data(), block.size(), got).code != 0) return true;
    if (got == 0) break;
    text.append(block.data(), got);
    if (!journal::LooksLikeJournal(text)) return text.starts_with("vamrokonv journal ");
  }
  journal::Plan plan;
  if (!journal::ParsePlan(text, plan)) {
    // Cut short while it was written: nothing was renamed, and the temporaries it named go
    // as abandoned ones.
    if (text.find("\nend\n") == std::string::npos) os::Unlink(journal_path);
    return false;
  }
  OsDirectory directory(dir, journal_path, fd, false);
  switch (journal::Recover(plan, journal::TagOfJournal(name), directory)) {
    case journal::Recovery::kStuck:
      ReportStuck(journal_path);
      return true;
    case journal::Recovery::kIgnored:
      // A journal of this user's own whose hidden files are not all its own: not acted on,
      // and the temporaries it names are not taken for abandoned ones either.
      return true;
    case journal::Recovery::kFinished:
    case journal::Recovery::kUndone: return false;
  }
  return false;
}

struct TidiedDirectory {
  std::uint64_t device, inode;
};

std::vector<TidiedDirectory>& Tidied() {
  static std::vector<TidiedDirectory> tidied;
  return tidied;
}

// The directory's commit lock, held while the object lives.
class CommitLock {
 public:
  explicit CommitLock(const std::string& dir) : lock_(os::LockDirectory(dir)) {}
  ~CommitLock() { os::UnlockDirectory(lock_); }
  CommitLock(const CommitLock&) = delete;
  CommitLock& operator=(const CommitLock&) = delete;

 private:
  std::intptr_t lock_;
};

void TidyDirectory(const std::string& dir) {
  std::vector<std::string> temporaries, journals;
  os::ListProgramFiles(dir, temporaries, journals);
  bool keep_temporaries = false;
  if (!journals.empty()) {
    const CommitLock lock(dir);
    for (const std::string& name : journals) {
      int fd = -1;
      switch (os::TakeJournal(dir + name, fd)) {
        case os::JournalTake::kHeld:
          keep_temporaries = true;  // its temporaries are held while their journal is
          break;
        case os::JournalTake::kForeign:
          break;  // not acted on, and no reason to keep this user's temporaries
        case os::JournalTake::kTaken:
          if (RecoverJournal(dir, name, fd)) keep_temporaries = true;
          os::CloseQuietly(fd);
          break;
      }
    }
  }
  if (keep_temporaries) return;
  for (const std::string& name : temporaries) os::RemoveAbandoned(dir + name);
}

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

bool Exists(const std::string& path) {
  std::uint64_t device, inode;
  return os::PathId(path, device, inode);
}

}  // namespace

namespace {

void (*commit_check_hook)() = nullptr;

struct CommitOutcome {
  os::Status status;
  std::size_t failed = 0;  // the output concerned
  bool name_taken = false;  // a rename that may not replace found its name taken
};

// One round of the commit of `sets` (all in `dir`); `placed[s]` false for a set left out
// because a name of it is taken where nothing may be replaced.
CommitOutcome CommitRound(const std::string& dir, std::vector<CommitBatch::Output>& outputs,
                          const std::vector<CommitBatch::Set>& sets, std::vector<bool>& placed) {
  CommitOutcome outcome;
  const auto fail = [&](std::size_t i, const os::Status& status) {
    outcome.failed = i;
    outcome.status = status;
    return outcome;
  };

  // The final names, looked at under the lock, in the directory as it stands now: a file of
  // another spelling that another process made since the outputs were named is the one they
  // meet (refused where nothing may be replaced, else replaced under its spelling), so that
  // two spellings of one name never stand side by side.
  if (commit_check_hook != nullptr) commit_check_hook();
  for (std::size_t s = 0; s < sets.size(); ++s)
    if (placed[s])
      for (std::size_t i = sets[s].first; i < sets[s].first + sets[s].count; ++i)
        os::StandingSpelling(outputs[i].final_path);
  std::vector<std::size_t> order;  // the outputs of the plan, in the order of the renames
  std::vector<bool> replacing(outputs.size(), false);
  for (std::size_t s = 0; s < sets.size(); ++s) {
    if (!placed[s]) continue;
    const CommitBatch::Set& set = sets[s];
    bool taken = false;
    for (std::size_t i = set.first; i < set.first + set.count; ++i) {
      replacing[i] = Exists(outputs[i].final_path);
      if (!replacing[i]) continue;
      if (set.mode == CommitMode::kNeverReplace) {
        taken = true;
        continue;
      }
      // A file that may not be replaced stops the commit before anything changes.
      if (!os::MayReplace(outputs[i].final_path)) return fail(i, {kErrAccessDenied, EPERM});
    }
    if (taken) {
      placed[s] = false;
      continue;
    }
    for (std::size_t i = set.first; i < set.first + set.count; ++i) order.push_back(i);
  }
  if (order.empty()) return outcome;

  // The plan's tag names its journal, its temporaries and its backups, so that the journal
  // names no hidden file but its own plan's. An unnamed file that takes a free name needs no
  // directory entry: if the run ends before its rename, it vanishes with the run, and a later
  // run undoes the plan (no final name holds it). One that replaces a file gets its entry, so
  // that a later run can finish the plan once the old file may already be gone from its
  // name; and so does the last, whose entry gone tells a later run that every rename was made.
  const std::string tag = os::NewCommitTag();
  journal::Plan plan;
  std::vector<CommitMode> modes(outputs.size());
  for (const CommitBatch::Set& set : sets)
    for (std::size_t i = set.first; i < set.first + set.count; ++i) modes[i] = set.mode;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::size_t i = order[k];
    CommitBatch::Output& out = outputs[i];
    journal::Entry e;
    std::string file_dir, base;
    os::SplitResolved(out.temporary, file_dir, base);
    if (file_dir != dir) return fail(i, {kErrGeneralFailure, EXDEV});
    os::SplitResolved(out.final_path, file_dir, e.final_name);
    e.temporary = journal::TemporaryName(tag, k);
    e.backup = replacing[i];
    e.may_replace = modes[i] == CommitMode::kMayReplace;
    e.size = out.size;
    e.checksum = out.checksum;
    const os::Status status =
        os::RetagTemporary(out.temporary, dir + e.temporary, replacing[i] || k + 1 == order.size());
    if (status.code != 0) return fail(i, status);
    out.temporary = dir + e.temporary;
    plan.entries.push_back(std::move(e));
  }

  // The journal, written and flushed before anything is renamed.
  // The journal's own steps (its creation, its write, its flush) fail for tests as a file's.
  int journal_fd = -1;
  std::string journal_path;
  os::Status status;
  if (!Faulted(FileOp::kOpen, false, status) && !Faulted(FileOp::kWrite, true, status) &&
      !Faulted(FileOp::kWrite, true, status))
    status = os::CreateJournal(dir, journal::PlanText(plan), journal_fd, journal_path, tag);
  if (status.code != 0) return fail(order[0], status);
  // Before the first rename, everything it relies on is on the disk, or a power cut could
  // keep a rename and lose what it needs: each output's contents (else a final name would
  // hold an empty file), the journal's contents and the names of the journal and of the
  // named temporaries (else a later run could not finish or undo the renames). The writes
  // were all started already, so the waits overlap, and one sync of the directory covers
  // every name.
  // The fault seam first, an output at a time, then every output and the journal at once.
  for (std::size_t k = 0; k < order.size() && status.code == 0; ++k)
    if (Faulted(FileOp::kWrite, true, status)) outcome.failed = order[k];
  if (status.code == 0) {
    std::vector<int> fds;
    for (const std::size_t i : order) fds.push_back(outputs[i].fd);
    fds.push_back(journal_fd);
    std::size_t failed_sync = 0;
    status = os::SyncAll(fds, failed_sync);
    if (status.code != 0) outcome.failed = order[std::min(failed_sync, order.size() - 1)];
  }
  if (status.code != 0) {
    os::Unlink(journal_path);
    os::CloseQuietly(journal_fd);
    outcome.status = status;
    return outcome;
  }
  os::SyncDirectory(dir);

  // The old files kept aside, then the renames.
  std::vector<int> held(order.size(), -1);
  std::size_t failed = order[0];
  for (std::size_t k = 0; k < order.size() && status.code == 0; ++k) {
    if (!plan.entries[k].backup) continue;
    bool linked = false;
    failed = order[k];
    if (!Faulted(FileOp::kRename, true, status))
      status = os::KeepAside(outputs[order[k]].final_path, dir + journal::BackupName(tag, k),
                             linked, held[k]);
    if (status.code == kErrFileNotFound) status = {};  // gone meanwhile: nothing to keep
  }
  if (status.code == 0) {
    for (const std::size_t i : order) os::CloseBeforeRename(outputs[i].fd);
    for (std::size_t k = 0; k < order.size() && status.code == 0; ++k) {
      CommitBatch::Output& out = outputs[order[k]];
      if (!Faulted(FileOp::kRename, true, status))
        status = os::Rename(out.temporary, out.final_path, plan.entries[k].may_replace);
      failed = order[k];
    }
  }
  OsDirectory directory(dir, journal_path, journal_fd, true);
  bool stuck = false;
  if (status.code != 0) {
    outcome.name_taken = status.code == kErrFileExists;
    // Given up: the journal says so first, so that a later run undoes it too.
    directory.Mark(journal::kUndoMark);
    for (int& fd : held) os::CloseQuietly(fd);  // a handle would keep a backup in its place
    stuck = !journal::Undo(plan, tag, directory);
    for (const std::size_t i : order) os::RemoveQuietly(outputs[i].temporary);
    // The undoing on the disk before the journal's removal is.
    os::SyncDirectory(dir);
    if (!stuck) stuck = !directory.RemoveJournal();
  } else {
    // The renames on the disk before the journal says so: a file system that writes a
    // directory's changes in no set order (ext2, or ext4 without its journal) could otherwise
    // keep the mark and lose a rename. The last temporary's name gone says the same on the
    // disk, so a mark that cannot be written does not keep the backups and journal.
    os::SyncDirectory(dir);
    for (int& fd : held) os::CloseQuietly(fd);
    directory.Mark(journal::kSyncedMark);
    journal::Tidy(plan, tag, directory);
    directory.RemoveJournal();
  }
  for (int& fd : held) os::CloseQuietly(fd);
  os::CloseQuietly(journal_fd);
  if (stuck) ReportStuck(journal_path);
  if (status.code != 0) return fail(failed, status);
  return outcome;
}

}  // namespace

CommitBatch::~CommitBatch() { Drop(); }

void CommitBatch::Drop() {
  for (Output& out : outputs_) {
    os::CloseQuietly(out.fd);
    os::RemoveQuietly(out.temporary);
  }
  outputs_.clear();
  sets_.clear();
}

bool CommitBatch::Due() const {
  return outputs_.size() >= kBatchOutputs ||
         (!sets_.empty() && std::chrono::steady_clock::now() - started_ >= kBatchTime);
}

void CommitBatch::Add(std::span<OutFileBase* const> files, CommitMode mode,
                      std::source_location where) {
  for (OutFileBase* file : files)
    if (file->fd_ < 0 || file->temporary_.empty()) file->Fail(kErrFileNotOpen, 0, where);
  if (sets_.empty()) started_ = std::chrono::steady_clock::now();
  // Every file written out before anything is put in place; the disk is waited for in the
  // commit, together with the journal's.
  for (OutFileBase* file : files) {
    const os::Status status = file->WriteOut();
    if (status.code != 0) {
      for (OutFileBase* f : files) f->Release();
      file->Fail(status.code, status.system_error, where);
    }
    os::StartSync(file->fd_);
  }
  sets_.push_back({outputs_.size(), files.size(), mode});
  for (OutFileBase* file : files) {
    Output out;
    out.fd = file->fd_;
    out.temporary = std::move(file->temporary_);
    out.final_path = file->final_;
    out.name = file->name_;
    out.size = file->sum_.size();
    out.checksum = file->sum_.Value();
    outputs_.push_back(std::move(out));
    file->fd_ = -1;
    file->temporary_.clear();
  }
}

std::vector<bool> CommitBatch::Commit(std::source_location where) {
  std::vector<bool> placed(sets_.size(), true);
  if (sets_.empty()) return placed;
  // A round for each directory, in the order the sets came, each through its own journal
  // under that directory's lock.
  std::vector<std::string> set_dirs(sets_.size());
  for (std::size_t s = 0; s < sets_.size(); ++s) {
    std::string base;
    if (sets_[s].count > 0) os::SplitResolved(outputs_[sets_[s].first].final_path, set_dirs[s], base);
  }
  CommitOutcome outcome;
  std::vector<bool> done_dir(sets_.size(), false);
  for (std::size_t first = 0; first < sets_.size() && outcome.status.code == 0; ++first) {
    if (done_dir[first]) continue;
    const std::string& dir = set_dirs[first];
    std::vector<bool> in_round(sets_.size(), false);
    for (std::size_t s = first; s < sets_.size(); ++s) {
      if (set_dirs[s] != dir) continue;
      done_dir[s] = true;
      in_round[s] = true;
    }
    {
      const CommitLock lock(dir);
      outcome = CommitRound(dir, outputs_, sets_, in_round);
    }
    for (std::size_t s = first; s < sets_.size(); ++s) {
      if (set_dirs[s] != dir) continue;
      // A file that turned up under a name that may not be replaced while the renames were
      // made (another program than this one, which takes turns) undid the round: every set
      // of it counts as one whose name is taken.
      placed[s] = in_round[s] && !outcome.name_taken;
    }
    if (outcome.name_taken) outcome.status = {};
  }
  for (Output& out : outputs_) os::CloseQuietly(out.fd);
  if (outcome.status.code != 0) {
    const std::string name = outputs_[std::min(outcome.failed, outputs_.size() - 1)].name;
    Drop();
    RunFileError(outcome.status.code, name, outcome.status.system_error, where);
  }
  for (std::size_t s = 0; s < sets_.size(); ++s)
    if (!placed[s])
      for (std::size_t i = sets_[s].first; i < sets_[s].first + sets_[s].count; ++i)
        os::RemoveQuietly(outputs_[i].temporary);
  outputs_.clear();
  sets_.clear();
  return placed;
}

namespace {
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
  fault_seam = FaultSeam{nth, op, errno_value, 0, false};
}

void InjectFileFaultsFromForTesting(int nth, FileOp op, int errno_value) {
  fault_seam_set = nth > 0;
  fault_seam = FaultSeam{nth, op, errno_value, 0, true};
}

int FileOpCountForTesting() { return fault_seam.count; }

void SetCommitCheckHookForTesting(void (*hook)()) { commit_check_hook = hook; }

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
  if (code == 0) cutter_.Reset();
  return code;
}

// The buffer as the line cutter reads it: refilled when read through; a failed read (returned
// by `mode`) reads as the end.
struct TextInFile::Buffered {
  TextInFile& file;
  IoMode mode;
  const std::source_location& where;
  int& error;

  std::string_view Unread() {
    if (file.pos_ == file.end_ && !file.Fill(mode, where, error)) return {};
    return {file.buf_.data() + file.pos_, file.end_ - file.pos_};
  }
  void Consume(std::size_t n) { file.pos_ += n; }
};

bool TextInFile::Fill(IoMode mode, const std::source_location& where, int& error) {
  pos_ = end_ = 0;
  return ReadMore(mode, where, error) > 0;
}

bool TextInFile::ReadLinePiece(std::string_view& piece, std::source_location where) {
  RequireOpen(where);
  int error = 0;  // a failed read stops the program: it stays 0
  Buffered buffer{*this, IoMode::kChecked, where, error};
  return cutter_.NextPiece(buffer, piece);
}

void TextInFile::ReadLine(std::string& line, bool whole, std::source_location where) {
  ReadLine(line, whole, IoMode::kChecked, where);
}

int TextInFile::ReadLine(std::string& line, bool whole, IoMode mode, std::source_location where) {
  line.clear();
  if (fd_ < 0) return Deliver(kErrFileNotOpen, 0, mode, where);
  int error = 0;
  Buffered buffer{*this, mode, where, error};
  const std::size_t cap = whole ? std::string::npos : kMaxLine;
  std::string_view piece;
  bool line_ended;
  do {
    line_ended = cutter_.NextPiece(buffer, piece);
    if (line.size() < cap) line.append(piece.substr(0, cap - line.size()));
  } while (!line_ended);
  // The line is copied: the LF of a CR LF may be read at once.
  cutter_.SkipPendingLf(buffer);
  return error;
}

bool TextInFile::Eof(std::source_location where) { return Eof(IoMode::kChecked, where); }

bool TextInFile::Eof(IoMode mode, std::source_location where) {
  if (fd_ < 0) {
    Deliver(kErrFileNotOpen, 0, mode, where);
    return true;
  }
  int error = 0;  // with IoMode::kPending a failed read reads as the end
  Buffered buffer{*this, mode, where, error};
  return cutter_.AtEnd(buffer);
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
  sum_ = {};
  if (status.code == 0) {
    fd_ = fd;
    buf_.reserve(capacity);
  }
  return Deliver(status.code, status.system_error, mode, where);
}

void OutFileBase::Empty(std::source_location where) {
  RequireOpen(where);
  buf_.clear();
  sum_ = {};
  const os::Status status = EmptyFile(fd_);
  if (status.code != 0) Fail(status.code, status.system_error, where);
}

void OutFileBase::Append(const char* data, std::size_t size, const std::source_location& where) {
  buf_.append(data, size);
  if (buf_.size() >= capacity_) Flush(where);
}

void OutFileBase::Flush(std::source_location where) {
  if (fd_ < 0) Fail(kErrFileNotOpen, 0, where);
  const os::Status status = WriteOut();
  if (status.code != 0) Fail(status.code, status.system_error, where);
}

os::Status OutFileBase::WriteOut() {
  const os::Status status = WriteFile(fd_, buf_);
  // A temporary's contents are summed as they go out, for the journal of its commit.
  if (!temporary_.empty()) sum_.Add(buf_.data(), buf_.size());
  buf_.clear();
  return status;
}

bool OutFileBase::Commit(CommitMode mode, std::source_location where) {
  if (fd_ < 0 || temporary_.empty()) Fail(kErrFileNotOpen, 0, where);
  os::Status status = WriteOut();
  if (status.code == 0) status = SyncFile(fd_);
  // A file of another spelling made since the output was named is the one it meets.
  if (status.code == 0) os::StandingSpelling(final_);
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
  if (files.size() == 1) {
    OutFileBase* const file = files[0];
    if (file->fd_ < 0 || file->temporary_.empty()) file->Fail(kErrFileNotOpen, 0, where);
    return file->Commit(mode, where);
  }
  CommitBatch batch;
  batch.Add(files, mode, where);
  return batch.Commit(where).front();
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
