// The records of a real table: the fields of a line, or of several when a quoted field holds
// line ends, split by the one field splitter; the held first lines are given again before
// the rest of the file.
#ifndef VAMRO_TABLES_REAL_RECORDS_H_
#define VAMRO_TABLES_REAL_RECORDS_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tables/field_splitter.h"
#include "tables/real_lines.h"
#include "tables/table_sniffer.h"

namespace vamro {

struct Dialect {
  char delimiter = ',';
  bool whitespace = false;  // runs of blanks and tabs separate
  bool quoting = true;      // double quotes enclose fields
};

struct Record {
  std::uint32_t line = 0;  // where it begins
  std::size_t size = 0;    // fields
  // The fields' texts one after another, each followed by a blank (so that a row of numbers
  // can be read as the blank dialect reads a line); begin[i] is where field i starts.
  std::vector<char> text;
  std::vector<std::uint32_t> begin;
  std::vector<char> quoted;
  std::size_t used = 0;  // bytes of text in use

  void Clear() { size = used = 0; }
  void Add(const SplitField& f) {
    if (size == begin.size()) {
      begin.push_back(0);
      quoted.push_back(0);
    }
    const std::size_t n = f.text.size();
    if (used + n + 1 > text.size()) text.resize(std::max(text.size() * 2, used + n + 1 + 256));
    begin[size] = static_cast<std::uint32_t>(used);
    if (n > 0) std::memcpy(text.data() + used, f.text.data(), n);
    used += n;
    text[used++] = ' ';
    quoted[size] = f.quoted ? 1 : 0;
    ++size;
  }
  std::string_view field(std::size_t i) const {
    const std::size_t end = i + 1 < size ? begin[i + 1] - 1 : used - 1;
    return std::string_view(text.data() + begin[i], end - begin[i]);
  }
};

// The records of the data lines, from the held first lines and then from the reader.
class RecordReader {
 public:
  RecordReader(LineReader& lines, std::vector<SampleLine> held, const Dialect& dialect,
               char comment)
      : lines_(lines),
        held_(std::move(held)),
        dialect_(dialect),
        comment_(comment),
        splitter_(dialect.whitespace ? ' ' : dialect.delimiter, dialect.quoting, kMaxRecordBytes,
                  dialect.whitespace),
        header_splitter_(dialect.whitespace ? ' ' : dialect.delimiter, dialect.quoting,
                         kMaxRecordBytes, dialect.whitespace, ',', /*join_glued=*/true) {}

  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  // The next record; false at the end (or a failure of the lines).
  bool Next(Record& record) {
    return Next(record, [](std::string&) { return false; }) != kEnd;
  }

  // Reads lines ahead of the records into the held ones, each offered to `look` (a callable
  // taking the line's number and text, returning true when it has seen enough), until it has,
  // the held lines take `max_bytes`, or the file ends. Returns true when `look` had enough.
  template <typename Look>
  bool LookAhead(std::size_t max_bytes, Look&& look) {
    // A held line costs its text and its place.
    std::size_t bytes = 0;
    for (std::size_t i = next_held_; i < held_.size(); ++i)
      bytes += held_[i].text.size() + sizeof(SampleLine);
    std::string line;
    while (bytes < max_bytes && lines_.Next(line)) {
      bytes += line.size() + sizeof(SampleLine);
      held_.push_back({lines_.number(), line});
      if (look(held_.back().number, std::string_view(held_.back().text))) return true;
    }
    return false;
  }

  // The next record as a header: blank-separated, its names are separated by blanks and commas
  // alike, as a names line has them (" A,B,C" is the header that --to-ascii writes).
  bool NextHeader(Record& record) {
    active_ = &header_splitter_;
    const bool got = Next(record);
    active_ = &splitter_;
    return got;
  }

  // The same, offering each line that begins a record to `fast` first (a callable taking the
  // line, which it may change only when it takes it, and returning true when it took the line
  // as a whole row): kFast when it did.
  enum Got { kEnd, kRecord, kFast };
  template <typename Fast>
  Got Next(Record& record, Fast&& fast) {
    record.Clear();
    const auto add = [&](const SplitField& f) {
      record.Add(f);
      return true;
    };
    bool started = false;
    std::size_t bytes = 0;
    for (;;) {
      std::uint32_t number = 0;
      if (!NextLine(number)) {
        if (!started) return kEnd;
        active_->End({}, add);  // a quote never closed ends with the file
        return kRecord;
      }
      if (!started) {
        if (IsBlankLine(line_) || (comment_ != 0 && line_.front() == comment_)) continue;
        started = true;
        record.line = number;
        if (fast(line_)) return kFast;
      } else {
        active_->Feed("\n", add);
      }
      if (dialect_.whitespace) std::replace(line_.begin(), line_.end(), '\t', ' ');
      bytes += line_.size();
      active_->Feed(line_, add);
      if (!active_->InQuotes()) {
        active_->End({}, add);
        return kRecord;
      }
      if (bytes > kMaxRecordBytes) {
        active_->End({}, add);
        return kRecord;
      }
    }
  }

 private:
  bool NextLine(std::uint32_t& number) {
    if (next_held_ < held_.size()) {
      number = held_[next_held_].number;
      line_ = std::move(held_[next_held_].text);
      ++next_held_;
      if (next_held_ == held_.size()) {
        held_.clear();
        held_.shrink_to_fit();
        next_held_ = 0;
      }
      return true;
    }
    if (!lines_.Next(line_)) return false;
    number = lines_.number();
    return true;
  }

  LineReader& lines_;
  std::vector<SampleLine> held_;
  std::size_t next_held_ = 0;
  const Dialect dialect_;
  const char comment_;
  FieldSplitter splitter_, header_splitter_;
  FieldSplitter* active_ = &splitter_;
  std::string line_;
};

}  // namespace vamro

#endif  // VAMRO_TABLES_REAL_RECORDS_H_
