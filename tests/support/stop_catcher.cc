// The stop catcher of the tests, the same on every system.
#include "support/program_runner.h"

#include "platform/runtime.h"
#include "platform/terminal.h"

namespace vamro::testing {

StopSeen CatchStop(const std::function<void()>& body) {
  StopSeen seen;
  CaptureStdoutForTesting(&seen.out);
  try {
    body();
  } catch (const ProgramStop& stop) {
    seen.exit_code = stop.exit_code;
    if (stop.run_error) seen.report = RunErrorReport(stop);
  } catch (...) {
    CaptureStdoutForTesting(nullptr);
    throw;
  }
  CaptureStdoutForTesting(nullptr);
  return seen;
}

}  // namespace vamro::testing
