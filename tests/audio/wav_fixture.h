#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/scratch_folder.h"

namespace grindo {

// Small hand-built RIFF files for the audio tests, as byte strings.
namespace wav {

std::string Le16(std::uint16_t value);
std::string Le32(std::uint32_t value);

// A chunk with its true size, padded to an even length.
std::string Chunk(std::string_view id, std::string_view body);
// A chunk whose size field claims `claimed` bytes, whatever the body holds.
std::string ChunkClaiming(std::string_view id, std::uint32_t claimed, std::string_view body);

// The 16 PCM bytes of a "fmt " chunk.
std::string PcmFormatBody(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                          std::uint16_t tag = 1);

// "RIFF", the true size, the form type and the sub-chunks.
std::string Riff(std::string_view form, std::string_view subChunks);

// A plain PCM wave file: "fmt " (16 bytes), then "data".
std::string PcmWave(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                    std::string_view samples);

// 16-bit little-endian samples.
std::string Samples16(const std::vector<std::int16_t>& samples);

}  // namespace wav

// A fresh folder of its own for one test, made the current directory while
// the object lives.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  void Write(const std::string& name, std::string_view bytes) const;
  // `head`, then zeros up to `size` bytes that take no disk space (a sparse file).
  void WriteSparse(const std::string& name, std::string_view head, std::uintmax_t size) const;
  bool Exists(const std::string& name) const;
  void Remove(const std::string& name) const;

 private:
  ScratchFolder scratch_;
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

}  // namespace grindo
