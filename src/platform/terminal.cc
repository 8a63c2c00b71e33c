// The parts of the standard streams that are the same on every system.
#include "platform/terminal.h"

#include "platform/error_output.h"
#include "platform/error_text.h"

namespace vamro {

void WriteStopReport(const ProgramStop& stop) {
  if (!stop.run_error) return;
  StdoutFlushQuiet();
  StdoutWriteDirect(RunErrorReport(stop) + "\r\n");
  // Behind the report, for a failed file operation: which file and why, on standard error
  // (unbuffered; a failure there is ignored as well).
  if (!stop.file.empty())
    ErrorLine("vamrokonv: " + FileErrorText(stop.file, stop.exit_code, stop.system_error));
}

}  // namespace vamro
