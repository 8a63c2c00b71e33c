#include "platform/commit_journal.h"

#include <algorithm>
#include <cstring>

namespace vamro::journal {
namespace {

// ---- The journal's layout ----
//
// A journal is the hidden file ".vamrokonv-TAG.journal" in the outputs' directory, made with
// mode 0600 and one link, of text lines each ended by LF:
//
//   vamrokonv journal 2
//   file MODE SIZE CHECKSUM TEMPORARY FINAL BACKUP
//   ...                  (one line per output, in the order of the renames; no limit)
//   end
//   synced               (appended once every rename is done and on the disk)
//   undo                 (appended instead when the writer, or a later run, gave up)
//
// MODE is "replace" or "keep" (no file under FINAL may be replaced); SIZE (decimal) and
// CHECKSUM (16 hex digits, ContentSum) describe the new file. TEMPORARY is the new file's
// hidden name, ".vamrokonv-TAGtN" for the N-th line (counted from 0), and FINAL the output's
// name, both of the journal's own directory; BACKUP is "+" when the old file under FINAL is
// kept aside under ".vamrokonv-TAGbN", "-" when there was none. TAG (letters and digits, at
// most 6) is the journal's own, so that a journal names no hidden file but its plan's. In names, every byte outside "!".."~", and "%"
// itself, is written "%XX" (two upper-case hex digits), so any byte of a name survives.
// A line cut short by the end of the file is not read: a journal without its "end" line was
// cut short while it was written, before anything was renamed.
constexpr std::string_view kHeader = "vamrokonv journal 2";
constexpr std::string_view kFileLine = "file ";
constexpr std::string_view kEndLine = "end";
constexpr std::string_view kPrefix = ".vamrokonv-";
constexpr std::string_view kJournalSuffix = ".journal";
constexpr std::size_t kMaxTag = 16;  // letters and digits after the prefix

bool IsTagChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A hidden name of the program's: the prefix and a tag of 1 to 16 letters and digits.
bool IsHiddenName(std::string_view name) {
  if (!name.starts_with(kPrefix)) return false;
  const std::string_view tag = name.substr(kPrefix.size());
  if (tag.empty() || tag.size() > kMaxTag) return false;
  for (const char c : tag)
    if (!IsTagChar(c)) return false;
  return true;
}

void AppendEscaped(std::string& out, std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u > ' ' && u <= '~' && c != '%') {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Unescape(std::string_view text, std::string& name) {
  name.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      name += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return false;
    const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return false;
    name += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

// A name of the journal's own directory: no directory part, not "." or "..", no NUL (which
// would end it early at the system). A ":" would name a stream of a file on Windows.
bool PlainName(std::string_view name) {
#ifdef _WIN32
  constexpr std::string_view kNotInName("/\\:\0", 4);
#else
  constexpr std::string_view kNotInName("/\0", 2);
#endif
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(kNotInName) == std::string_view::npos;
}

bool ParseDecimal(std::string_view text, std::uint64_t& value) {
  if (text.empty() || text.size() > 19) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return true;
}

bool ParseHex64(std::string_view text, std::uint64_t& value) {
  if (text.size() != 16) return false;
  value = 0;
  for (const char c : text) {
    const int d = HexDigit(c);
    if (d < 0) return false;
    value = value << 4 | static_cast<std::uint64_t>(d);
  }
  return true;
}

void AppendHex64(std::string& out, std::uint64_t value) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (int shift = 60; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 15];
}

// One "file" line's fields after its keyword.
bool ParseEntry(std::string_view line, Entry& e) {
  std::string_view fields[6];
  std::size_t n = 0;
  while (!line.empty()) {
    if (n == 6) return false;
    const std::size_t blank = line.find(' ');
    fields[n++] = line.substr(0, blank);
    line = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
  }
  if (n != 6) return false;
  if (fields[0] == "replace") {
    e.may_replace = true;
  } else if (fields[0] == "keep") {
    e.may_replace = false;
  } else {
    return false;
  }
  if (!ParseDecimal(fields[1], e.size) || !ParseHex64(fields[2], e.checksum)) return false;
  if (!Unescape(fields[3], e.temporary) || !IsHiddenName(e.temporary)) return false;
  if (!Unescape(fields[4], e.final_name) || !PlainName(e.final_name) ||
      e.final_name.starts_with(kPrefix))
    return false;
  if (fields[5] == "+") {
    e.backup = true;
  } else if (fields[5] == "-") {
    e.backup = false;
  } else {
    return false;
  }
  return true;
}

}  // namespace

// ---- Checksum ----

void ContentSum::Mix(std::uint64_t word) {
  state_ ^= word;
  state_ *= 0xFF51AFD7ED558CCDu;
  state_ ^= state_ >> 29;
}

void ContentSum::Add(const char* data, std::size_t size) {
  size_ += size;
  if (tail_size_ > 0) {
    const std::size_t take = std::min(size, sizeof tail_ - tail_size_);
    std::memcpy(tail_ + tail_size_, data, take);
    tail_size_ += take;
    data += take;
    size -= take;
    if (tail_size_ < sizeof tail_) return;
    std::uint64_t word;
    std::memcpy(&word, tail_, sizeof word);
    Mix(word);
    tail_size_ = 0;
  }
  for (; size >= 8; data += 8, size -= 8) {
    std::uint64_t word;
    std::memcpy(&word, data, sizeof word);
    Mix(word);
  }
  std::memcpy(tail_, data, size);
  tail_size_ = size;
}

std::uint64_t ContentSum::Value() const {
  ContentSum end = *this;
  std::uint64_t word = 0;
  std::memcpy(&word, end.tail_, end.tail_size_);
  end.Mix(word);
  end.Mix(size_);
  std::uint64_t z = end.state_;  // a final avalanche (MurmurHash3's)
  z = (z ^ (z >> 33)) * 0xFF51AFD7ED558CCDu;
  z = (z ^ (z >> 33)) * 0xC4CEB9FE1A85EC53u;
  return z ^ (z >> 33);
}

// ---- Names ----

std::string TemporaryName(std::string_view tag, std::size_t index) {
  return std::string(kPrefix) + std::string(tag) + "t" + std::to_string(index);
}

std::string BackupName(std::string_view tag, std::size_t index) {
  return std::string(kPrefix) + std::string(tag) + "b" + std::to_string(index);
}

std::string_view TagOfJournal(std::string_view journal_name) {
  if (!journal_name.ends_with(kJournalSuffix)) return {};
  const std::string_view hidden = journal_name.substr(0, journal_name.size() - kJournalSuffix.size());
  // Room for the backups' "b" and index inside a hidden name's tag.
  if (!IsHiddenName(hidden) || hidden.size() - kPrefix.size() > 6) return {};
  return hidden.substr(kPrefix.size());
}

// ---- Text ----

std::string PlanText(const Plan& plan) {
  std::string text(kHeader);
  text += '\n';
  for (const Entry& e : plan.entries) {
    text += kFileLine;
    text += e.may_replace ? "replace " : "keep ";
    text += std::to_string(e.size);
    text += ' ';
    AppendHex64(text, e.checksum);
    text += ' ';
    AppendEscaped(text, e.temporary);
    text += ' ';
    AppendEscaped(text, e.final_name);
    text += e.backup ? " +\n" : " -\n";
  }
  text += kEndLine;
  text += '\n';
  return text;
}

bool LooksLikeJournal(std::string_view text) {
  const std::string_view head = text.substr(0, kHeader.size() + 1);
  const std::string header = std::string(kHeader) + '\n';
  return std::string_view(header).starts_with(head);
}

bool ParsePlan(std::string_view text, Plan& plan) {
  plan = {};
  bool header = false, ended = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) break;  // a line cut short by the end is not taken
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (!header) {
      if (line != kHeader) return false;
      header = true;
    } else if (!ended && line.starts_with(kFileLine)) {
      Entry e;
      if (!ParseEntry(line.substr(kFileLine.size()), e)) return false;
      plan.entries.push_back(std::move(e));
    } else if (!ended && line == kEndLine) {
      ended = true;
    } else if (ended && !plan.synced && !plan.undo &&
               line == kSyncedMark.substr(0, kSyncedMark.size() - 1)) {
      plan.synced = true;
    } else if (ended && !plan.synced && !plan.undo &&
               line == kUndoMark.substr(0, kUndoMark.size() - 1)) {
      plan.undo = true;
    } else {
      return false;
    }
  }
  return ended;
}

// ---- Recovery ----

bool Undo(const Plan& plan, std::string_view tag, Directory& dir) {
  bool ok = true;
  for (std::size_t i = plan.entries.size(); i-- > 0;) {
    const Entry& e = plan.entries[i];
    const std::string backup = e.backup ? BackupName(tag, i) : std::string();
    const bool backup_there = e.backup && dir.Exists(backup);
    if (dir.Holds(e.final_name, e.size, e.checksum)) {
      if (backup_there) {
        ok &= dir.Rename(backup, e.final_name, true);
      } else if (!e.backup) {
        ok &= dir.Remove(e.final_name);
      }
      // A backup recorded yet gone was given back already: what is there is the old file.
    } else if (backup_there && !dir.Exists(e.final_name)) {
      ok &= dir.Rename(backup, e.final_name, false);  // moved aside (no hard links there)
    }
    // Anything else under the final name is the old file (a backup is its second link) or
    // the user's: left alone.
    if (dir.Exists(e.temporary) && dir.IsOwnFile(e.temporary)) ok &= dir.Remove(e.temporary);
  }
  if (!ok) return false;
  for (std::size_t i = 0; i < plan.entries.size(); ++i) {
    if (!plan.entries[i].backup) continue;
    const std::string backup = BackupName(tag, i);
    if (dir.Exists(backup)) dir.Remove(backup);  // else left to the removal of abandoned ones
  }
  return true;
}

bool Tidy(const Plan& plan, std::string_view tag, Directory& dir) {
  bool ok = true;
  for (std::size_t i = 0; i < plan.entries.size(); ++i) {
    const Entry& e = plan.entries[i];
    if (e.backup) {
      const std::string backup = BackupName(tag, i);
      if (dir.Exists(backup)) ok &= dir.Remove(backup);
    }
    if (dir.Exists(e.temporary) && dir.IsOwnFile(e.temporary)) ok &= dir.Remove(e.temporary);
  }
  return ok;
}

namespace {

// Renames what is left of a plan that was not marked synced; true when every final name then
// holds its new file.
bool GoForward(const Plan& plan, std::string_view tag, Directory& dir) {
  for (std::size_t i = 0; i < plan.entries.size(); ++i) {
    const Entry& e = plan.entries[i];
    if (!dir.Exists(e.temporary)) continue;  // renamed, or an unnamed file gone with its run
    if (!dir.Holds(e.temporary, e.size, e.checksum)) return false;
    if (dir.Exists(e.final_name)) {
      // Only the old file may be replaced: anything else came after the plan, the user's.
      const std::string backup = e.backup ? BackupName(tag, i) : std::string();
      if (!e.may_replace || !e.backup || !dir.Exists(backup) ||
          !dir.SameFile(e.final_name, backup))
        return false;
    }
    if (!dir.Rename(e.temporary, e.final_name, e.may_replace)) return false;
  }
  for (const Entry& e : plan.entries)
    if (!dir.Holds(e.final_name, e.size, e.checksum)) return false;
  return true;
}

}  // namespace

Recovery Recover(const Plan& plan, std::string_view tag, Directory& dir) {
  // Every hidden file it names is its plan's own and this user's, or nothing is done.
  for (std::size_t i = 0; i < plan.entries.size(); ++i) {
    const Entry& e = plan.entries[i];
    if (tag.empty() || e.temporary != TemporaryName(tag, i)) return Recovery::kIgnored;
    if (dir.Exists(e.temporary) && !dir.IsOwnFile(e.temporary)) return Recovery::kIgnored;
    if (e.backup) {
      const std::string backup = BackupName(tag, i);
      if (dir.Exists(backup) && !dir.IsOwnFile(backup)) return Recovery::kIgnored;
    }
  }
  // A backup that cannot be removed is left to the removal of abandoned temporaries.
  const auto finish = [&] {
    Tidy(plan, tag, dir);
    return dir.RemoveJournal() ? Recovery::kFinished : Recovery::kStuck;
  };
  if (plan.synced) return finish();
  if (!plan.undo) {
    // The renames go in the journal's order and the last temporary always has a name: when
    // it is gone, every rename was made (a final name that holds something else now was
    // replaced by the user since). That lasts on the disk as the mark does, so a mark that
    // cannot be written does not keep the plan from its end.
    if (plan.entries.empty() || !dir.Exists(plan.entries.back().temporary)) {
      dir.Mark(kSyncedMark);
      return finish();
    }
    if (GoForward(plan, tag, dir)) {
      dir.SyncEntries();
      dir.Mark(kSyncedMark);
      return finish();
    }
    dir.Mark(kUndoMark);
  }
  if (!Undo(plan, tag, dir)) return Recovery::kStuck;
  dir.SyncEntries();
  return dir.RemoveJournal() ? Recovery::kUndone : Recovery::kStuck;
}

}  // namespace vamro::journal
