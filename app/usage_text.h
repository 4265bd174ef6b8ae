#pragma once

#include <string>

namespace grindo {

// What --help prints: every option on a line of its own, the settings file,
// at `settingsPath` for this run (empty: none, as neither XDG_CONFIG_HOME
// nor HOME is set), and the kept best score's file, at `recordPath` (empty:
// none, as neither XDG_STATE_HOME nor HOME is set).
std::string UsageText(const std::string& settingsPath, const std::string& recordPath);

// The line under a bad option's message that points to the usage.
const char* UsageHint();

}  // namespace grindo
