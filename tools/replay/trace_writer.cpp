#include "tools/replay/trace_writer.h"

#include <array>
#include <cstdint>

#include "game/game_state.h"

namespace {

void AppendKey(std::string& out, const char* key) {
  out += ",\"";
  out += key;
  out += "\":";
}

void AppendNumber(std::string& out, const char* key, long long value) {
  AppendKey(out, key);
  out += std::to_string(value);
}

template <typename Value, std::size_t Count>
void AppendArray(std::string& out, const char* key, const std::array<Value, Count>& values) {
  AppendKey(out, key);
  out += '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    out += i == 0 ? "" : ",";
    out += std::to_string(static_cast<long long>(values[i]));
  }
  out += ']';
}

void AppendMaze(std::string& out) {
  AppendKey(out, "maze");
  out += '"';
  for (const auto& cells : maze) {
    for (std::int32_t cell : cells) {
      out += static_cast<char>('0' + cell);
    }
  }
  out += '"';
}

// The event texts hold no character that JSON would need escaped.
void AppendEvents(std::string& out, const std::vector<std::string>& events) {
  AppendKey(out, "events");
  out += '[';
  for (std::size_t i = 0; i < events.size(); ++i) {
    out += i == 0 ? "\"" : ",\"";
    out += events[i];
    out += '"';
  }
  out += ']';
}

void AppendGameState(std::string& out) {
  const GameState& s = gameState;
  AppendNumber(out, "playerColumn", s.playerColumn);
  AppendNumber(out, "playerRow", s.playerRow);
  AppendNumber(out, "playerSpeed", s.playerSpeed);
  AppendNumber(out, "playerPose", s.playerPose);
  AppendArray(out, "ghostX", s.ghostX);
  AppendArray(out, "ghostY", s.ghostY);
  AppendArray(out, "ghostDx", s.ghostDx);
  AppendArray(out, "ghostDy", s.ghostDy);
  AppendNumber(out, "ghostSpeed", s.ghostSpeed);
  AppendNumber(out, "respawnOdds", s.respawnOdds);
  AppendNumber(out, "powerDuration", s.powerDuration);
  AppendNumber(out, "playing", s.playing);
  AppendArray(out, "ghostEaten", s.ghostEaten);
  AppendNumber(out, "playerOffsetX", s.playerOffsetX);
  AppendNumber(out, "playerOffsetY", s.playerOffsetY);
  AppendNumber(out, "animCounter", s.animCounter);
  AppendNumber(out, "level", s.level);
  AppendNumber(out, "ghostPhase", s.ghostPhase);
  AppendNumber(out, "powerTimer", s.powerTimer);
  AppendNumber(out, "dotsLeft", s.dotsLeft);
  AppendNumber(out, "lives", s.lives);
  AppendNumber(out, "score", s.score);
  AppendNumber(out, "record", s.record);
}

}  // namespace

void AppendTraceLine(std::string& out, long long frame, const std::vector<std::string>& events) {
  out += "{\"frame\":" + std::to_string(frame);
  AppendGameState(out);
  const std::array<std::uint8_t, 4> keys = {directionKeys.right, directionKeys.left,
                                            directionKeys.down, directionKeys.up};
  AppendArray(out, "keys", keys);
  AppendNumber(out, "randomState", randomState);
  AppendMaze(out);
  AppendEvents(out, events);
  out += "}\n";
}
