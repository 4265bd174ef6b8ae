#pragma once

namespace grindo {

namespace platform::common {

// Ends the program because its display is lost: the sound output stops for
// good (the output lock is taken and kept, so no mixing runs again), the
// program's handler runs (SetDisplayLostHandler in window.h), standard error
// is flushed, and the process exits with the handler's code without running
// static destructors or atexit functions, which would tear down what the
// stopped threads still point at. Called on the main thread, from within
// whatever call found the loss.
[[noreturn]] void EndOnLostDisplay();

}  // namespace platform::common

}  // namespace grindo
