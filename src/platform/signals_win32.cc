// The break on Windows: the console's control handler only sets the break flag.
#include <windows.h>

#include <csignal>

#include "platform/console_control.h"
#include "platform/runtime.h"

namespace vamro {
namespace {

bool installed = false;

// Runs on a thread of its own. Ctrl-C, Ctrl-Break and the closing of the console window (or
// the end of the session) are a break; the program's waits see the flag within a short time.
// At a key wait Ctrl-C and Ctrl-Break are a key instead.
BOOL WINAPI OnConsoleControl(DWORD event) {
  switch (ConsoleControlAction(event, KeyAwaited())) {
    case ControlAction::kKey: KeepControlKey(event); return TRUE;
    case ControlAction::kBreak: BreakFlag() = SIGINT; return TRUE;
    case ControlAction::kEndSession:
      BreakFlag() = -1;
      // Windows ends the process when the handler returns from these: the main thread is
      // given the time to stop in order (the console mode is put back) first.
      Sleep(2000);
      return TRUE;
    case ControlAction::kPass: break;
  }
  return FALSE;
}

}  // namespace

void InstallBreakHandlers() {
  if (installed) return;
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
  installed = true;
}

void RestoreBreakHandlers() {
  if (!installed) return;
  SetConsoleCtrlHandler(OnConsoleControl, FALSE);
  installed = false;
}

void EndByBreakSignal() {
  // Windows ends a console process that Ctrl-C kills with this status.
  if (BreakSignal() == SIGINT) ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

void EndByBrokenPipe() {}

}  // namespace vamro
