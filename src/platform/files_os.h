// The operating system's side of the file layer (files.h), one implementation per system
// (files_posix.cc, files_win32.cc). Names are program names (code page 865, either
// separator) and are resolved here; paths are the system's own. Every call gives 0 or a DOS
// error number, with the system's error code beside it for the report.
#ifndef VAMRO_PLATFORM_FILES_OS_H_
#define VAMRO_PLATFORM_FILES_OS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vamro::os {

struct Status {
  int code = 0;          // 0 or the DOS error number
  int system_error = 0;  // the system's error code, 0 when the failure is not the system's
};

// Opens an existing file read only, or for writing without emptying it (created when
// missing). A directory never opens; a FIFO without a partner never hangs the open.
// `created`, when given, receives the path of the file that an open for writing made
// (nothing was under the name, or a symbolic link there led nowhere), else "".
Status Open(std::string_view name, bool writing, int& fd, std::string* created = nullptr);
// A descriptor of its own for standard input, read as a file opened read only is.
Status OpenStandardInput(int& fd);
// One read of up to `size` bytes, resumed after a signal (a break stops the program).
Status Read(int fd, void* data, std::size_t size, std::size_t& got);
// Writes all of `data`. `quiet` (destructors) never stops the program, not even for a break.
Status Write(int fd, const void* data, std::size_t size, bool quiet);
// Closes exactly once; `fd` is -1 afterwards.
Status Close(int& fd, bool writing);
void CloseQuietly(int& fd);
// Empties a file open for writing (a device has nothing to empty).
Status Empty(int fd);
// A new hidden temporary file beside `name`, to be renamed over `final_path` (the resolved
// `name`). An existing `name` that may not be written, or is a directory, is refused.
Status CreateTemporary(std::string_view name, int& fd, std::string& temporary,
                       std::string& final_path);
// Puts `temporary` in place as `final_path`. With `may_replace` a file there is replaced in
// one step; without it a file found there at that moment (in any spelling of its name) is
// never replaced, and the outcome is 80 (file exists) with the temporary left as it was.
Status Rename(const std::string& temporary, const std::string& final_path, bool may_replace);
// Puts the temporary output open as `fd` in place (Rename), closing `fd` in every case.
Status Place(int& fd, const std::string& temporary, const std::string& final_path,
             bool may_replace);
// Writes what the system holds of an open file's contents out to the disk (its data and
// what is needed to read it back; its name is the directory's).
Status Sync(int fd);
// Sync of several files at once, their waits overlapping (the file system can then make one
// flush of the disk serve them all): 0, or the outcome of the first in `fds` order that
// failed, whose index goes to `failed`.
Status SyncAll(const std::vector<int>& fds, std::size_t& failed);
// Starts writing an open file's contents out without waiting, so that the Syncs of several
// files that follow wait for one another's writes at once rather than in turn.
void StartSync(int fd);
// The identity of an unnamed temporary file (see CreateTemporary); false for a named one.
bool UnnamedId(const std::string& temporary, std::uint64_t& device, std::uint64_t& inode);
// Gives an unnamed temporary file (see CreateTemporary) its hidden name, so that it outlives
// the program and a journal can name it. A named one is left as it is.
Status NameTemporary(const std::string& temporary);
// Gives the temporary `temporary` the new hidden name `name` beside it (a commit's, which its
// journal names): an unnamed one takes it as the name it is known by, and, with `named`, as
// its directory entry too (NameTemporary); a named one is renamed to it, never over an entry
// that is there.
Status RetagTemporary(const std::string& temporary, const std::string& name, bool named);
// The identity of the entry `path` (a resolved path) itself, not through a symbolic link;
// false when there is none.
bool PathId(const std::string& path, std::uint64_t& device, std::uint64_t& inode);
// Renames `from` over `to` (both resolved paths) and removes a path, for the journal's own
// steps: they report success alone.
bool Move(const std::string& from, const std::string& to);
bool Unlink(const std::string& path);

// ---- Journals and leftover temporaries (see files.cc) ----
// The program's hidden files: ".vamrokonv-" and a tag of letters and digits for a temporary
// (an output being written, a kept-aside old file), the same and ".journal" for a journal.
inline constexpr std::string_view kHiddenPrefix = ".vamrokonv-";
inline constexpr std::string_view kJournalSuffix = ".journal";
bool IsTemporaryName(std::string_view name);
bool IsJournalName(std::string_view name);
// Before the program first uses a directory (that of `name`), it finishes or undoes what the
// journals there describe and removes the temporaries that nobody holds (files.cc). Once
// per directory and run.
void TidyDirectoryOf(std::string_view name);
void ForgetTidiedDirectoriesForTesting();
// The resolved directory (with its final separator, "" for the current one) in which `name`
// lies, and that directory's identity; false when it does not exist.
bool DirectoryOfName(std::string_view name, std::string& directory, std::uint64_t& device,
                     std::uint64_t& inode);
// The directory part (with its final separator) of a resolved path, and its last name.
void SplitResolved(const std::string& path, std::string& directory, std::string& base);
// A new journal file in `directory` holding `text`, named by `tag` when one is given (error
// when that name is taken), else by a new one (on POSIX its Sync is the caller's, done with
// the outputs' before anything is renamed), and held by this process for as long as `fd` is
// open, so that no other run takes it for a dead one's. Where the system can, it gets its
// name only when it is complete and held.
Status CreateJournal(const std::string& directory, std::string_view text, int& fd,
                     std::string& path, std::string_view tag = {});
// Opens the journal `path` for reading and appending its marks, and holds it: kTaken when it
// is a regular file of this user's with one link and mode 0600, opened without following a
// link, that no live process holds; kHeld when a live process holds it (or is making it);
// kForeign for anything else, which is not acted on. (Windows has no owners or modes here:
// a journal that opens as a regular file and is not held is taken.)
enum class JournalTake { kTaken, kHeld, kForeign };
JournalTake TakeJournal(const std::string& path, int& fd);
// Opens `path` for reading when it is a regular file (not through a link) owned by this user;
// `size` is its size. False otherwise.
bool OpenOwnFile(const std::string& path, int& fd, std::uint64_t& size);
// Takes the commit lock of `directory`, waiting for it while another process holds it, and
// gives it back; a lock that cannot be made (-1) is no lock.
std::intptr_t LockDirectory(const std::string& directory);
void UnlockDirectory(std::intptr_t& lock);
// Makes the directory's entries (a new journal, renames) last through a power cut.
void SyncDirectory(const std::string& directory);
// The program's own hidden files in `directory`: its temporaries and its journals (names
// only, without the directory).
void ListProgramFiles(const std::string& directory, std::vector<std::string>& temporaries,
                      std::vector<std::string>& journals);
// Removes the temporary `path` when no live process holds it and it is this user's.
void RemoveAbandoned(const std::string& path);
// A new name for a hidden file of the program's beside `path` (a resolved path).
std::string NewHiddenName(const std::string& path);
// A new tag of 6 letters and digits for a commit's journal and hidden files, unlike any other
// process's and this one's before with all likelihood.
std::string NewCommitTag();
// Gives the existing file `path` (a resolved path) the second, hidden name `backup` beside
// it, so that its old contents outlive a Rename over `path` until `backup` is removed, and
// holds it open as `held` (-1 when it could not be opened) so that no other run takes it for
// abandoned. `linked`: `path` names the file still (a hard link); where the file system has
// no hard links the file is moved to `backup` instead. 2 (file not found) when there is no
// `path`.
Status KeepAside(const std::string& path, const std::string& backup, bool& linked, int& held);
// For the check of a commit's final names under its lock: gives `final_path` (a resolved
// path) the spelling under which its last name stands in its directory now, when only another
// spelling of it (another letter case) does, so that the commit treats that entry as the file
// it replaces. Where the file system finds names whatever their case (Windows) there is
// nothing to do.
void StandingSpelling(std::string& final_path);
// False when the system will refuse to replace the file `path` (a resolved path): in a
// directory where only a file's owner may rename it (sticky), a file of another user.
bool MayReplace(const std::string& path);
// The system renames a file only when it is closed (Windows): `fd` is then closed, else kept.
void CloseBeforeRename(int& fd);
// Test seam: false makes every temporary file a named hidden one, as on file systems
// without unnamed files (POSIX; Windows has only named ones).
void AllowUnnamedTemporaryFilesForTesting(bool allowed);
void RemoveQuietly(const std::string& path);
// Removes the file that `name` resolves to.
Status Remove(std::string_view name);
// The directory search's listing: `directory` receives the directory part of `pattern` as
// typed (up to and including its last separator, "" for none) and `names` the code page 865
// names of the regular files there that the program can spell, hidden ones left out; the
// matching and the order are the caller's. Returns 0 or the error number (3 when the
// directory does not exist).
int ListRegularFiles(std::string_view pattern, std::string& directory,
                     std::vector<std::string>& names);

}  // namespace vamro::os

#endif  // VAMRO_PLATFORM_FILES_OS_H_
