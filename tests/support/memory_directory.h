// A directory held in memory for the journal's recovery (journal::Directory): files with
// their bytes, an owner (this user or another) and an identity shared by hard links. It
// records every name it changes, and can fail its renames from some point on.
#ifndef VAMRO_TESTS_SUPPORT_MEMORY_DIRECTORY_H_
#define VAMRO_TESTS_SUPPORT_MEMORY_DIRECTORY_H_

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/commit_journal.h"

namespace vamro::testing {

struct MemoryFile {
  std::string bytes;
  bool own = true;      // this user's
  bool regular = true;  // else a link, a FIFO, a directory
  int id = 0;           // names of one id are links of one file
};

class MemoryDirectory final : public journal::Directory {
 public:
  std::map<std::string, MemoryFile> files;
  std::set<std::string> changed;  // every name renamed from or to, or removed
  std::vector<std::string> marks;
  bool journal_there = true;
  int fail_renames_from = 0;  // the nth rename (counted from 1) and all after it fail; 0: none
  int renames = 0;

  void Put(const std::string& name, std::string bytes, bool own = true) {
    files[name] = {std::move(bytes), own, true, next_id_++};
  }
  static std::uint64_t Sum(std::string_view bytes) {
    journal::ContentSum sum;
    sum.Add(bytes.data(), bytes.size());
    return sum.Value();
  }

  bool Exists(const std::string& name) override { return files.count(name) != 0; }
  bool IsOwnFile(const std::string& name) override {
    const auto it = files.find(name);
    return it != files.end() && it->second.own && it->second.regular;
  }
  bool Holds(const std::string& name, std::uint64_t size, std::uint64_t checksum) override {
    return IsOwnFile(name) && files[name].bytes.size() == size &&
           Sum(files[name].bytes) == checksum;
  }
  bool SameFile(const std::string& a, const std::string& b) override {
    return Exists(a) && Exists(b) && files[a].id == files[b].id;
  }
  bool Rename(const std::string& from, const std::string& to, bool replace) override {
    ++renames;
    if (fail_renames_from > 0 && renames >= fail_renames_from) return false;
    if (!Exists(from) || !files[from].own) return false;
    if (Exists(to) && (!replace || !files[to].own)) return false;  // another's: sticky
    if (from == to) return true;
    files[to] = files[from];
    files.erase(from);
    changed.insert(from);
    changed.insert(to);
    return true;
  }
  bool Remove(const std::string& name) override {
    if (!Exists(name) || !files[name].own) return false;
    files.erase(name);
    changed.insert(name);
    return true;
  }
  bool Mark(std::string_view mark) override {
    marks.emplace_back(mark);
    return true;
  }
  void SyncEntries() override {}
  bool RemoveJournal() override {
    journal_there = false;
    return true;
  }

 private:
  int next_id_ = 1;
};

}  // namespace vamro::testing

#endif  // VAMRO_TESTS_SUPPORT_MEMORY_DIRECTORY_H_
