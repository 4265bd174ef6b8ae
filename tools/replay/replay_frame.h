#pragma once

#include <string>

#include "platform/headless/headless_display.h"

namespace grindo {

// The replay tool's frames run the game's real frame operation on the
// headless display, so the trace follows the drawing's animation as well.

// Opens the headless display and loads the images from the current
// directory. Returns null when every image loaded; otherwise the text stored in
// pendingError. Frames still run without images: they draw less.
const char* OpenReplayDisplay();

// Runs one frame: a title frame, or a play frame with one game tick.
void RunReplayFrame();

// Writes the picture of the last frame as a PNG file, never through a
// symbolic link and never into anything but a regular file.
platform::headless::PngWrite WriteReplayFrame(const std::string& path);

// Releases the display.
void CloseReplayDisplay();

}  // namespace grindo
