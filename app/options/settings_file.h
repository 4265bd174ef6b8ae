#pragma once

#include <string>

#include "app/options/options.h"

namespace grindo {

inline constexpr size_t kSettingsFileMaxBytes = 64 * 1024;
inline constexpr size_t kSettingsLineMaxChars = 1024;

// Reads the settings file at `path` into `into`: `name = value` lines with the
// long options' names, spaces and tabs around name and value ignored, blank
// lines and lines starting with `#` skipped, the last of a repeated name
// winning. A missing file (or folder) leaves `into` as it is. Returns false,
// with `error` naming the file and the line ("/p/grindo-molax.conf:3: unknown
// setting 'foo'"), for anything else that keeps it from being read whole: not
// a regular file, unreadable, larger than kSettingsFileMaxBytes, a line longer
// than kSettingsLineMaxChars or holding a control character, a bad line, an
// unknown name, a bad value. The file is opened without blocking (a FIFO in
// its place does not wait for a writer) and never written.
bool ReadSettingsFile(const std::string& path, Options& into, std::string& error);

}  // namespace grindo
