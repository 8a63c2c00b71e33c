// Standard streams: --to-ascii to standard output, a reader that goes away (| head), and a
// standard output that is closed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "cli/cli_runner.h"
#include "support/program_runner.h"
#include "tables/table_bytes.h"

namespace vamro::testing {
namespace {

using Names = std::vector<std::string>;

// Runs the built program with standard input and output joined to pipes, a FIFO, a broken pipe or
// a closed descriptor, and checks exit status, standard error and the files left behind. The
// stream tests first convert named files in one temporary directory; what that run writes is the
// expected result for the stream runs, each in a fresh directory. The two output-failure tests
// compare with fixed values instead. Cases that need POSIX paths or signals are left out when the
// program runs under Wine.
void PutTable(const TempDir& dir, const std::string& stem, int points) {
  const std::string count = std::to_string(points);
  // The count is right-aligned in seven columns, so 3 becomes six blanks and "3". It must have at
  // most seven digits, or the unsigned subtraction wraps and the string constructor throws.
  WriteFileBytes(dir.File(stem + ".DEF"), "Points" + std::string(7 - count.size(), ' ') + count +
                                              "\r\nVariables " + stem + ",X\r\n");
  std::string data;
  // Values go row by row, one per variable: three points give 0, 0, 1, 0.5, 2, 1.
  for (int i = 0; i < points; ++i) data += Real6Bytes(i) + Real6Bytes(i * 0.5);
  WriteFileBytes(dir.File(stem + ".TAB"), data);
}

// Every line of `text` with `from` in it replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // The search goes on after the inserted text, so a `to` that contains `from` is not replaced
  // again. `from` must not be empty, as an empty string is found at every position and the loop
  // would not end.
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

TEST(CommandLinePipes, ToAsciiOnStandardOutputIsWhatTheFilesHold) {
  TempDir files;
  PutTable(files, "T1", 3);
  PutTable(files, "T2", 2);
  ASSERT_EQ(RunCli(files.path(), {"-a", "-dsemicolon", "T1", "T2"}).exit_code, 0);
  // The same lines, ended as the system ends lines for its tools.
  const std::string expected =
      Replaced(ReadFileBytes(files.File("T1.TXT")) + ReadFileBytes(files.File("T2.TXT")), "\r\n",
               ProgramRunsUnderWine() ? "\r\n" : "\n");
  for (const Names& form : {Names{"--stdout"}, Names{"-o", "-"}, Names{"-o-"}}) {
    SCOPED_TRACE(form.back());
    TempDir dir;
    PutTable(dir, "T1", 3);
    PutTable(dir, "T2", 2);
    WriteFileBytes(dir.File("T1.TXT"), "mine");  // not an output: standard output is
    Names args{"-a", "-dsemicolon", "T1", "T2"};
    args.insert(args.end(), form.begin(), form.end());
    const CliResult r = RunCli(dir.path(), args);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(ReadFileBytes(dir.File("T1.TXT")), "mine");
    EXPECT_EQ(ListDir(dir.path()), (Names{"T1.DEF", "T1.TAB", "T1.TXT", "T2.DEF", "T2.TAB"}));
  }
  TempDir dir;
  const CliResult table = RunCli(dir.path(), {"-t", "-o", "-", "a.txt"});
  EXPECT_EQ(table.exit_code, 2);
  EXPECT_EQ(table.err.substr(0, table.err.find('\n')),
            "vamrokonv: -o: - (standarduddata) g\xc3\xa6lder kun for --to-ascii");
}

// A table whose names hold a Danish letter, to standard output: the names in the locale's
// encoding (UTF-8 with --utf8 whatever the locale), lines ended by the system's line end; the
// file keeps code page 865 and CR LF.
TEST(CommandLinePipes, StandardOutputInThePipesHabits) {
  const std::string lf = ProgramRunsUnderWine() ? "\r\n" : "\n";
  static const struct {
    const char* locale;
    Names options;
    std::string names;  // the names line's bytes
  } kCases[] = {
      {"C.UTF-8", {}, "L\xc3\x86NGDE\tX"},
      {"da_DK.ISO-8859-1", {}, "L\xc6NGDE\tX"},
      {"da_DK.ISO-8859-15@euro", {}, "L\xc6NGDE\tX"},
      {"C.UTF-8", {"-u"}, "L\xc3\x86NGDE\tX"},
      {"da_DK.ISO-8859-1", {"-u"}, "L\xc3\x86NGDE\tX"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.locale) + (c.options.empty() ? "" : " -u"));
    TempDir dir;
    WriteFileBytes(dir.File("T1.DEF"), "Points      1\r\nVariables L\x92NGDE,X\r\n");
    WriteFileBytes(dir.File("T1.TAB"), Real6Bytes(1) + Real6Bytes(0.5));
    Names args{"-a", "--stdout", "-d", "tab", "T1"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    CliOptions options;
    options.locale = c.locale;
    const CliResult r = RunCli(dir.path(), args, options);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // Windows' locale is UTF-8 throughout.
    const std::string names = ProgramRunsUnderWine() ? "L\xc3\x86NGDE\tX" : c.names;
    EXPECT_EQ(r.out, names + lf + "1\t0.5" + lf);
    EXPECT_EQ(ListDir(dir.path()), (Names{"T1.DEF", "T1.TAB"}));
  }
  TempDir dir;
  WriteFileBytes(dir.File("T1.DEF"), "Points      1\r\nVariables L\x92NGDE,X\r\n");
  WriteFileBytes(dir.File("T1.TAB"), Real6Bytes(1) + Real6Bytes(0.5));
  ASSERT_EQ(RunCli(dir.path(), {"-a", "-d", "tab", "T1"}).exit_code, 0);
  EXPECT_EQ(ReadFileBytes(dir.File("T1.TXT")), "L\x92NGDE\tX\r\n1\t0.5\r\n");
}

// `producer | vamrokonv -t - --output-name X`, and a pipe named as a file: the same table as
// from a file of the same bytes.
TEST(CommandLinePipes, StandardInputAndPipesAsInputs) {
  const std::string text = "tid;x\r\n0;1,5\r\n1;2,25\r\n";
  TempDir reference;
  WriteFileBytes(reference.File("m.csv"), text);
  ASSERT_EQ(RunCli(reference.path(), {"-tq", "m.csv"}).exit_code, 0);
  struct Case {
    const char* name;
    Names args;
  };
  // Standard input has no file name to take a stem from; --output-name gives the stem m that m.csv
  // gave the reference, so the outputs can be compared by name.
  std::vector<Case> cases = {{"-", {"-tq", "-", "--output-name", "m"}}};
  if (!ProgramRunsUnderWine()) {
    cases.push_back({"/dev/stdin", {"-tq", "--output-name=m", "/dev/stdin"}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    CliOptions options;
    options.input = text;
    const CliResult r = RunCli(dir.path(), c.args, options);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ListDir(dir.path()), (Names{"m.DEF", "m.TAB"}));
    EXPECT_EQ(ReadFileBytes(dir.File("m.DEF")), ReadFileBytes(reference.File("m.DEF")));
    EXPECT_EQ(ReadFileBytes(dir.File("m.TAB")), ReadFileBytes(reference.File("m.TAB")));
  }
  // The outputs of standard input are kept as any others.
  TempDir dir;
  WriteFileBytes(dir.File("m.TAB"), "mine");
  CliOptions options;
  options.input = text;
  const CliResult kept = RunCli(dir.path(), {"-tq", "-", "--output-name", "m"}, options);
  // The status is 1 and no m.DEF appears: one output that exists already holds back the pair.
  EXPECT_EQ(kept.exit_code, 1);
  EXPECT_EQ(kept.err,
            "vamrokonv: m.TAB: findes i forvejen og beholdes (--overwrite erstatter den)\n");
  EXPECT_EQ(ListDir(dir.path()), (Names{"m.TAB"}));
}

// An input that is no regular file has no place beside it for its outputs: without
// --output-name it fails naming that option, and nothing is written; with it, it converts.
TEST(CommandLinePipes, InputsThatAreNoFilesNeedAnOutputName) {
  if (ProgramRunsUnderWine()) GTEST_SKIP() << "POSIX devices and FIFOs";
  const std::string text = "a b\n1 2\n";
  // A descriptor's name (/dev/stdin, /dev/fd/N) needs the name also when it leads to a
  // regular file (`< file`): its outputs would go beside it, into /dev.
  static const struct {
    const char* input;
    bool fifo;
    bool named;
    bool from_file = false;  // standard input redirected from a regular file
  } kCases[] = {
      {"/dev/stdin", false, false},
      {"/dev/fd/0", false, false},
      {"fifo", true, false},
      {"/dev/null", false, false},
      {"/dev/fd/0", false, true},
      {"fifo", true, true},
      {"/dev/stdin", false, false, true},
      {"/dev/fd/0", false, false, true},
      {"/proc/self/fd/0", false, false, true},
      {"/dev/stdin", false, true, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.input) + (c.named ? " named" : "") + (c.from_file ? " < file" : ""));
    TempDir dir, source;
    std::thread writer;
    if (c.fifo) {
      ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
      writer = std::thread([&] {
        const int fd = ::open(dir.File("fifo").c_str(), O_WRONLY);
        if (fd < 0) return;
        [[maybe_unused]] const ssize_t n = ::write(fd, text.data(), text.size());
        ::close(fd);
      });
    }
    Names args{"-tq", c.input};
    if (c.named) args.insert(args.end(), {"--output-name", "m"});
    CliOptions options;
    options.input = text;
    if (c.from_file) {
      options.input_file = source.File("in.txt");
      WriteFileBytes(options.input_file, text);
    }
    const CliResult r = RunCli(dir.path(), args, options);
    if (c.from_file) {
      EXPECT_NE(::access("/dev/stdin.DEF", F_OK), 0);
      ::unlink("/dev/stdin.DEF");
      ::unlink("/dev/stdin.TAB");
    }
    if (c.fifo) {
      // A writer still waiting for a reader (the program never opened the FIFO) is let go.
      const int fd = ::open(dir.File("fifo").c_str(), O_RDONLY | O_NONBLOCK);
      writer.join();
      if (fd >= 0) ::close(fd);
      ::unlink(dir.File("fifo").c_str());
    }
    if (c.named) {
      EXPECT_EQ(r.exit_code, 0) << r.err;
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(ListDir(dir.path()), (Names{"m.DEF", "m.TAB"}));
    } else {
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_EQ(r.err, "vamrokonv: " + std::string(c.input) +
                           ": er ikke en almindelig fil; dens uddata kr\xc3\xa6ver "
                           "--output-name NAVN\n");
      EXPECT_EQ(ListDir(dir.path()), Names{});
    }
  }
  // The other files go on.
  TempDir dir;
  WriteFileBytes(dir.File("m.txt"), text);
  const CliResult r = RunCli(dir.path(), {"-tq", "/dev/null", "m.txt"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(ListDir(dir.path()), (Names{"m.DEF", "m.TAB", "m.txt"}));
}

// A Windows device name, in any case and with any extension, is no file to write beside.
TEST(CommandLinePipes, AWindowsDeviceNeedsAnOutputName) {
  if (!ProgramRunsUnderWine()) GTEST_SKIP() << "Windows device names";
  for (const char* device : {"NUL", "nul.txt", "CON", "com1", "LPT9.csv"}) {
    SCOPED_TRACE(device);
    TempDir dir;
    const CliResult r = RunCli(dir.path(), {"-tq", device});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "vamrokonv: " + std::string(device) +
                         ": er ikke en almindelig fil; dens uddata kr\xc3\xa6ver "
                         "--output-name NAVN\n");
    EXPECT_EQ(ListDir(dir.path()), Names{});
  }
}

// The interactive program's rule (--delimiter blank) reads standard input, /dev/stdin and a
// FIFO as it reads a file of the same bytes: the same table, the same losses said, the same
// failures.
TEST(CommandLinePipes, TheBlankRuleReadsPipesAsFiles) {
  // The Ctrl-Z literal is in two parts because a hex escape takes in every hex digit after it, and
  // "\x1a1" would be one escape. The long line of 200000 digits is more than a Linux pipe holds by
  // default, so it cannot arrive in one piece.
  static const struct {
    const char* what;
    std::string text;
    Names options;
  } kCases[] = {
      {"header, CR LF", "tid x\r\n0 1.5\r\n1 2.25\r\n", {}},
      {"lone CR, no last line end", "tid x\r0 1.5\r1 2.25", {}},
      {"rows padded, cut and skipped", "t x y\n0 1\n1 2 3 4\nno row\n2 3 4\n", {}},
      {"Ctrl-Z ends the text", "t x\n0 1\n\x1a" "1 2\n", {}},
      {"headerless with names", "0 1\n1 2\n", {"--names", "t,x"}},
      {"headerless without names", "0 1\n1 2\n", {}},
      {"--strict refuses losses", "t x\n0\n", {"--strict"}},
      {"decimal comma", "t x\n0 1,5\n", {"-c"}},
      {"a long line", "t x\n0 " + std::string(200000, '1') + "\n", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir reference;
    WriteFileBytes(reference.File("m.txt"), c.text);
    Names file_args{"-t", "-d", "blank", "m.txt"};
    file_args.insert(file_args.end(), c.options.begin(), c.options.end());
    // The status is not asserted here, since some rows are meant to fail; whatever this run does
    // is what the piped runs must do.
    const CliResult expected = RunCli(reference.path(), file_args);
    const Names expected_files = ListDir(reference.path());
    struct Input {
      const char* name;
      bool fifo;
    };
    std::vector<Input> inputs = {{"-", false}};
    if (!ProgramRunsUnderWine()) {
      inputs.push_back({"/dev/stdin", false});
      inputs.push_back({"fifo", true});
    }
    for (const Input& input : inputs) {
      SCOPED_TRACE(input.name);
      TempDir dir;
      Names args{"-t", "-d", "blank", input.name, "--output-name", "m"};
      args.insert(args.end(), c.options.begin(), c.options.end());
      CliOptions options;
      std::thread writer;
      if (input.fifo) {
        ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
        // Opening a FIFO for writing blocks until a reader opens it, and RunCli holds this thread
        // until the program ends, so the writing needs its own thread. It captures `dir` and `c`
        // by reference and must be joined before they go out of scope.
        writer = std::thread([&] {
          const int fd = ::open(dir.File("fifo").c_str(), O_WRONLY);
          if (fd < 0) return;
          [[maybe_unused]] const ssize_t n = ::write(fd, c.text.data(), c.text.size());
          ::close(fd);
        });
      } else {
        options.input = c.text;
      }
      const CliResult r = RunCli(dir.path(), args, options);
      // The non-blocking open returns at once even with no writer. The FIFO is removed before the
      // directory is listed, so the same names are expected for each kind of input.
      if (input.fifo) {
        // A writer still waiting for a reader (the program never opened the FIFO) is let go.
        const int fd = ::open(dir.File("fifo").c_str(), O_RDONLY | O_NONBLOCK);
        writer.join();
        if (fd >= 0) ::close(fd);
        ::unlink(dir.File("fifo").c_str());
      }
      EXPECT_EQ(r.exit_code, expected.exit_code);
      // The messages may differ only in the name of the input, so m.txt is exchanged for the name
      // given in this run.
      EXPECT_EQ(r.err, Replaced(expected.err, "m.txt", input.name));
      // A single file in the reference directory is m.txt itself, which means no table was written
      // there; then none may be written here.
      EXPECT_EQ(ListDir(dir.path()), expected_files.size() == 1 ? Names{}
                                                                : (Names{"m.DEF", "m.TAB"}));
      if (expected.exit_code != 0) continue;
      EXPECT_EQ(ReadFileBytes(dir.File("m.DEF")), ReadFileBytes(reference.File("m.DEF")));
      EXPECT_EQ(ReadFileBytes(dir.File("m.TAB")), ReadFileBytes(reference.File("m.TAB")));
    }
  }
}

// A FIFO whose writer comes only after the program has opened it (`mkfifo f; vamrokonv -t f &`,
// then `printf ... > f`) is read whole by either reader: the first read waits for the writer
// instead of taking a FIFO without one for an ended file.
TEST(CommandLinePipes, AFifoWhoseWriterComesLaterIsReadWhole) {
  if (ProgramRunsUnderWine()) GTEST_SKIP() << "a POSIX FIFO";
  static const struct {
    const char* what;
    Names reader;
    std::string text;
  } kCases[] = {
      {"blank rule, names given", {"-d", "blank", "--names", "a,b"}, "1 2\n3 4\n"},
      {"blank rule, header", {"-d", "blank"}, "t x\r\n0 1.5\r\n1 2.25\r\n"},
      {"default reader, names given", {"--names", "a,b"}, "1 2\n3 4\n"},
      {"default reader, CSV", {}, "tid;x\r\n0;1,5\r\n1;2,25\r\n"},
      {"nothing written", {"-d", "blank", "--names", "a,b"}, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir reference;
    WriteFileBytes(reference.File("m.txt"), c.text);
    Names file_args{"-t", "m.txt"};
    file_args.insert(file_args.end(), c.reader.begin(), c.reader.end());
    const CliResult expected = RunCli(reference.path(), file_args);

    TempDir dir;
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The program's open of the FIFO is an event of its own (IN_OPEN), seen without being a
    // writer: a writer waiting in its open would already count as one.
    const int notices = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(notices, 0);
    ASSERT_GE(::inotify_add_watch(notices, fifo.c_str(), IN_OPEN), 0);
    std::thread writer([&] {
      alignas(inotify_event) char event[sizeof(inotify_event) + 256];
      if (::read(notices, event, sizeof event) <= 0) return;
      const int fd = ::open(fifo.c_str(), O_WRONLY);
      if (fd < 0) return;
      [[maybe_unused]] const ssize_t n = ::write(fd, c.text.data(), c.text.size());
      ::close(fd);
    });
    Names args{"-t", "fifo", "--output-name", "m"};
    args.insert(args.end(), c.reader.begin(), c.reader.end());
    const CliResult r = RunCli(dir.path(), args);
    // A writer still waiting for a reader (the program is gone) is let go.
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    writer.join();
    if (fd >= 0) ::close(fd);
    ::close(notices);
    ::unlink(fifo.c_str());
    EXPECT_EQ(r.exit_code, expected.exit_code) << r.err;
    EXPECT_EQ(r.err, Replaced(expected.err, "m.txt", "fifo"));
    if (expected.exit_code != 0) continue;
    EXPECT_EQ(ReadFileBytes(dir.File("m.DEF")), ReadFileBytes(reference.File("m.DEF")));
    EXPECT_EQ(ReadFileBytes(dir.File("m.TAB")), ReadFileBytes(reference.File("m.TAB")));
  }
}

// `vamrokonv -i *.DEF | head -2`: the first failed write ends the run, without a line for
// each file left, and by the signal that the shell's own tools end by.
TEST(CommandLinePipes, AReaderThatGoesEndsTheRunQuietly) {
  if (ProgramRunsUnderWine()) GTEST_SKIP() << "a POSIX pipe and its signal";
  TempDir dir;
  Names info{"--info"}, ascii{"-a", "--stdout"};
  for (int i = 0; i < 60; ++i) {
    PutTable(dir, "T" + std::to_string(i), 40);
    info.push_back("T" + std::to_string(i));
    ascii.push_back("T" + std::to_string(i));
  }
  const Names before = ListDir(dir.path());
  for (const Names& args : {info, ascii}) {
    SCOPED_TRACE(args[0]);
    CliOptions options;
    options.output = CliOptions::Output::kBrokenPipe;
    const CliResult r = RunCli(dir.path(), args, options);
    // Death by a signal is reported as the shell does it, 128 plus the signal number: 141 for
    // SIGPIPE, which is 13 on Linux.
    EXPECT_EQ(r.exit_code, 128 + SIGPIPE);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ListDir(dir.path()), before);
  }
}

TEST(CommandLinePipes, AClosedStandardOutputIsSaidPlainly) {
  if (ProgramRunsUnderWine()) GTEST_SKIP() << "a closed POSIX descriptor";
  TempDir dir;
  PutTable(dir, "T1", 2);
  // --help reads no table and must still fail when its text cannot be written. The listing below
  // also shows that no T1.TXT is written in place of the stream.
  for (const Names& args :
       {Names{"--info", "T1"}, Names{"--help"}, Names{"-a", "--stdout", "T1"}}) {
    SCOPED_TRACE(args[0]);
    CliOptions options;
    options.output = CliOptions::Output::kClosed;
    const CliResult r = RunCli(dir.path(), args, options);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "vamrokonv: standarduddata: er lukket\n");
    EXPECT_EQ(ListDir(dir.path()), (Names{"T1.DEF", "T1.TAB"}));
  }
}

}  // namespace
}  // namespace vamro::testing
