#include "settings/graphics.h"

namespace vamro {

void InitGraphics() {}

}  // namespace vamro
