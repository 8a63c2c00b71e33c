// What a later run makes of a commit that a kill, a failing disk or another process stopped:
// never a mixed set, never a user's file removed, never a journal that someone else planted
// followed, and the stale temporaries still removed beside journals that are not acted on.
// Kill positions are found by a sweep over the file operations, as the kill sweep does.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/error_output.h"
#include "platform/files.h"
#include "platform/files_os.h"
#include "platform/runtime.h"
#include "support/program_runner.h"
#include "tables/ascii_to_table.h"

namespace vamro {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

// Runs `run` in a child process in `dir` that is killed at its `nth` operation of kind `op`
// (0: never); true when it ran to its end.
bool RunKilledAt(const std::string& dir, int nth, FileOp op, const std::function<void()>& run) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(2);
    InjectFileFaultForTesting(nth, op, kKilledForTesting);
    const testing::StopSeen stop = testing::CatchStop(run);
    ::_exit(stop.exit_code == -1 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A later run's first look at the directory.
void LookAt(const std::string& dir) {
  os::ForgetTidiedDirectoriesForTesting();
  FileId id;
  GetFileId(dir + "/x", id);
}

std::vector<std::string> Hidden(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".vamrokonv-", 0) == 0) names.push_back(name);
  }
  return names;
}

// Commits `count` temporary text outputs named by `name_of` with contents `text_of`.
void CommitMany(std::size_t count, const std::function<std::string(std::size_t)>& name_of,
                const std::string& contents) {
  std::vector<std::unique_ptr<TextOutFile>> files;
  std::vector<OutFileBase*> pointers;
  for (std::size_t i = 0; i < count; ++i) {
    files.push_back(std::make_unique<TextOutFile>());
    files.back()->CreateTemporary(name_of(i));
    files.back()->Write(contents);
    pointers.push_back(files.back().get());
  }
  OutFileBase::CommitAll(std::span<OutFileBase* const>(pointers), CommitMode::kMayReplace);
}

class Names : public AsciiToTableObserver {
 public:
  std::optional<std::string> NamesForRow(std::string_view, std::uint16_t) override { return "a,b"; }
};

void ConvertPair(const std::string& stem) {
  Names names;
  ConvertAsciiToTable(
      {stem + ".TXT", stem + ".DEF", stem + ".TAB", {}, OutputPolicy::kWhenComplete}, names);
}

const std::string kAscii = "a b\r\n1 2\r\n3.5 -4\r\n";

// A set too big for a small journal (long names, one rename killed in the middle), and a
// pair whose name holds a ":" and a blank: after the next look, all old or all new.
TEST(JournalRecovery, BigPlansAndAnyNameAreFinishedOrUndoneWhole) {
  struct Case {
    const char* what;
    std::size_t count;
    std::function<std::string(std::size_t)> name_of;
  };
  const Case cases[] = {
      {"300 outputs of long names", 300,
       [](std::size_t i) { return std::string(220, 'n') + std::to_string(1000 + i) + ".TAB"; }},
      {"names with a colon, a blank and a percent sign", 4,
       [](std::size_t i) { return "run 12:30 %41 " + std::to_string(i) + ".TAB"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Killed at renames of the outputs (after every old file was kept aside, which counts
    // as a rename of its own).
    const int n = static_cast<int>(c.count);
    for (const int nth : {n + 1, n + 2, n + n / 2, 2 * n}) {
      testing::TempDir dir;
      for (std::size_t i = 0; i < c.count; ++i) WriteFileBytes(dir.File(c.name_of(i)), "old");
      EXPECT_FALSE(RunKilledAt(dir.path(), nth, FileOp::kRename,
                               [&] { CommitMany(c.count, c.name_of, "new\r\n"); }));
      LookAt(dir.path());
      const std::string first = ReadFileBytes(dir.File(c.name_of(0)));
      EXPECT_TRUE(first == "old" || first == "new\r\n") << "killed at rename " << nth;
      std::size_t mixed = 0;
      for (std::size_t i = 0; i < c.count; ++i)
        if (ReadFileBytes(dir.File(c.name_of(i))) != first) ++mixed;
      EXPECT_EQ(mixed, 0u) << "killed at rename " << nth;
      EXPECT_TRUE(Hidden(dir.path()).empty()) << "killed at rename " << nth;
    }
  }
}

// A pair killed at each operation in turn; then the user writes their own T.DEF where it is
// missing or replaces it where it is new; the next look never removes or replaces the user's
// file, never leaves the pair half new where it was whole, and undoes a finished commit never.
TEST(JournalRecovery, AUsersFileUnderAFinalNameIsLeftAlone) {
  const std::string user = "the user's own definition\r\n";
  std::string new_def, new_tab;
  {
    testing::TempDir dir;
    WriteFileBytes(dir.File("T.TXT"), kAscii);
    ASSERT_TRUE(RunKilledAt(dir.path(), 0, FileOp::kAny, [] { ConvertPair("T"); }));
    new_def = ReadFileBytes(dir.File("T.DEF"));
    new_tab = ReadFileBytes(dir.File("T.TAB"));
  }
  for (const bool old_pair : {false, true}) {
    SCOPED_TRACE(old_pair ? "over an old pair" : "a new pair");
    bool finished = false;
    for (int nth = 1; !finished && nth < 200; ++nth) {
      testing::TempDir dir;
      WriteFileBytes(dir.File("T.TXT"), kAscii);
      if (old_pair) {
        WriteFileBytes(dir.File("T.DEF"), "old def");
        WriteFileBytes(dir.File("T.TAB"), "old tab");
      }
      finished = RunKilledAt(dir.path(), nth, FileOp::kAny, [] { ConvertPair("T"); });
      if (finished) break;
      const bool both_new = ReadFileBytes(dir.File("T.DEF")) == new_def &&
                            ReadFileBytes(dir.File("T.TAB")) == new_tab;
      const bool def_old = old_pair ? ReadFileBytes(dir.File("T.DEF")) == "old def"
                                    : !fs::exists(dir.File("T.DEF"));
      if (!both_new && !def_old) continue;  // the user does nothing to a half-renamed pair
      fs::remove(dir.File("T.DEF"));
      WriteFileBytes(dir.File("T.DEF"), user);
      LookAt(dir.path());
      EXPECT_EQ(ReadFileBytes(dir.File("T.DEF")), user) << "killed at operation " << nth;
      const std::string tab = ReadFileBytes(dir.File("T.TAB"));
      if (both_new) {
        // Every rename was made: the commit is finished, not undone.
        EXPECT_EQ(tab, new_tab) << "killed at operation " << nth;
      } else {
        EXPECT_TRUE(old_pair ? tab == "old tab" || tab == new_tab
                             : !fs::exists(dir.File("T.TAB")) || tab == new_tab)
            << "killed at operation " << nth;
      }
      EXPECT_TRUE(Hidden(dir.path()).empty()) << "killed at operation " << nth;
    }
    EXPECT_TRUE(finished);
  }
}

// Renames that fail from some point on (the disk went bad): the undo cannot be made, so the
// journal and the old files' backups stay, and once the disk is back the next look makes the
// pair whole again.
TEST(JournalRecovery, AFailedUndoKeepsTheBackupsForTheNextRun) {
  bool failed_somewhere = false;
  for (int nth = 1; nth <= 6; ++nth) {
    testing::TempDir dir;
    WriteFileBytes(dir.File("T.TXT"), kAscii);
    WriteFileBytes(dir.File("T.DEF"), "old def");
    WriteFileBytes(dir.File("T.TAB"), "old tab");
    const fs::path saved = fs::current_path();
    fs::current_path(dir.path());
    std::string said;
    CaptureStderrForTesting(&said);
    InjectFileFaultsFromForTesting(nth, FileOp::kRename, EIO);
    const testing::StopSeen stop = testing::CatchStop([] { ConvertPair("T"); });
    InjectFileFaultForTesting(-1);
    CaptureStderrForTesting(nullptr);
    fs::current_path(saved);
    if (stop.exit_code == -1) continue;
    failed_somewhere = true;
    // Where the old files could not be given back, the message says where they are.
    const bool kept = !Hidden(dir.path()).empty();
    EXPECT_EQ(said.find(".journal") != std::string::npos, kept) << said;
    LookAt(dir.path());
    const std::string def = ReadFileBytes(dir.File("T.DEF")), tab = ReadFileBytes(dir.File("T.TAB"));
    EXPECT_TRUE((def == "old def" && tab == "old tab") || (def != "old def" && tab != "old tab"))
        << "renames failing from the " << nth << ". on: " << def << " / " << tab;
    EXPECT_TRUE(Hidden(dir.path()).empty()) << "renames failing from the " << nth << ". on";
  }
  EXPECT_TRUE(failed_somewhere);
}

// A journal of another layout or of this one naming a file of the user, laid so that this
// user's run could take it: with a second link (a hard link made by someone else to a file
// of the user's), or with a mode that others may write. Neither is acted on.
TEST(JournalRecovery, APlantedJournalIsNotFollowed) {
  enum class Plant { kSecondLink, kWorldWritable };
  for (const Plant plant : {Plant::kSecondLink, Plant::kWorldWritable}) {
    testing::TempDir dir;
    WriteFileBytes(dir.File("victim.txt"), "victim");
    WriteFileBytes(dir.File(".vamrokonv-AAAAAA"), "attacker");
    struct stat st {};
    ASSERT_EQ(::lstat(dir.File(".vamrokonv-AAAAAA").c_str(), &st), 0);
    // The plan in both layouts: the hidden file put over victim.txt.
    const std::string plan =
        "vamrokonv journal 1\nmode replace\nfile .vamrokonv-AAAAAA " + std::to_string(st.st_dev) +
        ":" + std::to_string(st.st_ino) + " victim.txt -\nend\n";
    const std::string journal = dir.File(".vamrokonv-ZZZZZZ.journal");
    if (plant == Plant::kSecondLink) {
      WriteFileBytes(dir.File("shared.txt"), plan);
      ::chmod(dir.File("shared.txt").c_str(), 0600);
      ASSERT_EQ(::link(dir.File("shared.txt").c_str(), journal.c_str()), 0);
    } else {
      WriteFileBytes(journal, plan);
      ::chmod(journal.c_str(), 0666);
    }
    LookAt(dir.path());
    EXPECT_EQ(ReadFileBytes(dir.File("victim.txt")), "victim");
  }
}

// Beside a journal-named entry that is not acted on (a link, a FIFO, a file of another user),
// the program's abandoned temporaries of this user are still removed.
TEST(JournalRecovery, AnEntryNamedLikeAJournalDoesNotKeepTheCleanupOff) {
  enum class Kind { kLink, kFifo, kOtherUsersFile };
  for (const Kind kind : {Kind::kLink, Kind::kFifo, Kind::kOtherUsersFile}) {
    testing::TempDir dir;
    const std::string journal = dir.File(".vamrokonv-QQQQQQ.journal");
    switch (kind) {
      case Kind::kLink: ASSERT_EQ(::symlink("nowhere", journal.c_str()), 0); break;
      case Kind::kFifo: ASSERT_EQ(::mkfifo(journal.c_str(), 0600), 0); break;
      case Kind::kOtherUsersFile:
        if (::geteuid() != 0) {
          std::printf("skipped: a file of another user needs root to be laid\n");
          continue;
        }
        WriteFileBytes(journal, "junk\n");
        ASSERT_EQ(::chown(journal.c_str(), 65534, 65534), 0);
        break;
    }
    WriteFileBytes(dir.File(".vamrokonv-abc123"), "left by a killed run");
    LookAt(dir.path());
    EXPECT_FALSE(fs::exists(dir.File(".vamrokonv-abc123"))) << static_cast<int>(kind);
  }
}

// The hidden files a journal names must be this user's: a plan whose temporary is another
// user's file is not acted on.
TEST(JournalRecovery, AJournalNamingAnotherUsersFileIsNotActedOn) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to lay files of two users";
  testing::TempDir dir;
  WriteFileBytes(dir.File("T.TAB"), "the user's");
  // The plan: two hidden files of its own names put in place, the first over T.TAB; both
  // are another user's.
  journal::Plan plan;
  const char* finals[] = {"T.TAB", "U.TAB"};
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string temporary = journal::TemporaryName("ZZZZZZ", i);
    WriteFileBytes(dir.File(temporary), "another user's");
    ASSERT_EQ(::chown(dir.File(temporary).c_str(), 65534, 65534), 0);
    journal::ContentSum sum;
    const std::string bytes = ReadFileBytes(dir.File(temporary));
    sum.Add(bytes.data(), bytes.size());
    plan.entries.push_back({temporary, finals[i], false, true, sum.size(), sum.Value()});
  }
  const std::string journal = dir.File(".vamrokonv-ZZZZZZ.journal");
  WriteFileBytes(journal, journal::PlanText(plan));
  ::chmod(journal.c_str(), 0600);
  LookAt(dir.path());
  EXPECT_EQ(ReadFileBytes(dir.File("T.TAB")), "the user's");
  EXPECT_FALSE(fs::exists(dir.File("U.TAB")));
}

// A disk that comes back under another device number (a removable or re-enumerated disk):
// a commit killed half-way through its renames on a file system in a loop device is finished
// or undone whole once the file system is mounted again through another loop device.
TEST(JournalRecovery, ADiskBackUnderAnotherDeviceNumberIsRecovered) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a file system in a loop device";
  testing::TempDir dir;
  const std::string image = dir.File("disk.img"), mount_point = dir.File("disk");
  fs::create_directory(mount_point);
  const auto sh = [](const std::string& command) { return std::system(command.c_str()) == 0; };
  const std::string attach_first = "losetup -f --show '" + image + "' > '" + dir.File("a") + "'";
  if (!sh("truncate -s 8M '" + image + "' && mke2fs -q -F '" + image + "' 2>/dev/null") ||
      !sh(attach_first + " 2>/dev/null"))
    GTEST_SKIP() << "no mke2fs or no loop device here";
  const std::string first = ReadFileBytes(dir.File("a")).substr(0, ReadFileBytes(dir.File("a")).find('\n'));
  std::string second;
  // Whatever the outcome, the file system is unmounted and the loop devices are given back.
  struct Detach {
    std::function<void()> run;
    ~Detach() { run(); }
  } detach{[&] {
    sh("umount '" + mount_point + "' 2>/dev/null");
    sh("losetup -d '" + first + "' 2>/dev/null");
    if (!second.empty()) sh("losetup -d '" + second + "' 2>/dev/null");
  }};
  ASSERT_TRUE(sh("mount '" + first + "' '" + mount_point + "'"));
  WriteFileBytes(mount_point + "/T.TXT", kAscii);
  WriteFileBytes(mount_point + "/T.DEF", "old def");
  WriteFileBytes(mount_point + "/T.TAB", "old tab");
  struct stat before {};
  ::stat(mount_point.c_str(), &before);
  // Killed at the second rename of an output (the two old files were kept aside first).
  EXPECT_FALSE(RunKilledAt(mount_point, 4, FileOp::kRename, [] { ConvertPair("T"); }));
  const bool mixed_on_disk = ReadFileBytes(mount_point + "/T.TAB") != "old tab";
  ASSERT_TRUE(sh("umount '" + mount_point + "'"));
  // The first loop device stays attached, so the second is another one.
  ASSERT_TRUE(sh("losetup -f --show '" + image + "' > '" + dir.File("b") + "'"));
  second = ReadFileBytes(dir.File("b")).substr(0, ReadFileBytes(dir.File("b")).find('\n'));
  ASSERT_TRUE(sh("mount '" + second + "' '" + mount_point + "'"));
  struct stat after {};
  ::stat(mount_point.c_str(), &after);
  EXPECT_NE(before.st_dev, after.st_dev);
  EXPECT_TRUE(mixed_on_disk) << "the kill came before the first rename";
  LookAt(mount_point);
  const std::string def = ReadFileBytes(mount_point + "/T.DEF"), tab = ReadFileBytes(mount_point + "/T.TAB");
  EXPECT_TRUE((def == "old def" && tab == "old tab") || (def != "old def" && tab != "old tab"))
      << def << " / " << tab;
  EXPECT_TRUE(Hidden(mount_point).empty());
}

}  // namespace
}  // namespace vamro

namespace vamro {
namespace {

// Two processes converting the same names into one directory at once, both replacing what is
// there: every pair afterwards comes whole from one of them.
TEST(JournalRecovery, TwoCommitsIntoOneDirectoryTakeTurns) {
  constexpr int kPairs = 40;
  const int rounds = std::getenv("VAMRO_SOAK") ? std::atoi(std::getenv("VAMRO_SOAK")) : 10;
  for (int round = 0; round < rounds; ++round) {
    testing::TempDir dir;
    for (const char* side : {"a", "b"}) {
      fs::create_directory(dir.File(side));
      for (int i = 0; i < kPairs; ++i)
        WriteFileBytes(dir.File(std::string(side) + "/T" + std::to_string(i) + ".TXT"),
                       std::string(side) == "a" ? kAscii : "a b\r\n9 8\r\n7 6\r\n5 4\r\n");
    }
    fs::create_directory(dir.File("out"));
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (const char* side : {"a", "b"}) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::close(start[1]);
        char go;
        if (::read(start[0], &go, 1) != 1) ::_exit(3);  // both start at the parent's word
        if (::chdir(dir.path().c_str()) != 0) ::_exit(2);
        const testing::StopSeen stop = testing::CatchStop([&] {
          for (int i = 0; i < kPairs; ++i) {
            const std::string n = std::to_string(i);
            Names names;
            ConvertAsciiToTable({std::string(side) + "/T" + n + ".TXT", "out/T" + n + ".DEF",
                                 "out/T" + n + ".TAB", {}, OutputPolicy::kWhenComplete},
                                names);
          }
        });
        ::_exit(stop.exit_code == -1 ? 0 : 1);
      }
      children.push_back(pid);
    }
    ::close(start[0]);
    ASSERT_EQ(::write(start[1], "gg", 2), 2);
    ::close(start[1]);
    for (const pid_t pid : children) {
      int status = 0;
      ::waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The pairs each side makes alone.
    std::string def[2], tab[2];
    for (int s = 0; s < 2; ++s) {
      testing::TempDir alone;
      const std::string side = s == 0 ? "a" : "b";
      WriteFileBytes(alone.File("T.TXT"), ReadFileBytes(dir.File(side + "/T0.TXT")));
      ASSERT_TRUE(RunKilledAt(alone.path(), 0, FileOp::kAny, [] { ConvertPair("T"); }));
      def[s] = ReadFileBytes(alone.File("T.DEF"));
      tab[s] = ReadFileBytes(alone.File("T.TAB"));
    }
    for (int i = 0; i < kPairs; ++i) {
      const std::string n = std::to_string(i);
      const std::string d = ReadFileBytes(dir.File("out/T" + n + ".DEF"));
      const std::string t = ReadFileBytes(dir.File("out/T" + n + ".TAB"));
      EXPECT_TRUE((d == def[0] && t == tab[0]) || (d == def[1] && t == tab[1]))
          << "round " << round << ": pair " << n << " mixed";
    }
  }
}

}  // namespace
}  // namespace vamro
