#include "models/model_translation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "models/model_fixture.h"
#include "platform/runtime.h"
#include "platform/terminal.h"
#include "support/program_runner.h"

namespace vamro {
namespace {

using testing::AsText;
using testing::FileExists;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

int OpenDescriptors() { return testing::OpenFileCount(); }

// A source directory and a library directory in one temporary directory.
struct ModelDirs {
  TempDir root;
  std::string source = root.File("SRC");
  std::string library = root.File("LIB");
  ModelDirs() {
    std::filesystem::create_directory(source);
    std::filesystem::create_directory(library);
  }
  std::string Source(const std::string& name) const { return source + "/" + name; }
  std::string Target(const std::string& name) const { return library + "/" + name; }
  std::string TargetBase(const std::string& model) const { return library + "/" + model; }
};

// Runs the translation of `model` from SRC into LIB; returns the exit code of a stop, or -1.
int Translate(const ModelDirs& dirs, const std::string& found, std::string* report) {
  ModelFiles files;
  VamroIModelRecord record;
  ParRecord par;
  const testing::StopSeen stop = testing::CatchStop([&] {
    bool proceed = true;
    PrepareModelFiles(files, dirs.Source(found), dirs.TargetBase(ModelNameOf(found)), proceed);
    TranslateModel(files, record, par);
  });
  if (report != nullptr) *report = stop.report;
  return stop.exit_code;
}

TEST(ModelNameOf, DropsTheLastExtensionOnly) {
  const struct {
    const char* found;
    const char* model;
  } kCases[] = {
      {"ABC.MOD", "ABC"}, {"abc.mod", "abc"}, {"my.model.MOD", "my.model"},
      {"A.B.C.MOD", "A.B.C"}, {"X.", "X"}, {"NODOT", "NODOT"},
  };
  for (const auto& c : kCases) EXPECT_EQ(ModelNameOf(c.found), c.model) << c.found;
}

TEST(TranslateModel, WritesTheThreeFilesByteForByte) {
  const VamroIModelBytes sample = testing::SampleVamroIModel();
  const struct {
    const char* name;
    std::string source;
  } kCases[] = {
      {"exactly one record", AsText(sample)},
      {"longer source: only the first record counts",
       AsText(sample) + AsText(testing::BlankVamroIModel()) + "trailing bytes"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ModelDirs dirs;
    WriteFileBytes(dirs.Source("SAMPLE.MOD"), c.source);
    const int before = OpenDescriptors();
    std::string report;
    EXPECT_EQ(Translate(dirs, "SAMPLE.MOD", &report), -1) << report;
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_EQ(ReadFileBytes(dirs.Target("SAMPLE.MOD")), testing::SampleModFile());
    EXPECT_EQ(ReadFileBytes(dirs.Target("SAMPLE.VRD")), testing::SampleVrdFile());
    EXPECT_EQ(ReadFileBytes(dirs.Target("SAMPLE.PAR")), testing::SampleParFile());
    EXPECT_EQ(ReadFileBytes(dirs.Source("SAMPLE.MOD")), c.source);
  }
}

TEST(TranslateModel, FullBlocksAndOverlongFields) {
  // Line 15 filled in both blocks, 80-character lines with trailing blanks, and length bytes
  // beyond the capacity: a line above 80 gives its first 80 characters, a name above 15 its
  // first 15; nothing behind a length is copied.
  VamroIModelBytes b = testing::BlankVamroIModel();
  const std::string line80 = "Begin" + std::string(70, ' ') + "End  ";
  testing::PutModLine(b, 1, line80);
  testing::PutModLine(b, 15, line80, 200);
  testing::PutVrdLine(b, 7, "seven", 81);
  testing::PutLenString(b, kEntry0NameOffset, "exactly15chars!");
  testing::PutLenString(b, kEntry1NameOffset, "abc", 16);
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
  ASSERT_EQ(par.size(), kParRecordSize);
  EXPECT_EQ(par.substr(0, 16), "\x0F" "exactly15chars!");
  EXPECT_EQ(par.substr(16, 16), "\x0F" "abc" + std::string(12, static_cast<char>(testing::kFiller)));
  // The values are copied as stored, filler bytes and all.
  EXPECT_EQ(par.substr(64, 18), std::string(18, static_cast<char>(testing::kFiller)));
  EXPECT_EQ(par.substr(94, 6), std::string(6, static_cast<char>(testing::kFiller)));
  // Entries 2 and 3: empty names, 0.0 and 10.0.
  EXPECT_EQ(par.substr(32, 32), std::string(32, '\0'));
  EXPECT_EQ(par.substr(82, 12), std::string(12, '\0'));
  EXPECT_EQ(par.substr(100, 12), std::string("\x84\0\0\0\0\x20\x84\0\0\0\0\x20", 12));
}

TEST(TranslateModel, AFailedReadStopsBeforeAnythingIsWritten) {
  const std::string sample = AsText(testing::SampleVamroIModel());
  const struct {
    const char* name;
    bool write_source;
    std::string source;
    int error;
    const char* report;
  } kCases[] = {
      {"one byte short", true, sample.substr(0, kVamroIModelSize - 1), kErrReadPastEnd,
       "Runtime error 100 at "},
      {"empty source", true, "", kErrReadPastEnd, "Runtime error 100 at "},
      {"source gone", false, "", kErrFileNotFound, "Runtime error 002 at "},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ModelDirs dirs;
    if (c.write_source) WriteFileBytes(dirs.Source("SHORT.MOD"), c.source);
    WriteFileBytes(dirs.Target("SHORT.MOD"), "old model");
    const int before = OpenDescriptors();
    std::string report;
    EXPECT_EQ(Translate(dirs, "SHORT.MOD", &report), c.error);
    EXPECT_EQ(report.substr(0, 21), c.report);
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_EQ(PendingIoResult(), 0);
    for (const char* target : {"SHORT.MOD", "SHORT.VRD", "SHORT.PAR"}) {
      EXPECT_TRUE(FileExists(dirs.Target(target))) << target;
      EXPECT_EQ(ReadFileBytes(dirs.Target(target)), "") << target;
    }
    if (c.write_source) {
      EXPECT_EQ(ReadFileBytes(dirs.Source("SHORT.MOD")), c.source);
    }
  }
}

TEST(PrepareModelFiles, ExistenceTestLeavesNothingOpenOrPending) {
  const struct {
    const char* name;
    std::vector<const char*> present;  // files in the library before the test
    bool proceed;                      // the outcome of the first call
  } kCases[] = {
      {"none", {}, true},
      {"only .PAR", {"M.PAR"}, false},
      {".MOD without .VRD", {"M.MOD", "M.PAR"}, false},
      {"only .VRD", {"M.VRD"}, false},
      {"all three", {"M.MOD", "M.VRD", "M.PAR"}, false},
      {"lower-case names", {"m.mod"}, false},
      {"another model only", {"N.MOD", "N.VRD", "N.PAR", "M"}, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ModelDirs dirs;
    WriteFileBytes(dirs.Source("M.MOD"), AsText(testing::SampleVamroIModel()));
    for (const char* name : c.present) WriteFileBytes(dirs.Target(name), "old");
    const int before = OpenDescriptors();
    {
      ModelFiles files;
      bool proceed = false;
      PrepareModelFiles(files, dirs.Source("M.MOD"), dirs.TargetBase("M"), proceed);
      EXPECT_EQ(proceed, c.proceed);
      EXPECT_EQ(PendingIoResult(), 0);
      // Open for the translation: all four; otherwise none.
      EXPECT_EQ(OpenDescriptors(), before + (c.proceed ? 4 : 0));
      EXPECT_EQ(files.Source.IsOpen(), c.proceed);
      EXPECT_EQ(files.Mod.IsOpen(), c.proceed);
      EXPECT_EQ(files.Vrd.IsOpen(), c.proceed);
      EXPECT_EQ(files.Par.IsOpen(), c.proceed);
    }
    EXPECT_EQ(OpenDescriptors(), before);
    for (const char* name : c.present) EXPECT_EQ(ReadFileBytes(dirs.Target(name)), "old") << name;
  }
}

TEST(PrepareModelFiles, ProceedOnEntryReplacesAnExistingModel) {
  ModelDirs dirs;
  WriteFileBytes(dirs.Source("M.MOD"), AsText(testing::SampleVamroIModel()));
  for (const char* name : {"M.MOD", "M.VRD", "M.PAR"})
    WriteFileBytes(dirs.Target(name), std::string(5000, 'o'));
  ModelFiles files;
  VamroIModelRecord record;
  ParRecord par;
  bool proceed = false;
  PrepareModelFiles(files, dirs.Source("M.MOD"), dirs.TargetBase("M"), proceed);
  ASSERT_FALSE(proceed);
  proceed = true;
  PrepareModelFiles(files, dirs.Source("M.MOD"), dirs.TargetBase("M"), proceed);
  TranslateModel(files, record, par);
  EXPECT_EQ(ReadFileBytes(dirs.Target("M.MOD")), testing::SampleModFile());
  EXPECT_EQ(ReadFileBytes(dirs.Target("M.VRD")), testing::SampleVrdFile());
  EXPECT_EQ(ReadFileBytes(dirs.Target("M.PAR")), testing::SampleParFile());
  EXPECT_EQ(testing::ListDir(dirs.library),
            (std::vector<std::string>{"M.MOD", "M.PAR", "M.VRD"}));
}

TEST(PrepareModelFiles, ManyTestedModelsDoNotUseUpDescriptors) {
  // More existence tests than a process may hold descriptors, then a translation.
  ModelDirs dirs;
  WriteFileBytes(dirs.Source("NEW.MOD"), AsText(testing::SampleVamroIModel()));
  WriteFileBytes(dirs.Target("OLD.MOD"), "old");
  WriteFileBytes(dirs.Target("OLD.VRD"), "old");
  WriteFileBytes(dirs.Target("OLD.PAR"), "old");
  const int before = OpenDescriptors();
  ModelFiles files;
  VamroIModelRecord record;
  ParRecord par;
  for (int i = 0; i < 2000; ++i) {
    bool proceed = false;
    PrepareModelFiles(files, dirs.Source("OLD.MOD"), dirs.TargetBase("OLD"), proceed);
    ASSERT_FALSE(proceed);
  }
  EXPECT_EQ(OpenDescriptors(), before);
  bool proceed = false;
  PrepareModelFiles(files, dirs.Source("NEW.MOD"), dirs.TargetBase("NEW"), proceed);
  ASSERT_TRUE(proceed);
  TranslateModel(files, record, par);
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_EQ(ReadFileBytes(dirs.Target("NEW.PAR")), testing::SampleParFile());
}

}  // namespace
}  // namespace vamro
