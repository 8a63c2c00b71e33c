#include "tables/fast_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/program_runner.h"
#include "tables/field_splitter.h"
#include "tables/real_table.h"
#include "util/cell_number.h"
#include "util/number_text.h"

namespace vamro {
namespace {

constexpr FastRowDialect kRuns{',', true, '.'};
constexpr FastRowDialect kRunsComma{',', true, ','};
constexpr FastRowDialect kTab{'\t', false, '.'};
constexpr FastRowDialect kTabComma{'\t', false, ','};
constexpr FastRowDialect kSemicolon{';', false, ','};
constexpr FastRowDialect kSemicolonPoint{';', false, '.'};
constexpr FastRowDialect kComma{',', false, '.'};
constexpr FastRowDialect kPipe{'|', false, ','};
constexpr FastRowDialect kDialects[] = {kRuns,      kRunsComma,      kTab,   kTabComma,
                                        kSemicolon, kSemicolonPoint, kComma, kPipe};

// The cell by cell reading of a line, as the reader's general path has it: the line split by
// the dialect (tabs as blanks in the form of runs), each field read by ReadCellNumber in the
// file's style (a quoted field in the quoted style). Nothing when a field is missing, is not
// a number, is beyond the range or too small to hold, or when the count differs.
std::optional<std::vector<Real6>> CellByCell(std::string_view line, const FastRowDialect& d,
                                             std::size_t count) {
  std::string text(line);
  if (d.whitespace) std::replace(text.begin(), text.end(), '\t', ' ');
  const NumberStyle style{d.decimal_mark,
                          d.decimal_mark == ',' ? Thousands::kPoint : Thousands::kNone};
  std::vector<Real6> values;
  bool ok = true;
  FieldSplitter splitter(d.whitespace ? ' ' : d.delimiter, true, FieldSplitter::kNoLimit,
                         d.whitespace);
  splitter.End(text, [&](const SplitField& f) {
    const std::string_view cell = f.text;
    const bool missing =
        cell.empty() || ((cell.back() < '0' || cell.back() > '9') && IsMissingCell(cell));
    const CellNumber n = ReadCellNumber(cell, f.quoted ? QuotedCellStyle(style) : style);
    ok = ok && !missing && n.kind == CellNumberKind::kNumber;
    values.push_back(n.value);
    return true;
  });
  if (!ok || values.size() != count) return std::nullopt;
  return values;
}

// Reads `line` both ways: a line the fast path takes has the values of the cell by cell
// reading. Returns whether it took the line.
bool TakenAsCellByCell(std::string_view line, const FastRowDialect& d, std::size_t count) {
  std::vector<Real6> values(count + 1);
  std::vector<char> scratch;
  if (!ReadNumberLine(line, d, values.data(), count, scratch)) return false;
  const auto expected = CellByCell(line, d, count);
  EXPECT_TRUE(expected.has_value()) << "taken, but not all numbers: " << line;
  if (expected) {
    values.resize(count);
    EXPECT_EQ(values, *expected) << line;
  }
  return true;
}

TEST(ReadNumberLine, TakesEveryFormOfNumberAndRefusesWhatTheCellsReadOtherwise) {
  static const struct {
    FastRowDialect dialect;
    const char* line;
    std::size_t count;
    bool taken;
  } kCases[] = {
      {kRuns, "1 2 3", 3, true},
      {kRuns, "  1.5\t-2.5E+05   +3e-2  ", 3, true},
      {kRuns, "\"1.5\" \"2\"\t3", 3, true},
      {kRuns, ".5 5. -.5E1", 3, true},
      {kRuns, "0 0.000 -0 +0", 4, true},  // zeros written as zeros
      {kRuns, "1.7014118346E38 2.9387358771E-39", 2, true},
      {kRunsComma, "1,5 -2,25E3", 2, true},
      {kTab, "1.5\t 2.5 \t3", 3, true},
      {kTabComma, "1,5\t\"2,5\"", 2, true},
      {kSemicolon, "1,5;\"2,5\";-3", 3, true},
      {kComma, " 1.5 , \"2\" ,3E2", 3, true},
      {kPipe, "1,5|\"-2\"| 3E2 ", 3, true},
      // Another count of fields.
      {kRuns, "1 2", 3, false},
      {kRuns, "1 2 3", 2, false},
      {kComma, "1,,3", 3, false},
      {kComma, "1,2,", 3, false},
      {kComma, ",1,2", 3, false},
      {kComma, "1 2,,3", 3, false},  // as many tokens and delimiters, not one token a field
      {kSemicolon, ";1 2", 2, false},
      {kComma, "\"1\" 2,", 2, false},
      // Tokens that are not one number of the plain form.
      {kRuns, "1-2 3", 2, false},
      {kRuns, "1.2.3 4", 2, false},
      {kRuns, ". 1", 2, false},
      {kRuns, "-. 1", 2, false},
      {kRuns, "1E5.5 1", 2, false},
      {kRuns, "1E$A 2", 2, false},  // a hexadecimal exponent, which a cell never has
      {kRuns, "1e 2", 2, false},
      {kRuns, "NA 2", 2, false},
      {kRuns, "- 2", 2, false},
      {kRuns, "1 2abc", 2, false},
      {kRuns, "\xE2\x88\x92" "5 2", 2, false},  // U+2212: the cells read -5
      {kRuns, "1\xC2\xA0 2", 2, false},         // a no-break space: the cells trim it
      {kRuns, "1,5 2", 2, false},
      {kRunsComma, "1.5 2", 2, false},
      // Values the cells report: too small to hold, beyond the range.
      {kRuns, "1E-50 2", 2, false},
      {kRuns, "0.00000000000000000000000000000000000000001 2", 2, false},
      {kRuns, "0E-50 2", 2, false},  // a 0 in E-form is left to the cells too
      {kRuns, "1E39 2", 2, false},
      {kRuns, "1.8E38 2", 2, false},
      {kRuns, "1E64 2", 2, false},
      {kRuns, "99999999999999999999999999999999999999999 1", 2, false},
      // Thousands separators and quotes that matter.
      {kSemicolon, "1.234;5", 2, false},
      {kComma, "\"1,234\",5", 2, false},
      {kComma, "\"1 5\",2", 2, false},
      {kComma, "\" 1\",2", 2, false},
      {kComma, "\"1\"2,3", 2, false},
      {kComma, "\"1\" 2,3", 2, false},
      {kComma, "1\"2\",3", 2, false},
      {kComma, "\"1.5,2", 2, false},
      {kComma, "\"\",2", 2, false},
      {kRuns, "\"1\"\"2\" 3", 2, false},
      {kComma, "1\t,2", 2, false},                // a tab beside another delimiter
      {FastRowDialect{',', false, ','}, "1,5", 2, false},  // the delimiter is the mark
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(TakenAsCellByCell(c.line, c.dialect, c.count), c.taken);
  }
}

TEST(ReadNumberLine, QuotesAndFieldsAcrossBlocks) {
  // Fields whose quotes and delimiters fall on every place of the 64-byte blocks.
  for (std::size_t pad = 0; pad < 70; ++pad) {
    std::string line(pad, ' ');
    std::string open(pad, ' ');
    for (int i = 0; i < 40; ++i) {
      line += (i > 0 ? "," : "") + std::string("\"") + std::to_string(i * 37) + ".25\"";
      open += (i > 0 ? "," : "") + std::string(i == 20 ? "\"" : "") + std::to_string(i);
    }
    SCOPED_TRACE(pad);
    EXPECT_TRUE(TakenAsCellByCell(line, kComma, 40));
    EXPECT_FALSE(TakenAsCellByCell(open, kComma, 40));  // a quote that never closes
  }
}

TEST(ReadNumberFields, ReadsARecordsFields) {
  static const struct {
    const char* text;
    std::size_t count;
    char mark;
    bool taken;
  } kCases[] = {
      {"1.5 -2E3 +.5 ", 3, '.', true},
      {"1,5 -2,5E-3 ", 2, ',', true},
      {"1.5  2 ", 3, '.', false},  // an empty field
      {"1.5 2", 2, '.', false},    // not a record's text
      {"1.5 2 ", 3, '.', false},
      {"1.234 5 ", 2, ',', false},
      {"1E-50 5 ", 2, '.', false},
      {"1 5 ", 2, '.', true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    std::vector<Real6> values(c.count);
    std::vector<char> scratch;
    const bool taken = ReadNumberFields(c.text, c.count, c.mark, values.data(), scratch);
    EXPECT_EQ(taken, c.taken);
    if (taken) {
      const FastRowDialect d{',', true, c.mark};
      EXPECT_EQ(values, CellByCell(c.text, d, c.count).value_or(std::vector<Real6>{}));
    }
  }
}

TEST(ReadNumberLine, GivesTheOtherFieldsTextsAsTheCellsHaveThem) {
  static const struct {
    FastRowDialect dialect;
    const char* line;
    std::size_t count;
    std::vector<std::size_t> fields;
    std::vector<std::string> texts;  // empty: refused
  } kCases[] = {
      {kComma, "2000-01-01,1.5,\"2\"", 3, {0}, {"2000-01-01"}},
      {kComma, " \"2000-01-01\" , 1.5 ,2000-01-02", 3, {0, 2}, {"2000-01-01", "2000-01-02"}},
      {kRuns, "1.5 01/02/2020\t2", 3, {1}, {"01/02/2020"}},
      {kSemicolon, "1,5;12:30;-2", 3, {1}, {"12:30"}},
      // Read field by field: a quoted text may hold anything but quotes (and tabs), an
      // unquoted one blanks.
      {kComma, "\"1 Jan, 2000\",0,1", 3, {0}, {"1 Jan, 2000"}},
      {kComma, "1 Jan 2000 ,0,1", 3, {0}, {"1 Jan 2000"}},
      {kComma, "\"1 Jan, 2000\",7,1", 3, {0}, {"1 Jan, 2000"}},
      {kSemicolon, "01.02.2020 10:30;1,5", 2, {0}, {"01.02.2020 10:30"}},
      {kComma, "\"1\tJan\",0,1", 3, {0}, {}},
      {kComma, "2000-01-01,abc,1", 3, {0}, {}},
      {kComma, ",1,2", 3, {0}, {}},
      {kComma, "\"a\"\"b\",0,2", 3, {0}, {}},
      {kComma, "2000-01-01 ,1,2", 2, {0}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> texts;
    OtherFields other;
    other.fields = c.fields;
    other.read = [&](std::size_t field, std::string_view text, Real6& value) {
      texts.emplace_back(text);
      value = TextToReal(std::to_string(field + 100)).value;
      return true;
    };
    std::vector<Real6> values(c.count);
    std::vector<char> scratch;
    const bool taken = ReadNumberLine(c.line, c.dialect, values.data(), c.count, scratch, &other);
    EXPECT_EQ(taken, !c.texts.empty());
    if (!taken) continue;
    EXPECT_EQ(texts, c.texts);
    for (const std::size_t f : c.fields) EXPECT_EQ(values[f], TextToReal(std::to_string(f + 100)).value);
  }
}

// Random cells: clean numbers in every form, and now and then one that the cells read
// otherwise, or one that is too small to hold or beyond the range.
struct RandomCell {
  std::string text;
  bool clean;  // a number the fast path must take
};

RandomCell MakeCell(std::mt19937& rng, char mark, bool dirty) {
  const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const auto digits = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + pick(10));
    return s;
  };
  std::string sign = pick(4) == 0 ? "-" : pick(8) == 0 ? "+" : "";
  if (dirty) {
    static const char* const kDirty[] = {"NA", "", "abc", "1E$A", "1-2", ".", "1.234.567",
                                         "1,234", "1 234", "1E-60", "1E40", "0E-50", "12a"};
    return {kDirty[pick(static_cast<int>(std::size(kDirty)))], false};
  }
  switch (pick(6)) {
    case 0: return {sign + digits(1 + pick(8)), true};
    case 1: return {sign + digits(1 + pick(6)) + mark + digits(1 + pick(6)), true};
    case 2: return {sign + mark + digits(1 + pick(5)), true};
    case 3: return {sign + digits(1 + pick(3)) + mark, true};
    case 4: {
      // E-form within the range: the power of ten of the first digit in -30..30.
      const int exponent = pick(61) - 30;
      return {sign + std::to_string(1 + pick(9)) + mark + digits(pick(5)) + (pick(2) ? "E" : "e") +
                  (exponent >= 0 && pick(2) ? "+" : "") + std::to_string(exponent),
              true};
    }
    default: return {sign + (pick(2) ? "0" : "0" + std::string(1, mark) + "000"), true};
  }
}

std::string Separator(std::mt19937& rng, const FastRowDialect& d) {
  static const char* const kRunsSeparators[] = {" ", "  ", "\t", " \t ", "   "};
  static const char* const kAround[] = {"", "", " ", "  "};
  if (d.whitespace) return kRunsSeparators[rng() % std::size(kRunsSeparators)];
  return kAround[rng() % std::size(kAround)] + std::string(1, d.delimiter) +
         kAround[rng() % std::size(kAround)];
}

// One row of `count` cells; `twin` gets the same row with a no-break space behind each field,
// which the cells trim and the fast path refuses: the row read cell by cell.
// With `dated`, the first cell is a date, the same in the twin.
std::string MakeRow(std::mt19937& rng, const FastRowDialect& d, std::size_t count, int dirty_percent,
                    bool& clean, std::string* twin = nullptr, bool dated = false) {
  std::string line = rng() % 4 == 0 ? " " : "";
  if (twin != nullptr) *twin = line;
  clean = true;
  const char mark = d.decimal_mark;
  for (std::size_t i = 0; i < count; ++i) {
    if (dated && i == 0) {
      const std::string date = (rng() % 3 == 0 ? "\"" : "") + std::string("2001-0") +
                               std::to_string(1 + rng() % 9) + "-1" + std::to_string(rng() % 10);
      const std::string field = date.front() == '"' ? date + "\"" : date;
      const std::string separator = Separator(rng, d);
      line += field + separator;
      if (twin != nullptr) *twin += field + separator;
      continue;
    }
    const RandomCell cell = MakeCell(rng, mark, static_cast<int>(rng() % 100) < dirty_percent);
    clean = clean && cell.clean;
    // An empty cell is quoted: runs of blanks would drop it, and its twin's no-break space not.
    const bool quoted = rng() % 3 == 0 || cell.text.empty();
    const std::string field = quoted ? "\"" + cell.text + "\"" : cell.text;
    const std::string separator = i + 1 < count ? Separator(rng, d) : "";
    line += field + separator;
    if (twin != nullptr) *twin += field + "\xC2\xA0" + separator;
  }
  return line;
}

TEST(ReadNumberLine, RandomRowsInEveryDialectAsTheCellsReadThem) {
  std::mt19937 rng(26);
  for (const FastRowDialect& d : kDialects) {
    int clean_rows = 0, taken = 0;
    for (int i = 0; i < 3000; ++i) {
      const std::size_t count = 1 + rng() % 30;
      bool clean = false;
      const std::string line = MakeRow(rng, d, count, i % 2 == 0 ? 0 : 3, clean);
      SCOPED_TRACE(line);
      const bool took = TakenAsCellByCell(line, d, count);
      if (clean) {
        ++clean_rows;
        EXPECT_TRUE(took) << "a clean row was refused";
      }
      taken += took ? 1 : 0;
      if (HasFailure()) return;
    }
    EXPECT_GE(taken, clean_rows);
  }
}

// The bytes of a string as a ByteSource, in pieces that cut lines and fields.
class StringSource final : public ByteSource {
 public:
  explicit StringSource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::string_view ReadPiece() override {
    const std::string_view piece = std::string_view(bytes_).substr(at_, 4096);
    at_ += piece.size();
    return piece;
  }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
};

// Whole tables: a file of clean rows and its twin, whose every row is read cell by cell, give
// the same table, byte for byte, and the same failure and notices; some files hold rows that
// fail or that the cells report (a value too small to hold).
TEST(ReadNumberLine, RandomTablesAsTheCellByCellReading) {
  std::mt19937 rng(2026);
  const struct {
    FastRowDialect dialect;
    DelimiterChoice delimiter;
  } kFiles[] = {
      {kRuns, DelimiterChoice::kWhitespace}, {kRunsComma, DelimiterChoice::kWhitespace},
      {kTab, DelimiterChoice::kTab},         {kTabComma, DelimiterChoice::kTab},
      {kSemicolon, DelimiterChoice::kSemicolon}, {kSemicolonPoint, DelimiterChoice::kSemicolon},
      {kComma, DelimiterChoice::kComma},
      {kPipe, DelimiterChoice::kPipe},
  };
  for (const auto& f : kFiles) {
    for (const int dirty : {0, 0, 1, -1, -2}) {  // -1, -2: a date column, clean or not
      const bool dated = dirty < 0;
      const std::size_t columns = (dated ? 2 : 1) + rng() % 12;
      std::string fast, twin;
      for (std::size_t c = 0; c < columns; ++c) {
        const std::string name = "c" + std::to_string(c + 1);
        const std::string separator = c + 1 < columns ? Separator(rng, f.dialect) : "";
        fast += name + separator;
        twin += name + separator;
      }
      fast += "\r\n";
      twin += "\r\n";
      for (int r = 0; r < 450; ++r) {  // beyond the rows held to decide the columns
        bool clean = false;
        std::string twin_row;
        fast += MakeRow(rng, f.dialect, columns, dated ? -1 - dirty : dirty, clean, &twin_row,
                        dated) +
                "\n";
        twin += twin_row + "\n";
      }
      const bool skip_invalid_rows = (dirty == 1 || dirty == -2) && rng() % 2 == 0;
      RealTableResult results[2];
      std::string data[2];
      for (int k = 0; k < 2; ++k) {
        testing::TempDir dir;
        RealTableRequest request;
        request.input_name = "in.txt";
        request.stem = dir.File("T");
        request.delimiter = f.delimiter;
        request.decimal = f.dialect.decimal_mark == ',' ? DecimalChoice::kComma : DecimalChoice::kPoint;
        request.skip_invalid_rows = skip_invalid_rows;
        StringSource source(k == 0 ? fast : twin);
        results[k] = ConvertRealTable(request, source);
        data[k] = testing::ReadFileBytes(dir.File("T.TAB"));
      }
      SCOPED_TRACE(fast.substr(0, 300));
      EXPECT_EQ(results[0].failure, results[1].failure);
      EXPECT_EQ(results[0].tally.count, results[1].tally.count);
      EXPECT_EQ(results[0].points, results[1].points);
      EXPECT_EQ(data[0], data[1]);
      ASSERT_EQ(results[0].notices.size(), results[1].notices.size());
      for (std::size_t n = 0; n < results[0].notices.size(); ++n) {
        EXPECT_EQ(results[0].notices[n].kind, results[1].notices[n].kind);
        EXPECT_EQ(results[0].notices[n].tally.count, results[1].notices[n].tally.count);
      }
      if (dirty == 0 || dirty == -1) {
        EXPECT_EQ(results[0].failure, RealTableFailure::kNone);
      }
    }
  }
}

}  // namespace
}  // namespace vamro
