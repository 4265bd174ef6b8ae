/*
 * Renders whole frames on the headless display and compares the presented pixels with what the
 * game state calls for. The fixture's sprites and glyphs are blocks of one colour, so a colour at
 * a place tells which picture was drawn there. A test calls Start, sets up the global gameState
 * and directionKeys, runs RenderFrame, which also advances the game by a tick while one is being
 * played, and then looks at Shown. Expected builds a full comparison picture, while PlayFrameTest
 * places the figures apart so that each can be checked alone.
 */
#include <string>
#include <vector>

#include "frame/frame.h"

#include "game/game_rules.h"
#include "game/game_state.h"
#include "game/sound_sink.h"
#include "platform/headless/headless_display.h"
#include "tests/video/video_fixture.h"
#include "video/font.h"

namespace grindo {

namespace video_test {
namespace {

namespace headless = platform::headless;
using enum SpriteId;

// The rules' tempo calls, recorded instead of played.
class TempoRecorder final : public SoundSink {
 public:
  void PlayEffect(SoundId /*id*/) override {}
  void MusicPlay() override {}
  void MusicSetTempo(double bpm) override { calls.push_back(bpm); }
  std::vector<double> calls;
};

// This refers to the display's own frame, so a picture that has to outlast the next render is
// copied, as the last test does with its title and play frames.
const platform::Surface& Shown() {
  return *headless::PresentedFrame();
}

// A picture built from the same rules, for comparing whole frames.
struct Expected {
  Picture picture = SolidPicture(640, 480, SpriteColour(Leer));
  // The block is clipped to the 640 by 480 screen, so a position partly outside it does not write
  // beyond the picture.
  void Block(int x, int y, int width, int height, std::uint16_t colour) {
    for (int row = std::max(y, 0); row < std::min(y + height, 480); ++row) {
      for (int column = std::max(x, 0); column < std::min(x + width, 640); ++column) {
        picture.pixels[std::size_t(row) * 640 + column] = colour;
      }
    }
  }
  void Text(int x, int y, const std::string& text) {
    // A '~' ends the text and is not drawn; a text without one, such as the score's digits, ends
    // at its size. Spaces take up 16 pixels like any other character.
    for (std::size_t i = 0; i < text.size() && text[i] != '~'; ++i) {
      Block(x + 16 * int(i), y, 16, 16, GlyphColour(text[i]));
    }
  }
};

int CountDifferences(const platform::Surface& surface, const Picture& picture) {
  int differences = 0;
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    differences += surface.pixels[i] != picture.pixels[i] ? 1 : 0;
  }
  return differences;
}

// Searching the whole screen proves that a sprite was not drawn anywhere, as long as no other
// picture uses its colour.
bool Contains(const platform::Surface& surface, std::uint16_t colour) {
  return std::find(surface.pixels.begin(), surface.pixels.end(), colour) != surface.pixels.end();
}

using TitleFrameTest = VideoTest;

TEST_F(TitleFrameTest, TitleFrameShowsTheLinesAndTheRecordCountingTheLastGame) {
  Start();
  struct Case {
    std::uint32_t record;
    std::uint32_t score;
    std::string shown;  // the digits, last one at x 436
  };
  // The larger of the record and the last game's score is shown: a record of 100 and a score of
  // 52301 give "52301". The score must be read before the frame clears it for the new game.
  const Case cases[] = {{4711, 0, "4711"}, {100, 52301, "52301"}, {900, 900, "900"}, {0, 0, "0"}};
  TempoRecorder tempo;
  InstallSoundSink(&tempo);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    gameState.playing = 0;
    gameState.record = c.record;
    gameState.score = c.score;
    tempo.calls.clear();
    RenderFrame();
    Expected expected;
    expected.Text(0, 80, "            GRINDO MOLAX~");
    expected.Text(0, 160, "  Zum Spielen bitte Leertaste Druecken~");
    expected.Text(0, 240, "        Punktrekord:~");
    // The number is aligned to the right: five digits start at 436 - 16 * 4 = 372, so that the
    // last one lands on 436.
    expected.Text(436 - 16 * (int(c.shown.size()) - 1), 240, c.shown);
    expected.Text(0, 360, "      Ein Spiel der Beispielwerkstatt~");
    expected.Text(0, 392, "   Mehr Games unter: www.example.org~");
    EXPECT_EQ(CountDifferences(Shown(), expected.picture), 0);
    EXPECT_EQ(gameState.score, 0u);  // a new game was prepared
    EXPECT_EQ(tempo.calls, std::vector<double>{180.0});
  }
  // The sink was installed by address and tempo ends with this function, so it is taken out first.
  InstallSoundSink(nullptr);
  EXPECT_EQ(headless::PresentCount(), 4);
}

TEST_F(TitleFrameTest, TheTitleSitsWhereItsSpacesPutIt) {
  Start();
  RenderFrame();
  // Twelve spaces of 16 pixels put the 'G' at 192, and the 'X', at index 23, at 368. The colon has
  // index 19 and so stands at 304; the gap behind it runs from 320 to the single digit at 436.
  EXPECT_TRUE(BlockIs(Shown(), 192, 80, 16, 16, GlyphColour('G')));
  EXPECT_TRUE(BlockIs(Shown(), 368, 80, 16, 16, GlyphColour('X')));
  EXPECT_TRUE(BlockIs(Shown(), 384, 80, 256, 16, SpriteColour(Leer)));
  EXPECT_TRUE(BlockIs(Shown(), 304, 240, 16, 16, GlyphColour(':')));
  EXPECT_TRUE(BlockIs(Shown(), 320, 240, 116, 16, SpriteColour(Leer)));
}

// A game in play with the figures on cells apart from each other: the player
// on a crossing with four ways open, the ghosts in distant corridors.
class PlayFrameTest : public VideoTest {
 protected:
  void StartGame() {
    Start();
    // The settings from here on come after PrepareNewGame, which would otherwise replace them with
    // those of a new game. With playing at 1, RenderFrame shows the board instead of the title.
    PrepareNewGame();
    gameState.playing = 1;
    gameState.playerColumn = 3;
    gameState.playerRow = 8;
    const int ghostCells[kGhostCount][2] = {{1, 3}, {18, 3}, {12, 11}, {18, 10}};
    for (int g = 0; g < kGhostCount; ++g) {
      gameState.ghostX[g] = 32 * ghostCells[g][0];
      gameState.ghostY[g] = 32 * ghostCells[g][1];
    }
  }
  // The position is worked out when asked for, so after RenderFrame it is where the tick left the
  // player, which is also where the frame draws it.
  int PlayerX() const { return 32 * gameState.playerColumn + gameState.playerOffsetX; }
  int PlayerY() const { return 32 * gameState.playerRow + gameState.playerOffsetY; }
  bool PlayerShows(SpriteId id) const {
    return BlockIs(Shown(), PlayerX(), PlayerY(), 32, 32, SpriteColour(id));
  }
  bool GhostShows(int g, SpriteId id) const {
    return BlockIs(Shown(), gameState.ghostX[g], gameState.ghostY[g], 32, 32, SpriteColour(id));
  }
};

TEST_F(PlayFrameTest, TheStatusLineShowsUpToFiveLivesAndTheScore) {
  StartGame();
  for (int lives = -1; lives <= 6; ++lives) {
    SCOPED_TRACE(lives);
    gameState.lives = lives;
    gameState.score = 1234;
    RenderFrame();
    for (int k = 1; k <= 5; ++k) {
      EXPECT_TRUE(BlockIs(Shown(), 32 * k, 448, 32, 32, SpriteColour(lives >= k ? Mun1 : Mauer)))
          << "icon " << k;
    }
    // The whole strip is compared too, which catches anything beside the icons, such as a sixth
    // life.
    Expected row;
    row.Block(0, 448, 640, 32, SpriteColour(Mauer));
    for (int k = 1; k <= std::min(lives, 5); ++k) {
      row.Block(32 * k, 448, 32, 32, SpriteColour(Mun1));
    }
    row.Text(400, 456, "Punkte :~");
    row.Text(560, 456, "1234");
    int differences = 0;
    for (int y = 448; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        differences += Shown().At(x, y) != row.picture.pixels[std::size_t(y) * 640 + x] ? 1 : 0;
      }
    }
    EXPECT_EQ(differences, 0);
  }
}

TEST_F(PlayFrameTest, TheBoardShowsEveryCellFromBeforeTheTick) {
  StartGame();
  directionKeys.right = 1;
  ASSERT_EQ(maze[8][3], CellValue(CellKind::Dot));
  RenderFrame();
  // The tick ate the dot under the player, yet this frame still shows it.
  EXPECT_EQ(maze[8][3], CellValue(CellKind::Empty));
  // The player moves two pixels in a tick, which uncovers a strip two pixels wide at the left edge
  // of its old cell. The dot shows there because the board is drawn as it was before the tick.
  EXPECT_EQ(PlayerX(), 32 * 3 + 2);
  EXPECT_TRUE(BlockIs(Shown(), 96, 256, 2, 32, SpriteColour(Punkt)));
  EXPECT_TRUE(PlayerShows(Mun1));
  RenderFrame();
  EXPECT_TRUE(BlockIs(Shown(), 96, 256, 4, 32, SpriteColour(Leer)));
  // Every cell clear of the figures, above the status line, shows its tile.
  auto touchesFigure = [&](int column, int row) {
    auto overlaps = [&](int x, int y) {
      // The comparisons are strict, so a figure that merely borders on a cell does not rule it
      // out.
      return x < 32 * column + 32 && x + 32 > 32 * column && y < 32 * row + 32 && y + 32 > 32 * row;
    };
    bool touches = overlaps(PlayerX(), PlayerY());
    for (int g = 0; g < kGhostCount; ++g) {
      touches = touches || overlaps(gameState.ghostX[g], gameState.ghostY[g]);
    }
    return touches;
  };
  // The maze value is the index into this list, so its order has to follow the numbers of the cell
  // kinds.
  const SpriteId tiles[] = {Leer, Mauer, Punkt, Keks};
  int checked = 0;
  for (int row = 0; row < 14; ++row) {
    for (int column = 0; column < 20; ++column) {
      if (!touchesFigure(column, row)) {
        ++checked;
        EXPECT_TRUE(
            BlockIs(Shown(), 32 * column, 32 * row, 32, 32, SpriteColour(tiles[maze[row][column]])))
            << column << "," << row;
      }
    }
  }
  // There are 14 * 20 = 280 cells, and five figures moving along one axis cover at most two cells
  // apiece, which leaves at least 270. The bound keeps the loop from passing by skipping nearly
  // everything.
  EXPECT_GT(checked, 260);
}

TEST_F(PlayFrameTest, ThePoseFollowsTheHeldDirectionAndTheAnimationPhase) {
  struct Case {
    std::uint8_t DirectionKeys::*flag;
    std::int32_t counterBefore;
    std::int32_t pose;
  };
  // The tick advances the counter before the pose is chosen: 10 wraps to 0 and 3 becomes 4, which
  // give the first picture, while 4 becomes 5 and 9 becomes 10, which give the second. Both sides
  // of each switch are covered for all four directions.
  const Case cases[] = {
      {&DirectionKeys::right, 10, 1}, {&DirectionKeys::right, 3, 1}, {&DirectionKeys::right, 4, 2},
      {&DirectionKeys::right, 9, 2},  {&DirectionKeys::left, 10, 5}, {&DirectionKeys::left, 3, 5},
      {&DirectionKeys::left, 4, 6},   {&DirectionKeys::left, 9, 6},  {&DirectionKeys::up, 10, 3},
      {&DirectionKeys::up, 3, 3},     {&DirectionKeys::up, 4, 4},    {&DirectionKeys::up, 9, 4},
      {&DirectionKeys::down, 10, 7},  {&DirectionKeys::down, 3, 7},  {&DirectionKeys::down, 4, 8},
      {&DirectionKeys::down, 9, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.counterBefore) + " pose " + std::to_string(c.pose));
    StartGame();
    // The keys are global, so the direction held in the case before is released first.
    directionKeys = DirectionKeys{};
    directionKeys.*c.flag = 1;
    gameState.animCounter = c.counterBefore;
    RenderFrame();
    EXPECT_EQ(gameState.animCounter, (c.counterBefore + 1) % 11);
    EXPECT_EQ(gameState.playerPose, c.pose);
    EXPECT_TRUE(PlayerShows(SpriteAfter(Mun1, c.pose - 1)));
    ResetDisplayState();
  }
}

TEST_F(PlayFrameTest, WithNoDirectionHeldThePlayerKeepsItsPicture) {
  StartGame();
  RenderFrame();
  EXPECT_EQ(gameState.playerPose, 1);  // a new game shows Mun1 until a direction is held
  EXPECT_TRUE(PlayerShows(Mun1));
  gameState.playerPose = 6;
  // Twelve frames are more than one full cycle of the eleven-step counter, so no phase may change
  // the picture.
  for (int frame = 0; frame < 12; ++frame) {
    RenderFrame();
    EXPECT_TRUE(PlayerShows(Mun6));
  }
  // Held right for two cycles: five frames of the first picture, six of the second.
  std::string pictures;
  directionKeys.right = 1;
  gameState.animCounter = 0;
  for (int frame = 0; frame < 22; ++frame) {
    RenderFrame();
    pictures += PlayerShows(Mun1) ? '1' : PlayerShows(Mun2) ? '2' : '?';
  }
  // The counter goes from 0 to 1 before the first frame, so the first run has four frames instead
  // of five. Then come six, five and six, and the last frame starts the next cycle.
  EXPECT_EQ(pictures, "1111222222111112222221");
}

TEST_F(PlayFrameTest, EatenGhostsAreDrawnNeitherNormalNorPoweredNorBlinking) {
  for (std::int32_t timerAfterTick : {0, 170, 400}) {
    SCOPED_TRACE(timerAfterTick);
    StartGame();
    gameState.ghostEaten = {0, 1, 0, 1};
    gameState.ghostPhase = 1;  // no ghost decision, so no respawn draw this tick
    // The tick takes one off a running timer before the frame is drawn, so it is set one higher; a
    // timer of 0 stays there.
    gameState.powerTimer = timerAfterTick == 0 ? 0 : timerAfterTick + 1;
    RenderFrame();
    ASSERT_EQ(gameState.powerTimer, timerAfterTick);
    // At 170 the power still runs, but the ghosts are in a blink that shows their normal look.
    const bool normal = timerAfterTick == 0 || timerAfterTick == 170;
    EXPECT_TRUE(GhostShows(0, normal ? Geist1 : Geist5));
    EXPECT_TRUE(GhostShows(2, normal ? Geist3 : Geist7));
    for (SpriteId hidden : {Geist2, Geist4, Geist6, Geist8}) {
      EXPECT_FALSE(Contains(Shown(), SpriteColour(hidden))) << SpriteIndex(hidden);
    }
    ResetDisplayState();
  }
}

TEST_F(PlayFrameTest, GhostsBlinkToTheirNormalLookNearTheEndOfPower) {
  struct Case {
    std::int32_t timerAfterTick;
    bool normal;
  };
  // The values sit on both sides of each switch: the normal look holds at 179 to 151, 119 to 91
  // and 59 to 31, and returns for good at 0. A shift of one tick in any of these limits fails a
  // case.
  const Case cases[] = {{400, false}, {180, false}, {179, true}, {151, true}, {150, false},
                        {120, false}, {119, true},  {91, true},  {90, false}, {60, false},
                        {59, true},   {31, true},   {30, false}, {1, false},  {0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timerAfterTick);
    StartGame();
    gameState.powerTimer = c.timerAfterTick == 0 ? 0 : c.timerAfterTick + 1;
    RenderFrame();
    // If the tick left another value, the checks below would judge a different moment, so the case
    // stops here.
    ASSERT_EQ(gameState.powerTimer, c.timerAfterTick);
    const SpriteId normal[] = {Geist1, Geist2, Geist3, Geist4};
    const SpriteId powered[] = {Geist5, Geist6, Geist7, Geist8};
    for (int g = 0; g < kGhostCount; ++g) {
      EXPECT_TRUE(GhostShows(g, c.normal ? normal[g] : powered[g])) << "ghost " << g;
    }
    ResetDisplayState();
  }
}

TEST_F(PlayFrameTest, TheCookieFlashCoversNineteenByFourteenCellsOverEverything) {
  struct Case {
    std::int32_t timerAfterTick;
    bool flash;
  };
  // powerDuration is 1000 in a new game.
  const Case cases[] = {{1000, true}, {993, true}, {992, false}, {991, false},
                        {990, false}, {989, true}, {988, false}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timerAfterTick);
    StartGame();
    gameState.lives = 5;
    gameState.score = 99999;
    gameState.playerColumn = 18;  // reaches into column 19, which never flashes
    gameState.playerRow = 7;
    gameState.playerOffsetX = 10;
    gameState.powerTimer = c.timerAfterTick == 0 ? 0 : c.timerAfterTick + 1;
    RenderFrame();
    ASSERT_EQ(gameState.powerTimer, c.timerAfterTick);
    EXPECT_EQ(BlockIs(Shown(), 0, 0, 608, 448, SpriteColour(Keks)), c.flash);
    if (c.flash) {
      // The player reaches into column 19, where the flash does not go.
      EXPECT_TRUE(BlockIs(Shown(), 608, 224, PlayerX() + 32 - 608, 32, SpriteColour(Mun1)));
      EXPECT_FALSE(Contains(Shown(), SpriteColour(Geist5)));
    }
    for (int y = 448; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        ASSERT_NE(Shown().At(x, y), SpriteColour(Keks)) << x << "," << y;
      }
    }
    EXPECT_TRUE(BlockIs(Shown(), 32, 448, 160, 32, SpriteColour(Mun1)));
    ResetDisplayState();
  }
}

TEST_F(PlayFrameTest, EatingACookieFlashesOnFramesOneToEightAndTwelve) {
  StartGame();
  gameState.playerColumn = 1;  // standing on the cookie in the top left corner
  gameState.playerRow = 1;
  std::string flashes;
  for (int frame = 1; frame <= 16; ++frame) {
    RenderFrame();
    flashes += BlockIs(Shown(), 0, 0, 32, 32, SpriteColour(Keks)) ? 'F' : '.';
  }
  // The first frame leaves the timer at 1000, so frame n shows 1001 - n: frames 1 to 8 are 1000 to
  // 993, and frame 12 is 989. The block at the corner is clear of the player, who stays on cell
  // 1,1.
  EXPECT_EQ(flashes, "FFFFFFFF...F....");
}

TEST_F(PlayFrameTest, TheBackBufferHoldsTheFrameBeforeLastAndBlackLeavesItVisible) {
  // Leer with a black pixel: the title frame shows the frame before last through it.
  Picture leer = SolidPicture(32, 32, SpriteColour(Leer));
  leer.pixels[5 * 32 + 5] = 0;
  // The changed picture is written before Start, so that the sprites are loaded with the black
  // pixel in them.
  WriteFile(kSpriteFiles[SpriteIndex(Leer)], Bmp24(leer));
  Start();
  PresentFrame();  // shows kBackground; the back buffer now holds the older, black picture
  Paint(Back(), 0x5555);
  PresentFrame();  // the back buffer holds kBackground again
  RenderFrame();
  // The frame on show before this render was 0x5555 and the back buffer held kBackground. Finding
  // kBackground under the black pixel proves that drawing goes straight onto the old buffer, with
  // no clearing and no copy of the last frame.
  EXPECT_EQ(Shown().At(5, 5), kBackground);
  // This is the same pixel of the tile in column 11 and row 14: 32 * 11 + 5 = 357.
  EXPECT_EQ(Shown().At(37 + 32 * 10, 5 + 32 * 14), kBackground);
  EXPECT_EQ(Shown().At(6, 5), SpriteColour(Leer));
  const std::vector<std::uint16_t> title = Shown().pixels;
  gameState.playing = 1;
  RenderFrame();
  // Presenting swaps the two buffers, so the frame shown before is now the one the next render
  // draws over.
  EXPECT_EQ(Back().pixels, title);
  const std::vector<std::uint16_t> play = Shown().pixels;
  RenderFrame();
  EXPECT_EQ(Back().pixels, play);
}

}  // namespace
}  // namespace video_test

}  // namespace grindo
