/*
 * Writes small tables to disk and compares the resulting bytes for the three ways a table can end:
 * committed, refused because a file exists, and abandoned. Old files are laid down first, so each
 * test also shows what happens to earlier contents.
 */
#include "tables/table_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "support/in_temp_dir.h"
#include "support/program_runner.h"

namespace vamro {
namespace {

using TableWriterTest = testing::InTempDirTest;

// Fills all bytes of the record alike, so a written record reads back as one byte repeated:
// Value(1) becomes six bytes of 0x01.
Real6 Value(std::uint8_t b) {
  Real6 value;
  value.bytes.fill(b);
  return value;
}

void WriteOldTable() {
  testing::WriteFileBytes("T.DEF", "old");
  testing::WriteFileBytes("T.DAT", "old");
}

// Through temporary files or in place, file by file: the same two files.
TEST_F(TableWriterTest, EveryWayOfWritingGivesTheSameFiles) {
  const std::string names = "A B";
  const std::string definition = CountLine(2) + "\r\n" + names + "\r\n";
  const std::string data(6, '\x01');
  const Real6 values[] = {Value(1), Value(1), Value(1)};
  for (const bool definition_temporary : {false, true}) {
    for (const bool data_temporary : {false, true}) {
      SCOPED_TRACE(::testing::Message() << definition_temporary << data_temporary);
      // Fresh old files in each round keep the output of the round before from passing as this
      // one's.
      WriteOldTable();
      TableWriter writer("T.DEF", "T.DAT", definition_temporary, data_temporary);
      writer.Open();
      writer.Put(values[0]);
      writer.PutMany(values, 2);
      EXPECT_TRUE(writer.Commit(2, names, CommitMode::kMayReplace));
      EXPECT_EQ(testing::ReadFileBytes("T.DEF"), definition);
      EXPECT_EQ(testing::ReadFileBytes("T.DAT"), data + data + data);
    }
  }
}

TEST_F(TableWriterTest, NeverReplaceKeepsAnOldTableWhole) {
  testing::WriteFileBytes("T.DAT", "old");
  TableWriter writer("T.DEF", "T.DAT");
  writer.Open();
  writer.Put(Value(2));
  // Only the data file exists beforehand, yet the commit must hold back both: a new T.DEF beside
  // the old T.DAT would describe records that are not there.
  EXPECT_FALSE(writer.Commit(1, "A", CommitMode::kNeverReplace));
  EXPECT_EQ(testing::ReadFileBytes("T.DAT"), "old");
  EXPECT_EQ(writer.Taken(), "T.DAT");
  FileId id;
  EXPECT_FALSE(GetFileId("T.DEF", id));
}

TEST_F(TableWriterTest, AnAbandonedTableLeavesNoFileUnlessKeptInPlace) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    WriteOldTable();
    TableWriter writer("T.DEF", "T.DAT", false, false);
    writer.Open();
    writer.Put(Value(3));
    writer.Abandon(keep, /*in_place=*/true);
    FileId id;
    EXPECT_EQ(GetFileId("T.DEF", id), keep);
    // A kept file holds just the one record, six bytes of 0x03, because Open emptied the old
    // contents before Put.
    EXPECT_EQ(testing::ReadFileBytes("T.DAT"), keep ? std::string(6, '\x03') : "");
  }
  // Through temporary files, the old table stays as it was.
  WriteOldTable();
  TableWriter temporary("T.DEF", "T.DAT");
  temporary.Open();
  temporary.Put(Value(4));
  temporary.Abandon(false, /*in_place=*/false);
  EXPECT_EQ(testing::ReadFileBytes("T.DEF"), "old");
  EXPECT_EQ(testing::ReadFileBytes("T.DAT"), "old");
}

}  // namespace
}  // namespace vamro
