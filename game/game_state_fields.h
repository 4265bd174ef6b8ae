#pragma once

#include <tuple>

#include "game/game_state.h"

namespace grindo {

// The fields of the game's record with their names, in the record's order,
// which is also the order of a trace line. Every field is listed once here;
// whatever walks the whole record takes them from this list.

template <typename Value>
struct GameStateField {
  const char* name;
  Value GameState::*member;
};

template <typename Value>
constexpr GameStateField<Value> StateField(const char* name, Value GameState::*member) {
  return {name, member};
}

inline constexpr auto kGameStateFields =
    std::make_tuple(StateField("playerColumn", &GameState::playerColumn),    //
                    StateField("playerRow", &GameState::playerRow),          //
                    StateField("playerSpeed", &GameState::playerSpeed),      //
                    StateField("playerPose", &GameState::playerPose),        //
                    StateField("ghostX", &GameState::ghostX),                //
                    StateField("ghostY", &GameState::ghostY),                //
                    StateField("ghostDx", &GameState::ghostDx),              //
                    StateField("ghostDy", &GameState::ghostDy),              //
                    StateField("ghostSpeed", &GameState::ghostSpeed),        //
                    StateField("respawnOdds", &GameState::respawnOdds),      //
                    StateField("powerDuration", &GameState::powerDuration),  //
                    StateField("playing", &GameState::playing),              //
                    StateField("ghostEaten", &GameState::ghostEaten),        //
                    StateField("playerOffsetX", &GameState::playerOffsetX),  //
                    StateField("playerOffsetY", &GameState::playerOffsetY),  //
                    StateField("animCounter", &GameState::animCounter),      //
                    StateField("level", &GameState::level),                  //
                    StateField("ghostPhase", &GameState::ghostPhase),        //
                    StateField("powerTimer", &GameState::powerTimer),        //
                    StateField("dotsLeft", &GameState::dotsLeft),            //
                    StateField("lives", &GameState::lives),                  //
                    StateField("score", &GameState::score),                  //
                    StateField("record", &GameState::record));

// Calls visit(name, value) for every field of state, in the list's order.
template <typename State, typename Visit>
constexpr void ForEachGameStateField(State& state, Visit&& visit) {
  std::apply([&](const auto&... field) { (visit(field.name, state.*(field.member)), ...); },
             kGameStateFields);
}

// Every field of state as one tuple of references, for comparing whole states.
template <typename State>
constexpr auto TieGameStateFields(State& state) {
  return std::apply([&](const auto&... field) { return std::tie(state.*(field.member)...); },
                    kGameStateFields);
}

}  // namespace grindo
