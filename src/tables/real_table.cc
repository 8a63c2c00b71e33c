#include "tables/real_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/runtime.h"
#include "tables/field_splitter.h"
#include "tables/table_formats.h"
#include "util/cell_number.h"
#include "util/charset.h"
#include "util/line_end.h"
#include "util/number_text.h"
#include "util/real6.h"
#include "util/strings.h"
#include "util/text_encoding.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vamro {

namespace {

// The first lines held to decide the dialect, the header and the column types.
constexpr std::size_t kSampleLines = 200;
constexpr std::size_t kSampleBytes = 1 << 20;
// The longest line (or quoted record) the reader holds.
constexpr std::size_t kMaxRecordBytes = 1 << 20;
// The bytes the encoding is guessed from.
constexpr std::size_t kGuessBytes = 64 * 1024;
// The memory of the rows held while a gap of missing cells waits for its next value.
constexpr std::size_t kMaxPendingBytes = 2 * 1024 * 1024;
// Characters of names a names line holds behind "Variables ".
constexpr std::size_t kNamesRoom = kMaxNamesLine - 10;

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

TextEncoding ChosenEncoding(EncodingChoice choice, std::string_view start) {
  switch (choice) {
    case EncodingChoice::kUtf8: return TextEncoding::kUtf8;
    case EncodingChoice::kCp1252: return TextEncoding::kWindows1252;
    case EncodingChoice::kLatin1: return TextEncoding::kLatin1;
    case EncodingChoice::kCp865: return TextEncoding::kCp865;
    case EncodingChoice::kUtf16:
      // Big-endian only when the file says so; spreadsheet programs write little-endian.
      return GuessEncoding(start).encoding == TextEncoding::kUtf16Be ? TextEncoding::kUtf16Be
                                                                     : TextEncoding::kUtf16Le;
    case EncodingChoice::kAuto: break;
  }
  return GuessEncoding(start).encoding;
}

bool ToCp865Strict(std::string_view utf8, std::string& out) {
  Cp865Conversion converted = Utf8ToCp865Strict(utf8);
  out = std::move(converted.text);
  return converted.ok;
}

// Dates: how a date column is read, in the order its cells show or in a given format.
struct DateReading {
  DateOrder order = DateOrder::kDayFirst;
  std::string format;
};

bool LooksLikeDateCell(std::string_view cell, std::string_view format) {
  if (!format.empty()) return ReadDateWithFormat(cell, format).status != DateStatus::kNotDate;
  return ClassifyDate(cell).form;
}

DateReading DecideDateReading(const std::vector<std::string>& samples, std::string_view format) {
  DateReading reading;
  reading.format.assign(format);
  DateOrderEvidence evidence;
  for (const std::string& cell : samples) AddDateEvidence(evidence, cell);
  reading.order = DecideDateOrder(evidence);
  return reading;
}

DateRead ReadDateCell(std::string_view cell, const DateReading& reading) {
  if (!reading.format.empty()) return ReadDateWithFormat(cell, reading.format);
  return ReadDate(cell, reading.order);
}

const char* TimeUnitName(TimeUnit unit) {
  switch (unit) {
    case TimeUnit::kDays: return "days";
    case TimeUnit::kHours: return "hours";
    case TimeUnit::kMinutes: return "minutes";
    case TimeUnit::kSeconds: return "seconds";
  }
  return "days";
}

// The commonest cell, "-123.456" (with the file's decimal mark), read by the program's own
// number reader at the speed of the blank dialect; the value is the one ReadCellNumber gives.
// False for any other shape, which ReadCellNumber then reads.
constexpr std::ptrdiff_t kMaxSimpleNumber = 38;  // "0." and 36 digits is still 1e-37

bool SimpleNumber(std::string_view cell, char decimal_mark, Real6& value) {
  constexpr std::size_t kMaxSimple = static_cast<std::size_t>(kMaxSimpleNumber);
  if (cell.empty() || cell.size() > kMaxSimple) return false;
  char text[kMaxSimple];
  std::size_t i = cell[0] == '-' ? 1 : 0;
  text[0] = cell[0];
  if (i == cell.size() || !IsDigitChar(cell[i])) return false;
  bool mark = false;
  for (; i < cell.size(); ++i) {
    const char c = cell[i];
    if (IsDigitChar(c)) {
      text[i] = c;
    } else if (c == decimal_mark && !mark && i + 1 < cell.size() && IsDigitChar(cell[i + 1])) {
      mark = true;
      text[i] = '.';
    } else {
      return false;
    }
  }
  std::string_view rest(text, cell.size());
  return NextNumber(rest, value) && rest.empty();
}

// Makes a row of plain numbers in the file's dialect a line of the blank dialect: each
// delimiter and quote a blank, the decimal mark a point. Sixteen characters at a time where
// SSE2 is there.
void ToBlankDialect(char* text, std::size_t size, char delimiter, char mark) {
  std::size_t i = 0;
#ifdef __SSE2__
  const __m128i d = _mm_set1_epi8(delimiter), quote = _mm_set1_epi8('"'),
                m = _mm_set1_epi8(mark), blank = _mm_set1_epi8(' '), point = _mm_set1_epi8('.');
  for (; i + 16 <= size; i += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    const __m128i to_blank = _mm_or_si128(_mm_cmpeq_epi8(x, d), _mm_cmpeq_epi8(x, quote));
    const __m128i to_point = _mm_cmpeq_epi8(x, m);
    x = _mm_or_si128(_mm_andnot_si128(to_blank, x), _mm_and_si128(to_blank, blank));
    x = _mm_or_si128(_mm_andnot_si128(to_point, x), _mm_and_si128(to_point, point));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(text + i), x);
  }
#endif
  for (; i < size; ++i) {
    const char c = text[i];
    text[i] = c == delimiter || c == '"' ? ' ' : c == mark ? '.' : c;
  }
}

// The number style of the file: as given, or from the evidence of its first rows.
NumberStyle DecideStyle(const NumberEvidence& evidence, char delimiter, DecimalChoice decimal,
                        ThousandsChoice thousands) {
  NumberStyle style;
  switch (decimal) {
    case DecimalChoice::kAuto: style = DecideNumberStyle(evidence, delimiter); break;
    case DecimalChoice::kPoint: style = {'.', Thousands::kNone}; break;
    case DecimalChoice::kComma: style = {',', Thousands::kPoint}; break;
  }
  switch (thousands) {
    case ThousandsChoice::kAuto: break;
    case ThousandsChoice::kNone: style.thousands = Thousands::kNone; break;
    case ThousandsChoice::kPoint: style.thousands = Thousands::kPoint; break;
    case ThousandsChoice::kComma: style.thousands = Thousands::kComma; break;
    case ThousandsChoice::kSpace: style.thousands = Thousands::kSpace; break;
  }
  return style;
}

// ---------------------------------------------------------------------------------------
// Lines: the bytes decoded to UTF-8 and cut at CR, LF and CR LF. A Ctrl-Z ends the text, as
// the program's own text files have it.

class LineReader {
 public:
  LineReader(ByteSource& source, EncodingChoice choice) : source_(source), choice_(choice) {}

  // The next line into `line`; false at the end or on a failure (failed() tells).
  bool Next(std::string& line) {
    for (;;) {
      const std::size_t end = LineEnd();
      if (end != std::string::npos) {
        if (text_[end] == '\x1a') {
          ended_ = true;
          text_.resize(end);
          continue;
        }
        // A CR at the very end of what is decoded may be followed by its LF.
        if (text_[end] == '\r' && end + 1 == text_.size() && !ended_) {
          if (!Fill()) return false;
          continue;
        }
        line.assign(text_, pos_, end - pos_);
        pos_ = end + 1;
        if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
        ++number_;
        return true;
      }
      if (ended_) {
        if (pos_ >= text_.size()) return false;
        line.assign(text_, pos_);
        pos_ = text_.size();
        ++number_;
        return true;
      }
      if (text_.size() - pos_ > kMaxRecordBytes) {
        failure_ = RealTableFailure::kLineTooLong;
        failure_line_ = number_ + 1;
        return false;
      }
      if (!Fill()) return false;
    }
  }

  std::uint32_t number() const { return number_; }
  RealTableFailure failure() const { return failure_; }
  std::uint32_t failure_line() const { return failure_line_; }
  std::string_view encoding_name() const {
    return decoder_ ? TextEncodingName(decoder_->encoding())
                    : TextEncodingName(TextEncoding::kAscii);
  }
  bool encoding_found() const { return choice_ == EncodingChoice::kAuto; }

 private:
  // Where the line at pos_ ends: the first CR, LF or Ctrl-Z, or npos.
  std::size_t LineEnd() const {
    const char* const begin = text_.data() + pos_;
    const char* const stop = text_.data() + text_.size();
    const char* const at = FindLineEnd(begin, stop);
    return at == stop ? std::string::npos : static_cast<std::size_t>(at - text_.data());
  }

  // Decodes more of the input behind what is left; false on a failure.
  bool Fill() {
    text_.erase(0, pos_);
    pos_ = 0;
    if (!decoder_) {
      // The encoding is judged from the first bytes.
      std::string start;
      while (start.size() < kGuessBytes) {
        const std::string_view piece = source_.ReadPiece();
        if (piece.empty()) break;
        start.append(piece);
      }
      decoder_ = std::make_unique<TextDecoder>(ChosenEncoding(choice_, start));
      if (!Decode(start)) return false;
      if (start.size() < kGuessBytes) return Finish();
      return true;
    }
    const std::string_view piece = source_.ReadPiece();
    if (piece.empty()) return Finish();
    return Decode(piece);
  }

  bool Decode(std::string_view bytes) {
    if (decoder_->Decode(bytes, text_)) return true;
    return Fail();
  }

  bool Finish() {
    ended_ = true;
    if (decoder_->Finish(text_)) return true;
    return Fail();
  }

  bool Fail() {
    // The line of the first byte that is not of the encoding: the lines before it, and the
    // line ends in what was decoded of it.
    failure_ = RealTableFailure::kEncoding;
    std::uint32_t line = number_ + 1;
    for (std::size_t i = pos_; i < text_.size(); ++i) {
      if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 == text_.size() || text_[i + 1] != '\n')))
        ++line;
    }
    failure_line_ = line;
    return false;
  }

  ByteSource& source_;
  const EncodingChoice choice_;
  std::unique_ptr<TextDecoder> decoder_;
  std::string text_;
  std::size_t pos_ = 0;
  bool ended_ = false;
  std::uint32_t number_ = 0;
  RealTableFailure failure_ = RealTableFailure::kNone;
  std::uint32_t failure_line_ = 0;
};

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// ---------------------------------------------------------------------------------------
// Records: the fields of a line, or of several when a quoted field holds line ends.

struct Dialect {
  char delimiter = ',';
  bool whitespace = false;  // runs of blanks and tabs separate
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

// Splits one whole line with the dialect (for the decisions on the first lines).
void SplitLine(std::string_view line, const Dialect& dialect, Record& record) {
  record.Clear();
  std::string tabs_as_blanks;
  if (dialect.whitespace) {
    tabs_as_blanks.assign(line);
    std::replace(tabs_as_blanks.begin(), tabs_as_blanks.end(), '\t', ' ');
    line = tabs_as_blanks;
  }
  FieldSplitter splitter(dialect.whitespace ? ' ' : dialect.delimiter, true, kMaxRecordBytes,
                         dialect.whitespace);
  splitter.End(line, [&](const SplitField& f) {
    record.Add(f);
    return true;
  });
}

// The records of the data lines, from the held first lines and then from the reader.
class RecordReader {
 public:
  RecordReader(LineReader& lines, std::vector<std::pair<std::uint32_t, std::string>> held,
               const Dialect& dialect, char comment)
      : lines_(lines),
        held_(std::move(held)),
        dialect_(dialect),
        comment_(comment),
        splitter_(dialect.whitespace ? ' ' : dialect.delimiter, true, kMaxRecordBytes,
                  dialect.whitespace),
        header_splitter_(dialect.whitespace ? ' ' : dialect.delimiter, true, kMaxRecordBytes,
                         dialect.whitespace, ',') {}

  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  // The next record; false at the end (or a failure of the lines).
  bool Next(Record& record) {
    return Next(record, [](std::string&) { return false; }) != kEnd;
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
      number = held_[next_held_].first;
      line_ = std::move(held_[next_held_].second);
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
  std::vector<std::pair<std::uint32_t, std::string>> held_;
  std::size_t next_held_ = 0;
  const Dialect dialect_;
  const char comment_;
  FieldSplitter splitter_, header_splitter_;
  FieldSplitter* active_ = &splitter_;
  std::string line_;
};

// ---------------------------------------------------------------------------------------
// The delimiter of the first data lines.

bool DigitsAroundBlank(std::string_view field) {
  for (std::size_t i = 1; i + 1 < field.size(); ++i) {
    if (field[i] != ' ') continue;
    std::size_t j = i;
    while (j < field.size() && field[j] == ' ') ++j;
    if (j < field.size() && IsDigitChar(field[i - 1]) && IsDigitChar(field[j])) return true;
  }
  return false;
}

Dialect FindDelimiter(const std::vector<std::string_view>& lines) {
  Record record;
  for (const char candidate : {'\t', ';', ','}) {
    std::map<std::size_t, std::size_t> counts;
    std::size_t split = 0;
    bool blank_separated_numbers = false;
    for (const std::string_view line : lines) {
      SplitLine(line, {candidate, false}, record);
      ++counts[record.size];
      if (record.size >= 2) ++split;
      if (candidate == ',') {
        for (std::size_t i = 0; i < record.size; ++i) {
          if (!record.quoted[i] && DigitsAroundBlank(record.field(i)))
            blank_separated_numbers = true;
        }
      }
    }
    if (lines.empty() || blank_separated_numbers) continue;
    std::size_t mode = 0;
    for (const auto& [fields, n] : counts) mode = std::max(mode, fields >= 2 ? n : 0);
    // Most lines split, and at least half of them into one number of fields.
    if (split * 5 >= lines.size() * 4 && mode * 2 >= lines.size()) return {candidate, false};
  }
  return {' ', true};
}

// ---------------------------------------------------------------------------------------
// Names.

// A name of the header in code page 865, its separators made "_" and its letters upper-cased.
// False when code page 865 cannot hold a letter of it.
bool NameOf(std::string_view utf8, std::string& name) {
  if (!ToCp865Strict(utf8, name)) return false;
  for (char& c : name) {
    if (c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') c = '_';
  }
  name = NatUpperString(name);
  return true;
}

// The names list given as an option, split at its commas.
std::vector<std::string> GivenNames(std::string_view list) {
  std::vector<std::string> names;
  SplitFields(list, ',', true, [&](const SplitField& f) {
    names.emplace_back(f.text);
    return true;
  });
  return names;
}

// ---------------------------------------------------------------------------------------
// Columns.

enum class ColumnType { kNumber, kDate, kText };

struct Column {
  std::string name;  // code page 865, upper-cased
  ColumnType type = ColumnType::kText;
  DateReading date;  // a date column's reading
};

// Resolves the --columns entries to 0-based column indexes; false with `bad` set to the
// first entry that names no column.
bool ChooseColumns(const std::vector<std::string>& entries, const std::vector<Column>& columns,
                   std::vector<std::size_t>& chosen, std::string& bad) {
  const auto number = [](std::string_view s, std::size_t& n) {
    if (s.empty() || s.size() > 6) return false;
    n = 0;
    for (const char c : s) {
      if (!IsDigitChar(c)) return false;
      n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    return n >= 1;
  };
  for (const std::string& entry : entries) {
    std::size_t a = 0, b = 0;
    const std::size_t dash = entry.find('-');
    if (number(entry, a) && a <= columns.size()) {
      chosen.push_back(a - 1);
      continue;
    }
    if (dash != std::string::npos && number(entry.substr(0, dash), a) &&
        number(entry.substr(dash + 1), b) && a <= b && b <= columns.size()) {
      for (std::size_t i = a; i <= b; ++i) chosen.push_back(i - 1);
      continue;
    }
    std::string wanted;
    bool found = false;
    if (NameOf(entry, wanted)) {
      for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name == wanted) {
          chosen.push_back(i);
          found = true;
          break;
        }
      }
    }
    if (!found) {
      bad = entry;
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Outputs: one table, or one per part of a split, each a pair of temporary files.

class TablePair {
 public:
  TablePair(std::string definition, std::string data, std::vector<std::size_t> columns,
            std::string names_line)
      : definition_name_(std::move(definition)),
        data_name_(std::move(data)),
        columns_(std::move(columns)),
        names_line_(std::move(names_line)),
        values_(columns_.size()) {
    whole_row_ = true;
    for (std::size_t i = 0; i < columns_.size(); ++i) whole_row_ &= columns_[i] == i;
  }

  void Open() {
    definition_.CreateTemporary(definition_name_);
    data_.CreateTemporary(data_name_, kRecordSize);
  }
  void Put(const std::vector<Real6>& row) {
    static_assert(sizeof(Real6) == kRecordSize);
    if (whole_row_ && row.size() == columns_.size()) {
      data_.WriteMany(row.front().bytes.data(), row.size());
      return;
    }
    for (std::size_t i = 0; i < columns_.size(); ++i) values_[i] = row[columns_[i]];
    data_.WriteMany(values_.front().bytes.data(), values_.size());
  }
  // Completes the definition file; the pair's two files, data first, go to `files`, to be
  // put in place with those of every other table as one.
  void Finish(std::uint16_t points, std::vector<OutFileBase*>& files) {
    definition_.WriteLine(CountLine(points));
    definition_.WriteLine(names_line_);
    files.push_back(&data_);
    files.push_back(&definition_);
  }
  const std::string& definition_name() const { return definition_name_; }
  // The name under which a file is there now, or "".
  std::string Taken() const {
    FileId id;
    if (GetFileId(definition_name_, id)) return definition_name_;
    if (GetFileId(data_name_, id)) return data_name_;
    return {};
  }

 private:
  std::string definition_name_, data_name_;
  std::vector<std::size_t> columns_;  // indexes into the kept row
  bool whole_row_ = false;            // columns_ is 0, 1, 2, ...: a row is written as it is
  std::string names_line_;
  std::vector<Real6> values_;
  TextOutFile definition_;
  RecordOutFile data_;
};

// ---------------------------------------------------------------------------------------
// Missing cells filled from their neighbours: rows wait while a gap in one of their
// columns is open, and go out in order once it closes.

class GapFiller {
 public:
  GapFiller(MissingRule rule, std::size_t columns) : rule_(rule), known_(columns) {}

  struct Row {
    std::vector<Real6> values;
    std::vector<char> missing;
    std::size_t open = 0;  // missing cells not yet filled
  };

  // Adds a row in order; false when too many rows wait.
  bool Add(Row row) {
    const std::uint64_t position = next_position_++;
    for (std::size_t c = 0; c < known_.size(); ++c) {
      Known& k = known_[c];
      if (row.missing[c]) {
        if (rule_ == MissingRule::kPrevious && k.any) {
          row.values[c] = k.value;
          row.missing[c] = 0;
          ++filled_;
        } else {
          ++row.open;
        }
        continue;
      }
      // A value closes the gap before it.
      if (k.gap) Close(c, position, row.values[c]);
      k.any = true;
      k.value = row.values[c];
      k.position = position;
    }
    for (std::size_t c = 0; c < known_.size(); ++c) {
      if (row.missing[c] && row.open > 0 && !known_[c].gap) {
        known_[c].gap = true;
        known_[c].gap_from = position;
      }
    }
    rows_.push_back(std::move(row));
    // A row costs its values, its marks and the two vectors that hold them.
    const std::size_t row_bytes =
        known_.size() * (sizeof(Real6) + 1) + 2 * sizeof(std::vector<char>) + 16;
    return rows_.size() * row_bytes <= kMaxPendingBytes;
  }

  // The rows whose cells are all filled, in order, while the first waiting row is complete.
  template <typename Out>
  void Drain(Out&& out) {
    while (!rows_.empty() && rows_.front().open == 0) {
      out(rows_.front().values);
      rows_.pop_front();
      ++drained_;
    }
  }

  // The end of the rows: gaps at the end take the last value. False with `column` set when a
  // column has no value at all.
  bool Finish(std::size_t& column) {
    for (std::size_t c = 0; c < known_.size(); ++c) {
      if (!known_[c].gap) continue;
      if (!known_[c].any) {
        column = c;
        return false;
      }
      Fill(c, known_[c].gap_from, next_position_, [&](std::uint64_t) { return known_[c].value; });
      known_[c].gap = false;
    }
    return true;
  }

  std::uint64_t filled() const { return filled_; }

 private:
  struct Known {
    bool any = false;
    Real6 value;
    std::uint64_t position = 0;
    bool gap = false;
    std::uint64_t gap_from = 0;
  };

  template <typename ValueAt>
  void Fill(std::size_t c, std::uint64_t from, std::uint64_t to, ValueAt&& value_at) {
    for (std::uint64_t p = from; p < to; ++p) {
      Row& row = rows_[static_cast<std::size_t>(p - drained_)];
      if (!row.missing[c]) continue;
      row.values[c] = value_at(p);
      row.missing[c] = 0;
      --row.open;
      ++filled_;
    }
  }

  void Close(std::size_t c, std::uint64_t position, const Real6& value) {
    Known& k = known_[c];
    if (!k.any || rule_ == MissingRule::kPrevious) {
      // Before the first value, the nearest value is the first one.
      const Real6 fill = k.any ? k.value : value;
      Fill(c, k.gap_from, position, [&](std::uint64_t) { return fill; });
    } else {
      const double a = Real6ToDouble(k.value), b = Real6ToDouble(value);
      const double span = static_cast<double>(position - k.position);
      Fill(c, k.gap_from, position, [&](std::uint64_t p) {
        const double t = static_cast<double>(p - k.position) / span;
        Real6 r;
        if (!DoubleToReal6(a + (b - a) * t, r)) r = value;
        return r;
      });
    }
    k.gap = false;
  }

  const MissingRule rule_;
  std::vector<Known> known_;
  std::deque<Row> rows_;
  std::uint64_t next_position_ = 0, drained_ = 0, filled_ = 0;
};

// ---------------------------------------------------------------------------------------

const char* DelimiterName(const Dialect& d) {
  if (d.whitespace) return "whitespace";
  switch (d.delimiter) {
    case '\t': return "tab";
    case ';': return "semicolon";
    case ',': return "comma";
    default: return "";
  }
}

class Conversion {
 public:
  Conversion(const RealTableRequest& request, ByteSource& input)
      : request_(request), lines_(input, request.encoding) {}

  RealTableResult Run() {
    if (!ReadStart()) return Fail();
    if (!DecideDialect()) return Fail();
    if (!DecideColumns()) return Fail();
    if (!PlanOutputs()) return Fail();
    ReadRows();
    if (result_.failure != RealTableFailure::kNone) return Fail();
    if (!Finish()) return Fail();
    return std::move(result_);
  }

 private:
  RealTableResult Fail() {
    result_.written.clear();
    pairs_.clear();  // the temporary files go with them
    return std::move(result_);
  }

  bool LinesFailed() {
    if (lines_.failure() == RealTableFailure::kNone) return false;
    result_.failure = lines_.failure();
    result_.line = lines_.failure_line();
    return true;
  }

  void Notice(NoticeKind kind, std::string text = {}, bool found = false,
              std::vector<std::string> names = {}) {
    RealTableNotice n;
    n.kind = kind;
    n.text = std::move(text);
    n.found = found;
    n.names = std::move(names);
    result_.notices.push_back(std::move(n));
  }

  // Holds the first lines; reads "sep=X".
  bool ReadStart() {
    std::string line;
    std::size_t bytes = 0;
    bool first = true;
    while (held_.size() < kSampleLines && bytes < kSampleBytes && lines_.Next(line)) {
      if (first) {
        first = false;
        if (line.size() == 5 && line.compare(0, 4, "sep=") == 0) {
          separator_line_ = line[4];
          continue;
        }
      }
      bytes += line.size();
      held_.emplace_back(lines_.number(), line);
    }
    if (LinesFailed()) return false;
    Notice(NoticeKind::kEncoding, std::string(lines_.encoding_name()), lines_.encoding_found());
    return true;
  }

  bool DecideDialect() {
    // The data records among the held lines: a line whose quotes are not closed goes on in
    // the next.
    std::vector<std::string> records;
    bool open_quote = false;
    for (const auto& [number, line] : held_) {
      if (open_quote) {
        records.back() += '\n';
        records.back() += line;
      } else {
        if (IsBlankLine(line) || (request_.comment != 0 && line.front() == request_.comment))
          continue;
        records.push_back(line);
      }
      if (std::count(line.begin(), line.end(), '"') % 2 != 0) open_quote = !open_quote;
    }
    const std::vector<std::string_view> data(records.begin(), records.end());
    if (data.empty()) {
      result_.failure = RealTableFailure::kEmpty;
      return false;
    }
    switch (request_.delimiter) {
      case DelimiterChoice::kTab: dialect_ = {'\t', false}; break;
      case DelimiterChoice::kSemicolon: dialect_ = {';', false}; break;
      case DelimiterChoice::kComma: dialect_ = {',', false}; break;
      case DelimiterChoice::kWhitespace: dialect_ = {' ', true}; break;
      case DelimiterChoice::kAuto:
        if (separator_line_ != 0) {
          dialect_ = {separator_line_, false};
          Notice(NoticeKind::kSeparatorLine, std::string(1, separator_line_));
        } else {
          dialect_ = FindDelimiter(data);
          Notice(NoticeKind::kDelimiter, DelimiterName(dialect_), true);
        }
        break;
    }

    // The header, and the sample's cells for the decimal mark.
    Record record;
    SplitLine(data.front(), dialect_, record);
    header_ = LooksLikeHeader(record);
    NumberEvidence evidence;
    for (std::size_t i = header_ ? 1 : 0; i < data.size(); ++i) {
      SplitLine(data[i], dialect_, record);
      for (std::size_t f = 0; f < record.size; ++f) AddNumberEvidence(evidence, record.field(f));
    }
    style_ = DecideStyle(evidence, dialect_.whitespace ? ' ' : dialect_.delimiter, request_.decimal,
                         request_.thousands);
    quoted_style_ = request_.thousands == ThousandsChoice::kAuto ? QuotedCellStyle(style_) : style_;
    Notice(NoticeKind::kDecimalMark, style_.decimal_mark == ',' ? "comma" : "point",
           request_.decimal == DecimalChoice::kAuto);
    if (style_.thousands != Thousands::kNone && style_.thousands != Thousands::kPoint) {
      Notice(NoticeKind::kThousands, style_.thousands == Thousands::kComma ? "comma" : "space",
             request_.thousands == ThousandsChoice::kAuto);
    } else if (style_.thousands == Thousands::kPoint) {
      Notice(NoticeKind::kThousands, "point", request_.thousands == ThousandsChoice::kAuto);
    }
    return true;
  }

  static bool LooksLikeHeader(const Record& record) {
    for (std::size_t f = 0; f < record.size; ++f) {
      const std::string_view cell = record.field(f);
      if (cell.empty() || IsMissingCell(cell)) continue;
      if (!LooksLikeNumberCell(cell) && !LooksLikeDateCell(cell, {})) return true;
    }
    return false;
  }

  // The header, the first data rows (held, to be read again as rows), and from them the
  // columns: their names, their types, those kept, and how dates are read.
  bool DecideColumns() {
    records_ = std::make_unique<RecordReader>(lines_, std::move(held_), dialect_, request_.comment);
    held_.clear();
    Record header;
    if (header_) records_->NextHeader(header);
    SampleRows();
    if (LinesFailed()) return false;
    // The columns are the header's fields, or those of the first row when there is none; a
    // row with more fields is invalid.
    std::size_t width = 0;
    if (header_) {
      width = std::max<std::size_t>(header.size, 1);
    } else if (!sample_.empty()) {
      width = sample_.front().size;
    }
    header_width_ = width;
    counts_.resize(std::max(counts_.size(), width));
    date_samples_.resize(counts_.size());
    if (!NameColumns(header, width)) return false;
    TypeColumns();
    Notice(NoticeKind::kHeader, {}, header_);
    if (!KeepColumns() || !DecideDates()) return false;
    if (!names_changed_.empty()) Notice(NoticeKind::kNamesChanged, {}, false, names_changed_);
    origins_.assign(columns_.size(), std::nullopt);
    return true;
  }

  // Holds the first data rows and counts, per column, the cells that are numbers and dates.
  void SampleRows() {
    Record record;
    std::size_t sample_bytes = 0;
    while (sample_.size() < kSampleLines && sample_bytes < kSampleBytes && records_->Next(record)) {
      sample_.push_back(record);
      sample_bytes += record.used + record.size * (sizeof(std::uint32_t) + 1);
      counts_.resize(std::max(counts_.size(), record.size));
      date_samples_.resize(counts_.size());
      for (std::size_t f = 0; f < record.size; ++f) {
        const std::string_view cell = record.field(f);
        if (cell.empty() || IsMissingCell(cell)) continue;
        ++counts_[f].filled;
        const CellNumberKind kind = ReadNumber(cell, record.quoted[f] != 0).kind;
        if (kind != CellNumberKind::kNotNumber) {
          ++counts_[f].numbers;
        } else if (LooksLikeDateCell(cell, request_.date_format)) {
          ++counts_[f].dates;
          if (date_samples_[f].size() < kSampleLines) date_samples_[f].emplace_back(cell);
        }
      }
    }
  }

  // Names: the given ones, the header's, or V1, V2, ...; empty and repeated ones mended.
  bool NameColumns(const Record& header, std::size_t width) {
    columns_.resize(width);
    const std::vector<std::string> given =
        request_.names ? GivenNames(*request_.names) : std::vector<std::string>{};
    std::set<std::string> taken;
    for (std::size_t i = 0; i < width; ++i) {
      std::string raw;
      if (i < given.size()) {
        raw = given[i];
      } else if (header_ && i < header.size) {
        raw = header.field(i);
      }
      if (request_.auto_names) raw.clear();
      std::string name;
      if (!NameOf(raw, name)) {
        result_.failure = RealTableFailure::kNotCp865;
        result_.line = header_ && i >= given.size() ? header.line : 0;
        result_.text = raw;
        return false;
      }
      const bool from_file = !request_.auto_names && (header_ || i < given.size());
      if (name.empty()) {
        name = "V" + std::to_string(i + 1);
        if (from_file) names_changed_.push_back("'' -> " + name);
      }
      if (taken.count(name) != 0) {
        for (int k = 2;; ++k) {
          const std::string candidate = name + "_" + std::to_string(k);
          if (taken.count(candidate) == 0) {
            names_changed_.push_back(name + " -> " + candidate);
            name = candidate;
            break;
          }
        }
      }
      taken.insert(name);
      columns_[i].name = name;
    }
    return true;
  }

  // More than half of the filled cells numbers: a number column; dates: a date column; else
  // text. A column empty in the first rows holds missing cells of a number column.
  void TypeColumns() {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const Counts& c = counts_[i];
      if (c.numbers * 2 > c.filled || c.filled == 0) {
        columns_[i].type = ColumnType::kNumber;
      } else if (c.dates * 2 > c.filled) {
        columns_[i].type = ColumnType::kDate;
      }
    }
  }

  // The columns chosen by --columns, or every number and date column.
  bool KeepColumns() {
    if (!request_.columns.empty()) {
      std::string bad;
      if (!ChooseColumns(request_.columns, columns_, kept_, bad)) {
        result_.failure = RealTableFailure::kUnknownColumn;
        result_.text = bad;
        return false;
      }
      for (const std::size_t k : kept_) {
        if (columns_[k].type == ColumnType::kText) {
          result_.failure = RealTableFailure::kTextColumn;
          result_.text = columns_[k].name;
          return false;
        }
      }
    } else {
      std::vector<std::string> text_columns;
      for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].type == ColumnType::kText) {
          text_columns.push_back(columns_[i].name);
        } else {
          kept_.push_back(i);
        }
      }
      if (!text_columns.empty()) Notice(NoticeKind::kTextColumnsOut, {}, false, text_columns);
    }
    if (kept_.empty()) {
      result_.failure = RealTableFailure::kNoColumns;
      return false;
    }
    return true;
  }

  // How each kept date column is read, and the origin given.
  bool DecideDates() {
    if (!request_.date_format.empty() && DateFormatError(request_.date_format) != 0) {
      result_.failure = RealTableFailure::kBadDateFormat;
      result_.text = request_.date_format;
      return false;
    }
    std::vector<std::string> month_first;
    for (const std::size_t k : kept_) {
      Column& column = columns_[k];
      if (column.type != ColumnType::kDate) continue;
      column.date = DecideDateReading(date_samples_[k], request_.date_format);
      if (request_.date_format.empty() && column.date.order == DateOrder::kMonthFirst)
        month_first.push_back(column.name);
    }
    if (!request_.time_origin.empty()) {
      const DateRead origin =
          ReadTimeOrigin(request_.time_origin, DateOrder::kDayFirst, request_.date_format);
      if (origin.status != DateStatus::kOk) {
        result_.failure = RealTableFailure::kBadTimeOrigin;
        result_.text = request_.time_origin;
        return false;
      }
      origin_ = origin.value;
    }
    if (!month_first.empty()) Notice(NoticeKind::kMonthFirst, {}, false, month_first);
    return true;
  }

  bool PlanOutputs() {
    all_numbers_ = true;
    all_in_order_ = true;
    for (std::size_t i = 0; i < kept_.size(); ++i) {
      all_numbers_ &= columns_[kept_[i]].type == ColumnType::kNumber;
      all_in_order_ &= kept_[i] == i;
    }
    // Which kept columns go into which table: one, or the first kept column and as many
    // more as fit in each part of a split.
    std::vector<std::vector<std::size_t>> parts;
    std::vector<std::size_t> all(kept_.size());
    for (std::size_t i = 0; i < kept_.size(); ++i) all[i] = i;
    const auto names_of = [&](const std::vector<std::size_t>& part) {
      std::string names;
      for (const std::size_t i : part) {
        if (!names.empty()) names += ',';
        names += columns_[kept_[i]].name;
      }
      return names;
    };
    if (names_of(all).size() <= kNamesRoom) {
      parts.push_back(all);
    } else {
      // How many of the kept columns fit, from the first.
      std::size_t fit = 0, used = 0;
      for (std::size_t i = 0; i < kept_.size(); ++i) {
        used += (i > 0 ? 1 : 0) + columns_[kept_[i]].name.size();
        if (used > kNamesRoom) break;
        fit = i + 1;
      }
      if (!request_.split || kept_.size() < 2 ||
          columns_[kept_[0]].name.size() + 2 + columns_[kept_[1]].name.size() > kNamesRoom) {
        result_.failure = RealTableFailure::kNamesTooLong;
        result_.count = fit;
        result_.total = kept_.size();
        return false;
      }
      std::size_t next = 1;
      while (next < kept_.size()) {
        std::vector<std::size_t> part{0};
        std::size_t length = columns_[kept_[0]].name.size();
        while (next < kept_.size() &&
               length + 1 + columns_[kept_[next]].name.size() <= kNamesRoom) {
          length += 1 + columns_[kept_[next]].name.size();
          part.push_back(next++);
        }
        if (part.size() == 1) {
          result_.failure = RealTableFailure::kNamesTooLong;
          result_.count = fit;
          result_.total = kept_.size();
          return false;
        }
        parts.push_back(std::move(part));
      }
    }
    std::vector<std::string> tables;
    for (std::size_t p = 0; p < parts.size(); ++p) {
      const std::string stem =
          parts.size() == 1 ? request_.stem : request_.stem + "_" + std::to_string(p + 1);
      pairs_.push_back(std::make_unique<TablePair>(stem + "." + request_.definition_ext,
                                                   stem + "." + request_.data_ext, parts[p],
                                                   "Variables " + names_of(parts[p])));
      tables.push_back(stem);
    }
    if (parts.size() > 1) Notice(NoticeKind::kSplit, {}, false, tables);
    for (auto& pair : pairs_) pair->Open();
    return true;
  }

  // The value of one cell; false when it is invalid (counted).
  enum class Cell { kValue, kMissing, kInvalid, kOutOfRange };

  CellNumber ReadNumber(std::string_view text, bool quoted) const {
    Real6 value;
    if (SimpleNumber(text, style_.decimal_mark, value)) return {CellNumberKind::kNumber, value};
    return ReadCellNumber(text, quoted ? quoted_style_ : style_);
  }
  Cell ReadCell(const Record& record, std::size_t field, Real6& value) {
    if (field >= record.size) return Cell::kMissing;
    const std::string_view text = record.field(field);
    if (text.empty() || (!IsDigitChar(text.back()) && IsMissingCell(text))) return Cell::kMissing;
    const Column& column = columns_[field];
    if (column.type == ColumnType::kDate) {
      const DateRead date = ReadDateCell(text, column.date);
      if (date.status != DateStatus::kOk) return Cell::kInvalid;
      std::optional<DateTime>& origin = origins_[field];
      if (!origin) origin = origin_ ? *origin_ : date.value;
      value = TimeBetween(*origin, date.value, request_.time_unit);
      return Cell::kValue;
    }
    const CellNumber number = ReadNumber(text, record.quoted[field] != 0);
    switch (number.kind) {
      case CellNumberKind::kNumber: value = number.value; return Cell::kValue;
      case CellNumberKind::kUnderflow:
        underflow_.Add({record.line, column.name, std::string(text)});
        value = Real6{};
        return Cell::kValue;
      case CellNumberKind::kOutOfRange: return Cell::kOutOfRange;
      case CellNumberKind::kNotNumber: break;
    }
    return Cell::kInvalid;
  }

  // A row whose kept cells are all numbers of the commonest shape ("-123.456") in number
  // columns, read in one call of the program's own row reader, as the blank dialect reads a
  // line. False (and `row` then unused) for any other row.
  bool SimpleRow(Record& record, std::vector<Real6>& row) {
    if (!all_numbers_) return false;
    if (all_in_order_ && record.size == kept_.size()) return SimpleWholeRow(record, row);
    std::size_t room = 0;
    for (const std::size_t field : kept_) {
      if (field >= record.size || record.field(field).size() > kMaxSimpleNumber) return false;
      room += record.field(field).size() + 1;
    }
    if (batch_.size() < room) batch_.resize(room * 2);
    char* o = batch_.data();
    const char mark = style_.decimal_mark;
    for (const std::size_t field : kept_) {
      const std::string_view cell = record.field(field);
      const char* c = cell.data();
      const char* const end = c + cell.size();
      if (c != end && *c == '-') *o++ = *c++;
      if (c == end || !IsDigitChar(*c)) return false;
      while (c != end && IsDigitChar(*c)) *o++ = *c++;
      if (c != end) {
        if (*c != mark || c + 1 == end) return false;
        *o++ = '.';
        ++c;
        while (c != end && IsDigitChar(*c)) *o++ = *c++;
        if (c != end) return false;
      }
      *o++ = ' ';
    }
    std::string_view rest(batch_.data(), static_cast<std::size_t>(o - batch_.data()));
    const NumbersTaken taken = NextNumbers(rest, row.data(), kept_.size());
    return taken.count == kept_.size() && !taken.failed;
  }

  // A whole line whose fields are the kept columns in order, each a number of the commonest
  // shape, quoted or not: rewritten as a line of the blank dialect and read as it reads one,
  // without splitting it into fields first. False for any other line, which is then read as
  // a record.
  bool FastRow(std::string& line, std::vector<Real6>& row) {
    const char d = dialect_.delimiter, mark = style_.decimal_mark;
    if (!all_numbers_ || !all_in_order_ || dialect_.whitespace || mark == d) return false;
    // First only looked at: a line that is not of this shape is read as a record, unchanged.
    // The string's closing NUL ends every run of digits.
    const char* c = line.c_str();
    const char* const end = c + line.size();
    std::size_t fields = 0;
    for (;;) {
      const bool quote = *c == '"';
      c += quote ? 1 : 0;
      const char* const start = c;
      c += *c == '-' ? 1 : 0;
      if (!IsDigitChar(*c)) return false;
      do ++c;
      while (IsDigitChar(*c));
      if (*c == mark) {
        if (!IsDigitChar(*++c)) return false;
        do ++c;
        while (IsDigitChar(*c));
      }
      // Short enough that no value is too small to hold (the reader would give 0 silently).
      if (c - start > kMaxSimpleNumber) return false;
      if (quote && *c++ != '"') return false;
      ++fields;
      if (c == end) break;
      if (*c != d || ++c == end) return false;
    }
    if (fields != kept_.size()) return false;
    // Then made a line of the blank dialect in place, and read as it reads one.
    ToBlankDialect(line.data(), line.size(), d, mark);
    std::string_view rest(line);
    const NumbersTaken taken = NextNumbers(rest, row.data(), kept_.size());
    return taken.count == kept_.size() && !taken.failed;
  }

  // SimpleRow for a row whose fields are the kept columns in order: read where it stands.
  bool SimpleWholeRow(Record& record, std::vector<Real6>& row) {
    const char mark = style_.decimal_mark;
    const char* c = record.text.data();
    const char* const end = c + record.used;
    std::size_t fields = 0;
    while (c != end) {
      ++fields;
      if (*c == '-') ++c;
      if (c == end || !IsDigitChar(*c)) return false;
      const char* const start = c;
      while (IsDigitChar(*c)) ++c;  // the field ends at its blank
      if (*c == mark) {
        ++c;
        if (!IsDigitChar(*c)) return false;
        while (IsDigitChar(*c)) ++c;
      }
      if (*c != ' ' || c - start > kMaxSimpleNumber) return false;
      ++c;
    }
    // A blank inside a quoted field would make two numbers of it.
    if (fields != record.size) return false;
    if (mark != '.')
      std::replace(record.text.begin(),
                   record.text.begin() + static_cast<std::ptrdiff_t>(record.used), mark, '.');
    std::string_view rest(record.text.data(), record.used);
    const NumbersTaken taken = NextNumbers(rest, row.data(), kept_.size());
    return taken.count == kept_.size() && !taken.failed;
  }

  void Emit(const std::vector<Real6>& row) {
    ++points_;
    if (points_ > kMaxPoints) return;
    for (auto& pair : pairs_) pair->Put(row);
  }

  // Reads every data row, from the held first records on, into the outputs.
  void ReadRows() {
    row_.assign(kept_.size(), Real6{});
    if (request_.missing == MissingRule::kPrevious || request_.missing == MissingRule::kInterpolate)
      gaps_.emplace(request_.missing, kept_.size());
    std::size_t next_sample = 0;
    Record record;
    std::uint32_t data_row = 0;
    for (;;) {
      CheckBreak();
      Record* r = &record;
      bool fast = false;
      if (next_sample < sample_.size()) {
        r = &sample_[next_sample++];
      } else {
        const RecordReader::Got got =
            records_->Next(record, [&](std::string& line) { return FastRow(line, row_); });
        if (got == RecordReader::kEnd) break;
        fast = got == RecordReader::kFast;
      }
      ++data_row;
      if (request_.first_row != 0 && data_row < request_.first_row) continue;
      if (request_.last_row != 0 && data_row > request_.last_row) break;
      if (fast) {
        missing_cells_.assign(kept_.size(), 0);
      } else if (!ReadRecordRow(*r)) {
        continue;
      }
      if (invalid_.count != 0 || missing_.count != 0) continue;  // the file fails anyway
      if (!Keep(fast ? lines_.number() : r->line)) return;
    }
    if (LinesFailed()) return;
    EndOfRows();
  }

  // The cells of a record into row_ and missing_cells_; false when the row is left out (or
  // the file fails for it), each such row and cell counted.
  bool ReadRecordRow(Record& r) {
    if (r.size > header_width_) {
      // More fields than the header: the row does not fit its columns.
      const CellPlace place{r.line, {}, std::to_string(r.size)};
      (request_.skip_invalid_rows ? invalid_rows_ : invalid_).Add(place);
      return false;
    }
    missing_cells_.assign(kept_.size(), 0);
    if (SimpleRow(r, row_)) return true;
    bool any_missing = false, row_invalid = false;
    for (std::size_t i = 0; i < kept_.size(); ++i) {
      const std::size_t field = kept_[i];
      const Cell cell = ReadCell(r, field, row_[i]);
      if (cell == Cell::kInvalid || cell == Cell::kOutOfRange) {
        CellPlace place{r.line, columns_[field].name, std::string(r.field(field)),
                        cell == Cell::kOutOfRange};
        // Left out, the row is counted once, at its first invalid cell.
        if (!request_.skip_invalid_rows) {
          invalid_.Add(std::move(place));
        } else if (!row_invalid) {
          invalid_rows_.Add(std::move(place));
        }
        row_invalid = true;
      } else if (cell == Cell::kMissing) {
        missing_cells_[i] = 1;
        any_missing = true;
        row_[i] = Real6{};
      }
    }
    if (row_invalid || !any_missing) return !row_invalid;
    if (request_.missing == MissingRule::kSkipRow) {
      missing_rows_.Add({r.line, {}, {}});
      return false;
    }
    // The places of the missing cells: the failure (kError), or the cells filled.
    PlaceTally& tally = request_.missing == MissingRule::kError ? missing_ : filled_;
    for (std::size_t i = 0; i < kept_.size(); ++i) {
      if (missing_cells_[i]) tally.Add({r.line, columns_[kept_[i]].name, {}});
    }
    return request_.missing != MissingRule::kError;
  }

  // A row read whole goes out, or waits for the gaps in it to close. False (failure set) when
  // too many rows wait.
  bool Keep(std::uint32_t line) {
    if (!gaps_) {
      Emit(row_);
      return true;
    }
    if (!gaps_->Add(GapFiller::Row{row_, missing_cells_, 0})) {
      result_.failure = RealTableFailure::kGapTooLong;
      result_.line = line;
      return false;
    }
    gaps_->Drain([&](const std::vector<Real6>& values) { Emit(values); });
    return true;
  }

  // After the last row: the failures found on the way, then the notices of what was changed.
  void EndOfRows() {
    if (invalid_.count != 0) {
      result_.failure = RealTableFailure::kInvalidCells;
      result_.tally = std::move(invalid_);
      return;
    }
    if (missing_.count != 0) {
      result_.failure = RealTableFailure::kMissingCells;
      result_.tally = std::move(missing_);
      return;
    }
    if (gaps_) {
      std::size_t column = 0;
      if (!gaps_->Finish(column)) {
        result_.failure = RealTableFailure::kNoValues;
        result_.text = columns_[kept_[column]].name;
        return;
      }
      gaps_->Drain([&](const std::vector<Real6>& values) { Emit(values); });
    }
    if (points_ > kMaxPoints) {
      result_.failure = RealTableFailure::kTooManyRows;
      result_.count = points_;
      return;
    }
    DateNotice();
    const char* rule = request_.missing == MissingRule::kZero       ? "zero"
                       : request_.missing == MissingRule::kPrevious ? "previous"
                                                                    : "interpolate";
    TallyNotice(NoticeKind::kMissingFilled, filled_, rule);
    TallyNotice(NoticeKind::kMissingRowsOut, missing_rows_);
    TallyNotice(NoticeKind::kInvalidRowsOut, invalid_rows_);
    TallyNotice(NoticeKind::kUnderflow, underflow_);
  }

  void TallyNotice(NoticeKind kind, PlaceTally& tally, const char* text = "") {
    if (tally.count == 0) return;
    RealTableNotice n;
    n.kind = kind;
    n.tally = std::move(tally);
    n.text = text;
    result_.notices.push_back(std::move(n));
  }

  // One notice for the date columns: each with the origin its days are counted from.
  void DateNotice() {
    RealTableNotice n;
    n.kind = NoticeKind::kDateColumns;
    n.text = TimeUnitName(request_.time_unit);
    for (const std::size_t k : kept_) {
      if (columns_[k].type != ColumnType::kDate) continue;
      n.names.push_back(columns_[k].name);
      n.details.push_back(origins_[k] ? FormatDateTime(*origins_[k]) : std::string());
    }
    if (!n.names.empty()) result_.notices.push_back(std::move(n));
  }

  bool Finish() {
    result_.points = points_;
    result_.columns = static_cast<std::uint16_t>(kept_.size());
    // Every table (the parts of a split too) goes in place as one: a name found taken at the
    // commit keeps them all out, and so does any failure.
    std::vector<OutFileBase*> files;
    for (auto& pair : pairs_) pair->Finish(static_cast<std::uint16_t>(points_), files);
    if (request_.batch != nullptr) {
      request_.batch->Add(files, request_.commit);
    } else if (!OutFileBase::CommitAll(files, request_.commit)) {
      result_.failure = RealTableFailure::kOutputExists;
      for (const auto& pair : pairs_) {
        result_.text = pair->Taken();
        if (!result_.text.empty()) break;
      }
      if (result_.text.empty()) result_.text = pairs_.front()->definition_name();
      return false;
    }
    for (const auto& pair : pairs_) result_.written.push_back(pair->definition_name());
    return true;
  }

  const RealTableRequest& request_;
  LineReader lines_;
  RealTableResult result_;
  std::vector<std::pair<std::uint32_t, std::string>> held_;
  char separator_line_ = 0;
  Dialect dialect_;
  bool header_ = false;
  std::size_t header_width_ = 0;
  NumberStyle style_, quoted_style_;
  std::unique_ptr<RecordReader> records_;
  std::vector<Record> sample_;
  std::vector<Column> columns_;
  std::vector<std::size_t> kept_;
  std::optional<DateTime> origin_;
  std::vector<std::optional<DateTime>> origins_;
  std::vector<std::unique_ptr<TablePair>> pairs_;
  std::uint32_t points_ = 0;
  PlaceTally underflow_;
  struct Counts {
    std::size_t filled = 0, numbers = 0, dates = 0;
  };
  std::vector<Counts> counts_;  // per column, over the first rows
  std::vector<std::vector<std::string>> date_samples_;
  std::vector<std::string> names_changed_;  // "old -> new"
  // The rows' tallies: invalid and missing cells (the file fails), rows left out, cells filled.
  PlaceTally invalid_, missing_, invalid_rows_, missing_rows_, filled_;
  std::optional<GapFiller> gaps_;  // --missing previous and interpolate
  std::vector<Real6> row_;
  bool all_numbers_ = false;   // every kept column is a number column
  bool all_in_order_ = false;  // the kept columns are the fields, in order
  std::vector<char> batch_;
  std::vector<char> missing_cells_;
};

}  // namespace

RealTableResult ConvertRealTable(const RealTableRequest& request, ByteSource& input) {
  Conversion conversion(request, input);
  return conversion.Run();
}

}  // namespace vamro
