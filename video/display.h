#pragma once

#include "platform/window_handle.h"

// Sets up the full-screen display for the window; stores a text in
// pendingError and returns 0 on failure.
int InitDisplay(platform::WindowHandle window);

// Loads the 21 images; stores "Error Loading Image" and returns 0 on failure.
int LoadSprites();

// Releases everything the display made; a second call releases nothing.
void ReleaseDisplay();
