/*
 * Checks the three rules TableDialect derives from its fields against expected answers written out
 * for five dialects.
 */
#include "tables/table_dialect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vamro {
namespace {

TEST(TableDialect, EachRuleOfTheForm) {
  // With ',' as delimiter, decimal_comma is set but expected to read false; with ' ' it holds, so
  // that form stays plain yet is not written as is.
  static const struct {
    TableDialect dialect;
    bool plain, decimal_comma, as_is;
  } kCases[] = {
      {{' ', false, false}, true, false, true},  {{' ', true, false}, true, true, false},
      {{';', true, false}, false, true, false},  {{'\t', false, true}, false, false, false},
      {{',', true, false}, false, false, false},
  };
  for (const auto& c : kCases) {
    // Names the failing case by delimiter and " dc"; utf8 is left out, as none of the three rules
    // reads it.
    SCOPED_TRACE(std::string(1, c.dialect.delimiter) + (c.dialect.decimal_comma ? " dc" : ""));
    EXPECT_EQ(c.dialect.Plain(), c.plain);
    EXPECT_EQ(c.dialect.ReadsDecimalComma(), c.decimal_comma);
    EXPECT_EQ(c.dialect.WritesFormatAsIs(), c.as_is);
  }
}

}  // namespace
}  // namespace vamro
