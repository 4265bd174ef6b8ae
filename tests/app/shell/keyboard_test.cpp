/*
 * Checks how window messages change the arrow flags, start a game and shut the shell down, with
 * the recorders of fake_layers.h in place of screen and sound. The fixture initialises the
 * application before each test. Some tests hand messages straight to WindowProc through Send,
 * others queue them and run the modal loop. Results are read from directionKeys, gameState, the
 * call log and the recorders.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/shell/application.h"
#include "app/shell/window_proc.h"
#include "fake_layers.h"
#include "game/game_state.h"
#include "shell_fixture.h"

namespace grindo {

namespace {

using platform::headless::MainWindowHandle;

struct Sent {
  platform::MessageId id;
  std::uintptr_t wParam;
  std::intptr_t lParam = 0;
};

constexpr Sent Down(std::uintptr_t key) {
  return {platform::MessageId::KeyDown, key, 1};
}
// A key-down that the keyboard repeats while the key is held.
constexpr Sent Repeat(std::uintptr_t key) {
  return {platform::MessageId::KeyDown, key, 1 | platform::kKeyRepeatFlag};
}
constexpr Sent Up(std::uintptr_t key) {
  return {platform::MessageId::KeyUp, key, 1};
}
// Both parameters are zero, so whatever the message does to the flags comes from its id alone.
constexpr Sent Other(platform::MessageId id) {
  return {id, 0};
}

// The order is left, right, up, down, while the key codes run left 37, up 38, right 39, down 40.
// Key 38 therefore gives {0, 0, 1, 0}.
struct Flags {
  int left, right, up, down;
  bool operator==(const Flags&) const = default;
};

// The flags are those expected after the last message; states in between are not checked.
struct KeyCase {
  const char* name;
  std::vector<Sent> messages;
  Flags flags;
};

// The rows share one rule: a key-down with a code from 37 to 40 leaves just that arrow set, and
// the other messages here leave none. For Down(37), Down(40), Up(37), the first sets left, the
// second replaces it with down, and the key-up clears down although it belongs to the left arrow.
const KeyCase kKeyCases[] = {
    {"left", {Down(37)}, {1, 0, 0, 0}},
    {"up", {Down(38)}, {0, 0, 1, 0}},
    {"right", {Down(39)}, {0, 1, 0, 0}},
    {"down", {Down(40)}, {0, 0, 0, 1}},
    {"a later arrow replaces the earlier", {Down(37), Down(38)}, {0, 0, 1, 0}},
    {"auto-repeat keeps the flag", {Down(39), Repeat(39), Repeat(39)}, {0, 1, 0, 0}},
    {"a repeated arrow replaces the earlier", {Down(37), Repeat(40)}, {0, 0, 0, 1}},
    {"a repeated letter clears", {Down(38), Repeat('A')}, {0, 0, 0, 0}},
    {"key-up clears", {Down(37), Up(37)}, {0, 0, 0, 0}},
    {"key-up of the other arrow clears too", {Down(37), Down(40), Up(37)}, {0, 0, 0, 0}},
    {"the arrow comes back with its next key-down",
     {Down(37), Other(platform::MessageId::MouseMove), Down(37)},
     {1, 0, 0, 0}},
    {"a mouse movement clears", {Down(37), Other(platform::MessageId::MouseMove)}, {0, 0, 0, 0}},
    {"a paint clears", {Down(40), Other(platform::MessageId::Paint)}, {0, 0, 0, 0}},
    {"activation clears", {Down(40), Other(platform::MessageId::Activate)}, {0, 0, 0, 0}},
    {"a character message clears", {Down(38), Other(platform::MessageId::Char)}, {0, 0, 0, 0}},
    {"a letter clears", {Down(38), Down('A')}, {0, 0, 0, 0}},
    {"space clears", {Down(38), Down(32)}, {0, 0, 0, 0}},
    {"an unknown key code clears", {Down(39), Down(0)}, {0, 0, 0, 0}},
    {"codes next to the arrows are no arrows", {Down(36), Down(41)}, {0, 0, 0, 0}},
    {"a system key-down of an arrow clears",
     {Down(37), {platform::MessageId::SystemKeyDown, 37, 1 | platform::kKeyAltFlag}},
     {0, 0, 0, 0}},
    {"a system key-up clears", {Down(38), Other(platform::MessageId::SystemKeyUp)}, {0, 0, 0, 0}},
    {"a system character clears", {Down(39), Other(platform::MessageId::SystemChar)}, {0, 0, 0, 0}},
    {"F10 as a system key clears",
     {Down(40), {platform::MessageId::SystemKeyDown, 121, 1}},
     {0, 0, 0, 0}},
    {"F11 clears", {Down(40), Down(122)}, {0, 0, 0, 0}},
};

Flags CurrentFlags() {
  return {directionKeys.left, directionKeys.right, directionKeys.up, directionKeys.down};
}

class KeyboardTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_EQ(InitApplication(platform::ProgramInstance(), platform::ShowCommand::Default), 1);
    // Drops the calls made by the start-up, so a test can compare the whole log with what its own
    // messages caused.
    platform::headless::ClearCallLog();
  }

  // Bypasses the queue and the translation, so no character message follows a key-down sent this
  // way and a table row gets exactly the messages it lists.
  static std::intptr_t Send(const Sent& message) {
    return WindowProc(MainWindowHandle(), message.id, message.wParam, message.lParam);
  }
};

TEST_F(KeyboardTest, KeyDownTable) {
  for (const KeyCase& keyCase : kKeyCases) {
    SCOPED_TRACE(keyCase.name);
    // Each row starts without a flag; otherwise an arrow left by the row before could hide a
    // key-down that sets nothing.
    directionKeys = {};
    for (const Sent& message : keyCase.messages) {
      Send(message);
    }
    EXPECT_EQ(CurrentFlags(), keyCase.flags);
  }
  // Unlike the flags, the game state carries over between rows, so the game begun by the space row
  // must also outlast the rows after it.
  EXPECT_EQ(gameState.playing, 1) << "the space case starts a game";
}

// Translating a key-down posts its character as the next message, which
// then clears the flags like any other message.
TEST_F(KeyboardTest, CharactersFollowTheirKeysButNotTheArrows) {
  platform::headless::QueueKeyDown(platform::kKeyLeft);
  platform::headless::RunModalLoop();
  // A character message would have cleared the flag, so left still being set shows that the arrow
  // produced none.
  EXPECT_EQ(CurrentFlags(), (Flags{1, 0, 0, 0}));

  platform::Message message{MainWindowHandle(), platform::MessageId::KeyDown, 'Q', 0};
  EXPECT_TRUE(platform::TranslateMessage(message));
  // Queued after the translation, yet the next poll must return the character and not this arrow.
  // The key code 'Q' arrives as a lower-case 'q'.
  platform::headless::QueueKeyDown(platform::kKeyRight);
  ASSERT_TRUE(platform::PollMessage(message));
  EXPECT_EQ(message.id, platform::MessageId::Char);
  EXPECT_EQ(message.wParam, 'q');

  for (std::uintptr_t key : {platform::kKeyLeft, platform::kKeyUp, platform::kKeyRight,
                             platform::kKeyDown, std::uintptr_t{112}}) {
    EXPECT_FALSE(
        platform::TranslateMessage({MainWindowHandle(), platform::MessageId::KeyDown, key, 0}))
        << key;
  }
  for (std::uintptr_t key : {platform::kKeySpace, platform::kKeyEscape, std::uintptr_t{'7'}}) {
    EXPECT_EQ(platform::CharacterOfKey(key), key);
  }
}

TEST_F(KeyboardTest, SpaceStartsAGameAndDuringOneOnlyRestartsTheMusic) {
  Send(Down(platform::kKeySpace));
  EXPECT_EQ(gameState.playing, 1);
  EXPECT_EQ(fake::TheLayers().musicPlays, 1);

  // Marker values: if another space began a new game instead of only restarting the music, they
  // would not be expected to survive.
  gameState.score = 42;
  gameState.level = 3;
  gameState.dotsLeft = 7;
  Send(Down(platform::kKeySpace));
  platform::headless::QueueKeyDown(platform::kKeySpace, /*repeat=*/true);
  platform::headless::RunModalLoop();
  // One play came with the start of the game, one from the key-down sent directly and one from the
  // queued auto-repeat, so a held space restarts the music too.
  EXPECT_EQ(fake::TheLayers().musicPlays, 3);
  EXPECT_EQ(gameState.playing, 1);
  EXPECT_EQ(gameState.score, 42u);
  EXPECT_EQ(gameState.level, 3);
  EXPECT_EQ(gameState.dotsLeft, 7);
}

TEST_F(KeyboardTest, EscapeShutsDownInsideItsKeyDownThenClearsTheFlags) {
  Send(Down(platform::kKeyLeft));
  // No message loop runs here, so every call in the list below is made before this one key-down
  // returns.
  EXPECT_EQ(Send(Down(platform::kKeyEscape)), 0);

  const std::vector<std::string> expected = {
      "DestroyWindow", "ReleaseDisplay",     "ReleaseSoundEffects",
      "ReleaseMusic",  "CloseThreadLibrary", "PostQuitMessage",
  };
  EXPECT_EQ(Calls(), expected);
  // Left was set beforehand, so this shows that the flags were really cleared and not just never
  // set.
  EXPECT_TRUE(NoFlagSet());
  EXPECT_TRUE(platform::headless::MainWindowState().destroyed);
  EXPECT_TRUE(platform::headless::QuitRequested());
  EXPECT_EQ(fake::TheLayers().objectsReleased,
            (std::vector<std::string>{"sprites", "display", "sound", "music"}));
}

TEST_F(KeyboardTest, TheDesktopsCloseEndsLikeEscape) {
  platform::headless::QueueCloseRequest();
  platform::headless::RunModalLoop();
  EXPECT_TRUE(platform::headless::MainWindowState().destroyed);
  EXPECT_TRUE(platform::headless::QuitRequested());
  // Sprites, display, sound and music; their order is checked in the Escape test.
  EXPECT_EQ(fake::TheLayers().objectsReleased.size(), 4u);
}

// The destroy message runs the shutdown and leaves the flags alone.
TEST_F(KeyboardTest, DestroyLeavesTheFlags) {
  Send(Down(platform::kKeyDown));
  EXPECT_EQ(Send(Other(platform::MessageId::Destroy)), 0);
  // The arrow outlasts a bare destroy message, so with Escape it is the handling of the key-down
  // that clears the flags, not the shutdown inside it.
  EXPECT_EQ(CurrentFlags(), (Flags{0, 0, 0, 1}));
  EXPECT_TRUE(platform::headless::QuitRequested());
}

}  // namespace

}  // namespace grindo
