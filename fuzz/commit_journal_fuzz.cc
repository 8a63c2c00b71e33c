// Fuzz target: the journal's reading and recovery on any journal text over any set of files.
// The input is a directory, then the journal's text:
//
//   NAME|O|BYTES    a file (O: "u" this user's, "o" another user's, "x" not a regular file,
//                   "=N" a second link of the N-th file described, counted from 0)
//   ...
//   --              the rest is the journal's text; "$N" in it stands for the N-th file's
//                   size and checksum, so that plans can name files that are really there.
//
// Properties: nothing but the plan's own names (its temporaries, final names and backups) is
// ever changed, no file of another user is, and a final name that holds a file of the user's
// own that is neither the plan's new file nor the old one it kept aside keeps it.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "../tests/support/memory_directory.h"
#include "fuzz_check.h"
#include "platform/commit_journal.h"

namespace {

using vamro::journal::BackupName;
using vamro::journal::Plan;
using vamro::testing::MemoryDirectory;
using vamro::testing::MemoryFile;

constexpr std::string_view kTag = "ZZZZZZ";

std::string Hex64(std::uint64_t v) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s;
  for (int shift = 60; shift >= 0; shift -= 4) s += kHex[(v >> shift) & 15];
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  MemoryDirectory dir;
  std::vector<std::string> described;  // names in the order given
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    if (line == "--") break;
    const std::size_t bar1 = line.find('|');
    if (bar1 == std::string_view::npos || bar1 == 0) continue;
    const std::size_t bar2 = line.find('|', bar1 + 1);
    const std::string name(line.substr(0, bar1));
    const std::string_view kind = line.substr(bar1 + 1, bar2 == std::string_view::npos
                                                            ? std::string_view::npos
                                                            : bar2 - bar1 - 1);
    const std::string bytes(bar2 == std::string_view::npos ? std::string_view()
                                                           : line.substr(bar2 + 1));
    if (dir.Exists(name)) continue;
    if (kind.starts_with("=")) {
      const std::size_t n = static_cast<std::size_t>(std::atoi(std::string(kind.substr(1)).c_str()));
      if (n >= described.size()) continue;
      dir.files[name] = dir.files[described[n]];
    } else {
      dir.Put(name, bytes, kind != "o");
      dir.files[name].regular = kind != "x";
    }
    described.push_back(name);
  }
  std::string text;
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] == '$' && i + 1 < input.size() && input[i + 1] >= '0' && input[i + 1] <= '9') {
      const std::size_t n = static_cast<std::size_t>(input[++i] - '0');
      const std::string bytes = n < described.size() ? dir.files[described[n]].bytes : "";
      text += std::to_string(bytes.size()) + ' ' + Hex64(MemoryDirectory::Sum(bytes));
    } else {
      text += input[i];
    }
  }
  const std::map<std::string, MemoryFile> before = dir.files;

  Plan plan;
  if (!vamro::journal::ParsePlan(text, plan)) return 0;  // nothing done with it
  // A rename may fail from some point on.
  dir.fail_renames_from = static_cast<int>(text.size() % 7);
  vamro::journal::Recover(plan, kTag, dir);

  std::set<std::string> names;
  for (std::size_t i = 0; i < plan.entries.size(); ++i) {
    names.insert(plan.entries[i].temporary);
    names.insert(plan.entries[i].final_name);
    if (plan.entries[i].backup) names.insert(BackupName(kTag, i));
  }
  for (const std::string& name : dir.changed) {
    FUZZ_CHECK(names.count(name) != 0);
    const auto was = before.find(name);
    FUZZ_CHECK(was == before.end() || was->second.own);
  }
  // A user's file under a final name: this user's, a regular file, not the new file of any
  // entry of that name and not a link of a backup of one.
  for (std::size_t i = 0; i < plan.entries.size(); ++i) {
    const std::string& final_name = plan.entries[i].final_name;
    const auto was = before.find(final_name);
    if (was == before.end()) continue;
    bool users = true;
    for (std::size_t j = 0; j < plan.entries.size(); ++j) {
      const auto& e = plan.entries[j];
      if (e.final_name != final_name) continue;
      if (was->second.bytes.size() == e.size && MemoryDirectory::Sum(was->second.bytes) == e.checksum)
        users = false;
      const auto backup = before.find(BackupName(kTag, j));
      if (e.backup && backup != before.end() && backup->second.id == was->second.id) users = false;
    }
    if (!users) continue;
    const auto now = dir.files.find(final_name);
    FUZZ_CHECK(now != dir.files.end());
    FUZZ_CHECK(now->second.bytes == was->second.bytes && now->second.id == was->second.id);
  }
  return 0;
}
