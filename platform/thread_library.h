#pragma once

namespace grindo {

// Whatever the program's thread needs opened before the music starts and
// closed after everything is released. Nothing on this system needs it, but
// the two steps keep their places in the start-up and shutdown order.
namespace platform {

// Returns true on success.
bool OpenThreadLibrary();
void CloseThreadLibrary();

}  // namespace platform

}  // namespace grindo
