/*
 * Checks how names are split and put together, and when two names count as one file. The first two
 * tests are tables of pure text cases. The last two also work on real files and links in a
 * temporary directory, because a match by identity needs existing entries.
 */
#include "tables/table_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/program_runner.h"

namespace vamro {
namespace {

TEST(SplitFileName, SplitsAtTheFirstDotOfTheLastComponent) {
  // The first dot decides, so "a.b.c" gives "a" and "b.c", and ".txt" gives an empty base.
  static const struct {
    const char* name;
    const char* base;
    const char* ext;
  } kCases[] = {
      {"T1", "T1", ""},
      {"T1.PRN", "T1", "PRN"},
      {"T1.", "T1", ""},
      {"a.b.c", "a", "b.c"},
      {"C:\\MY.DIR\\T1", "C:\\MY.DIR\\T1", ""},
      {"MY.DIR/T1", "MY.DIR/T1", ""},
      {"./maal", "./maal", ""},
      {"../data/t1.prn", "../data/t1", "prn"},
      {"a.b\\c.d.e", "a.b\\c", "d.e"},
      {"dir/.txt", "dir/", "txt"},
      {"T1.X.Y", "T1", "X.Y"},
      {".txt", "", "txt"},
      {"", "", ""},
      {" t 1 ", " t 1 ", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(SplitFileName(c.name), (FileNameParts{c.base, c.ext}));
  }
}

TEST(NameTableFiles, TypedExtensionNamesTheInputOnly) {
  constexpr auto kIn = TableDirection::kAsciiToTable;
  constexpr auto kOut = TableDirection::kTableToAscii;
  // The expected names stand in member order: ASCII, definition, data, base, then the three
  // extensions in the same order.
  static const struct {
    TableDirection direction;
    const char* name;
    const char* data_ext;
    const char* def_ext;
    TableFiles files;
  } kCases[] = {
      {kIn, "T1", "TAB", "DEF", {"T1.TXT", "T1.DEF", "T1.TAB", "T1", "TXT", "TAB", "DEF"}},
      {kIn, "T1.PRN", "TAB", "DEF", {"T1.PRN", "T1.DEF", "T1.TAB", "T1", "PRN", "TAB", "DEF"}},
      {kIn, "T1.", "TAB", "DEF", {"T1.TXT", "T1.DEF", "T1.TAB", "T1", "TXT", "TAB", "DEF"}},
      {kIn,
       "C:\\MY.DIR\\T1",
       "TAB",
       "DEF",
       {"C:\\MY.DIR\\T1.TXT", "C:\\MY.DIR\\T1.DEF", "C:\\MY.DIR\\T1.TAB", "C:\\MY.DIR\\T1", "TXT",
        "TAB", "DEF"}},
      {kOut,
       "../v.1/T1.DAT",
       "TAB",
       "DEF",
       {"../v.1/T1.TXT", "../v.1/T1.DEF", "../v.1/T1.DAT", "../v.1/T1", "TXT", "DAT", "DEF"}},
      {kOut, "T1", "TAB", "DEF", {"T1.TXT", "T1.DEF", "T1.TAB", "T1", "TXT", "TAB", "DEF"}},
      {kOut, "T1.DAT", "TAB", "DEF", {"T1.TXT", "T1.DEF", "T1.DAT", "T1", "TXT", "DAT", "DEF"}},
      {kIn, "t2", "ARR", "HDR", {"t2.TXT", "t2.HDR", "t2.ARR", "t2", "TXT", "ARR", "HDR"}},
      {kOut, "t2.x", "ARR", "HDR", {"t2.TXT", "t2.HDR", "t2.x", "t2", "TXT", "x", "HDR"}},
      {kIn, "", "TAB", "DEF", {".TXT", ".DEF", ".TAB", "", "TXT", "TAB", "DEF"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NameTableFiles(c.direction, c.name, c.data_ext, c.def_ext), c.files);
  }
}

TEST(SameFile, ByNameIgnoringCaseAndSeparatorOrByIdentity) {
  testing::TempDir dir;
  const std::string a = dir.File("a.txt");
  testing::WriteFileBytes(a, "x");
  testing::WriteFileBytes(dir.File("other.txt"), "x");
  // The hard link shares the inode of a.txt. The symbolic link has its own, so the sym.def case
  // below holds only if the look-up follows links.
  ASSERT_EQ(::link(a.c_str(), dir.File("linked.tab").c_str()), 0);
  ASSERT_EQ(::symlink(a.c_str(), dir.File("sym.def").c_str()), 0);

  EXPECT_TRUE(SameFile("T1.DEF", "t1.def"));
  // The literals are cut after the escape because a hex escape takes in every hex digit behind it,
  // and "b" and "B" are such digits.
  EXPECT_TRUE(
      SameFile("\x91"
               "ble.DEF",
               "\x92"
               "BLE.def"));
  EXPECT_TRUE(SameFile("dir\\T1.TAB", "dir/T1.TAB"));
  EXPECT_FALSE(SameFile("T1.DEF", "T1.TAB"));
  EXPECT_TRUE(SameFile(a, dir.File("linked.tab")));
  EXPECT_TRUE(SameFile(a, dir.File("sym.def")));
  EXPECT_TRUE(SameFile(a, dir.path() + "/./a.txt"));
  // Equal content does not make one file: both hold "x".
  EXPECT_FALSE(SameFile(a, dir.File("other.txt")));
  // A missing file has no identity, so only equal text could match it.
  EXPECT_FALSE(SameFile(a, dir.File("missing.txt")));
}

TEST(SameFileAsAny, TheFirstInputThatIsTheOutput) {
  testing::TempDir dir;
  const std::string a = dir.File("a.tab");
  testing::WriteFileBytes(a, "x");
  testing::WriteFileBytes(dir.File("b.def"), "x");
  testing::WriteFileBytes(dir.File("other.txt"), "x");
  ASSERT_EQ(::link(a.c_str(), dir.File("linked.txt").c_str()), 0);

  // The text alone decides here: "T1.DEF" differs, and "t1.txt" matches at index 1 once case is
  // ignored.
  EXPECT_EQ(SameFileAsAny("T1.TXT", {"T1.DEF", "t1.txt"}), 1u);
  EXPECT_EQ(SameFileAsAny("dir/T1.TXT", {"dir\\t1.txt", "t1.txt"}), 0u);
  // The names differ as text, but linked.txt and the second input share an inode.
  EXPECT_EQ(SameFileAsAny(dir.File("linked.txt"), {dir.File("b.def"), a}), 1u);
  EXPECT_EQ(SameFileAsAny(dir.File("other.txt"), {dir.File("b.def"), a}), kNoSameFile);
  // The added "x" makes the first input differ as text, and the missing output has no identity to
  // compare with either input.
  EXPECT_EQ(SameFileAsAny(dir.File("missing.txt"), {dir.File("missing.txt") + "x", a}),
            kNoSameFile);
}

}  // namespace
}  // namespace vamro
