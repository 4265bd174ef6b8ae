// Writers of the three file formats the asset maker produces. Each returns
// false when the file cannot be written completely.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

namespace grindo {

namespace assets {

// 24-bit uncompressed BMP, bottom-up, rows padded to four bytes.
bool WriteBmp(const std::string& path, const Image& image);

// RGBA PNG; black pixels become fully transparent when `blackIsClear` is set.
bool WritePng(const std::string& path, const Image& image, bool blackIsClear);

// RIFF WAVE, 16-bit PCM mono: a 16-byte "fmt " chunk followed by "data".
bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate);

}  // namespace assets

}  // namespace grindo
