#pragma once

#include <cstdint>

namespace grindo {

// A RIFF chunk reader over bytes already in memory. It reads in place, never
// copies or grows the block, and never reads outside it, whatever the sizes
// in the file claim: a read past the block's end delivers fewer bytes (none
// at the end), and a chunk search stops at its parent's end or the block's
// end, whichever comes first.

// A four-character code, first character in the lowest byte.
constexpr std::uint32_t MakeFourCC(const char (&code)[5]) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[3])) << 24;
}

// RIFF numbers are little-endian, whatever the machine.
constexpr std::uint16_t ReadLittle16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

constexpr std::uint32_t ReadLittle32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(ReadLittle16(bytes)) |
         static_cast<std::uint32_t>(ReadLittle16(bytes + 2)) << 16;
}

// A chunk found by a descent. Offsets count from the block's first byte; the
// size is what the file claims, which may reach past the block.
struct RiffChunk {
  std::uint32_t id = 0;
  std::uint32_t size = 0;
  std::uint32_t formType = 0;  // "RIFF" chunks only
  std::uint64_t dataOffset = 0;
};

class RiffReader {
 public:
  RiffReader(const std::uint8_t* block, std::uint32_t blockSize);
  RiffReader(const RiffReader&) = delete;
  RiffReader& operator=(const RiffReader&) = delete;

  // From the current position, finds the top-level "RIFF" chunk of the given
  // form type and stands at its first sub-chunk.
  bool DescendRiff(std::uint32_t formType, RiffChunk* riff);

  // From the current position, finds the first sub-chunk of parent with the
  // given id and stands at its first data byte.
  bool DescendChunk(std::uint32_t id, const RiffChunk& parent, RiffChunk* chunk);

  // Copies up to count bytes from the current position and advances past
  // them; answers the number copied.
  std::uint32_t Read(void* destination, std::uint32_t count);

  // Stands after the chunk's end, its pad byte included when its size is odd.
  void Ascend(const RiffChunk& chunk);

 private:
  bool ReadHeader(std::uint64_t at, std::uint32_t* id, std::uint32_t* size) const;
  static std::uint64_t NextChunk(std::uint64_t headerAt, std::uint32_t size);

  const std::uint8_t* block_;
  std::uint64_t blockSize_;
  std::uint64_t position_ = 0;
};

}  // namespace grindo
