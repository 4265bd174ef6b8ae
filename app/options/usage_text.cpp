/*
 * Builds the --help text from fixed paragraphs, one line for every entry of the option table, and
 * the two paths of this run. The paths are only printed: neither file is opened or looked for, so
 * a path shown here says nothing about whether the file exists.
 */
#include "app/options/usage_text.h"

#include "app/options/option_table.h"
#include "app/options/usage_option_line.h"
#include "platform/common/printable_text.h"

namespace grindo {

namespace {

// Lead, name and value name must fit in this width, as UsageOptionLine cuts what is longer. "
// --scale N" takes 11 characters and gets 11 spaces.
constexpr size_t kCommandLineHelpColumn = 22;

}  // namespace

std::string CommandLineUsageText(const std::string& settingsPath,
                                 const std::string& bestScorePath) {
  std::string text =
      "Usage: grindo-molax [OPTION]...\n"
      "Grindo Molax, a maze game: eat every dot and keep away from the ghosts.\n"
      "\n";
  for (const OptionEntry& entry : kOptionTable) {
    text += UsageOptionLine(entry, "  --", ' ', kCommandLineHelpColumn, entry.help);
  }
  text +=
      "\n"
      "Every option but --help, --version and --no-keep-record can also be set in the\n"
      "settings file, one 'name = value' line each (window = true, scale = 2); lines\n"
      "that start with '#' are comments. The command line wins over the file. It is\n"
      "$XDG_CONFIG_HOME/grindo-molax/grindo-molax.conf (default: ~/.config/...), here\n";
  // HOME="" or a relative HOME names no folder the file could be looked for in.
  text += settingsPath.empty() ? "  none: neither XDG_CONFIG_HOME nor HOME is an absolute path\n"
                               : "  " + platform::PrintableText(settingsPath) + "\n";
  text +=
      "\n"
      "With --keep-record the best score is kept in\n"
      "$XDG_STATE_HOME/grindo-molax/record (default: ~/.local/state/...), here\n";
  // The path is built from environment values, which may hold control characters, hence
  // PrintableText.
  text += bestScorePath.empty() ? "  none: neither XDG_STATE_HOME nor HOME is an absolute path\n"
                                : "  " + platform::PrintableText(bestScorePath) + "\n";
  // The exit codes named here repeat kExitWriteFailed and kExitBadOptions as plain text, so a
  // change to either must be made here too.
  text +=
      "written when a game ends with a new best; --play neither reads nor writes it.\n"
      "\n"
      "Exit status: 0, also after a failed start; 1 when this help or the version\n"
      "cannot be written; 2 for a bad option, settings file or data folder, or a\n"
      "--play or --record file that cannot be used.\n";
  return text;
}

}  // namespace grindo
