#include "tables/table_menu.h"

#include "platform/runtime.h"

namespace vamro {

void RunTableConversion() { Halt(0); }

}  // namespace vamro
