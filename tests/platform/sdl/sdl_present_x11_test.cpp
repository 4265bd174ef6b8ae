#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "platform/common/surface.h"
#include "platform/sdl/sdl_present.h"
#include "tests/platform/sdl/sdl_present_support.h"

// Xlib's macros (None, Bool, Status...) come last, after every header of ours.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace grindo {

// The game's presenter on a private X screen of 1280 x 1024, read back from
// the X server itself: through memory shared with the server, or, where the
// server has no MIT-SHM (GRINDO_EXPECT_SHARED_MEMORY=0), through the window's
// SDL surface. Whatever frames come, in whatever order, the window shows
// exactly the last one, scaled twice and centred on black.
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr int kScale = 2;
constexpr int kTop = (kHeight - 480 * kScale) / 2;

using Pixels = std::vector<std::uint16_t>;

// A frame of one colour but for a red first and a blue last pixel.
Pixels Frame(std::uint16_t colour) {
  Pixels pixels(640 * 480, colour);
  pixels.front() = 0xF800;
  pixels.back() = 0x001F;
  return pixels;
}

platform::Surface SurfaceOf(const Pixels& pixels) {
  platform::Surface frame;
  frame.width = 640;
  frame.height = 480;
  frame.pixels = pixels;
  return frame;
}

class SdlPresentX11Test : public ::testing::Test {
 protected:
  // SDL's video starts once, as in the game.
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // as the game does
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  void SetUp() override {
    window_ = SDL_CreateWindow("present", 0, 0, kWidth, kHeight,
                               SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_EQ(SDL_GetWindowWMInfo(window_, &info), SDL_TRUE) << SDL_GetError();
    xWindow_ = info.info.x11.window;
    display_ = XOpenDisplay(XDisplayString(info.info.x11.display));
    ASSERT_NE(display_, nullptr);
    for (int wait = 0; wait < 100 && !Mapped(); ++wait) {
      SDL_PumpEvents();
      SDL_Delay(10);
    }
    ASSERT_TRUE(Mapped());
    const char* expected = std::getenv("GRINDO_EXPECT_SHARED_MEMORY");
    expectShared_ = expected == nullptr || std::strcmp(expected, "0") != 0;
  }
  void TearDown() override {
    if (display_ != nullptr) {
      XCloseDisplay(display_);
    }
    if (window_ != nullptr) {
      SDL_DestroyWindow(window_);
    }
  }

  bool Mapped() {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display_, xWindow_, &attributes) != 0 &&
           attributes.map_state == IsViewable;
  }

  void Present(platform::sdl::WindowPresenter& presenter, const Pixels& pixels) {
    SDL_PumpEvents();
    ASSERT_TRUE(presenter.Present(window_, SurfaceOf(pixels))) << SDL_GetError();
    EXPECT_EQ(presenter.SharesMemoryWithServer(), expectShared_);
    ASSERT_TRUE(presenter.WaitUntilShown());
  }

  // Where the server's picture of the window differs from the frame: "" when
  // nowhere, else the first pixel that differs.
  std::string Mismatch(const Pixels& frame) {
    XSync(display_, False);
    XImage* image = XGetImage(display_, xWindow_, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    if (image == nullptr || image->bits_per_pixel != 32) {
      if (image != nullptr) {
        XDestroyImage(image);
      }
      return "no 32-bit picture of the window";
    }
    std::string found;
    for (int y = 0; y < kHeight && found.empty(); ++y) {
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(image->data + y * image->bytes_per_line);
      for (int x = 0; x < kWidth; ++x) {
        const bool inside = y >= kTop && y < kTop + 480 * kScale;
        const std::uint32_t expected =
            inside ? present_test::Widened(
                         frame[static_cast<std::size_t>((y - kTop) / kScale) * 640 + x / kScale])
                   : 0;
        if ((row[x] & 0xFFFFFF) != expected) {
          found = "at " + std::to_string(x) + "," + std::to_string(y);
          break;
        }
      }
    }
    XDestroyImage(image);
    return found;
  }

  SDL_Window* window_ = nullptr;
  Display* display_ = nullptr;
  Window xWindow_ = 0;
  bool expectShared_ = true;
};

// Two buffers take turns: each frame must be right whatever the buffer drawn
// into held before, whether a frame changes a pixel, a row, nothing, or
// everything, and when an old frame comes back.
TEST_F(SdlPresentX11Test, EachFrameIsShownExactlyWhateverCameBefore) {
  platform::sdl::WindowPresenter presenter;
  std::mt19937 random(7);
  const Pixels grey = Frame(0x8410);
  const Pixels green = Frame(0x07E0);
  std::vector<Pixels> frames = {grey, grey, green, grey};
  Pixels walking = grey;
  for (int step = 0; step < 12; ++step) {
    // a few pixels here and there, as moving figures change a frame
    for (int change = 0; change < 1 + step % 4; ++change) {
      walking[random() % walking.size()] ^= 0x5A5A;
    }
    frames.push_back(walking);
  }
  Pixels row = grey;
  std::fill_n(row.begin() + 240 * 640, 640, std::uint16_t{0xFFFF});
  frames.insert(frames.end(), {row, grey, row, row, green, walking});
  for (std::size_t index = 0; index < frames.size(); ++index) {
    SCOPED_TRACE("frame " + std::to_string(index));
    Present(presenter, frames[index]);
    ASSERT_EQ(Mismatch(frames[index]), "");
  }
}

// The window lost its picture, borders too: the next frame shows everything
// again, even when it did not change, from a buffer that last took a frame
// equal to the one before it.
TEST_F(SdlPresentX11Test, AfterAnExposeTheWholeWindowIsShownAgain) {
  platform::sdl::WindowPresenter presenter;
  const Pixels grey = Frame(0x8410);
  Pixels row = grey;
  std::fill_n(row.begin() + 100 * 640, 640, std::uint16_t{0xFFFF});
  for (const Pixels* frame : std::initializer_list<const Pixels*>{&grey, &grey, &row, &row, &row}) {
    Present(presenter, *frame);
  }
  GC gc = XCreateGC(display_, xWindow_, 0, nullptr);
  XSetForeground(display_, gc, 0xFFFFFF);
  XFillRectangle(display_, xWindow_, gc, 0, 0, kWidth, kHeight);
  XFreeGC(display_, gc);
  XSync(display_, False);
  present_test::PushExpose(window_);
  Present(presenter, row);
  EXPECT_EQ(Mismatch(row), "");
}

}  // namespace

}  // namespace grindo
