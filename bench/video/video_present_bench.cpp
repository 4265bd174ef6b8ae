// Cost of showing one 640 x 480 RGB565 frame in a full-screen SDL window, per
// frame: median and 99th percentile. Run by hand on the screen to measure,
// for example under Xvfb at two sizes:
//   xvfb-run -s "-screen 0 640x480x24" bin/video_present_bench
//   xvfb-run -s "-screen 0 1280x1024x24" bin/video_present_bench
// "renderer" as the first argument measures SDL's default renderer path with
// a streaming texture instead, for comparison; "floor" measures SDL's own
// window-surface update alone, without drawing anything into it.
#include <SDL.h>

#include <algorithm>
#include <chrono>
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

struct Presenter {
  virtual ~Presenter() = default;
  virtual bool Present(const platform::Surface& frame) = 0;
};

struct WindowSurfacePresenter : Presenter {
  explicit WindowSurfacePresenter(SDL_Window* window) : window_(window) {}
  bool Present(const platform::Surface& frame) override {
    return presenter_.Present(window_, frame);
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
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // as the game does
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("present bench", 0, 0, 640, 480,
                                        SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_SHOWN);
  if (window == nullptr) {
    std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  std::vector<platform::Surface> frames;
  frames.push_back(PatternFrame(0));
  frames.push_back(PatternFrame(1));
  std::vector<double> milliseconds;
  {
    std::unique_ptr<Presenter> presenter;
    if (renderer) {
      presenter = std::make_unique<RendererPresenter>(window);
    } else if (floor) {
      presenter = std::make_unique<UpdateOnlyPresenter>(window);
    } else {
      presenter = std::make_unique<WindowSurfacePresenter>(window);
    }
    for (int frame = 0; frame < kFrames + 10; ++frame) {
      SDL_PumpEvents();
      const auto start = Clock::now();
      const bool shown = presenter->Present(frames[frame % 2]);
      const double elapsed =
          std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      if (!shown) {
        std::fprintf(stderr, "present failed: %s\n", SDL_GetError());
        break;
      }
      if (frame >= 10) {  // the first frames set the window surface up
        milliseconds.push_back(elapsed);
      }
    }
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  if (milliseconds.empty()) {
    return 1;
  }
  std::sort(milliseconds.begin(), milliseconds.end());
  const std::size_t count = milliseconds.size();
  std::printf("%s path, screen %dx%d, %zu frames: median %.3f ms, p99 %.3f ms, max %.3f ms\n", mode,
              width, height, count, milliseconds[count / 2],
              milliseconds[std::min(count - 1, count * 99 / 100)], milliseconds.back());
  return 0;
}
