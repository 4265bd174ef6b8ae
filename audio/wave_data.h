#pragma once

#include <cstdint>

#include "platform/sound.h"

namespace grindo {

// The largest wave file read: the largest buffer the device makes, with room
// for the RIFF headers and the chunks that hold no samples (names, cue
// points). No larger file can hold a sound that plays, so none is read.
inline constexpr std::uint32_t kMaxWaveFileBytes = platform::kMaxSoundBufferBytes + 1024 * 1024;

// The sample format of a wave file, as its 18-byte format record holds it.
struct WaveFormat {
  std::uint16_t formatTag = 0;  // 1 = PCM, the only tag a buffer accepts
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSec = 0;
  std::uint32_t avgBytesPerSec = 0;  // not needed to play; never checked
  std::uint16_t blockAlign = 0;      // bytes of one frame: channels * bits / 8
  std::uint16_t bitsPerSample = 0;
  std::uint16_t extraSize = 0;  // size of extra format bytes; ignored for PCM
};

inline constexpr int kWaveFormatBytes = 18;

// What a sound buffer needs of the record.
inline platform::SoundFormat BufferFormatOf(const WaveFormat& format) {
  return platform::SoundFormat{format.formatTag, format.channels, format.samplesPerSec,
                               format.blockAlign, format.bitsPerSample};
}

// One whole RIFF WAVE file held in memory. Every reading operation walks the
// file's chunks afresh from its first byte, through a reader of its own that
// lives only for that operation; nothing is parsed or cached in between.
class WaveData {
 public:
  WaveData() = default;
  WaveData(const WaveData&) = delete;
  WaveData& operator=(const WaveData&) = delete;
  virtual ~WaveData();

  // Reads the named file whole into a new block, giving back any block held
  // before. 1 when a block holding the file was obtained; 0 (and no block)
  // for a missing, unreadable or empty file, one larger than
  // kMaxWaveFileBytes (refused from its size, before any byte is read), or
  // one that does not fit in memory.
  int Load(const char* fileName);

  // Fills format from the 18 bytes at the start of the "fmt " chunk, whatever
  // that chunk's size (bytes past the file's end read as 0). 1 when the
  // record holds a block and the file has a "fmt " chunk; otherwise 0, and
  // format is left as it was.
  int ReadFormat(WaveFormat& format) const;

  // The size the "data" chunk claims; 0 without a block or a "data" chunk.
  std::uint32_t DataSize() const;

  // Copies min(capacity, DataSize()) sample bytes into destination and
  // answers that count. Where the file ends before the count, the rest of
  // the count is filled with silence (128 for 8-bit sound, else 0) rather
  // than left as the destination held it.
  std::uint32_t ReadData(void* destination, std::uint32_t capacity) const;

  // Gives the block back: 1 when there was one, 0 when there was none.
  int Free();

  std::uint8_t* data = nullptr;  // the whole file; null while empty
  std::uint32_t size = 0;        // the file's length in bytes
};

}  // namespace grindo
