// The break signals on POSIX: the handlers only set the break flag.
#include <signal.h>

#include <cstring>
#include <iterator>

#include "platform/runtime.h"

namespace vamro {
namespace {

struct SavedHandlers {
  bool installed = false;
  struct sigaction breaks[std::size(kBreakSignals)];
  struct sigaction pipe, xfsz;
} saved;

extern "C" void OnBreakSignal(int sig) { BreakFlag() = sig; }

}  // namespace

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

namespace {

// Ends the process by `sig` with its default action, as a shell expects to see it.
void DieBySignal(int sig) {
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(sig);
}

}  // namespace

void EndByBreakSignal() {
  const int sig = BreakSignal();
  if (sig != 0) DieBySignal(sig);
}

void EndByBrokenPipe() { DieBySignal(SIGPIPE); }

}  // namespace vamro
