#include "audio/wave_data.h"

#include <cstring>
#include <new>

#include "audio/riff_reader.h"
#include "platform/file/regular_file.h"

namespace grindo {

namespace {

constexpr std::uint32_t kWaveForm = MakeFourCC("WAVE");
constexpr std::uint32_t kFormatId = MakeFourCC("fmt ");
constexpr std::uint32_t kDataId = MakeFourCC("data");

WaveFormat DecodeFormat(const std::uint8_t (&bytes)[kWaveFormatBytes]) {
  WaveFormat format;
  format.formatTag = ReadLittle16(bytes);
  format.channels = ReadLittle16(bytes + 2);
  format.samplesPerSec = ReadLittle32(bytes + 4);
  format.avgBytesPerSec = ReadLittle32(bytes + 8);
  format.blockAlign = ReadLittle16(bytes + 12);
  format.bitsPerSample = ReadLittle16(bytes + 14);
  format.extraSize = ReadLittle16(bytes + 16);
  return format;
}

// The walk the reading operations share: into "RIFF"/"WAVE", then into the
// wanted sub-chunk.
bool DescendTo(RiffReader& reader, std::uint32_t id, RiffChunk* chunk) {
  RiffChunk riff;
  return reader.DescendRiff(kWaveForm, &riff) && reader.DescendChunk(id, riff, chunk);
}

// Silence of the file's samples: unsigned 8-bit sound is centred on 128.
std::uint8_t SilenceByte(const WaveData& wave) {
  WaveFormat format;
  if (wave.ReadFormat(format) == 1 && format.bitsPerSample == 8) {
    return 128;
  }
  return 0;
}

}  // namespace

WaveData::~WaveData() {
  Free();
}

int WaveData::Load(const char* fileName) {
  Free();
  // Read only, so a missing file is never created; a FIFO or a device in
  // its place is refused at once rather than waited on.
  platform::file::RegularFile file;
  if (file.Open(fileName) != platform::file::OpenResult::kOpened) {
    return 0;
  }
  // The length from the open file's status, so that sizing reads nothing;
  // one too large to hold a sound that plays is refused before a block is
  // taken or a byte is read.
  const std::uint64_t length = file.Size();
  if (length == 0 || length > kMaxWaveFileBytes) {
    return 0;
  }
  // Zeroed, so a read that delivers less leaves zeros rather than garbage.
  auto* block = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(length)]();
  if (block == nullptr) {
    return 0;
  }
  data = block;
  size = static_cast<std::uint32_t>(length);
  // Whether the read delivered every byte is not examined.
  [[maybe_unused]] std::size_t read = file.Read(data, size);
  return 1;
}

int WaveData::ReadFormat(WaveFormat& format) const {
  if (data == nullptr) {
    return 0;
  }
  RiffReader reader(data, size);
  RiffChunk chunk;
  if (!DescendTo(reader, kFormatId, &chunk)) {
    return 0;
  }
  // 18 bytes whatever the chunk's size: with a 16-byte PCM chunk the last
  // two are the first bytes of the next chunk, and nobody reads them.
  std::uint8_t bytes[kWaveFormatBytes] = {};
  reader.Read(bytes, sizeof bytes);
  reader.Ascend(chunk);
  format = DecodeFormat(bytes);
  return 1;
}

std::uint32_t WaveData::DataSize() const {
  if (data == nullptr) {
    return 0;
  }
  RiffReader reader(data, size);
  RiffChunk chunk;
  return DescendTo(reader, kDataId, &chunk) ? chunk.size : 0;
}

std::uint32_t WaveData::ReadData(void* destination, std::uint32_t capacity) const {
  if (data == nullptr) {
    return 0;
  }
  RiffReader reader(data, size);
  RiffChunk chunk;
  if (!DescendTo(reader, kDataId, &chunk)) {
    return 0;
  }
  const std::uint32_t count = chunk.size < capacity ? chunk.size : capacity;
  const std::uint32_t delivered = reader.Read(destination, count);
  if (delivered < count) {
    // A "data" chunk that claims more than the file holds: the bytes the
    // file could not give are silence, not whatever the buffer held.
    std::memset(static_cast<std::uint8_t*>(destination) + delivered, SilenceByte(*this),
                count - delivered);
  }
  // The count asked for, whatever the read delivered.
  return count;
}

int WaveData::Free() {
  if (data == nullptr) {
    return 0;
  }
  delete[] data;
  data = nullptr;
  size = 0;
  return 1;
}

}  // namespace grindo
