// Writes the demo replay scripts: a bot plays the game, frame by frame, the
// way the replay tool runs it, and each message it sends becomes a line.
//   make_demo_scripts OUTPUT_DIR
// The scripts are committed; run this only to make new ones.

#include <cstdio>
#include <functional>
#include <string>

#include "game/game_state.h"
#include "tests/game/sound_recorder.h"
#include "tests/game/steering_bot.h"
#include "tools/replay/replay_frame.h"
#include "tools/replay/replay_input.h"

namespace grindo {

namespace {

// Feeds the game and keeps the script in step with it: what Frame delivers is also what it writes,
// so a replay from the same start gets the same messages. The game itself is global state, so it
// must be reset before a script begins.
class ScriptWriter {
 public:
  explicit ScriptWriter(std::string header) : text_(std::move(header)) {}

  // One frame with the given messages ("" for none).
  void Frame(const std::string& messages) {
    for (char message : messages) {
      DeliverReplayMessage(message);
    }
    RunReplayFrame();
    // A full stop stands for a frame without messages, so the frame still has its line.
    text_ += messages.empty() ? "." : messages;
    text_ += '\n';
  }

  void TitleFrames(int count) {
    for (int i = 0; i < count; ++i) {
      Frame("");
    }
  }

  // Bot-driven frames until done() holds after a frame, at most limit.
  bool PlayUntil(BotGoal goal, const std::function<bool()>& done, int limit) {
    // done() is asked after the frame has run and been written, so the frame that reaches the goal
    // is in the script. A done() that always answers false plays exactly limit frames, and callers
    // then ignore the result.
    for (int i = 0; i < limit; ++i) {
      const char arrow = ChooseArrow(goal);
      Frame(arrow == 0 ? "" : std::string(1, arrow));
      if (done()) {
        return true;
      }
    }
    return false;
  }

  bool Save(const std::string& path) const {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
      return false;
    }
    const bool written = std::fwrite(text_.data(), 1, text_.size(), file) == text_.size();
    // Closing flushes what is still buffered, so a failure there counts too. fclose stands first
    // so that the file is closed even after a short write.
    return std::fclose(file) == 0 && written;
  }

 private:
  std::string text_;
};

bool MakeGameOver(const std::string& dir) {
  ResetGameForTest();
  ScriptWriter script(
      "# A whole game to game over: the hero walks into the ghosts until its\n"
      "# last life is gone, the title frames carry the score into the record,\n"
      "# and a second game starts.\n");
  script.TitleFrames(3);
  script.Frame("S");
  if (!script.PlayUntil(
          BotGoal::MeetGhosts, [] { return gameState.playing == 0; }, 5000)) {
    return false;
  }
  script.TitleFrames(4);
  script.Frame("S");
  script.PlayUntil(
      BotGoal::EatDots, [] { return false; }, 40);
  return script.Save(dir + "/game_over.script");
}

bool MakePowerMode(const std::string& dir) {
  ResetGameForTest();
  ScriptWriter script(
      "# Power mode: the hero eats a cookie and then hunts the ghosts while it\n"
      "# lasts, eating three of them; eaten ghosts move on unseen.\n");
  script.TitleFrames(2);
  script.Frame("S");
  int eaten = 0;
  const auto enoughEaten = [&eaten] {
    // Counted afresh on each call, as this is asked after every frame and a sum carried over would
    // count one ghost many times. Three flags set at once end the hunt; two do so once the timer
    // is below 100, so at 99 but not at 100.
    eaten = 0;
    for (std::uint8_t flag : gameState.ghostEaten) {
      eaten += flag;
    }
    return eaten >= 3 || (eaten >= 2 && gameState.powerTimer < 100);
  };
  if (!script.PlayUntil(BotGoal::HuntGhosts, enoughEaten, 3000)) {
    return false;
  }
  script.PlayUntil(
      BotGoal::EatDots, [] { return false; }, 60);
  return script.Save(dir + "/power_mode.script");
}

bool MakeLevelClear(const std::string& dir) {
  ResetGameForTest();
  ScriptWriter script(
      "# A level clear: the hero eats every dot, keeping away from the ghosts,\n"
      "# and the board comes back with the level-1 settings and faster music.\n");
  script.TitleFrames(2);
  script.Frame("S");
  if (!script.PlayUntil(
          BotGoal::EatDots, [] { return gameState.level == 1; }, 20000)) {
    return false;
  }
  script.PlayUntil(
      BotGoal::EatDots, [] { return false; }, 40);
  return script.Save(dir + "/level_clear.script");
}

}  // namespace

}  // namespace grindo

using namespace grindo;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo_scripts OUTPUT_DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  bool made = true;
  for (auto* make : {MakeGameOver, MakePowerMode, MakeLevelClear}) {
    // make(dir) stands on the left so that a demo that fails does not keep the later ones from
    // being made; one failure still makes the exit code 1.
    made = make(dir) && made;
  }
  if (!made) {
    std::fprintf(stderr, "make_demo_scripts: a demo did not reach its goal\n");
  }
  return made ? 0 : 1;
}
