#include <string>

#include "app/win_main.h"
#include "platform/window.h"

// Hands WinMain what a program's start-up gives it: its own instance, no
// previous one, the command line after the program's name, and the default
// show command (no starting process asks for another here).
int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) {
      commandLine += ' ';
    }
    commandLine += argv[i];
  }
  return WinMain(platform::ProgramInstance(), nullptr, commandLine.c_str(),
                 platform::ShowCommand::Default);
}
