// Soak: random scripted sessions against the program. Each session puts small random files in
// a fresh directory (ASCII tables, definition and data files, VamroI models, a settings file,
// a library directory) and feeds a random keystroke stream made of menu keys, file names,
// names lists, format answers, overwrite answers and stray keys. Each session runs twice:
//  - the built program (under AddressSanitizer in the sanitizer build): it must end within
//    its time with an exit code of the allowed set (0, 255, a DOS error number) and leave no
//    sanitizer or leak report;
//  - RunProgram in a forked copy of this test, with the keys fed in (as redirected input or
//    as a terminal's): the same, and no descriptor may stay open at its end.
// VAMRO_SOAK=N runs N sessions (default 20); VAMRO_SOAK_SEED picks the first seed;
// VAMRO_SOAK_VERBOSE=1 shows each session's keys and the end of its output.
// A long run: VAMRO_SOAK=3000 build-sanitize/soak_tests
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal.h"
#include "shell/main_menu.h"
#include "support/program_runner.h"

namespace vamro::testing {
namespace {

// Exit codes a session may end with: the orderly stop, a break or the end of input, and the
// DOS error numbers of run-time errors.
const std::set<int> kAllowedExitCodes = {0,   2,   3,   4,   5,   15,  18,  100, 101, 103,
                                         150, 152, 160, 161, 162, 200, 203, 205, 207, 255};
// The exit code of a forked session that ended with a descriptor still open.
constexpr int kDescriptorLeft = 199;
// The exit code the sanitizers end the program with (never a DOS error number).
constexpr int kSanitizerExit = 86;

int EnvNumber(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::atoi(v) : fallback;
}

class Random {
 public:
  explicit Random(std::uint32_t seed) : gen_(seed) {}
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }
  bool Chance(int percent) { return Int(1, 100) <= percent; }
  template <typename T>
  const T& Pick(const std::vector<T>& v) {
    return v[static_cast<std::size_t>(Int(0, static_cast<int>(v.size()) - 1))];
  }
  char Byte() { return static_cast<char>(Int(0, 255)); }

 private:
  std::mt19937 gen_;
};

// Random text without path separators or drive colons: no typed line may reach outside the
// session's directory.
std::string Junk(Random& r, int max_length) {
  std::string s;
  const int n = r.Int(0, max_length);
  for (int i = 0; i < n; ++i) {
    char c = r.Chance(70) ? static_cast<char>(r.Int(0x20, 0x7E)) : r.Byte();
    if (c == '/' || c == '\\' || c == ':' || c == '\r' || c == '\n' || c == 0x1A) c = 'q';
    s.push_back(c);
  }
  return s;
}

std::string NumberText(Random& r) {
  static const std::vector<std::string> kForms = {
      "0",     "1",    "-2.5",   "12.5",  ".5",    "1e3",
      "-2E-7", "1E$A", "1.7E38", "1E39",  "3E-39", "99999999999999",
      "0.2",   "x",    "1,5",    "12abc", "1\t2",  "-",
      ".",     "$1F",  "1e",     "+7"};
  if (r.Chance(60))
    return std::to_string(r.Int(-100000, 100000)) +
           (r.Chance(50) ? "." + std::to_string(r.Int(0, 999)) : "");
  return r.Pick(kForms);
}

std::string LineEnd(Random& r) {
  static const std::vector<std::string> kEnds = {"\r\n", "\r\n", "\r\n", "\r", "\n"};
  return r.Pick(kEnds);
}

std::string NamesList(Random& r, int names) {
  static const std::vector<std::string> kNames = {"t",
                                                  "x",
                                                  "y",
                                                  "TIME",
                                                  "\x91"
                                                  "ble",
                                                  "\x9bl",
                                                  "a1",
                                                  "",
                                                  "1st"};
  std::string s = r.Chance(20) ? " " : "";
  for (int i = 0; i < names; ++i) {
    if (i > 0) s += r.Chance(50) ? " " : r.Chance(50) ? "," : " , ";
    s += r.Pick(kNames);
  }
  return s;
}

std::string AsciiTable(Random& r) {
  const int columns = r.Int(1, 6);
  std::string t;
  if (r.Chance(50)) t += NamesList(r, columns + (r.Chance(15) ? 1 : 0)) + LineEnd(r);
  const int rows = r.Int(0, 30);
  for (int i = 0; i < rows; ++i) {
    if (r.Chance(8)) {
      t += Junk(r, 20) + LineEnd(r);
      continue;
    }
    const int n = r.Chance(85) ? columns : r.Int(0, columns + 3);
    for (int k = 0; k < n; ++k)
      t += std::string(static_cast<std::size_t>(r.Int(1, 3)), ' ') + NumberText(r);
    if (r.Chance(3)) t += std::string(300, '7');
    t += LineEnd(r);
  }
  if (r.Chance(10)) t += "\x1A" + Junk(r, 10);
  if (r.Chance(20) && !t.empty()) t.pop_back();  // a last line without its line end
  return t;
}

std::string Real6Bytes(Random& r) {
  std::string b(6, '\0');
  if (r.Chance(10)) return b;
  for (char& c : b) c = r.Byte();
  if (r.Chance(70)) b[0] = static_cast<char>(r.Int(0x70, 0x98));  // everyday magnitudes
  return b;
}

// A definition file and a data file; mostly consistent, sometimes not.
void TablePair(Random& r, std::string& def, std::string& tab) {
  const int points = r.Int(0, 20);
  const int columns = r.Int(1, 5);
  def = "Points" + std::string(static_cast<std::size_t>(r.Int(1, 6)), ' ') +
        std::to_string(points) + "\r\n";
  if (r.Chance(10)) def = Junk(r, 20) + "\r\n";
  std::string names = "Variables ";
  for (int i = 0; i < columns; ++i)
    names += (i > 0 ? "," : "") + std::string(1, static_cast<char>('A' + i));
  if (r.Chance(90)) def += names + (r.Chance(80) ? "\r\n" : "");
  int records = points * columns;
  if (r.Chance(15)) records = r.Int(0, records + 5);
  for (int i = 0; i < records; ++i) tab += Real6Bytes(r);
  if (r.Chance(5)) tab += "\x01\x02";
}

std::string VamroIModel(Random& r) {
  std::string m(2486, '\0');
  auto put = [&](std::size_t offset, std::size_t capacity, std::string_view text) {
    const std::size_t n = text.size() < capacity ? text.size() : capacity;
    m[offset] = static_cast<char>(n);
    for (std::size_t i = 0; i < n; ++i) m[offset + 1 + i] = text[i];
    if (r.Chance(5)) m[offset] = static_cast<char>(r.Int(0, 255));
  };
  for (int block = 0; block < 2; ++block) {
    const int lines = r.Int(0, 15);
    for (int k = 0; k < lines; ++k)
      put(static_cast<std::size_t>(block * 1215 + k * 81), 80, r.Chance(80) ? Junk(r, 60) : "");
  }
  put(2430, 15, Junk(r, 20));
  put(2446, 15, Junk(r, 20));
  for (std::size_t off = 2462; off < 2486; off += 6) m.replace(off, 6, Real6Bytes(r));
  if (r.Chance(10)) m.resize(static_cast<std::size_t>(r.Int(0, 2485)));  // cut short
  if (r.Chance(10)) m += Junk(r, 30);
  return m;
}

std::string SettingsText(Random& r) {
  static const std::vector<std::string> kLines = {
      "ARRFILEEX:DAT",         "ARRDEFEXT:",
      "ARRDEFEXT:TXT",         "ARRFILEEX:tabular",
      "pen color : light red", "GRAPHICS:VGA,LOW",
      "GRAPHICS:ATT400,HIG",   "PRINTER:EPSON",
      "GRAPHCOLOR 3:yellow",   "MODELDIR:c:\\my models\\x",
      "INTEGRATI:RK4",         "EDITOR:vi",
      "EXTCOMPER:NO",          "COLOR:RED"};
  std::string s;
  const int n = r.Int(0, 8);
  for (int i = 0; i < n; ++i) s += (r.Chance(85) ? r.Pick(kLines) : Junk(r, 40)) + LineEnd(r);
  if (r.Chance(5)) s += std::string(300, 'A') + "\r\n";
  return s;
}

struct Session {
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> dirs;
  std::vector<std::string> args;
  std::string keys;
  bool terminal = false;
};

Session MakeSession(std::uint32_t seed) {
  Random r(seed);
  Session s;
  static const std::vector<std::string> kBases = {"T1", "T2", "tab", "M1", "M2", "x"};
  std::vector<std::string> ascii_tables, vamro_tables;  // names that find their files
  for (const std::string& base : kBases) {
    if (r.Chance(70)) {
      s.files.push_back({base + ".TXT", AsciiTable(r)});
      ascii_tables.push_back(base);
    }
    if (r.Chance(25)) {
      s.files.push_back({base + ".PRN", AsciiTable(r)});
      ascii_tables.push_back(base + ".PRN");
    }
    if (r.Chance(60)) {
      std::string def, tab;
      TablePair(r, def, tab);
      const bool dat = r.Chance(20);
      s.files.push_back({base + ".DEF", def});
      s.files.push_back({base + (dat ? ".DAT" : ".TAB"), tab});
      vamro_tables.push_back(dat ? base + ".DAT" : base);
    }
    if (r.Chance(base[0] == 'M' ? 85 : 20)) s.files.push_back({base + ".MOD", VamroIModel(r)});
  }
  if (r.Chance(70)) {
    s.dirs.push_back("LIB");
    if (r.Chance(30)) s.files.push_back({"LIB/M1.PAR", Junk(r, 112)});  // asks before overwriting
    if (r.Chance(10)) s.dirs.push_back("LIB/M2.VRD");                   // cannot be written
  }
  if (r.Chance(30)) s.dirs.push_back("SUB");
  if (r.Chance(20)) s.files.push_back({"SUB/T3.TXT", AsciiTable(r)});
  if (r.Chance(40)) s.files.push_back({"VAMROII.SET", SettingsText(r)});
  if (r.Chance(10)) {
    s.args.push_back(r.Chance(50) ? "CFG" : "NOPE");
    s.files.push_back({"CFG.SET", SettingsText(r)});
  }
  s.terminal = r.Chance(25);

  static const std::vector<std::string> kFileNames = {"T1",     "T2",    "tab",   "T1.PRN",   "T1.",
                                                      "T2.DAT", "x.DEF", "x.TAB", "T1.TXT",   "M1",
                                                      "SUB/T3", "",      "nope",  "T1.DIR.X", "t1"};
  static const std::vector<std::string> kPatterns = {"M*", "M1", "*", "NOPE", "?2", "m1", ""};
  static const std::vector<std::string> kLibraries = {"LIB", "LIB\\", "", "NOPE", "SUB", "lib"};
  static const std::vector<std::string> kFormats = {"12:3", "8 : 2",  "",    "15",   ":3",
                                                    "0:-1", "300:11", "abc", "5:40", "-3:2"};
  static const std::vector<std::string> kStrayKeys = {
      "x", "4", "\x1b", "\x1b[A", "\x1bOP", "\x1b[15~", "\r", "\x91", "\x03", std::string(1, '\0')};
  auto line = [&](const std::string& text) { s.keys += text + LineEnd(r); };
  auto stray = [&]() {
    while (r.Chance(30)) s.keys += r.Pick(kStrayKeys);
  };
  const int first = r.Int(1, 100);
  if (first <= 55) {
    // Table conversions: passes of the submenu, each a choice, a file name and the answer
    // that the conversion asks for (a names list, a format, or the key after a refusal).
    s.keys += "1";
    const int passes = r.Int(1, 6);
    for (int i = 0; i < passes; ++i) {
      stray();
      const bool to_table = r.Chance(55);
      s.keys += to_table ? "1" : "2";
      // Mostly a table the directory holds, so that most passes convert something.
      const std::vector<std::string>& held = to_table ? ascii_tables : vamro_tables;
      line(!held.empty() && r.Chance(70) ? r.Pick(held)
           : r.Chance(90)                ? r.Pick(kFileNames)
                                         : Junk(r, 12));
      if (r.Chance(75)) {
        line(to_table ? NamesList(r, r.Int(0, 6)) : r.Pick(kFormats));
      } else {
        s.keys += r.Pick(kStrayKeys);
      }
    }
    if (r.Chance(70)) s.keys += "3";
  } else if (first <= 90) {
    // Model conversion: a pattern, library entries until one is accepted, overwrite answers.
    s.keys += "2";
    line(r.Pick(kPatterns));
    for (int rejected = r.Int(0, 2); rejected > 0; --rejected)
      line(r.Chance(50) ? "NOPE" : Junk(r, 20));
    line(r.Chance(60) ? "LIB" : r.Pick(kLibraries));
    for (int answers = r.Int(0, 6); answers > 0; --answers)
      line(r.Chance(50) ? "J" : r.Chance(50) ? "n" : r.Chance(50) ? " J" : Junk(r, 10));
  } else {
    s.keys += std::string(1, r.Byte());
  }
  // Now and then the script is disturbed: cut short, or a stray key or line put anywhere.
  if (r.Chance(15))
    s.keys.resize(static_cast<std::size_t>(r.Int(0, static_cast<int>(s.keys.size()))));
  for (int k = r.Chance(15) ? r.Int(1, 3) : 0; k > 0; --k) {
    const auto at = static_cast<std::size_t>(r.Int(0, static_cast<int>(s.keys.size())));
    s.keys.insert(at, r.Chance(50) ? r.Pick(kStrayKeys) : Junk(r, 30) + "\r");
  }
  return s;
}

void SetUpDirectory(const Session& s, const TempDir& dir) {
  for (const std::string& d : s.dirs) ::mkdir(dir.File(d).c_str(), 0755);
  for (const auto& [name, bytes] : s.files) {
    if (name.find('/') != std::string::npos)
      ::mkdir(dir.File(name.substr(0, name.find('/'))).c_str(), 0755);
    WriteFileBytes(dir.File(name), bytes);
  }
}

// Every file below `path` with its contents, as one text.
std::string Snapshot(const std::string& path) {
  std::string all;
  for (const std::string& name : ListDir(path)) {
    const std::string full = path + "/" + name;
    struct stat st;
    if (::stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      all += name + "/{" + Snapshot(full) + "}";
    } else {
      all += name + "=" + ReadFileBytes(full) + ";";
    }
  }
  return all;
}

int OpenDescriptors() { return testing::OpenFileCount(); }

// The session in a forked copy of this process: the exit code, or kDescriptorLeft.
int RunInProcess(const Session& s, const std::string& dir) {
  ChildProcess child([&]() {
    if (::chdir(dir.c_str()) != 0) return 125;
    const int before = OpenDescriptors();
    std::string out;
    FeedStdinForTesting(&s.keys, s.terminal);
    CaptureStdoutForTesting(&out, s.terminal);
    const int code = RunProgram(s.args);
    CaptureStdoutForTesting(nullptr);
    FeedStdinForTesting(nullptr);
    return OpenDescriptors() == before ? code : kDescriptorLeft;
  });
  return child.Wait(20000);
}

std::string SanitizerReports(const std::string& log_dir) {
  std::string reports;
  for (const std::string& name : ListDir(log_dir)) reports += ReadFileBytes(log_dir + "/" + name);
  return reports;
}

TEST(Soak, RandomSessionsEndCleanly) {
#ifdef VAMROKONV_UNDER_WINE
  // Under Wine every start takes long: the soak runs there only when asked for.
  if (std::getenv("VAMRO_SOAK") == nullptr) GTEST_SKIP() << "VAMRO_SOAK=N runs it under Wine";
#endif
  const int sessions = EnvNumber("VAMRO_SOAK", 20);
  const auto first_seed = static_cast<std::uint32_t>(EnvNumber("VAMRO_SOAK_SEED", 1));
  const bool verbose = EnvNumber("VAMRO_SOAK_VERBOSE", 0) != 0;  // each session's keys and end
  // The program's sanitizers write their reports into a directory of their own.
  TempDir logs;
  const std::string asan =
      std::getenv("ASAN_OPTIONS") != nullptr ? std::getenv("ASAN_OPTIONS") : "";
  const std::string ubsan =
      std::getenv("UBSAN_OPTIONS") != nullptr ? std::getenv("UBSAN_OPTIONS") : "";
  const std::string common =
      ":log_path=" + logs.path() + "/report:exitcode=" + std::to_string(kSanitizerExit);
  ::setenv("ASAN_OPTIONS", (asan + ":detect_leaks=1" + common).c_str(), 1);
  ::setenv("UBSAN_OPTIONS", (ubsan + ":print_stacktrace=1:halt_on_error=1" + common).c_str(), 1);

  int failures = 0;
  std::map<int, int> exit_codes;  // how the sessions ended, shown at the end
  int wrote_files = 0;            // sessions that wrote or changed a file
  for (int i = 0; i < sessions && failures < 5; ++i) {
    const std::uint32_t seed = first_seed + static_cast<std::uint32_t>(i);
    const Session s = MakeSession(seed);
    {
      TempDir dir;
      SetUpDirectory(s, dir);
      RunOptions options;
      options.args = s.args;
      options.timeout_ms = 20000;
      const std::string files_before = Snapshot(dir.path());
      const RunResult r = RunVamrokonv(dir.path(), s.keys, options);
      ++exit_codes[r.exit_code];
      if (verbose) {
        std::printf(
            "seed %u: exit %d, keys %s\n  ...%s\n", seed, r.exit_code,
            ::testing::PrintToString(s.keys).c_str(),
            ::testing::PrintToString(r.out.substr(r.out.size() > 160 ? r.out.size() - 160 : 0))
                .c_str());
      }
      if (Snapshot(dir.path()) != files_before) ++wrote_files;
      const std::string reports = SanitizerReports(logs.path());
      const bool ok = kAllowedExitCodes.count(r.exit_code) != 0 && reports.empty();
      EXPECT_TRUE(ok) << "seed " << seed << ": the program ended with " << r.exit_code
                      << " (-1: no end in time)\n"
                      << reports;
      if (!ok) ++failures;
      for (const std::string& name : ListDir(logs.path()))
        ::unlink((logs.path() + "/" + name).c_str());
    }
    {
      TempDir dir;
      SetUpDirectory(s, dir);
      const int code = RunInProcess(s, dir.path());
      const bool ok = kAllowedExitCodes.count(code) != 0;
      EXPECT_TRUE(ok) << "seed " << seed << (s.terminal ? " (as a terminal)" : "")
                      << ": RunProgram ended with " << code << " (" << kDescriptorLeft
                      << ": a descriptor stayed open; -1: no end in time)";
      if (!ok) ++failures;
    }
  }
  ::setenv("ASAN_OPTIONS", asan.c_str(), 1);
  ::setenv("UBSAN_OPTIONS", ubsan.c_str(), 1);
  std::string summary = std::to_string(sessions) + " sessions from seed " +
                        std::to_string(first_seed) + ", " + std::to_string(wrote_files) +
                        " wrote files; exit codes:";
  for (const auto& [code, count] : exit_codes)
    summary += " " + std::to_string(code) + " x" + std::to_string(count);
  std::printf("%s\n", summary.c_str());
}

}  // namespace
}  // namespace vamro::testing
