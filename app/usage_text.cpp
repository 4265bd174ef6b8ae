/*
 * Builds the help text in one string: a fixed heading, one aligned line per option table entry,
 * then the settings file's path or why there is none, and the exit codes.
 */
#include "app/usage_text.h"

#include "app/option_table.h"

namespace grindo {

namespace {

constexpr size_t kHelpColumn = 22;

}  // namespace

std::string UsageText(const std::string& settingsPath) {
  std::string text =
      "Usage: grindo-molax [OPTION]...\n"
      "Grindo Molax, a maze game: eat every dot and keep away from the ghosts.\n"
      "\n";
  for (const OptionEntry& entry : kOptionTable) {
    // Appended piece by piece (GCC 12's -Wrestrict at -O3 on "..." + std::string).
    std::string left = "  --";
    left += entry.name;
    if (entry.valueName != nullptr) {
      left += ' ';
      left += entry.valueName;
    }
    // Pads to the column where the help starts: 8 characters get 14 spaces. It also cuts at 22, so
    // name, space and value together must stay under 18 characters to keep a gap.
    left.resize(kHelpColumn, ' ');
    text += left + entry.help + "\n";
  }
  text +=
      "\n"
      "Every option but --help and --version can also be set in the settings file,\n"
      "one 'name = value' line each (window = true, scale = 2, '#' starts a comment);\n"
      "the command line wins over the file. The file is\n"
      "$XDG_CONFIG_HOME/grindo-molax/grindo-molax.conf (default: ~/.config/...), here\n";
  text += settingsPath.empty() ? "  none: neither XDG_CONFIG_HOME nor HOME is set\n"
                               : "  " + settingsPath + "\n";
  text +=
      "\n"
      "Exit status: 0; 2 for a bad option, settings file or data folder.\n";
  return text;
}

}  // namespace grindo
