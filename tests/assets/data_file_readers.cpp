/*
 * Loads a whole file into memory and decodes it only if its header describes the one accepted
 * layout; anything else gives an empty optional. Both decoders check the minimum size before they
 * read header fields and the exact size before their loops, so the loops need no range checks of
 * their own.
 */
#include "data_file_readers.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace grindo {

namespace {

// Little-endian: the low byte comes first, so the bytes 44 AC (hex) give 44100. The caller makes
// sure that the bytes exist; count is at most 4.
uint32_t Le(const std::vector<uint8_t>& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) {
    value = (value << 8) | bytes[at + static_cast<size_t>(i)];
  }
  return value;
}

bool HasTag(const std::vector<uint8_t>& bytes, size_t at, const char* tag) {
  return bytes.size() >= at + 4 && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

}  // namespace

std::string DataPath(const std::string& file) {
  return std::string(GRINDO_DATA_DIR) + "/" + file;
}

// An empty file gives an empty vector; only a file that cannot be opened gives nullopt.
std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::optional<Picture> ReadBmp(const std::string& path) {
  auto bytes = ReadBytes(path);
  if (!bytes || bytes->size() < 54 || (*bytes)[0] != 'B' || (*bytes)[1] != 'M') {
    return std::nullopt;
  }
  const auto& b = *bytes;
  const uint32_t offset = Le(b, 10, 4);
  const int32_t width = static_cast<int32_t>(Le(b, 18, 4));
  // Read as signed because a negative height marks a top-down BMP, which the check below refuses.
  const int32_t height = static_cast<int32_t>(Le(b, 22, 4));
  if (Le(b, 14, 4) != 40 || Le(b, 26, 2) != 1 || Le(b, 28, 2) != 24 || Le(b, 30, 4) != 0 ||
      width <= 0 || height <= 0 || Le(b, 2, 4) != b.size()) {
    return std::nullopt;
  }
  // BMP rows are padded to a multiple of 4 bytes: 3 pixels take 9 bytes and are stored in 12.
  const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  if (offset + rowBytes * static_cast<size_t>(height) != b.size()) {
    return std::nullopt;
  }
  Picture picture{width, height, {}};
  for (int y = 0; y < height; ++y) {
    size_t row = offset + rowBytes * static_cast<size_t>(height - 1 - y);  // bottom-up
    for (int x = 0; x < width; ++x) {
      size_t p = row + static_cast<size_t>(x) * 3;
      // BMP stores blue, green, red.
      picture.pixels.push_back({b[p + 2], b[p + 1], b[p]});
    }
  }
  return picture;
}

std::optional<Sound> ReadWav(const std::string& path) {
  auto bytes = ReadBytes(path);
  if (!bytes || bytes->size() < 44) {
    return std::nullopt;
  }
  const auto& b = *bytes;
  // The RIFF size leaves out the first 8 bytes, the tag and the size itself.
  if (!HasTag(b, 0, "RIFF") || Le(b, 4, 4) != b.size() - 8 || !HasTag(b, 8, "WAVE") ||
      !HasTag(b, 12, "fmt ") || Le(b, 16, 4) != 16 || !HasTag(b, 36, "data")) {
    return std::nullopt;
  }
  const uint32_t rate = Le(b, 24, 4);
  const bool pcmMono16 = Le(b, 20, 2) == 1 && Le(b, 22, 2) == 1 && Le(b, 34, 2) == 16 &&
                         Le(b, 32, 2) == 2 && Le(b, 28, 4) == rate * 2;
  const uint32_t dataBytes = Le(b, 40, 4);
  if (!pcmMono16 || (rate != 22050 && rate != 44100) || dataBytes + 44 != b.size() ||
      dataBytes % 2 != 0) {
    return std::nullopt;
  }
  Sound sound{static_cast<int>(rate), {}};
  // The data size was found even, so the last pair ends exactly at the end of the file. The cast
  // restores the sign: 0xFFFF becomes -1.
  for (size_t at = 44; at < b.size(); at += 2) {
    sound.samples.push_back(static_cast<int16_t>(Le(b, at, 2)));
  }
  return sound;
}

}  // namespace grindo
