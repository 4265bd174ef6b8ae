#include <emscripten.h>

#include "platform/web/web_touch.h"

// Called by the page (site/touch.js) for the finger that steers, in CSS
// pixels of the page.
extern "C" EMSCRIPTEN_KEEPALIVE void grindo_web_touch_down(double x, double y) {
  grindo::platform::web::TouchDown(x, y);
}

extern "C" EMSCRIPTEN_KEEPALIVE void grindo_web_touch_move(double x, double y) {
  grindo::platform::web::TouchMove(x, y);
}

extern "C" EMSCRIPTEN_KEEPALIVE void grindo_web_touch_up(int tapIsSpace) {
  grindo::platform::web::TouchUp(tapIsSpace != 0);
}
