#pragma once

#include "app/best_score/best_score.h"
#include "app/options/options.h"
#include "app/options/usage_form.h"

namespace grindo {

// What every program's main does, with the choices its main made: the usage
// form of --help and of a bad option's hint, the store of the kept best
// score, and the options before the player's (the desktop's are Options{}).
//
// Reads the player's options first: --help, --version and a bad option or
// settings file end the program here, before anything is opened. A demo to
// play or a recording asked for is opened next, still before the window, and
// a bad one ends the program there; the kept best score, when asked for, is
// read then too. Then hands WinMain what a program's start-up gives it: its
// own instance, no previous one, an empty command line (the options are
// already in `options`) and the default show command.
int RunProgram(int argc, char** argv, const UsageForm& usage, BestScoreStore& store,
               const Options& defaults = Options{});

}  // namespace grindo
