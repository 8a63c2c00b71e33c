// Helper of bench/table_bench.sh: makes the benchmark's input, holds the plain C++ baselines
// that the table conversion is measured against, and runs a command reporting its wall time
// and peak memory. Plain standard C++ and POSIX only; it does not use the program's code.
//
//   table_baseline gen N V FILE          ASCII table: a header of V names, N rows of V numbers
//   table_baseline a2t IN OUT            ASCII rows -> six-byte records: getline, strtod, fwrite
//   table_baseline t2a IN OUT N V        six-byte records -> text rows: fread, snprintf, fwrite
//   table_baseline run IN -- CMD ARG...  runs CMD with standard input from IN and standard
//                                        output to /dev/null; prints "SECONDS MAXRSS_KIB"
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

int Generate(long points, long variables, const char* path) {
  FILE* out = std::fopen(path, "wb");
  if (out == nullptr) return 1;
  for (long v = 1; v <= variables; ++v)
    std::fprintf(out, "v%ld%s", v, v < variables ? " " : "\r\n");
  std::uint64_t state = 88172645463325252ULL;
  for (long p = 0; p < points; ++p) {
    for (long v = 0; v < variables; ++v) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      // Values as tables hold them: a few digits before and after the point, either sign.
      const double value =
          static_cast<double>(static_cast<long>(state % 20000001) - 10000000) / 1000;
      std::fprintf(out, "  %.3f", value);
    }
    std::fputs("\r\n", out);
  }
  return std::fclose(out) == 0 ? 0 : 1;
}

// Six bytes in the table data layout (exponent biased by 129, 39-bit fraction, sign), cut
// rather than rounded: enough for a baseline that must write the same amount.
void Encode6(double v, unsigned char* r) {
  std::memset(r, 0, 6);
  if (v == 0) return;
  int e = 0;
  const double m = std::frexp(std::fabs(v), &e);
  const auto f = static_cast<std::uint64_t>(std::ldexp(2 * m - 1, 39));
  r[0] = static_cast<unsigned char>(128 + e);
  for (int i = 1; i <= 5; ++i) r[i] = static_cast<unsigned char>(f >> (8 * (i - 1)));
  if (v < 0) r[5] |= 0x80;
}

double Decode6(const unsigned char* r) {
  if (r[0] == 0) return 0;
  std::uint64_t f = 0;
  for (int i = 5; i >= 1; --i) f = (f << 8) | r[i];
  const bool negative = (f >> 39) & 1;
  f &= (std::uint64_t{1} << 39) - 1;
  const double v = std::ldexp(1 + std::ldexp(static_cast<double>(f), -39), r[0] - 129);
  return negative ? -v : v;
}

int AsciiToRecords(const char* in_path, const char* out_path) {
  std::ifstream in(in_path, std::ios::binary);
  FILE* out = std::fopen(out_path, "wb");
  if (!in || out == nullptr) return 1;
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    const char* p = line.c_str();
    for (;;) {
      char* end = nullptr;
      const double v = std::strtod(p, &end);
      if (end == p) break;
      unsigned char record[6];
      Encode6(v, record);
      std::fwrite(record, 6, 1, out);
      p = end;
    }
  }
  return std::fclose(out) == 0 ? 0 : 1;
}

int RecordsToAscii(const char* in_path, const char* out_path, long points, long variables) {
  FILE* in = std::fopen(in_path, "rb");
  FILE* out = std::fopen(out_path, "wb");
  if (in == nullptr || out == nullptr) return 1;
  std::fputs(" header\r\n", out);
  std::vector<char> line;
  char text[64];
  for (long p = 0; p < points; ++p) {
    line.clear();
    for (long v = 0; v < variables; ++v) {
      unsigned char record[6];
      if (std::fread(record, 6, 1, in) != 1) return 1;
      const int n = std::snprintf(text, sizeof text, "  %.11g", Decode6(record));
      line.insert(line.end(), text, text + n);
    }
    line.push_back('\r');
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), out);
  }
  std::fclose(in);
  return std::fclose(out) == 0 ? 0 : 1;
}

int RunMeasured(const char* in_path, char** argv) {
  timespec start{}, end{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  const pid_t pid = fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    const int in = open(in_path, O_RDONLY);
    const int null = open("/dev/null", O_WRONLY);
    if (in < 0 || null < 0) _exit(126);
    dup2(in, 0);
    dup2(null, 1);
    execvp(argv[0], argv);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return 1;
  clock_gettime(CLOCK_MONOTONIC, &end);
  const double seconds = static_cast<double>(end.tv_sec - start.tv_sec) +
                         static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e9;
  std::printf("%.6f %ld\n", seconds, usage.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "gen" && argc == 5) return Generate(std::atol(argv[2]), std::atol(argv[3]), argv[4]);
  if (mode == "a2t" && argc == 4) return AsciiToRecords(argv[2], argv[3]);
  if (mode == "t2a" && argc == 6)
    return RecordsToAscii(argv[2], argv[3], std::atol(argv[4]), std::atol(argv[5]));
  if (mode == "run" && argc > 4 && std::strcmp(argv[3], "--") == 0)
    return RunMeasured(argv[2], argv + 4);
  std::fprintf(stderr, "usage: see the comment at the top of table_baseline.cc\n");
  return 2;
}
