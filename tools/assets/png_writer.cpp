/*
 * Encodes an image as 8-bit RGBA through libpng, one row at a time. The file handle closes itself
 * on every return, but the libpng structs must be destroyed by hand on each path.
 */
#include <png.h>

#include <cstdio>
#include <memory>

#include "file_writers.h"

namespace grindo {

namespace assets {

bool WritePng(const std::string& path, const Image& image, bool blackIsClear) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) {
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // One row buffer serves the whole image. It must exist before setjmp, because a longjmp past its
  // construction would skip its destructor.
  std::vector<png_byte> row(static_cast<size_t>(image.width()) * 4);
  // libpng reports errors by longjmp back here; no object is created after this point.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()),
               static_cast<png_uint_32>(image.height()), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      Rgb c = image.At(x, y);
      png_byte* p = &row[static_cast<size_t>(x) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = (blackIsClear && c == kTransparent) ? 0 : 255;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Flushing here exposes a late write error such as a full disk; the result of the automatic
  // fclose is discarded.
  return std::fflush(file.get()) == 0;
}

}  // namespace assets

}  // namespace grindo
