// The per-row work of both table conversions, without the files: one ASCII row of 20 values
// into records, and 20 records into one row of text in the default column format.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "reference/store_row.h"
#include "tables/table_formats.h"
#include "util/number_text.h"
#include "util/real6.h"

namespace vamro {
namespace {

constexpr int kVariables = 20;

std::string Row() {
  std::string row;
  char text[32];
  for (int i = 0; i < kVariables; ++i) {
    std::snprintf(text, sizeof text, "  %.3f", (i * 7919 % 20001 - 10000) * 1.001);
    row += text;
  }
  return row;
}

void BM_StoreRow(benchmark::State& state) {
  const std::string row = Row();
  std::uint16_t columns = kVariables;
  std::uint64_t sum = 0;
  for (auto _ : state) {
    StoreRow(row, false, columns, [&sum](const Real6& v) { sum += v.bytes[0]; });
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kVariables);
}
BENCHMARK(BM_StoreRow);

void BM_FormatRow(benchmark::State& state) {
  std::vector<Real6> values;
  std::string_view rest;
  const std::string row = Row();
  rest = row;
  Real6 v;
  while (NextNumber(rest, v)) values.push_back(v);
  std::string line;
  for (auto _ : state) {
    line.clear();
    for (const Real6& x : values) {
      line += "  ";
      AppendFormatReal(line, x, 15, -1);
    }
    benchmark::DoNotOptimize(line.data());
  }
  state.SetItemsProcessed(state.iterations() * kVariables);
}
BENCHMARK(BM_FormatRow);

}  // namespace
}  // namespace vamro

BENCHMARK_MAIN();
