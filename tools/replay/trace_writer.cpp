/*
 * Builds one JSON line by appending to the caller's string: the frame number, the fields of
 * gameState, the arrow flags, the random state, the maze and the sound events. Nothing is cleared
 * here, so the caller empties the string between lines.
 */
#include "tools/replay/trace_writer.h"

#include <array>
#include <cstdint>

#include "game/game_state.h"
#include "game/game_state_fields.h"

namespace grindo {

namespace {

// The comma is unconditional, so another member must already stand before this one;
// AppendTraceLine writes "frame" first without it.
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
      // One character per cell, row after row without a separator. A cell must stay within 0 to 9
      // to come out as a digit: 3 gives '3'.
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

void AppendField(std::string& out, const char* key, long long value) {
  AppendNumber(out, key, value);
}

template <typename Value, std::size_t Count>
void AppendField(std::string& out, const char* key, const std::array<Value, Count>& values) {
  AppendArray(out, key, values);
}

void AppendGameState(std::string& out) {
  // The field's type picks the overload: a std::array becomes a JSON list, a plain value a number.
  ForEachGameStateField(
      gameState, [&out](const char* name, const auto& value) { AppendField(out, name, value); });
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

}  // namespace grindo
