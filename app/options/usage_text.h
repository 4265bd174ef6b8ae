#pragma once

#include <string>

#include "app/options/usage_form.h"

namespace grindo {

// What --help prints: every option on a line of its own, the settings file,
// at `settingsPath` for this run (empty: none, as neither XDG_CONFIG_HOME
// nor HOME is set), and the kept best score's file, at `bestScorePath`
// (empty: none, as neither XDG_STATE_HOME nor HOME is set).
std::string CommandLineUsageText(const std::string& settingsPath, const std::string& bestScorePath);

// The command line's usage, and the line under a bad option's message that
// points to it.
inline constexpr UsageForm kCommandLineUsage = {
    CommandLineUsageText, "Try 'grindo-molax --help' for more information.\n"};

}  // namespace grindo
