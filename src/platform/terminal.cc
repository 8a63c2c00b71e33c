// The parts of the standard streams that are the same on every system.
#include "platform/terminal.h"

namespace vamro {

void WriteStopReport(const ProgramStop& stop) {
  if (!stop.run_error) return;
  StdoutFlushQuiet();
  StdoutWriteDirect(RunErrorReport(stop) + "\r\n");
}

}  // namespace vamro
