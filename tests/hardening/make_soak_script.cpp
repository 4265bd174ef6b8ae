// make_soak_script FRAMES SEED: writes a replay script of pseudo-random play to
// standard output. It runs the frames itself, as the replay tool will, so that
// some games are steered by the test bot (which clears levels and hunts
// ghosts, reaching the fast levels) and others by random keys: arrows held
// with auto-repeat, releases, the space bar, idle frames. The same arguments
// give the same script.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/game_state.h"
#include "tests/game/steering_bot.h"
#include "tools/replay/replay_frame.h"
#include "tools/replay/replay_input.h"

namespace grindo {

namespace {

// A small deterministic generator of our own (xorshift), independent of the
// game's generator so the script does not echo the ghosts' choices.
struct Xorshift {
  std::uint64_t state;
  std::uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<std::uint32_t>(state >> 32);
  }
  bool OneIn(std::uint32_t n) { return Next() % n == 0; }
};

bool ParseNumber(const char* text, std::uint64_t& value) {
  const char* end = text + std::strlen(text);
  const auto [rest, error] = std::from_chars(text, end, value);
  return error == std::errc() && rest == end;
}

constexpr char kArrows[] = {'L', 'R', 'U', 'D'};
constexpr int kRepeatFrames = 3;  // an auto-repeated key-down every 50 ms

enum class Player { RandomKeys, BotEatingDots, BotHuntingGhosts };

struct SoakState {
  Xorshift random;
  Player player = Player::RandomKeys;
  char heldArrow = 0;
  int frame = 0;
};

std::string RandomKeys(SoakState& soak) {
  Xorshift& random = soak.random;
  char& heldArrow = soak.heldArrow;
  const int frame = soak.frame;
  std::string line;
  if (random.OneIn(400)) {
    line += 'S';
  }
  if (random.OneIn(40)) {
    heldArrow = kArrows[random.Next() % 4];
    line += heldArrow;
  } else if (heldArrow != 0 && random.OneIn(90)) {
    heldArrow = 0;
    line += 'x';  // the key's release
  } else if (heldArrow != 0 && frame % kRepeatFrames == 0) {
    line += heldArrow;
  }
  return line;
}

// The bot, with now and then a stray key so that it also meets ghosts.
std::string BotKeys(SoakState& soak, BotGoal goal) {
  if (soak.random.OneIn(300)) {
    return std::string(1, kArrows[soak.random.Next() % 4]);
  }
  const char arrow = ChooseArrow(goal);
  return arrow == 0 ? std::string() : std::string(1, arrow);
}

// On the title screen: a few idle frames, then the space bar, and the player
// of the new game is drawn.
std::string TitleKeys(SoakState& soak) {
  if (!soak.random.OneIn(20)) {
    return {};
  }
  soak.player = static_cast<Player>(soak.random.Next() % 3);
  return "S";
}

std::string NextFrame(SoakState& soak) {
  std::string line;
  if (gameState.playing == 0) {
    line = TitleKeys(soak);
  } else if (soak.player == Player::RandomKeys) {
    line = RandomKeys(soak);
  } else {
    line = BotKeys(soak,
                   soak.player == Player::BotEatingDots ? BotGoal::EatDots : BotGoal::HuntGhosts);
  }
  for (char message : line) {
    DeliverReplayMessage(message);
  }
  RunReplayFrame();
  ++soak.frame;
  return line.empty() ? std::string(".") : line;
}

}  // namespace

}  // namespace grindo

using namespace grindo;

int main(int argc, char** argv) {
  std::uint64_t frames = 0;
  std::uint64_t seed = 0;
  if (argc != 3 || !ParseNumber(argv[1], frames) || !ParseNumber(argv[2], seed)) {
    std::fprintf(stderr, "usage: make_soak_script FRAMES SEED\n");
    return 2;
  }
  SoakState soak{Xorshift{seed * 2654435761u + 1}};
  std::string out;
  for (std::uint64_t i = 0; i < frames; ++i) {
    out += NextFrame(soak);
    out += '\n';
    if (out.size() > (1u << 16)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
