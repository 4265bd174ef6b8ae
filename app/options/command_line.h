#pragma once

#include <string>
#include <vector>

#include "app/options/options.h"

namespace grindo {

enum class CommandLineAction { Play, Help, Version, Error };

struct CommandLineResult {
  CommandLineAction action = CommandLineAction::Play;
  std::string error;  // for Error: the line that names the fault, without the program's name
};

// Reads the arguments after the program's name into `into`, in order, the
// last of a repeated option winning: `--name value` or `--name=value` for an
// option with a value (the next argument is the value whatever it looks
// like), `--name` alone for a switch, `--` ending the options. No other
// argument is taken. --help and --version act where they stand: what follows
// them is not read.
CommandLineResult ParseCommandLine(const std::vector<std::string>& arguments, Options& into);

}  // namespace grindo
