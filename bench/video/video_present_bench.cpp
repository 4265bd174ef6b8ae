// Cost of showing one 640 x 480 RGB565 frame in a full-screen SDL window, per
// frame: median and 99th percentile, presented back to back; then the rhythm
// of the same presents paced at 60 Hz: the intervals between the ends of two
// presents and their deviation from the 16.7 ms period. The window is made at
// the desktop's size, as the game makes its own. Run by hand on a screen, or
// at 640 x 480 up to 3840 x 2160 under a window manager with
//   bash bench/video/present_sizes.sh build/bin/video_present_bench
// The default frames change in every pixel, the worst case; "figures" as the
// first argument presents play-like frames instead, where only moving figures
// and a counter change. On a local X server the game's presenter shares its
// buffers with the server and returns once the copy is asked for, so a third
// run at 60 Hz also waits for each frame to be on screen: the latency a
// player sees. For comparison: "sdl-surface" keeps the presenter to the
// window's SDL surface, "renderer" measures SDL's default renderer with a
// streaming texture, and "floor" SDL's own update of the whole window
// surface alone, without drawing anything into it.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/common/surface.h"
#include "platform/sdl/sdl_present.h"

namespace grindo {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 600;
constexpr double kPeriodMs = 1000.0 / 60.0;

double Percentile(std::vector<double> values, int percent) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, values.size() * percent / 100)];
}

double Milliseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

platform::Surface PatternFrame(int frame) {
  platform::Surface surface;
  surface.width = 640;
  surface.height = 480;
  surface.pixels.resize(640 * 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      surface.pixels[std::size_t(y) * 640 + x] = static_cast<std::uint16_t>((x + frame) ^ (y * 33));
    }
  }
  return surface;
}

// A play-like frame: a still picture with six 32 x 32 figures that move two
// pixels a frame, and a counter that changes, as a running game looks.
platform::Surface FiguresFrame(int frame) {
  platform::Surface surface = PatternFrame(0);
  for (int figure = 0; figure < 6; ++figure) {
    const int left = (40 + 97 * figure + 2 * frame) % (640 - 32);
    const int top = 64 + 60 * figure;
    for (int y = top; y < top + 32; ++y) {
      for (int x = left; x < left + 32; ++x) {
        surface.pixels[std::size_t(y) * 640 + x] = static_cast<std::uint16_t>(0xFFE0 - figure);
      }
    }
  }
  for (int y = 456; y < 472; ++y) {
    for (int x = 544; x < 624; ++x) {
      surface.pixels[std::size_t(y) * 640 + x] = static_cast<std::uint16_t>(frame * 977 + x);
    }
  }
  return surface;
}

struct Presenter {
  virtual ~Presenter() = default;
  virtual bool Present(const platform::Surface& frame) = 0;
  virtual bool WaitUntilShown() { return true; }
  virtual const char* path() const { return "SDL"; }
};

struct WindowSurfacePresenter : Presenter {
  WindowSurfacePresenter(SDL_Window* window, bool shareWithServer)
      : window_(window), presenter_(shareWithServer) {}
  bool Present(const platform::Surface& frame) override {
    return presenter_.Present(window_, frame);
  }
  bool WaitUntilShown() override { return presenter_.WaitUntilShown(); }
  const char* path() const override {
    return presenter_.SharesMemoryWithServer() ? "shared memory" : "SDL window surface";
  }
  SDL_Window* window_;
  platform::sdl::WindowPresenter presenter_;
};

struct UpdateOnlyPresenter : Presenter {
  explicit UpdateOnlyPresenter(SDL_Window* window) : window_(window) {}
  bool Present(const platform::Surface& /*frame*/) override {
    return SDL_GetWindowSurface(window_) != nullptr && SDL_UpdateWindowSurface(window_) == 0;
  }
  SDL_Window* window_;
};

struct RendererPresenter : Presenter {
  explicit RendererPresenter(SDL_Window* window) {
    renderer_ = SDL_CreateRenderer(window, -1, 0);
    if (renderer_ != nullptr) {
      SDL_RenderSetLogicalSize(renderer_, 640, 480);
      SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                   640, 480);
      SDL_RendererInfo info;
      SDL_GetRendererInfo(renderer_, &info);
      std::printf("renderer: %s\n", info.name);
    }
  }
  ~RendererPresenter() override {
    if (texture_ != nullptr) {
      SDL_DestroyTexture(texture_);
    }
    if (renderer_ != nullptr) {
      SDL_DestroyRenderer(renderer_);
    }
  }
  bool Present(const platform::Surface& frame) override {
    if (texture_ == nullptr) {
      return false;
    }
    SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(), frame.width * 2);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    return true;
  }
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

}  // namespace

}  // namespace grindo

using namespace grindo;

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "window-surface";
  const bool renderer = std::strcmp(mode, "renderer") == 0;
  const bool floor = std::strcmp(mode, "floor") == 0;
  const bool figures = std::strcmp(mode, "figures") == 0;
  const bool sdlSurface = std::strcmp(mode, "sdl-surface") == 0;
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // as the game does
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
    std::fprintf(stderr, "SDL_GetDesktopDisplayMode: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("present bench", 0, 0, desktop.w, desktop.h,
                       SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
  if (window == nullptr) {
    std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  // A window manager maps and sizes the window a little later: wait for it.
  for (int wait = 0; wait < 100; ++wait) {
    SDL_PumpEvents();
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w == desktop.w && h == desktop.h && wait >= 10) {
      break;
    }
    SDL_Delay(10);
  }
  std::vector<platform::Surface> frames;
  for (int frame = 0; frame < (figures ? 60 : 2); ++frame) {
    frames.push_back(figures ? FiguresFrame(frame) : PatternFrame(frame));
  }
  std::vector<double> milliseconds;
  std::vector<double> intervals;
  std::vector<double> deviations;
  std::vector<double> toScreen;
  const char* path = "";
  {
    std::unique_ptr<Presenter> presenter;
    if (renderer) {
      presenter = std::make_unique<RendererPresenter>(window);
    } else if (floor) {
      presenter = std::make_unique<UpdateOnlyPresenter>(window);
    } else {
      presenter = std::make_unique<WindowSurfacePresenter>(window, !sdlSurface);
    }
    bool shown = true;
    for (int frame = 0; shown && frame < kFrames + 10; ++frame) {
      SDL_PumpEvents();
      const auto start = Clock::now();
      shown = presenter->Present(frames[static_cast<std::size_t>(frame) % frames.size()]);
      if (frame >= 10) {  // the first frames set the window surface up
        milliseconds.push_back(Milliseconds(start, Clock::now()));
      }
    }
    // The same at 60 frames a second: each present starts on its own tick of
    // a fixed schedule, and its end is when the player sees the frame. The
    // wait spins, as the game's loop does, so the scheduler's wake-up is not
    // counted.
    const auto first = Clock::now();
    Clock::time_point lastEnd;
    for (int frame = 0; shown && frame < kFrames; ++frame) {
      const auto tick =
          first + std::chrono::microseconds(static_cast<long long>(frame * kPeriodMs * 1000.0));
      while (Clock::now() < tick) {
        // busy-waits for the tick, as the game's loop does
      }
      SDL_PumpEvents();
      shown = presenter->Present(frames[static_cast<std::size_t>(frame) % frames.size()]);
      const auto end = Clock::now();
      if (frame > 0) {
        const double interval = Milliseconds(lastEnd, end);
        intervals.push_back(interval);
        deviations.push_back(std::abs(interval - kPeriodMs));
      }
      lastEnd = end;
    }
    // Once more at 60 Hz, each frame waited for until it is on screen.
    const auto again = Clock::now();
    for (int frame = 0; shown && frame < kFrames; ++frame) {
      const auto tick =
          again + std::chrono::microseconds(static_cast<long long>(frame * kPeriodMs * 1000.0));
      while (Clock::now() < tick) {
        // busy-waits for the tick
      }
      SDL_PumpEvents();
      const auto start = Clock::now();
      shown = presenter->Present(frames[static_cast<std::size_t>(frame) % frames.size()]) &&
              presenter->WaitUntilShown();
      toScreen.push_back(Milliseconds(start, Clock::now()));
    }
    if (!shown) {
      std::fprintf(stderr, "present failed: %s\n", SDL_GetError());
      milliseconds.clear();
    }
    path = presenter->path();
  }
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  SDL_DestroyWindow(window);
  SDL_Quit();
  if (milliseconds.empty()) {
    return 1;
  }
  std::printf(
      "%s frames through %s, window %dx%d (desktop %dx%d), %zu frames: median %.3f ms, p99 %.3f "
      "ms, max %.3f ms; at 60 Hz: interval median %.3f ms, p99 %.3f ms, deviation p99 %.3f ms; "
      "on screen after median %.3f ms, p99 %.3f ms\n",
      mode, path, width, height, desktop.w, desktop.h, milliseconds.size(),
      Percentile(milliseconds, 50), Percentile(milliseconds, 99), Percentile(milliseconds, 100),
      Percentile(intervals, 50), Percentile(intervals, 99), Percentile(deviations, 99),
      Percentile(toScreen, 50), Percentile(toScreen, 99));
  return 0;
}
