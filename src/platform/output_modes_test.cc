// Outputs that are replaced only when it is safe, and lines read in bounded pieces.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/files_os.h"
#include "platform/runtime.h"
#include "support/in_temp_dir.h"
#include "support/program_runner.h"

namespace vamro {
namespace {

namespace fs = std::filesystem;
using testing::ListDir;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

using OutputModesTest = testing::InTempDirTest;

TEST_F(OutputModesTest, OpenForReplacingKeepsTheFileUntilEmptied) {
  WriteFileBytes("A.DEF", "old definition");
  WriteFileBytes("A.TAB", "old data");
  ::chmod("A.TAB", 0444);
  TextOutFile definition;
  RecordOutFile data;
  definition.OpenForReplacing("a.def");
  const int code = data.OpenForReplacing("a.tab", 6, IoMode::kPending);
  if (::geteuid() != 0) {  // root writes through any permission
    EXPECT_EQ(code, kErrAccessDenied);
    EXPECT_FALSE(data.IsOpen());
    EXPECT_EQ(ReadFileBytes("A.DEF"), "old definition");
  }
  definition.Empty();
  definition.WriteLine("Points      1");
  definition.Close();
  EXPECT_EQ(ReadFileBytes("A.DEF"), "Points      1\r\n");
  EXPECT_EQ(ListDir("."), (std::vector<std::string>{"A.DEF", "A.TAB"}));
}

TEST_F(OutputModesTest, ATemporaryOutputReplacesTheFileOnlyOnCommit) {
  WriteFileBytes("T.TXT", "old");
  {
    TextOutFile out;
    out.CreateTemporary("t.txt");
    out.WriteLine("new");
    EXPECT_EQ(ReadFileBytes("T.TXT"), "old");
    out.Commit(CommitMode::kMayReplace);
  }
  EXPECT_EQ(ReadFileBytes("T.TXT"), "new\r\n");
  {
    RecordOutFile out;
    out.CreateTemporary("T.TXT", 2);
    const std::uint8_t rec[2] = {1, 2};
    out.Write(rec);
  }  // destroyed without Commit: the temporary file goes, the old file stays
  EXPECT_EQ(ReadFileBytes("T.TXT"), "new\r\n");
  {
    TextOutFile out;
    out.CreateTemporary("NEW.TXT");
    out.Write("x");
    out.Close();  // a close is no commit
  }
  EXPECT_EQ(ListDir("."), (std::vector<std::string>{"T.TXT"}));
  fs::create_directory("DIR");
  TextOutFile dir_out;
  EXPECT_EQ(dir_out.CreateTemporary("dir", IoMode::kPending), kErrAccessDenied);
}

// Without permission to replace, a file found under the name when the output is put in
// place is kept, in whatever spelling and however late it came; nothing of the output stays.
TEST_F(OutputModesTest, ACommitThatMayNotReplaceNeverReplaces) {
  struct Case {
    const char* there;  // the file found under the name
    bool late;          // made after the output was begun
    bool several;       // the output is one of a pair committed as one
  };
  const Case cases[] = {
      {"T.TXT", false, false}, {"t.txt", false, false}, {"T.TXT", true, false},
      {"t.Txt", true, false},  {"T.TXT", true, true},   {"t.txt", true, true},
  };
  for (const bool unnamed : {true, false}) {
    os::AllowUnnamedTemporaryFilesForTesting(unnamed);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.there) + (c.late ? " late" : "") + (c.several ? " pair" : "") +
                   (unnamed ? "" : " named"));
      for (const std::string& name : ListDir(".")) fs::remove(name);
      if (!c.late) WriteFileBytes(c.there, "theirs");
      TextOutFile out, other;
      out.CreateTemporary("T.TXT");
      if (c.several) other.CreateTemporary("T.OTH");
      out.WriteLine("ours");
      if (c.late) WriteFileBytes(c.there, "theirs");
      const bool placed = c.several
                              ? OutFileBase::CommitAll({&other, &out}, CommitMode::kNeverReplace)
                              : out.Commit(CommitMode::kNeverReplace);
      EXPECT_FALSE(placed);
      EXPECT_EQ(ListDir("."), std::vector<std::string>{c.there});
      EXPECT_EQ(ReadFileBytes(c.there), "theirs");
    }
    // A name that is free is taken.
    for (const std::string& name : ListDir(".")) fs::remove(name);
    TextOutFile out;
    out.CreateTemporary("T.TXT");
    out.WriteLine("ours");
    EXPECT_TRUE(out.Commit(CommitMode::kNeverReplace));
    EXPECT_EQ(ReadFileBytes("T.TXT"), "ours\r\n");
  }
  os::AllowUnnamedTemporaryFilesForTesting(true);
}

// A journal that a live run holds is left to it, and so are the temporaries beside it; once
// nobody holds them, the next run's first look at the directory removes them.
TEST_F(OutputModesTest, OnlyWhatNoLiveRunHoldsIsTidiedAway) {
  const std::string dir = fs::current_path().string() + "/";
  int journal = -1;
  std::string journal_path;
  ASSERT_EQ(os::CreateJournal(dir, "", journal, journal_path).code, 0);
  WriteFileBytes(".vamrokonv-abc123", "left by a killed run");
  WriteFileBytes(".vamrokonv-not_ours", "not a name the program makes");
  os::ForgetTidiedDirectoriesForTesting();
  EXPECT_TRUE(IsRegularFile(".vamrokonv-abc123"));
  EXPECT_EQ(ListDir(".").size(), 3u);
  os::CloseQuietly(journal);  // the run ends
  os::ForgetTidiedDirectoriesForTesting();
  EXPECT_FALSE(IsRegularFile("x"));
  EXPECT_EQ(ListDir("."), std::vector<std::string>{".vamrokonv-not_ours"});
}

// A journal steers the program only to files of its own directory and to its own hidden
// names; any other is not acted on.
TEST_F(OutputModesTest, AJournalThatNamesOtherFilesIsNotFollowed) {
  fs::create_directory("sub");
  WriteFileBytes("sub/victim", "keep");
  WriteFileBytes("T.DEF", "keep");
  std::uint64_t device = 0, inode = 0;
  ASSERT_TRUE(os::PathId(fs::current_path().string() + "/T.DEF", device, inode));
  const std::string id = std::to_string(device) + ":" + std::to_string(inode);
  const std::string journals[] = {
      "vamrokonv journal 1\nmode replace\nfile ../sub/victim " + id + " T.DEF -\nend\nundo\n",
      "vamrokonv journal 1\nmode replace\nfile .vamrokonv-aaaaaa " + id + " sub/victim -\nend\n",
      "vamrokonv journal 1\nmode replace\nfile T.TAB " + id + " T.DEF -\nend\nundo\n",
  };
  for (const std::string& text : journals) {
    WriteFileBytes(".vamrokonv-bbbbbb.journal", text);
    os::ForgetTidiedDirectoriesForTesting();
    EXPECT_FALSE(IsRegularFile("x"));
    EXPECT_EQ(ReadFileBytes("T.DEF"), "keep");
    EXPECT_EQ(ReadFileBytes("sub/victim"), "keep");
    fs::remove(".vamrokonv-bbbbbb.journal");
  }
}

TEST_F(OutputModesTest, LinePiecesKeepEveryByteInBoundedMemory) {
  // A line longer than the buffer, a CR LF split over two blocks, a lone LF, then Ctrl-Z.
  const std::string long_line(200000, '7');
  const std::string cr_at_edge(262143 - 200002, 'x');  // its CR ends the fourth block
  WriteFileBytes("L.TXT", long_line + "\r\n" + cr_at_edge + "\r\nlast\nafter\x1Aignored");
  TextInFile in;
  in.Open("L.TXT");
  std::vector<std::string> lines;
  std::size_t largest_piece = 0;
  while (!in.Eof()) {
    std::string line;
    std::string_view piece;
    bool ended;
    do {
      ended = in.ReadLinePiece(piece);
      largest_piece = std::max(largest_piece, piece.size());
      line += piece;
    } while (!ended);
    lines.push_back(line);
  }
  in.Close();
  EXPECT_EQ(lines, (std::vector<std::string>{long_line, cr_at_edge, "last", "after"}));
  EXPECT_LE(largest_piece, 64u * 1024u);
}

TEST_F(OutputModesTest, OnlyRegularFilesAreRegular) {
  WriteFileBytes("R.TXT", "x");
  ::mkfifo("P.TXT", 0600);
  fs::create_directory("D");
  EXPECT_TRUE(IsRegularFile("r.txt"));
  EXPECT_FALSE(IsRegularFile("P.TXT"));
  EXPECT_FALSE(IsRegularFile("D"));
  EXPECT_FALSE(IsRegularFile("missing"));
  EXPECT_FALSE(IsRegularFile("/dev/null"));
}

}  // namespace
}  // namespace vamro
