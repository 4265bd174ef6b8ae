#pragma once

#include <string>
#include <string_view>

#include "app/options/options.h"
#include "platform/window.h"

namespace grindo {

// The demo options of a run (--play FILE, --record FILE) between the shell's
// start-up, its main loop and its end. Without either option every call
// here does nothing and lets every message through.

// The exit code of a run refused before its window opens.
inline constexpr int kExitDemoRefused = 2;

// Reads a shared game's link into its script, or says in one line why not
// (demo/share_link.h's DecodeShareLink, on the desktop).
using ShareLinkReader = bool (*)(std::string_view link, std::string& script, std::string& problem);

// A program that reads shared links installs its reader before the demo
// files are opened: then --play takes a link (or its #replay= fragment) as
// well as a file. Without one a link is taken for a file's name.
void InstallShareLinkReader(ShareLinkReader reader);

// Before the window: opens the script to play (checked whole) and the
// recording (its header written). False after one line on standard error;
// then nothing is left open or created.
bool OpenDemoFiles();

// The main loop's look at each message before it is translated and
// dispatched: recorded, and false when it must not reach the game (the
// keyboard while a script plays).
bool DemoTakesMessage(const platform::Message& message);

// Just before each frame: the script's messages for it go to the window
// procedure of `window` (the shell's), and the recording's line for it is
// ended.
void DemoBeforeFrame(platform::WindowHandle window);

// At every orderly end: the recording is completed, the script closed.
void CloseDemoFiles();

// Writes what the recording holds so far to its file (nothing without one).
void FlushDemoRecording();

// The header of a recording: the program and its version, the date, the
// options in force, as comment lines.
std::string RecordingHeader(const Options& inForce);

}  // namespace grindo
