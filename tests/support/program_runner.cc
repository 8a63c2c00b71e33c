// Placeholder; replaced by the real runner shortly.
#include "support/program_runner.h"

namespace vamro::testing {
std::string VamrokonvPath() { return VAMROKONV_BINARY; }
}  // namespace vamro::testing
