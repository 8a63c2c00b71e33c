// Outputs that are replaced only when it is safe, and lines read in bounded pieces.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/files.h"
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
    out.Commit();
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
