// The directory index of the POSIX file layer (files_posix.cc): finding the entry whose name
// matches a program name case-insensitively, without reading the whole directory for every
// name. Windows needs none: its file system finds names case-insensitively itself.
//
// The index may only ever be a faster way to the answer that a fresh scan of the directory
// gives. It keeps the usable entries of the few directories used last. On a local file system
// of Linux the system's notices of changes (inotify) keep it current: a notice is queued
// before the call that made the change returns, and every use of the index first applies the
// notices that have come, so every change made before the use is known, the program's own and
// other processes' alike. Elsewhere (another system, a network file system, no notices to be
// had) it is checked against the directory's identity and modification time at every use:
//   - another directory under the same path, or another time, means a new scan;
//   - the same time proves nothing changed only when the scan began well after that time
//     (a time has a grain: a change within the same grain leaves it as it was);
//   - the program's own changes are recorded in the index, but they move the time like any
//     other change, so the next use scans again: a file that another process made in the same
//     moment is never hidden behind the program's own;
//   - an entry the index names that has gone means a new scan.
#ifndef VAMRO_PLATFORM_DIR_INDEX_H_
#define VAMRO_PLATFORM_DIR_INDEX_H_

#include <sys/stat.h>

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

// Test seam: false makes the index do without the system's notices, as where there are none
// (every index is dropped).
void UseNoticesForTesting(bool use);

}  // namespace vamro::dir_index

#endif  // VAMRO_PLATFORM_DIR_INDEX_H_
