/*
 * Builds wave files byte by byte for the audio tests and gives each test a temporary folder to put
 * them in. The byte helpers nest from integers to chunks to a whole RIFF file, and sizes are taken
 * from the finished inner string. TempFolder changes the current directory of the whole process,
 * so two of them must be ended in reverse order.
 */
#include "tests/audio/wav_fixture.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

namespace grindo {

namespace wav {

std::string Le16(std::uint16_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// Low half first: 44100 (0xAC44) becomes 44 AC 00 00.
std::string Le32(std::uint32_t value) {
  return Le16(static_cast<std::uint16_t>(value & 0xFFFF)) +
         Le16(static_cast<std::uint16_t>(value >> 16));
}

// Adds no pad byte and does not check the id, which has to be 4 characters long.
std::string ChunkClaiming(std::string_view id, std::uint32_t claimed, std::string_view body) {
  return std::string(id) + Le32(claimed) + std::string(body);
}

std::string Chunk(std::string_view id, std::string_view body) {
  std::string chunk = ChunkClaiming(id, static_cast<std::uint32_t>(body.size()), body);
  // The size field leaves out the pad: a 3-byte body says 3 but takes 4. A value other than 0
  // makes it visible if a reader takes it for data.
  if (body.size() % 2 == 1) {
    chunk += '\xEE';  // the pad byte; never part of the chunk
  }
  return chunk;
}

std::string PcmFormatBody(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                          std::uint16_t tag) {
  const auto align = static_cast<std::uint16_t>(channels * bits / 8);
  return Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits);
}

std::string Riff(std::string_view form, std::string_view subChunks) {
  // The 4 is the form type. The size counts the bytes really present, even if a chunk inside
  // claims more.
  return "RIFF" + Le32(static_cast<std::uint32_t>(4 + subChunks.size())) + std::string(form) +
         std::string(subChunks);
}

std::string PcmWave(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                    std::string_view samples) {
  return Riff("WAVE", Chunk("fmt ", PcmFormatBody(channels, rate, bits)) + Chunk("data", samples));
}

std::string Samples16(const std::vector<std::int16_t>& samples) {
  std::string bytes;
  for (std::int16_t sample : samples) {
    bytes += Le16(static_cast<std::uint16_t>(sample));
  }
  return bytes;
}

}  // namespace wav

// The old directory is saved before the body changes it. If this throws, the destructor does not
// run, but the directory has not been changed yet.
TempFolder::TempFolder() : previous_(std::filesystem::current_path()) {
  if (scratch_.path().empty()) {
    throw std::runtime_error("no temporary folder");
  }
  path_ = scratch_.path();
  std::filesystem::current_path(path_);
}

TempFolder::~TempFolder() {
  // Runs before the members are destroyed, so the process has left the folder by the time scratch_
  // ends.
  std::filesystem::current_path(previous_);
}

void TempFolder::Write(const std::string& name, std::string_view bytes) const {
  std::ofstream file(path_ / name, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TempFolder::WriteSparse(const std::string& name, std::string_view head,
                             std::uintmax_t size) const {
  Write(name, head);
  // A size smaller than `head` would cut it short.
  std::filesystem::resize_file(path_ / name, size);
}

bool TempFolder::Exists(const std::string& name) const {
  return std::filesystem::exists(path_ / name);
}

void TempFolder::Remove(const std::string& name) const {
  std::filesystem::remove(path_ / name);
}

}  // namespace grindo
