// Reading and writing number texts against the C library on the same inputs: TextToReal and
// NextNumber against strtod on table lines, FormatReal in the default column format
// (width 15, decimals -1) against snprintf("%.10E"), and the shortest text of a value.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "reference/real_shortest_reference.h"
#include "util/number_text.h"
#include "util/real6.h"
#include "util/real_shortest.h"

namespace vamro {
namespace {

// Lines as simulation tables hold them: a time column, then columns written in fixed,
// general and scientific forms, some negative, some integers, blanks between.
const std::vector<std::string>& TableLines() {
  // Built on the first call and then shared, so a benchmark that calls this before its loop keeps
  // the making of the lines out of its timing.
  static const std::vector<std::string> lines = [] {
    // The fixed seed gives one build the same lines on every run, so its timings can be compared.
    std::mt19937_64 rng(2024);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<std::string> out;
    for (int row = 0; row < 2000; ++row) {
      std::string line;
      char cell[64];
      std::snprintf(cell, sizeof cell, "%8.3f", row * 0.25);
      line += cell;
      for (int col = 0; col < 7; ++col) {
        // The cast to int comes before the subtraction because rng() is unsigned: a remainder of 0
        // must give the exponent -4, not wrap round. The powers run from 1e-4 to 1e4.
        const double magnitude = std::pow(10.0, static_cast<int>(rng() % 9) - 4);
        const double v = (rng() % 4 == 0 ? -1 : 1) * unit(rng) * magnitude;
        // Seven columns over four forms: fixed, general and scientific come twice each, the
        // integer once (col 3). With the time column a line holds 8 numbers.
        switch (col % 4) {
          case 0: std::snprintf(cell, sizeof cell, "  %12.5f", v); break;
          case 1: std::snprintf(cell, sizeof cell, "  %g", v); break;
          case 2: std::snprintf(cell, sizeof cell, "  %.6E", v); break;
          // The cast cuts toward zero, so small values become a plain 0: v = -0.004 gives -0.4,
          // then "0". Since |v| stays within 1e4, v * 100 fits an int.
          default: std::snprintf(cell, sizeof cell, "  %d", static_cast<int>(v * 100)); break;
        }
        line += cell;
      }
      out.push_back(line);
    }
    return out;
  }();
  return lines;
}

// The numbers of TableLines cut out one by one, 2000 * 8 = 16000 of them, so that the token
// benchmarks time the conversion without the walk along a line.
const std::vector<std::string>& Tokens() {
  static const std::vector<std::string> tokens = [] {
    std::vector<std::string> out;
    for (const std::string& line : TableLines()) {
      std::size_t i = 0;
      while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        // Blanks at the end of a line would leave start at line.size() with nothing after it; the
        // test keeps such an empty token out.
        if (i > start) out.push_back(line.substr(start, i - start));
      }
    }
    return out;
  }();
  return tokens;
}

// The tokens as six-byte reals. Each writing benchmark takes its input from here, so all of them
// format the same values, zeros included.
const std::vector<Real6>& Values() {
  static const std::vector<Real6> values = [] {
    std::vector<Real6> out;
    for (const std::string& t : Tokens()) out.push_back(TextToReal(t).value);
    return out;
  }();
  return values;
}

void BM_NextNumber_Lines(benchmark::State& state) {
  const auto& lines = TableLines();
  std::int64_t numbers = 0;
  for (auto _ : state) {
    for (const std::string& line : lines) {
      // NextNumber moves the view forward past what it read, so each pass needs a fresh view; the
      // line itself stays as it is.
      std::string_view rest = line;
      Real6 x;
      while (NextNumber(rest, x)) {
        benchmark::DoNotOptimize(x);
        ++numbers;
      }
    }
  }
  // Counts the numbers really read, not lines, so the rate compares directly with BM_Strtod_Lines.
  state.SetItemsProcessed(numbers);
}
BENCHMARK(BM_NextNumber_Lines);

void BM_Strtod_Lines(benchmark::State& state) {
  const auto& lines = TableLines();
  std::int64_t numbers = 0;
  for (auto _ : state) {
    for (const std::string& line : lines) {
      const char* p = line.c_str();
      for (;;) {
        char* end;
        const double d = std::strtod(p, &end);
        // strtod skips leading blanks itself and sets end to p when it finds no number, which is
        // how the end of the line shows.
        if (end == p) break;
        benchmark::DoNotOptimize(d);
        ++numbers;
        p = end;
      }
    }
  }
  state.SetItemsProcessed(numbers);
}
BENCHMARK(BM_Strtod_Lines);

void BM_TextToReal_Tokens(benchmark::State& state) {
  const auto& tokens = Tokens();
  for (auto _ : state)
    for (const std::string& t : tokens) benchmark::DoNotOptimize(TextToReal(t));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(tokens.size()));
}
BENCHMARK(BM_TextToReal_Tokens);

void BM_Strtod_Tokens(benchmark::State& state) {
  const auto& tokens = Tokens();
  for (auto _ : state)
    for (const std::string& t : tokens) benchmark::DoNotOptimize(std::strtod(t.c_str(), nullptr));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(tokens.size()));
}
BENCHMARK(BM_Strtod_Tokens);

void BM_AppendFormatReal_Default(benchmark::State& state) {
  const auto& values = Values();
  std::string out;
  for (auto _ : state) {
    for (const Real6& x : values) {
      // Emptying the one string instead of making a new one lets its storage be reused, so this
      // times the formatting rather than allocation. BM_FormatReal_Default measures the call that
      // returns its text.
      out.clear();
      AppendFormatReal(out, x, 15, -1);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_AppendFormatReal_Default);

void BM_FormatReal_Default(benchmark::State& state) {
  const auto& values = Values();
  for (auto _ : state)
    for (const Real6& x : values) benchmark::DoNotOptimize(FormatReal(x, 15, -1));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_FormatReal_Default);

void BM_Snprintf_10E(benchmark::State& state) {
  const auto& values = Values();
  char text[64];
  for (auto _ : state) {
    for (const Real6& x : values) {
      // The widening to double is inside the timed loop, as snprintf cannot take a Real6. Ten
      // decimals make at most 17 characters here, as in "-1.2345678901E+04".
      std::snprintf(text, sizeof text, "%.10E", Real6ToDouble(x));
      benchmark::DoNotOptimize(text);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_Snprintf_10E);

// A fixed column format, for reference: width 12, 4 decimals.
void BM_AppendFormatReal_Fixed(benchmark::State& state) {
  const auto& values = Values();
  std::string out;
  for (auto _ : state) {
    for (const Real6& x : values) {
      out.clear();
      // The widest inputs just fit: an integer cell reaches six digits, and "-999999.0000" is 12
      // characters.
      AppendFormatReal(out, x, 12, 4);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_AppendFormatReal_Fixed);

// The lossless writer: the shortest text of each value, by integers, against its plain form
// (strings read back) and against the C library's shortest-in-17 ("%.17g", not the same text).
void BM_WriteShortestReal(benchmark::State& state) {
  const auto& values = Values();
  char text[kShortestRealRoom];
  for (auto _ : state) {
    for (const Real6& x : values) {
      benchmark::DoNotOptimize(WriteShortestReal(text, x));
      // DoNotOptimize covers only the returned value; this makes the characters written to text
      // count as used too.
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_WriteShortestReal);

void BM_ShortestRealTextReference(benchmark::State& state) {
  const auto& values = Values();
  for (auto _ : state) {
    for (const Real6& x : values) benchmark::DoNotOptimize(ShortestRealTextReference(x));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_ShortestRealTextReference);

void BM_Snprintf_17g(benchmark::State& state) {
  const auto& values = Values();
  char text[64];
  for (auto _ : state) {
    for (const Real6& x : values) {
      // 17 significant digits are enough to bring any double back exactly, but they are not the
      // shortest: a value near 0.1 shows its binary rounding in the last digits.
      std::snprintf(text, sizeof text, "%.17g", Real6ToDouble(x));
      benchmark::DoNotOptimize(text);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_Snprintf_17g);

}  // namespace
}  // namespace vamro

// Runs the benchmarks registered above. The inputs are made on demand, Values calling Tokens and
// Tokens calling TableLines, so a filtered run builds only what it uses.
BENCHMARK_MAIN();
