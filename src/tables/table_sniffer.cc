#include "tables/table_sniffer.h"

#include <algorithm>
#include <map>
#include <optional>

#include "tables/column_types.h"
#include "tables/field_splitter.h"
#include "tables/real_lines.h"

namespace vamro {
namespace {

// The records each candidate's score looks at.
constexpr std::size_t kScoredRecords = 1000;
// The lines on which the candidate dialects compete; the winner reads the whole sample.
constexpr std::size_t kContestLines = 150;
// The records whose numbers show the decimal mark and the thousands separator.
constexpr std::size_t kEvidenceRecords = 150;

bool IsComment(std::string_view line, char comment) {
  return comment != 0 && !line.empty() && line.front() == comment;
}

CellReader ReaderFor(const std::vector<SampleRecord>& records, char delimiter,
                     const SampleOptions& options) {
  NumberEvidence evidence;
  const std::size_t n = std::min(records.size(), kEvidenceRecords);
  for (std::size_t r = 0; r < n; ++r) {
    for (const std::string& cell : records[r].fields) AddNumberEvidence(evidence, cell);
  }
  CellReader reader;
  reader.style = ChosenNumberStyle(evidence, delimiter, options.decimal, options.thousands);
  reader.quoted_style =
      options.thousands == ThousandsChoice::kAuto ? QuotedCellStyle(reader.style) : reader.style;
  reader.date_format = options.date_format;
  return reader;
}

// The commonest field count of more than one field (ties: the larger), or 1.
std::size_t ModalCount(const std::vector<SampleRecord>& records, std::size_t from = 0) {
  std::map<std::size_t, std::size_t> counts;
  for (std::size_t r = from; r < records.size(); ++r) ++counts[records[r].fields.size()];
  std::size_t best = 1, most = 0;
  for (const auto& [fields, n] : counts) {
    if (fields >= 2 && n >= most) {
      best = fields;
      most = n;
    }
  }
  return best;
}

// A record that reads as a row of data: some cell filled, and every filled one a number or a
// date.
bool DataRow(const SampleRecord& record, const CellReader& reader) {
  bool any = false;
  for (std::size_t c = 0; c < record.fields.size(); ++c) {
    const std::string_view cell = record.fields[c];
    if (!reader.Filled(cell)) continue;
    if (!reader.Number(cell, record.quoted[c] != 0) && !reader.Date(cell)) return false;
    any = true;
  }
  return any;
}

bool HoldsValues(ColumnKind kind) {
  return kind == ColumnKind::kNumber || kind == ColumnKind::kDate;
}

// The first column in which `record` holds text over a column of values, or npos.
std::size_t TextOverValues(const SampleRecord& record, const std::vector<ColumnSample>& columns,
                           const CellReader& reader) {
  for (std::size_t c = 0; c < std::min(record.fields.size(), columns.size()); ++c) {
    if (HoldsValues(columns[c].kind) && reader.Text(record.fields[c], record.quoted[c] != 0))
      return c;
  }
  return std::string::npos;
}

// The fields of a record as a names line splits them: in a blank-separated file commas separate
// the names too (" A,B,C" over blank-separated rows is the program's own header).
std::vector<std::string> NamesFields(const std::vector<SampleLine>& lines,
                                     const SampleRecord& record, const SampleDialect& dialect) {
  if (!dialect.whitespace) return record.fields;
  const auto at = std::lower_bound(
      lines.begin(), lines.end(), record.line,
      [](const SampleLine& line, std::uint32_t number) { return line.number < number; });
  if (at == lines.end() || at->number != record.line) return record.fields;
  const std::vector<SampleRecord> split = SplitSample({*at}, dialect, 0, ',');
  return split.size() == 1 ? split[0].fields : record.fields;
}

// Where the table begins among the records: behind the leading ones that have fewer fields
// than the table's rows fill and do not read as a row of data (a title, key;value lines).
std::size_t TableStart(const std::vector<SampleLine>& lines,
                       const std::vector<SampleRecord>& records, const CellReader& reader,
                       const SampleDialect& dialect) {
  const std::size_t modal = ModalCount(records);
  std::size_t filled_width = 1;
  for (const SampleRecord& record : records) {
    if (record.fields.size() != modal) continue;
    for (std::size_t c = filled_width; c < record.fields.size(); ++c) {
      if (!record.fields[c].empty()) filled_width = c + 1;
    }
  }
  const auto narrower = [&](const SampleRecord& r) {
    return r.fields.size() < filled_width &&
           (!dialect.whitespace || NamesFields(lines, r, dialect).size() < filled_width);
  };
  std::size_t first = 0;
  while (first < records.size() && narrower(records[first]) && !DataRow(records[first], reader))
    ++first;
  if (first == records.size()) return 0;
  // A line of names right above the rows is their header, if with fewer names than the rows
  // have fields: the rows then do not fit it, and the file fails saying so, where taking the
  // line for a title could read "v" over "1,5" as two columns of whole numbers.
  if (first > 0 && DataRow(records[first], reader)) {
    const SampleRecord& above = records[first - 1];
    bool names = !above.fields.empty();
    for (std::size_t c = 0; c < above.fields.size() && names; ++c) {
      const std::string_view cell = above.fields[c];
      names = !reader.Filled(cell) || reader.Text(cell, above.quoted[c] != 0);
    }
    if (names) --first;
  }
  return first;
}

// The consistency of a candidate. Its regularity: the share of records with the commonest
// count of more than one field, over the number of counts the table's records show (each
// extra pattern weighs as in CleverCSV's pattern score; lines before the table cost their
// share only). Its typing: the share of typed cells per column of the commonest width, below
// the table's first line, less the share of cells that only begin like a number. The score is
// their product.
struct Consistency {
  double regularity = 0, score = 0;
};
Consistency Score(const std::vector<SampleLine>& lines, const std::vector<SampleRecord>& records,
                  const CellReader& reader, const SampleDialect& dialect) {
  const std::size_t n = std::min(records.size(), kScoredRecords);
  if (n == 0) return {};
  const std::size_t first = std::min(TableStart(lines, records, reader, dialect), n - 1);
  std::map<std::size_t, std::size_t> counts;
  for (std::size_t r = first; r < n; ++r) ++counts[records[r].fields.size()];
  std::size_t modal = 0, width = 1;
  for (const auto& [fields, count] : counts) {
    if (fields >= 2 && count >= modal) {
      modal = count;
      width = fields;
    }
  }
  Consistency c;
  c.regularity =
      static_cast<double>(modal) / static_cast<double>(n) / static_cast<double>(counts.size());
  if (c.regularity == 0) return c;
  // A cell that only begins like a number ("24<TAB>Syd" from a comma inside "614,24") is the
  // mark of a field cut in the wrong place: it counts against the candidate.
  std::vector<std::size_t> cells(width), typed(width), junk(width);
  for (std::size_t r = first + (n - first > 1 ? 1 : 0); r < n; ++r) {
    const SampleRecord& record = records[r];
    for (std::size_t f = 0; f < std::min(width, record.fields.size()); ++f) {
      ++cells[f];
      if (reader.Typed(record.fields[f], record.quoted[f] != 0)) {
        ++typed[f];
      } else if (BeginsLikeNumber(record.fields[f])) {
        ++junk[f];
      }
    }
  }
  double type = 0;
  std::size_t columns = 0;
  for (std::size_t f = 0; f < width; ++f) {
    if (cells[f] == 0) continue;
    type += (static_cast<double>(typed[f]) - static_cast<double>(junk[f])) /
            static_cast<double>(cells[f]);
    ++columns;
  }
  type = columns == 0 ? 0 : type / static_cast<double>(columns);
  // A table of text still has a shape: its regularity decides among such candidates.
  c.score = c.regularity * std::max(type, 0.01);
  return c;
}

}  // namespace

NumberStyle ChosenNumberStyle(const NumberEvidence& evidence, char delimiter, DecimalChoice decimal,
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

std::vector<SampleRecord> SplitSample(const std::vector<SampleLine>& lines,
                                      const SampleDialect& dialect, char comment, char also) {
  std::vector<SampleRecord> records;
  FieldSplitter splitter(dialect.whitespace ? ' ' : dialect.delimiter, dialect.quoting,
                         kMaxRecordBytes, dialect.whitespace, dialect.whitespace ? also : '\0');
  SampleRecord record;
  const auto add = [&](const SplitField& f) {
    record.fields.emplace_back(f.text);
    record.quoted.push_back(f.quoted ? 1 : 0);
    return true;
  };
  bool started = false;
  std::size_t bytes = 0;
  std::string tabs_as_blanks;
  for (const SampleLine& line : lines) {
    std::string_view text = line.text;
    if (!started) {
      if (IsBlankLine(text) || IsComment(text, comment)) continue;
      started = true;
      bytes = 0;
      // As many fields as the record before: most records of a table have as many.
      const std::size_t expected = records.empty() ? 0 : records.back().fields.size();
      record = SampleRecord{line.number, {}, {}};
      record.fields.reserve(expected);
      record.quoted.reserve(expected);
    } else {
      splitter.Feed("\n", add);
    }
    if (dialect.whitespace) {
      tabs_as_blanks.assign(text);
      std::replace(tabs_as_blanks.begin(), tabs_as_blanks.end(), '\t', ' ');
      text = tabs_as_blanks;
    }
    bytes += text.size();
    splitter.Feed(text, add);
    if (!splitter.InQuotes() || bytes > kMaxRecordBytes) {
      splitter.End({}, add);
      records.push_back(std::move(record));
      started = false;
    }
  }
  if (started) {
    splitter.End({}, add);
    records.push_back(std::move(record));
  }
  return records;
}

SampleDecision DecideSample(const std::vector<SampleLine>& lines, const SampleOptions& options) {
  SampleDecision decision;

  // The candidates, in the order that breaks ties: a delimiter only where the sample holds it,
  // blanks only where it holds some, and no quoting only where quotes could mislead (a line
  // with an odd number of them).
  std::vector<SampleDialect> candidates;
  bool odd_quotes = false, blanks = false;
  std::string present;
  for (const SampleLine& line : lines) {
    odd_quotes = odd_quotes || std::count(line.text.begin(), line.text.end(), '"') % 2 != 0;
    blanks = blanks || line.text.find_first_of(" \t") != std::string::npos;
    for (const char c : {',', ';', '\t', '|'}) {
      if (present.find(c) == std::string::npos && line.text.find(c) != std::string::npos)
        present.push_back(c);
    }
  }
  char given = 0;
  bool given_whitespace = false;
  switch (options.delimiter) {
    case DelimiterChoice::kAuto: given = options.separator_line; break;
    case DelimiterChoice::kComma: given = ','; break;
    case DelimiterChoice::kSemicolon: given = ';'; break;
    case DelimiterChoice::kTab: given = '\t'; break;
    case DelimiterChoice::kPipe: given = '|'; break;
    case DelimiterChoice::kWhitespace: given_whitespace = true; break;
  }
  const auto add_quotings = [&](SampleDialect d) {
    d.quoting = true;
    candidates.push_back(d);
    if (odd_quotes) {
      d.quoting = false;
      candidates.push_back(d);
    }
  };
  if (given != 0) {
    add_quotings({given, false, true});
  } else if (given_whitespace) {
    if (blanks || candidates.empty()) add_quotings({' ', true, true});
  } else {
    for (const char c : {',', ';', '\t', '|'}) {
      if (present.find(c) != std::string::npos) add_quotings({c, false, true});
    }
    if (blanks || candidates.empty()) add_quotings({' ', true, true});
  }

  SampleDialect best = candidates.back();
  std::optional<CellReader> best_reader;
  double best_score = -1;
  double best_regularity = 0;
  // The contest's lines: the first that hold data, however many comments come before them.
  std::vector<SampleLine> contest;
  if (candidates.size() > 1) {
    for (const SampleLine& line : lines) {
      if (contest.size() == kContestLines) break;
      if (!IsBlankLine(line.text) && !IsComment(line.text, options.comment))
        contest.push_back(line);
    }
  }
  for (const SampleDialect& d : candidates) {
    if (candidates.size() == 1) {
      best = d;
      break;
    }
    const std::vector<SampleRecord> split = SplitSample(contest, d, options.comment);
    const CellReader r = ReaderFor(split, d.whitespace ? ' ' : d.delimiter, options);
    const Consistency c = Score(contest, split, r, d);
    // Runs of blanks are the fallback: they beat a delimiter by regularity, or by typing when
    // as regular, so that a comma that splits every line alike is not lost to blanks inside
    // its fields.
    const bool better =
        !d.whitespace || best_score < 0
            ? c.score > best_score + 1e-9
            : c.regularity > best_regularity + 1e-9 ||
                  (c.regularity > best_regularity - 1e-9 && c.score > best_score + 1e-9);
    if (better) {
      best_score = c.score;
      best_regularity = c.regularity;
      best = d;
      best_reader = r;
    }
  }
  // Nothing splits into more than one field: a table of one column, read as blanks separate.
  if (best_score <= 0 && given == 0 && !given_whitespace && candidates.size() > 1) {
    best = {' ', true, true};
    best_reader.reset();
  }
  const std::vector<SampleRecord> records = SplitSample(lines, best, options.comment);
  // The number style as the winner's first records showed it.
  const CellReader reader =
      best_reader ? *best_reader
                  : ReaderFor(records, best.whitespace ? ' ' : best.delimiter, options);
  decision.delimiter = best.whitespace ? ' ' : best.delimiter;
  decision.whitespace = best.whitespace;
  decision.quoting = best.quoting;
  decision.delimiter_found = given == 0 && !given_whitespace;
  decision.style = reader.style;
  decision.score = std::max(best_score, 0.0);
  if (records.empty()) return decision;

  // The preamble: leading records narrower than the table that are not rows of data.
  const std::size_t first = options.find_preamble ? TableStart(lines, records, reader, best) : 0;
  decision.preamble = static_cast<std::uint32_t>(first);
  const SampleRecord& head = records[first];
  decision.table_line = head.line;

  std::size_t widest = 0;
  for (std::size_t r = first; r < records.size(); ++r)
    widest = std::max(widest, records[r].fields.size());
  decision.has_body = first + 1 < records.size();

  // The first line against its columns' bodies.
  const std::vector<ColumnSample> body = TypeColumns(records, first + 1, widest, reader);
  if (!decision.has_body) {
    for (std::size_t c = 0; c < head.fields.size(); ++c) {
      if (reader.Text(head.fields[c], head.quoted[c] != 0)) {
        decision.header = HeaderSource::kFirstLine;
        decision.reason = HeaderReason::kOnlyLine;
        break;
      }
    }
  } else if (const std::size_t c = TextOverValues(head, body, reader); c != std::string::npos) {
    decision.header = HeaderSource::kFirstLine;
    decision.reason = HeaderReason::kTextOverValues;
    decision.reason_column = c;
  } else {
    decision.reason = HeaderReason::kAgrees;
  }
  if (decision.header == HeaderSource::kFirstLine) {
    decision.header_line = head.line;
    decision.names = NamesFields(lines, head, best);
    decision.width = std::max<std::size_t>(decision.names.size(), 1);
    decision.columns =
        decision.width == widest ? body : TypeColumns(records, first + 1, decision.width, reader);
    return decision;
  }

  // No header line: the names may stand in the last comment line before the table.
  decision.width = widest;
  decision.columns = TypeColumns(records, first, widest, reader);
  const std::uint32_t after = first > 0 ? records[first - 1].line : 0;
  for (std::size_t i = lines.size(); i-- > 0;) {
    const SampleLine& line = lines[i];
    if (line.number >= head.line) continue;
    if (line.number <= after) break;
    if (!IsComment(line.text, options.comment)) continue;
    std::vector<SampleLine> one{{line.number, line.text.substr(1)}};
    std::vector<SampleRecord> split = SplitSample(one, best, 0);
    if (split.size() == 1 && split[0].fields.size() == widest &&
        TextOverValues(split[0], decision.columns, reader) != std::string::npos) {
      decision.header = HeaderSource::kCommentLine;
      decision.header_line = line.number;
      decision.names = split[0].fields;
    }
    break;
  }
  return decision;
}

}  // namespace vamro
