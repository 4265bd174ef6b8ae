/*
 * Writes images as 24-bit BMP files and samples as 16-bit mono WAV files. Both writers build the
 * whole file in memory, header first, and pass it to WriteAll, whose result tells whether opening,
 * writing and flushing worked.
 */
#include <cstdio>
#include <memory>

#include "file_writers.h"

namespace grindo {

namespace assets {
namespace {

using Bytes = std::vector<uint8_t>;

// Lowest byte first, as both formats want: 2835 is 0x0B13 and goes out as 13 0B 00 00.
void PutLe(Bytes& out, uint32_t value, int byteCount) {
  for (int i = 0; i < byteCount; ++i) {
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
}

// Copies exactly four characters without the terminator, hence the blank that fills up "fmt ".
void PutTag(Bytes& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

bool WriteAll(const std::string& path, const Bytes& bytes) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) {
    return false;
  }
  // Flushed here so that a full disk is reported, not lost in the closing.
  return std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
         std::fflush(file.get()) == 0;
}

}  // namespace

bool WriteBmp(const std::string& path, const Image& image) {
  const uint32_t rowBytes = (static_cast<uint32_t>(image.width()) * 3 + 3) & ~3u;
  const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(image.height());
  const uint32_t headerBytes = 14 + 40;
  Bytes out{'B', 'M'};
  PutLe(out, headerBytes + pixelBytes, 4);
  PutLe(out, 0, 4);
  PutLe(out, headerBytes, 4);
  PutLe(out, 40, 4);  // BITMAPINFOHEADER
  PutLe(out, static_cast<uint32_t>(image.width()), 4);
  PutLe(out, static_cast<uint32_t>(image.height()), 4);  // positive: bottom-up
  PutLe(out, 1, 2);
  PutLe(out, 24, 2);
  PutLe(out, 0, 4);  // no compression
  PutLe(out, pixelBytes, 4);
  PutLe(out, 2835, 4);  // 72 dpi
  PutLe(out, 2835, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  for (int y = image.height() - 1; y >= 0; --y) {
    for (int x = 0; x < image.width(); ++x) {
      Rgb c = image.At(x, y);
      out.insert(out.end(), {c.b, c.g, c.r});
    }
    // Pads the row with zeros to a multiple of 4 bytes: a width of 3 adds 3, a width of 32 adds
    // none.
    out.resize(out.size() + (rowBytes - static_cast<uint32_t>(image.width()) * 3), 0);
  }
  return WriteAll(path, out);
}

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  Bytes out;
  PutTag(out, "RIFF");
  // Counts all that follows this field: the WAVE tag, the format chunk with its 8-byte head, and
  // the data chunk with its own. Without samples that is 36, in a file of 44 bytes.
  PutLe(out, 4 + 8 + 16 + 8 + dataBytes, 4);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, 1, 2);  // mono
  PutLe(out, static_cast<uint32_t>(sampleRate), 4);
  // Bytes per second, then bytes per sample frame: one channel of two bytes.
  PutLe(out, static_cast<uint32_t>(sampleRate) * 2, 4);
  PutLe(out, 2, 2);
  PutLe(out, 16, 2);
  PutTag(out, "data");
  PutLe(out, dataBytes, 4);
  for (int16_t s : samples) {
    PutLe(out, static_cast<uint16_t>(s), 2);
  }
  return WriteAll(path, out);
}

}  // namespace assets

}  // namespace grindo
