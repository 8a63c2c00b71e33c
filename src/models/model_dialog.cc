#include "models/model_dialog.h"

namespace vamro {

void ConvertModels() {}

}  // namespace vamro
