#pragma once

#include <string>
#include <string_view>

#include "app/options/options.h"

namespace grindo {

// Every long option the game takes. The same names, without the dashes, are
// the settings file's names; --help, --version and --no-keep-record are for
// the command line only (the file says keep-record = false).
enum class OptionId {
  Data,
  Window,
  FullScreen,
  Scale,
  FullScreenToggle,
  MusicVolume,
  EffectsVolume,
  Mute,
  LowPower,
  KeepRecord,
  NoKeepRecord,
  Record,
  Play,
  Help,
  Version,
};

enum class OptionValue {
  Switch,  // no value on the command line; true or false in the file
  Text,    // any text but the empty one
  Number,  // a whole number from `lowest` to `highest`
};

struct OptionEntry {
  OptionId id;
  const char* name;  // "music-volume": --music-volume, and `music-volume = ...` in the file
  OptionValue value;
  const char* valueName;  // in the usage: "DIR", "N", "FILE"; nullptr for a switch
  int lowest;
  int highest;
  bool commandLineOnly;
  const char* help;  // one line of the usage
  // The line of the page's usage (?help), in the page's words; nullptr for an
  // option a page does not take.
  const char* pageHelp;
};

inline constexpr int kHighestScale = 16;

inline constexpr OptionEntry kOptionTable[] = {
    {OptionId::Data, "data", OptionValue::Text, "DIR", 0, 0, false,
     "read the 29 data files from DIR (default: current folder)", nullptr},
    {OptionId::Window, "window", OptionValue::Switch, nullptr, 0, 0, false, "play in a window",
     nullptr},
    {OptionId::FullScreen, "fullscreen", OptionValue::Switch, nullptr, 0, 0, false,
     "play on the whole screen (the default)", nullptr},
    {OptionId::Scale, "scale", OptionValue::Number, "N", 1, kHighestScale, false,
     "window of 640 x 480 times N, 1 to 16 (default: what fits)", nullptr},
    {OptionId::FullScreenToggle, "fullscreen-toggle", OptionValue::Switch, nullptr, 0, 0, false,
     "F11 and Alt+Enter switch screen and window (default)", nullptr},
    {OptionId::MusicVolume, "music-volume", OptionValue::Number, "N", 0, 100, false,
     "music loudness from 0 (silent) to 100 (the default)",
     "music loudness, 0 (silent) to 100 (the default)"},
    {OptionId::EffectsVolume, "effects-volume", OptionValue::Number, "N", 0, 100, false,
     "sound effects loudness, 0 (silent) to 100 (the default)",
     "effects loudness, 0 (silent) to 100 (the default)"},
    {OptionId::Mute, "mute", OptionValue::Switch, nullptr, 0, 0, false,
     "silence music and effects (then no sound device is needed)", "silence music and effects"},
    {OptionId::LowPower, "low-power", OptionValue::Switch, nullptr, 0, 0, false,
     "wait between frames instead of spinning (good on laptops)", nullptr},
    {OptionId::KeepRecord, "keep-record", OptionValue::Switch, nullptr, 0, 0, false,
     "keep the best score from run to run (see below)",
     "keep the best score in this browser (the default)"},
    {OptionId::NoKeepRecord, "no-keep-record", OptionValue::Switch, nullptr, 0, 0, true,
     "start from a best score of 0 (the default)", "start from a best score of 0, keeping none"},
    {OptionId::Record, "record", OptionValue::Text, "FILE", 0, 0, false,
     "record the game into FILE as a replay script", nullptr},
    {OptionId::Play, "play", OptionValue::Text, "FILE", 0, 0, false,
     "play the script FILE or a shared link, then the keyboard",
     "play the replay script FILE, then the keyboard"},
    {OptionId::Help, "help", OptionValue::Switch, nullptr, 0, 0, true, "print this help and exit",
     "show this help and end"},
    {OptionId::Version, "version", OptionValue::Switch, nullptr, 0, 0, true,
     "print the version and exit", "show the version and end"},
};

// The option's entry; every id has one.
const OptionEntry& OptionOf(OptionId id);

// The option as the command line names it, "--music-volume".
std::string OptionFlag(OptionId id);

// The option of this name (without dashes), or nullptr.
const OptionEntry* FindOption(std::string_view name);

// Stores `value` for the option into `into`. A switch takes true, yes or 1
// (on) and false, no or 0 (off); "off" for --fullscreen means a window, for
// --window full screen. Returns what is wrong with the value ("'0' is not a
// whole number from 1 to 16"), or an empty text when it was stored. A path
// keeps `from`, where it was set ("FILE:LINE"; empty for the command line).
std::string StoreOption(const OptionEntry& entry, std::string_view value, Options& into,
                        std::string_view from = {});

}  // namespace grindo
