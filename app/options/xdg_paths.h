#pragma once

#include <string>

namespace grindo {

// Where the program's own files are, by the XDG base-folder rule: under the
// XDG variable's folder when it is an absolute path, otherwise under its
// default below HOME when HOME is one (a relative or empty value counts as
// unset); an empty text when neither is. Either value may be null (unset).

// The settings file: $XDG_CONFIG_HOME/grindo-molax/grindo-molax.conf, by
// default $HOME/.config/grindo-molax/grindo-molax.conf.
std::string SettingsFilePath(const char* xdgConfigHome, const char* home);

// The kept best score's file in the state folder:
// $XDG_STATE_HOME/grindo-molax/record, by default
// $HOME/.local/state/grindo-molax/record.
std::string BestScorePath(const char* xdgStateHome, const char* home);

}  // namespace grindo
