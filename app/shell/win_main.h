#pragma once

#include "platform/window.h"

namespace grindo {

// The program: start-up, the main loop, and 0 as the exit code in every case.
// The command line is ignored.
int WinMain(platform::InstanceHandle instance, platform::InstanceHandle previousInstance,
            const char* commandLine, platform::ShowCommand showCommand);

}  // namespace grindo
