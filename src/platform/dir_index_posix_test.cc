// Case-insensitive names through the directory index, against a plain scan of the directory,
// while the program and others (the test, behind the program's back) make and remove entries.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/dir_index.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "support/program_runner.h"
#include "util/charset.h"
#include "util/strings.h"

namespace vamro {
namespace {

namespace fs = std::filesystem;
using testing::ListDir;
using testing::TempDir;
using testing::WriteFileBytes;

// What a scan finds for a program name in `dir`: the exact entry, else the first in byte
// order whose name matches under the national upper-casing.
std::optional<std::string> PlainScan(const std::string& dir, const std::string& cp865) {
  if (fs::exists(dir + "/" + Cp865ToUtf8(cp865))) return Cp865ToUtf8(cp865);
  std::optional<std::string> best;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string utf8 = entry.path().filename().string();
    if (NatUpperString(Utf8ToCp865(utf8)) != NatUpperString(cp865)) continue;
    if (!best || utf8 < *best) best = utf8;
  }
  return best;
}

// The entry a program name resolves to, as its identity (nothing when none).
std::optional<FileId> Resolved(const std::string& name) {
  FileId id;
  if (!GetFileId(name, id)) return std::nullopt;
  return id;
}

std::optional<FileId> IdOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

TEST(DirectoryIndex, AgreesWithAPlainScan) {
  TempDir root;
  // More directories than the index keeps, so that some are dropped and read again.
  constexpr int kDirs = 10;
  for (int d = 0; d < kDirs; ++d) fs::create_directory(root.File("d" + std::to_string(d)));
  // Spellings that differ only in case, "æble"/"ÆBLE" among them (code page 865).
  const std::vector<std::string> kSpellings = {"abc",
                                               "ABC",
                                               "Abc",
                                               "aBc",
                                               "\x91"
                                               "ble",
                                               "\x92"
                                               "BLE",
                                               "x.MOD",
                                               "X.mod"};
  const std::vector<std::string> kQueries = {"ABC",
                                             "abc",
                                             "aBC",
                                             "\x92"
                                             "ble",
                                             "X.MOD",
                                             "x.mod"};
  std::uint32_t seed = 12345;
  const auto next = [&seed](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int round = 0; round < 60; ++round) {
    const std::string dir = root.File("d" + std::to_string(next(kDirs)));
    const std::string& spelling = kSpellings[next(static_cast<std::uint32_t>(kSpellings.size()))];
    const std::string program_name = dir + "/" + spelling;
    const std::string path = dir + "/" + Cp865ToUtf8(spelling);
    const std::uint32_t op = next(4);
    switch (op) {
      case 0:  // another program makes an entry
        WriteFileBytes(path, "x");
        break;
      case 1:  // another program removes one
        fs::remove(path);
        break;
      case 2: {  // the program creates (replacing the entry that matches)
        TextOutFile out;
        out.Create(program_name);
        out.Close();
        break;
      }
      case 3: {  // the program puts a temporary output in place, or removes a file
        if (next(2) == 0) {
          RecordOutFile out;
          out.CreateTemporary(program_name, 1);
          out.Commit(CommitMode::kMayReplace);
        } else {
          RemoveFile(program_name);
        }
        break;
      }
    }
    // A change by another program within the grain of the directory's time is seen within
    // a moment.
    if (op <= 1) std::this_thread::sleep_for(std::chrono::milliseconds(60));
    for (int d = 0; d < kDirs; ++d) {
      const std::string other = root.File("d" + std::to_string(d));
      for (const std::string& query : kQueries) {
        SCOPED_TRACE("round " + std::to_string(round) + ": " + other + "/" + query);
        const std::optional<std::string> expected = PlainScan(other, query);
        const std::optional<FileId> seen = Resolved(other + "/" + query);
        ASSERT_EQ(seen.has_value(), expected.has_value());
        if (expected) {
          EXPECT_EQ(*seen, *IdOf(other + "/" + *expected)) << *expected;
        }
      }
      // The search lists what a scan lists, in name order.
      std::vector<std::string> listed;
      for (const auto& entry : fs::directory_iterator(other))
        listed.push_back(Utf8ToCp865(entry.path().filename().string()));
      std::sort(listed.begin(), listed.end(), [](const std::string& a, const std::string& b) {
        const std::string ua = NatUpperString(a), ub = NatUpperString(b);
        return ua != ub ? ua < ub : a < b;
      });
      DirSearch found;
      const int code = FindFiles(other + "/*.*", found);
      EXPECT_EQ(code, listed.empty() ? kErrNoMoreFiles : 0);
      EXPECT_EQ(found.names, listed);
    }
  }
}

TEST(DirectoryIndex, AnEntryMadeRightAfterTheProgramsOwnIsSeen) {
  // The program's own creation and another program's, within one grain of the directory's
  // time: the index may not see the second at once, but within a moment.
  TempDir dir;
  TextOutFile out;
  out.Create(dir.File("Mine.TXT"));
  out.Close();
  WriteFileBytes(dir.File("Theirs.TXT"), "x");
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(Resolved(dir.File("THEIRS.txt")), IdOf(dir.File("Theirs.TXT")));
  fs::remove(dir.File("Theirs.TXT"));
  WriteFileBytes(dir.File("theirs.txt"), "x");  // gone and made again in another case
  EXPECT_EQ(Resolved(dir.File("THEIRS.TXT")), IdOf(dir.File("theirs.txt")))
      << "a vanished entry is looked for again at once";
}

TEST(DirectoryIndex, AChangeToASettledDirectoryIsSeenAtOnce) {
  // A directory unchanged for long: its index is trusted until its time changes.
  TempDir dir;
  WriteFileBytes(dir.File("One.TXT"), "x");
  const timespec an_hour_ago[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.path().c_str(), an_hour_ago, 0), 0);
  EXPECT_EQ(Resolved(dir.File("ONE.TXT")), IdOf(dir.File("One.TXT")));
  EXPECT_FALSE(Resolved(dir.File("TWO.TXT")));
  WriteFileBytes(dir.File("Two.txt"), "x");
  EXPECT_EQ(Resolved(dir.File("TWO.TXT")), IdOf(dir.File("Two.txt")));
  DirSearch found;
  ASSERT_EQ(FindFiles(dir.File("*.TXT"), found), 0);
  EXPECT_EQ(found.names, (std::vector<std::string>{"One.TXT", "Two.txt"}));
}

// Another process makes, removes and renames entries (other spellings of the names the
// program uses among them) between the program's own changes, with no pause: every decision
// of the program is the one a fresh scan gives at that moment, with the system's notices and
// without them.
TEST(DirectoryIndex, ADecisionAfterAnotherProcesssChangeIsAFreshScans) {
  const std::vector<std::string> kSpellings = {"B.MOD", "b.mod", "B.mod",
                                               "b.MOD", "C.VRD", "c.vrd"};
  for (const bool notices : {true, false}) {
    SCOPED_TRACE(notices ? "with notices" : "without notices");
    dir_index::UseNoticesForTesting(notices);
    TempDir dir;
    int orders[2], done[2];
    ASSERT_EQ(::pipe(orders), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t other = ::fork();
    if (other == 0) {  // the other process: one change per order, then word that it is made
      ::close(orders[1]);
      ::close(done[0]);
      char order[2];
      while (::read(orders[0], order, 2) == 2) {
        const std::string path = dir.File(kSpellings[static_cast<std::size_t>(order[1])]);
        const std::string to =
            dir.File(kSpellings[static_cast<std::size_t>(order[1] + 1) % kSpellings.size()]);
        if (order[0] == 0) {
          const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
          if (fd >= 0) ::close(fd);
        } else if (order[0] == 1) {
          ::unlink(path.c_str());
        } else {
          ::rename(path.c_str(), to.c_str());
        }
        if (::write(done[1], "k", 1) != 1) break;
      }
      ::_exit(0);
    }
    ::close(orders[0]);
    ::close(done[1]);
    std::uint32_t seed = 777;
    const auto next = [&seed](std::uint32_t n) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) % n;
    };
    for (int round = 0; round < 400; ++round) {
      const auto which = static_cast<char>(next(static_cast<std::uint32_t>(kSpellings.size())));
      const std::uint32_t op = next(5);
      const auto other_changes = [&](std::uint32_t kind) {
        const char order[2] = {
            static_cast<char>(kind),
            static_cast<char>(next(static_cast<std::uint32_t>(kSpellings.size())))};
        ASSERT_EQ(::write(orders[1], order, 2), 2);
        char ack;
        ASSERT_EQ(::read(done[0], &ack, 1), 1);
      };
      if (op < 3) {
        other_changes(op);
      } else if (op == 3) {  // the program's own: a new file, or one put in place over its match
        RecordOutFile out;
        out.CreateTemporary(dir.File(kSpellings[static_cast<std::size_t>(which)]), 1);
        if (next(2) == 0) other_changes(next(3));  // while the program writes
        out.Commit(CommitMode::kMayReplace);
      } else {
        RemoveFile(dir.File(kSpellings[static_cast<std::size_t>(which)]));
      }
      // Several changes may come between two decisions, the other process's before the
      // program's own among them.
      if (next(2) == 0) continue;
      for (const std::string query : {"B.MOD", "b.Mod", "C.VRD"}) {
        SCOPED_TRACE("round " + std::to_string(round) + ": " + query);
        const std::optional<std::string> expected = PlainScan(dir.path(), query);
        const std::optional<FileId> seen = Resolved(dir.File(query));
        ASSERT_EQ(seen.has_value(), expected.has_value());
        if (expected) {
          EXPECT_EQ(*seen, *IdOf(dir.File(*expected))) << *expected;
        }
      }
    }
    ::close(orders[1]);
    ::close(done[0]);
    ::waitpid(other, nullptr, 0);
  }
  dir_index::UseNoticesForTesting(true);
}

// Table pairs put in place in one directory, as a run of many conversions does.
void WritePairs(const TempDir& dir, int from, int count) {
  for (int i = from; i < from + count; ++i) {
    const std::string stem = dir.File("T" + std::to_string(i));
    RecordOutFile data;
    TextOutFile definition;
    data.CreateTemporary(stem + ".TAB", 1);
    definition.CreateTemporary(stem + ".DEF");
    const std::uint8_t record = 7;
    data.Write(&record);
    definition.WriteLine("x");
    ASSERT_TRUE(OutFileBase::CommitAll({&data, &definition}, CommitMode::kNeverReplace));
  }
}

// Files made in place (no flushes), each a change of the program's own.
void WriteFiles(const TempDir& dir, int from, int count) {
  for (int i = from; i < from + count; ++i) {
    TextOutFile out;
    out.Create(dir.File("F" + std::to_string(i) + ".TXT"));
    out.Close();
  }
}

bool HasNotices() {
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (fs::read_symlink(entry.path(), ec).string() == "anon_inode:inotify") return true;
  }
  return false;
}

// Without the system's notices, 1,000 outputs into one directory cost a number of entries
// read that grows with their number, not with its square (every output rescanning the growing
// directory would read about a million); another process's change is still seen by the
// directory's time.
TEST(DirectoryIndex, ManyOutputsWithoutNoticesReadTheDirectoryInLinearTime) {
  dir_index::UseNoticesForTesting(false);
  TempDir dir;
  WritePairs(dir, 0, 10);
  const std::uint64_t before = dir_index::EntriesReadForTesting();
  WritePairs(dir, 10, 1000);
  const std::uint64_t read = dir_index::EntriesReadForTesting() - before;
  EXPECT_LE(read, 20u * 1000u);
  EXPECT_EQ(ListDir(dir.path()).size(), 2u * 1010u);
  // Another process's file, in another case than the name asked for: once the directory's
  // time says so, it is found, and an output of that name is kept from replacing it.
  WriteFileBytes(dir.File("t5000.tab"), "theirs");
  const timespec later[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 60, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.path().c_str(), later, 0), 0);
  EXPECT_EQ(Resolved(dir.File("T5000.TAB")), IdOf(dir.File("t5000.tab")));
  RecordOutFile out;
  out.CreateTemporary(dir.File("T5000.TAB"), 1);
  EXPECT_FALSE(out.Commit(CommitMode::kNeverReplace));
  EXPECT_EQ(testing::ReadFileBytes(dir.File("t5000.tab")), "theirs");
  dir_index::UseNoticesForTesting(true);
}

// A small run makes no watch (which would cost its exit a wait); a large one makes it once its
// rescans cost more. In a child process, whose index starts empty.
TEST(DirectoryIndex, OnlyARunOfManyOutputsWatchesTheDirectory) {
  TempDir dir;
  const pid_t child = ::fork();
  if (child == 0) {
    WriteFiles(dir, 0, 20);
    if (HasNotices()) ::_exit(1);
    WriteFiles(dir, 20, 1000);
    ::_exit(HasNotices() ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 1) << "a watch for 20 outputs";
  EXPECT_NE(WEXITSTATUS(status), 2) << "no watch for 1,020 outputs";
}

}  // namespace
}  // namespace vamro
