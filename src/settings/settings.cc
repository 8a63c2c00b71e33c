#include "settings/settings.h"

namespace vamro {

SettingsRecord Settings;

void InitSettings(const std::vector<std::string>& /*args*/) { Settings = SettingsRecord{}; }

}  // namespace vamro
