#include "video/display.h"

// Stand-in until the display is built: every step succeeds and makes nothing.
int InitDisplay(platform::WindowHandle /*window*/) { return 1; }
int LoadSprites() { return 1; }
void ReleaseDisplay() {}
