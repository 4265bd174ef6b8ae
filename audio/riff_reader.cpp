/*
 * Walks RIFF chunks in a caller's block, using one position shared by the descents, Read and
 * Ascend. A descent hops from header to header and moves the position only on a match, so a failed
 * search leaves it in place. DescendRiff comes first, since its chunk bounds DescendChunk. The
 * block must outlive the reader, which keeps only a pointer.
 */
#include "audio/riff_reader.h"

#include <algorithm>
#include <cstring>

namespace grindo {

namespace {

constexpr std::uint64_t kHeaderBytes = 8;
constexpr std::uint32_t kRiffId = MakeFourCC("RIFF");

}  // namespace

// A null block counts as empty, so searches fail and Read delivers 0.
RiffReader::RiffReader(const std::uint8_t* block, std::uint32_t blockSize)
    : block_(block), blockSize_(block == nullptr ? 0 : blockSize) {}

bool RiffReader::ReadHeader(std::uint64_t at, std::uint32_t* id, std::uint32_t* size) const {
  // The first test keeps the subtraction from wrapping below zero.
  if (at > blockSize_ || blockSize_ - at < kHeaderBytes) {
    return false;
  }
  *id = ReadLittle32(block_ + at);
  *size = ReadLittle32(block_ + at + 4);
  return true;
}

// Positions are 64-bit, so no claimed size can wrap them around.
std::uint64_t RiffReader::NextChunk(std::uint64_t headerAt, std::uint32_t size) {
  // Odd sizes gain a pad byte: header at 12, size 5, next header at 26.
  return headerAt + kHeaderBytes + size + (size & 1u);
}

bool RiffReader::DescendRiff(std::uint32_t formType, RiffChunk* riff) {
  std::uint32_t id = 0;
  std::uint32_t size = 0;
  for (std::uint64_t at = position_; ReadHeader(at, &id, &size); at = NextChunk(at, size)) {
    if (id != kRiffId || blockSize_ - at < kHeaderBytes + 4) {
      continue;
    }
    const std::uint32_t form = ReadLittle32(block_ + at + kHeaderBytes);
    if (form == formType) {
      *riff = RiffChunk{id, size, form, at + kHeaderBytes};
      // The position skips the form type, but dataOffset does not, because the chunk's size counts
      // those four bytes.
      position_ = at + kHeaderBytes + 4;
      return true;
    }
  }
  return false;
}

bool RiffReader::DescendChunk(std::uint32_t id, const RiffChunk& parent, RiffChunk* chunk) {
  const std::uint64_t parentEnd = std::min(parent.dataOffset + parent.size, blockSize_);
  std::uint32_t foundId = 0;
  std::uint32_t size = 0;
  for (std::uint64_t at = position_;
       at + kHeaderBytes <= parentEnd && ReadHeader(at, &foundId, &size);
       at = NextChunk(at, size)) {
    if (foundId == id) {
      *chunk = RiffChunk{foundId, size, 0, at + kHeaderBytes};
      position_ = at + kHeaderBytes;
      return true;
    }
  }
  return false;
}

std::uint32_t RiffReader::Read(void* destination, std::uint32_t count) {
  const std::uint64_t available = position_ < blockSize_ ? blockSize_ - position_ : 0;
  const auto delivered = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, available));
  if (delivered > 0) {
    std::memcpy(destination, block_ + position_, delivered);
  }
  position_ += delivered;
  return delivered;
}

void RiffReader::Ascend(const RiffChunk& chunk) {
  // Works from the chunk alone, however much of it was read.
  position_ = std::min(NextChunk(chunk.dataOffset - kHeaderBytes, chunk.size), blockSize_);
}

}  // namespace grindo
