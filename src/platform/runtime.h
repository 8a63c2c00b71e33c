// Run-time support: the orderly stop, the run-time error stop and the break flag. Every stop
// of the program goes through Halt or RunError.
#ifndef VAMRO_PLATFORM_RUNTIME_H_
#define VAMRO_PLATFORM_RUNTIME_H_

#include <csignal>
#include <source_location>
#include <string>
#include <string_view>

namespace vamro {

// Error numbers of the run-time error report.
inline constexpr int kErrFileNotFound = 2;
inline constexpr int kErrPathNotFound = 3;
inline constexpr int kErrTooManyFiles = 4;
inline constexpr int kErrAccessDenied = 5;
inline constexpr int kErrInvalidDrive = 15;
inline constexpr int kErrNoMoreFiles = 18;
inline constexpr int kErrFileExists = 80;  // an output that may not replace a file found there
inline constexpr int kErrReadPastEnd = 100;  // a record could not be read in full
inline constexpr int kErrDiskWrite = 101;    // a record or text could not be written in full
inline constexpr int kErrFileNotOpen = 103;
inline constexpr int kErrWriteProtected = 150;
inline constexpr int kErrDriveNotReady = 152;
inline constexpr int kErrWriteFault = 160;
inline constexpr int kErrReadFault = 161;
inline constexpr int kErrGeneralFailure = 162;
inline constexpr int kErrDivisionByZero = 200;
inline constexpr int kErrHeapOverflow = 203;
inline constexpr int kErrFloatOverflow = 205;
inline constexpr int kErrInvalidFloatOp = 207;

inline constexpr int kExitBreak = 255;

// What a failed write to standard output met: its reader has gone (a broken pipe), it was
// not open, or another failure (a full disk behind a redirection).
enum class OutputFault { kNone, kBrokenPipe, kClosed, kFailed };

// Thrown by Halt and RunError and caught only by a front end (and in tests), so that every
// RAII object on the way unwinds: files are closed and the terminal mode is put back. The
// catcher writes the report of a run-time error (WriteStopReport in terminal.h); the stop
// itself writes nothing, so a conversion never touches the screen.
struct ProgramStop {
  int exit_code = 0;
  bool run_error = false;      // a run-time error: exit_code is its number, a report is due
  std::source_location where;  // the failing call, for the report
  std::string file;            // the file whose operation failed (program name), or empty
  int system_error = 0;        // the system's error code (errno) of that failure, or 0
  // Not kNone when the failure was a write to standard output (file is then empty).
  OutputFault output = OutputFault::kNone;
};

// Orderly stop with the given exit code. Nothing is written.
[[noreturn]] void Halt(int exit_code);

// Run-time error stop with the error number as exit code. Its report, written by the
// catcher, is "Runtime error NNN at MMMM:LLLL." and a line end on standard output: the
// location is a number for the source file and the line of the failing call, each as four
// upper-case hexadecimal digits.
[[noreturn]] void RunError(int code, std::source_location where = std::source_location::current());
// The same for a failed operation on a file: the name and the system's error code go with
// the stop, so that the catcher can say which file failed and why.
[[noreturn]] void RunFileError(int code, std::string_view file, int system_error,
                               std::source_location where = std::source_location::current());

// The same for a failed write to standard output, with what it met.
[[noreturn]] void RunOutputError(int code, OutputFault fault, int system_error,
                                 std::source_location where = std::source_location::current());

// The report text (without line end) of a run-time error.
std::string RunErrorReport(int code, const std::source_location& where);
inline std::string RunErrorReport(const ProgramStop& stop) {
  return RunErrorReport(stop.exit_code, stop.where);
}

// Break (SIGINT, SIGTERM, SIGHUP). The signal handlers only set the flag; CheckBreak stops
// the program with exit code 255 when it is set.
bool BreakRequested();
// The flag that the break handlers set (a signal handler, or the console's control handler
// on Windows, writes it and nothing else): the number of the signal that asked for the break,
// or -1 for a break that no signal asked for.
volatile std::sig_atomic_t& BreakFlag();
// The signal that asked for the break (on Windows SIGINT for Ctrl-C and Ctrl-Break), or 0.
int BreakSignal();
// For a tool run from a shell: ends the process by the signal that asked for the break, so
// that the shell sees that death (a `for` loop stops at Ctrl-C). The system's default action
// for the signal is put back and the signal raised again; on Windows a Ctrl-C ends the process
// with the status that such a death has there (STATUS_CONTROL_C_EXIT). Returns only when no
// signal asked for a break. Call it last, after every clean-up.
void EndByBreakSignal();
// For a tool in a pipeline whose reader has gone: ends the process by SIGPIPE, as the
// shell's own tools end there, with nothing written. Returns on Windows, which has no such
// death. Call it last, after every clean-up.
void EndByBrokenPipe();
// The signals that request a break (Ctrl-C, termination, hang-up, and the quit key, so that
// it too puts the terminal back). The waits on standard input and output let exactly these in.
#ifndef _WIN32
inline constexpr int kBreakSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
#endif
void CheckBreak();
// Start-up step 1; SIGPIPE is ignored from then on. A break signal that is ignored at start
// (nohup, a script's background job) stays ignored. On Windows the console's control handler
// takes Ctrl-C, Ctrl-Break and the closing of the console window as a break.
void InstallBreakHandlers();
void RestoreBreakHandlers();  // orderly stop
void RequestBreakForTesting(bool on);  // a break without a signal

}  // namespace vamro

#endif  // VAMRO_PLATFORM_RUNTIME_H_
