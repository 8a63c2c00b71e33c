#include "tables/field_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vamro {
namespace {

// The fields of `record`, marked "<text>" when quoted and "!" when too long, fed in pieces
// cut at `cuts` (positions in ascending order).
std::vector<std::string> Fields(std::string_view record, char delimiter, bool quoting,
                                const std::vector<std::size_t>& cuts = {},
                                std::size_t limit = FieldSplitter::kNoLimit,
                                bool join_glued = false) {
  std::vector<std::string> out;
  const auto each = [&](const SplitField& f) {
    out.push_back(f.too_long ? "!"
                  : f.quoted ? "<" + std::string(f.text) + ">"
                             : std::string(f.text));
    return true;
  };
  FieldSplitter splitter(delimiter, quoting, limit, false, 0, join_glued);
  std::size_t from = 0;
  for (const std::size_t cut : cuts) {
    splitter.Feed(record.substr(from, cut - from), each);
    from = cut;
  }
  splitter.End(record.substr(from), each);
  return out;
}

using V = std::vector<std::string>;

TEST(FieldSplitter, SplitsWholeRecordsAndAnyCutOfThem) {
  static const struct {
    const char* record;
    char delimiter;
    bool quoting;
    V fields;
  } kCases[] = {
      {"", ',', false, {""}},
      {"a", ',', false, {"a"}},
      {" a , b ,c", ',', false, {"a", "b", "c"}},
      {"1;;3;", ';', false, {"1", "", "3", ""}},
      {"\"a\",b", ',', false, {"\"a\"", "b"}},  // no quoting: quotes are text
      {"\"a,b\",c", ',', true, {"<a,b>", "c"}},
      {"\"say \"\"hi\"\"\";2", ';', true, {"<say \"hi\">", "2"}},
      {"  \" x \"  ,y", ',', true, {"< x >", "y"}},
      {"\"\",", ',', true, {"<>", ""}},
      {"\"12\"\t\"3,5\"", '\t', true, {"<12>", "<3,5>"}},
      {"ab\"c,d", ',', true, {"ab\"c", "d"}},  // a quote inside a field is text
      // Text behind the closing quote: the field as written, unquoted, so that it reads as
      // no number.
      {"\"a\"b c,d", ',', true, {"\"a\"b c", "d"}},
      {"\"500\"5,1", ',', true, {"\"500\"5", "1"}},
      {"\"5\"\"0\"0 ;1", ';', true, {"\"5\"\"0\"0", "1"}},
      {"\"\"7", ',', true, {"\"\"7"}},
      {"\"12\"  ,3", ',', true, {"<12>", "3"}},                  // blanks behind it are no text
      {"\"12\" \xC2\xA0 ,3", ',', true, {"<12\xC2\xA0>", "3"}},  // nor no-break spaces
      {"\"open,end", ',', true, {"<open,end>"}},  // never closed: to the end of the record
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.record);
    const std::string_view record = c.record;
    EXPECT_EQ(Fields(record, c.delimiter, c.quoting), c.fields);
    for (std::size_t cut = 0; cut <= record.size(); ++cut) {
      SCOPED_TRACE(cut);
      EXPECT_EQ(Fields(record, c.delimiter, c.quoting, {cut}), c.fields);
    }
    std::vector<std::size_t> every;
    for (std::size_t i = 1; i < record.size(); ++i) every.push_back(i);
    EXPECT_EQ(Fields(record, c.delimiter, c.quoting, every), c.fields);
  }
}

TEST(FieldSplitter, NamesJoinTextBehindTheClosingQuote) {
  for (const std::size_t cut : {std::size_t{0}, std::size_t{2}, std::size_t{3}, std::size_t{5}}) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(Fields("\"a\"b c,d", ',', true, {cut}, FieldSplitter::kNoLimit, true),
              (V{"<abc>", "d"}));
  }
}

TEST(FieldSplitter, ALineEndInsideQuotesBelongsToTheField) {
  std::vector<std::string> out;
  const auto each = [&](const SplitField& f) {
    out.emplace_back(f.text);
    return true;
  };
  FieldSplitter splitter(',', true);
  splitter.Feed("1,\"two", each);
  ASSERT_TRUE(splitter.InQuotes());
  splitter.Feed("\n", each);
  splitter.Feed("lines\",3", each);
  EXPECT_FALSE(splitter.InQuotes());
  splitter.End({}, each);
  EXPECT_EQ(out, (V{"1", "two\nlines", "3"}));
}

TEST(FieldSplitter, AFieldCarriedPastTheLimitIsTooLong) {
  // Whole in one piece a field is given as it is; carried over pieces it is held to the limit.
  EXPECT_EQ(Fields("123456,7", ',', false, {}, 4), (V{"123456", "7"}));
  EXPECT_EQ(Fields("123456,7", ',', false, {3}, 4), (V{"!", "7"}));
  EXPECT_EQ(Fields("\"123456\",7", ',', true, {3}, 4), (V{"!", "7"}));
}

TEST(FieldSplitter, CollapsedBlanksAreOneDelimiter) {
  const auto fields = [](std::string_view record) {
    std::vector<std::string> out;
    FieldSplitter splitter(' ', true, FieldSplitter::kNoLimit, true);
    splitter.End(record, [&](const SplitField& f) {
      out.emplace_back(f.text);
      return true;
    });
    return out;
  };
  EXPECT_EQ(fields("  1   2 \"a b\"  "), (V{"1", "2", "a b"}));
  EXPECT_EQ(fields(""), V{});
  EXPECT_EQ(fields("   "), V{});
}

TEST(FieldSplitter, CollapsedBlanksAndCommasAreOneSeparator) {
  // A names line's names: any run of blanks and commas between two names separates them.
  static const struct {
    const char* record;
    V fields;
  } kCases[] = {
      {" A,B,C", {"A", "B", "C"}},
      {"A , B,,C  ", {"A", "B", "C"}},
      {",,A", {"A"}},
      {"TID", {"TID"}},
      {" , ", {}},
      {"\"A,B\" C", {"A,B", "C"}},  // quoted: the comma is text
      {"\"A\",B", {"A", "B"}},
      {"A\tB", {"A\tB"}},  // a tab is the caller's to make a blank
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.record);
    const std::string_view record = c.record;
    for (std::size_t cut = 0; cut <= record.size(); ++cut) {
      SCOPED_TRACE(cut);
      std::vector<std::string> out;
      const auto each = [&](const SplitField& f) {
        out.emplace_back(f.text);
        return true;
      };
      FieldSplitter splitter(' ', true, FieldSplitter::kNoLimit, true, ',');
      splitter.Feed(record.substr(0, cut), each);
      splitter.End(record.substr(cut), each);
      EXPECT_EQ(out, c.fields);
    }
  }
}

TEST(FieldSplitter, StopsWhenTold) {
  int seen = 0;
  FieldSplitter splitter(',', false);
  EXPECT_FALSE(splitter.End("a,b,c", [&](const SplitField&) { return ++seen < 2; }));
  EXPECT_EQ(seen, 2);
}

}  // namespace
}  // namespace vamro
