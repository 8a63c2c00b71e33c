// Every conversion with each of its file operations failed in turn (the file layer's fault
// seam): the stop carries the failure's number, the inputs are untouched, an output is its
// old bytes or its complete new bytes (a temporary-file conversion changes no output at
// all), and no descriptor stays open.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "models/model_conversion.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "support/program_runner.h"
#include "tables/ascii_to_table.h"
#include "tables/table_to_ascii.h"

namespace vamro {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;  // path relative to the directory -> bytes

Files Snapshot(const std::string& dir) {
  Files files;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), dir).string()] = testing::ReadFileBytes(entry.path());
  return files;
}

std::size_t OpenDescriptors() { return static_cast<std::size_t>(testing::OpenFileCount()); }

class Names : public AsciiToTableObserver {
 public:
  std::optional<std::string> NamesForRow(std::string_view, std::uint16_t) override { return "a,b"; }
};

class DefaultFormat : public TableToAsciiObserver {
 public:
  ColumnFormat Format() override { return {}; }
};

class Replace : public ModelObserver {
 public:
  void TargetIsASource(std::string_view) override {}
  bool Overwrite(std::string_view) override { return true; }
};

const std::string kAscii = "a b\r\n1 2\r\n3.5 -4\r\n";

std::string ModelRecord(char letter) {
  std::string record(2486, '\0');
  record[0] = 1;
  record[1] = letter;
  return record;
}

struct Scenario {
  std::string name;
  Files before;                                     // the directory at the start
  std::set<std::string> inputs;                     // files that must never change
  bool when_complete = false;                       // outputs under temporary names until complete
  std::function<void(const std::string& dir)> run;  // in the directory as current directory;
                                                    // none for the model list
};

std::vector<Scenario> Scenarios() {
  std::vector<Scenario> all;
  for (const OutputPolicy policy : {OutputPolicy::kInPlace, OutputPolicy::kWhenComplete}) {
    const bool complete = policy == OutputPolicy::kWhenComplete;
    const std::string suffix = complete ? " (when complete)" : " (in place)";
    all.push_back({"ASCII to VamroII" + suffix,
                   {{"T.TXT", kAscii}, {"T.DEF", "old definition\r\n"}, {"T.TAB", "old data"}},
                   {"T.TXT"},
                   complete,
                   [policy](const std::string&) {
                     AsciiToTableRequest request{"T.TXT", "T.DEF", "T.TAB", {}, policy};
                     Names names;
                     ConvertAsciiToTable(request, names);
                   }});
    // The inputs of the other direction: a table made by a clean conversion.
    Files table;
    {
      testing::TempDir dir;
      const fs::path saved = fs::current_path();
      fs::current_path(dir.path());
      testing::WriteFileBytes("T.TXT", kAscii);
      Names names;
      ConvertAsciiToTable({"T.TXT", "T.DEF", "T.TAB", {}, OutputPolicy::kInPlace}, names);
      table = {{"T.DEF", testing::ReadFileBytes("T.DEF")},
               {"T.TAB", testing::ReadFileBytes("T.TAB")},
               {"T.TXT", "old text\r\n"}};
      fs::current_path(saved);
    }
    all.push_back({"VamroII to ASCII" + suffix,
                   table,
                   {"T.DEF", "T.TAB"},
                   complete,
                   [policy](const std::string&) {
                     TableToAsciiRequest request{"T.DEF", "T.TAB", "T.TXT", {}, policy};
                     DefaultFormat format;
                     ConvertTableToAscii(request, format);
                   }});
  }
  all.push_back({"VamroI models to a library",
                 {{"A.MOD", ModelRecord('a')},
                  {"B.MOD", ModelRecord('b')},
                  {"lib/A.MOD", "old mod\r\n"},
                  {"lib/A.VRD", "old vrd\r\n"},
                  {"lib/A.PAR", std::string(112, 'p')}},
                 {"A.MOD", "B.MOD"},
                 false,
                 nullptr});  // run below: the search is made before the seam is set
  // A table larger than the file layer's blocks: several reads and writes of each file.
  std::string large = "a b\r\n";
  for (int i = 0; i < 20000; ++i) large += std::to_string(i) + " 2.5\r\n";
  for (const OutputPolicy policy : {OutputPolicy::kInPlace, OutputPolicy::kWhenComplete}) {
    all.push_back({"ASCII to VamroII, a large table",
                   {{"T.TXT", large}, {"T.DEF", "old definition\r\n"}},
                   {"T.TXT"},
                   policy == OutputPolicy::kWhenComplete,
                   [policy](const std::string&) {
                     AsciiToTableRequest request{"T.TXT", "T.DEF", "T.TAB", {}, policy};
                     Names names;
                     ConvertAsciiToTable(request, names);
                   }});
  }
  return all;
}

struct Kind {
  FileOp op;
  const char* name;
};
constexpr Kind kKinds[] = {{FileOp::kOpen, "open"},     {FileOp::kRead, "read"},
                           {FileOp::kWrite, "write"},   {FileOp::kClose, "close"},
                           {FileOp::kRename, "rename"}, {FileOp::kRemove, "remove"}};

// The stop numbers a failure of this kind may give.
std::set<int> Allowed(FileOp op, int errno_value) {
  switch (op) {
    case FileOp::kWrite:
    case FileOp::kRename: return {DosError(errno_value, true)};
    case FileOp::kClose: return {DosError(errno_value, true), DosError(errno_value, false)};
    default: return {DosError(errno_value, false)};
  }
}

class FaultSweep : public ::testing::TestWithParam<std::size_t> {};

TEST_P(FaultSweep, EveryOperationFailedInTurn) {
  const Scenario scenario = Scenarios()[GetParam()];
  SCOPED_TRACE(scenario.name);
  std::vector<std::string> findings;
  for (const Kind& kind : kKinds) {
    // How many operations of this kind a clean run makes, and what it leaves.
    Files complete;
    int count = 0;
    {
      testing::TempDir dir;
      for (const auto& [name, bytes] : scenario.before) {
        fs::create_directories(fs::path(dir.File(name)).parent_path());
        testing::WriteFileBytes(dir.File(name), bytes);
      }
      const fs::path saved = fs::current_path();
      fs::current_path(dir.path());
      InjectFileFaultForTesting(0, kind.op);
      int seen = 0;
      const testing::StopSeen stop = testing::CatchStop([&] {
        if (!scenario.run) {
          InjectFileFaultForTesting(-1);
          const ModelSearch search = FindModels("*");
          InjectFileFaultForTesting(0, kind.op);
          Replace replace;
          ConvertModelList(search, dir.path() + "/lib/", replace);
        } else {
          scenario.run(dir.path());
        }
        seen = FileOpCountForTesting();
      });
      InjectFileFaultForTesting(-1);
      fs::current_path(saved);
      ASSERT_EQ(stop.exit_code, -1) << "a clean run stops: " << stop.report;
      count = seen;
      complete = Snapshot(dir.path());
    }
    for (int nth = 1; nth <= count; ++nth) {
      for (const int errno_value : {ENOSPC, EIO, EACCES}) {
        const std::string what = std::string(kind.name) + " #" + std::to_string(nth) +
                                 " with errno " + std::to_string(errno_value);
        testing::TempDir dir;
        for (const auto& [name, bytes] : scenario.before) {
          fs::create_directories(fs::path(dir.File(name)).parent_path());
          testing::WriteFileBytes(dir.File(name), bytes);
        }
        const fs::path saved = fs::current_path();
        fs::current_path(dir.path());
        const std::size_t descriptors = OpenDescriptors();
        const testing::StopSeen stop = testing::CatchStop([&] {
          if (!scenario.run) {
            const ModelSearch search = FindModels("*");
            InjectFileFaultForTesting(nth, kind.op, errno_value);
            Replace replace;
            ConvertModelList(search, dir.path() + "/lib/", replace);
          } else {
            InjectFileFaultForTesting(nth, kind.op, errno_value);
            scenario.run(dir.path());
          }
        });
        InjectFileFaultForTesting(-1);
        const std::size_t descriptors_after = OpenDescriptors();
        fs::current_path(saved);
        const Files after = Snapshot(dir.path());

        if (stop.exit_code != -1 && Allowed(kind.op, errno_value).count(stop.exit_code) == 0)
          findings.push_back(what + ": stopped with " + std::to_string(stop.exit_code));
        if (descriptors_after != descriptors)
          findings.push_back(what + ": " + std::to_string(descriptors_after - descriptors) +
                             " descriptor(s) left open");
        for (const std::string& input : scenario.inputs)
          if (after.count(input) == 0 || after.at(input) != scenario.before.at(input))
            findings.push_back(what + ": input " + input + " changed");
        if (scenario.when_complete && stop.exit_code != -1) {
          // All outputs as they were, or (the failure came after the last was put in place)
          // all of them complete: never some old and some new.
          bool all_old = true, all_complete = true;
          std::string changed;
          for (const auto& [name, bytes] : complete) {
            if (scenario.inputs.count(name) != 0) continue;
            const auto now = after.find(name);
            const auto old = scenario.before.find(name);
            const bool was_old = old == scenario.before.end()
                                     ? now == after.end()
                                     : now != after.end() && now->second == old->second;
            if (!was_old) changed += " " + name;
            all_old = all_old && was_old;
            all_complete = all_complete && now != after.end() && now->second == bytes;
          }
          if (!all_old && !all_complete)
            findings.push_back(what + ": a failed conversion changed some outputs:" + changed);
        }
        for (const auto& [name, bytes] : after) {
          if (scenario.inputs.count(name) != 0) continue;
          const auto old = scenario.before.find(name);
          const auto made = complete.find(name);
          const bool is_old = old != scenario.before.end() && old->second == bytes;
          const bool is_complete = made != complete.end() && made->second == bytes;
          if (made == complete.end() && old == scenario.before.end()) {
            findings.push_back(what + ": stray file " + name);
          } else if (!is_old && !is_complete &&
                     (scenario.when_complete || kind.op == FileOp::kOpen)) {
            // In place, the outputs are emptied once all of them are open, and written while
            // the input is read: a later failure leaves them partly written, by design. A
            // failed open must leave every one as it was.
            findings.push_back(what + ": output " + name + " neither old nor complete");
          }
        }
      }
    }
  }
  for (const std::string& finding : findings) ADD_FAILURE() << finding;
}

std::string SweepName(const ::testing::TestParamInfo<std::size_t>& param) {
  const char* const kSweepNames[] = {
      "AsciiToTableInPlace",      "TableToAsciiInPlace", "AsciiToTableWhenComplete",
      "TableToAsciiWhenComplete", "ModelList",           "LargeTableInPlace",
      "LargeTableWhenComplete"};
  return kSweepNames[param.param];
}

INSTANTIATE_TEST_SUITE_P(Conversions, FaultSweep, ::testing::Values(0u, 1u, 2u, 3u, 4u, 5u, 6u),
                         SweepName);

}  // namespace
}  // namespace vamro
