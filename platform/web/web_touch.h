#pragma once

#include "platform/web/web_page.h"

namespace grindo {

// A finger on the page as one more game controller, read with the others
// once per refresh: a drag steers as the left stick (the direction the
// finger has moved from where it touched, through the sticks' own dead zone
// and holding rule), and a touch that never steered is a tap, which presses
// A (the space bar) where the game waits for it.
namespace platform::web {

// The browser's pads are numbered from 0: the finger never shares an id.
inline constexpr int kTouchPadId = -1;

// How far (CSS pixels) the finger moves for the stick's full deflection;
// a finger further away drags the point it is measured from after it, so
// that a turn takes the same short move wherever the finger has got to.
inline constexpr double kTouchReach = 32.0;

void TouchDown(double x, double y);
void TouchMove(double x, double y);
// The finger lifted (or the browser took the touch away): a touch that
// never steered presses A once when `tapIsSpace`.
void TouchUp(bool tapIsSpace);

// Fills `pad` with the finger's stick and buttons and answers 1 while a
// finger is down or a tap is still to be read, else 0 (a pad no longer read
// lets go of what it held). A tap is read once.
int ReadTouchPad(GrindoPadState& pad);

}  // namespace platform::web

}  // namespace grindo
