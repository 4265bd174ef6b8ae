/*
 * Builds both paths from the environment values the caller passes in, without reading the
 * environment or the disk. The two public functions differ only in the default folder and file
 * name they give XdgFilePath.
 */
#include "app/options/xdg_paths.h"

#include <string_view>

namespace grindo {

namespace {

// `name` in the program's folder under the XDG folder, or under `homeDefault`
// below HOME.
std::string XdgFilePath(const char* xdgHome, const char* home, std::string_view homeDefault,
                        std::string_view name) {
  // A string_view must not be made from a null pointer, so an unset variable becomes an empty
  // text.
  const std::string_view xdg = xdgHome != nullptr ? xdgHome : "";
  std::string path;
  if (xdg.starts_with('/')) {
    path = xdg;
  } else {
    const std::string_view homeDir = home != nullptr ? home : "";
    if (!homeDir.starts_with('/')) {
      return {};
    }
    path = homeDir;
    path += homeDefault;
  }
  path += "/grindo-molax/";
  path += name;
  return path;
}

}  // namespace

std::string SettingsFilePath(const char* xdgConfigHome, const char* home) {
  return XdgFilePath(xdgConfigHome, home, "/.config", "grindo-molax.conf");
}

std::string BestScorePath(const char* xdgStateHome, const char* home) {
  return XdgFilePath(xdgStateHome, home, "/.local/state", "record");
}

}  // namespace grindo
