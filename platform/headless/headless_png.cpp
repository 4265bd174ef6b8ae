#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

// Opens the picture's file for writing without following a symbolic link in
// its place and without waiting (a FIFO there would wait for a reader); only
// a regular file (a new one, or one of an earlier run) is emptied and
// written, anything else in the name's place is left as it is. Null on
// failure, with `failure` saying which (errno why, for kFailed).
std::FILE* OpenPictureFile(const char* path, PngWrite& failure) {
  failure = PngWrite::kFailed;
  // The kind first, so that a device is never even opened (opening some has
  // effects of its own); the open descriptor is checked again after.
  struct stat status;
  if (::lstat(path, &status) == 0 && !S_ISREG(status.st_mode)) {
    failure = PngWrite::kNotRegular;
    return nullptr;
  }
  const int fd =
      ::open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int error = errno;
    if (::lstat(path, &status) == 0 && !S_ISREG(status.st_mode)) {
      failure = PngWrite::kNotRegular;
    }
    errno = error;
    return nullptr;
  }
  std::FILE* file = nullptr;
  const bool statted = ::fstat(fd, &status) == 0;
  if (statted && !S_ISREG(status.st_mode)) {
    failure = PngWrite::kNotRegular;
  } else if (statted) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 && ::ftruncate(fd, 0) == 0) {
      file = ::fdopen(fd, "wb");
    }
  }
  if (file == nullptr) {
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return file;
}

}  // namespace

PngWrite WritePresentedFramePng(const char* path) {
  const Surface* frame = PresentedFrame();
  if (frame == nullptr || path == nullptr) {
    errno = EINVAL;
    return PngWrite::kFailed;
  }
  std::vector<png_byte> row(static_cast<std::size_t>(frame->width) * 3);
  PngWrite failure = PngWrite::kFailed;
  std::FILE* file = OpenPictureFile(path, failure);
  if (file == nullptr) {
    return failure;
  }
  errno = 0;
  const bool written = WritePng(file, *frame, row.data());
  int error = errno;
  const bool closed = std::fclose(file) == 0;
  if (error == 0) {
    error = errno;
  }
  if (!written || !closed) {
    std::remove(path);
    errno = error != 0 ? error : EIO;
    return PngWrite::kFailed;
  }
  return PngWrite::kWritten;
}

}  // namespace platform::headless

}  // namespace grindo
