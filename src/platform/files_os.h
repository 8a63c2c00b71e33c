// The operating system's side of the file layer (files.h), one implementation per system
// (files_posix.cc, files_win32.cc). Names are program names (code page 865, either
// separator) and are resolved here; paths are the system's own. Every call gives 0 or a DOS
// error number, with the system's error code beside it for the report.
#ifndef VAMRO_PLATFORM_FILES_OS_H_
#define VAMRO_PLATFORM_FILES_OS_H_

#include <cstddef>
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
Status Open(std::string_view name, bool writing, int& fd);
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
Status Rename(const std::string& temporary, const std::string& final_path);
// Gives the existing file `path` (a resolved path) a second, hidden name `backup` beside it,
// so that its old contents outlive a Rename over `path` until `backup` is removed. `linked`:
// `path` names the file still (a hard link); where the file system has no hard links the
// file is moved to `backup` instead. 2 (file not found) when there is no `path`.
Status KeepAside(const std::string& path, std::string& backup, bool& linked);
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
