#include "game/game_state_fields.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace grindo {

namespace {

// The list walks the record from its first byte to its last in the record's
// order: every field follows the one before it with no more room between them
// than alignment leaves, so a field left out of the list or listed out of
// order shows here.
TEST(GameStateFields, TheListCoversTheRecordInItsOrder) {
  GameState state{};
  const auto* base = reinterpret_cast<const std::byte*>(&state);
  std::size_t end = 0;
  std::vector<std::string> names;
  ForEachGameStateField(state, [&](const char* name, const auto& value) {
    const auto offset = static_cast<std::size_t>(reinterpret_cast<const std::byte*>(&value) - base);
    EXPECT_GE(offset, end) << name << " comes before the field listed ahead of it";
    EXPECT_LT(offset - end, alignof(decltype(value))) << "a field is missing before " << name;
    end = offset + sizeof value;
    names.emplace_back(name);
  });
  EXPECT_LT(sizeof(GameState) - end, alignof(GameState)) << "a field is missing at the end";
  EXPECT_EQ(names.front(), "playerColumn");
  EXPECT_EQ(names.back(), "record");
}

}  // namespace

}  // namespace grindo
