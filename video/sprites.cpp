#include "game/pending_error.h"
#include "video/display.h"

const std::array<const char*, kSpriteCount> kSpriteFiles = {
    "Geist1.bmp", "Geist2.bmp", "Geist3.bmp",      "Geist4.bmp", "Geist5.bmp", "Geist6.bmp",
    "Geist7.bmp", "Geist8.bmp", "Leer.bmp",        "Mauer.bmp",  "Punkt.bmp",  "Keks.bmp",
    "Mun1.bmp",   "Mun2.bmp",   "Mun3.bmp",        "Mun4.bmp",   "Mun5.bmp",   "Mun6.bmp",
    "Mun7.bmp",   "Mun8.bmp",   "Zeichensatz.bmp",
};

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
