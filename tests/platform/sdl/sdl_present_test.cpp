#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/sdl_present.h"
#include "tests/platform/sdl/sdl_present_support.h"

namespace grindo {

// The window-surface present on SDL's dummy video driver, whose window
// surface is plain memory that the test reads back.
namespace {

class SdlPresentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  // A 640 x 480 frame: red in the top left pixel, blue in the bottom right,
  // a grey elsewhere.
  static platform::Surface Frame() {
    platform::Surface frame;
    frame.width = 640;
    frame.height = 480;
    frame.pixels.assign(640 * 480, 0x8410);
    frame.pixels.front() = 0xF800;
    frame.pixels.back() = 0x001F;
    return frame;
  }

  static std::uint32_t ShownAt(SDL_Window* window, int x, int y) {
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    std::uint32_t pixel = 0;
    std::memcpy(&pixel,
                static_cast<const std::uint8_t*>(shown->pixels) + y * shown->pitch +
                    x * shown->format->BytesPerPixel,
                sizeof pixel);
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    SDL_GetRGB(pixel, shown->format, &r, &g, &b);
    return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
  }

  // Where the window differs from the frame scaled by scale and centred on
  // black: "" when it does not, else the first pixel that differs.
  static std::string Mismatch(SDL_Window* window, const platform::Surface& frame, int scale) {
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    const int left = (shown->w - 640 * scale) / 2;
    const int top = (shown->h - 480 * scale) / 2;
    for (int y = 0; y < shown->h; ++y) {
      for (int x = 0; x < shown->w; ++x) {
        const bool inside =
            x >= left && y >= top && x < left + 640 * scale && y < top + 480 * scale;
        const std::uint32_t expected =
            inside ? present_test::Widened(frame.At((x - left) / scale, (y - top) / scale)) : 0;
        if (ShownAt(window, x, y) != expected) {
          return "at " + std::to_string(x) + "," + std::to_string(y);
        }
      }
    }
    return "";
  }
};

TEST_F(SdlPresentTest, TheFrameIsScaledByWholeFactorsCentredOnBlack) {
  struct Case {
    int width;
    int height;
    int scale;
    int left;
    int top;
  };
  const Case cases[] = {
      {640, 480, 1, 0, 0},      {1024, 768, 1, 192, 144}, {1280, 1024, 2, 0, 32},
      {1920, 1080, 2, 320, 60}, {1280, 960, 2, 0, 0},     {2000, 1500, 3, 40, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, c.width, c.height, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    platform::sdl::WindowPresenter presenter;
    const platform::Surface frame = Frame();
    ASSERT_TRUE(presenter.Present(window, frame)) << SDL_GetError();
    const int right = c.left + 640 * c.scale - 1;
    const int bottom = c.top + 480 * c.scale - 1;
    EXPECT_EQ(ShownAt(window, c.left, c.top), 0xFF0000u);
    EXPECT_EQ(ShownAt(window, c.left + c.scale - 1, c.top + c.scale - 1), 0xFF0000u);
    EXPECT_EQ(ShownAt(window, c.left + c.scale, c.top), 0x848284u);
    EXPECT_EQ(ShownAt(window, right, bottom), 0x0000FFu);
    EXPECT_EQ(ShownAt(window, right - c.scale + 1, bottom - c.scale + 1), 0x0000FFu);
    if (c.left > 0) {
      EXPECT_EQ(ShownAt(window, c.left - 1, c.top), 0u);
      EXPECT_EQ(ShownAt(window, right + 1, bottom), 0u);
    }
    if (c.top > 0) {
      EXPECT_EQ(ShownAt(window, c.left, c.top - 1), 0u);
      EXPECT_EQ(ShownAt(window, right, bottom + 1), 0u);
    }
    SDL_DestroyWindow(window);
  }
}

TEST_F(SdlPresentTest, AScreenSmallerThanTheFrameGetsAReducedPictureKeepingItsAspect) {
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, 400, 400, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  platform::sdl::WindowPresenter presenter;
  ASSERT_TRUE(presenter.Present(window, Frame())) << SDL_GetError();
  // 400 x 300, centred: rows 50 to 349.
  EXPECT_EQ(ShownAt(window, 0, 50), 0xFF0000u);
  EXPECT_EQ(ShownAt(window, 399, 349), 0x0000FFu);
  EXPECT_EQ(ShownAt(window, 200, 49), 0u);
  EXPECT_EQ(ShownAt(window, 200, 350), 0u);
  EXPECT_EQ(ShownAt(window, 200, 200), 0x848284u);
  SDL_DestroyWindow(window);
  EXPECT_FALSE(presenter.Present(nullptr, Frame()));
}

// Each frame redraws only what changed since the frame before; whatever
// changed, and wherever, the window then shows exactly the new frame, and
// exactly the old one again when it comes back.
TEST_F(SdlPresentTest, AChangedFrameIsShownExactlyWhereverItChanged) {
  struct Change {
    const char* what;
    std::vector<std::pair<int, int>> pixels;
  };
  std::vector<std::pair<int, int>> sparse;
  for (int y = 0; y < 480; y += 20) {
    sparse.emplace_back((y * 7) % 640, y);  // more bands than are shown apart
  }
  std::vector<std::pair<int, int>> block;
  for (int y = 200; y < 203; ++y) {
    for (int x = 300; x < 303; ++x) {
      block.emplace_back(x, y);
    }
  }
  std::vector<std::pair<int, int>> row;
  for (int x = 0; x < 640; ++x) {
    row.emplace_back(x, 240);
  }
  const Change changes[] = {
      {"nothing", {}},
      {"the first pixel", {{0, 0}}},
      {"the last pixel", {{639, 479}}},
      {"a block", block},
      {"a whole row", row},
      {"two far apart", {{5, 10}, {630, 470}}},
      {"a pixel every 20 rows", sparse},
  };
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, 1400, 1000, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  platform::sdl::WindowPresenter presenter;
  const platform::Surface base = Frame();
  ASSERT_TRUE(presenter.Present(window, base)) << SDL_GetError();
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    platform::Surface changed = Frame();
    for (auto [x, y] : change.pixels) {
      changed.pixels[static_cast<std::size_t>(y) * 640 + x] ^= 0x5A5A;
    }
    ASSERT_TRUE(presenter.Present(window, changed));
    EXPECT_EQ(Mismatch(window, changed, 2), "");
    ASSERT_TRUE(presenter.Present(window, base));
    EXPECT_EQ(Mismatch(window, base, 2), "");
  }
  SDL_DestroyWindow(window);
}

// An exposed window has lost what it showed, the borders too: the next frame
// draws everything again, even a frame that did not change.
TEST_F(SdlPresentTest, AfterAnExposeTheWholeWindowIsDrawnAgain) {
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, 1920, 1080, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  platform::sdl::WindowPresenter presenter;
  const platform::Surface frame = Frame();
  ASSERT_TRUE(presenter.Present(window, frame)) << SDL_GetError();
  SDL_Surface* shown = SDL_GetWindowSurface(window);
  SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 0xFF, 0xFF, 0xFF));
  present_test::PushExpose(window);
  ASSERT_TRUE(presenter.Present(window, frame));
  EXPECT_EQ(Mismatch(window, frame, 2), "");
  SDL_DestroyWindow(window);
}

}  // namespace

}  // namespace grindo
