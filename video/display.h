#pragma once

#include <array>
#include <cstdint>

#include "platform/display_device.h"
#include "platform/window_handle.h"

namespace grindo {

// The 21 images, named after their files, in load order.
enum class SpriteId : std::int32_t {
  Geist1,
  Geist2,
  Geist3,
  Geist4,
  Geist5,
  Geist6,
  Geist7,
  Geist8,
  Leer,
  Mauer,
  Punkt,
  Keks,
  Mun1,
  Mun2,
  Mun3,
  Mun4,
  Mun5,
  Mun6,
  Mun7,
  Mun8,
  Zeichensatz,
};

inline constexpr int kSpriteCount = 21;

// The sprite's slot in the load order.
constexpr int SpriteIndex(SpriteId id) {
  return static_cast<int>(id);
}

// The sprite count places after first in the load order.
constexpr SpriteId SpriteAfter(SpriteId first, int count) {
  return static_cast<SpriteId>(SpriteIndex(first) + count);
}

// The one record of display objects; every member is null until it is made.
struct DisplaySurfaces {
  platform::DisplayDevice* directDraw;
  platform::Surface* primary;     // front of the flip chain; only ever flipped
  platform::Surface* backBuffer;  // belongs to primary; every copy lands here
  std::array<platform::Surface*, kSpriteCount> sprites;
};

extern DisplaySurfaces displaySurfaces;

// The file of each sprite, in load order.
extern const std::array<const char*, kSpriteCount> kSpriteFiles;

// Sets up the full-screen display for the window; stores a text in
// pendingError and returns 0 on failure.
int InitDisplay(platform::WindowHandle window);

// Loads the 21 images; stores "Error Loading Image" and returns 0 on failure.
int LoadSprites();

// A new sprite surface holding the named BMP file at its own size, or null.
platform::Surface* LoadBitmapSurface(const char* file);

// Copies the whole sprite onto the back buffer at (x, y), leaving out black.
void BlitSprite(int x, int y, SpriteId id);

// Shows the back buffer; the back buffer then holds the frame before.
void PresentFrame();

// Releases everything the display made; a second call releases nothing.
void ReleaseDisplay();

// Releases whatever exists and leaves every member null, for tests and tools.
void ResetDisplayState();

}  // namespace grindo
