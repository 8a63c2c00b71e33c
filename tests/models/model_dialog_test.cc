// The model dialog run as a program: scripted keystrokes on standard input, the texts on
// standard output (no control sequences when redirected), the files in a temporary directory.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "models/model_fixture.h"
#include "support/program_runner.h"

namespace vamro::testing {
namespace {

// The key 2 is echoed, followed by two bare CRs and a CR LF. kHead is built from this string, so
// this definition has to stay above it: constants of one file are initialized in the order they
// are written.
const std::string kMenu = kMainMenuText + "2\r\r\r\n";
const std::string kHead = kMenu +
                          "Konvertering af modeller - Vamro(I) til VamroII."
                          "VamroI model(ler) : [uden efternavn] ";
const std::string kLibraryPrompt = "VamroII model-bibliotek : ";
// Two bare CRs and a CR LF, written once a library has been accepted and before the first model.
// What is typed on standard input is not echoed into redirected output, so no library name appears
// between the prompt and these bytes.
const std::string kLoopStart = "\r\r\r\n";
// Redirected output holds the single byte 0x91 for the letter that the terminal tests read from
// the screen as U+00E6.
const std::string kDone = "F\x91rdig.\r\n";

// The last CR LF is the line end that follows the answer; the answer itself is not echoed here. On
// a terminal the cursor waits just after the question mark and its blank, in column 24.
std::string Question(const std::string& model) {
  return "VamroII modellen '" + model + "' eksisterer i forvejen,\r\nskal den overskrives ? \r\n";
}

// After the bell and the message come as many blanks as the entry has bytes, which wipe the
// rejected entry from its field on a terminal. "PLAIN" is followed by five blanks, an empty entry
// by none.
std::string NotFound(const std::string& entry) {
  return "\a'" + entry + "' findes ikke." + std::string(entry.size(), ' ');
}

std::string IsSourceDir(const std::string& entry) {
  return "\a'" + entry + "' er VamroI-modellernes bibliotek." + std::string(entry.size(), ' ');
}

void MakeDir(const std::string& path) { std::filesystem::create_directories(path); }

// One whole source record. The tests write it as a source and compare the source with it
// afterwards, so a conversion that altered its input would show.
const std::string kSample = AsText(SampleVamroIModel());

// The three files of a converted sample model in `library`.
void ExpectSampleModel(const std::string& library, const std::string& model) {
  // The checks are non-fatal, so one wrong file does not hide the state of the other two. Extra
  // files in the library are not noticed here; tests that care about them list the directory as
  // well.
  SCOPED_TRACE(library + "/" + model);
  EXPECT_EQ(ReadFileBytes(library + "/" + model + ".MOD"), SampleModFile());
  EXPECT_EQ(ReadFileBytes(library + "/" + model + ".VRD"), SampleVrdFile());
  EXPECT_EQ(ReadFileBytes(library + "/" + model + ".PAR"), SampleParFile());
}

// The patterns cover a name without a match, a wildcard that meets just entries that do not count,
// a missing directory and a drive letter. All four end the same way, with exit code 0.
TEST(ModelDialog, NoMatchEndsWithoutAskingForTheLibrary) {
  const char* kPatterns[] = {"NONE", "*", "NOSUCHDIR/*", "X:*"};
  for (const char* pattern : kPatterns) {
    SCOPED_TRACE(pattern);
    TempDir dir;
    MakeDir(dir.File("DIR.MOD"));                      // a directory does not match
    WriteFileBytes(dir.File(".HIDDEN.MOD"), kSample);  // nor does a hidden file
    WriteFileBytes(dir.File("OTHER.TXT"), kSample);
    // The menu key takes no line end, so the pattern follows the 2 directly. The line "LIB" is
    // surplus input: if the program did ask for a library, the prompt would appear in the output
    // and the comparison would fail.
    const RunResult r = RunVamrokonv(dir.path(), "2" + std::string(pattern) + "\nLIB\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, kHead + "Ingen fil(er).\r\n");
    EXPECT_EQ(ListDir(dir.path()),
              (std::vector<std::string>{".HIDDEN.MOD", "DIR.MOD", "OTHER.TXT"}));
  }
}

TEST(ModelDialog, ConvertsAModelIntoAFreshLibraryWithoutAQuestion) {
  TempDir dir;
  WriteFileBytes(dir.File("SAMPLE.MOD"), kSample);
  MakeDir(dir.File("LIB"));
  const RunResult r = RunVamrokonv(dir.path(), "2SAMPLE\nLIB\n");
  EXPECT_EQ(r.exit_code, 0);
  // The closing text directly after the loop start proves that no question was put, since a
  // question would stand between them.
  EXPECT_EQ(r.out, kHead + kLibraryPrompt + kLoopStart + kDone);
  ExpectSampleModel(dir.File("LIB"), "SAMPLE");
  EXPECT_EQ(ReadFileBytes(dir.File("SAMPLE.MOD")), kSample);
  EXPECT_EQ(ListDir(dir.path()), (std::vector<std::string>{"LIB", "SAMPLE.MOD"}));
}

// Each case links one library entry of M1 to M1's own source. M1 must be refused with a message
// and M2 still converted, so a refusal skips one model and does not end the run.
TEST(ModelDialog, ATargetThatIsTheSourceItselfIsNeverCreated) {
  // A library entry linked to the source: creating it would empty the VamroI model.
  static const struct {
    const char* name;
    bool hard;
    const char* target;
  } kLinks[] = {{"hard link .MOD", true, "LIB/M1.MOD"},
                {"symbolic link, lower case", false, "LIB/m1.mod"},
                {"hard link .PAR", true, "LIB/M1.PAR"}};
  for (const auto& c : kLinks) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFileBytes(dir.File("M1.MOD"), kSample);
    WriteFileBytes(dir.File("M2.MOD"), kSample);
    MakeDir(dir.File("LIB"));
    if (c.hard) {
      ASSERT_EQ(::link(dir.File("M1.MOD").c_str(), dir.File(c.target).c_str()), 0);
    } else {
      // A symbolic link's relative target is resolved from the directory that holds the link. From
      // LIB, the source is therefore "../M1.MOD".
      ASSERT_EQ(::symlink("../M1.MOD", dir.File(c.target).c_str()), 0);
    }
    // The "j" is there in case the program asks about M1. A question would then be answered with
    // yes, and both the output and the source comparison below would show it.
    const RunResult r = RunVamrokonv(dir.path(), "2M*\nLIB\nj\n");
    EXPECT_EQ(r.exit_code, 0);
    // The literal is split after \x86 because a hex escape takes every hex digit that follows:
    // unsplit, the "de" of the next word would become part of the escape.
    EXPECT_EQ(r.out, kHead + kLibraryPrompt + kLoopStart +
                         "Filen 'M1.MOD' er b\x86"
                         "de inddata og uddata.\r\n" +
                         kDone);
    EXPECT_EQ(ReadFileBytes(dir.File("M1.MOD")), kSample);
    ExpectSampleModel(dir.File("LIB"), "M2");
  }
}

// The first character alone decides, in either case: "Jxyz" overwrites, while " J" does not
// because its first character is a blank. An empty answer counts as no.
TEST(ModelDialog, OverwriteAnswers) {
  const struct {
    const char* answer;
    bool overwrite;
  } kCases[] = {
      {"J", true},  {"j", true}, {"ja", true},  {"Jxyz", true}, {"N", false},
      {"n", false}, {"", false}, {" J", false}, {"x", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string("answer '") + c.answer + "'");
    TempDir dir;
    WriteFileBytes(dir.File("SAMPLE.MOD"), kSample);
    MakeDir(dir.File("LIB"));
    WriteFileBytes(dir.File("LIB/SAMPLE.MOD"), "old mod\r\n");  // no .VRD: the model exists
    WriteFileBytes(dir.File("LIB/SAMPLE.PAR"), "old par");
    const RunResult r = RunVamrokonv(dir.path(), "2SAMPLE\nLIB\n" + std::string(c.answer) + "\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, kHead + kLibraryPrompt + kLoopStart + Question("SAMPLE") + kDone);
    if (c.overwrite) {
      ExpectSampleModel(dir.File("LIB"), "SAMPLE");
    } else {
      // After a no, the model stays as it was found, incomplete: the two old files keep their
      // bytes and the absent .VRD is not added.
      EXPECT_EQ(ReadFileBytes(dir.File("LIB/SAMPLE.MOD")), "old mod\r\n");
      EXPECT_EQ(ReadFileBytes(dir.File("LIB/SAMPLE.PAR")), "old par");
      EXPECT_FALSE(FileExists(dir.File("LIB/SAMPLE.VRD")));
    }
  }
}

TEST(ModelDialog, SeveralMatchesInNameOrderEachWithItsOwnQuestion) {
  TempDir dir;
  // Different sources, so that a mix-up of models shows in the targets.
  VamroIBytes b = BlankVamroIModel();
  for (const char* name : {"C.MOD", "A.MOD", "b.mod", "my.model.MOD", "D.MOD"}) {
    // The same record is reused with its first line set to the file's own name, so each converted
    // .MOD can be traced back to its source.
    PutModLine(b, 1, name);
    WriteFileBytes(dir.File(name), AsText(b));
  }
  WriteFileBytes(dir.File("A.TXT"), kSample);
  MakeDir(dir.File("LIB"));
  WriteFileBytes(dir.File("LIB/C.VRD"), "old C");
  WriteFileBytes(dir.File("LIB/d.par"), "old D");
  const RunResult r = RunVamrokonv(dir.path(), "2*\nLIB\nja\nnej\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, kHead + kLibraryPrompt + kLoopStart + Question("C") + Question("D") + kDone);
  const struct {
    const char* model;
    const char* mod;
  } kConverted[] = {{"A", "A.MOD"}, {"b", "b.mod"}, {"C", "C.MOD"}, {"my.model", "my.model.MOD"}};
  // The target takes its stem from the source name with the case kept, and its extension in
  // capitals: b.mod gives b.MOD. Just the last extension is dropped, so my.model.MOD keeps the
  // stem my.model.
  for (const auto& m : kConverted) {
    SCOPED_TRACE(m.model);
    EXPECT_EQ(ReadFileBytes(dir.File("LIB/") + m.model + ".MOD"), std::string(m.mod) + "\r\n\r\n");
    EXPECT_EQ(ReadFileBytes(dir.File("LIB/") + m.model + ".VRD"), "\r\n");
    EXPECT_EQ(ReadFileBytes(dir.File("LIB/") + m.model + ".PAR").size(), 112u);
  }
  EXPECT_EQ(ReadFileBytes(dir.File("LIB/d.par")), "old D");
  // D has no .MOD or .VRD here, so the no left nothing behind. The expected order is by byte
  // value, which puts the capital C before the small b.
  EXPECT_EQ(ListDir(dir.File("LIB")),
            (std::vector<std::string>{"A.MOD", "A.PAR", "A.VRD", "C.MOD", "C.PAR", "C.VRD", "b.MOD",
                                      "b.PAR", "b.VRD", "d.par", "my.model.MOD", "my.model.PAR",
                                      "my.model.VRD"}));
}

// A missing directory, a plain file and a drive path all get the same message, and the prompt
// returns after each. The pattern is not asked for again, and the model found earlier is converted
// once LIB is accepted.
TEST(ModelDialog, ARejectedLibraryIsAskedForAgain) {
  TempDir dir;
  WriteFileBytes(dir.File("SAMPLE.MOD"), kSample);
  MakeDir(dir.File("LIB"));
  WriteFileBytes(dir.File("PLAIN"), "a file, not a directory");
  const RunResult r = RunVamrokonv(dir.path(), "2SAMPLE\nNO SUCH DIR\nPLAIN\nX:\\LIB\nLIB\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, kHead + kLibraryPrompt + NotFound("NO SUCH DIR") + kLibraryPrompt +
                       NotFound("PLAIN") + kLibraryPrompt + NotFound("X:\\LIB") + kLibraryPrompt +
                       kLoopStart + kDone);
  ExpectSampleModel(dir.File("LIB"), "SAMPLE");
}

TEST(ModelDialog, TheSourceDirectoryIsRefusedAsLibrary) {
  TempDir dir;
  const std::string base = std::filesystem::path(dir.path()).filename().string();
  // All seven entries name the source directory by different spellings, so comparing the typed
  // text with a path would not be enough. The empty entry stands for the current directory, and
  // the message repeats the entry as it was typed.
  const std::string kEntries[] = {"", ".", "./", ".\\", dir.path(), "../" + base, "LIB/.."};
  for (const std::string& entry : kEntries) {
    SCOPED_TRACE("entry '" + entry + "'");
    WriteFileBytes(dir.File("SAMPLE.MOD"), kSample);
    MakeDir(dir.File("LIB"));
    const RunResult r = RunVamrokonv(dir.path(), "2SAMPLE\n" + entry + "\nLIB\nj\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out,
              kHead + kLibraryPrompt + IsSourceDir(entry) + kLibraryPrompt + kLoopStart + kDone);
    EXPECT_EQ(ReadFileBytes(dir.File("SAMPLE.MOD")), kSample);
    EXPECT_FALSE(FileExists(dir.File("SAMPLE.VRD")));
    ExpectSampleModel(dir.File("LIB"), "SAMPLE");
    // Each round needs a library without SAMPLE in it. Files left from the round before would
    // bring up the overwrite question and change the expected output.
    std::filesystem::remove_all(dir.File("LIB"));
  }
}

TEST(ModelDialog, APatternWithADirectoryReadsTheSourcesFromThere) {
  // After the refused entry "SRC" the next entry is taken from the start directory again.
  TempDir dir;
  MakeDir(dir.File("SRC"));
  MakeDir(dir.File("LIB"));
  WriteFileBytes(dir.File("SRC/SAMPLE.MOD"), kSample);
  // A decoy with the same name in the start directory. It is too short to be a model record, so
  // reading it in place of SRC/SAMPLE.MOD would stop the run with an error.
  WriteFileBytes(dir.File("SAMPLE.MOD"), "not this one");
  // If the second entry were looked up from SRC, LIB would not be found there and another message
  // and prompt would appear.
  const RunResult r = RunVamrokonv(dir.path(), "2SRC/S*\nSRC\nLIB\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out,
            kHead + kLibraryPrompt + IsSourceDir("SRC") + kLibraryPrompt + kLoopStart + kDone);
  ExpectSampleModel(dir.File("LIB"), "SAMPLE");
  EXPECT_EQ(ListDir(dir.File("SRC")), std::vector<std::string>{"SAMPLE.MOD"});

  // The current directory is then a library like any other: an empty entry names it.
  TempDir other;
  MakeDir(other.File("old"));
  WriteFileBytes(other.File("old/Sample.mod"), kSample);
  // The pattern uses a backslash and the wrong case in both parts, yet finds old/Sample.mod. The
  // second line end is the empty library entry, accepted here because the sources lie in another
  // directory.
  const RunResult r2 = RunVamrokonv(other.path(), "2OLD\\s*\n\n");
  EXPECT_EQ(r2.exit_code, 0);
  EXPECT_EQ(r2.out, kHead + kLibraryPrompt + kLoopStart + kDone);
  ExpectSampleModel(other.path(), "Sample");
}

// Both kinds of slash, a trailing slash, other letter case, a detour through SUB and an absolute
// path must all lead to LIB. SUB is created because the two detours pass through it.
TEST(ModelDialog, LibraryEntriesReachTheSameDirectory) {
  TempDir dir;
  const std::string kEntries[] = {"LIB",
                                  "LIB/",
                                  "LIB\\",
                                  "lib",
                                  "./LIB",
                                  "SUB/../LIB",
                                  "SUB\\..\\Lib\\",
                                  dir.File("LIB"),
                                  dir.File("LIB") + "/"};
  for (const std::string& entry : kEntries) {
    SCOPED_TRACE("entry '" + entry + "'");
    WriteFileBytes(dir.File("SAMPLE.MOD"), kSample);
    MakeDir(dir.File("LIB"));
    MakeDir(dir.File("SUB"));
    const RunResult r = RunVamrokonv(dir.path(), "2SAMPLE\n" + entry + "\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, kHead + kLibraryPrompt + kLoopStart + kDone);
    ExpectSampleModel(dir.File("LIB"), "SAMPLE");
    std::filesystem::remove_all(dir.File("LIB"));
  }
}

// The first run writes to a separate temporary directory. The second goes up two levels from
// WORK/MODELS, which is the root of the tree, so the two runs fill different libraries and neither
// meets an existing model.
TEST(ModelDialog, ALibraryOutsideTheStartDirectory) {
  // A library reached by an absolute path, and the root of a nested tree reached upwards.
  TempDir dir, library;
  MakeDir(dir.File("WORK/MODELS"));
  WriteFileBytes(dir.File("WORK/MODELS/SAMPLE.MOD"), kSample);
  const RunResult r = RunVamrokonv(dir.File("WORK/MODELS"), "2SAMPLE\n" + library.path() + "\n");
  EXPECT_EQ(r.exit_code, 0);
  ExpectSampleModel(library.path(), "SAMPLE");
  const RunResult r2 = RunVamrokonv(dir.File("WORK/MODELS"), "2SAMPLE\n../..\n");
  EXPECT_EQ(r2.exit_code, 0);
  ExpectSampleModel(dir.path(), "SAMPLE");
}

TEST(ModelDialog, LongPatternsAndLibraryPathsAreUsedWhole) {
  // Paths far beyond the 79 characters of a DOS name: the search and every file name use
  // the whole path, so nothing lands beside the intended directory.
  TempDir dir;
  // The directory part is 60 + 1 + 60 = 121 characters, so a cut at 79 would fall inside the
  // second name and lead to a directory that does not exist. Each single name stays below the
  // usual file system limit of 255.
  const std::string source = std::string(60, 's') + "/" + std::string(60, 'S');
  const std::string library = dir.File(std::string(90, 'L') + "/" + std::string(90, 'l'));
  MakeDir(dir.File(source));
  MakeDir(library);
  WriteFileBytes(dir.File(source + "/LONGNAMEDMODEL.MOD"), kSample);
  const RunResult r = RunVamrokonv(dir.path(), "2" + source + "/LONG*\n" + library + "\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, kHead + kLibraryPrompt + kLoopStart + kDone);
  ExpectSampleModel(library, "LONGNAMEDMODEL");
  EXPECT_EQ(ListDir(library).size(), 3u);
}

// A source must hold at least one full record. Surplus bytes are ignored; one missing byte gives
// the same read error, 100, as an empty file.
TEST(ModelDialog, SourceLengths) {
  const struct {
    const char* name;
    std::string source;
    int exit_code;
  } kCases[] = {
      {"long: only the first record counts", kSample + "trailing bytes of no meaning", 0},
      {"short by one byte", kSample.substr(0, kSample.size() - 1), 100},
      {"empty", "", 100},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFileBytes(dir.File("SAMPLE.MOD"), c.source);
    MakeDir(dir.File("LIB"));
    const RunResult r = RunVamrokonv(dir.path(), "2SAMPLE\nLIB\n");
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(ReadFileBytes(dir.File("SAMPLE.MOD")), c.source);
    if (c.exit_code == 0) {
      EXPECT_EQ(r.out, kHead + kLibraryPrompt + kLoopStart + kDone);
      ExpectSampleModel(dir.File("LIB"), "SAMPLE");
      continue;
    }
    const std::string start = kHead + kLibraryPrompt + kLoopStart + "Runtime error 100 at ";
    // This check is fatal because the ones after it take pieces of the output by position and make
    // sense just when the report is there. The address in the report is not fixed, so its length
    // and its ending are compared instead of its digits.
    ASSERT_EQ(r.out.substr(0, start.size()), start);
    EXPECT_EQ(r.out.size(), start.size() + 12);  // "MMMM:LLLL." and CR LF
    EXPECT_EQ(r.out.substr(r.out.size() - 3), ".\r\n");
    // The source is read before any target is made: no empty model is left behind.
    EXPECT_TRUE(ListDir(dir.File("LIB")).empty());
  }
}

TEST(ModelDialog, AStopLeavesTheModelsBeforeItConverted) {
  TempDir dir;
  WriteFileBytes(dir.File("A.MOD"), kSample);
  WriteFileBytes(dir.File("B.MOD"), "short");
  WriteFileBytes(dir.File("C.MOD"), kSample);
  MakeDir(dir.File("LIB"));
  // The pattern ? matches names of one character, here A, B and C. A is finished before the short
  // B stops the run with 100, and C is not reached.
  const RunResult r = RunVamrokonv(dir.path(), "2?\nLIB\n");
  EXPECT_EQ(r.exit_code, 100);
  ExpectSampleModel(dir.File("LIB"), "A");
  EXPECT_EQ(ListDir(dir.File("LIB")), (std::vector<std::string>{"A.MOD", "A.PAR", "A.VRD"}));
}

TEST(ModelDialog, ATargetThatCannotBeCreatedStopsBeforeAnyTargetIsTouched) {
  TempDir dir;
  WriteFileBytes(dir.File("SAMPLE.MOD"), kSample);
  // A directory stands where the .VRD file would go, so that target cannot be created. The old
  // .MOD makes the model exist, so the question comes first and the run fails after the yes.
  MakeDir(dir.File("LIB/SAMPLE.VRD"));
  WriteFileBytes(dir.File("LIB/SAMPLE.MOD"), "old mod");
  const RunResult r = RunVamrokonv(dir.path(), "2SAMPLE\nLIB\nj\n");
  EXPECT_EQ(r.exit_code, 5);
  const std::string start =
      kHead + kLibraryPrompt + kLoopStart + Question("SAMPLE") + "Runtime error 005 at ";
  EXPECT_EQ(r.out.substr(0, start.size()), start);
  EXPECT_EQ(ReadFileBytes(dir.File("LIB/SAMPLE.MOD")), "old mod");
  EXPECT_EQ(ListDir(dir.File("LIB")), (std::vector<std::string>{"SAMPLE.MOD", "SAMPLE.VRD"}));
  EXPECT_EQ(ReadFileBytes(dir.File("SAMPLE.MOD")), kSample);
}

TEST(ModelDialog, ALibraryLinkToAnotherSourceIsRefused) {
  // LIB/A.PAR links to B.MOD, a source of the same run: translating A would write A's .PAR
  // record into B.MOD. A is refused as a source of its own would be; B is translated.
  TempDir dir;
  VamroIBytes a = BlankVamroIModel();
  PutModLine(a, 1, "model A");
  WriteFileBytes(dir.File("A.MOD"), AsText(a));
  WriteFileBytes(dir.File("B.MOD"), kSample);
  MakeDir(dir.File("LIB"));
  ASSERT_EQ(::symlink("../B.MOD", dir.File("LIB/A.PAR").c_str()), 0);
  // Neither "j" is needed. A is refused before its existing A.PAR can raise a question, and B has
  // no files in the library yet. The message names the source that would have been hit, B.MOD, not
  // the model being converted.
  const RunResult r = RunVamrokonv(dir.path(), "2*\nLIB\nj\nj\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, kHead + kLibraryPrompt + kLoopStart +
                       "Filen 'B.MOD' er b\x86"
                       "de inddata og uddata.\r\n" +
                       kDone);
  EXPECT_EQ(ReadFileBytes(dir.File("B.MOD")), kSample);
  EXPECT_EQ(ReadFileBytes(dir.File("A.MOD")), AsText(a));
  ExpectSampleModel(dir.File("LIB"), "B");
  // The refusal leaves the link itself in place, which is why A.PAR still appears in the listing
  // below while A has no other files there.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("LIB/A.PAR")));
  EXPECT_EQ(ListDir(dir.File("LIB")),
            (std::vector<std::string>{"A.PAR", "B.MOD", "B.PAR", "B.VRD"}));
}

TEST(ModelDialog, ALibraryLinkToAFileOutsideIsReplacedNotWrittenThrough) {
  // The link makes the model exist, so the question comes; the answer replaces the link by
  // the new file and leaves the file it named as it was.
  TempDir dir;
  WriteFileBytes(dir.File("SAMPLE.MOD"), kSample);
  WriteFileBytes(dir.File("NOTES.TXT"), "my notes");
  MakeDir(dir.File("LIB"));
  // The link has the name of a target but points at a file that is not a source of this run, so it
  // is treated as an existing model and not refused.
  ASSERT_EQ(::symlink("../NOTES.TXT", dir.File("LIB/SAMPLE.MOD").c_str()), 0);
  const RunResult r = RunVamrokonv(dir.path(), "2SAMPLE\nLIB\nj\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, kHead + kLibraryPrompt + kLoopStart + Question("SAMPLE") + kDone);
  EXPECT_EQ(ReadFileBytes(dir.File("NOTES.TXT")), "my notes");
  EXPECT_FALSE(std::filesystem::is_symlink(dir.File("LIB/SAMPLE.MOD")));
  ExpectSampleModel(dir.File("LIB"), "SAMPLE");
}

TEST(ModelDialog, AFailedReplacementKeepsTheOldModel) {
  // The stop keeps its error number; the old model survives byte for byte, so the next run
  // asks about it again and it is still whole.
  const bool root = ::geteuid() == 0;  // permissions do not bind root
  // Each case spoils one file after the old model is in place, then expects its own error number.
  // The first source is cut to 2485 bytes, one short of a record. The read-only .VRD matters
  // because replacing a directory entry on POSIX needs no write permission on the old file; error
  // 5 shows that its permission counts all the same.
  const struct {
    const char* name;
    std::function<void(const TempDir&)> spoil;
    int exit_code;
    bool needs_permissions;
  } kCases[] = {
      {"short source",
       [](const TempDir& d) { WriteFileBytes(d.File("SAMPLE.MOD"), kSample.substr(0, 2485)); }, 100,
       false},
      {"empty source", [](const TempDir& d) { WriteFileBytes(d.File("SAMPLE.MOD"), ""); }, 100,
       false},
      {"unreadable source", [](const TempDir& d) { ::chmod(d.File("SAMPLE.MOD").c_str(), 0); }, 5,
       true},
      {"read-only .VRD", [](const TempDir& d) { ::chmod(d.File("LIB/SAMPLE.VRD").c_str(), 0444); },
       5, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The round is skipped and not the whole test, so the cases that do not depend on permissions
    // still run as root.
    if (c.needs_permissions && root) continue;
    TempDir dir;
    WriteFileBytes(dir.File("SAMPLE.MOD"), kSample);
    MakeDir(dir.File("LIB"));
    const std::string kOld[][2] = {
        {"SAMPLE.MOD", "old mod\r\n"}, {"SAMPLE.VRD", "old vrd\r\n"}, {"SAMPLE.PAR", "old par"}};
    for (const auto& f : kOld) WriteFileBytes(dir.File("LIB/") + f[0], f[1]);
    // The spoiling has to come after the files are written, since a file already made read-only
    // could not be written by an ordinary user.
    c.spoil(dir);
    const RunResult r = RunVamrokonv(dir.path(), "2SAMPLE\nLIB\nj\n");
    EXPECT_EQ(r.exit_code, c.exit_code);
    char report[32];
    std::snprintf(report, sizeof report, "Runtime error %03d at ", c.exit_code);
    const std::string start = kHead + kLibraryPrompt + kLoopStart + Question("SAMPLE") + report;
    EXPECT_EQ(r.out.substr(0, start.size()), start);
    // The source is still spoiled in this second run. Exit code 0 after the answer "n" therefore
    // also shows that a declined model is passed over without its source stopping the run.
    const RunResult again = RunVamrokonv(dir.path(), "2SAMPLE\nLIB\nn\n");
    EXPECT_EQ(again.exit_code, 0);
    EXPECT_EQ(again.out, kHead + kLibraryPrompt + kLoopStart + Question("SAMPLE") + kDone);
    EXPECT_EQ(ListDir(dir.File("LIB")),
              (std::vector<std::string>{"SAMPLE.MOD", "SAMPLE.PAR", "SAMPLE.VRD"}));
    for (const auto& f : kOld) EXPECT_EQ(ReadFileBytes(dir.File("LIB/") + f[0]), f[1]) << f[0];
  }
}

TEST(ModelDialog, AnUnwritableLibraryStopsWithTheOpenError) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  TempDir dir;
  WriteFileBytes(dir.File("SAMPLE.MOD"), kSample);
  MakeDir(dir.File("LIB"));
  ::chmod(dir.File("LIB").c_str(), 0555);
  // The library is empty, so no question comes and the first failure is that of creating a target.
  // The directory is read-only for this run alone; its permissions are restored before the results
  // are looked at.
  const RunResult r = RunVamrokonv(dir.path(), "2SAMPLE\nLIB\n");
  ::chmod(dir.File("LIB").c_str(), 0755);
  EXPECT_EQ(r.exit_code, 5);
  const std::string start = kHead + kLibraryPrompt + kLoopStart + "Runtime error 005 at ";
  EXPECT_EQ(r.out.substr(0, start.size()), start);
  EXPECT_TRUE(ListDir(dir.File("LIB")).empty());
}

TEST(ModelDialog, EndOfInputWhileAskingStopsWithBreakCode) {
  TempDir dir;
  WriteFileBytes(dir.File("SAMPLE.MOD"), kSample);
  MakeDir(dir.File("LIB"));
  WriteFileBytes(dir.File("LIB/SAMPLE.PAR"), "old");
  // The input ends in the pattern entry, at the library prompt and at the overwrite question. The
  // old .PAR is what makes the third case reach the question. A missing answer must not count as
  // yes, so one directory can serve all three cases.
  const struct { const char* input; } kCases[] = {{"2SAMPLE"}, {"2SAMPLE\n"}, {"2SAMPLE\nLIB\n"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    const RunResult r = RunVamrokonv(dir.path(), c.input);
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(ReadFileBytes(dir.File("LIB/SAMPLE.PAR")), "old");
  }
}

// Reads what the program writes behind a text already seen: a message is followed by the
// blanking of the entry and the prompt, which leave no new text to wait for; all of it is
// written once the program waits for the next line.
void Settle(PtySession& pty) { ASSERT_TRUE(pty.WaitUntilIdle()) << pty.screen().Dump(); }

TEST(ModelDialogTerminal, TextsAtTheirPositions) {
  if (ProgramRunsUnderWine())
    GTEST_SKIP()
        << "Wine's console draws neither the bell nor overwritten blanks as a terminal does";
  TempDir dir;
  WriteFileBytes(dir.File("SAMPLE.MOD"), kSample);
  MakeDir(dir.File("LIB"));
  WriteFileBytes(dir.File("LIB/SAMPLE.VRD"), "old");
  PtySession pty(dir.path());
  ASSERT_TRUE(pty.WaitForText("Tast nr :")) << pty.screen().Dump();
  pty.Send("2");
  ASSERT_TRUE(pty.WaitForText("[uden efternavn]")) << pty.screen().Dump();
  // The reference follows the live screen, so the checks after later keystrokes see the new
  // contents without fetching it again.
  const Screen& s = pty.screen();
  EXPECT_EQ(s.Line(5), "    Konvertering af modeller - Vamro(I) til VamroII.");
  EXPECT_EQ(s.Line(9), "   VamroI model(ler) : [uden efternavn]");
  // The prompt takes 3 + 37 = 40 columns including its closing blank, which puts the cursor in
  // column 41. Columns and lines are counted from 1.
  EXPECT_EQ(s.CursorColumn(), 41);
  EXPECT_EQ(s.CursorLine(), 9);

  pty.Send("SAMPLE\r");
  ASSERT_TRUE(pty.WaitForText("model-bibliotek")) << s.Dump();
  EXPECT_EQ(s.Line(15), "   VamroII model-bibliotek :");
  EXPECT_EQ(s.CursorColumn(), 30);

  pty.Send("NOSUCHDIR1\r");  // ten characters
  ASSERT_TRUE(pty.WaitForText("findes ikke.")) << s.Dump();
  // A fatal failure inside the helper leaves just the helper; the checks below it would still run.
  Settle(pty);
  EXPECT_EQ(s.Line(17), "   'NOSUCHDIR1' findes ikke.");
  EXPECT_EQ(s.Bells(), 1);
  // The ten blanks have wiped the ten characters of the rejected entry, and the cursor is back
  // where the next entry starts.
  EXPECT_EQ(s.At(30, 15, 10), std::string(10, ' '));
  EXPECT_EQ(s.Line(15), "   VamroII model-bibliotek :");
  EXPECT_EQ(s.CursorColumn(), 30);
  EXPECT_EQ(s.CursorLine(), 15);

  pty.Send(".\r");
  ASSERT_TRUE(pty.WaitForText("modellernes bibliotek.")) << s.Dump();
  Settle(pty);
  // The second message is 36 characters long and covers all 25 of the first, so no rest of the old
  // text can show behind it.
  EXPECT_EQ(s.Line(17), "   '.' er VamroI-modellernes bibliotek.");
  EXPECT_EQ(s.Bells(), 2);
  EXPECT_EQ(s.Line(15), "   VamroII model-bibliotek :");
  EXPECT_EQ(s.CursorColumn(), 30);

  pty.Send("LIB\r");
  ASSERT_TRUE(pty.WaitForText("overskrives ?")) << s.Dump();
  Settle(pty);
  // The questions follow from the cursor: the entry's line end, then the two CRs and a line end.
  EXPECT_EQ(s.Line(15), "   VamroII model-bibliotek : LIB");
  // The question starts in column 1, without the three-blank indent of the dialog, and its 48
  // characters cover the message that stood on this line up to column 39.
  EXPECT_EQ(s.Line(17), "VamroII modellen 'SAMPLE' eksisterer i forvejen,");
  EXPECT_EQ(s.Line(18), "skal den overskrives ?");
  EXPECT_EQ(s.CursorColumn(), 24);
  EXPECT_EQ(s.CursorLine(), 18);

  pty.Send("j\r");
  EXPECT_EQ(pty.WaitForExit(), 0) << s.Dump();
  // The screen is cleared before the closing text, so the dialog's texts are gone and nothing else
  // remains on the 25 lines.
  EXPECT_EQ(s.Line(1), "F\u00e6rdig.");
  for (int line = 2; line <= 25; ++line) EXPECT_EQ(s.Line(line), "") << line;
  EXPECT_EQ(pty.ModeNow(), pty.ModeAtStart());
  ExpectSampleModel(dir.File("LIB"), "SAMPLE");
}

TEST(ModelDialogTerminal, ABreakDuringALongConversionEndsTheProgram) {
  if (ProgramRunsUnderWine()) GTEST_SKIP() << "POSIX signals reach Wine, not the Windows program";
  // A few thousand models; the break comes once the first models are in the library. The
  // program ends with the break code soon after, between two models: every model in the
  // library is whole, and no temporary file is left.
  constexpr int kModels = 4000;
  TempDir dir;
  for (int i = 0; i < kModels; ++i)
    WriteFileBytes(dir.File("M" + std::to_string(10000 + i) + ".MOD"), kSample);
  const struct {
    const char* name;
    std::function<void(PtySession&)> send;
  } kBreaks[] = {
      {"SIGTERM", [](PtySession& p) { ::kill(p.pid(), SIGTERM); }},
      {"SIGHUP", [](PtySession& p) { ::kill(p.pid(), SIGHUP); }},
      {"Ctrl-C", [](PtySession& p) { p.Send("\x03"); }},
  };
  for (const auto& b : kBreaks) {
    SCOPED_TRACE(b.name);
    // The sources are shared by all three breaks because a conversion does not change them. The
    // library is emptied so that no question interrupts the run and the count starts from nothing.
    std::filesystem::remove_all(dir.File("LIB"));
    MakeDir(dir.File("LIB"));
    PtySession pty(dir.path());
    ASSERT_TRUE(pty.WaitForText("Tast nr :")) << pty.screen().Dump();
    pty.Send("2");
    ASSERT_TRUE(pty.WaitForText("[uden efternavn]")) << pty.screen().Dump();
    pty.Send("*\r");
    ASSERT_TRUE(pty.WaitForText("model-bibliotek")) << pty.screen().Dump();
    pty.Send("LIB\r");
    // The wait ends when three files are there, the size of one model. The limit of 60 seconds
    // keeps a program that converts nothing from holding the test forever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ListDir(dir.File("LIB")).size() < 3 && std::chrono::steady_clock::now() < deadline)
      ::usleep(500);
    b.send(pty);
    // Ended by the break, not by the end of the list: the library lacks models (below).
    EXPECT_EQ(pty.WaitForExit(), 255) << pty.screen().Dump();
    const std::vector<std::string> library = ListDir(dir.File("LIB"));
    // A complete run would give 3 * 4000 = 12000 files, so fewer means that the break cut the list
    // short. A count divisible by three agrees with no model being left in part.
    EXPECT_LT(library.size(), 3u * kModels);
    EXPECT_EQ(library.size() % 3, 0u);
    // The listing includes hidden names, so a temporary file starting with a dot would be seen
    // here.
    for (const std::string& name : library) EXPECT_NE(name[0], '.') << name;
    if (!library.empty()) {
      // The last name in the listing belongs to the model converted closest to the break, the one
      // most likely to be incomplete. Its extension is cut off to get the stem.
      ExpectSampleModel(dir.File("LIB"), library.back().substr(0, library.back().rfind('.')));
    }
    // The dialog is still on the screen, and the closing text is not. The break therefore ends the
    // program without the clearing that comes with a normal end.
    EXPECT_NE(pty.screen().Dump().find("VamroII model-bibliotek : LIB"), std::string::npos);
    EXPECT_EQ(pty.screen().Dump().find("F\u00e6rdig."), std::string::npos);
  }
}

TEST(ModelDialogTerminal, NoMatchIsReportedOnLine13WithoutAWait) {
  TempDir dir;
  PtySession pty(dir.path());
  ASSERT_TRUE(pty.WaitForText("Tast nr :")) << pty.screen().Dump();
  pty.Send("2");
  ASSERT_TRUE(pty.WaitForText("[uden efternavn]")) << pty.screen().Dump();
  pty.Send("NONE\r");
  EXPECT_EQ(pty.WaitForExit(), 0) << pty.screen().Dump();
  const Screen& s = pty.screen();
  EXPECT_EQ(s.Line(13), "   Ingen fil(er).");
  EXPECT_EQ(s.CursorColumn(), 1);
  EXPECT_EQ(s.CursorLine(), 14);
  EXPECT_EQ(s.Line(15), "");
  EXPECT_EQ(pty.ModeNow(), pty.ModeAtStart());
}

TEST(ModelDialogTerminal, AFailedReturnToTheStartDirectoryStopsBeforeAnyModel) {
  if (ProgramRunsUnderWine())
    GTEST_SKIP() << "Windows holds the current directory: it cannot be renamed away";
  // The start directory is renamed while the library is asked for: the way back fails, and
  // the stop comes at the next output, before any source is read from the wrong directory.
  TempDir root;
  const std::string start = root.File("START");
  MakeDir(start + "/LIB");
  WriteFileBytes(start + "/SAMPLE.MOD", kSample);
  PtySession pty(start);
  ASSERT_TRUE(pty.WaitForText("Tast nr :")) << pty.screen().Dump();
  pty.Send("2");
  ASSERT_TRUE(pty.WaitForText("[uden efternavn]")) << pty.screen().Dump();
  pty.Send("SAMPLE\r");
  ASSERT_TRUE(pty.WaitForText("model-bibliotek")) << pty.screen().Dump();
  // The running program keeps the renamed directory as its current one, so LIB can still be found
  // from there. What no longer works is the path START, by which it would return.
  std::filesystem::rename(start, root.File("MOVED"));
  pty.Send("LIB\r");
  EXPECT_EQ(pty.WaitForExit(), 3) << pty.screen().Dump();
  EXPECT_EQ(pty.screen().Line(16).substr(0, 21), "Runtime error 003 at ") << pty.screen().Dump();
  EXPECT_TRUE(ListDir(root.File("MOVED/LIB")).empty());
  EXPECT_EQ(ReadFileBytes(root.File("MOVED/SAMPLE.MOD")), kSample);
  EXPECT_EQ(pty.ModeNow(), pty.ModeAtStart());
}

}  // namespace
}  // namespace vamro::testing
