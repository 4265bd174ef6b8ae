// What the browser page asks of the program itself (built into the page's
// program only): the recording so far, on demand.
#include "app/demo_session.h"

extern "C" void grindo_web_flush_recording() {
  grindo::FlushDemoRecording();
}
