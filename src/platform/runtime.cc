/*
 * Stops the program by exception: Halt and the error functions fill a ProgramStop and throw it, so
 * destructors run on the way to the catcher, which can get the report text from RunErrorReport. A
 * break takes two steps: a handler sets the shared flag, and the next CheckBreak throws. The flag
 * stays set, so later checks throw again.
 */
#include "platform/runtime.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace vamro {

volatile std::sig_atomic_t& BreakFlag() {
  // Constant initialisation needs no first-call guard, so a signal handler can call this.
  static volatile std::sig_atomic_t flag = 0;
  return flag;
}

namespace {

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

void RunFileError(int code, std::string_view file, int system_error, std::source_location where) {
  ProgramStop stop;
  stop.exit_code = code;
  stop.run_error = true;
  stop.where = where;
  stop.file = std::string(file);
  stop.system_error = system_error;
  throw stop;
}

void RunOutputError(int code, OutputFault fault, int system_error, std::source_location where) {
  ProgramStop stop;
  stop.exit_code = code;
  stop.run_error = true;
  stop.where = where;
  stop.system_error = system_error;
  stop.output = fault;
  throw stop;
}

bool BreakRequested() { return BreakFlag() != 0; }

int BreakSignal() {
  // Read once, since a handler may change the flag between the test and the return.
  const int flag = BreakFlag();
  return flag > 0 ? flag : 0;
}

void CheckBreak() {
  if (BreakFlag() != 0) Halt(kExitBreak);
}

void RequestBreakForTesting(bool on) { BreakFlag() = on ? -1 : 0; }

}  // namespace vamro
