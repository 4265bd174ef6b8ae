#pragma once

#include <string>
#include <vector>

#include "app/options/options.h"
#include "app/options/usage_form.h"

namespace grindo {

inline constexpr int kStartTheGame = -1;
inline constexpr int kExitBadOptions = 2;

struct StartupOptions {
  int exitCode = kStartTheGame;  // otherwise the program ends at once with this code
  std::string out;               // for standard output: the usage or the version
  std::string error;             // for standard error
  Options options;               // what the game starts with
};

// The options for this run: the command line is checked first (--help and
// --version answer without reading the settings file), then the settings
// file at SettingsFilePath(xdgConfigHome, home) is read over the defaults and
// the command line over that. A fault gives one line naming it, plus for the
// command line a hint to --help, and exit code 2. The usage and the hint
// are `usage`'s; xdgStateHome only tells --help where a kept best score
// would be. `defaults` are the program's own (the page keeps the best score
// unless asked not to).
StartupOptions ReadStartupOptions(const UsageForm& usage, const std::vector<std::string>& arguments,
                                  const char* xdgConfigHome, const char* home,
                                  const char* xdgStateHome = nullptr,
                                  const Options& defaults = Options{});

// With a data folder given, makes the --record and --play paths absolute (from
// the current folder) and enters the data folder. Returns false, with one line
// for standard error in `error`, when the folder cannot be entered.
bool EnterDataFolder(Options& options, std::string& error);

// For main: reads the command line and the settings file into `options` and
// enters the data folder, printing what the player asked for or what is wrong.
// Returns kStartTheGame, or the exit code when the program ends here.
int ApplyStartupOptions(int argc, char** argv, const UsageForm& usage,
                        const Options& defaults = Options{});

}  // namespace grindo
