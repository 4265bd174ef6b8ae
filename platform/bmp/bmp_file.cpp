/*
 * Refuses a file over kMaxBmpFileBytes before any memory is taken for it, and otherwise reads it
 * whole and leaves the result to the caller's decoder.
 */
#include "platform/bmp/bmp_file.h"

#include <vector>

#include "platform/common/startup_trace.h"
#include "platform/file/regular_file.h"

namespace grindo {

namespace platform::bmp {
namespace {

bool ReadWholeFile(const char* path, std::vector<std::uint8_t>* bytes) {
  file::RegularFile file;
  if (file.Open(path) != file::OpenResult::kOpened || file.Size() > kMaxBmpFileBytes) {
    return false;
  }
  bytes->resize(static_cast<std::size_t>(file.Size()));
  // A short read fails here, so the decoder never gets a buffer whose tail is only the zeros
  // resize wrote.
  return file.Read(bytes->data(), bytes->size()) == bytes->size() && !file.Failed();
}

}  // namespace

bool LoadBmpFile(const char* path, BitmapDecoder decode, Bitmap* out) {
  static bool traced = false;
  startup_trace::MarkOnce(traced, "images-begin");
  std::vector<std::uint8_t> bytes;
  if (path == nullptr || !ReadWholeFile(path, &bytes)) {
    return false;
  }
  return decode(bytes.data(), bytes.size(), out);
}

}  // namespace platform::bmp

}  // namespace grindo
