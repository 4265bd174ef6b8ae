#include <cstddef>

#include "assets/data_files.h"
#include "game/pending_error.h"
#include "video/display.h"

namespace grindo {

// The data list holds the images in sprite order: each file's place there is
// its SpriteId.
#define GRINDO_CHECK_SPRITE(name, index)                             \
  static_assert(static_cast<std::size_t>(SpriteId::name) == (index), \
                #name " is not in its sprite's place in the data list");
GRINDO_EACH_IMAGE_FILE(GRINDO_CHECK_SPRITE)
#undef GRINDO_CHECK_SPRITE
static_assert(kImageFileNames.size() == kSpriteCount, "one image file per sprite");

const std::array<const char*, kSpriteCount> kSpriteFiles = kImageFileNames;

platform::Surface* LoadBitmapSurface(const char* file) {
  platform::Bitmap* bitmap = platform::LoadBitmapFile(file);
  if (bitmap == nullptr) {
    return nullptr;
  }
  const platform::Size size = platform::GetBitmapSize(bitmap);
  platform::Surface* surface = platform::CreateOffscreenSurface(displaySurfaces.directDraw, size);
  if (surface == nullptr) {
    platform::DeleteBitmap(bitmap);
    return nullptr;
  }
  // A failure while copying the pixels goes unnoticed; the surface is returned.
  platform::CopyBitmapToSurface(bitmap, surface);
  platform::DeleteBitmap(bitmap);
  return surface;
}

int LoadSprites() {
  for (int id = 0; id < kSpriteCount; ++id) {
    displaySurfaces.sprites[id] = LoadBitmapSurface(kSpriteFiles[id]);
    if (displaySurfaces.sprites[id] == nullptr) {
      pendingError = "Error Loading Image";
      return 0;
    }
  }
  for (platform::Surface* sprite : displaySurfaces.sprites) {
    platform::SetSourceColorKey(sprite, {0, 0});  // black is transparent in every copy
  }
  return 1;
}

}  // namespace grindo
