#include "platform/commit_journal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_directory.h"

namespace vamro::journal {
namespace {

using testing::MemoryDirectory;

TEST(ContentSum, TheSameBytesGiveTheSameValueHoweverTheyAreCut) {
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 7);
  ContentSum whole;
  whole.Add(bytes.data(), bytes.size());
  for (const std::size_t piece : {1u, 3u, 7u, 8u, 9u, 64u, 999u}) {
    ContentSum cut;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
      cut.Add(bytes.data() + at, std::min(piece, bytes.size() - at));
    EXPECT_EQ(cut.Value(), whole.Value()) << piece;
    EXPECT_EQ(cut.size(), bytes.size());
  }
  // A byte changed, one more byte, a zero byte more: another value.
  const auto sum_of = [](const std::string& s) {
    ContentSum sum;
    sum.Add(s.data(), s.size());
    return sum.Value();
  };
  std::string changed = bytes;
  changed[500] ^= 1;
  EXPECT_NE(sum_of(changed), whole.Value());
  EXPECT_NE(sum_of(bytes + '\0'), whole.Value());
  EXPECT_NE(sum_of(""), sum_of(std::string(1, '\0')));
}

// Names of every byte survive the text, and a plan of any size does.
TEST(CommitJournal, APlanReadsBackAsItWasWritten) {
  Plan plan;
#ifdef _WIN32
  const std::string colon = "run 12.30.txt";  // a ":" names a stream of a file there
#else
  const std::string colon = "run 12:30.txt";
#endif
  const std::string odd_names[] = {colon, "100% sure.TAB", std::string("a\x01\xff\n b", 6),
                                   "æøå.DEF"};
  for (std::size_t i = 0; i < 2000; ++i) {
    Entry e;
    e.temporary = ".vamrokonv-t" + std::to_string(i);
    e.final_name = i < 4 ? odd_names[i] : std::string(100, 'x') + std::to_string(i);
    e.backup = i % 2 == 0;
    e.may_replace = i % 3 != 0;
    e.size = i * 1000003u;
    e.checksum = 0xFEDCBA9876543210u ^ i;
    plan.entries.push_back(e);
  }
  const std::string text = PlanText(plan);
  EXPECT_GT(text.size(), 64u * 1024u);
  for (const std::string& marks : {std::string(), std::string(kSyncedMark), std::string(kUndoMark)}) {
    Plan back;
    ASSERT_TRUE(ParsePlan(text + marks, back));
    ASSERT_EQ(back.entries.size(), plan.entries.size());
    for (std::size_t i = 0; i < plan.entries.size(); ++i) {
      EXPECT_EQ(back.entries[i].temporary, plan.entries[i].temporary);
      EXPECT_EQ(back.entries[i].final_name, plan.entries[i].final_name);
      EXPECT_EQ(back.entries[i].backup, plan.entries[i].backup);
      EXPECT_EQ(back.entries[i].may_replace, plan.entries[i].may_replace);
      EXPECT_EQ(back.entries[i].size, plan.entries[i].size);
      EXPECT_EQ(back.entries[i].checksum, plan.entries[i].checksum);
    }
    EXPECT_EQ(back.synced, marks == kSyncedMark);
    EXPECT_EQ(back.undo, marks == kUndoMark);
  }
}

TEST(CommitJournal, OnlyAWholeJournalOfPlainNamesIsRead) {
  const std::string head = "vamrokonv journal 2\n";
  const std::string line = "file replace 3 0123456789abcdef .vamrokonv-abc T.TAB +\n";
  const struct {
    const char* what;
    std::string text;
    bool read;
  } kCases[] = {
      {"a whole journal", head + line + "end\n", true},
      {"a mark cut short is not read", head + line + "end\nsyn", true},
      {"cut short before its end", head + line, false},
      {"another layout", "vamrokonv journal 1\nmode replace\nend\n", false},
      {"a directory part", head + "file replace 3 0123456789abcdef .vamrokonv-abc d/T.TAB -\nend\n", false},
      {"a parent", head + "file replace 3 0123456789abcdef .vamrokonv-abc .. -\nend\n", false},
      {"a final name of the program's", head + "file keep 3 0123456789abcdef .vamrokonv-abc .vamrokonv-x -\nend\n", false},
      {"a temporary not of the program's", head + "file keep 3 0123456789abcdef victim T.TAB -\nend\n", false},
      {"an escaped slash", head + "file keep 3 0123456789abcdef .vamrokonv-abc a%2Fb -\nend\n", false},
      {"a NUL", head + "file keep 3 0123456789abcdef .vamrokonv-abc a%00b -\nend\n", false},
      {"a short checksum", head + "file keep 3 0123 .vamrokonv-abc T.TAB -\nend\n", false},
      {"a field too many", head + "file keep 3 0123456789abcdef .vamrokonv-abc T.TAB - x\nend\n", false},
      {"two marks", head + line + "end\nundo\nsynced\n", false},
      {"a line after the end", head + "end\n" + line, false},
  };
  for (const auto& c : kCases) {
    Plan plan;
    EXPECT_EQ(ParsePlan(c.text, plan), c.read) << c.what;
  }
}

TEST(CommitJournal, TheTagOfAJournalNamesItsHiddenFiles) {
  EXPECT_EQ(TagOfJournal(".vamrokonv-Ab3xY9.journal"), "Ab3xY9");
  EXPECT_EQ(TagOfJournal(".vamrokonv-Ab3xY9"), "");
  EXPECT_EQ(TagOfJournal(".vamrokonv-a-b.journal"), "");
  EXPECT_EQ(TagOfJournal(".vamrokonv-Ab3xY9Z.journal"), "");  // no room for its names
  EXPECT_EQ(TemporaryName("Ab3xY9", 12), ".vamrokonv-Ab3xY9t12");
  EXPECT_EQ(BackupName("Ab3xY9", 12), ".vamrokonv-Ab3xY9b12");
}

}

// The recovery of a plan of two outputs, T.DEF then T.TAB, in the states a run can leave.
struct Layout {
  bool old_files = true;   // T.DEF and T.TAB were there before: backups
  int renamed = 0;         // how many renames were made
  bool aside = true;       // the old files were kept aside (backups made)
  bool synced = false;
  bool undo = false;
  bool unnamed_first = false;  // the first temporary had no name (and is gone)
};

constexpr const char* kTag = "ZZZZZZ";

Plan LayOut(MemoryDirectory& dir, const Layout& layout) {
  Plan plan;
  const char* finals[] = {"T.DEF", "T.TAB"};
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string temporary = TemporaryName(kTag, i);
    const std::string bytes = std::string("new ") + finals[i];
    plan.entries.push_back({temporary, finals[i], layout.old_files, true, bytes.size(),
                            MemoryDirectory::Sum(bytes)});
    if (layout.old_files) {
      dir.Put(finals[i], std::string("old ") + finals[i]);
      if (layout.aside) {
        dir.files[BackupName(kTag, i)] = dir.files[finals[i]];  // a second link
      }
    }
    if (static_cast<int>(i) < layout.renamed) {
      dir.Put(finals[i], bytes);
    } else if (!(i == 0 && layout.unnamed_first)) {
      dir.Put(temporary, bytes);
    }
  }
  plan.synced = layout.synced;
  plan.undo = layout.undo;
  return plan;
}

TEST(CommitJournal, RecoveryFinishesOrUndoesEveryStateWhole) {
  const struct {
    const char* what;
    Layout layout;
    Recovery outcome;
    bool all_new;
  } kCases[] = {
      {"nothing kept aside yet", {true, 0, false}, Recovery::kUndone, false},
      {"old files kept aside", {true, 0, true}, Recovery::kFinished, true},
      {"one renamed", {true, 1, true}, Recovery::kFinished, true},
      {"both renamed", {true, 2, true}, Recovery::kFinished, true},
      {"both renamed and synced", {true, 2, true, true}, Recovery::kFinished, true},
      {"given up", {true, 1, true, false, true}, Recovery::kUndone, false},
      {"new pair, none renamed", {false, 0, false}, Recovery::kFinished, true},
      {"new pair, one renamed", {false, 1, false}, Recovery::kFinished, true},
      {"new pair, the unnamed first gone with its run", {false, 0, false, false, false, true},
       Recovery::kUndone, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    MemoryDirectory dir;
    const Plan plan = LayOut(dir, c.layout);
    EXPECT_EQ(Recover(plan, kTag, dir), c.outcome);
    for (const char* name : {"T.DEF", "T.TAB"}) {
      const std::string now = dir.Exists(name) ? dir.files[name].bytes : "(none)";
      const std::string want = c.all_new                ? std::string("new ") + name
                               : c.layout.old_files ? std::string("old ") + name
                                                    : "(none)";
      EXPECT_EQ(now, want) << name;
    }
    EXPECT_EQ(dir.files.size(), (c.all_new || c.layout.old_files) ? 2u : 0u);
    EXPECT_FALSE(dir.journal_there);
  }
}

// What came under a final name after the plan is the user's: a finished plan is not undone
// for it, and an undone one does not remove it, whatever inode number it has.
TEST(CommitJournal, AUsersFileUnderAFinalNameIsLeftAlone) {
  const struct {
    const char* what;
    Layout layout;
    const char* user_name;
    const char* other_name;  // the other output afterwards
    const char* other_bytes;
  } kCases[] = {
      {"finished, then T.TAB replaced", {false, 2, false}, "T.TAB", "T.DEF", "new T.DEF"},
      {"synced, then T.DEF replaced", {false, 2, false, true}, "T.DEF", "T.TAB", "new T.TAB"},
      {"the unnamed first gone, then T.DEF written", {false, 0, false, false, false, true}, "T.DEF",
       "T.TAB", nullptr},
      {"kept aside, then T.DEF replaced", {true, 0, true}, "T.DEF", "T.TAB", "old T.TAB"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    MemoryDirectory dir;
    const Plan plan = LayOut(dir, c.layout);
    dir.Put(c.user_name, "the user's");
    Recover(plan, kTag, dir);
    ASSERT_TRUE(dir.Exists(c.user_name));
    EXPECT_EQ(dir.files[c.user_name].bytes, "the user's");
    if (c.other_bytes == nullptr) {
      EXPECT_FALSE(dir.Exists(c.other_name));
    } else {
      EXPECT_EQ(dir.files[c.other_name].bytes, c.other_bytes);
    }
  }
}

// An undo that cannot be made keeps the journal and every backup; a later one, once the
// renames work again, makes the set whole.
TEST(CommitJournal, AFailedUndoKeepsTheJournalAndTheBackups) {
  MemoryDirectory dir;
  const Plan plan = LayOut(dir, {true, 2, true, false, true});
  dir.fail_renames_from = 2;
  EXPECT_EQ(Recover(plan, kTag, dir), Recovery::kStuck);
  EXPECT_TRUE(dir.journal_there);
  EXPECT_TRUE(dir.Exists(BackupName(kTag, 0)));
  EXPECT_TRUE(dir.Exists(BackupName(kTag, 1)) || dir.files["T.TAB"].bytes == "old T.TAB");
  dir.fail_renames_from = 0;
  EXPECT_EQ(Recover(plan, kTag, dir), Recovery::kUndone);
  EXPECT_EQ(dir.files["T.DEF"].bytes, "old T.DEF");
  EXPECT_EQ(dir.files["T.TAB"].bytes, "old T.TAB");
  EXPECT_EQ(dir.files.size(), 2u);
}

// A plan whose hidden files are not all this user's is not acted on at all.
TEST(CommitJournal, AHiddenFileOfAnotherUserStopsTheRecovery) {
  for (const bool backup : {false, true}) {
    MemoryDirectory dir;
    const Plan plan = LayOut(dir, {true, 0, true});
    (backup ? dir.files[BackupName(kTag, 1)] : dir.files[TemporaryName(kTag, 1)]).own = false;
    EXPECT_EQ(Recover(plan, kTag, dir), Recovery::kIgnored);
    EXPECT_TRUE(dir.changed.empty());
    EXPECT_TRUE(dir.journal_there);
  }
}

// A plan naming hidden files that are not its own (another plan's, another run's live
// temporaries) is not acted on, and neither is one without a tag.
TEST(CommitJournal, APlanNamingHiddenFilesNotItsOwnIsNotActedOn) {
  for (const char* tag : {"YYYYYY", ""}) {
    MemoryDirectory dir;
    const Plan plan = LayOut(dir, {true, 1, true});
    EXPECT_EQ(Recover(plan, tag, dir), Recovery::kIgnored);
    EXPECT_TRUE(dir.changed.empty());
    EXPECT_TRUE(dir.journal_there);
  }

}  // namespace
}  // namespace vamro::journal
