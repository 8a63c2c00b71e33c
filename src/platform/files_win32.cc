// The system's side of the file layer on Windows: names converted from code page 865 to
// UTF-16 and used with the wide calls, which find them case-insensitively (the exact name
// first), and Win32 error codes turned into DOS error numbers. Files are handles kept in the
// C run-time's descriptor table only as a place to keep them: every read and write is
// ReadFile or WriteFile, never the run-time's text mode.
#include "platform/files.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/files_os.h"
#include "platform/runtime.h"
#include "util/charset.h"
#include "util/file_names.h"
#include "util/strings.h"
#include "util/system_names.h"
#include "util/utf16.h"

namespace vamro {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool HasDrivePart(std::string_view name) { return name.size() >= 2 && name[1] == ':'; }

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// A name with exact bytes (util/system_names.h) holds UTF-8 behind its mark.
std::wstring Wide(std::string_view cp865) {
  const std::u16string u =
      HasExactPart(cp865) ? Utf8ToUtf16(SystemBytesOf(cp865)) : Cp865ToUtf16(cp865);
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
  if (!NulsAreAMark(name)) return kErrPathNotFound;  // one NUL may begin the mark of exact bytes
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

// The errno value that gives a Win32 error's reason in the reports (error_text.h speaks
// errno), or 0, when the DOS number's meaning says it best.
int ErrnoFor(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED: return EPIPE;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_NOT_READY: return ENXIO;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE: return EIO;
    default: return 0;
  }
}

// The outcome of a failed call: the DOS number, and the reason for the report.
os::Status Failed(int code, int errno_value = 0) { return {code, errno_value}; }
os::Status LastError(bool writing = false) {
  const DWORD error = GetLastError();
  return Failed(DosErrorFromWin32(error, writing), ErrnoFor(error));
}

// The directory part of a system name, up to and including its last separator.
std::wstring DirectoryOf(const std::wstring& name) {
  const std::size_t cut = name.find_last_of(L"\\:");
  return cut == std::wstring::npos ? std::wstring() : name.substr(0, cut + 1);
}

std::wstring WideFromUtf8(const std::string& utf8) {
  const std::u16string u = Utf8ToUtf16(utf8);
  return std::wstring(u.begin(), u.end());
}

std::string Utf8FromWide(const std::wstring& wide) {
  return Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

// A name for a hidden file of the program's own, new at each call; it is made with
// CREATE_NEW or as a new link, so a name that is taken only means trying the next.
std::wstring HiddenName() {
  static unsigned counter = 0;
  std::wstring name = L".vamrokonv-";
  unsigned long long tag = (static_cast<unsigned long long>(GetCurrentProcessId()) << 32) ^
                           (static_cast<unsigned long long>(GetTickCount()) << 8) ^ ++counter;
  for (int digit = 0; digit < 12; ++digit, tag >>= 4) name += L"0123456789abcdef"[tag & 15];
  return name;
}

constexpr int kHiddenNameTries = 100;

}  // namespace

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

namespace os {

Status OpenStandardInput(int& fd) {
  fd = -1;
  HANDLE h = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_INPUT_HANDLE), GetCurrentProcess(),
                       &h, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
    return LastError();
  }
  return Failed(AdoptHandle(h, fd));
}

Status Open(std::string_view name, bool writing, int& fd, std::string* created) {
  fd = -1;
  if (created != nullptr) created->clear();
  if (const int code = CheckName(name)) return Failed(code);
  // A directory does not open without FILE_FLAG_BACKUP_SEMANTICS: it is access denied.
  const HANDLE h =
      CreateFileW(SystemName(name).c_str(), writing ? GENERIC_WRITE : GENERIC_READ, kShareAll,
                  nullptr, writing ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const os::Status failed = LastError();
    const DWORD attributes = GetFileAttributesW(SystemName(name).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      return Failed(kErrAccessDenied, EISDIR);
    return failed;
  }
  // OPEN_ALWAYS tells whether the file was there.
  if (writing && created != nullptr && GetLastError() != ERROR_ALREADY_EXISTS)
    *created = Utf8FromWide(SystemName(name));
  return Failed(AdoptHandle(h, fd));
}

Status Read(int fd, void* data, std::size_t size, std::size_t& got) {
  got = 0;
  DWORD n = 0;
  const DWORD want = size < 0x40000000u ? static_cast<DWORD>(size) : 0x40000000u;
  if (ReadFile(HandleOf(fd), data, want, &n, nullptr)) {
    got = n;
    return {};
  }
  const DWORD error = GetLastError();
  if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) return {};  // the end
  return Failed(DosErrorFromWin32(error), ErrnoFor(error));
}

Status Write(int fd, const void* data, std::size_t size, bool quiet) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const DWORD want = size < 0x40000000u ? static_cast<DWORD>(size) : 0x40000000u;
    DWORD put = 0;
    if (!WriteFile(HandleOf(fd), p, want, &put, nullptr)) return LastError(true);
    if (put == 0) return Failed(kErrDiskWrite);
    p += put;
    size -= put;
    if (!quiet) CheckBreak();
  }
  return {};
}

// Closes exactly once. The system reserves the room of a file at each write, so a full disk
// shows there and not at the close.
Status Close(int& fd, bool writing) {
  const int r = _close(fd);
  fd = -1;
  return r == 0 ? Status{} : Failed(DosError(errno, writing), errno);
}

void CloseQuietly(int& fd) {
  if (fd >= 0) _close(fd);
  fd = -1;
}

Status Empty(int fd) {
  const HANDLE h = HandleOf(fd);
  // Only a disk file has contents to drop (a device such as NUL has none).
  if (GetFileType(h) != FILE_TYPE_DISK) return {};
  LARGE_INTEGER zero{};
  if (!SetFilePointerEx(h, zero, nullptr, FILE_BEGIN) || !SetEndOfFile(h)) return LastError(true);
  return {};
}

Status CreateTemporary(std::string_view name, int& fd, std::string& temporary,
                       std::string& final_path) {
  fd = -1;
  if (const int code = CheckName(name)) return Failed(code);
  const std::wstring target = SystemName(name);
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0)
    return Failed(kErrAccessDenied);
  for (int attempt = 0; attempt < kHiddenNameTries; ++attempt) {
    const std::wstring path = DirectoryOf(target) + HiddenName();
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      return Failed(DosErrorFromWin32(error), ErrnoFor(error));
    }
    if (const int code = AdoptHandle(h, fd)) {
      DeleteFileW(path.c_str());
      return Failed(code);
    }
    temporary = Utf8FromWide(path);
    final_path = Utf8FromWide(target);
    return {};
  }
  return Failed(kErrAccessDenied);
}

// The temporary file takes the final one's place (which keeps the spelling it had, whatever
// the case of the letters given), and is no longer hidden. Without `may_replace` the system
// refuses a name that is taken, in one step.
Status Rename(const std::string& temporary, const std::string& final_path, bool may_replace) {
  const std::wstring from = WideFromUtf8(temporary), to = WideFromUtf8(final_path);
  SetFileAttributesW(from.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!MoveFileExW(from.c_str(), to.c_str(), may_replace ? MOVEFILE_REPLACE_EXISTING : 0)) {
    const DWORD error = GetLastError();
    SetFileAttributesW(from.c_str(), FILE_ATTRIBUTE_HIDDEN);
    if (!may_replace && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS))
      return Failed(kErrFileExists, EEXIST);
    return Failed(DosErrorFromWin32(error, true), ErrnoFor(error));
  }
  return {};
}

// The system renames a file only when it is closed.
Status Place(int& fd, const std::string& temporary, const std::string& final_path,
             bool may_replace) {
  if (fd >= 0) {
    const Status closed = Close(fd, true);
    if (closed.code != 0) return closed;
  }
  return Rename(temporary, final_path, may_replace);
}

void CloseBeforeRename(int& fd) { CloseQuietly(fd); }

void StandingSpelling(std::string&) {}  // the system finds any spelling

bool MayReplace(const std::string&) { return true; }  // the rename itself tells

Status Sync(int fd) {
  const HANDLE h = HandleOf(fd);
  if (GetFileType(h) != FILE_TYPE_DISK || FlushFileBuffers(h)) return {};
  return LastError(true);
}

Status SyncAll(const std::vector<int>& fds, std::size_t& failed) {
  for (std::size_t i = 0; i < fds.size(); ++i) {
    const Status status = Sync(fds[i]);
    if (status.code == 0) continue;
    failed = i;
    return status;
  }
  return {};
}

Status NameTemporary(const std::string&) { return {}; }  // every temporary has its name

// The file is open with every sharing, deletion too, so it may be renamed while it is.
Status RetagTemporary(const std::string& temporary, const std::string& name, bool) {
  if (!MoveFileExW(WideFromUtf8(temporary).c_str(), WideFromUtf8(name).c_str(), 0))
    return LastError(true);
  return {};
}

void StartSync(int) {}

bool UnnamedId(const std::string&, std::uint64_t&, std::uint64_t&) { return false; }

bool PathId(const std::string& path, std::uint64_t& device, std::uint64_t& inode) {
  const HANDLE h = CreateFileW(WideFromUtf8(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                               OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool ok = GetFileInformationByHandle(h, &info) != 0;
  CloseHandle(h);
  if (!ok) return false;
  device = info.dwVolumeSerialNumber;
  inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

bool Move(const std::string& from, const std::string& to) {
  return MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING) != 0;
}

bool Unlink(const std::string& path) { return DeleteFileW(WideFromUtf8(path).c_str()) != 0; }

std::string NewCommitTag() {
  static unsigned long long state = [] {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<unsigned long long>(now.QuadPart) ^
           (static_cast<unsigned long long>(GetCurrentProcessId()) << 40);
  }();
  // A 64-bit mix (splitmix64) of a counter: successive tags look unrelated.
  state += 0x9E3779B97F4A7C15ull;
  unsigned long long z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  static constexpr char kDigits[] =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string tag;
  for (int i = 0; i < 6; ++i, z /= 62) tag += kDigits[z % 62];
  return tag;
}

std::string NewHiddenName(const std::string& path) {
  return Utf8FromWide(DirectoryOf(WideFromUtf8(path)) + HiddenName());
}

// A hard link where the volume has them (NTFS), else the file moves to the hidden name.
Status KeepAside(const std::string& path, const std::string& backup, bool& linked, int& held) {
  linked = false;
  held = -1;  // a handle here would keep the backup from being given back
  const std::wstring target = WideFromUtf8(path), aside = WideFromUtf8(backup);
  const auto missing = [](DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  };
  if (CreateHardLinkW(aside.c_str(), target.c_str(), nullptr)) {
    SetFileAttributesW(aside.c_str(), FILE_ATTRIBUTE_HIDDEN);
    linked = true;
    return {};
  }
  DWORD error = GetLastError();
  if (missing(error)) return Failed(kErrFileNotFound, ENOENT);
  if (error != ERROR_NOT_SUPPORTED && error != ERROR_INVALID_FUNCTION &&
      error != ERROR_TOO_MANY_LINKS && error != ERROR_ACCESS_DENIED)
    return Failed(DosErrorFromWin32(error, true), ErrnoFor(error));
  if (MoveFileExW(target.c_str(), aside.c_str(), 0)) return {};
  error = GetLastError();
  if (missing(error)) return Failed(kErrFileNotFound, ENOENT);
  return Failed(DosErrorFromWin32(error, true), ErrnoFor(error));
}

bool DirectoryOfName(std::string_view name, std::string& directory, std::uint64_t& device,
                     std::uint64_t& inode) {
  if (CheckName(name) != 0) return false;
  const std::wstring dir = DirectoryOf(SystemName(name));
  directory = Utf8FromWide(dir);
  const std::wstring query = dir.empty() ? std::wstring(L".") : dir;
  const HANDLE h = CreateFileW(query.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool ok = GetFileInformationByHandle(h, &info) != 0 &&
                  (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  CloseHandle(h);
  if (!ok) return false;
  device = info.dwVolumeSerialNumber;
  inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

void SplitResolved(const std::string& path, std::string& directory, std::string& base) {
  const std::size_t cut = path.find_last_of("\\/:");
  directory = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  base = cut == std::string::npos ? path : path.substr(cut + 1);
}

// A journal is shared with no other open but a deletion: while this process has it open, no
// other run can read it, and so none takes it for a dead run's.
Status CreateJournal(const std::string& directory, std::string_view text, int& fd,
                     std::string& path, std::string_view tag) {
  const std::wstring dir = WideFromUtf8(directory);
  const int attempts = tag.empty() ? kHiddenNameTries : 1;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    const std::wstring name =
        tag.empty() ? dir + HiddenName() + L".journal"
                    : dir + WideFromUtf8(".vamrokonv-" + std::string(tag) + ".journal");
    const HANDLE h = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE,
                                 nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      return Failed(DosErrorFromWin32(error, true), ErrnoFor(error));
    }
    if (const int code = AdoptHandle(h, fd)) {
      DeleteFileW(name.c_str());
      return Failed(code);
    }
    path = Utf8FromWide(name);
    Status status = Write(fd, text.data(), text.size(), true);
    if (status.code == 0) status = Sync(fd);
    if (status.code != 0) {
      CloseQuietly(fd);
      DeleteFileW(name.c_str());
    }
    return status;
  }
  return Failed(kErrAccessDenied);
}

// A journal in use is open in its writer, shared with no other open but a deletion: an open
// then fails, and the journal is taken for a live one's.
JournalTake TakeJournal(const std::string& path, int& fd) {
  fd = -1;
  const HANDLE h =
      CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ? JournalTake::kHeld
                                                                               : JournalTake::kForeign;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
      info.nNumberOfLinks != 1) {
    CloseHandle(h);
    return JournalTake::kForeign;
  }
  // Read whole first, so that its marks then go at its end.
  return AdoptHandle(h, fd) == 0 ? JournalTake::kTaken : JournalTake::kForeign;
}

bool OpenOwnFile(const std::string& path, int& fd, std::uint64_t& size) {
  fd = -1;
  const HANDLE h = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                               OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    CloseHandle(h);
    return false;
  }
  size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  return AdoptHandle(h, fd) == 0;
}

// The commit lock of a directory: a named mutex of the session, named by the directory's
// volume and file index, so that every spelling of its path takes the same one. A holder that
// ends without giving it back leaves it abandoned, which the next waiter takes.
std::intptr_t LockDirectory(const std::string& directory) {
  const std::wstring dir = WideFromUtf8(directory);
  const HANDLE h = CreateFileW(dir.empty() ? L"." : dir.c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return -1;
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(h, &info) != 0;
  CloseHandle(h);
  if (!known) return -1;
  const std::wstring name = L"Local\\vamrokonv-commit-" + std::to_wstring(info.dwVolumeSerialNumber) +
                            L"-" + std::to_wstring(info.nFileIndexHigh) + L"-" +
                            std::to_wstring(info.nFileIndexLow);
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  if (mutex == nullptr) return -1;
  const DWORD waited = WaitForSingleObject(mutex, INFINITE);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    CloseHandle(mutex);
    return -1;
  }
  return reinterpret_cast<std::intptr_t>(mutex);
}

void UnlockDirectory(std::intptr_t& lock) {
  if (lock != -1) {
    const HANDLE mutex = reinterpret_cast<HANDLE>(lock);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
  }
  lock = -1;
}

void SyncDirectory(const std::string&) {}  // the system keeps a directory's entries itself

void ListProgramFiles(const std::string& directory, std::vector<std::string>& temporaries,
                      std::vector<std::string>& journals) {
  temporaries.clear();
  journals.clear();
  WIN32_FIND_DATAW found;
  const HANDLE search =
      FindFirstFileExW((WideFromUtf8(directory) + L".vamrokonv-*").c_str(), FindExInfoBasic, &found,
                       FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    const std::string name = Utf8FromWide(found.cFileName);
    if (IsJournalName(name)) {
      journals.push_back(name);
    } else if (IsTemporaryName(name)) {
      temporaries.push_back(name);
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// A temporary in use is open in its writer: an open that shares nothing fails then. One that
// succeeds removes the file when it is closed.
void RemoveAbandoned(const std::string& path) {
  const HANDLE h = CreateFileW(WideFromUtf8(path).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                               FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
}

void AllowUnnamedTemporaryFilesForTesting(bool) {}

void RemoveQuietly(const std::string& path) { DeleteFileW(WideFromUtf8(path).c_str()); }

Status Remove(std::string_view name) {
  if (const int code = CheckName(name)) return Failed(code);
  if (!DeleteFileW(SystemName(name).c_str())) return LastError();
  return {};
}

// Every entry is listed, and the caller filters them by the program's own rules on the long
// name: the system's own matching also matches the short 8.3 names and reads "?" otherwise.
int ListRegularFiles(std::string_view pattern, std::string& directory,
                     std::vector<std::string>& names) {
  directory.clear();
  names.clear();
  if (const int code = CheckName(pattern)) return code;
  // The directory part ends at the last separator, or after a drive part ("C:*.MOD").
  std::size_t split = pattern.size();
  while (split > 0 && !IsNameSeparator(pattern[split - 1]) && !(split == 2 && pattern[1] == ':'))
    --split;
  const std::string_view typed = pattern.substr(0, split);
  directory = std::string(typed);
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileExW((SystemName(typed) + L"*").c_str(), FindExInfoBasic,
                                         &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // No entry at all (a drive's empty root): nothing to list.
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
  return error == ERROR_NO_MORE_FILES ? 0 : DosErrorFromWin32(error);
}

}  // namespace os

// ---- Names and directories ----

// The system resolves names itself, case-insensitively, with the exact name first.
std::string ResolveName(std::string_view name) { return Utf8FromWide(SystemName(name)); }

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
  if (CheckName(name) == 0) os::TidyDirectoryOf(name);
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

// The type is taken from an open for reading: an open for attributes alone may call a device
// a disk file.
bool TemporaryCanReplace(std::string_view name) {
  if (CheckName(name) != 0) return false;
  const std::wstring system = SystemName(name);
  const DWORD attributes = GetFileAttributesW(system.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DEVICE |
                     FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
    return false;
  const HANDLE h = CreateFileW(system.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool disk = GetFileType(h) == FILE_TYPE_DISK;
  CloseHandle(h);
  return disk;
}

bool IsDirectory(std::string_view name) {
  if (CheckName(name) == 0) os::TidyDirectoryOf(name);
  const HANDLE h = OpenForQuery(name);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool ok = GetFileInformationByHandle(h, &info) != 0 &&
                  (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  CloseHandle(h);
  return ok;
}

int FileSize(std::string_view name, std::uint64_t& bytes) {
  bytes = 0;
  if (const int code = CheckName(name)) return code;
  os::TidyDirectoryOf(name);
  const HANDLE h = OpenForQuery(name);
  if (h == INVALID_HANDLE_VALUE) return DosErrorFromWin32(GetLastError());
  BY_HANDLE_FILE_INFORMATION info;
  int code = 0;
  if (GetFileInformationByHandle(h, &info) == 0) {
    code = DosErrorFromWin32(GetLastError());
  } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    code = kErrAccessDenied;
  } else if (GetFileType(h) != FILE_TYPE_DISK ||
             (info.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0) {
    code = kErrGeneralFailure;
  } else {
    bytes = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  }
  CloseHandle(h);
  return code;
}

bool IsRegularFile(std::string_view name) {
  if (CheckName(name) == 0) os::TidyDirectoryOf(name);
  const HANDLE h = OpenForQuery(name);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool ok = GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) != 0 &&
                  (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
  CloseHandle(h);
  return ok;
}

}  // namespace vamro
