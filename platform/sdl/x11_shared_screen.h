#pragma once

#include <SDL.h>

#include <cstddef>
#include <memory>
#include <utility>

namespace grindo {

// A window's picture held in memory that the X server reads itself (the
// MIT-SHM extension), in two buffers of the window's size: the next frame is
// drawn into one while the server still copies the other onto the screen, so
// the game never waits for a whole copy. Only for a window on a local X server
// whose visual is 8 bits a channel in 32-bit pixels (XRGB8888); everywhere
// else Open gives null and the window's own SDL surface is used instead.
//
// The presenter's own connection to the server carries every request, so
// that neither its errors nor its waits meet SDL's event handling.
namespace platform::sdl {

class SharedScreen {
 public:
  static constexpr int kBuffers = 2;

  // Null when the window cannot be shown this way.
  static std::unique_ptr<SharedScreen> Open(SDL_Window* window);
  ~SharedScreen();
  SharedScreen(const SharedScreen&) = delete;
  SharedScreen& operator=(const SharedScreen&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // A buffer as an XRGB8888 surface over the shared memory.
  SDL_Surface* Buffer(int index) const;

  // Waits until the server has finished reading the buffer, which may then be
  // drawn into: at once when the server said so already (no round trip, as
  // a frame later it has), else until it has done all it was asked. False
  // when the server reported an error.
  [[nodiscard]] bool WaitUntilFree(int index);
  // Waits until the server has finished every copy asked for so far.
  [[nodiscard]] bool WaitUntilShown();
  // Asks the server to copy these rectangles of a buffer onto the window and
  // returns without waiting; false when the request could not be sent.
  [[nodiscard]] bool Show(int index, const SDL_Rect* rects, int count);

 private:
  struct Connection;
  SharedScreen(std::unique_ptr<Connection> connection, int width, int height);

  std::unique_ptr<Connection> connection_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace platform::sdl

}  // namespace grindo
