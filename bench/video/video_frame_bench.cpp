// Cost of composing and presenting whole frames on the headless display, each
// as a multiple of one memcpy of a 640 x 480 x 2 frame measured in the same
// repetition (the median of the per-repetition ratios), and the same copies
// made with plain SDL_BlitSurface calls as a baseline.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "frame/frame.h"
#include "game/game_rules.h"
#include "game/game_state.h"
#include "platform/common/surface.h"
#include "video/display.h"

namespace grindo {

// The rules' sound calls go to the silent sink the rules start with.

namespace {

using enum SpriteId;
using Clock = std::chrono::steady_clock;
constexpr std::size_t kFrameBytes = 640 * 480 * 2;

// Figures keep black corners and a black outline so that the key test matters.
void FillSprite(platform::Surface& sprite, int id) {
  for (int y = 0; y < sprite.height; ++y) {
    for (int x = 0; x < sprite.width; ++x) {
      const bool figure = id < SpriteIndex(Leer) || id >= SpriteIndex(Mun1);
      const bool edge = x < 4 || y < 4 || x >= sprite.width - 4 || y >= sprite.height - 4;
      const bool glyphGap = id == SpriteIndex(Zeichensatz) && ((x % 16) < 3 || (y % 16) < 3);
      sprite.pixels[std::size_t(y) * sprite.width + x] =
          (figure && edge) || glyphGap ? 0 : static_cast<std::uint16_t>(0x0841 * (id + 1) + x);
    }
  }
}

void SetUpDisplay() {
  ResetDisplayState();
  ResetGameState();
  InitDisplay(nullptr);
  for (int id = 0; id < kSpriteCount; ++id) {
    const int width = id == SpriteIndex(Zeichensatz) ? 512 : 32;
    const int height = id == SpriteIndex(Zeichensatz) ? 48 : 32;
    displaySurfaces.sprites[id] =
        platform::CreateOffscreenSurface(displaySurfaces.directDraw, {width, height});
    FillSprite(*displaySurfaces.sprites[id], id);
    platform::SetSourceColorKey(displaySurfaces.sprites[id], {0, 0});
  }
}

// One memcpy of a frame's bytes, timed.
double MemcpyNanoseconds() {
  static std::vector<std::uint8_t> from(kFrameBytes, 1);
  static std::vector<std::uint8_t> to(kFrameBytes, 0);
  const auto start = Clock::now();
  std::memcpy(to.data(), from.data(), kFrameBytes);
  benchmark::ClobberMemory();
  const double nanoseconds = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  from[0] ^= 1;
  return nanoseconds;
}

double Median(std::vector<double> values) {
  if (values.empty()) {
    return 0;
  }
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// Runs body once per iteration with manual timing. Each iteration also times
// one memcpy of a frame right before the body, and the figure reported is the
// median over the iterations of body / memcpy: the machine's mood of the
// moment moves both halves of a ratio alike.
template <typename Body>
void TimeFrames(benchmark::State& state, Body body) {
  std::vector<double> ratios;
  std::vector<double> memcpys;
  for (auto _ : state) {
    const double memcpyNs = MemcpyNanoseconds();
    const auto start = Clock::now();
    body();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(elapsed);
    ratios.push_back(elapsed * 1e9 / memcpyNs);
    memcpys.push_back(memcpyNs);
  }
  state.counters["memcpy_ns"] = Median(memcpys);
  state.counters["x_memcpy"] = Median(ratios);
}

void BM_Memcpy640x480x2(benchmark::State& state) {
  std::vector<std::uint8_t> from(kFrameBytes, 1);
  std::vector<std::uint8_t> to(kFrameBytes, 0);
  TimeFrames(state, [&] {
    std::memcpy(to.data(), from.data(), kFrameBytes);
    benchmark::ClobberMemory();
  });
}

// A play frame of a running game, from the same state every time.
void PlayFrames(benchmark::State& state, bool flash) {
  SetUpDisplay();
  PrepareNewGame();
  gameState.playing = 1;
  gameState.lives = 3;
  gameState.score = 12345;
  if (flash) {
    gameState.powerTimer = gameState.powerDuration;
  }
  const GameState start = gameState;
  const Maze startMaze = maze;
  TimeFrames(state, [&] {
    gameState = start;
    maze = startMaze;
    RenderFrame();
  });
  ResetDisplayState();
}

void BM_PlayFrame(benchmark::State& state) {
  PlayFrames(state, false);
}
void BM_PlayFrameWithFlash(benchmark::State& state) {
  PlayFrames(state, true);
}

void BM_TitleFrame(benchmark::State& state) {
  SetUpDisplay();
  gameState.record = 54321;
  TimeFrames(state, [] { RenderFrame(); });
  ResetDisplayState();
}

// The baseline: the same copies as SDL surface blits with an RLE colour key.
struct SdlScene {
  SDL_Surface* back = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 16, SDL_PIXELFORMAT_RGB565);
  SDL_Surface* tile = Make(32, 32, SpriteIndex(Leer));
  SDL_Surface* figure = Make(32, 32, SpriteIndex(Geist1));
  SDL_Surface* font = Make(512, 48, SpriteIndex(Zeichensatz));

  static SDL_Surface* Make(int width, int height, int id) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 16, SDL_PIXELFORMAT_RGB565);
    platform::Surface filled;
    filled.width = width;
    filled.height = height;
    filled.pixels.resize(std::size_t(width) * height);
    FillSprite(filled, id);
    for (int y = 0; y < height; ++y) {
      std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch,
                  &filled.pixels[std::size_t(y) * width], std::size_t(width) * 2);
    }
    SDL_SetColorKey(surface, SDL_TRUE, 0);
    SDL_SetSurfaceRLE(surface, 1);
    return surface;
  }
  ~SdlScene() {
    for (SDL_Surface* s : {back, tile, figure, font}) {
      SDL_FreeSurface(s);
    }
  }
  void Blit(SDL_Surface* from, int x, int y) {
    SDL_Rect to{x, y, 0, 0};
    SDL_BlitSurface(from, nullptr, back, &to);
  }
  void Glyph(int x, int y, int code) {
    SDL_Rect from{16 * ((code - 32) % 32), 16 * ((code - 32) / 32), 16, 16};
    SDL_Rect to{x, y, 0, 0};
    SDL_BlitSurface(font, &from, back, &to);
  }
  void Cells(SDL_Surface* from, int columns, int rows) {
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < columns; ++column) {
        Blit(from, 32 * column, 32 * row);
      }
    }
  }
};

void SdlPlayFrames(benchmark::State& state, bool flash) {
  SdlScene scene;
  TimeFrames(state, [&] {
    scene.Cells(scene.tile, 20, 15);
    for (int k = 1; k <= 3; ++k) {
      scene.Blit(scene.figure, 32 * k, 448);
    }
    for (int i = 0; i < 8; ++i) {
      scene.Glyph(400 + 16 * i, 456, 'P' + i);
    }
    for (int i = 0; i < 5; ++i) {
      scene.Glyph(544 + 16 * i, 456, '1' + i);
    }
    for (int figure = 0; figure < 5; ++figure) {
      scene.Blit(scene.figure, 100 + 70 * figure, 224);
    }
    if (flash) {
      scene.Cells(scene.tile, 19, 14);
    }
  });
}

void BM_SdlBlitPlayFrame(benchmark::State& state) {
  SdlPlayFrames(state, false);
}
void BM_SdlBlitPlayFrameWithFlash(benchmark::State& state) {
  SdlPlayFrames(state, true);
}

void BM_SdlBlitTitleFrame(benchmark::State& state) {
  SdlScene scene;
  const int lineGlyphs[] = {24, 38, 20, 36, 35};
  TimeFrames(state, [&] {
    scene.Cells(scene.tile, 20, 15);
    int y = 80;
    for (int glyphs : lineGlyphs) {
      for (int i = 0; i < glyphs; ++i) {
        scene.Glyph(16 * i, y, 'A' + i % 26);
      }
      y += 64;
    }
    for (int i = 0; i < 5; ++i) {
      scene.Glyph(372 + 16 * i, 240, '5' - i);
    }
  });
}

}  // namespace

BENCHMARK(BM_Memcpy640x480x2)->UseManualTime();
BENCHMARK(BM_PlayFrame)->UseManualTime();
BENCHMARK(BM_PlayFrameWithFlash)->UseManualTime();
BENCHMARK(BM_TitleFrame)->UseManualTime();
BENCHMARK(BM_SdlBlitPlayFrame)->UseManualTime();
BENCHMARK(BM_SdlBlitPlayFrameWithFlash)->UseManualTime();
BENCHMARK(BM_SdlBlitTitleFrame)->UseManualTime();

}  // namespace grindo

using namespace grindo;

BENCHMARK_MAIN();
