#include "platform/runtime.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

namespace vamro {
namespace {

int pending_io = 0;
volatile std::sig_atomic_t break_flag = 0;

struct SavedHandlers {
  bool installed = false;
  struct sigaction breaks[std::size(kBreakSignals)];
  struct sigaction pipe, xfsz;
} saved;

extern "C" void OnBreakSignal(int) { break_flag = 1; }

// A stable number for a source file: the 16-bit FNV-1a hash of its base name.
unsigned FileNumber(const char* path) {
  const char* base = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') base = p + 1;
  unsigned h = 2166136261u;
  for (const char* p = base; *p; ++p) {
    h ^= static_cast<unsigned char>(*p);
    h *= 16777619u;
  }
  return (h ^ (h >> 16)) & 0xFFFFu;
}

}  // namespace

void Halt(int exit_code) {
  ProgramStop stop;
  stop.exit_code = exit_code;
  throw stop;
}

std::string RunErrorReport(int code, const std::source_location& where) {
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.", code % 1000,
                FileNumber(where.file_name()), static_cast<unsigned>(where.line()) & 0xFFFFu);
  return text;
}

void RunError(int code, std::source_location where) {
  ProgramStop stop;
  stop.exit_code = code;
  stop.run_error = true;
  stop.where = where;
  throw stop;
}

void RunFileError(int code, std::string_view file, int system_error,
                  std::source_location where) {
  ProgramStop stop;
  stop.exit_code = code;
  stop.run_error = true;
  stop.where = where;
  stop.file = std::string(file);
  stop.system_error = system_error;
  throw stop;
}

void SetIoResult(int code) {
  if (pending_io == 0) pending_io = code;
}

int TakeIoResult() {
  const int r = pending_io;
  pending_io = 0;
  return r;
}

int PendingIoResult() { return pending_io; }

void CheckPendingIo(std::source_location where) {
  if (pending_io != 0) RunError(TakeIoResult(), where);
}

bool BreakRequested() { return break_flag != 0; }

void CheckBreak() {
  if (break_flag != 0) Halt(kExitBreak);
}

void RequestBreakForTesting(bool on) { break_flag = on ? 1 : 0; }

void InstallBreakHandlers() {
  if (saved.installed) return;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = OnBreakSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked read returns EINTR and the flag is seen
  // A signal ignored at start stays ignored: under nohup a hang-up, and in the background of
  // a script a Ctrl-C, is not meant for this program.
  for (std::size_t i = 0; i < std::size(kBreakSignals); ++i) {
    sigaction(kBreakSignals[i], nullptr, &saved.breaks[i]);
    if (saved.breaks[i].sa_handler != SIG_IGN) sigaction(kBreakSignals[i], &sa, nullptr);
  }
  struct sigaction ign;
  std::memset(&ign, 0, sizeof ign);
  ign.sa_handler = SIG_IGN;
  sigemptyset(&ign.sa_mask);
  // A closed pipe and a file-size limit make the write fail (error 101) instead of killing.
  sigaction(SIGPIPE, &ign, &saved.pipe);
  sigaction(SIGXFSZ, &ign, &saved.xfsz);
  saved.installed = true;
}

void RestoreBreakHandlers() {
  if (!saved.installed) return;
  for (std::size_t i = 0; i < std::size(kBreakSignals); ++i)
    sigaction(kBreakSignals[i], &saved.breaks[i], nullptr);
  sigaction(SIGPIPE, &saved.pipe, nullptr);
  sigaction(SIGXFSZ, &saved.xfsz, nullptr);
  saved.installed = false;
}

}  // namespace vamro
