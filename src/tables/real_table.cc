#include "tables/real_table.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/runtime.h"
#include "tables/field_splitter.h"
#include "tables/gap_filler.h"
#include "tables/real_cells.h"
#include "tables/real_lines.h"
#include "tables/real_records.h"
#include "tables/real_table_info.h"
#include "tables/table_formats.h"
#include "tables/table_sniffer.h"
#include "tables/table_writer.h"
#include "util/cell_number.h"
#include "util/charset.h"
#include "util/number_text.h"
#include "util/real6.h"
#include "util/strings.h"
#include "util/text_encoding.h"

namespace vamro {

namespace {

// The first lines held to decide the dialect, the header and the column types: 1,000 lines or
// 64 KiB, whichever is more, and never more than 1 MiB.
constexpr std::size_t kSampleLines = 1000;
constexpr std::size_t kSampleBytes = 64 * 1024;
constexpr std::size_t kMaxSampleBytes = 1 << 20;
// The lines held while a date column waits for a date that reads in one order only.
constexpr std::size_t kMaxHeldDateBytes = 16 * 1024 * 1024;
// The lines held while the columns that the sample found text or empty are typed on the rest
// of the file: a table's 65535 rows of 20 columns take a fraction of it.
constexpr std::size_t kMaxHeldTypingBytes = 32 * 1024 * 1024;
// Characters of names a names line holds behind "Variables ".
constexpr std::size_t kNamesRoom = kMaxNamesLine - 10;

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// A character that a first line "sep=X" may make the delimiter: a tab or a punctuation mark
// that is no part of a number and no quote. "sep=1" or "sep=-" would cut numbers apart; such
// a line is an ordinary one.
bool CanSeparate(char c) {
  if (c == '\t') return true;
  if (c <= ' ' || c >= 0x7F || c == '"' || c == '.' || c == '+' || c == '-') return false;
  return !(IsDigitChar(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
}

bool ToCp865Strict(std::string_view utf8, std::string& out) {
  Cp865Conversion converted = Utf8ToCp865Strict(utf8);
  out = std::move(converted.text);
  return converted.ok;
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

// The names list given as an option: split at its commas, or at its blanks when it holds no
// comma ("a b c"), quotes respected.
std::vector<std::string> GivenNames(std::string_view list) {
  std::vector<std::string> names;
  const auto add = [&](const SplitField& f) {
    names.emplace_back(f.text);
    return true;
  };
  bool comma = false, in_quotes = false;
  for (const char c : list) {
    if (c == '"') in_quotes = !in_quotes;
    comma = comma || (c == ',' && !in_quotes);
  }
  if (comma) {
    FieldSplitter(',', true, FieldSplitter::kNoLimit, false, 0, true).End(list, add);
  } else {
    FieldSplitter(' ', true, FieldSplitter::kNoLimit, true, 0, true).End(list, add);
  }
  return names;
}

// ---------------------------------------------------------------------------------------
// Columns.

struct Column {
  std::string name;  // code page 865, upper-cased
  ColumnKind type = ColumnKind::kText;
  DateReading date;  // a date column's reading
  // The first lines of the sample whose dates read in one order only (0 for none).
  std::uint32_t first_day_first = 0, first_month_first = 0;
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

class Conversion : private CellConverter {
 public:
  Conversion(const RealTableRequest& request, ByteSource& input)
      : request_(request), lines_(input, request.encoding) {}

  RealTableResult Run() {
    if (!ReadStart()) return Fail();
    if (!Decide()) return Fail();
    if (!DecideColumns()) return Fail();
    if (!PlanOutputs()) return Fail();
    ReadRows();
    if (result_.failure != RealTableFailure::kNone) return Fail();
    if (!Finish()) return Fail();
    return std::move(result_);
  }

  // --info: the decision, and every column's cells counted; nothing is written.
  RealTableInfo Describe() {
    RealTableInfo info;
    describing_ = true;
    if (ReadStart() && Decide() && DecideColumns()) DescribeRows(info);
    info.decision = decision_;
    info.result = std::move(result_);
    return info;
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

  RealTableNotice& Notice(NoticeKind kind, bool found = false,
                          std::vector<std::string> names = {}) {
    RealTableNotice n;
    n.kind = kind;
    n.found = found;
    n.names = std::move(names);
    result_.notices.push_back(std::move(n));
    return result_.notices.back();
  }

  // Holds the first lines (1,000 or 64 KiB, whichever is more); passes over the lines that
  // --skip-lines names, and reads a first line "sep=X".
  bool ReadStart() {
    std::string line;
    std::size_t bytes = 0;
    const std::uint32_t skip = request_.skip_lines.value_or(0);
    while ((held_.size() < kSampleLines || bytes < kSampleBytes) && bytes < kMaxSampleBytes &&
           lines_.Next(line)) {
      if (lines_.number() <= skip) continue;
      if (lines_.number() == 1 && line.size() == 5 && line.compare(0, 4, "sep=") == 0 &&
          CanSeparate(line[4])) {
        separator_line_ = line[4];
        continue;
      }
      bytes += line.size();
      held_.push_back({lines_.number(), line});
    }
    if (LinesFailed()) return false;
    Notice(NoticeKind::kEncoding, lines_.encoding_found()).encoding = lines_.encoding();
    return true;
  }

  // The dialect, the table's place, its header and its columns' types, from the held lines.
  bool Decide() {
    SampleOptions options;
    options.delimiter = request_.delimiter;
    options.separator_line = separator_line_;
    options.decimal = request_.decimal;
    options.thousands = request_.thousands;
    options.comment = request_.comment;
    options.find_preamble = !request_.skip_lines;
    options.date_format = request_.date_format;
    decision_ = DecideSample(held_, options);
    if (decision_.table_line == 0) {
      result_.failure = RealTableFailure::kEmpty;
      return false;
    }
    dialect_ = {decision_.delimiter, decision_.whitespace, decision_.quoting};
    if (request_.delimiter == DelimiterChoice::kAuto && separator_line_ != 0) {
      Notice(NoticeKind::kSeparatorLine).separator = separator_line_;
    } else {
      Notice(NoticeKind::kDelimiter, decision_.delimiter_found).delimiter = DelimiterOf(dialect_);
    }
    style_ = decision_.style;
    quoted_style_ = request_.thousands == ThousandsChoice::kAuto ? QuotedCellStyle(style_) : style_;
    Notice(NoticeKind::kDecimalMark, request_.decimal == DecimalChoice::kAuto).decimal_mark =
        style_.decimal_mark;
    if (style_.thousands != Thousands::kNone) {
      Notice(NoticeKind::kThousands, request_.thousands == ThousandsChoice::kAuto).thousands =
          style_.thousands;
    }
    // Said as the lines of the file before the table, blank ones too: what --skip-lines takes.
    if (decision_.preamble > 0) {
      decision_.preamble_lines = decision_.table_line - 1 - (separator_line_ != 0 ? 1 : 0);
      Notice(NoticeKind::kPreamble, true).count = decision_.preamble_lines;
    }
    return true;
  }

  static DelimiterChoice DelimiterOf(const Dialect& d) {
    if (d.whitespace) return DelimiterChoice::kWhitespace;
    switch (d.delimiter) {
      case '\t': return DelimiterChoice::kTab;
      case ';': return DelimiterChoice::kSemicolon;
      case ',': return DelimiterChoice::kComma;
      case '|': return DelimiterChoice::kPipe;
      default: return DelimiterChoice::kAuto;
    }
  }

  // The header, and from the decision the columns: their names, their types, those kept, and
  // how dates are read.
  bool DecideColumns() {
    // The held lines from the table's first line on.
    std::vector<SampleLine> table;
    for (SampleLine& line : held_) {
      if (line.number >= decision_.table_line) table.push_back(std::move(line));
    }
    held_.clear();
    records_ = std::make_unique<RecordReader>(lines_, std::move(table), dialect_, request_.comment);
    header_ = decision_.header != HeaderSource::kNone;
    Record header;
    std::vector<std::string> header_names;
    if (decision_.header == HeaderSource::kFirstLine) {
      records_->NextHeader(header);
      for (std::size_t i = 0; i < header.size; ++i) header_names.emplace_back(header.field(i));
    } else if (decision_.header == HeaderSource::kCommentLine) {
      header_names = decision_.names;
    }
    if (LinesFailed()) return false;
    // The columns are the header's fields, or as many as the widest row of the sample; a row
    // with more filled fields is invalid.
    const std::size_t width =
        header_ ? std::max<std::size_t>(header_names.size(), 1) : decision_.width;
    header_width_ = width;
    TypeOnTheRest(width);
    if (LinesFailed()) return false;
    columns_.resize(width);
    for (std::size_t i = 0; i < width; ++i) {
      columns_[i].type =
          i < decision_.columns.size() ? decision_.columns[i].kind : ColumnKind::kEmpty;
    }
    given_ = request_.names ? GivenNames(*request_.names) : std::vector<std::string>{};
    // Names given for every column are theirs before --columns looks; names for the kept
    // columns are theirs once those are known.
    const bool given_for_all = request_.names && given_.size() == width;
    if (!NameColumns(header_names, given_for_all ? given_ : std::vector<std::string>{},
                     decision_.header_line)) {
      return false;
    }
    RealTableNotice& notice = Notice(NoticeKind::kHeader, true);
    notice.header = decision_.header;
    notice.line = decision_.header_line;
    notice.names_given = request_.names.has_value() || request_.auto_names;
    if (!KeepColumns()) return false;
    if (request_.names && !given_for_all) {
      if (given_.size() != kept_.size()) {
        result_.failure = RealTableFailure::kNamesCount;
        result_.count = given_.size();
        result_.total = kept_.size() == width ? width : kept_.size();
        return false;
      }
      std::vector<std::string> kept_names;
      names_changed_.clear();
      std::vector<Column> kept_columns;
      for (const std::size_t k : kept_) kept_columns.push_back(columns_[k]);
      std::vector<Column> saved = columns_;
      columns_ = kept_columns;
      if (!NameColumns({}, given_, 0)) return false;
      for (std::size_t i = 0; i < kept_.size(); ++i) saved[kept_[i]].name = columns_[i].name;
      columns_ = std::move(saved);
    }
    if (!DecideDates()) return false;
    if (!names_changed_.empty()) Notice(NoticeKind::kNamesChanged, false, names_changed_);
    origins_.assign(columns_.size(), std::nullopt);
    return true;
  }

  // The columns that the sample found text or empty are typed on every row: the lines after
  // the sample are read ahead (and held for the rows) and their cells counted with the
  // sample's, so that a column whose numbers begin further down is a number column. Date
  // columns are counted too, for their order. Number columns keep their type: a later cell
  // that is not a number is an invalid one.
  void TypeOnTheRest(std::size_t width) {
    std::vector<ColumnSample>& sample = decision_.columns;
    if (sample.size() < width) sample.resize(width);
    std::vector<std::size_t> counted;
    bool retype = false;
    for (std::size_t c = 0; c < width; ++c) {
      const ColumnKind kind = sample[c].kind;
      if (kind == ColumnKind::kNumber) continue;
      counted.push_back(c);
      retype = retype || kind != ColumnKind::kDate;
    }
    if (!retype) return;
    CellReader reader;
    reader.style = decision_.style;
    reader.quoted_style =
        request_.thousands == ThousandsChoice::kAuto ? QuotedCellStyle(reader.style) : reader.style;
    reader.date_format = request_.date_format;
    std::vector<ColumnSample> rest(width);
    FieldSplitter splitter(dialect_.whitespace ? ' ' : dialect_.delimiter, dialect_.quoting,
                           kMaxRecordBytes, dialect_.whitespace);
    std::vector<std::string> fields;
    std::vector<char> quoted;
    const auto add = [&](const SplitField& f) {
      fields.emplace_back(f.text);
      quoted.push_back(f.quoted ? 1 : 0);
      return true;
    };
    std::string tabs_as_blanks;
    bool in_record = false;
    std::uint32_t record_line = 0;
    records_->LookAhead(kMaxHeldTypingBytes, [&](std::uint32_t number, std::string_view line) {
      CheckBreak();
      if (!in_record) {
        if (IsBlankLine(line) || (request_.comment != 0 && line.front() == request_.comment))
          return false;
        fields.clear();
        quoted.clear();
        record_line = number;
      } else {
        splitter.Feed("\n", add);
      }
      if (dialect_.whitespace) {
        tabs_as_blanks.assign(line);
        std::replace(tabs_as_blanks.begin(), tabs_as_blanks.end(), '\t', ' ');
        line = tabs_as_blanks;
      }
      splitter.Feed(line, add);
      in_record = splitter.InQuotes();
      if (in_record) return false;
      splitter.End({}, add);
      decision_.has_body = true;
      for (const std::size_t c : counted) {
        if (c < fields.size()) CountCell(rest[c], fields[c], quoted[c] != 0, record_line, reader);
      }
      return false;
    });
    for (const std::size_t c : counted) {
      ColumnSample& column = sample[c];
      const ColumnSample& more = rest[c];
      column.filled += more.filled;
      column.numbers += more.numbers;
      column.dates += more.dates;
      column.junk += more.junk;
      column.ambiguous += more.ambiguous;
      if (column.day_first_line == 0) column.day_first_line = more.day_first_line;
      if (column.month_first_line == 0) column.month_first_line = more.month_first_line;
      if (column.kind != ColumnKind::kDate) SettleKind(column);
    }
  }

  // Names: the given ones, the header's, or V1, V2, ...; empty and repeated ones mended.
  bool NameColumns(const std::vector<std::string>& header, const std::vector<std::string>& given,
                   std::uint32_t header_line) {
    std::set<std::string> taken;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      std::string raw;
      if (i < given.size()) {
        raw = given[i];
      } else if (i < header.size()) {
        raw = header[i];
      }
      if (request_.auto_names) raw.clear();
      std::string name;
      if (!NameOf(raw, name)) {
        result_.failure = RealTableFailure::kNotCp865;
        result_.line = i >= given.size() ? header_line : 0;
        result_.text = raw;
        return false;
      }
      const bool from_file = !request_.auto_names && (i < header.size() || i < given.size());
      if (name.empty()) {
        name = "V" + std::to_string(i + 1);
        if (from_file && columns_[i].type != ColumnKind::kEmpty)
          names_changed_.push_back("'' -> " + name);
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

  // The columns chosen by --columns (an empty one is read as numbers), or every number and
  // date column.
  bool KeepColumns() {
    if (!request_.columns.empty()) {
      std::string bad;
      if (!ChooseColumns(request_.columns, columns_, kept_, bad)) {
        result_.failure = RealTableFailure::kUnknownColumn;
        result_.text = bad;
        return false;
      }
      for (const std::size_t k : kept_) {
        if (columns_[k].type == ColumnKind::kText) {
          result_.failure = RealTableFailure::kTextColumn;
          result_.text = columns_[k].name;
          return false;
        }
        if (columns_[k].type == ColumnKind::kEmpty) columns_[k].type = ColumnKind::kNumber;
      }
    } else {
      std::vector<std::string> text_columns, empty_columns;
      for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].type == ColumnKind::kText) {
          text_columns.push_back(columns_[i].name);
        } else if (columns_[i].type == ColumnKind::kEmpty && decision_.has_body) {
          empty_columns.push_back(columns_[i].name);
          empty_.push_back(i);
        } else {
          // Under a header with nothing below it, a column is one of numbers: the file then
          // fails for having no row.
          if (columns_[i].type == ColumnKind::kEmpty) columns_[i].type = ColumnKind::kNumber;
          kept_.push_back(i);
        }
      }
      if (!text_columns.empty()) Notice(NoticeKind::kTextColumnsOut, false, text_columns);
      if (!empty_columns.empty()) Notice(NoticeKind::kEmptyColumnsOut, false, empty_columns);
    }
    if (kept_.empty() && !describing_) {
      result_.failure = RealTableFailure::kNoColumns;
      return false;
    }
    return true;
  }

  // How each kept date column is read: month first when some date of the sample reads only
  // so; a column with dates of both orders fails. And the origin given.
  bool DecideDates() {
    if (!request_.date_format.empty() && DateFormatError(request_.date_format) != 0) {
      result_.failure = RealTableFailure::kBadDateFormat;
      result_.text = request_.date_format;
      return false;
    }
    std::vector<std::string> month_first;
    std::vector<std::size_t> undecided;
    for (const std::size_t k : kept_) {
      Column& column = columns_[k];
      if (column.type != ColumnKind::kDate) continue;
      column.date.format = request_.date_format;
      if (!request_.date_format.empty() || k >= decision_.columns.size()) continue;
      const ColumnSample& sample = decision_.columns[k];
      column.first_day_first = sample.day_first_line;
      column.first_month_first = sample.month_first_line;
      if (sample.day_first_line != 0 && sample.month_first_line != 0) {
        result_.failure = RealTableFailure::kDateOrders;
        result_.text = column.name;
        result_.line = sample.day_first_line;
        result_.count = sample.month_first_line;
        return false;
      }
      if (sample.month_first_line == 0 && sample.day_first_line == 0 && sample.ambiguous > 0)
        undecided.push_back(k);
      if (sample.month_first_line != 0) {
        column.date.order = DateOrder::kMonthFirst;
        month_first.push_back(column.name);
      }
    }
    // A column whose dates all read both ways so far takes its order from the first that
    // does not, however far down: the rows wait, held as lines, until one does.
    if (!undecided.empty()) LookForDateOrder(undecided, month_first);
    if (LinesFailed()) return false;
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
    if (!month_first.empty()) Notice(NoticeKind::kMonthFirst, false, month_first);
    return true;
  }

  void LookForDateOrder(std::vector<std::size_t> undecided, std::vector<std::string>& month_first) {
    FieldSplitter splitter(dialect_.whitespace ? ' ' : dialect_.delimiter, dialect_.quoting,
                           kMaxRecordBytes, dialect_.whitespace);
    std::string tabs_as_blanks;
    records_->LookAhead(kMaxHeldDateBytes, [&](std::uint32_t number, std::string_view line) {
      CheckBreak();
      if (IsBlankLine(line) || (request_.comment != 0 && line.front() == request_.comment))
        return false;
      if (dialect_.whitespace) {
        tabs_as_blanks.assign(line);
        std::replace(tabs_as_blanks.begin(), tabs_as_blanks.end(), '\t', ' ');
        line = tabs_as_blanks;
      }
      std::vector<std::string> fields;
      splitter.End(line, [&](const SplitField& f) {
        fields.emplace_back(f.text);
        return true;
      });
      for (std::size_t i = 0; i < undecided.size();) {
        const std::size_t k = undecided[i];
        const DateClass date = k < fields.size() ? ClassifyDate(fields[k]) : DateClass{};
        if (date.day_first == date.month_first) {
          ++i;
          continue;
        }
        Column& column = columns_[k];
        if (date.month_first) {
          column.first_month_first = number;
          column.date.order = DateOrder::kMonthFirst;
          month_first.push_back(column.name);
        } else {
          column.first_day_first = number;
        }
        undecided.erase(undecided.begin() + static_cast<std::ptrdiff_t>(i));
      }
      return undecided.empty();
    });
  }

  bool PlanOutputs() {
    all_numbers_ = true;
    all_in_order_ = true;
    date_fields_.fields.clear();
    for (std::size_t i = 0; i < kept_.size(); ++i) {
      all_numbers_ &= columns_[kept_[i]].type == ColumnKind::kNumber;
      all_in_order_ &= kept_[i] == i;
      if (columns_[kept_[i]].type == ColumnKind::kDate) date_fields_.fields.push_back(i);
    }
    // The fast path reads a date cell as ReadCell does; anything else is left to ReadCell.
    date_fields_.read = [this](std::size_t field, std::string_view text, Real6& value) {
      return !text.empty() && (IsDigitChar(text.back()) || !IsMissingCell(text)) &&
             ReadDateValue(kept_[field], text, value);
    };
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
    if (parts.size() > 1) Notice(NoticeKind::kSplit, false, tables);
    for (auto& pair : pairs_) pair->Open();
    return true;
  }

  // The value of one cell; false when it is invalid (counted).
  enum class Cell { kValue, kMissing, kInvalid, kOutOfRange, kOtherOrder };

  // A date beyond the sample that reads only in the order its column is not read in: the
  // column needs both orders, and the file fails naming a line of each.
  bool ReadDateInOtherOrder(std::string_view text, const Column& column, std::uint32_t line) {
    const DateOrder other =
        column.date.order == DateOrder::kDayFirst ? DateOrder::kMonthFirst : DateOrder::kDayFirst;
    if (ReadDate(text, other).status != DateStatus::kOk) return false;
    result_.failure = RealTableFailure::kDateOrders;
    result_.text = column.name;
    if (other == DateOrder::kMonthFirst) {
      result_.line = column.first_day_first;
      result_.count = line;
    } else {
      result_.line = line;
      result_.count = column.first_month_first;
    }
    return true;
  }

  // A date in its column's reading: its time from the column's origin (the first date, unless
  // one is given). False when it does not read.
  bool ReadDateValue(std::size_t field, std::string_view text, Real6& value) {
    const DateRead date = ReadDateCell(text, columns_[field].date);
    if (date.status != DateStatus::kOk) return false;
    std::optional<DateTime>& origin = origins_[field];
    if (!origin) origin = origin_ ? *origin_ : date.value;
    value = TimeBetween(*origin, date.value, request_.time_unit);
    return true;
  }

  Cell ReadCell(const Record& record, std::size_t field, Real6& value) {
    if (field >= record.size) return Cell::kMissing;
    const std::string_view text = record.field(field);
    if (text.empty() || (!IsDigitChar(text.back()) && IsMissingCell(text))) return Cell::kMissing;
    const Column& column = columns_[field];
    if (column.type == ColumnKind::kDate) {
      if (ReadDateValue(field, text, value)) return Cell::kValue;
      if (column.date.format.empty() && ReadDateInOtherOrder(text, column, record.line))
        return Cell::kOtherOrder;
      return Cell::kInvalid;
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
    Record record;
    std::uint32_t data_row = 0;
    // Quotes are a field's only when the dialect has them; the fast path reads them always.
    const bool fast_rows = dialect_.quoting && empty_.empty();
    for (;;) {
      CheckBreak();
      const RecordReader::Got got = records_->Next(
          record, [&](std::string& line) { return fast_rows && FastRow(line, row_); });
      if (got == RecordReader::kEnd) break;
      const bool fast = got == RecordReader::kFast;
      ++data_row;
      data_rows_ = data_row;
      if (request_.first_row != 0 && data_row < request_.first_row) continue;
      if (request_.last_row != 0 && data_row > request_.last_row) break;
      ++rows_read_;
      if (fast) {
        missing_cells_.assign(kept_.size(), 0);
      } else if (!ReadRecordRow(record)) {
        if (result_.failure != RealTableFailure::kNone) return;
        continue;
      }
      if (invalid_.count != 0 || missing_.count != 0) continue;  // the file fails anyway
      if (!Keep(record.line)) return;
    }
    if (LinesFailed()) return;
    EndOfRows();
  }

  // The cells of a record into row_ and missing_cells_; false when the row is left out (or
  // the file fails for it), each such row and cell counted.
  bool ReadRecordRow(Record& r) {
    for (std::size_t f = header_width_; f < r.size; ++f) {
      if (r.field(f).empty()) continue;
      // More filled fields than the header: the row does not fit its columns.
      const CellPlace place{r.line, {}, std::to_string(r.size)};
      (request_.skip_invalid_rows ? invalid_rows_ : invalid_).Add(place);
      return false;
    }
    // A column left out as empty must stay so: a value there would be lost.
    for (const std::size_t e : empty_) {
      if (e >= r.size) continue;
      const std::string_view text = r.field(e);
      if (text.empty() || IsMissingCell(text)) continue;
      result_.failure = RealTableFailure::kEmptyColumnFilled;
      result_.line = r.line;
      result_.text = columns_[e].name;
      return false;
    }
    missing_cells_.assign(kept_.size(), 0);
    if (SimpleRow(r, row_)) return true;
    bool any_missing = false, row_invalid = false;
    for (std::size_t i = 0; i < kept_.size(); ++i) {
      const std::size_t field = kept_[i];
      const Cell cell = ReadCell(r, field, row_[i]);
      if (cell == Cell::kOtherOrder) return false;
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

  void DescribeRows(RealTableInfo& info) {
    info.columns.resize(columns_.size());
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      RealColumnInfo& c = info.columns[i];
      c.name = columns_[i].name;
      c.kind = columns_[i].type;
      c.order = columns_[i].date.order;
      c.kept = std::find(kept_.begin(), kept_.end(), i) != kept_.end();
    }
    Record record;
    std::uint32_t data_row = 0;
    while (records_->Next(record)) {
      CheckBreak();
      ++data_row;
      if (request_.first_row != 0 && data_row < request_.first_row) continue;
      if (request_.last_row != 0 && data_row > request_.last_row) break;
      ++info.rows;
      for (std::size_t f = header_width_; f < record.size; ++f) {
        if (record.field(f).empty()) continue;
        info.long_rows.Add({record.line, {}, std::to_string(record.size)});
        break;
      }
      for (std::size_t i = 0; i < columns_.size(); ++i) {
        RealColumnInfo& c = info.columns[i];
        const std::string_view text = i < record.size ? record.field(i) : std::string_view();
        if (text.empty() || IsMissingCell(text)) {
          c.missing.Add({record.line, c.name, {}});
          continue;
        }
        if (c.kind == ColumnKind::kNumber) {
          const CellNumber n = ReadNumber(text, record.quoted[i] != 0);
          if (n.kind != CellNumberKind::kNumber && n.kind != CellNumberKind::kUnderflow) {
            c.invalid.Add(
                {record.line, c.name, std::string(text), n.kind == CellNumberKind::kOutOfRange});
            continue;
          }
          const double v = Real6ToDouble(n.value);
          if (!c.any || v < Real6ToDouble(c.min)) c.min = n.value;
          if (!c.any || v > Real6ToDouble(c.max)) c.max = n.value;
          c.any = true;
        } else if (c.kind == ColumnKind::kDate) {
          const DateRead d = ReadDateCell(text, columns_[i].date);
          if (d.status != DateStatus::kOk) {
            c.invalid.Add({record.line, c.name, std::string(text)});
            continue;
          }
          const auto before = [](const DateTime& a, const DateTime& b) {
            return a.days != b.days ? a.days < b.days : a.nanoseconds < b.nanoseconds;
          };
          if (!c.any) c.first_date = d.value;
          if (!c.any || before(d.value, c.min_date)) c.min_date = d.value;
          if (!c.any || before(c.max_date, d.value)) c.max_date = d.value;
          c.any = true;
        }
        ++c.filled;
      }
    }
    LinesFailed();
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
    if (invalid_.count != 0 || missing_.count != 0) {
      const bool invalid = invalid_.count != 0;
      result_.failure = invalid ? RealTableFailure::kInvalidCells : RealTableFailure::kMissingCells;
      result_.tally = std::move(invalid ? invalid_ : missing_);
      // A first line that fails as a row may be a header the reader did not see as one
      // (",0,country_code" over a time column): the message says how to name the columns.
      if (decision_.header == HeaderSource::kNone && !request_.names && !request_.auto_names &&
          result_.tally.first.front().line == decision_.table_line) {
        result_.line = decision_.table_line;
      }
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
    const std::uint64_t invalid_rows = invalid_rows_.count, missing_rows = missing_rows_.count;
    TallyNotice(NoticeKind::kMissingFilled, filled_);
    TallyNotice(NoticeKind::kMissingRowsOut, missing_rows_);
    TallyNotice(NoticeKind::kInvalidRowsOut, invalid_rows_);
    TallyNotice(NoticeKind::kUnderflow, underflow_);
    // A table without a row holds nothing of the file.
    if (points_ == 0) {
      if (rows_read_ == 0) {
        result_.failure = RealTableFailure::kNoDataRows;
        result_.line = decision_.header_line;
        result_.count = data_rows_;  // rows before the --rows slice
      } else {
        result_.failure = RealTableFailure::kNoRowsLeft;
        result_.count = invalid_rows;
        result_.total = missing_rows;
      }
    }
  }

  void TallyNotice(NoticeKind kind, PlaceTally& tally) {
    if (tally.count == 0) return;
    RealTableNotice n;
    n.kind = kind;
    n.tally = std::move(tally);
    n.rule = request_.missing;
    result_.notices.push_back(std::move(n));
  }

  // One notice for the date columns: each with the origin its days are counted from.
  void DateNotice() {
    RealTableNotice n;
    n.kind = NoticeKind::kDateColumns;
    n.unit = request_.time_unit;
    for (const std::size_t k : kept_) {
      if (columns_[k].type != ColumnKind::kDate) continue;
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
  std::vector<SampleLine> held_;
  char separator_line_ = 0;
  SampleDecision decision_;
  std::vector<std::string> given_;  // --names, split
  std::vector<std::size_t> empty_;  // the columns left out as empty
  std::uint64_t rows_read_ = 0;     // data rows in the slice read
  std::uint64_t data_rows_ = 0;     // data rows seen, in the slice or not
  bool describing_ = false;         // --info: nothing is written
  bool header_ = false;
  std::size_t header_width_ = 0;
  std::unique_ptr<RecordReader> records_;
  std::vector<Column> columns_;
  std::optional<DateTime> origin_;
  std::vector<std::optional<DateTime>> origins_;
  std::vector<std::unique_ptr<TablePair>> pairs_;
  std::uint32_t points_ = 0;
  PlaceTally underflow_;
  std::vector<std::string> names_changed_;  // "old -> new"
  // The rows' tallies: invalid and missing cells (the file fails), rows left out, cells filled.
  PlaceTally invalid_, missing_, invalid_rows_, missing_rows_, filled_;
  std::optional<GapFiller> gaps_;  // --missing previous and interpolate
  std::vector<Real6> row_;
  std::vector<char> missing_cells_;
};

}  // namespace

RealTableResult ConvertRealTable(const RealTableRequest& request, ByteSource& input) {
  Conversion conversion(request, input);
  return conversion.Run();
}

RealTableInfo DescribeRealTable(const RealTableRequest& request, ByteSource& input) {
  Conversion conversion(request, input);
  return conversion.Describe();
}

}  // namespace vamro
