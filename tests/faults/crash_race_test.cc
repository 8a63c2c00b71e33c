// The built program killed (SIGKILL) at random moments of table, --to-ascii and model runs,
// then one more run in the same directory: every table pair and every model is all old or
// all new, and none of the program's hidden files is left. Two runs at once into one library,
// with and without --overwrite, never mix a model. A library in a sticky directory where
// another user owns a file of the model leaves the model as it was.
//
// Each loop runs for about a second; VAMRO_SOAK=N runs N rounds of each instead and prints
// the figures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_runner.h"
#include "support/program_runner.h"

namespace vamro {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

// Starts the program in `dir` with `args`; its output goes nowhere.
pid_t Start(const std::string& dir, const std::vector<std::string>& args, bool as_nobody = false) {
  // The child never returns into the test: it becomes the program through execv or leaves by
  // _exit, which skips the exit handlers and stream buffers copied from the parent. Codes 120, 121
  // and 122 tell a failed chdir, a failed change of user and a failed execv apart.
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(120);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    // The user id goes last, because once root is given up the process may no longer change its
    // groups or its group id.
    if (as_nobody && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
      ::_exit(121);
    const std::string program = testing::VamrokonvPath();
    // execv wants pointers to non-const characters, hence the casts. The pointers lead into
    // `program` and `args`, which stay alive until the process image is replaced.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(122);
  }
  // The parent gets the pid while the program still runs, so a caller can kill it or start a
  // second one. Each pid has to go to Finish once, or the ended child stays a zombie.
  return pid;
}

// Waits for the child and folds both ways of ending into one number as a shell does: an exit code
// stays as it is, and death by SIGKILL (9) gives 128 + 9 = 137.
int Finish(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunProgram(const std::string& dir, const std::vector<std::string>& args) {
  return Finish(Start(dir, args));
}

// Rounds of a loop: VAMRO_SOAK's number, else as many as fit in about a second.
struct Rounds {
  int soak = 0;
  // The second starts to run when the object is constructed, so the tests create it after their
  // timed clean run.
  Clock::time_point until = Clock::now() + std::chrono::milliseconds(1000);
  int done = 0;
  Rounds() {
    // atoi gives 0 for text that is no number, which leaves the loop in its timed mode.
    if (const char* s = std::getenv("VAMRO_SOAK")) soak = std::atoi(s);
  }
  // Call it once before each round. Both modes also count the last call, the one that returns
  // false: with soak = 2 the calls return true, true, false and leave done at 3. Timed mode runs
  // at least 3 rounds however slow they are, and at most 400.
  bool More() {
    if (soak > 0) return done++ < soak;
    ++done;
    return done <= 3 || (Clock::now() < until && done <= 400);
  }
  // Takes off the call that ended the loop, so done = 3 reports 2 rounds. Inside a round it is the
  // zero-based index of that round.
  int count() const { return done - 1; }
};

// Counts by name prefix in `dir` itself and doesn't descend, so a library directory has to be
// passed on its own.
std::size_t HiddenLeft(const std::string& dir) {
  std::size_t n = 0;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind(".vamrokonv-", 0) == 0) ++n;
  return n;
}

void Figures(const char* what, const Rounds& rounds, int mixes, std::size_t leftovers) {
  if (rounds.soak > 0)
    std::printf("%s: %d rounds, %d mixed, %zu hidden files left\n", what, rounds.count(), mixes,
                leftovers);
}

// A microsecond delay at random below `limit`.
std::chrono::microseconds Somewhen(std::mt19937& random, Clock::duration limit) {
  // Both ends of the distribution are included; a delay of 0 can kill the child before it has even
  // reached execv.
  const auto top = std::chrono::duration_cast<std::chrono::microseconds>(limit).count();
  return std::chrono::microseconds(std::uniform_int_distribution<long>(0, top)(random));
}

std::string Rows(int count) {
  std::string text = "a b c\r\n";
  for (int i = 0; i < count; ++i) text += std::to_string(i) + " 2.5 -3.25\r\n";
  return text;
}

// A clean run first supplies the expected new pair and the time a conversion takes. Each round
// then lays the old pair, kills a conversion at some moment within that time and lets a second run
// open the directory before the bytes are compared.
TEST(KillLoop, ATablePairIsAllOldOrAllNewAfterAKillAndTheNextRun) {
  const std::string input = Rows(20000);
  // The old pair has to be one the program can read: after an early kill it is still in place, and
  // the --to-ascii run below must exit with 0 on it.
  const std::string old_def = "Points      1\r\nVariables X,Y,Z\r\n";
  const std::string old_tab(18, '\x01');
  std::string new_def, new_tab;
  Clock::duration took;
  {
    testing::TempDir clean;
    WriteFileBytes(clean.File("src.csv"), input);
    const auto start = Clock::now();
    ASSERT_EQ(RunProgram(clean.path(), {"--to-table", "src.csv"}), 0);
    took = Clock::now() - start;
    new_def = ReadFileBytes(clean.File("src.DEF"));
    new_tab = ReadFileBytes(clean.File("src.TAB"));
  }
  // A fixed seed repeats the generator's sequence, but where a kill lands still depends on the
  // measured time and the machine's load.
  std::mt19937 random(2026);
  Rounds rounds;
  int mixes = 0;
  std::size_t leftovers = 0;
  testing::TempDir dir;
  while (rounds.More()) {
    // Emptying the directory also removes the text file and any hidden file of the previous round,
    // so a leftover is counted in one round only.
    for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
    WriteFileBytes(dir.File("src.csv"), input);
    WriteFileBytes(dir.File("src.DEF"), old_def);
    WriteFileBytes(dir.File("src.TAB"), old_tab);
    const pid_t pid = Start(dir.path(), {"--to-table", "src.csv"});
    // The range reaches a quarter past the clean time: if that was 80 ms, delays run from 0 to 100
    // ms, and some kills come after the program has ended. Those are harmless, as the unreaped
    // child still holds its pid.
    std::this_thread::sleep_for(Somewhen(random, took + took / 4));
    ::kill(pid, SIGKILL);
    // The result is ignored, since the child may have been killed or have finished. The wait
    // itself matters: the next run must not start while the old process is still alive.
    Finish(pid);
    // The next run reads the pair: it is whole, old or new.
    EXPECT_EQ(RunProgram(dir.path(), {"--to-ascii", "src.DEF"}), 0) << "round " << rounds.count();
    const std::string def = ReadFileBytes(dir.File("src.DEF"));
    const std::string tab = ReadFileBytes(dir.File("src.TAB"));
    const bool old_pair = def == old_def && tab == old_tab;
    const bool new_pair = def == new_def && tab == new_tab;
    // Both files must match the same version; a new definition beside old data counts as a mix
    // even though each file is complete.
    if (!old_pair && !new_pair) ++mixes;
    leftovers += HiddenLeft(dir.path());
  }
  Figures("tables", rounds, mixes, leftovers);
  EXPECT_EQ(mixes, 0);
  EXPECT_EQ(leftovers, 0u);
}

TEST(KillLoop, AnAsciiFileIsOldOrNewAfterAKillAndTheNextRun) {
  std::string def, tab;
  {
    testing::TempDir clean;
    WriteFileBytes(clean.File("src.csv"), Rows(20000));
    ASSERT_EQ(RunProgram(clean.path(), {"--to-table", "src.csv"}), 0);
    def = ReadFileBytes(clean.File("src.DEF"));
    tab = ReadFileBytes(clean.File("src.TAB"));
  }
  const std::string old_txt = "old text\r\n";
  std::string new_txt;
  Clock::duration took;
  {
    testing::TempDir clean;
    WriteFileBytes(clean.File("src.DEF"), def);
    WriteFileBytes(clean.File("src.TAB"), tab);
    const auto start = Clock::now();
    ASSERT_EQ(RunProgram(clean.path(), {"--to-ascii", "src.DEF"}), 0);
    took = Clock::now() - start;
    new_txt = ReadFileBytes(clean.File("src.TXT"));
  }
  std::mt19937 random(865);
  Rounds rounds;
  int mixes = 0;
  std::size_t leftovers = 0;
  testing::TempDir dir;
  // The table pair is only input here, so it is laid once; each round puts back just the text
  // file.
  WriteFileBytes(dir.File("src.DEF"), def);
  WriteFileBytes(dir.File("src.TAB"), tab);
  while (rounds.More()) {
    WriteFileBytes(dir.File("src.TXT"), old_txt);
    const pid_t pid = Start(dir.path(), {"--to-ascii", "src.DEF"});
    std::this_thread::sleep_for(Somewhen(random, took + took / 4));
    ::kill(pid, SIGKILL);
    Finish(pid);
    // --info gives the directory its next run without converting. A second --to-ascii would write
    // src.TXT anew and hide what the kill had left.
    EXPECT_EQ(RunProgram(dir.path(), {"--info", "src.DEF"}), 0);
    const std::string txt = ReadFileBytes(dir.File("src.TXT"));
    if (txt != old_txt && txt != new_txt) ++mixes;
    leftovers += HiddenLeft(dir.path());
  }
  Figures("--to-ascii", rounds, mixes, leftovers);
  EXPECT_EQ(mixes, 0);
  EXPECT_EQ(leftovers, 0u);
}

constexpr int kModels = 12;
const char* const kParts[] = {".MOD", ".VRD", ".PAR"};

std::string ModelName(int i) { return "M" + std::to_string(100 + i); }

// A VamroI model whose texts carry `tag`.
std::string ModelRecord(char tag) {
  // Records with different tags differ only at offsets 1 and 257, and the model's name is not in
  // the record, so all models laid with one tag have identical sources.
  std::string record(2486, '\0');
  record[0] = 1;
  record[1] = tag;
  record[256] = 1;
  record[257] = tag;
  return record;
}

void LaySources(const std::string& dir, char tag) {
  fs::create_directories(dir);
  for (int i = 0; i < kModels; ++i)
    WriteFileBytes(dir + "/" + ModelName(i) + ".MOD", ModelRecord(tag));
}

using Model = std::vector<std::string>;  // the three files' bytes

// A missing file becomes a marker instead of an error, so a model with one part absent compares
// unequal to a complete one and is counted as mixed.
Model ModelIn(const std::string& lib, int i) {
  Model m;
  for (const char* part : kParts) {
    const std::string path = lib + "/" + ModelName(i) + part;
    m.push_back(fs::exists(path) ? ReadFileBytes(path) : std::string("<none>"));
  }
  return m;
}

// The library as a clean run with sources tagged `tag` makes it.
Model CleanModel(char tag) {
  testing::TempDir clean;
  LaySources(clean.File("src"), tag);
  fs::create_directory(clean.File("lib"));
  // EXPECT is used because ASSERT returns without a value, which a function returning Model can't
  // do.
  EXPECT_EQ(RunProgram(clean.path(), {"--models", "--library", "lib", "src/" + ModelName(0)}), 0);
  // Model 0 stands for all of them, which relies on the output bytes not depending on the model's
  // name.
  return ModelIn(clean.File("lib"), 0);
}

TEST(KillLoop, AModelIsAllOldOrAllNewAfterAKillAndTheNextRun) {
  const Model old_model = CleanModel('o'), new_model = CleanModel('n');
  // If the two versions were equal, a mix of them could not be seen and the loop would prove
  // nothing.
  ASSERT_NE(old_model, new_model);
  Clock::duration took;
  {
    testing::TempDir clean;
    LaySources(clean.File("src"), 'n');
    fs::create_directory(clean.File("lib"));
    const auto start = Clock::now();
    ASSERT_EQ(RunProgram(clean.path(), {"--models", "--library", "lib", "src/*"}), 0);
    took = Clock::now() - start;
  }
  std::mt19937 random(19);
  Rounds rounds;
  int mixes = 0;
  std::size_t leftovers = 0;
  testing::TempDir dir;
  LaySources(dir.File("src"), 'n');
  while (rounds.More()) {
    fs::remove_all(dir.File("lib"));
    fs::create_directory(dir.File("lib"));
    for (int i = 0; i < kModels; ++i)
      for (std::size_t k = 0; k < 3; ++k)
        WriteFileBytes(dir.File("lib/" + ModelName(i) + kParts[k]), old_model[k]);
    const pid_t pid = Start(dir.path(), {"--models", "--overwrite", "--library", "lib", "src/*"});
    std::this_thread::sleep_for(Somewhen(random, took + took / 4));
    ::kill(pid, SIGKILL);
    Finish(pid);
    // The next run looks at the library (the model is there: kept, exit 0).
    RunProgram(dir.path(), {"--models", "--library", "lib", "src/" + ModelName(0)});
    // The run above names only the first model, yet every model is checked: looking at the library
    // once must be enough to settle whatever the kill interrupted.
    for (int i = 0; i < kModels; ++i) {
      const Model m = ModelIn(dir.File("lib"), i);
      if (m != old_model && m != new_model) ++mixes;
    }
    leftovers += HiddenLeft(dir.File("lib"));
  }
  Figures("models", rounds, mixes, leftovers);
  EXPECT_EQ(mixes, 0);
  EXPECT_EQ(leftovers, 0u);
}

TEST(RaceLoop, TwoRunsAtOnceNeverMixAModel) {
  const Model a_model = CleanModel('a'), b_model = CleanModel('b');
  for (const bool overwrite : {true, false}) {
    SCOPED_TRACE(overwrite ? "--overwrite" : "without --overwrite");
    Rounds rounds;
    int mixes = 0;
    std::size_t leftovers = 0;
    testing::TempDir dir;
    LaySources(dir.File("a"), 'a');
    LaySources(dir.File("b"), 'b');
    while (rounds.More()) {
      fs::remove_all(dir.File("lib"));
      fs::create_directory(dir.File("lib"));
      // The library starts empty in each round, so in both modes the two runs compete to create
      // the same names.
      std::vector<std::string> a_args{"--models", "--library", "lib", "a/*"};
      std::vector<std::string> b_args{"--models", "--library", "lib", "b/*"};
      if (overwrite) {
        a_args.insert(a_args.begin() + 1, "--overwrite");
        b_args.insert(b_args.begin() + 1, "--overwrite");
      }
      const pid_t a = Start(dir.path(), a_args);
      const pid_t b = Start(dir.path(), b_args);
      // Exit codes are not checked; the library is judged only after both runs have ended.
      Finish(a);
      Finish(b);
      for (int i = 0; i < kModels; ++i) {
        const Model m = ModelIn(dir.File("lib"), i);
        // Different models may come from different runs, say M100 from a and M101 from b. Parts
        // from both runs within one model, or a missing part, count as a mix.
        if (m != a_model && m != b_model) ++mixes;
      }
      leftovers += HiddenLeft(dir.File("lib"));
    }
    Figures(overwrite ? "two runs with --overwrite" : "two runs without --overwrite", rounds, mixes,
            leftovers);
    EXPECT_EQ(mixes, 0);
    EXPECT_EQ(leftovers, 0u);
  }
}

TEST(StickyLibrary, AFileOfAnotherUserLeavesTheModelAsItWas) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to lay files of two users";
  if (!testing::NobodyCanRunTheProgram()) GTEST_SKIP() << "user nobody cannot run the program";
  testing::TempDir dir;
  // The program runs as nobody here and must be able to enter the directory and reach the sources.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  LaySources(dir.File("src"), 'n');
  const std::string lib = dir.File("lib");
  fs::create_directory(lib);
  // With the sticky bit everyone may create files here, but only a file's owner, the directory's
  // owner or root may rename or delete them.
  ASSERT_EQ(::chmod(lib.c_str(), 01777), 0);
  // The model's .VRD belongs to root, writable by all; nobody converts with --overwrite.
  WriteFileBytes(lib + "/M100.VRD", "root's vrd\r\n");
  // Mode 0666 lets nobody write into the file, so the obstacle is the sticky rule on replacing it
  // and not the file's own permissions.
  ASSERT_EQ(::chmod((lib + "/M100.VRD").c_str(), 0666), 0);
  const pid_t pid =
      Start(dir.path(), {"--models", "--overwrite", "--library", "lib", "src/M100"}, true);
  // Start's own failures give 120 to 122, so a broken setup can't pass for the expected refusal.
  EXPECT_EQ(Finish(pid), 1);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(lib)) names.push_back(entry.path().filename());
  // The iterator lists hidden files too, so this one comparison rules out a new .MOD or .PAR as
  // well as a leftover temporary file.
  EXPECT_EQ(names, std::vector<std::string>{"M100.VRD"});
  EXPECT_EQ(ReadFileBytes(lib + "/M100.VRD"), "root's vrd\r\n");
}

}  // namespace
}  // namespace vamro
