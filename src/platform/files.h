// Files and directories over the operating system.
//
// Names are code page 865 byte strings inside the program and UTF-8 on the file system.
// "\" and "/" both separate directories. Names are case-insensitive: opening an existing
// file or directory finds it whatever the case of its letters (the exact name first, else
// the one entry of that directory whose name matches under the national upper-casing, each
// path component likewise); creating a file whose name matches an existing entry that way
// replaces that entry. A name with a drive part ("X:") fails with error 15.
//
// On Windows names are UTF-16 at the system, which finds them case-insensitively itself (the
// exact name first); drive letters are real, and only a drive that does not exist is 15.
//
// Two kinds of operation:
//   IoMode::kPending - the operation returns its outcome, the DOS error number (0 for
//                      success), for the caller to act on;
//   IoMode::kChecked - a failure stops the program with the run-time error report (see
//                      runtime.h); the operation then returns 0.
// Reads and writes are always checked. Every file object closes itself silently when it is
// destroyed, so nothing stays open on any path.
#ifndef VAMRO_PLATFORM_FILES_H_
#define VAMRO_PLATFORM_FILES_H_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/commit_journal.h"
#include "util/line_cutter.h"

namespace vamro {

namespace os {
struct Status;
}  // namespace os

enum class IoMode { kChecked, kPending };

// Whether putting an output in place may replace a file that is there.
enum class CommitMode { kMayReplace, kNeverReplace };

// Text lines read by ReadLine are cut to this many characters unless whole lines are asked for.
inline constexpr std::size_t kMaxLine = 255;

// The DOS error number for an errno value. `writing` selects 101 for ENOSPC/EPIPE and 160
// for EIO; reading gives 161 for EIO.
int DosError(int errno_value, bool writing = false);
#ifdef _WIN32
// The DOS error number for a Win32 error code (GetLastError), chosen alike.
int DosErrorFromWin32(unsigned long error, bool writing = false);
#endif

// What every file object holds: the descriptor and the name the program knows the file by
// (for the report of a failed operation). Objects are neither copied nor moved.
class FileBase {
 public:
  FileBase(const FileBase&) = delete;
  FileBase& operator=(const FileBase&) = delete;
  bool IsOpen() const { return fd_ >= 0; }

 protected:
  FileBase() = default;
  ~FileBase();  // closes silently
  // Opens `name` for reading, or for writing without emptying (created when missing), after
  // closing what was open. Returns the outcome as `mode` delivers it.
  // `created`, when given, receives the path of a file that an open for writing made.
  int OpenNamed(std::string_view name, bool writing, IoMode mode, const std::source_location& where,
                std::string* created = nullptr);
  // The outcome of an operation on this file: returned, or in checked mode a failure stops
  // the program naming the file.
  int Deliver(int code, int system_error, IoMode mode, const std::source_location& where) const;
  [[noreturn]] void Fail(int code, int system_error, const std::source_location& where) const;
  void RequireOpen(const std::source_location& where) const;  // checked: 103
  void CloseQuietly();

  int fd_ = -1;
  std::string name_;
};

// Leaves the chars that a resize adds unset: a read buffer's bytes are used only once a read
// has filled them, so a new file costs no clearing of its whole buffer.
template <typename T>
struct UnsetAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UnsetAllocator<U>;
  };
  UnsetAllocator() = default;
  template <typename U>
  UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// The buffered reading shared by text and record input.
class InFileBase : public FileBase {
 public:
  int Close(IoMode mode = IoMode::kChecked,
            std::source_location where = std::source_location::current());

 protected:
  int OpenInput(std::string_view name, std::size_t buffer_size, IoMode mode,
                const std::source_location& where);
  // Reads into buf_[end_...]; returns the byte count, 0 at the end, or delivers an error by
  // `mode` and returns 0. A returned error goes to `error` unless it already holds one.
  std::size_t ReadMore(IoMode mode, const std::source_location& where, int& error);

  std::vector<char, UnsetAllocator<char>> buf_;
  std::size_t pos_ = 0, end_ = 0;
};

// The buffered writing shared by text and record output: a file opened in place (created,
// or opened for replacing), or a temporary file put in place by Commit.
class OutFileBase : public FileBase {
 public:
  // Empties a file opened by OpenForReplacing (checked).
  void Empty(std::source_location where = std::source_location::current());
  // Puts a temporary output (see CreateTemporary) in place of its name (found
  // case-insensitively), so a failure never leaves a half file under the final name. With
  // kNeverReplace a file found under that name at that moment (any spelling) is kept: the
  // temporary file is dropped and false returned. Other failures stop the program.
  bool Commit(CommitMode mode, std::source_location where = std::source_location::current());
  // Puts several temporary outputs of one directory in place as one, through a journal
  // (commit_journal.h) and under the directory's commit lock: after any failure, and after a
  // crash at any moment once a later run has looked at that directory, they are all new or
  // all old. Returns false, with nothing changed, when kNeverReplace finds a file under one
  // of the names.
  static bool CommitAll(std::initializer_list<OutFileBase*> files, CommitMode mode,
                        std::source_location where = std::source_location::current());
  // The same for a number of files known only at run time.
  static bool CommitAll(std::span<OutFileBase* const> files, CommitMode mode,
                        std::source_location where = std::source_location::current());
  // Writes out what is buffered (checked), so that a full disk shows before a Commit.
  void Flush(std::source_location where = std::source_location::current());
  // Flushes and closes; a failure (full disk) is error 101 in checked mode. A temporary
  // output is never put in place by a close: it is removed, and the name left untouched.
  int Close(IoMode mode = IoMode::kChecked,
            std::source_location where = std::source_location::current());
  // Ends an output that is not to be kept: as Close(kPending), except that a file that an
  // open in place made (nothing was under the name, or a symbolic link there led nowhere)
  // is removed, with nothing more written, so that it is as if it had never been opened.
  void Discard();

 protected:
  OutFileBase() = default;
  ~OutFileBase();  // what is buffered is written, silently; a temporary file is removed
  void Release();  // as the destructor, before the object is opened again
  int OpenOutput(std::string_view name, std::size_t capacity, IoMode mode,
                 const std::source_location& where);
  int CreateOutput(std::string_view name, std::size_t capacity, IoMode mode,
                   const std::source_location& where);
  int CreateTemporaryOutput(std::string_view name, std::size_t capacity, IoMode mode,
                            const std::source_location& where);
  void Append(const char* data, std::size_t size, const std::source_location& where);
  // Writes out what is buffered (a temporary's bytes go into its checksum).
  os::Status WriteOut();

  friend class CommitBatch;
  std::string buf_;
  std::size_t capacity_ = 0;  // buf_ is written out when it holds this many bytes
  std::string temporary_;     // the temporary file's path while CreateTemporary is in force
  std::string final_;         // the path it replaces on Commit
  std::string created_;       // the path of the file that an open in place made, or ""
  journal::ContentSum sum_;   // of what a temporary output holds so far
};

// Many output sets of one run put in place together: one journal and one round of flushes
// for the batch, each set still all old or all new after any failure or crash. Add takes a
// set's temporary outputs (written, not yet put in place) from their file objects, which may
// then be used again; Commit puts every set in place. Sets of another directory than the
// batch's commit the batch first. Destroying the batch drops what it holds uncommitted: its
// temporaries are removed and the final names left as they were.
class CommitBatch {
 public:
  // A batch is due when it holds this many outputs, or its first set is this old.
  static constexpr std::size_t kBatchOutputs = 256;
  static constexpr std::chrono::milliseconds kBatchTime{100};

  CommitBatch() = default;
  CommitBatch(const CommitBatch&) = delete;
  CommitBatch& operator=(const CommitBatch&) = delete;
  ~CommitBatch();

  void Add(std::span<OutFileBase* const> files, CommitMode mode,
           std::source_location where = std::source_location::current());
  bool Due() const;
  bool empty() const { return sets_.empty(); }
  std::size_t sets() const { return sets_.size(); }
  // Puts every set in place, in the order they were added; the answer has one element a set:
  // false for a set left out, with nothing changed, because kNeverReplace found a file under
  // one of its names. Other failures stop the program (naming the output concerned) with
  // every set of the batch as it was.
  std::vector<bool> Commit(std::source_location where = std::source_location::current());

  // One output of a batch: a temporary file written whole, its descriptor still open.
  struct Output {
    int fd = -1;
    std::string temporary, final_path;
    std::string name;  // the program's name of it, for the report of a failure
    std::uint64_t size = 0, checksum = 0;
  };
  struct Set {
    std::size_t first = 0, count = 0;
    CommitMode mode = CommitMode::kMayReplace;
  };

 private:
  void Drop();
  std::vector<Output> outputs_;
  std::vector<Set> sets_;
  std::chrono::steady_clock::time_point started_;
};

// A text file open for reading. Lines end at CR, CR LF or a lone LF; Ctrl-Z or the physical
// end ends the file. Buffered; contents are never transcoded.
class TextInFile : public InFileBase {
 public:
  TextInFile() = default;

  // Opens an existing file read only.
  int Open(std::string_view name, IoMode mode = IoMode::kChecked,
           std::source_location where = std::source_location::current());

  // Reads the next line into `line` (without its line end). At most 255 characters are kept
  // and the rest of the line is passed over, unless `whole` is true. At the end of the file
  // the line is empty. A Ctrl-Z ends the line and the file.
  void ReadLine(std::string& line, bool whole = false,
                std::source_location where = std::source_location::current());
  // True when the next character is Ctrl-Z or there is none.
  bool Eof(std::source_location where = std::source_location::current());

  // Reads the next piece of the current line, in bounded memory whatever the line's length:
  // `piece` views the file's buffer (valid until the next call on this file) and holds at
  // most one buffer's worth. Returns true when the piece ends its line (the line end, or a
  // Ctrl-Z, or the physical end consumed behind it), false when more of the same line
  // follows. At the end of the file the piece is empty and true is returned. Checked.
  bool ReadLinePiece(std::string_view& piece,
                     std::source_location where = std::source_location::current());

  // The same with the outcome chosen by `mode`: with IoMode::kPending a read error (or a file
  // that is not open) is returned by ReadLine, and the file then reads as ended (Eof is
  // true), so a reader that must never stop the program (the settings file) still comes to
  // its end.
  int ReadLine(std::string& line, bool whole, IoMode mode,
               std::source_location where = std::source_location::current());
  bool Eof(IoMode mode, std::source_location where = std::source_location::current());

 private:
  struct Buffered;  // the buffer as the line cutter reads it
  bool Fill(IoMode mode, const std::source_location& where, int& error);  // false at the end
  LineCutter cutter_;
};

// A text file written with CR LF lines; no end-of-file mark. Buffered.
class TextOutFile : public OutFileBase {
 public:
  TextOutFile() = default;

  // Creates the file anew (an existing file of that name is emptied).
  int Create(std::string_view name, IoMode mode = IoMode::kChecked,
             std::source_location where = std::source_location::current());
  // Opens the file for writing without emptying it (a missing file is created empty), so
  // that several outputs can all be opened before any existing one is lost; Empty then
  // empties it. A failure leaves every existing file as it was.
  int OpenForReplacing(std::string_view name, IoMode mode = IoMode::kChecked,
                       std::source_location where = std::source_location::current());
  // Writes go to a new temporary file beside `name` (hidden, so no search lists it); Commit
  // puts it in place of `name`. Closing without Commit, or destroying the object, removes the
  // temporary file and leaves `name` untouched.
  int CreateTemporary(std::string_view name, IoMode mode = IoMode::kChecked,
                      std::source_location where = std::source_location::current());

  void Write(std::string_view text, std::source_location where = std::source_location::current());
  void WriteLine(std::string_view text = {},
                 std::source_location where = std::source_location::current());
};

// A file read as plain bytes, a buffer's worth at a time, opened read only: for readers that
// find the lines themselves (a text in UTF-16, say).
class ByteInFile : public InFileBase {
 public:
  ByteInFile() = default;

  int Open(std::string_view name, IoMode mode = IoMode::kChecked,
           std::source_location where = std::source_location::current());
  // Standard input, read as a file (named "-" in reports); closing it leaves standard input
  // itself open.
  int OpenStandardInput(IoMode mode = IoMode::kChecked,
                        std::source_location where = std::source_location::current());
  // The next bytes of the file: a view of the buffer, valid until the next call on this
  // file; empty at the end. Checked.
  std::string_view ReadPiece(std::source_location where = std::source_location::current());
};

// A file of fixed-size records, no header, opened read only.
class RecordInFile : public InFileBase {
 public:
  RecordInFile() = default;

  int Open(std::string_view name, std::size_t record_size, IoMode mode = IoMode::kChecked,
           std::source_location where = std::source_location::current());
  // Reads the next record into `record` (record_size bytes). A record that cannot be read in
  // full is error 100. Checked.
  void Read(std::uint8_t* record, std::source_location where = std::source_location::current());
  // Reads `count` records into `records` (count * record_size bytes) as that many calls of
  // Read would, with the same reads of the file, but copied in bulk. Checked.
  void ReadMany(std::uint8_t* records, std::size_t count,
                std::source_location where = std::source_location::current());

 private:
  std::size_t record_size_ = 0;
};

// A file of fixed-size records. Buffered in whole records, so no record is split between
// two writes.
class RecordOutFile : public OutFileBase {
 public:
  RecordOutFile() = default;

  // As for TextOutFile.
  int Create(std::string_view name, std::size_t record_size, IoMode mode = IoMode::kChecked,
             std::source_location where = std::source_location::current());
  int OpenForReplacing(std::string_view name, std::size_t record_size,
                       IoMode mode = IoMode::kChecked,
                       std::source_location where = std::source_location::current());
  int CreateTemporary(std::string_view name, std::size_t record_size,
                      IoMode mode = IoMode::kChecked,
                      std::source_location where = std::source_location::current());
  void Write(const std::uint8_t* record,
             std::source_location where = std::source_location::current());
  // Writes `count` records from `records` as that many calls of Write would, with the same
  // writes of the file, but copied in bulk.
  void WriteMany(const std::uint8_t* records, std::size_t count,
                 std::source_location where = std::source_location::current());

 private:
  std::size_t record_size_ = 0;
};

// Removes a file (found case-insensitively); returns 0 or the error number.
int RemoveFile(std::string_view name);

// The current directory as an absolute path (code page 865, "/" separated, no trailing
// separator except for the root). Returns 0 or the error number; a path that code page 865
// cannot spell is error 162 (`path` is then left unchanged), since a changed spelling would
// name another directory.
int GetCurrentDir(std::string& path);

// The system's change of directory: sets the current directory to `target` (found
// case-insensitively). Returns 0 or the error number: 15 for a drive part, 3 for a path that
// does not exist. An empty target changes nothing and succeeds.
int SetCurrentDir(std::string_view target);

// Changes the current directory; a trailing backslash is dropped unless the path is a drive
// root such as "C:\\". Returns 0 or the error number, as SetCurrentDir.
int ChangeDir(std::string_view path);

// Directory search. The pattern's directory part (if any) names the directory searched; its
// last component is split into name and extension at its last dot; in each part "?" matches
// any one character or the end of that part and "*" matches the rest of that part. Letters
// compare case-insensitively. Only regular files match; directories and names beginning with
// "." do not, nor do names that code page 865 cannot spell. `names` receives the matching
// entry names (code page 865, without directory) in name order (national upper-casing
// first, the exact bytes on a tie); `directory` receives the directory part of the pattern as
// typed, up to and including its last separator ("" for none), so `directory + name` opens a
// match. Returns 0, 18 when nothing matches, 15 for a drive part, 3 when the directory does
// not exist, or another error number.
struct DirSearch {
  std::string directory;
  std::vector<std::string> names;
};
int FindFiles(std::string_view pattern, DirSearch& result);

// True when `name` and `pattern` (one component, no directory) match by the rules above.
bool WildcardMatch(std::string_view pattern, std::string_view name);

// Identity of an existing file or directory, for telling whether two names are one file.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileId&) const = default;
};
// Returns false when the name does not resolve to an existing entry.
bool GetFileId(std::string_view name, FileId& id);

// True when the name resolves to a regular file (through symbolic links). Devices, FIFOs
// and directories are not: a FIFO would read as empty or wait for a writer without end.
bool IsRegularFile(std::string_view name);

// True when the name resolves to a directory (through symbolic links).
bool IsDirectory(std::string_view name);

// The size in bytes of the regular file that `name` resolves to (through symbolic links).
// Returns 0 or the error number: 5 for a directory, 162 for anything else that is not a
// regular file (a device, a FIFO), else that of the look-up that failed.
int FileSize(std::string_view name, std::uint64_t& bytes);

// True when a temporary output can stand in for `name`: nothing is there, or a regular file
// that may be written (not a device, a directory or a read-only file).
bool TemporaryCanReplace(std::string_view name);

// The file-system path (UTF-8) for a program name: separators made "/", each existing
// component resolved case-insensitively; components that do not exist are kept as given.
std::string ResolveName(std::string_view name);

// Test seam: counts the file operations of kind `op` (every kind for kAny) from now on and
// makes the `nth` of them (counted from 1; 0 fails none) fail as the system would with
// `errno_value`. Opens, creates and temporary files count as kOpen, reads as kRead, writes
// (emptying included) as kWrite, closes that report their outcome as kClose, putting a
// temporary output in place (and keeping an old file aside) as kRename and RemoveFile as kRemove; a
// commit's journal counts as a file of its own (kOpen, kWrite, kClose); the silent closes of
// destructors and the removal of a discarded temporary file never fail. A negative `nth`
// ends the seam. Unset, the seam costs one predictable branch per operation.
enum class FileOp { kAny, kOpen, kRead, kWrite, kClose, kRename, kRemove };
// With `errno_value` kKilledForTesting the process ends at once instead, as a kill ends it
// (no destructor runs, nothing buffered is written).
inline constexpr int kKilledForTesting = -9;
void InjectFileFaultForTesting(int nth, FileOp op = FileOp::kAny, int errno_value = 0);
// The same, with every operation of that kind from the `nth` on failing (a disk gone bad).
void InjectFileFaultsFromForTesting(int nth, FileOp op, int errno_value);
// The operations counted since the seam was set.
int FileOpCountForTesting();
// Test seam: `hook` (nullptr for none) runs in every commit of a batch once the directory's
// commit lock is held, just before the final names are looked at.
void SetCommitCheckHookForTesting(void (*hook)());

}  // namespace vamro

#endif  // VAMRO_PLATFORM_FILES_H_
