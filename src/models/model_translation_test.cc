/*
 * Runs TranslateModel on source files built in memory and compares the .MOD, .VRD and .PAR files
 * it leaves with expected bytes. A test makes a ModelDirs, writes one source into SRC, calls
 * Translate and reads LIB back. Translate turns a runtime stop into its exit code and a normal
 * return into -1, so success and failure are checked through one value. The success and failure
 * tables also compare directory listings and the count of open descriptors, which shows files left
 * behind and descriptors left open.
 */
#include "models/model_translation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "models/model_fixture.h"
#include "platform/runtime.h"
#include "support/program_runner.h"

namespace vamro {
namespace {

using testing::AsText;
using testing::ListDir;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

int OpenDescriptors() { return testing::OpenFileCount(); }

// A source directory and a library directory in one temporary directory.
struct ModelDirs {
  // Must stay the first member: the initializers of source and library call root.File, and members
  // are initialized in the order of their declaration. It is also destroyed last.
  TempDir root;
  std::string source = root.File("SRC");
  std::string library = root.File("LIB");
  ModelDirs() {
    std::filesystem::create_directory(source);
    std::filesystem::create_directory(library);
  }
  std::string Source(const std::string& name) const { return source + "/" + name; }
  std::string Target(const std::string& name) const { return library + "/" + name; }
};

// Translates SRC/<found> into LIB; returns the exit code of a stop, or -1.
int Translate(const ModelDirs& dirs, const std::string& found, std::string* report = nullptr) {
  // The target path carries no extension: for the found name "M.MOD" it is LIB/M, and the tests
  // then look for LIB/M.MOD, LIB/M.VRD and LIB/M.PAR.
  const testing::StopSeen stop = testing::CatchStop([&] {
    TranslateModel(dirs.Source(found), dirs.library + "/" + ModelNameOf(found),
                   CommitMode::kMayReplace);
  });
  if (report != nullptr) *report = stop.report;
  return stop.exit_code;
}

// Reads the three names with upper-case extensions, so it suits only a library where no older file
// under another spelling is being replaced.
void ExpectSampleModel(const ModelDirs& dirs, const std::string& model) {
  SCOPED_TRACE(model);
  EXPECT_EQ(ReadFileBytes(dirs.Target(model + ".MOD")), testing::SampleModFile());
  EXPECT_EQ(ReadFileBytes(dirs.Target(model + ".VRD")), testing::SampleVrdFile());
  EXPECT_EQ(ReadFileBytes(dirs.Target(model + ".PAR")), testing::SampleParFile());
}

TEST(ModelNameOf, DropsTheLastExtensionOnly) {
  // Only the last dot counts: "my.model.MOD" keeps its first dot, "X." loses just the dot, and a
  // name without a dot comes back whole. Letter case is kept.
  const struct {
    const char* found;
    const char* model;
  } kCases[] = {
      {"ABC.MOD", "ABC"},     {"abc.mod", "abc"}, {"my.model.MOD", "my.model"},
      {"A.B.C.MOD", "A.B.C"}, {"X.", "X"},        {"NODOT", "NODOT"},
  };
  for (const auto& c : kCases) EXPECT_EQ(ModelNameOf(c.found), c.model) << c.found;
}

TEST(TranslateModel, WritesTheThreeFilesByteForByte) {
  const std::string sample = AsText(testing::SampleVamroIModel());
  const struct {
    const char* name;
    std::string source;
  } kCases[] = {
      {"exactly one record", sample},
      {"longer source: only the first record counts",
       sample + AsText(testing::BlankVamroIModel()) + "trailing bytes"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Fresh directories for each case, so that the listing below can hold only what this case
    // wrote.
    ModelDirs dirs;
    WriteFileBytes(dirs.Source("SAMPLE.MOD"), c.source);
    const int before = OpenDescriptors();
    std::string report;
    EXPECT_EQ(Translate(dirs, "SAMPLE.MOD", &report), -1) << report;
    EXPECT_EQ(OpenDescriptors(), before);
    ExpectSampleModel(dirs, "SAMPLE");
    // Comparing the whole listing, not just the three files, makes a leftover temporary file fail
    // the case.
    EXPECT_EQ(ListDir(dirs.library),
              (std::vector<std::string>{"SAMPLE.MOD", "SAMPLE.PAR", "SAMPLE.VRD"}));
    EXPECT_EQ(ReadFileBytes(dirs.Source("SAMPLE.MOD")), c.source);
  }
}

TEST(TranslateModel, FullBlocksAndOverlongFields) {
  // Line 15 filled in both blocks, 80-character lines with trailing blanks, and length bytes
  // beyond the capacity: a line above 80 gives its first 80 characters, a name above 15 its
  // first 15; nothing behind a length is copied.
  testing::VamroIBytes b = testing::BlankVamroIModel();
  // 5 + 70 + 5 = 80 characters, exactly a line's capacity. The two blanks at the end show that
  // trailing blanks survive.
  const std::string line80 = "Begin" + std::string(70, ' ') + "End  ";
  testing::PutModLine(b, 1, line80);
  testing::PutModLine(b, 15, line80, 200);
  // The length 81 is cut to 80, so the line comes out as the 5 letters of "seven" and the 75
  // filler bytes stored behind them.
  testing::PutVrdLine(b, 7, "seven", 81);
  testing::PutLenString(b, testing::kName0At, "exactly15chars!");
  testing::PutLenString(b, testing::kName1At, "abc", 16);
  ModelDirs dirs;
  WriteFileBytes(dirs.Source("FULL.MOD"), AsText(b));
  std::string report;
  ASSERT_EQ(Translate(dirs, "FULL.MOD", &report), -1) << report;

  std::string mod = line80 + "\r\n";
  for (int k = 2; k <= 14; ++k) mod += "\r\n";
  mod += line80 + "\r\n";
  EXPECT_EQ(ReadFileBytes(dirs.Target("FULL.MOD")), mod);
  const std::string filler(80 - 5, static_cast<char>(testing::kFiller));
  EXPECT_EQ(ReadFileBytes(dirs.Target("FULL.VRD")),
            "\r\n\r\n\r\n\r\n\r\n\r\nseven" + filler + "\r\n\r\n");
  const std::string par = ReadFileBytes(dirs.Target("FULL.PAR"));
  // Four names of 16 bytes, each a length byte and 15 characters, take 64 bytes; eight values of 6
  // bytes take the other 48.
  ASSERT_EQ(par.size(), 112u);
  // The literal is split after the length byte because a hex escape takes every hex digit that
  // follows: joined to "exactly", the "e" would become part of the escape. The same holds for
  // "abc" below, where the stored length 16 comes out as 15.
  EXPECT_EQ(par.substr(0, 16),
            "\x0F"
            "exactly15chars!");
  EXPECT_EQ(par.substr(16, 16),
            "\x0F"
            "abc" +
                std::string(12, static_cast<char>(testing::kFiller)));
  // The values are copied as stored, filler bytes and all.
  EXPECT_EQ(par.substr(64, 18), std::string(18, static_cast<char>(testing::kFiller)));
  EXPECT_EQ(par.substr(94, 6), std::string(6, static_cast<char>(testing::kFiller)));
  // Entries 2 and 3: empty names, 0.0 and 10.0.
  EXPECT_EQ(par.substr(32, 32), std::string(32, '\0'));
  EXPECT_EQ(par.substr(82, 12), std::string(12, '\0'));
  // The length 12 is given because the literal holds zero bytes, at which a plain C string would
  // end. In each six-byte real, exponent 84h (132) less 129 gives 3, and 20h in the top byte gives
  // 1.25, so 1.25 * 8 = 10.0.
  EXPECT_EQ(par.substr(100, 12), std::string("\x84\0\0\0\0\x20\x84\0\0\0\0\x20", 12));
}

TEST(TranslateModel, ReplacesAnExistingModelUnderItsOwnNames) {
  // Longer old files, one of them spelt in lower case: each is replaced in place, whole.
  ModelDirs dirs;
  WriteFileBytes(dirs.Source("M.MOD"), AsText(testing::SampleVamroIModel()));
  for (const char* name : {"m.mod", "M.VRD", "M.PAR"})
    WriteFileBytes(dirs.Target(name), std::string(5000, 'o'));
  ASSERT_EQ(Translate(dirs, "M.MOD"), -1);
  EXPECT_EQ(ReadFileBytes(dirs.Target("m.mod")), testing::SampleModFile());
  EXPECT_EQ(ReadFileBytes(dirs.Target("M.VRD")), testing::SampleVrdFile());
  EXPECT_EQ(ReadFileBytes(dirs.Target("M.PAR")), testing::SampleParFile());
  // Upper case sorts before lower case here, so "m.mod" comes last. Exactly three names also
  // proves that no second "M.MOD" appeared beside it.
  EXPECT_EQ(ListDir(dirs.library), (std::vector<std::string>{"M.PAR", "M.VRD", "m.mod"}));
}

TEST(TranslateModel, AFailureLeavesTheOldModelByteForByte) {
  // Whatever fails, the library holds afterwards exactly what it held before: the old model
  // (or none), no emptied file, no new file, no temporary file.
  const std::string sample = AsText(testing::SampleVamroIModel());
  // What is put in the translation's way. With kNone the fault lies in the source's own bytes,
  // which end too early.
  enum class Break { kNone, kSourceGone, kSourceUnreadable, kVrdIsADirectory, kParIsADirectory };
  const struct {
    const char* name;
    std::string source;
    Break broken;
    bool old_model;
    int error;
  } kCases[] = {
      {"one byte short", sample.substr(0, 2485), Break::kNone, true, kErrReadPastEnd},
      {"one byte short, no old model", sample.substr(0, 2485), Break::kNone, false,
       kErrReadPastEnd},
      {"empty source", "", Break::kNone, true, kErrReadPastEnd},
      {"source gone", "", Break::kSourceGone, true, kErrFileNotFound},
      {"source unreadable", sample, Break::kSourceUnreadable, true, kErrAccessDenied},
      {".VRD target a directory", sample, Break::kVrdIsADirectory, true, kErrAccessDenied},
      {".PAR target a directory, no old model", sample, Break::kParIsADirectory, false,
       kErrAccessDenied},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.broken == Break::kSourceUnreadable && ::geteuid() == 0) continue;  // root reads all
    ModelDirs dirs;
    // When the source is to be gone, nothing is written, and the open itself has to fail.
    if (c.broken != Break::kSourceGone) WriteFileBytes(dirs.Source("M.MOD"), c.source);
    if (c.broken == Break::kSourceUnreadable)
      std::filesystem::permissions(dirs.Source("M.MOD"), std::filesystem::perms::none);
    if (c.old_model) {
      WriteFileBytes(dirs.Target("M.MOD"), "old mod\r\n");
      WriteFileBytes(dirs.Target("M.PAR"), "old par");
    }
    // A directory holding a target's name cannot be replaced by a file, which makes the
    // translation fail although its source is complete.
    if (c.broken == Break::kVrdIsADirectory)
      std::filesystem::create_directory(dirs.Target("M.VRD"));
    if (c.broken == Break::kParIsADirectory)
      std::filesystem::create_directory(dirs.Target("M.PAR"));
    // Written apart from the other two old files because in the directory case M.VRD is already
    // taken by the directory.
    if (c.old_model && c.broken != Break::kVrdIsADirectory)
      WriteFileBytes(dirs.Target("M.VRD"), "old vrd\r\n");
    // Both snapshots are taken after the whole setup, so any difference later comes from the
    // translation.
    const std::vector<std::string> before = ListDir(dirs.library);
    const int descriptors = OpenDescriptors();

    std::string report;
    EXPECT_EQ(Translate(dirs, "M.MOD", &report), c.error);
    // The prefix is 14 characters long. An empty report gives an empty substring and fails the
    // comparison without throwing.
    EXPECT_EQ(report.substr(0, 14), "Runtime error ");
    EXPECT_EQ(OpenDescriptors(), descriptors);
    EXPECT_EQ(ListDir(dirs.library), before);
    if (c.old_model) {
      EXPECT_EQ(ReadFileBytes(dirs.Target("M.MOD")), "old mod\r\n");
      EXPECT_EQ(ReadFileBytes(dirs.Target("M.PAR")), "old par");
      if (c.broken != Break::kVrdIsADirectory) {
        EXPECT_EQ(ReadFileBytes(dirs.Target("M.VRD")), "old vrd\r\n");
      }
    }
    // A source that is gone or has no read permission cannot be read back for comparison.
    if (c.broken != Break::kSourceGone && c.broken != Break::kSourceUnreadable) {
      EXPECT_EQ(ReadFileBytes(dirs.Source("M.MOD")), c.source);
    }
  }
}

TEST(TranslateModel, ALinkedTargetIsReplacedAndWhatItNamesIsNotTouched) {
  // A symbolic link (also one left dangling) and a hard link to files outside the library:
  // the library gets its own new file, the outside file keeps its bytes.
  ModelDirs dirs;
  WriteFileBytes(dirs.Source("M.MOD"), AsText(testing::SampleVamroIModel()));
  WriteFileBytes(dirs.root.File("NOTES.TXT"), "my notes");
  WriteFileBytes(dirs.root.File("KEEP.PAR"), "kept");
  // A relative link is resolved from the directory that holds it, LIB, so "../NOTES.TXT" names the
  // file in root.
  ASSERT_EQ(::symlink("../NOTES.TXT", dirs.Target("M.MOD").c_str()), 0);
  ASSERT_EQ(::symlink("../GONE.TXT", dirs.Target("M.VRD").c_str()), 0);
  // Both names now share one file with a link count of 2, so writing into M.PAR in place would
  // change KEEP.PAR too.
  ASSERT_EQ(::link(dirs.root.File("KEEP.PAR").c_str(), dirs.Target("M.PAR").c_str()), 0);
  std::string report;
  ASSERT_EQ(Translate(dirs, "M.MOD", &report), -1) << report;
  ExpectSampleModel(dirs, "M");
  for (const char* name : {"M.MOD", "M.VRD", "M.PAR"}) {
    EXPECT_FALSE(std::filesystem::is_symlink(dirs.Target(name))) << name;
    // A count of 1 shows that the name was given a new file; for M.PAR, the old shared file would
    // still count 2.
    EXPECT_EQ(std::filesystem::hard_link_count(dirs.Target(name)), 1u) << name;
  }
  EXPECT_EQ(ReadFileBytes(dirs.root.File("NOTES.TXT")), "my notes");
  EXPECT_EQ(ReadFileBytes(dirs.root.File("KEEP.PAR")), "kept");
  // Writing through the dangling link would have created this file.
  EXPECT_FALSE(std::filesystem::exists(dirs.root.File("GONE.TXT")));
}

}  // namespace
}  // namespace vamro
