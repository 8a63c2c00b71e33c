// Running the built program in tests: in a temporary directory with a scripted keystroke
// stream on standard input (end-to-end tests), or under a pseudo-terminal of 80 x 25 whose
// screen is kept by a small terminal emulator (terminal tests).
#ifndef VAMRO_TESTS_SUPPORT_PROGRAM_RUNNER_H_
#define VAMRO_TESTS_SUPPORT_PROGRAM_RUNNER_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vamro::testing {

// A fresh directory under $TMPDIR, removed with its contents when destroyed.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

std::string ReadFileBytes(const std::string& path);  // empty when missing
bool FileExists(const std::string& path);
void WriteFileBytes(const std::string& path, std::string_view bytes);
// Names of the entries of a directory, sorted (without "." and "..").
std::vector<std::string> ListDir(const std::string& path);

// How many files the test process holds open: its descriptors (POSIX) or its handles
// (Windows), for tests that look for a file left open.
int OpenFileCount();

struct RunResult {
  int exit_code = -1;  // the process's exit code; 128 + signal when killed by one
  std::string out;     // every byte written to standard output
};

struct RunOptions {
  std::vector<std::string> args;  // program parameters
  std::string stdout_path;        // when set, standard output goes to this file
  int timeout_ms = 30000;         // the process is killed after this (a guard against a hang)
};

// Runs the built program with `dir` as current directory and `input` as standard input (a
// pipe that is closed after the bytes), standard output captured.
RunResult RunVamrokonv(const std::string& dir, std::string_view input,
                       const RunOptions& options = {});

// What redirected output holds of the main menu, up to the key's echo.
inline const std::string kMainMenuText =
    "Konvertering af tabeller og modeller."
    "1 : Tabeller :  ASCII  <->  VamroII."
    "2 : Modeller :  VamroI -> VamroII."
    "3 : Stop."
    "Tast nr : ";

// The path of the built program.
std::string VamrokonvPath();

// True when the program under test is the Windows program started under Wine (the tests of a
// build for another program under test). A test of what only the POSIX program does, or of
// what Wine's console does otherwise than a terminal, skips there:
//   if (testing::ProgramRunsUnderWine()) GTEST_SKIP() << "why";
constexpr bool ProgramRunsUnderWine() {
#ifdef VAMROKONV_UNDER_WINE
  return true;
#else
  return false;
#endif
}

// An 80 x 25 screen as a VT100-like terminal shows it: cursor positioning (CSI row;col H),
// erase display (CSI 2J), attribute reset (CSI m), CR, LF (scrolling on line 25), BS, BEL
// (counted), UTF-8 text. Any other control sequence fails the test that feeds it: the
// program writes no other, so one is a stray in its output. Under Wine the screen is drawn
// by Wine's console, which also erases to the end of the line (CSI K), moves the cursor
// forward and back (CSI n C, CSI n D) and hides and shows the cursor (CSI ?25 l/h).
class Screen {
 public:
  Screen();
  void Feed(std::string_view bytes);
  // From now on the text bytes are ISO-8859-1, one cell each (a terminal in such a locale).
  void ReadLatin1() { latin1_ = true; }
  // Line n (1..25) as UTF-8, trailing blanks removed.
  std::string Line(int n) const;
  // The UTF-8 text of `length` cells from (column, line), both counted from 1.
  std::string At(int column, int line, int length) const;
  int CursorColumn() const { return col_ + 1; }
  int CursorLine() const { return row_ + 1; }
  int Bells() const { return bells_; }
  std::string Dump() const;  // all 25 lines, for failure messages

 private:
  void Put(char32_t c);
  std::vector<std::u32string> cells_;
  int row_ = 0, col_ = 0, bells_ = 0;
  std::string pending_;  // an incomplete escape sequence or UTF-8 character
  bool latin1_ = false;
};

// How the pseudo-terminal is set up before the program starts.
struct PtySetup {
  bool raw_start = false;  // the terminal is in raw mode (no echo, no line editing) at start
  // The program is started as a shell starts a job: in a process group of its own that holds
  // the terminal, below a session leader that waits for it. So a stop (SIGTSTP) really stops
  // it, where a program that leads its own session would have the stop discarded.
  bool job_control = false;
  // The program's LC_ALL (nullptr: the test's environment). One whose codeset is ISO-8859-1
  // makes the screen read the program's text as ISO-8859-1.
  const char* locale = nullptr;
};

// The program under a pseudo-terminal of 80 x 25 (standard input and output both the
// terminal), started in `dir`. The terminal's mode is taken before the program starts.
class PtySession {
 public:
  PtySession(const std::string& dir, const std::vector<std::string>& args = {});
  PtySession(const std::string& dir, const std::vector<std::string>& args, const PtySetup& setup);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void Send(std::string_view bytes);
  // Bytes onto the screen as another program on the terminal writes them (a shell's lines
  // while the program is stopped).
  void WriteOverScreen(std::string_view bytes) { screen_.Feed(bytes); }
  // Reads output into the screen until `text` appears on it (anywhere) or the time is up.
  bool WaitForText(std::string_view text, int timeout_ms = 30000);
  // Reads output until the program has ended; returns its exit code (-1 on timeout).
  int WaitForExit(int timeout_ms = 30000);
  // POSIX: waits until the program has read input since the last Send and now waits for more
  // with no deadline (so it has also decided any Escape alone), then reads everything it wrote
  // into the screen. False when the time is up. For a key whose meaning depends on what came
  // before it, and for a screen that must be complete before it is looked at.
  bool WaitUntilIdle(int timeout_ms = 30000);
  // Closes the terminal's other side, as closing a terminal window does: the program's
  // terminal is hung up. Nothing more is read into the screen afterwards.
  void Hangup();
  const Screen& screen() const { return screen_; }
  // The terminal's settings (termios flags) before the start and now, as comparable text.
  std::string ModeAtStart() const { return mode_at_start_; }
  std::string ModeNow() const;
  // The program's process id (to send it signals).
  int pid() const { return job_pid_ > 0 ? job_pid_ : pid_; }

 private:
  void Pump(int timeout_ms);
  void DrainAfterExit();
  void DrainNow();
  int master_ = -1;
  long long reads_at_send_ = -1;  // the program's read calls when the last Send began
  int pid_ = -1;      // the child that is waited for: the program, or its session leader
  int job_pid_ = -1;  // the program under a session leader (job control)
  int exit_code_ = -1;
  bool exited_ = false;
  Screen screen_;
  std::string mode_at_start_;
};

// What a body that stops the program left: the stop's exit code (-1 when it returned
// instead), the run-time error report ("" for any other stop) and what it wrote to standard
// output meanwhile (captured as redirected output).
struct StopSeen {
  int exit_code = -1;
  std::string report;
  std::string out;
};
StopSeen CatchStop(const std::function<void()>& body);

// A function run in a forked copy of the test process (for tests that change descriptors,
// signal masks or the process-wide console state). The child ends with the function's result
// as exit code, or with the exit code of a ProgramStop it throws.
class ChildProcess {
 public:
  explicit ChildProcess(const std::function<int()>& body);
  ~ChildProcess();  // kills the child if it is still running
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  int pid() const { return pid_; }
  // Waits for the end; returns the exit code (128 + signal when killed by one), or -1 when
  // the time is up (the child is then killed).
  int Wait(int timeout_ms = 30000);

 private:
  int pid_ = -1;
  bool done_ = false;
};

}  // namespace vamro::testing

#endif  // VAMRO_TESTS_SUPPORT_PROGRAM_RUNNER_H_
