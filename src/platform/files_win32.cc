// The file layer over Win32: names converted from code page 865 to UTF-16 and used with the
// wide calls, Win32 error codes turned into DOS error numbers, text and record files
// buffered in large blocks. Files are handles kept in the C run-time's descriptor table
// (only as a place to keep them: every read and write is ReadFile or WriteFile).
#include "platform/files.h"
#include "platform/files_os.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "util/charset.h"
#include "util/utf16.h"
#include "platform/runtime.h"
#include "util/strings.h"

namespace vamro {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }
bool HasDrivePart(std::string_view name) { return name.size() >= 2 && name[1] == ':'; }

// The DOS error number of the last failed read (ReadSome).
int last_read_error = 0;
int LastReadError() { return last_read_error; }

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

std::wstring Wide(std::string_view cp865) {
  const std::u16string u = Cp865ToUtf16(cp865);
  return std::wstring(u.begin(), u.end());
}

// The code page 865 spelling of a name the system gives. False when the name holds
// characters that code page 865 lacks: the program can never type such a name, and a lossy
// spelling would name another entry.
bool Cp865Name(const wchar_t* wide, std::string& cp865) {
  const std::u16string u(reinterpret_cast<const char16_t*>(wide));
  return Utf16ToCp865(u, cp865);
}

// Checks a program name before it reaches the system. Returns 0, or the error number: a NUL
// would end the name early, and a colon other than the drive's would name a stream of another
// file; a drive that does not exist is error 15, as DOS gave.
int CheckName(std::string_view name) {
  if (name.find('\0') != std::string_view::npos) return kErrPathNotFound;
  const std::size_t colon = name.find(':', HasDrivePart(name) ? 2 : 0);
  if (colon != std::string_view::npos) return kErrPathNotFound;
  if (HasDrivePart(name)) {
    const char letter = static_cast<char>(NatUpCase(name[0]));
    if (letter < 'A' || letter > 'Z') return kErrInvalidDrive;
    const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', 0};
    if (GetDriveTypeW(root) == DRIVE_NO_ROOT_DIR) return kErrInvalidDrive;
  }
  return 0;
}

// The system's form of a program name: "/" made "\", UTF-16.
std::wstring SystemName(std::string_view name) {
  std::wstring w = Wide(name);
  std::replace(w.begin(), w.end(), L'/', L'\\');
  return w;
}

// Keeps a handle in the descriptor table; returns 0 or the error number.
int AdoptHandle(HANDLE h, int& fd) {
  fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY);
  if (fd >= 0) return 0;
  CloseHandle(h);
  return kErrTooManyFiles;
}

// Opens the name; returns 0 or the error number. A directory never opens as a file.
// `flags`: O_RDONLY, or O_WRONLY with O_CREAT (the file is created when missing, and kept).
int OpenDescriptor(std::string_view name, int flags, int& fd) {
  fd = -1;
  if (const int code = CheckName(name)) return code;
  const bool writing = (flags & O_WRONLY) != 0;
  const HANDLE h = CreateFileW(SystemName(name).c_str(), writing ? GENERIC_WRITE : GENERIC_READ,
                               kShareAll, nullptr, writing ? OPEN_ALWAYS : OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return DosErrorFromWin32(GetLastError());
  return AdoptHandle(h, fd);
}

void CloseFd(int fd) { _close(fd); }

// One read; returns the number of bytes (0 at the end) or -1 with LastReadError set.
long long ReadSome(int fd, void* data, std::size_t size) {
  DWORD got = 0;
  const DWORD want = size < 0x40000000u ? static_cast<DWORD>(size) : 0x40000000u;
  if (ReadFile(HandleOf(fd), data, want, &got, nullptr)) return got;
  const DWORD error = GetLastError();
  if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) return 0;
  last_read_error = DosErrorFromWin32(error);
  return -1;
}

// Writes all of `data`; returns 0 or the error number. `quiet` (destructors) never stops the
// program, not even for a break.
int WriteAll(int fd, const void* data, std::size_t size, bool quiet) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const DWORD want = size < 0x40000000u ? static_cast<DWORD>(size) : 0x40000000u;
    DWORD put = 0;
    if (!WriteFile(HandleOf(fd), p, want, &put, nullptr))
      return DosErrorFromWin32(GetLastError(), true);
    if (put == 0) return kErrDiskWrite;
    p += put;
    size -= put;
    if (!quiet) CheckBreak();
  }
  return 0;
}

// Closes exactly once; the system reserves the room of a file at each write, so a full disk
// shows there and not at the close.
int CloseDescriptor(int& fd, bool writing) {
  const int r = _close(fd);
  fd = -1;
  return r == 0 ? 0 : DosError(errno, writing);
}

// The directory part of a system name, up to and including its last separator.
std::wstring DirectoryOf(const std::wstring& name) {
  const std::size_t cut = name.find_last_of(L"\\:");
  return cut == std::wstring::npos ? std::wstring() : name.substr(0, cut + 1);
}

// Creates a hidden temporary file in the directory of `name` to be put in its place later.
// Returns 0 or the error number; an existing `name` that may not be written, or is a
// directory, is refused as opening it for writing would be.
int CreateTemporaryFile(std::string_view name, int& fd, std::string& temporary,
                        std::string& final_path) {
  fd = -1;
  if (const int code = CheckName(name)) return code;
  const std::wstring target = SystemName(name);
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0)
    return kErrAccessDenied;
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring suffix = L".vamrokonv-";
    unsigned long long tag = (static_cast<unsigned long long>(GetCurrentProcessId()) << 32) ^
                             (static_cast<unsigned long long>(GetTickCount()) << 8) ^ ++counter;
    for (int digit = 0; digit < 12; ++digit, tag >>= 4) suffix += L"0123456789abcdef"[tag & 15];
    const std::wstring path = DirectoryOf(target) + suffix;
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      return DosErrorFromWin32(error);
    }
    if (const int code = AdoptHandle(h, fd)) {
      DeleteFileW(path.c_str());
      return code;
    }
    temporary = Utf16ToUtf8(std::u16string(path.begin(), path.end()));
    final_path = Utf16ToUtf8(std::u16string(target.begin(), target.end()));
    return 0;
  }
  return kErrAccessDenied;
}

std::wstring WideFromUtf8(const std::string& utf8) {
  const std::u16string u = Utf8ToUtf16(utf8);
  return std::wstring(u.begin(), u.end());
}

// Empties a file opened by OpenForReplacing; returns 0 or the error number.
int EmptyDescriptor(int fd) {
  const HANDLE h = HandleOf(fd);
  // Only a disk file has contents to drop (a device such as NUL has none).
  if (GetFileType(h) != FILE_TYPE_DISK) return 0;
  LARGE_INTEGER zero{};
  if (!SetFilePointerEx(h, zero, nullptr, FILE_BEGIN) || !SetEndOfFile(h))
    return DosErrorFromWin32(GetLastError(), true);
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
    case EFBIG:
    case EPIPE: return writing ? kErrDiskWrite : kErrGeneralFailure;
    case EIO: return writing ? kErrWriteFault : kErrReadFault;
    case ENXIO:
    case ENODEV: return kErrDriveNotReady;
    default: return kErrGeneralFailure;
  }
}

int DosErrorFromWin32(unsigned long error, bool writing) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return kErrFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:  // characters no name may hold
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return kErrPathNotFound;
    case ERROR_TOO_MANY_OPEN_FILES: return kErrTooManyFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_DIR_NOT_EMPTY:
    case ERROR_CURRENT_DIRECTORY: return kErrAccessDenied;
    case ERROR_INVALID_DRIVE: return kErrInvalidDrive;
    case ERROR_NO_MORE_FILES: return kErrNoMoreFiles;
    case ERROR_WRITE_PROTECT: return kErrWriteProtected;
    case ERROR_NOT_READY: return kErrDriveNotReady;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_BROKEN_PIPE:  // a closed pipe: the write fails like a full disk
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED: return writing ? kErrDiskWrite : kErrGeneralFailure;
    case ERROR_WRITE_FAULT: return kErrWriteFault;
    case ERROR_READ_FAULT: return kErrReadFault;
    case ERROR_CRC:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE: return writing ? kErrWriteFault : kErrReadFault;
    default: return kErrGeneralFailure;
  }
}

// ---- The system's operations under the file objects ----

namespace os {

// Win32 failures carry no errno: the DOS number's own text is their reason.
Status Open(std::string_view name, bool writing, int& fd) {
  return {OpenDescriptor(name, writing ? O_WRONLY | O_CREAT : O_RDONLY, fd), 0};
}

Status Read(int fd, void* data, std::size_t size, std::size_t& got) {
  got = 0;
  const long long n = ReadSome(fd, data, size);
  if (n < 0) return {LastReadError(), 0};
  got = static_cast<std::size_t>(n);
  return {};
}

Status Write(int fd, const void* data, std::size_t size, bool quiet) {
  return {WriteAll(fd, data, size, quiet), 0};
}

Status Close(int& fd, bool writing) { return {CloseDescriptor(fd, writing), 0}; }

void CloseQuietly(int& fd) {
  if (fd >= 0) CloseFd(fd);
  fd = -1;
}

Status Empty(int fd) { return {EmptyDescriptor(fd), 0}; }

Status CreateTemporary(std::string_view name, int& fd, std::string& temporary,
                       std::string& final_path) {
  return {CreateTemporaryFile(name, fd, temporary, final_path), 0};
}

Status Rename(const std::string& temporary, const std::string& final_path) {
  const std::wstring from = WideFromUtf8(temporary), to = WideFromUtf8(final_path);
  SetFileAttributesW(from.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING))
    return {DosErrorFromWin32(GetLastError(), true), 0};
  return {};
}

void RemoveQuietly(const std::string& path) { DeleteFileW(WideFromUtf8(path).c_str()); }

Status Remove(std::string_view name) {
  if (const int code = CheckName(name)) return {code, 0};
  if (DeleteFileW(SystemName(name).c_str())) return {};
  return {DosErrorFromWin32(GetLastError()), 0};
}

int ListRegularFiles(std::string_view pattern, std::string& directory,
                     std::vector<std::string>& names) {
  directory.clear();
  names.clear();
  if (const int code = CheckName(pattern.substr(0, std::min<std::size_t>(pattern.size(), 2))))
    return code;
  if (pattern.find('\0') != std::string_view::npos) return kErrPathNotFound;
  std::size_t split = pattern.size();
  while (split > 0 && !IsSeparator(pattern[split - 1]) && pattern[split - 1] != ':') --split;
  const std::string_view typed = pattern.substr(0, split);
  if (const int code = CheckName(typed)) return code;
  directory = std::string(typed);

  // Every entry, filtered by the program's own rules on the long name: the system's own
  // matching also matches the short 8.3 names and reads "?" differently.
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileExW((SystemName(typed) + L"*").c_str(), FindExInfoBasic,
                                         &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES) return 0;
    return DosErrorFromWin32(error);
  }
  // What a DOS search with no attribute bits skipped: directories, hidden and system files.
  constexpr DWORD kSkipped = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN |
                             FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;
  std::string cp865;
  do {
    if (found.cFileName[0] == L'.' || (found.dwFileAttributes & kSkipped) != 0) continue;
    if (Cp865Name(found.cFileName, cp865)) names.push_back(cp865);
  } while (FindNextFileW(search, &found));
  const DWORD error = GetLastError();
  FindClose(search);
  if (error != ERROR_NO_MORE_FILES) return DosErrorFromWin32(error);
  return 0;
}

}  // namespace os

// ---- Names and directories ----

// The system resolves names itself, case-insensitively, with the exact name first.
std::string ResolveName(std::string_view name) {
  const std::wstring w = SystemName(name);
  return Utf16ToUtf8(std::u16string(w.begin(), w.end()));
}

int GetCurrentDir(std::string& path) {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(buf.size()), buf.data());
    if (n == 0) return DosErrorFromWin32(GetLastError());
    if (n < buf.size()) {
      buf.resize(n);
      break;
    }
    buf.resize(n + 1);
  }
  // A path the program cannot spell would name another directory.
  std::string cp865;
  if (!Cp865Name(buf.c_str(), cp865)) return kErrGeneralFailure;
  path = std::move(cp865);
  return 0;
}

int SetCurrentDir(std::string_view target) {
  if (target.empty()) return 0;
  if (const int code = CheckName(target)) return code;
  if (SetCurrentDirectoryW(SystemName(target).c_str())) return 0;
  // A missing directory is "path not found" for a change of directory, whichever
  // component is missing.
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND ? kErrPathNotFound : DosErrorFromWin32(error);
}

namespace {

// Opens an existing file or directory for its attributes alone.
HANDLE OpenForQuery(std::string_view name) {
  if (CheckName(name) != 0) return INVALID_HANDLE_VALUE;
  return CreateFileW(SystemName(name).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

bool GetFileId(std::string_view name, FileId& id) {
  const HANDLE h = OpenForQuery(name);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool ok = GetFileInformationByHandle(h, &info) != 0;
  CloseHandle(h);
  if (!ok) return false;
  id.device = info.dwVolumeSerialNumber;
  id.inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

bool IsRegularFile(std::string_view name) {
  const HANDLE h = OpenForQuery(name);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool ok = GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) != 0 &&
                  (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
  CloseHandle(h);
  return ok;
}

}  // namespace vamro
