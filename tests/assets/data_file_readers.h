// Strict little readers of the generated files: they accept exactly the
// layouts the game is given and report anything else as a failure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace grindo {

struct Pixel {
  uint8_t r, g, b;
  bool operator==(const Pixel&) const = default;
  bool IsBlackIn565() const { return (r >> 3) == 0 && (g >> 2) == 0 && (b >> 3) == 0; }
  bool IsTransparent() const { return r == 0 && g == 0 && b == 0; }
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;  // top row first
  Pixel At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
  bool operator==(const Picture&) const = default;
};

struct Sound {
  int sampleRate = 0;
  std::vector<int16_t> samples;
};

std::string DataPath(const std::string& file);
std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path);

// 24-bit uncompressed bottom-up BMP with a 40-byte info header.
std::optional<Picture> ReadBmp(const std::string& path);

// RIFF WAVE with a 16-byte "fmt " (PCM, mono, 16-bit) followed by "data".
std::optional<Sound> ReadWav(const std::string& path);

}  // namespace grindo
