#include "app/option_table.h"
#include "app/usage_option_line.h"
#include "app/usage_text.h"

namespace grindo {

// What ?help shows on the browser's page: the options a page has, written as
// the address takes them, in lines short enough for the page's message. A
// page has no settings file and no folders of its own: no path is shown.

namespace {

constexpr size_t kHelpColumn = 20;

struct PageOption {
  OptionId id;
  const char* help;
};

constexpr PageOption kPageOptions[] = {
    {OptionId::MusicVolume, "music loudness, 0 (silent) to 100 (the default)"},
    {OptionId::EffectsVolume, "effects loudness, 0 (silent) to 100 (the default)"},
    {OptionId::Mute, "silence music and effects"},
    {OptionId::KeepRecord, "keep the best score in this browser"},
    {OptionId::NoKeepRecord, "start from a best score of 0 (the default)"},
    {OptionId::Play, "play the replay script FILE, then the keyboard"},
    {OptionId::Help, "show this help and end"},
    {OptionId::Version, "show the version and end"},
};

// The option's entry in the command line's table, which every id has.
const OptionEntry& EntryOf(OptionId id) {
  for (const OptionEntry& entry : kOptionTable) {
    if (entry.id == id) {
      return entry;
    }
  }
  return kOptionTable[0];
}

}  // namespace

std::string UsageText(const std::string& /*settingsPath*/, const std::string& /*recordPath*/) {
  std::string text =
      "Usage: index.html?OPTION&OPTION=VALUE...\n"
      "Grindo Molax, a maze game: eat every dot and keep away from the\n"
      "ghosts.\n"
      "\n";
  for (const PageOption& option : kPageOptions) {
    text += UsageOptionLine(EntryOf(option.id), "  ?", '=', kHelpColumn, option.help);
  }
  text +=
      "\n"
      "For example ?mute&play=demos/level_clear.script plays the demo\n"
      "silently. The page fits the picture to the browser window, waits\n"
      "for each refresh of the display and reads the game's files from\n"
      "its site, so the desktop's other options are not for it, and there\n"
      "is no settings file. With ?keep-record the best score is kept in\n"
      "this browser's storage for this site.\n";
  return text;
}

const char* UsageHint() {
  return "Add ?help to the address for the options of a page.\n";
}

}  // namespace grindo
