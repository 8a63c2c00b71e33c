// The file layer on Windows: names with Danish letters through UTF-16, real drive letters,
// the program's own wildcard rules over the long names, raw bytes, and the error numbers.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/terminal.h"
#include "support/in_temp_dir.h"
#include "support/program_runner.h"
#include "util/strings.h"

namespace vamro {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

class WinFilesTest : public testing::InTempDirTest {
 protected:
  fs::path Path(const wchar_t* name) const { return fs::path(dir_.path()) / name; }
};

// Writes a file by its wide name (the test support's helpers take narrow names).
void Touch(const fs::path& path, std::string_view bytes = "x") {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string FirstLine(std::string_view name) {
  TextInFile in;
  if (in.Open(name, IoMode::kPending) != 0) return "<not opened>";
  std::string line;
  in.ReadLine(line);
  return line;
}

// A drive letter that names no drive on this machine, or 0.
char MissingDrive() {
  const DWORD drives = GetLogicalDrives();
  for (char letter = 'Q'; letter <= 'Y'; ++letter)
    if ((drives & (1u << (letter - 'A'))) == 0) return letter;
  return 0;
}

TEST_F(WinFilesTest, DanishLettersReachTheSystemAsUtf16) {
  TextOutFile out;
  out.Create(
      "\x92"
      "BLE.TXT");  // "ÆBLE.TXT" in code page 865
  out.WriteLine("apple");
  out.Close();
  EXPECT_TRUE(fs::exists(Path(L"\u00C6BLE.TXT")));
  EXPECT_EQ(FirstLine("\x91"
                      "ble.txt"),
            "apple")
      << "found whatever the case, æ for Æ too";

  Touch(Path(L"s\u00F8.mod"));     // "sø.mod"
  Touch(Path(L"euro\u20AC.mod"));  // a character cp865 lacks
  DirSearch found;
  ASSERT_EQ(FindFiles("*.MOD", found), 0);
  EXPECT_EQ(found.names, std::vector<std::string>{"s\x9B.mod"})
      << "the unspellable name is not listed";

  fs::create_directory(Path(L"\u20AC"));
  fs::current_path(Path(L"\u20AC"));
  std::string now = "unchanged";
  EXPECT_EQ(GetCurrentDir(now), kErrGeneralFailure);
  EXPECT_EQ(now, "unchanged");
}

TEST_F(WinFilesTest, NamesThatWouldNameSomethingElseAreRefused) {
  WriteFileBytes(Path(L"plain.txt").string(), "x");
  const struct {
    std::string name;
    int code;
  } kCases[] = {
      {std::string("plain.txt\0.DEF", 14), kErrPathNotFound},  // cut short at the NUL
      {"plain.txt:hidden", kErrPathNotFound},                  // a stream of plain.txt
      {"?.SET", kErrPathNotFound},  // what a parameter cp865 cannot spell becomes
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TextOutFile out;
    EXPECT_EQ(out.Create(c.name, IoMode::kPending), c.code);
    EXPECT_FALSE(out.IsOpen());
  }
  EXPECT_EQ(ReadFileBytes(Path(L"plain.txt").string()), "x");
  EXPECT_EQ(testing::ListDir(dir_.path()), std::vector<std::string>{"plain.txt"});
}

TEST_F(WinFilesTest, DriveLettersAreReal) {
  fs::create_directory(Path(L"DATA"));
  WriteFileBytes(Path(L"DATA\\M1.MOD").string(), "m\r\n");
  std::string start;
  ASSERT_EQ(GetCurrentDir(start), 0);
  ASSERT_GE(start.size(), 3u);
  ASSERT_EQ(start[1], ':');
  const std::string drive = start.substr(0, 2);  // the drive of the temporary directory

  EXPECT_EQ(SetCurrentDir(drive + "\\"), 0);
  std::string now;
  ASSERT_EQ(GetCurrentDir(now), 0);
  EXPECT_EQ(now, drive + "\\");
  EXPECT_EQ(SetCurrentDir(start + "\\data"), 0);
  ASSERT_EQ(GetCurrentDir(now), 0);
  EXPECT_EQ(NatUpperString(now), NatUpperString(start + "\\DATA")) << "the case as typed";
  EXPECT_EQ(SetCurrentDir(drive), 0) << "the drive's own current directory";
  EXPECT_EQ(FirstLine(drive + "M1.MOD"), "m");
  EXPECT_EQ(SetCurrentDir(start), 0);

  EXPECT_EQ(ChangeDir(drive + "\\"), 0);  // the root keeps its backslash
  ASSERT_EQ(GetCurrentDir(now), 0);
  EXPECT_EQ(now, drive + "\\");
  EXPECT_EQ(SetCurrentDir(start), 0);

  DirSearch found;
  ASSERT_EQ(FindFiles(start + "\\DATA\\*.MOD", found), 0);
  EXPECT_EQ(found.directory, start + "\\DATA\\");
  EXPECT_EQ(found.names, std::vector<std::string>{"M1.MOD"});

  const char missing = MissingDrive();
  if (missing == 0) GTEST_SKIP() << "every drive letter from Q to Y is in use";
  const std::string gone(1, missing);
  EXPECT_EQ(ChangeDir(gone + ":\\DATA\\"), kErrInvalidDrive);
  EXPECT_EQ(SetCurrentDir(gone + ":"), kErrInvalidDrive);
  EXPECT_EQ(FindFiles(gone + ":*.MOD", found), kErrInvalidDrive);
  TextInFile in;
  EXPECT_EQ(in.Open(gone + ":\\X.TXT", IoMode::kPending), kErrInvalidDrive);
  ASSERT_EQ(GetCurrentDir(now), 0);
  EXPECT_EQ(now, start);
}

TEST_F(WinFilesTest, SearchFiltersTheLongNamesByTheProgramsOwnRules) {
  for (const wchar_t* name : {L"A.MOD", L"AB.MOD", L"ABC.MOD", L"LONGMODELNAME.MOD",
                              L"my.model.MOD", L"b.modx", L".hidden.MOD", L"SECRET.MOD"})
    Touch(Path(name));
  SetFileAttributesW(Path(L"SECRET.MOD").c_str(), FILE_ATTRIBUTE_HIDDEN);
  fs::create_directory(Path(L"DIR.MOD"));
  const struct {
    const char* pattern;
    std::vector<std::string> names;
  } kCases[] = {
      {"*.MOD", {"A.MOD", "AB.MOD", "ABC.MOD", "LONGMODELNAME.MOD", "my.model.MOD"}},
      {"A?.MOD", {"A.MOD", "AB.MOD"}},               // "?" matches one character or the end
      {"a*bc.mod", {"A.MOD", "AB.MOD", "ABC.MOD"}},  // behind "*" is ignored
      {"LONGMO~1.MOD", {}},                          // the short name does not match
      {"*.MO", {}},
      {"MY.MODEL.*", {"my.model.MOD"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pattern);
    DirSearch found;
    EXPECT_EQ(FindFiles(c.pattern, found), c.names.empty() ? kErrNoMoreFiles : 0);
    EXPECT_EQ(found.names, c.names);
  }
  DirSearch found;
  EXPECT_EQ(FindFiles("nodir\\*.MOD", found), kErrPathNotFound);
}

TEST_F(WinFilesTest, BytesAreNeverTranslated) {
  // A text mode would make CR LF of LF, and end the file at Ctrl-Z.
  const std::uint8_t record[6] = {'\n', 0x1A, '\r', 0, 0xFF, '\n'};
  {
    RecordOutFile out;
    out.Create("r.tab", 6);
    out.Write(record);
    out.Write(record);
    out.Close();
  }
  EXPECT_EQ(ReadFileBytes(Path(L"r.tab").string()),
            std::string("\n\x1A\r\0\xFF\n", 6) + std::string("\n\x1A\r\0\xFF\n", 6));
  RecordInFile in;
  in.Open("R.TAB", 6);
  std::uint8_t back[6];
  in.Read(back);
  in.Read(back);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(back), 6), std::string("\n\x1A\r\0\xFF\n", 6));
  in.Close();

  WriteFileBytes(Path(L"t.txt").string(), "one\ntwo\r\nthree\rfour\x1Ahidden");
  TextInFile text;
  text.Open("T.TXT");
  std::vector<std::string> lines;
  std::string line;
  while (!text.Eof()) {
    text.ReadLine(line);
    lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four"}));
  TextOutFile out;
  out.Create("o.txt");
  out.WriteLine("a\nb");
  out.Close();
  EXPECT_EQ(ReadFileBytes(Path(L"o.txt").string()), "a\nb\r\n");
}

TEST_F(WinFilesTest, ReplacingKeepsTheEntryAndItsSpelling) {
  WriteFileBytes(Path(L"Model.MOD").string(), "old contents\r\n");
  TextOutFile out;
  out.Create("MODEL.mod");
  out.WriteLine("new");
  out.Close();
  TextOutFile safe;
  safe.CreateTemporary("model.MOD");
  safe.WriteLine("newer");
  EXPECT_EQ(ReadFileBytes(Path(L"Model.MOD").string()), "new\r\n") << "untouched until Commit";
  safe.Commit(CommitMode::kMayReplace);
  EXPECT_EQ(testing::ListDir(dir_.path()), std::vector<std::string>{"Model.MOD"});
  EXPECT_EQ(ReadFileBytes(Path(L"Model.MOD").string()), "newer\r\n");

  FileId a, b;
  ASSERT_TRUE(GetFileId("model.mod", a));
  ASSERT_TRUE(GetFileId(dir_.path() + "\\MODEL.MOD", b));
  EXPECT_EQ(a, b);
  EXPECT_TRUE(IsRegularFile("MODEL.MOD"));
  EXPECT_FALSE(IsRegularFile("."));
  EXPECT_EQ(RemoveFile("MODEL.MOD"), 0);
  EXPECT_EQ(RemoveFile("MODEL.MOD"), kErrFileNotFound);
  EXPECT_EQ(RemoveFile("nodir\\x"), kErrPathNotFound);
}

// Only a writable disk file, or nothing at all, may be replaced by a temporary: anything else
// is written in place, where it fails or succeeds as it always did (a rename over a device
// would be refused, error 5, instead of the device's own outcome).
TEST_F(WinFilesTest, TemporaryStandsInOnlyForAWritableDiskFileOrNothing) {
  WriteFileBytes(Path(L"plain.tab").string(), "x");
  WriteFileBytes(Path(L"locked.tab").string(), "x");
  ASSERT_TRUE(SetFileAttributesW(Path(L"locked.tab").c_str(), FILE_ATTRIBUTE_READONLY));
  fs::create_directory(Path(L"sub"));
  struct Case {
    std::string name;
    bool replaceable;
  };
  std::vector<Case> cases = {
      {"plain.tab", true},   {"PLAIN.TAB", true}, {"new.tab", true}, {"sub\\new.tab", true},
      {"locked.tab", false}, {"sub", false},      {"NUL", false},
  };
  // Under Wine the host's devices are reachable by name, and the system reports them with
  // errors of their own (no attributes, no file information) rather than "not found".
  if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr) {
    cases.push_back({"Z:\\dev\\full", false});
    cases.push_back({"Z:\\dev\\null", false});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TemporaryCanReplace(c.name), c.replaceable);
  }
  SetFileAttributesW(Path(L"locked.tab").c_str(), FILE_ATTRIBUTE_NORMAL);  // the fixture removes it
}

TEST(DosErrorFromWin32Test, MapsSystemCodes) {
  const struct {
    DWORD error;
    bool writing;
    int code;
  } kCases[] = {
      {ERROR_FILE_NOT_FOUND, false, 2},
      {ERROR_PATH_NOT_FOUND, false, 3},
      {ERROR_INVALID_NAME, false, 3},
      {ERROR_TOO_MANY_OPEN_FILES, false, 4},
      {ERROR_ACCESS_DENIED, false, 5},
      {ERROR_SHARING_VIOLATION, false, 5},
      {ERROR_INVALID_DRIVE, false, 15},
      {ERROR_NO_MORE_FILES, false, 18},
      {ERROR_WRITE_PROTECT, true, 150},
      {ERROR_NOT_READY, false, 152},
      {ERROR_DISK_FULL, true, 101},
      {ERROR_HANDLE_DISK_FULL, true, 101},
      {ERROR_BROKEN_PIPE, true, 101},
      {ERROR_NO_DATA, true, 101},
      {ERROR_PIPE_NOT_CONNECTED, true, 101},
      {ERROR_CRC, false, 161},
      {ERROR_CRC, true, 160},
      {ERROR_INVALID_PARAMETER, false, 162},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(DosErrorFromWin32(c.error, c.writing), c.code);
  }
}

// The questions the layers above ask of a name, in any case of its letters.
TEST_F(WinFilesTest, IsDirectoryAndFileSizeFollowTheName) {
  WriteFileBytes(Path(L"Data.TAB").string(), std::string(12, 'x'));
  fs::create_directory(Path(L"Sub"));
  const struct {
    const char* name;
    bool directory;
    int size_error;
    std::uint64_t bytes;
  } kCases[] = {
      {"Data.TAB", false, 0, 12},
      {"DATA.tab", false, 0, 12},
      {"sub", true, kErrAccessDenied, 0},
      {"missing.tab", false, kErrFileNotFound, 0},
      {"NUL", false, kErrGeneralFailure, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsDirectory(c.name), c.directory);
    std::uint64_t bytes = 99;
    EXPECT_EQ(FileSize(c.name, bytes), c.size_error);
    EXPECT_EQ(bytes, c.bytes);
  }
}

}  // namespace
}  // namespace vamro
