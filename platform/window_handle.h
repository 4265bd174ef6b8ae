#pragma once

namespace grindo {

namespace platform {

// The one top-level window of the program. Each backend defines Window.
struct Window;
using WindowHandle = Window*;

}  // namespace platform

}  // namespace grindo
