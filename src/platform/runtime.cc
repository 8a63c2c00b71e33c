#include "platform/runtime.h"

#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/terminal.h"

namespace vamro {
namespace {

int pending_io = 0;
volatile std::sig_atomic_t break_flag = 0;

struct SavedHandlers {
  bool installed = false;
  struct sigaction intr, term, hup, pipe;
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

void Halt(int exit_code) { throw ProgramStop{exit_code}; }

std::string RunErrorReport(int code, const std::source_location& where) {
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.", code % 1000,
                FileNumber(where.file_name()), static_cast<unsigned>(where.line()) & 0xFFFFu);
  return text;
}

void RunError(int code, std::source_location where) {
  // A failure while the report itself is written (standard output is what failed) ends the
  // attempt; the outer call then tries once more straight to the descriptor.
  static bool reporting = false;
  if (reporting) throw ProgramStop{code};
  const std::string report = RunErrorReport(code, where) + "\r\n";
  reporting = true;
  try {
    StdoutWrite(report);
    StdoutFlush();
  } catch (const ProgramStop&) {
    StdoutWriteDirect(report);
  }
  reporting = false;
  throw ProgramStop{code};
}

void SetIoResult(int code) {
  if (pending_io == 0) pending_io = code;
}

int IoResult() {
  const int r = pending_io;
  pending_io = 0;
  return r;
}

int PendingIoResult() { return pending_io; }

void CheckPendingIo(std::source_location where) {
  if (pending_io != 0) RunError(IoResult(), where);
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
  sigaction(SIGINT, &sa, &saved.intr);
  sigaction(SIGTERM, &sa, &saved.term);
  sigaction(SIGHUP, &sa, &saved.hup);
  struct sigaction ign;
  std::memset(&ign, 0, sizeof ign);
  ign.sa_handler = SIG_IGN;
  sigemptyset(&ign.sa_mask);
  sigaction(SIGPIPE, &ign, &saved.pipe);
  saved.installed = true;
}

void RestoreBreakHandlers() {
  if (!saved.installed) return;
  sigaction(SIGINT, &saved.intr, nullptr);
  sigaction(SIGTERM, &saved.term, nullptr);
  sigaction(SIGHUP, &saved.hup, nullptr);
  sigaction(SIGPIPE, &saved.pipe, nullptr);
  saved.installed = false;
}

}  // namespace vamro
