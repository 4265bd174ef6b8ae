#include "app/shell/win_main.h"

#include "app/shell/application.h"
#include "app/shell/main_loop.h"

namespace grindo {

int WinMain(platform::InstanceHandle instance, platform::InstanceHandle /*previousInstance*/,
            const char* /*commandLine*/, platform::ShowCommand showCommand) {
  if (InitApplication(instance, showCommand) == 0) {
    // The window, if it was made, stays until the process ends.
    ShutdownApplication();
    return 0;
  }
  return RunMainLoop();
}

}  // namespace grindo
