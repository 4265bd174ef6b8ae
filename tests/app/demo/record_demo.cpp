// Records a script as the game plays it, through the whole program on the
// headless twin (--play SCRIPT --record OUT), ending right after the
// script's last frame:
//   record_demo SCRIPT OUT
// It reads the data files from its own folder. Used to make the shipped
// demo (assets/demos/); not run by the tests.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/options/options.h"
#include "platform/headless/headless_window.h"
#include "tests/app/headless_game.h"

using namespace grindo;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: record_demo SCRIPT OUT\n");
    return 2;
  }
  options.playFile = std::filesystem::absolute(argv[1]).string();
  options.recordFile = std::filesystem::absolute(argv[2]).string();
  const long long frames = static_cast<long long>(FrameLines(options.playFile).size());
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || chdir(self.parent_path().c_str()) != 0) {
    std::fprintf(stderr, "record_demo: cannot enter the data folder\n");
    return 2;
  }
  HeadlessGame game;
  game.afterFrame = [frames](long long frame) {
    if (frame + 1 == frames) {
      platform::headless::QueueKeyDown(platform::kKeyEscape);
    }
  };
  if (!game.Run()) {
    return 2;
  }
  std::printf("%zu frames recorded into %s\n", game.trace.size(), options.recordFile.c_str());
  return 0;
}
