#pragma once

#include <string>

#include "app/options/usage_form.h"

namespace grindo {

// What ?help shows on the browser's page: the options a page has, written as
// the address takes them, in lines short enough for the page's message. A
// page has no settings file and no folders of its own: the paths are not
// shown.
std::string PageUsageText(const std::string& settingsPath, const std::string& bestScorePath);

// The page's usage, and the line under a bad parameter's message that points
// to it.
inline constexpr UsageForm kPageUsage = {PageUsageText,
                                         "Add ?help to the address for the options of a page.\n"};

}  // namespace grindo
