// The journal through which several outputs of one directory go in place as one: its text,
// its reading, and the recovery that a later run makes of a journal whose writer is gone.
//
// The journal names files only by names of its own directory: each output's final name and
// the program's hidden names (the output's temporary file, and the backup that keeps the old
// file under the final name, named after the journal's own tag). A file under a final name is
// known to be the journal's new file by its size and the checksum of its contents, which no
// remount or reused inode number changes. Recovery acts through `Directory`, so that it can be
// run over the real file system and over a model of one alike.
#ifndef VAMRO_PLATFORM_COMMIT_JOURNAL_H_
#define VAMRO_PLATFORM_COMMIT_JOURNAL_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vamro::journal {

// A checksum of a file's contents, fed in pieces of any size: the same bytes give the same
// value however they are cut.
class ContentSum {
 public:
  void Add(const char* data, std::size_t size);
  std::uint64_t Value() const;
  std::uint64_t size() const { return size_; }

 private:
  void Mix(std::uint64_t word);
  std::uint64_t state_ = 0x243F6A8885A308D3u;
  std::uint64_t size_ = 0;
  unsigned char tail_[8] = {};
  std::size_t tail_size_ = 0;
};

struct Entry {
  std::string temporary;   // TemporaryName(tag, n): the new file's (it may never have had it)
  std::string final_name;  // the output's name
  bool backup = false;     // the old file under `final_name` is kept under BackupName(...)
  bool may_replace = true;
  std::uint64_t size = 0;      // of the new file
  std::uint64_t checksum = 0;  // ContentSum of the new file
};

struct Plan {
  std::vector<Entry> entries;  // in the order of the renames
  bool synced = false;         // every rename was done and is on the disk
  bool undo = false;           // the writer gave up: the plan is undone
};

// The hidden names of entry `index` of the journal of tag `tag`: its new file's, and the one
// that keeps its old file.
std::string TemporaryName(std::string_view tag, std::size_t index);
std::string BackupName(std::string_view tag, std::size_t index);
// The tag of a journal's file name (".vamrokonv-TAG.journal"), empty when it is none.
std::string_view TagOfJournal(std::string_view journal_name);

// The journal's text up to and including its "end" line; the marks follow it.
std::string PlanText(const Plan& plan);
inline constexpr std::string_view kSyncedMark = "synced\n";
inline constexpr std::string_view kUndoMark = "undo\n";
// True when `text` begins as a journal of this layout does, or could (a prefix of its
// header): a file that does not is no journal of this program's and is left alone.
bool LooksLikeJournal(std::string_view text);
// Reads a journal's text; false when it is not a whole journal (nothing in it is then acted
// on). Every name in it must be a plain name of its directory and every hidden one the
// program's, so that no journal can steer the program to other files.
bool ParsePlan(std::string_view text, Plan& plan);

// The operations that finishing or undoing a plan needs, on plain names of the journal's
// directory.
class Directory {
 public:
  virtual ~Directory() = default;
  // An entry of that name (anything, not followed if it is a link).
  virtual bool Exists(const std::string& name) = 0;
  // A regular file of that name, not a link, owned by this user.
  virtual bool IsOwnFile(const std::string& name) = 0;
  // IsOwnFile, with exactly `size` bytes whose checksum is `checksum`.
  virtual bool Holds(const std::string& name, std::uint64_t size, std::uint64_t checksum) = 0;
  // The two names are one file.
  virtual bool SameFile(const std::string& a, const std::string& b) = 0;
  // Renames `from` to `to`; without `replace` an entry under `to` is never replaced. True
  // when done.
  virtual bool Rename(const std::string& from, const std::string& to, bool replace) = 0;
  virtual bool Remove(const std::string& name) = 0;
  // Appends `mark` to the journal and waits until it is on the disk; true when it is.
  virtual bool Mark(std::string_view mark) = 0;
  // Waits until the directory's entries (renames, removals) are on the disk.
  virtual void SyncEntries() = 0;
  virtual bool RemoveJournal() = 0;
};

enum class Recovery {
  kIgnored,   // not acted on: a hidden file it names is not this user's own, or not its own
  kFinished,  // every output new; backups and journal removed
  kUndone,    // every output old; backups and journal removed
  kStuck,     // the undo (or the tidying) failed: journal and backups stay
};

// Undoes a plan: a final name that holds its new file gets its old file back (or is removed
// when there was none); a final name that holds anything else is the user's and is left as
// it is. True when every step succeeded; the backups are then removed, else they stay.
bool Undo(const Plan& plan, std::string_view tag, Directory& dir);

// Removes the backups and temporaries of a plan whose renames are all done. True when done.
bool Tidy(const Plan& plan, std::string_view tag, Directory& dir);

// Finishes or undoes the plan of a (whole) journal whose writer is gone, then removes the
// journal (kept when kStuck). A plan marked synced is only tidied. Otherwise it goes forward when its
// last temporary (always a named one) is gone, since the renames are made in order; else each
// temporary that is still there is renamed to its final name when that name is free or holds
// the old file, and when any cannot be, the plan is undone.
Recovery Recover(const Plan& plan, std::string_view tag, Directory& dir);

}  // namespace vamro::journal

#endif  // VAMRO_PLATFORM_COMMIT_JOURNAL_H_
