// Fuzz target: StoreRow on any line, learning the column count or with a known one. Checks
// that the values put are the line's leading numbers (as NextNumber cuts them off) in order;
// that a known count puts exactly `columns` values (padded with zeros, never more); that a
// learned count is the number of values put; and that a line without a leading number puts
// nothing and leaves the count alone.
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "tables/table_formats.h"
#include "util/number_text.h"
#include "util/real6.h"

namespace vamro {
namespace {

std::vector<Real6> LeadingNumbers(std::string_view line) {
  std::vector<Real6> values;
  Real6 x;
  while (NextNumber(line, x)) values.push_back(x);
  return values;
}

}  // namespace
}  // namespace vamro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vamro;
  fuzz::InputReader in(data, size);
  const bool learn = (in.Byte() & 1) != 0;
  // Known counts up to 1023: a larger one only pads more zeros.
  const auto given = static_cast<std::uint16_t>(in.Word() & 0x3FF);
  const std::string_view line = in.Rest();

  std::uint16_t columns = given;
  std::vector<Real6> put;
  const bool row = StoreRow(line, learn, columns, [&](const Real6& v) { put.push_back(v); });

  const std::vector<Real6> numbers = LeadingNumbers(line);
  if (numbers.empty()) {
    FUZZ_CHECK(!row && put.empty() && columns == given);
    return 0;
  }
  FUZZ_CHECK(row);
  if (learn) {
    FUZZ_CHECK(put == numbers);
    FUZZ_CHECK(columns == (numbers.size() < kMaxPoints ? numbers.size() : kMaxPoints));
    return 0;
  }
  FUZZ_CHECK(columns == given);
  FUZZ_CHECK(put.size() == given);
  for (std::size_t i = 0; i < put.size(); ++i)
    FUZZ_CHECK(put[i] == (i < numbers.size() ? numbers[i] : kReal6Zero));
  return 0;
}
