// The built program's table conversion on inputs that once lost data, hung or grew without
// bound: a data file name that is a directory, a break during a long conversion, lines of any
// length, a header too wide for the names line, inputs that are not regular files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <string>

#include "support/program_runner.h"
#include "tables/table_bytes.h"

namespace vamro::testing {
namespace {

const std::string kMainMenu = kMainMenuText + "1\r\r\r\n";
const std::string kSubmenu =
    "Konvertering mellem ASCII og VamroII tabel-filer."
    "1 : ASCII til VamroII."
    "2 : VamroII til ASCII."
    "3 : Stop."
    "Tast valg : ";
const std::string kChoseOne = kSubmenu + "1Indtast filnavn : ";

std::string Refusal(const std::string& text) { return text + "\r\n\nTryk en taste.\r\n"; }

// The peak memory (VmHWM) of a running process, in KiB; -1 when it cannot be read.
long PeakKiB(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Makes a file of `size` bytes that reads as NUL bytes and takes no room on the disk.
void SparseFile(const std::string& path, off_t size) {
  WriteFileBytes(path, "");
  ASSERT_EQ(::truncate(path.c_str(), size), 0);
}

TEST(TableFaults, ADataFileNameThatIsADirectoryStopsWithError5AndEmptiesNothing) {
  TempDir dir;
  const std::string def = "Points      1\r\nVariables OLD\r\n";
  WriteFileBytes(dir.File("T1.TXT"), "a\r\n1\r\n");
  WriteFileBytes(dir.File("T1.DEF"), def);
  ASSERT_EQ(::mkdir(dir.File("T1.TAB").c_str(), 0755), 0);
  const RunResult r = RunVamrokonv(dir.path(), "11T1\n3");
  EXPECT_EQ(r.exit_code, 5);
  EXPECT_TRUE(
      std::regex_search(r.out, std::regex("Runtime error 005 at [0-9A-F]{4}:[0-9A-F]{4}\\.")))
      << r.out;
  EXPECT_EQ(ReadFileBytes(dir.File("T1.DEF")), def);
}

// Starts the program in `dir`, takes the table submenu's `choice` with file T1, and sends the
// break once `converting` is on the screen; `exit_code` gets the exit code. A conversion that
// went on to its end would show the submenu again (`submenu_again`).
void BreakDuringConversion(const std::string& dir, char choice, const std::string& answer,
                           const std::string& converting, int& exit_code, bool& submenu_again) {
  PtySession pty(dir);
  const Screen& s = pty.screen();
  EXPECT_TRUE(pty.WaitForText("Tast nr :")) << s.Dump();
  pty.Send("1");
  EXPECT_TRUE(pty.WaitForText("Tast valg :")) << s.Dump();
  pty.Send(std::string(1, choice));
  EXPECT_TRUE(pty.WaitForText("Indtast filnavn :")) << s.Dump();
  pty.Send("T1\r" + answer);
  EXPECT_TRUE(pty.WaitForText(converting)) << s.Dump();
  ::kill(pty.pid(), SIGTERM);
  exit_code = pty.WaitForExit();
  submenu_again = pty.WaitForText("Tast valg :", 1);
  EXPECT_EQ(pty.ModeNow(), pty.ModeAtStart());
}

TEST(TableFaults, ABreakEndsALongAsciiConversionAtOnce) {
  if (ProgramRunsUnderWine()) GTEST_SKIP() << "POSIX signals reach Wine, not the Windows program";
  // Twenty million lines that hold no row, then 64 GiB of zero bytes (a hole, no disk): far
  // more than any run could read before the break, which must end it at once.
  TempDir dir;
  {
    std::ofstream out(dir.File("T1.TXT"), std::ios::binary);
    const std::string block(1 << 20, '\n');
    out << "a\r\n";
    for (int i = 0; i < 20; ++i) out << block;
  }
  ASSERT_EQ(::truncate(dir.File("T1.TXT").c_str(), off_t{1} << 36), 0);
  int exit_code = 0;
  bool submenu_again = false;
  BreakDuringConversion(dir.path(), '1', "", "Konverterer ASCII", exit_code, submenu_again);
  EXPECT_EQ(exit_code, 255);
  EXPECT_FALSE(submenu_again);
  // Stopped before the end: the definition file was never written.
  EXPECT_EQ(ReadFileBytes(dir.File("T1.DEF")), "");
}

TEST(TableFaults, ABreakEndsALongTableConversionAtOnce) {
  if (ProgramRunsUnderWine()) GTEST_SKIP() << "POSIX signals reach Wine, not the Windows program";
  // The largest table, 65535 points of 246 variables, all zero; the output goes nowhere.
  TempDir dir;
  WriteFileBytes(dir.File("T1.DEF"),
                 "Points  65535\r\nVariables " + std::string(245, ',') + "\r\n");
  SparseFile(dir.File("T1.TAB"), off_t{65535} * 246 * 6);
  ASSERT_EQ(::symlink("/dev/null", dir.File("T1.TXT").c_str()), 0);
  int exit_code = 0;
  bool submenu_again = false;
  BreakDuringConversion(dir.path(), '2', "\r", "Konverterer VamroII", exit_code, submenu_again);
  EXPECT_EQ(exit_code, 255);
  EXPECT_FALSE(submenu_again);
}

// The program's peak memory once a conversion of `dir`/T1 is over and it waits for `after`.
long PeakAfterConversion(const std::string& dir, const std::string& names, const std::string& after,
                         Screen* seen = nullptr) {
  PtySession pty(dir);
  const Screen& s = pty.screen();
  EXPECT_TRUE(pty.WaitForText("Tast nr :")) << s.Dump();
  pty.Send("1");
  EXPECT_TRUE(pty.WaitForText("Tast valg :")) << s.Dump();
  pty.Send("1");
  EXPECT_TRUE(pty.WaitForText("Indtast filnavn :")) << s.Dump();
  pty.Send("T1\r");
  if (!names.empty()) {
    EXPECT_TRUE(pty.WaitForText("Variabel-navne", 10000)) << s.Dump();
    if (seen) *seen = s;
    pty.Send(names + "\r");
  }
  // The conversion's screen holds no submenu: `after` appears when it is over.
  EXPECT_TRUE(pty.WaitForText(after, 20000)) << s.Dump();
  const long peak = PeakKiB(pty.pid());
  pty.Send("x3");
  EXPECT_EQ(pty.WaitForExit(), 0);
  return peak;
}

TEST(TableFaults, LinesOfAnyLengthTakeBoundedMemoryAndKeepEveryValue) {
  if (ProgramRunsUnderWine())
    GTEST_SKIP() << "the memory measured would be Wine's, not the program's";
  TempDir small, big, zeros;
  WriteFileBytes(small.File("T1.TXT"), "1 2\r\n3 4\r\n");
  {
    // A first row of two values with 16 MB behind it, a row line of 16 MB (two values kept,
    // the others dropped), a line of 16 MB without a blank, then a row.
    std::ofstream out(big.File("T1.TXT"), std::ios::binary);
    out << "1 2 " << std::string(16 << 20, 'x') << "\r\n";
    std::string ones;
    for (int i = 0; i < (8 << 20); ++i) ones += "5 ";
    out << ones << "\r\n" << std::string(16 << 20, 'y') << "\r\n7 8\r\n";
  }
  // A file that is one line of NUL bytes, as /dev/zero reads.
  SparseFile(zeros.File("T1.TXT"), off_t{256} << 20);

  const long base = PeakAfterConversion(small.path(), "a b", "Tast valg :");
  Screen shown;
  const long peak = PeakAfterConversion(big.path(), "a b", "Tast valg :", &shown);
  const long zero_peak = PeakAfterConversion(zeros.path(), "", "Tryk en taste.");
  ASSERT_GT(base, 0);
  EXPECT_LT(peak - base, 4096) << base << " KiB for a small table, " << peak << " KiB";
  EXPECT_LT(zero_peak - base, 4096) << base << " KiB for a small table, " << zero_peak << " KiB";
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(peak, 8192);
  EXPECT_LT(zero_peak, 8192);
#endif
  // The first line is shown to its 255th character: lines 4 to 7 of the screen.
  EXPECT_EQ(shown.Line(4), "1 2 " + std::string(76, 'x'));
  EXPECT_EQ(shown.Line(7), std::string(15, 'x'));
  EXPECT_EQ(shown.Line(8), "(Linjen har 2 tal.)");
  EXPECT_EQ(ReadFileBytes(big.File("T1.DEF")), "Points      3\r\nVariables A,B\r\n");
  EXPECT_EQ(ReadFileBytes(big.File("T1.TAB")), DataBytes({1, 2, 5, 5, 7, 8}));
  EXPECT_FALSE(FileExists(zeros.File("T1.DEF")));
  EXPECT_FALSE(FileExists(zeros.File("T1.TAB")));
}

TEST(TableFaults, AHeaderTooWideForTheNamesLineIsRefused) {
  // 10,000 names and rows of 10,000 values: the names line would keep 64 of the columns.
  TempDir dir;
  std::string header, row;
  for (int i = 1; i <= 10000; ++i) {
    header += "v" + std::to_string(i) + " ";
    row += std::to_string(i) + " ";
  }
  WriteFileBytes(dir.File("T1.TXT"), header + "\r\n" + row + "\r\n" + row + "\r\n");
  const RunResult r = RunVamrokonv(dir.path(), "11T1\nx3");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, kMainMenu + kChoseOne + Refusal("Variabel-navnene fylder mere end 245 tegn.") +
                       kSubmenu + "3");
  EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{"T1.TXT"});
}

TEST(TableFaults, AnInputThatIsNotARegularFileIsRefused) {
  static const struct {
    const char* name;
    int (*make)(const char* path);
  } kCases[] = {
      {"FIFO", [](const char* path) { return ::mkfifo(path, 0644); }},
      {"directory", [](const char* path) { return ::mkdir(path, 0755); }},
      {"device", [](const char* path) { return ::symlink("/dev/zero", path); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_EQ(c.make(dir.File("T1.TXT").c_str()), 0);
    RunOptions options;
    options.timeout_ms = 30000;  // only a guard: a program stuck in the open of the FIFO
    const RunResult r = RunVamrokonv(dir.path(), "11T1\nx3", options);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, kMainMenu + kChoseOne + Refusal("Filen 'T1.TXT' er ikke en almindelig fil.") +
                         kSubmenu + "3");
    EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{"T1.TXT"});
  }
}

}  // namespace
}  // namespace vamro::testing
