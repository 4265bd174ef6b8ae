/*
 * Puts the ?help text together in one string: a fixed opening, a line for each option table entry
 * that has page help, then a fixed closing. The two paths go unused and are there only to match
 * the function type in UsageForm.
 */
#include "app/options/page_usage_text.h"

#include "app/options/option_table.h"
#include "app/options/usage_option_line.h"

namespace grindo {

namespace {

// UsageOptionLine resizes the option text to this width, which pads a short one but cuts a longer
// one, so lead, name and value name together must stay below 20 characters.
constexpr size_t kPageHelpColumn = 20;

}  // namespace

std::string PageUsageText(const std::string& /*settingsPath*/,
                          const std::string& /*bestScorePath*/) {
  std::string text =
      "Usage: index.html?OPTION&OPTION=VALUE...\n"
      "Grindo Molax, a maze game: eat every dot and keep away from the\n"
      "ghosts.\n"
      "\n";
  for (const OptionEntry& entry : kOptionTable) {
    if (entry.pageHelp != nullptr) {
      text += UsageOptionLine(entry, "  ?", '=', kPageHelpColumn, entry.pageHelp);
    }
  }
  text +=
      "\n"
      "For example ?mute&play=demos/level_clear.script plays the demo\n"
      "silently. The page fits the picture to the browser window, waits\n"
      "for each refresh of the display and reads the game's files from\n"
      "its site, so the desktop's other options are not for it (they and\n"
      "any other parameter are ignored), and there is no settings file.\n"
      "The best score is kept in this browser's storage for this site\n"
      "unless the address says ?no-keep-record.\n";
  return text;
}

}  // namespace grindo
