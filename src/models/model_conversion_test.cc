#include "models/model_conversion.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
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

// A complete model as file content. Its first 100 bytes serve elsewhere as a source whose
// translation stops with a read past the end.
const std::string kSample = AsText(testing::SampleVamroIModel());

// A source model whose first line is `text`, so that a mix-up of models shows in the targets.
std::string ModelSaying(const std::string& text) {
  testing::VamroIBytes b = testing::BlankVamroIModel();
  testing::PutModLine(b, 1, text);
  return AsText(b);
}

// Runs the tests in a fresh current directory, with SRC and LIB in it.
class ModelConversion : public ::testing::Test {
 protected:
  // The old directory has to be saved before the change, or TearDown would have nowhere to return
  // to. LIB is created after the change, so its relative name falls inside the temporary
  // directory; a test that needs SRC creates it itself.
  void SetUp() override {
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    std::filesystem::create_directory("LIB");
    library_ = dir_.File("LIB") + "/";
  }
  // Runs before the fixture's members are destroyed, so the process has left the temporary
  // directory by the time dir_ goes.
  void TearDown() override { std::filesystem::current_path(saved_); }

  TempDir dir_;
  std::filesystem::path saved_;
  std::string library_;
};

// Records what the conversion reports, and answers the overwrite questions from a list.
struct RecordingObserver : ModelObserver {
  std::vector<std::string> events;
  std::vector<bool> answers;
  std::function<void()> on_translated;
  std::function<void()> on_overwrite;
  bool go_on = false;  // the answer to a failed model
  void TargetIsASource(std::string_view source_name) override {
    events.push_back("source " + std::string(source_name));
  }
  bool Overwrite(std::string_view model_name) override {
    events.push_back("exists " + std::string(model_name));
    const bool yes = !answers.empty() && answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    if (on_overwrite) on_overwrite();
    return yes;
  }
  void Translated(std::string_view model_name) override {
    events.push_back("done " + std::string(model_name));
    if (on_translated) on_translated();
  }
  bool GoOnAfterFailure(std::string_view source_name, const ProgramStop& stop) override {
    events.push_back("failed " + std::string(source_name) + " " + std::to_string(stop.exit_code));
    return go_on;
  }
};

using Events = std::vector<std::string>;

TEST_F(ModelConversion, FindModelsListsTheMatchesWithTheirIdentities) {
  std::filesystem::create_directory("SRC");
  // "*" must list A.MOD and b.mod alone: SRC/C.MOD lies in another directory, A.TXT has another
  // extension, and the leading dot keeps .H.MOD out.
  for (const char* name : {"b.mod", "A.MOD", "SRC/C.MOD", "A.TXT", ".H.MOD"})
    WriteFileBytes(name, kSample);
  std::filesystem::create_directory("D.MOD");  // a directory is no model

  const ModelSearch here = FindModels("*");
  EXPECT_EQ(here.error, 0);
  EXPECT_EQ(here.directory, "");
  EXPECT_EQ(here.names, (std::vector<std::string>{"A.MOD", "b.mod"}));
  // Has to stop the test on failure, since the loop below indexes both lists up to 2.
  ASSERT_EQ(here.ids.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    FileId id;
    ASSERT_TRUE(GetFileId(here.names[i], id));
    EXPECT_EQ(here.ids[i], id) << here.names[i];
  }
  EXPECT_TRUE(IsSourceDirectory(here, "."));
  EXPECT_TRUE(IsSourceDirectory(here, dir_.path()));
  EXPECT_FALSE(IsSourceDirectory(here, "LIB"));

  // The directory is found as SRC in spite of the small letters and the backslash, yet is returned
  // as it was typed. Names read from it are joined to that text, so it keeps its separator.
  const ModelSearch there = FindModels("src\\?");
  EXPECT_EQ(there.error, 0);
  EXPECT_EQ(there.directory, "src\\");
  EXPECT_EQ(there.names, std::vector<std::string>{"C.MOD"});
  EXPECT_TRUE(IsSourceDirectory(there, "SRC"));
  EXPECT_FALSE(IsSourceDirectory(there, "."));

  // An error must leave both lists empty. "D" becomes D.MOD, which exists but is a directory, so
  // it counts as no match rather than as a found model.
  const struct {
    const char* pattern;
    int error;
  } kNone[] = {{"NONE", kErrNoMoreFiles},
               {"D", kErrNoMoreFiles},
               {"NODIR/*", kErrPathNotFound},
               {"X:*", kErrInvalidDrive}};
  for (const auto& c : kNone) {
    SCOPED_TRACE(c.pattern);
    const ModelSearch none = FindModels(c.pattern);
    EXPECT_EQ(none.error, c.error);
    EXPECT_TRUE(none.names.empty());
    EXPECT_TRUE(none.ids.empty());
  }
}

TEST_F(ModelConversion, NewModelsAreTranslatedWithoutAQuestion) {
  for (const char* name : {"A.MOD", "B.MOD"}) WriteFileBytes(name, ModelSaying(name));
  RecordingObserver observer;
  const ModelConversionResult r = ConvertModelList(FindModels("*"), library_, observer);
  EXPECT_EQ(observer.events, (Events{"done A", "done B"}));
  EXPECT_EQ(r.translated, 2u);
  EXPECT_EQ(r.kept + r.refused, 0u);
  EXPECT_EQ(ReadFileBytes("LIB/A.MOD"), "A.MOD\r\n\r\n");
  EXPECT_EQ(ReadFileBytes("LIB/B.MOD"), "B.MOD\r\n\r\n");
  // Two models with three files each. A temporary file left behind would raise the count.
  EXPECT_EQ(ListDir("LIB").size(), 6u);
}

// The matches come in name order K, N, R. N has no file in the library, so it asks nothing and
// takes no answer: the no goes to K and the yes to R.
TEST_F(ModelConversion, AnExistingModelIsKeptOrReplacedAsTheObserverSays) {
  // Each model exists through one file of its three; the answers are no, yes.
  for (const char* name : {"K.MOD", "R.MOD", "N.MOD"}) WriteFileBytes(name, kSample);
  WriteFileBytes("LIB/K.VRD", "old K");
  WriteFileBytes("LIB/r.par", "old R");
  RecordingObserver observer;
  observer.answers = {false, true};
  const ModelConversionResult r = ConvertModelList(FindModels("*"), library_, observer);
  EXPECT_EQ(observer.events, (Events{"exists K", "done N", "exists R", "done R"}));
  EXPECT_EQ(r.translated, 2u);
  EXPECT_EQ(r.kept, 1u);
  EXPECT_EQ(ReadFileBytes("LIB/K.VRD"), "old K");
  EXPECT_FALSE(testing::FileExists("LIB/K.MOD"));
  // The target R.PAR was found as r.par in spite of the case, and the new content goes into the
  // file under its old name. The listing below proves that no second R.PAR appeared beside it.
  EXPECT_EQ(ReadFileBytes("LIB/r.par"), testing::SampleParFile());
  EXPECT_EQ(ReadFileBytes("LIB/R.MOD"), testing::SampleModFile());
  EXPECT_EQ(ListDir("LIB"),
            (Events{"K.VRD", "N.MOD", "N.PAR", "N.VRD", "R.MOD", "R.VRD", "r.par"}));
}

TEST_F(ModelConversion, ATargetThatIsAnyMatchedSourceIsRefused) {
  // LIB/A.PAR links to B.MOD, LIB/C.MOD is C.MOD itself: writing them would destroy
  // sources. Those models are skipped, with the source named; the others are translated.
  for (const char* name : {"A.MOD", "B.MOD", "C.MOD", "D.MOD"})
    WriteFileBytes(name, ModelSaying(name));
  // The link's text is resolved from LIB, where the link lies, hence the "../". Model A is then
  // refused because of B.MOD, a source other than its own.
  ASSERT_EQ(::symlink("../B.MOD", "LIB/A.PAR"), 0);
  // A hard link has the same device and inode as C.MOD, so comparing paths would not reveal it;
  // the identity does.
  ASSERT_EQ(::link("C.MOD", "LIB/c.mod"), 0);
  RecordingObserver observer;
  // Both answers would allow replacement. That no "exists" event appears shows the source guard
  // comes before the question and cannot be overruled by a yes.
  observer.answers = {true, true};
  const ModelConversionResult r = ConvertModelList(FindModels("*"), library_, observer);
  EXPECT_EQ(observer.events, (Events{"source B.MOD", "done B", "source C.MOD", "done D"}));
  EXPECT_EQ(r.refused, 2u);
  EXPECT_EQ(r.translated, 2u);
  for (const char* name : {"A.MOD", "B.MOD", "C.MOD", "D.MOD"})
    EXPECT_EQ(ReadFileBytes(name), ModelSaying(name)) << name;
  EXPECT_EQ(ReadFileBytes("LIB/B.MOD"), "B.MOD\r\n\r\n");
  EXPECT_EQ(ListDir("LIB"),
            (Events{"A.PAR", "B.MOD", "B.PAR", "B.VRD", "D.MOD", "D.PAR", "D.VRD", "c.mod"}));

  // The library is the sources' directory: every model's .MOD target is its source.
  RecordingObserver same;
  // "?" matches the four one-letter names. Each model's .MOD target has the identity of its own
  // source, so all four are refused before any file is written.
  const ModelConversionResult r2 = ConvertModelList(FindModels("?"), dir_.path() + "/", same);
  EXPECT_EQ(same.events, (Events{"source A.MOD", "source B.MOD", "source C.MOD", "source D.MOD"}));
  EXPECT_EQ(r2.refused, 4u);
  EXPECT_FALSE(testing::FileExists("A.VRD"));
}

TEST_F(ModelConversion, AFailedModelStopsTheListAndKeepsItsOldModel) {
  WriteFileBytes("A.MOD", kSample);
  // Cut short, so B passes the search and the question and fails inside the translation.
  WriteFileBytes("B.MOD", kSample.substr(0, 100));
  WriteFileBytes("C.MOD", kSample);
  for (const char* name : {"B.MOD", "B.VRD", "B.PAR"})
    WriteFileBytes(std::string("LIB/") + name, "old");
  RecordingObserver observer;
  // The yes for B lets its translation begin with permission to replace; the old files must
  // survive because the translation fails, not because they were kept.
  observer.answers = {true};
  const testing::StopSeen stop =
      testing::CatchStop([&] { ConvertModelList(FindModels("*"), library_, observer); });
  EXPECT_EQ(stop.exit_code, kErrReadPastEnd);
  // go_on is false here, so the stop leaves ConvertModelList after the "failed" event. C is never
  // reached, and the listing below has no file of it.
  EXPECT_EQ(observer.events, (Events{"done A", "exists B", "failed B.MOD 100"}));
  EXPECT_EQ(ReadFileBytes("LIB/A.PAR"), testing::SampleParFile());
  for (const char* name : {"B.MOD", "B.VRD", "B.PAR"})
    EXPECT_EQ(ReadFileBytes(std::string("LIB/") + name), "old") << name;
  EXPECT_EQ(ListDir("LIB"), (Events{"A.MOD", "A.PAR", "A.VRD", "B.MOD", "B.PAR", "B.VRD"}));
}

TEST_F(ModelConversion, TheListGoesOnAfterAFailedModelWhenTheObserverSaysSo) {
  // B fails; C's .VRD target links to A, a source that came before the failure: the guard
  // must still see it, so C is refused and A is left whole.
  WriteFileBytes("A.MOD", ModelSaying("A"));
  // B has nothing in the library, so no question comes before its failure.
  WriteFileBytes("B.MOD", kSample.substr(0, 100));
  WriteFileBytes("C.MOD", ModelSaying("C"));
  WriteFileBytes("D.MOD", ModelSaying("D"));
  ASSERT_EQ(::symlink("../A.MOD", "LIB/C.VRD"), 0);
  RecordingObserver observer;
  observer.go_on = true;
  const ModelConversionResult r = ConvertModelList(FindModels("*"), library_, observer);
  EXPECT_EQ(observer.events, (Events{"done A", "failed B.MOD 100", "source A.MOD", "done D"}));
  EXPECT_EQ(r.translated, 2u);
  EXPECT_EQ(r.failed, 1u);
  EXPECT_EQ(r.refused, 1u);
  EXPECT_EQ(ReadFileBytes("A.MOD"), ModelSaying("A"));
  // C.VRD is still the link made above, and B has left no file, not even a partial one.
  EXPECT_EQ(ListDir("LIB"),
            (Events{"A.MOD", "A.PAR", "A.VRD", "C.VRD", "D.MOD", "D.PAR", "D.VRD"}));
}

TEST_F(ModelConversion, FindModelsNamedTakesAPatternOrAShellExpandedName) {
  std::filesystem::create_directory("SRC");
  // Some names differ in case alone, so the test needs a file system that keeps A.MOD and a.mod
  // apart.
  for (const char* name :
       {"SRC/A.MOD", "SRC/a.mod", "SRC/AB.MOD", "SRC/B.mod", "SRC/my.model.MOD", "SRC/Q?.MOD"})
    WriteFileBytes(name, kSample);
  const struct {
    const char* operand;
    std::vector<std::string> names;  // empty: nothing matches (error 18)
  } kCases[] = {
      {"SRC/A*", {"A.MOD", "a.mod", "AB.MOD"}},  // a pattern, as the dialog takes it
      {"SRC/A", {"A.MOD", "a.mod"}},             // a name without extension matches both cases
      {"SRC/A.MOD", {"A.MOD"}},                  // the file the shell named, alone
      {"SRC/a.mod", {"a.mod"}},
      {"SRC/B.mod", {"B.mod"}},
      {"SRC/b.MOD", {"B.mod"}},  // found case-insensitively, as every name is
      {"SRC/my.model.MOD", {"my.model.MOD"}},
      {"SRC/Q?.MOD", {"Q?.MOD"}},  // a wildcard character in a real name matches that name
      {"SRC/*.MOD", {"A.MOD", "a.mod", "AB.MOD", "B.mod", "my.model.MOD", "Q?.MOD"}},
      {"SRC/C.MOD", {}},
      {"SRC/.MOD", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.operand);
    const ModelSearch search = FindModelsNamed(c.operand);
    EXPECT_EQ(search.error, c.names.empty() ? kErrNoMoreFiles : 0);
    EXPECT_EQ(search.names, c.names);
    EXPECT_EQ(search.ids.size(), search.names.size());
    // Holds for the rows without a match too: the directory is set even when the search ends in an
    // error.
    EXPECT_EQ(search.directory, "SRC/");
  }
}

TEST_F(ModelConversion, ABreakIsHonouredBetweenModels) {
  for (const char* name : {"A.MOD", "B.MOD", "C.MOD"}) WriteFileBytes(name, kSample);
  // The models written go in place in batches, reported as each batch is: a break that comes
  // while the first model is translated (here: when it is found in the library already and
  // replaced) stops the list before the next, and the models written before it stay.
  enum class When { kBefore, kWhileFirst, kWhenReported };
  const struct {
    const char* name;
    When when;
    std::size_t models;  // models in the library afterwards
  } kCases[] = {{"before the first model", When::kBefore, 0},
                {"during the first model", When::kWhileFirst, 1},
                {"when the first batch is reported", When::kWhenReported, 3}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all("LIB");
    std::filesystem::create_directory("LIB");
    RecordingObserver observer;
    if (c.when == When::kWhileFirst) {
      for (const char* ext : {".MOD", ".VRD", ".PAR"}) WriteFileBytes(std::string("LIB/A") + ext, "old");
      observer.answers = {true};
      observer.on_overwrite = [] { RequestBreakForTesting(true); };
    }
    if (c.when == When::kWhenReported) observer.on_translated = [] { RequestBreakForTesting(true); };
    if (c.when == When::kBefore) RequestBreakForTesting(true);
    const testing::StopSeen stop =
        testing::CatchStop([&] { ConvertModelList(FindModels("*"), library_, observer); });
    RequestBreakForTesting(false);
    EXPECT_EQ(stop.exit_code, kExitBreak);
    EXPECT_EQ(stop.report, "");
    EXPECT_EQ(ListDir("LIB").size(), 3 * c.models);
    if (c.when == When::kWhileFirst) {
      EXPECT_NE(ReadFileBytes("LIB/A.PAR"), "old");
    }
  }
}

int OpenDescriptors() { return testing::OpenFileCount(); }

TEST_F(ModelConversion, ExistingModelsKeptInARowLeaveNoDescriptorOpen) {
  constexpr int kModels = 300;
  for (int i = 0; i < kModels; ++i) {
    // Counting from 10000 keeps the numbers at five digits, so name order is number order, from
    // M10000 to M10299.
    const std::string name = "M" + std::to_string(10000 + i);
    WriteFileBytes(name + ".MOD", kSample);
    // One existing target is enough to open a probe and raise the question, and the observer,
    // having no answers, says no 300 times.
    WriteFileBytes("LIB/" + name + ".PAR", "old");
  }
  // Sorts behind the M names, so it is translated after all the probes; descriptors that leaked
  // there could make its files fail to open.
  WriteFileBytes("NEW.MOD", kSample);
  RecordingObserver observer;
  // Taken right before the call, so descriptors the test program holds for other reasons cancel
  // out in the comparison.
  const int before = OpenDescriptors();
  const ModelConversionResult r = ConvertModelList(FindModels("*"), library_, observer);
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_EQ(r.kept, static_cast<std::size_t>(kModels));
  EXPECT_EQ(r.translated, 1u);
  EXPECT_EQ(ReadFileBytes("LIB/NEW.PAR"), testing::SampleParFile());
  EXPECT_EQ(ReadFileBytes("LIB/M10000.PAR"), "old");
}

}  // namespace
}  // namespace vamro
