/*
 * Table-driven checks of the file name rules: the first test cuts names into directory, last
 * component and extension, the second matches UTF-16 patterns against single components. The
 * checks are EXPECTs under a trace of the row, so a failing row is identified and the rows behind
 * it still run.
 */
#include "util/file_names.h"

#include <gtest/gtest.h>

namespace vamro {
namespace {

TEST(FileNames, PiecesOfTheLastComponent) {
  static const struct {
    const char* name;
    const char* dir;
    // Empty both without a dot and with nothing behind it; `without_ext` tells these apart: "t1."
    // loses its dot, "data" stays whole.
    const char* ext;
    const char* without_ext;
  } kCases[] = {
      {"a.txt", "", "txt", "a"},
      {"run.1.csv", "", "csv", "run.1"},
      {"data", "", "", "data"},
      {"my.dir/data", "my.dir/", "", "my.dir/data"},
      {"in\\t1.prn", "in\\", "prn", "in\\t1"},
      {"a/b\\c.d", "a/b\\", "d", "a/b\\c"},
      {".hidden", "", "", ".hidden"},
      {"dir/.hidden", "dir/", "", "dir/.hidden"},
      {"../x", "../", "", "../x"},
      {"t1.", "", "", "t1"},
      {"dir/", "dir/", "", "dir/"},
      {"", "", "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DirPart(c.name), c.dir);
    // The expected component is the rest of the name behind `dir`, so `dir` must be no longer than
    // `name`, or substr throws. For "dir/" the rest is empty.
    EXPECT_EQ(LastComponent(c.name), std::string_view(c.name).substr(std::string_view(c.dir).size()));
    EXPECT_EQ(LastExtension(c.name), c.ext);
    EXPECT_EQ(WithoutLastExtension(c.name), c.without_ext);
  }
}

TEST(FileNames, GlobMatchAsWindowsMatchesNames) {
  static const struct {
    const char16_t* pattern;
    const char16_t* name;
    bool matches;
  } kCases[] = {
      {u"*.TXT", u"A.TXT", true},
      {u"*.TXT", u"A.TXT.BAK", false},
      {u"*", u"A.B.C", true},
      {u"DATA*", u"DATA.TXT", true},
      {u"?.TXT", u"A.TXT", true},
      {u"?.TXT", u"AB.TXT", false},
      {u"A*B*C", u"AXXBYYC", true},
      {u"A*B*C", u"AXXBYY", false},
      {u"*A*", u"BANANA", true},
      {u"M*.TXT", u"M.TXT", true},
      {u"*.*", u"NOEXT", true},
      {u"*.*", u"A.B.C", true},
      {u"NOEXT.*", u"NOEXT", true},
      {u"*.?", u"NOEXT", true},
      {u"*.X*", u"NOEXT", false},
      {u"*.", u"NOEXT", true},
      {u"*.", u"A.TXT", false},
      {u"*.", u"A.B.C", false},
      {u"*.T*", u"A.TXT.BAK", true},
      {u"*.TXT", u"A.B.TXT", true},
      {u"A.", u"A", true},
      {u"A?.TXT", u"A.TXT", true},
      {u"TEM?????.???", u"TEMP.TXT", true},
      {u"TEM?????.???", u"TEMPTEMP.TXT", true},
      {u"TEM?????.???", u"TEMPTEMPT.TXT", false},
      {u"A?B", u"A.B", false},
      {u"A?", u"A", true},
      {u"?", u"", true},
      {u"?X", u"", false},
      {u"*.TXT", u"A.TXT1", false},
      {u"", u"", true},
      {u"*", u"", true},
      {u"M\u00C5LING*", u"M\u00C5LING.TXT", true},
  };
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    // Rows are traced by index, counted from 0, as the char16_t strings don't stream as narrow
    // text.
    SCOPED_TRACE(i);
    EXPECT_EQ(GlobMatch(kCases[i].pattern, kCases[i].name), kCases[i].matches);
  }
}

}  // namespace
}  // namespace vamro
