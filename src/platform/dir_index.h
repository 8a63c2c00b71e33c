// The directory index of the POSIX file layer (files_posix.cc): finding the entry whose name
// matches a program name case-insensitively, without reading the whole directory for every
// name. Windows needs none: its file system finds names case-insensitively itself.
//
// The index may only ever be a faster way to the answer that a fresh scan of the directory
// gives. It keeps the usable entries of the few directories used last, checked against the
// directory's identity and modification time at every use:
//   - another directory under the same path, or another time, means a new scan;
//   - the same time proves nothing changed only when the scan began well after that time
//     (a time has a grain: a change within the same grain leaves it as it was);
//   - the program's own changes are recorded in the index, but they move the time like any
//     other change, so the next use scans again: a file that another process made in the same
//     moment is never hidden behind the program's own;
//   - an entry the index names that has gone means a new scan.
// A run that writes many files into one directory would so pay a scan for each, the square
// of their number in all. Once such rescans have cost a budget of entries read in one
// directory, it pays no more of them:
//   - on a local file system of Linux the system's notices of changes (inotify) keep the
//     index current from then on: a notice is queued before the call that made the change
//     returns, and every use of the index first applies the notices that have come, so every
//     change made before the use is known, the program's own and other processes' alike. The
//     watch is not made sooner because it costs the process's exit a wait of some
//     milliseconds, more than a small run spends on its scans;
//   - elsewhere (another system, a network file system, no notices to be had) the index
//     trusts its own records from then on: the time that the program's own last change gave
//     the directory counts as known, and only another time means a new scan, or as many own
//     changes as the directory holds entries (so the scans cost in all a few times the
//     entries made). A change of another process that comes between the program's last look
//     at the directory and its next change there is then seen at the next change of the time,
//     or when an entry the index names has gone, or at that later scan.
#ifndef VAMRO_PLATFORM_DIR_INDEX_H_
#define VAMRO_PLATFORM_DIR_INDEX_H_

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vamro::dir_index {

// The code page 865 spelling of a file-system name (UTF-8). False when the name holds
// characters that code page 865 lacks: a lossy spelling would name another entry.
bool EntryNameCp865(const std::string& utf8, std::string& cp865);
// An entry name that the program can use as one component: spellable in code page 865 and
// without a backslash, which the program reads as a separator (a name such as "a\..\X"
// would lead elsewhere).
bool UsableEntryName(const std::string& utf8, std::string& cp865);

// Splits a resolved path into its directory (with the final "/", or "") and its last name.
void SplitPath(const std::string& path, std::string& dir, std::string& base);

// The entry of `dir` ("" or ending in "/") whose name equals `component` (code page 865)
// under the national upper-casing. Several such entries (the file system tells case apart)
// give the first in byte order, so the choice does not depend on the order of readdir.
// `dir_st`, when given, is the directory's status, just taken; `found`, when given, receives
// the lstat of the match.
std::optional<std::string> FindCaseless(const std::string& dir, std::string_view component,
                                        const struct stat* dir_st = nullptr,
                                        struct stat* found = nullptr);

struct Entry {
  std::string utf8;
  std::string cp865;
  unsigned char type;  // d_type
};
// The usable entries of `dir` as a fresh scan finds them. False when it cannot be read.
bool ListEntries(const std::string& dir, std::vector<Entry>& entries);

// The program made the regular file `path` (a resolved path), or one of its hidden entries,
// or removed an entry: the index of its directory records it.
void NoteCreated(const std::string& path);
void NoteHidden(const std::string& path);
void NoteRemoved(const std::string& path);

// The current directory has changed: a relative path may lead elsewhere now.
void ForgetPaths();

// Test seam: false makes the index do without the system's notices, as where there are none
// (every index is dropped).
void UseNoticesForTesting(bool use);
// Test seam: the directory entries that the scans of this process have read so far.
std::uint64_t EntriesReadForTesting();

}  // namespace vamro::dir_index

#endif  // VAMRO_PLATFORM_DIR_INDEX_H_
