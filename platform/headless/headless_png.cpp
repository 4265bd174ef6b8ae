#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/common/rgb565.h"
#include "platform/headless/headless_display.h"

namespace grindo {

namespace platform::headless {
namespace {

// Widens one RGB565 row to 8-bit RGB (common/rgb565.h).
void WidenRow(const std::uint16_t* from, int width, png_byte* to) {
  for (int x = 0; x < width; ++x) {
    const unsigned pixel = from[x];
    to[3 * x] = static_cast<png_byte>(common::Red8Of(pixel));
    to[3 * x + 1] = static_cast<png_byte>(common::Green8Of(pixel));
    to[3 * x + 2] = static_cast<png_byte>(common::Blue8Of(pixel));
  }
}

// libpng reports errors by a long jump, so this frame holds nothing that needs
// a destructor: the row buffer belongs to the caller.
bool WritePng(std::FILE* file, const Surface& frame, png_byte* row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) {
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width),
               static_cast<png_uint_32>(frame.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < frame.height; ++y) {
    WidenRow(&frame.pixels[static_cast<std::size_t>(y) * frame.width], frame.width, row);
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePresentedFramePng(const char* path) {
  const Surface* frame = PresentedFrame();
  if (frame == nullptr || path == nullptr) {
    return false;
  }
  std::vector<png_byte> row(static_cast<std::size_t>(frame->width) * 3);
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    return false;
  }
  const bool written = WritePng(file, *frame, row.data());
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::remove(path);
    return false;
  }
  return true;
}

}  // namespace platform::headless

}  // namespace grindo
