/*
 * Runs arbitrary bytes through two BMP decoders, then copies the image the second one accepts onto
 * a small surface at positions that cross its edges.
 */
#include <cstddef>
#include <cstdint>

#include "platform/bmp/bmp_decoder.h"
#include "platform/common/surface.h"
#include "platform/sdl/sdl_bmp.h"

using namespace grindo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::Bitmap ours;
  (void)platform::bmp::DecodeBmp(data, size, &ours);
  platform::Bitmap bitmap;
  if (!platform::sdl::DecodeBmp(data, size, &bitmap)) {
    return 0;
  }
  std::unique_ptr<platform::Surface> sprite =
      platform::common::MakeSurface(nullptr, bitmap.width, bitmap.height);
  std::unique_ptr<platform::Surface> back = platform::common::MakeSurface(nullptr, 64, 48);
  if (sprite == nullptr || back == nullptr) {
    return 0;
  }
  platform::common::CopyBitmapPixels(bitmap, *sprite);
  sprite->sourceKeyed = true;
  // At x -3 the sprite starts left of the 64 by 48 target, and one taller than 8 rows also runs
  // past the bottom.
  platform::common::CopyRect(*back, -3, 40, *sprite, nullptr);
  const platform::Rect glyph{16, 16, 32, 32};
  platform::common::CopyRect(*back, 60, -5, *sprite, &glyph);
  return 0;
}
