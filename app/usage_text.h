#pragma once

#include <string>

namespace grindo {

// What --help prints: every option on a line of its own, and the settings
// file, at `settingsPath` for this run (empty: none, as neither
// XDG_CONFIG_HOME nor HOME is set).
std::string UsageText(const std::string& settingsPath);

}  // namespace grindo
