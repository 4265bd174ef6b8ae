#include "platform/bmp/bmp_decoder.h"
#include "platform/bmp/bmp_file.h"

namespace grindo {

// The page has no SDL: its images are decoded by our own decoder.
namespace platform::bmp {

bool DecodeBmp(const std::uint8_t* data, std::size_t size, Bitmap* out) {
  return DecodeBmpWithoutSdl(data, size, out);
}

}  // namespace platform::bmp

}  // namespace grindo
