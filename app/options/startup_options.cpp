/*
 * Decides whether the game starts and with which options. ApplyStartupOptions hands the arguments
 * and environment values to ReadStartupOptions, which returns either an exit code with texts to
 * print or the merged options: defaults, then settings file, then command line. EnterDataFolder
 * then changes the process's current folder. The shared `options` is assigned last, so a run that
 * ends here leaves it untouched.
 */
#include "app/options/startup_options.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/options/command_line.h"
#include "app/options/game_version.h"
#include "app/options/settings_file.h"
#include "app/options/xdg_paths.h"
#include "platform/common/printable_text.h"

namespace grindo {

namespace {

constexpr const char* kProgram = "grindo-molax: ";
constexpr int kExitWriteFailed = 1;

StartupOptions Ends(int exitCode, std::string out, std::string error) {
  StartupOptions result;
  result.exitCode = exitCode;
  result.out = std::move(out);
  result.error = std::move(error);
  return result;
}

// An empty path stays empty and an absolute one is kept. From "/home", "run.rec" becomes
// "/home/run.rec"; from "/" it becomes "/run.rec", without a doubled slash.
void MakeAbsolute(const std::string& start, std::string& path) {
  if (!path.empty() && !path.starts_with('/')) {
    path = (start.ends_with('/') ? start : start + "/") + path;
  }
}

// Output is buffered, so a full disk may show only at the flush. The flush stands first in the
// condition so that it runs even after a short write. An empty text succeeds if the flush does.
bool WriteAll(std::FILE* stream, const std::string& text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  return std::fflush(stream) == 0 && written;
}

}  // namespace

StartupOptions ReadStartupOptions(const UsageForm& usage, const std::vector<std::string>& arguments,
                                  const char* xdgConfigHome, const char* home,
                                  const char* xdgStateHome, const Options& defaults) {
  const std::string settingsPath = SettingsFilePath(xdgConfigHome, home);
  // The first reading only checks the command line and answers --help and
  // --version; the second lays it over the settings file.
  Options checked;
  const CommandLineResult commandLine = ParseCommandLine(arguments, checked);
  switch (commandLine.action) {
    case CommandLineAction::Help:
      return Ends(0, usage.text(settingsPath, BestScorePath(xdgStateHome, home)), {});
    case CommandLineAction::Version:
      return Ends(0, std::string("grindo-molax ") + GameVersion() + "\n", {});
    case CommandLineAction::Error:
      return Ends(kExitBadOptions, {},
                  kProgram + platform::PrintableText(commandLine.error) + "\n" + usage.hint);
    case CommandLineAction::Play:
      break;
  }
  StartupOptions result;
  result.options = defaults;
  std::string error;
  // An empty path means that no settings folder could be named, and the defaults then stand as
  // they are.
  if (!settingsPath.empty() && !ReadSettingsFile(settingsPath, result.options, error)) {
    return Ends(kExitBadOptions, {}, kProgram + platform::PrintableText(error) + "\n");
  }
  // The result can be dropped because the same arguments were accepted above. This reading must
  // follow the settings file's, or the file would win over the command line.
  ParseCommandLine(arguments, result.options);
  return result;
}

bool EnterDataFolder(Options& options, std::string& error) {
  if (options.dataDir.empty()) {
    return true;
  }
  char start[PATH_MAX];
  // The current folder has to be taken, and both paths made absolute from it, before chdir;
  // afterwards a relative path would lead into the data folder.
  if (getcwd(start, sizeof start) == nullptr) {
    error = std::string(kProgram) + "cannot tell the current folder: " + std::strerror(errno);
    return false;
  }
  MakeAbsolute(start, options.recordFile);
  MakeAbsolute(start, options.playFile);
  if (chdir(options.dataDir.c_str()) != 0) {
    error = kProgram +
            platform::PrintableText(OriginOf(options.dataFrom) + "cannot enter the data folder '" +
                                    options.dataDir + "': " + std::strerror(errno));
    return false;
  }
  return true;
}

int ApplyStartupOptions(int argc, char** argv, const UsageForm& usage, const Options& defaults) {
  // With argc 0 the range starts at argv itself and is empty; argv + 1 would lie beyond its end.
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  StartupOptions startup =
      ReadStartupOptions(usage, arguments, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"),
                         std::getenv("XDG_STATE_HOME"), defaults);
  if (startup.exitCode != kStartTheGame) {
    WriteAll(stderr, startup.error);
    // For --help and --version the text is the whole result, so failing to write it turns exit
    // code 0 into 1.
    if (!WriteAll(stdout, startup.out)) {
      std::fprintf(stderr, "grindo-molax: cannot write to standard output: %s\n",
                   std::strerror(errno));
      return kExitWriteFailed;
    }
    return startup.exitCode;
  }
  std::string error;
  if (!EnterDataFolder(startup.options, error)) {
    WriteAll(stderr, error + "\n");
    return kExitBadOptions;
  }
  options = startup.options;
  return kStartTheGame;
}

}  // namespace grindo
