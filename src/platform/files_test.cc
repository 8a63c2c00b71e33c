/*
 * Checks the platform file layer against real files on disk: text and record reading and writing,
 * name lookup, wildcard search, the current directory and error numbers. The usual pattern is to
 * set up a file's bytes or a directory tree with the helpers, act through the file objects or free
 * functions, then compare bytes, names and codes. Errors surface in two ways: a call given
 * IoMode::kPending returns its number, while a call without it ends in a run-time stop, which
 * StopCode catches and turns into an exit code. The fixture's temporary directory is the current
 * directory, so relative names passed to the file layer and Path() names passed to the helpers
 * meet in the same place.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <source_location>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/terminal.h"
#include "support/in_temp_dir.h"
#include "support/program_runner.h"

namespace vamro {
namespace {

namespace fs = std::filesystem;
using testing::ListDir;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Every test runs in a fresh directory as the current directory.
class FilesTest : public testing::InTempDirTest {
 protected:
  // Gives the helpers and system calls the exact spelling of an entry, so a test can set up "Sub"
  // and then ask the file layer for "SUB".
  std::string Path(std::string_view name) const { return dir_.File(name); }
};

// Runs `body`, expecting a run-time error stop; returns its exit code and sets `out` to what
// was written to standard output.
template <typename Body>
int StopCode(Body body, std::string* out = nullptr) {
  // The body runs inside CatchStop, so a stop ends only the body and the test goes on to check the
  // file objects afterwards.
  const testing::StopSeen stop = testing::CatchStop(body);
  if (out != nullptr) *out = stop.report;
  return stop.exit_code;
}

// Reads a file through TextInFile until Eof and returns its lines without their ends. `whole` is
// passed to ReadLine and lifts the 255-character limit. Open and ReadLine are used without
// kPending, so a failure stops instead of returning a short list.
std::vector<std::string> ReadAllLines(const std::string& name, bool whole = false) {
  std::vector<std::string> lines;
  TextInFile in;
  in.Open(name);
  std::string line;
  while (!in.Eof()) {
    in.ReadLine(line, whole);
    lines.push_back(line);
  }
  // `line` still holds the last line here, so the check also proves that a read at the end clears
  // it. For an empty file this is the first read made.
  in.ReadLine(line);
  EXPECT_EQ(line, "") << "reading at the end gives an empty line";
  in.Close();
  return lines;
}

std::size_t OpenDescriptorCount() { return static_cast<std::size_t>(testing::OpenFileCount()); }

TEST_F(FilesTest, TextLineEnds) {
  // A CR ends a line and takes a directly following LF with it; an LF alone also ends one. So
  // "a\r\r\nb" is "a" ended by the first CR, an empty line ended by CR LF, then "b" ended by the
  // end of the file. Ctrl-Z (0x1A) ends the text wherever it stands, and adds no empty line after
  // a line end. The literals are split after \x1A because a hex escape would otherwise swallow the
  // letters a to f that follow.
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } kCases[] = {
      {"CR", "a\rb\r", {"a", "b"}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"lone LF", "a\nb\n", {"a", "b"}},
      {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
      {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
      {"empty lines", "\r\n\r\n", {"", ""}},
      {"last line without end", "a\r\nlast", {"a", "last"}},
      {"Ctrl-Z mid-line",
       std::string("ab\x1A"
                   "cd\r\nef\r\n"),
       {"ab"}},
      {"Ctrl-Z after a line end",
       std::string("ab\r\n\x1A"
                   "cd"),
       {"ab"}},
      {"Ctrl-Z first",
       std::string("\x1A"
                   "ab"),
       {}},
      {"empty file", "", {}},
      {"code page 865 untouched", "\x91\x9B\x86\xFF\r\n", {"\x91\x9B\x86\xFF"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(Path("t.txt"), c.bytes);
    EXPECT_EQ(ReadAllLines("t.txt"), c.lines);
  }
}

// The 45 characters beyond 255 are dropped, not handed out as a further line: the second line read
// must be "next" in both modes.
TEST_F(FilesTest, LongLinesCutTo255UnlessWhole) {
  const std::string long_line(300, 'x');
  WriteFileBytes(Path("t.txt"), long_line + "\r\nnext\r\n");
  EXPECT_EQ(ReadAllLines("t.txt"), (std::vector<std::string>{long_line.substr(0, 255), "next"}));
  EXPECT_EQ(ReadAllLines("t.txt", true), (std::vector<std::string>{long_line, "next"}));
}

TEST_F(FilesTest, LineEndsAcrossBufferBoundaries) {
  // Lines whose CR falls last in a 64 KiB read block, so the LF comes with the next block.
  const std::size_t kBlock = 64 * 1024;
  // With 65535 letters the CR is byte 65535, the last of the first block, and the LF opens the
  // second. With 65534 the whole pair just fits in the first block, and with 65536 the pair starts
  // the second. A reader that forgot the CR between blocks would return an extra empty line in the
  // first case.
  for (std::size_t first : {kBlock - 1, kBlock - 2, kBlock}) {
    SCOPED_TRACE(first);
    const std::string a(first, 'a');
    WriteFileBytes(Path("t.txt"), a + "\r\nb\r\n");
    EXPECT_EQ(ReadAllLines("t.txt", true), (std::vector<std::string>{a, "b"}));
  }
}

// The comparison covers the whole file, so a Ctrl-Z added by Close would fail it, as would any
// conversion of the bytes above 0x7F.
TEST_F(FilesTest, TextWrittenWithCrLfAndNoEndMark) {
  TextOutFile out;
  out.Create("out.txt");
  out.Write("ab");
  out.WriteLine("c");
  out.WriteLine();
  out.WriteLine("\x91\x9B\x86");
  out.Close();
  EXPECT_EQ(ReadFileBytes(Path("out.txt")), "abc\r\n\r\n\x91\x9B\x86\r\n");
}

// Writes far more than one 64 KiB block to two files in turn, so bytes lost, doubled or mixed up
// when a buffer is emptied would show. The records alone come to 50000 * 6 = 300000 bytes.
TEST_F(FilesTest, LargeTextAndRecordFilesAreByteExact) {
  std::string expected_text;
  std::string expected_records;
  {
    TextOutFile text;
    RecordOutFile records;
    text.Create("big.txt");
    records.Create("big.tab", 6);
    for (int i = 0; i < 50000; ++i) {
      // The largest product is 49999 * 7919 = 395942081, which fits an int. The growing number of
      // digits varies the line length, so lines fall differently across buffer edges.
      const std::string line = "  " + std::to_string(i * 7919);
      text.WriteLine(line);
      expected_text += line + "\r\n";
      std::uint8_t rec[6];
      // The value is the byte's offset in the file modulo 256: record 42 holds 252, 253, 254, 255,
      // 0, 1. A shifted or missing byte therefore breaks the pattern from that point on.
      for (int k = 0; k < 6; ++k) rec[k] = static_cast<std::uint8_t>(i * 6 + k);
      records.Write(rec);
      expected_records.append(reinterpret_cast<const char*>(rec), 6);
    }
    text.Close();
    records.Close();
  }
  // Both files must be closed before this, since output may still sit in a buffer until Close.
  EXPECT_EQ(ReadFileBytes(Path("big.txt")), expected_text);
  EXPECT_EQ(ReadFileBytes(Path("big.tab")), expected_records);

  RecordInFile in;
  in.Open("big.tab", 6);
  std::string read_back;
  for (int i = 0; i < 50000; ++i) {
    std::uint8_t rec[6];
    in.Read(rec);
    read_back.append(reinterpret_cast<const char*>(rec), 6);
  }
  in.Close();
  EXPECT_EQ(read_back, expected_records);
}

TEST_F(FilesTest, ShortRecordReadStopsWith100AtTheCaller) {
  // Ten bytes make one full record of 6 and a rest of 4, so the second read finds some data but
  // not enough.
  WriteFileBytes(Path("t.tab"), std::string(6 + 4, '\x01'));
  RecordInFile in;
  in.Open("t.tab", 6);
  std::uint8_t rec[6];
  in.Read(rec);
  std::string out;
  std::source_location here;
  // The location and the call must share one line: the report names the caller's line.
  // clang-format off
  const int code = StopCode([&] { here = std::source_location::current(); in.Read(rec); }, &out);
  // clang-format on
  EXPECT_EQ(code, kErrReadPastEnd);
  // `here` is set inside the body just before the read, so the expected report is built from the
  // same line that the read itself reports.
  EXPECT_EQ(out, RunErrorReport(kErrReadPastEnd, here));
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(out.rfind("Runtime error 100 at ", 0), 0u) << out;
}

TEST_F(FilesTest, APendingOpenReturnsItsErrorAndStopsNothing) {
  TextInFile in;
  // The two numbers differ by what is missing: the file itself in a directory that exists, or a
  // directory on the way to it.
  EXPECT_EQ(in.Open("missing.txt", IoMode::kPending), kErrFileNotFound);
  EXPECT_FALSE(in.IsOpen());
  EXPECT_EQ(in.Open("nodir/missing.txt", IoMode::kPending), kErrPathNotFound);

  // A failure that was answered leaves nothing behind for the next operation.
  TextOutFile other;
  // Create is called without kPending here, so an error left over from the opens above would stop
  // the test.
  EXPECT_EQ(other.Create("other.txt"), 0);
  EXPECT_TRUE(other.IsOpen());
  other.Close();
}

TEST_F(FilesTest, CheckedOpenStopsWithTheErrorNumber) {
  TextInFile in;
  // The same two failures as with kPending, but without it the number becomes the exit code of a
  // stop.
  EXPECT_EQ(StopCode([&] { in.Open("missing.txt"); }), kErrFileNotFound);
  RecordInFile records;
  EXPECT_EQ(StopCode([&] { records.Open("nodir/x.tab", 6); }), kErrPathNotFound);
}

TEST_F(FilesTest, PendingReadOfAFileNotOpenEndsTheFile) {
  TextInFile in;
  // The old text must be cleared even though the read fails, so a caller that ignores the code
  // does not process a stale line.
  std::string line = "old";
  EXPECT_EQ(in.ReadLine(line, false, IoMode::kPending), kErrFileNotOpen);
  EXPECT_EQ(line, "");
  // Eof answers true for a file that is not open, so a loop of pending reads ends instead of
  // running forever.
  EXPECT_TRUE(in.Eof(IoMode::kPending));
}

TEST_F(FilesTest, OperationsOnFilesNotOpenStopWith103) {
  TextInFile text_in;
  TextOutFile text_out;
  RecordInFile record_in;
  RecordOutFile record_out;
  std::string line;
  std::uint8_t rec[6] = {};
  EXPECT_EQ(StopCode([&] { text_in.ReadLine(line); }), kErrFileNotOpen);
  EXPECT_EQ(StopCode([&] { text_in.Eof(); }), kErrFileNotOpen);
  EXPECT_EQ(StopCode([&] { text_out.WriteLine("x"); }), kErrFileNotOpen);
  EXPECT_EQ(StopCode([&] { record_in.Read(rec); }), kErrFileNotOpen);
  EXPECT_EQ(StopCode([&] { record_out.Write(rec); }), kErrFileNotOpen);
  // Close is checked as well: closing a file that was never opened is an error, not a no-op.
  EXPECT_EQ(StopCode([&] { record_out.Close(); }), kErrFileNotOpen);
}

TEST_F(FilesTest, ExistingNamesAreFoundWhateverTheirCase) {
  fs::create_directory(Path("Sub"));
  WriteFileBytes(Path("Sub/Inner.Mod"), "inner\r\n");
  // The disk name is UTF-8, where C3 A6 is "æ", while the program passes names in code page 865,
  // where it is the single byte 91. Lookup has to convert as well as fold case.
  WriteFileBytes(Path("\xC3\xA6"
                      "ble.txt"),
                 "apple\r\n");  // "æble.txt" on disk
  const struct {
    const char* name;
    const char* first_line;
  } kCases[] = {
      {"Sub/Inner.Mod", "inner"},
      {"SUB\\INNER.MOD", "inner"},
      {"sub/inner.mod", "inner"},
      {"./sUb//iNNER.mod", "inner"},
      {"\x92"
       "BLE.TXT",
       "apple"},  // "ÆBLE.TXT" in code page 865
      {"\x91"
       "ble.txt",
       "apple"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TextInFile in;
    in.Open(c.name);
    std::string line;
    in.ReadLine(line);
    EXPECT_EQ(line, c.first_line);
  }
  EXPECT_EQ(ResolveName("sub\\inner.mod"), "Sub/Inner.Mod");
  // "SUB" takes the spelling on disk, "new" and "x.mod" match nothing and keep theirs, and the
  // backslashes become slashes throughout.
  EXPECT_EQ(ResolveName("SUB\\new\\x.mod"), "Sub/new/x.mod") << "missing parts kept as given";
  // An absolute name is resolved too, and its trailing slash survives.
  EXPECT_EQ(ResolveName(dir_.path() + "/SUB/"), dir_.path() + "/Sub/");
}

TEST_F(FilesTest, ExactNameFirstElseTheFirstInSortedOrder) {
  // These names can exist side by side only on a case-sensitive file system. Four of them differ
  // in case alone; "abc.x" and "ABCD" merely start alike and must not be picked.
  for (const char* name : {"abC", "aBc", "Abc", "ABc", "abc.x", "ABCD"})
    WriteFileBytes(Path(name), std::string(name) + "\r\n");
  // "abC" and "Abc" exist as spelled and win outright. "abc", "ABC" and "aBC" do not exist, so the
  // first match in byte order is taken: "ABc" sorts before "Abc", "aBc" and "abC", because
  // capitals come before small letters.
  const struct {
    const char* name;
    const char* first_line;
  } kCases[] = {{"abC", "abC"}, {"Abc", "Abc"}, {"abc", "ABc"}, {"ABC", "ABc"}, {"aBC", "ABc"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadAllLines(c.name), std::vector<std::string>{c.first_line});
  }
}

TEST_F(FilesTest, CreatingReplacesTheEntryThatMatchesCaseInsensitively) {
  WriteFileBytes(Path("Model.MOD"), "old contents\r\n");
  {
    TextOutFile out;
    // Create writes into the existing "Model.MOD" and keeps that spelling. Making a second entry
    // would leave two files that the program cannot tell apart by case.
    out.Create("MODEL.mod");
    out.WriteLine("new");
    out.Close();
  }
  {
    RecordOutFile out;
    out.Create("lib.PAR", 2);
    out.Close();
    // The same object creates again after Close, now under another spelling, and must find the
    // empty "lib.PAR" that it made a moment ago.
    out.Create("LIB.par", 2);
    const std::uint8_t rec[2] = {1, 2};
    out.Write(rec);
    out.Close();
  }
  EXPECT_EQ(ListDir(dir_.path()), (std::vector<std::string>{"Model.MOD", "lib.PAR"}));
  EXPECT_EQ(ReadFileBytes(Path("Model.MOD")), "new\r\n");
  EXPECT_EQ(ReadFileBytes(Path("lib.PAR")), "\x01\x02");
}

TEST(Wildcard, MatchesByDosRules) {
  // Pattern and name are each split at the last dot and the two parts matched separately, so "*"
  // alone demands an empty extension while "*.*" takes any. "?" stands for one character or for
  // the end of the part: "A?" matches "A", but in "?A" the "?" uses up the only "A" and the
  // pattern's own "A" is left unmatched.
  const struct {
    const char* pattern;
    const char* name;
    bool match;
  } kCases[] = {
      {"*.MOD", "ABC.MOD", true},
      {"*.MOD", "abc.mod", true},
      {"*.MOD", "ABC", false},  // no extension
      {"*.MOD", "ABC.MODX", false},
      {"*.MOD", "ABC.MO", false},
      {"*.MOD", "my.model.MOD", true},  // the extension follows the last dot
      {"my.*.MOD", "my.model.MOD", true},
      {"*.MOD", ".MOD", true},    // empty name part (the search leaves hidden files out)
      {"A?.MOD", "A.MOD", true},  // "?" matches the end of the part
      {"A?.MOD", "AB.MOD", true},
      {"A?.MOD", "ABC.MOD", false},
      {"?A.MOD", "A.MOD", false},
      {"A??.M?D", "AB.MOD", true},
      {"A*X.MOD", "AB.MOD", true},  // what follows "*" is ignored
      {"*", "ABC", true},
      {"*", "ABC.MOD", false},
      {"*.*", "ABC", true},
      {"*.*", "ABC.MOD", true},
      {"ABC", "ABC", true},
      {"ABC", "ABCD", false},
      {"ABC.", "ABC", true},
      {"\x92"
       "BLE.MOD",
       "\x91"
       "ble.mod",
       true},                           // ÆBLE matches æble
      {"\x8E.MOD", "\x84.MOD", false},  // Ä and ä are not folded
      {"", "", true},
      {"", "A", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.pattern) + " vs " + c.name);
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match);
  }
}

// The directory and the hidden file match "*.MOD" by name alone but must be left out, while a
// read-only file is listed.
TEST_F(FilesTest, SearchListsRegularFilesInNameOrder) {
  for (const char* name : {"zeta.MOD", "Beta.mod", "alpha.MOD", "beta.MOD", "a.MOD", "ab.MOD",
                           "abc.MOD", ".hidden.MOD", "noext", "other.TXT", "my.model.MOD"})
    WriteFileBytes(Path(name), "x");
  fs::create_directory(Path("dir.MOD"));
  WriteFileBytes(Path("readonly.MOD"), "x");
  fs::permissions(Path("readonly.MOD"), fs::perms::owner_read | fs::perms::group_read);

  DirSearch found;
  ASSERT_EQ(FindFiles("*.MOD", found), 0);
  EXPECT_EQ(found.directory, "");
  // Order ignores case, so "Beta.mod" comes after "alpha.MOD"; where two names differ only in case
  // at the first difference, the capital comes first.
  EXPECT_EQ(found.names,
            (std::vector<std::string>{"a.MOD", "ab.MOD", "abc.MOD", "alpha.MOD", "Beta.mod",
                                      "beta.MOD", "my.model.MOD", "readonly.MOD", "zeta.MOD"}));

  // `found` is used again on purpose: each search must replace the earlier names, and one without
  // a match must leave the list empty.
  ASSERT_EQ(FindFiles("A?.mod", found), 0);
  EXPECT_EQ(found.names, (std::vector<std::string>{"a.MOD", "ab.MOD"}));

  EXPECT_EQ(FindFiles("nothing*.MOD", found), kErrNoMoreFiles);
  EXPECT_TRUE(found.names.empty());
  EXPECT_EQ(FindFiles("dir.MOD", found), kErrNoMoreFiles) << "directories never match";
}

TEST_F(FilesTest, NamesWithABackslashAreNeverListedOrUsed) {
  // "\\" separates directories inside the program, so such an entry would lead elsewhere.
  fs::create_directory(Path("a"));
  // On disk this is one file whose name contains backslashes. Read as a path by the program it
  // would mean "a/../X.MOD", a different file.
  WriteFileBytes(Path("a\\..\\X.MOD"), "x");
  WriteFileBytes(Path("Y.MOD"), "y");
  DirSearch found;
  ASSERT_EQ(FindFiles("*.MOD", found), 0);
  EXPECT_EQ(found.names, (std::vector<std::string>{"Y.MOD"}));

  fs::create_directory(Path("b\\c"));
  // The current directory is now one whose name the program could not pass back, so GetCurrentDir
  // reports a failure instead of returning a path that leads elsewhere.
  fs::current_path(Path("b\\c"));
  std::string now;
  EXPECT_EQ(GetCurrentDir(now), kErrGeneralFailure);
}

TEST_F(FilesTest, AFifoNeverHangsAnOpen) {
  // A plain open of a FIFO waits until the other end is opened too, which would hang the program
  // on a name that happens to match.
  ASSERT_EQ(::mkfifo(Path("pipe.VRD").c_str(), 0666), 0);
  TextInFile in;
  // No writer: the open returns at once.
  EXPECT_EQ(in.Open("PIPE.vrd", IoMode::kPending), 0);
  in.Close();
  TextOutFile out;
  EXPECT_NE(out.Create("pipe.VRD", IoMode::kPending), 0);  // no reader: refused at once
}

TEST_F(FilesTest, SearchWithADirectoryPart) {
  fs::create_directories(Path("Lib/Deep"));
  WriteFileBytes(Path("Lib/One.MOD"), "x");
  WriteFileBytes(Path("Lib/Deep/Two.MOD"), "x");
  WriteFileBytes(Path("Top.MOD"), "x");
  // `directory` keeps the spelling and separators of the pattern, while `names` have the spelling
  // on disk. It is filled in even when the directory is missing, but stays empty for a drive
  // letter.
  const struct {
    std::string pattern;
    int code;
    std::string directory;
    std::vector<std::string> names;
  } kCases[] = {
      {"lib\\*.mod", 0, "lib\\", {"One.MOD"}},
      {"LIB/DEEP/*.MOD", 0, "LIB/DEEP/", {"Two.MOD"}},
      {dir_.path() + "/*.MOD", 0, dir_.path() + "/", {"Top.MOD"}},
      {"missing\\*.MOD", kErrPathNotFound, "missing\\", {}},
      {"Top.MOD\\*.MOD", kErrPathNotFound, "Top.MOD\\", {}},
      {"C:*.MOD", kErrInvalidDrive, "", {}},
      {"C:\\LIB\\*.MOD", kErrInvalidDrive, "", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pattern);
    DirSearch found;
    EXPECT_EQ(FindFiles(c.pattern, found), c.code);
    EXPECT_EQ(found.directory, c.directory);
    EXPECT_EQ(found.names, c.names);
    // Joining the two must give a name that opens, even though "lib\\" is not how the directory is
    // spelled on disk.
    for (const std::string& name : found.names) {
      TextInFile in;
      EXPECT_EQ(in.Open(found.directory + name, IoMode::kPending), 0)
          << "directory + name opens the match";
    }
  }
}

// For EIO the `writing` flag decides the number: 161 when reading, 160 when writing.
TEST(DosErrorTest, MapsErrnoValues) {
  const struct {
    int errno_value;
    bool writing;
    int code;
  } kCases[] = {
      {ENOENT, false, 2},   {ENOTDIR, false, 3}, {EMFILE, false, 4},  {ENFILE, false, 4},
      {EACCES, false, 5},   {EPERM, false, 5},   {EISDIR, false, 5},  {EROFS, true, 150},
      {ENOSPC, true, 101},  {EDQUOT, true, 101}, {EFBIG, true, 101},  {EPIPE, true, 101},
      {EIO, false, 161},    {EIO, true, 160},    {ENXIO, false, 152}, {ENODEV, false, 152},
      {EINVAL, false, 162}, {ELOOP, false, 162},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.errno_value);
    EXPECT_EQ(DosError(c.errno_value, c.writing), c.code);
  }
}

TEST_F(FilesTest, OpenAndCreateFailuresGiveDosNumbers) {
  WriteFileBytes(Path("plain.txt"), "x");
  fs::create_directory(Path("adir"));
  // The length 14 is 9 for "plain.txt", 1 for the NUL and 4 for ".DEF". It has to be given,
  // because a string built from the literal alone would end at the NUL.
  const struct {
    std::string name;
    bool create;
    int code;
  } kCases[] = {
      {"missing.txt", false, kErrFileNotFound},
      // A NUL would cut the name short at the system call: "plain.txt" must not open.
      {std::string("plain.txt\0.DEF", 14), false, kErrPathNotFound},
      {std::string("plain.txt\0.DEF", 14), true, kErrPathNotFound},
      {"nodir/missing.txt", false, kErrPathNotFound},
      {"nodir\\deeper\\missing.txt", false, kErrPathNotFound},
      {"nodir/new.txt", true, kErrPathNotFound},
      {"plain.txt/x", false, kErrPathNotFound},  // ENOTDIR
      {"adir", false, kErrAccessDenied},         // a directory does not open as a file
      {"ADIR", true, kErrAccessDenied},          // EISDIR
      {"C:\\x.txt", false, kErrInvalidDrive},
      {"c:x.txt", true, kErrInvalidDrive},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.create) {
      TextOutFile out;
      EXPECT_EQ(out.Create(c.name, IoMode::kPending), c.code);
      // Checked after each failed Create, because a name wrongly cut to "plain.txt" would have
      // emptied that file.
      EXPECT_EQ(ReadFileBytes(Path("plain.txt")), "x");
      EXPECT_FALSE(out.IsOpen());
    } else {
      TextInFile in;
      EXPECT_EQ(in.Open(c.name, IoMode::kPending), c.code);
      EXPECT_FALSE(in.IsOpen());
    }
  }
}

TEST_F(FilesTest, UnreadableFileIsAccessDenied) {
  WriteFileBytes(Path("secret.txt"), "x");
  fs::permissions(Path("secret.txt"), fs::perms::none);
  // Asks the system directly whether the permissions take effect, since the superuser can read the
  // file regardless.
  if (std::ifstream(Path("secret.txt")).is_open())
    GTEST_SKIP() << "permissions do not bind this user (superuser)";
  TextInFile in;
  EXPECT_EQ(in.Open("SECRET.TXT", IoMode::kPending), kErrAccessDenied);
}

TEST_F(FilesTest, FullDiskIsError101) {
  {
    TextOutFile out;
    // Writes to /dev/full fail with "no space left", which gives a full disk without filling one.
    out.Create("/dev/full");
    // These few bytes stay in the buffer, so the error appears only when Close writes them out.
    out.WriteLine("x");
    EXPECT_EQ(StopCode([&] { out.Close(); }), kErrDiskWrite);
    // A failed Close still lets go of the file, so the object is not left half open after the
    // stop.
    EXPECT_FALSE(out.IsOpen());
  }
  {
    TextOutFile out;
    out.Create("/dev/full");
    const std::string block(70000, 'x');  // more than the buffer: fails at the write itself
    std::string report;
    EXPECT_EQ(StopCode([&] { out.Write(block); }, &report), kErrDiskWrite);
    EXPECT_EQ(report.rfind("Runtime error 101 at ", 0), 0u) << report;
  }
  {
    RecordOutFile out;
    out.Create("/dev/full", 6);
    const std::uint8_t rec[6] = {};
    out.Write(rec);
    // With kPending the delayed write error comes back as the result of Close, so that result must
    // be looked at to know that the records reached the disk.
    EXPECT_EQ(out.Close(IoMode::kPending), kErrDiskWrite);
  }
}

TEST_F(FilesTest, UnclosedOutputReachesTheFileWhenTheObjectGoes) {
  // A stop unwinds through the file objects: what was written must still land on disk.
  {
    RecordOutFile records;
    records.Create("t.tab", 3);
    const std::uint8_t rec[3] = {7, 8, 9};
    records.Write(rec);
    TextOutFile text;
    text.Create("t.def");
    text.WriteLine("Points      1");
  }
  EXPECT_EQ(ReadFileBytes(Path("t.tab")), "\x07\x08\x09");
  EXPECT_EQ(ReadFileBytes(Path("t.def")), "Points      1\r\n");
}

TEST_F(FilesTest, NoDescriptorStaysOpen) {
  WriteFileBytes(Path("a.txt"), "line\r\n");
  WriteFileBytes(Path("a.tab"), "123456");
  // Counted after the setup files are written, so that only what the rounds below leave open can
  // change the number.
  const std::size_t before = OpenDescriptorCount();
  for (int round = 0; round < 3; ++round) {
    TextInFile in;
    in.Open("A.TXT");
    in.Open("a.txt");  // reopening releases the first descriptor
    in.Close();
    // A failed open must not leave a descriptor behind either, nor one for a directory searched on
    // the way.
    in.Open("missing.txt", IoMode::kPending);
    TextOutFile out;
    out.Create("b.txt");
    out.WriteLine("x");
    out.Close();
    out.Create("c.txt");  // left open: the destructor closes it
    RecordInFile records;
    records.Open("a.tab", 6);
    std::uint8_t rec[6];
    records.Read(rec);
    StopCode([&] { records.Read(rec); });  // 100, the file stays open until destroyed
    RecordOutFile rout;
    rout.Create("d.tab", 6);
    rout.Close();
    DirSearch found;
    // The results of these calls do not matter here; searching, resolving and identifying names
    // may open directories or files, and those must be closed again on success and on failure.
    FindFiles("*.TXT", found);
    FindFiles("nodir/*.TXT", found);
    ResolveName("NEW/B.TXT");
    FileId id;
    GetFileId("A.TAB", id);
  }
  EXPECT_EQ(OpenDescriptorCount(), before);
}

TEST_F(FilesTest, CurrentDirectory) {
  fs::create_directories(Path("Data/Sub"));
  WriteFileBytes(Path("file.txt"), "x");
  std::string start;
  ASSERT_EQ(GetCurrentDir(start), 0);
  EXPECT_EQ(start, fs::current_path().string());

  const struct {
    std::string target;
    int code;
    std::string ends_in;  // where the current directory then is, relative to the start
  } kCases[] = {
      {"", 0, ""},
      {"DATA", 0, "/Data"},
      {"data\\sub", 0, "/Data/Sub"},
      {"DATA/SUB/", 0, "/Data/Sub"},
      {dir_.path() + "\\DATA", 0, "/Data"},
      {"missing", kErrPathNotFound, ""},
      {"missing\\deeper", kErrPathNotFound, ""},
      {"file.txt", kErrPathNotFound, ""},
      {"C:", kErrInvalidDrive, ""},
      {"C:\\DATA", kErrInvalidDrive, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.target);
    // The targets are mostly relative, so each case has to begin from the same directory.
    fs::current_path(start);
    EXPECT_EQ(SetCurrentDir(c.target), c.code);
    std::string now;
    ASSERT_EQ(GetCurrentDir(now), 0);
    // A successful change reports the spelling on disk, "/Data" for "DATA", without a trailing
    // slash. After a failure `ends_in` is empty: the current directory must not have moved, not
    // even part of the way.
    EXPECT_EQ(now, start + c.ends_in);
  }
  // The root is the one directory whose path ends in a slash, so it must not be trimmed to an
  // empty string.
  fs::current_path("/");
  std::string root;
  ASSERT_EQ(GetCurrentDir(root), 0);
  EXPECT_EQ(root, "/");
}

TEST_F(FilesTest, FileIdentityAndRemoval) {
  WriteFileBytes(Path("One.TXT"), "x");
  WriteFileBytes(Path("two.txt"), "x");
  FileId a, b, c;
  // Identity belongs to the file and not to the name: a relative and an absolute name in different
  // case give equal ids, while a second file with the same contents gives another.
  ASSERT_TRUE(GetFileId("one.txt", a));
  ASSERT_TRUE(GetFileId(Path("ONE.TXT"), b));
  ASSERT_TRUE(GetFileId("TWO.TXT", c));
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_FALSE(GetFileId("missing", a));
  EXPECT_FALSE(GetFileId("C:ONE.TXT", a));

  // Removal finds the entry whatever its case, so the second attempt under another spelling
  // reports that the file is gone.
  EXPECT_EQ(RemoveFile("ONE.txt"), 0);
  EXPECT_EQ(ListDir(dir_.path()), std::vector<std::string>{"two.txt"});
  EXPECT_EQ(RemoveFile("one.txt"), kErrFileNotFound);
  EXPECT_EQ(RemoveFile("nodir/one.txt"), kErrPathNotFound);
}

// Only a writable regular file, or nothing at all, may be replaced by a temporary; a device,
// a link to one, a FIFO, a directory or a dangling link is written in place, as it always was.
TEST_F(FilesTest, TemporaryStandsInOnlyForAWritableRegularFileOrNothing) {
  WriteFileBytes(Path("Plain.TAB"), "x");
  ASSERT_EQ(::mkdir(Path("sub").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo(Path("pipe.TAB").c_str(), 0666), 0);
  ASSERT_EQ(::symlink("/dev/full", Path("full.TAB").c_str()), 0);
  ASSERT_EQ(::symlink("missing.TAB", Path("dangling.TAB").c_str()), 0);
  // "new.TAB" and "sub/new.TAB" do not exist and may be replaced. "dangling.TAB" leads to nothing
  // too, but the link itself is there, and a temporary put in its place would destroy it.
  const struct {
    const char* name;
    bool replaceable;
  } kCases[] = {
      {"Plain.TAB", true},   {"PLAIN.tab", true},  {"new.TAB", true},
      {"sub/new.TAB", true}, {"sub", false},       {"pipe.TAB", false},
      {"full.TAB", false},   {"/dev/null", false}, {"dangling.TAB", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TemporaryCanReplace(c.name), c.replaceable);
  }
}

// The questions the layers above ask of a name, answered case-insensitively and through links.
TEST_F(FilesTest, IsDirectoryAndFileSizeFollowTheName) {
  WriteFileBytes(Path("Data.TAB"), std::string(12, 'x'));
  WriteFileBytes(Path("empty.tab"), "");
  ASSERT_EQ(::mkdir(Path("Sub").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo(Path("pipe.tab").c_str(), 0666), 0);
  ASSERT_EQ(::symlink("Data.TAB", Path("link.tab").c_str()), 0);
  ASSERT_EQ(::symlink("Sub", Path("dirlink").c_str()), 0);
  ASSERT_EQ(::symlink("missing.TAB", Path("dangling.tab").c_str()), 0);
  // FileSize reports a missing directory in "nodir/x.tab" as file not found, where an open gives
  // path not found. A directory is access denied, and a FIFO, which has no meaningful size, is a
  // general failure.
  const struct {
    const char* name;
    bool directory;
    int size_error;
    std::uint64_t bytes;
  } kCases[] = {
      {"Data.TAB", false, 0, 12},
      {"DATA.tab", false, 0, 12},
      {"empty.tab", false, 0, 0},
      {"link.tab", false, 0, 12},
      {"sub", true, kErrAccessDenied, 0},
      {"dirlink", true, kErrAccessDenied, 0},
      {"pipe.tab", false, kErrGeneralFailure, 0},
      {"dangling.tab", false, kErrFileNotFound, 0},
      {"missing.tab", false, kErrFileNotFound, 0},
      {"nodir/x.tab", false, kErrFileNotFound, 0},
      {"C:Data.TAB", false, kErrInvalidDrive, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsDirectory(c.name), c.directory);
    // Starts at a value that no case expects, so the check below proves that `bytes` is set to 0
    // on failure as well.
    std::uint64_t bytes = 99;
    EXPECT_EQ(FileSize(c.name, bytes), c.size_error);
    EXPECT_EQ(bytes, c.bytes);
  }
}

// An output opened in place and discarded: a file that its open made goes again (through
// links too), with nothing written; a file that was there stays, and gets what a Close
// would give it.
TEST_F(FilesTest, DiscardRemovesOnlyWhatTheOpenMade) {
  ASSERT_EQ(::mkdir(Path("sub").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("missing.TAB", Path("dangling.TAB").c_str()), 0);
  // Two links in a row: "chain.TAB" leads to "dangling.TAB", which leads to "missing.TAB". The
  // open creates "missing.TAB", so Discard must remove that file and leave both links.
  ASSERT_EQ(::symlink("sub/../dangling.TAB", Path("chain.TAB").c_str()), 0);
  ASSERT_EQ(::symlink("Old.TAB", Path("toold.TAB").c_str()), 0);
  const struct {
    const char* name;
    bool there;
  } kCases[] = {
      {"new.TAB", false},   {"sub/new.TAB", false}, {"dangling.TAB", false},
      {"chain.TAB", false}, {"toold.TAB", true},    {"OLD.tab", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Written anew in each round, because the cases that reach this file leave "half" in it.
    WriteFileBytes(Path("Old.TAB"), "old!");
    // Taken after "Old.TAB" is in place and before the open, so any entry left over or removed by
    // mistake shows in the comparison.
    const std::vector<std::string> before = ListDir(dir_.path());
    TextOutFile out;
    ASSERT_EQ(out.OpenForReplacing(c.name, IoMode::kPending), 0);
    out.Write("half");
    out.Discard();
    EXPECT_EQ(ListDir(dir_.path()), before);
    EXPECT_EQ(ListDir(Path("sub")), std::vector<std::string>{});
    // "toold.TAB" reaches the file through a link and "OLD.tab" by ignoring case; both find it
    // there, so the text written before Discard ends up in it. The other names must not touch it.
    EXPECT_EQ(ReadFileBytes(Path("Old.TAB")), c.there ? "half" : "old!");
  }
}

}  // namespace
}  // namespace vamro
