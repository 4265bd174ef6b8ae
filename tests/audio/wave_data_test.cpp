/*
 * Checks how WaveData loads a wave file and answers questions about it, using real files written
 * to a temporary folder. A table of whole, cut and lying RIFF layouts goes through one shared
 * test; the other tests cover the copy limit, failed and repeated loads, the empty record, freeing
 * and the file size limit. A test writes its file, loads it by bare name through the current
 * directory, and then compares the answers with the bytes it built.
 */
#include "audio/wave_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/audio/wav_fixture.h"

namespace grindo {

namespace {

using wav::Chunk;
using wav::ChunkClaiming;
using wav::Le32;
using wav::PcmFormatBody;
using wav::Riff;

const std::string kFormat16 = PcmFormatBody(1, 22050, 16);
const std::string kFormat8 = PcmFormatBody(1, 11025, 8);
const std::string kSamples = "\x01\x02\x03\x04\x05\x06";
// Carriage returns, line feeds and 0x1A are the bytes a text-mode read may change or stop at on
// some platforms, so they show that the file is read as binary.
const std::string kLineBytes = std::string("\r\n\x1A\r\r\n\n\x1A\x1A\x0D", 10);

struct WaveCase {
  const char* name;
  std::string file;
  int formatResult;        // what ReadFormat answers
  std::uint16_t channels;  // expected when formatResult is 1
  std::uint32_t rate;
  std::uint16_t bits;
  // The two bytes that follow the 16 PCM bytes, even when they belong to the next chunk: before
  // "data" they are 'd' (0x64) and 'a' (0x61), read as 0x6164. With nothing after the chunk the
  // value is 0.
  std::uint16_t extraSize;
  std::uint32_t dataSize;  // what DataSize answers
  std::string samples;     // what ReadData(capacity = dataSize) writes
};

// Each row gives a file and the answers expected from it. Format and data are judged apart, so a
// file without "fmt " still yields its samples. In the row with a cut "fmt ", the three bytes 01
// 00 02 give tag 1 and channels 2, and the fields beyond the end of the file are 0.
std::vector<WaveCase> WaveCases() {
  const std::string fmt = Chunk("fmt ", kFormat16);
  const std::string data = Chunk("data", kSamples);
  // One row claims 12 data bytes but holds 4, so 8 bytes of 16-bit silence must follow. Silence
  // for 8-bit samples is 0x80, which that row spells out itself.
  const std::string silence16(8, '\0');
  return {
      {"plain", Riff("WAVE", fmt + data), 1, 1, 22050, 16, 0x6164, 6, kSamples},
      {"data before fmt", Riff("WAVE", data + fmt), 1, 1, 22050, 16, 0, 6, kSamples},
      {"chunks before and between",
       Riff("WAVE", Chunk("LIST", "INFOabcd") + fmt + Chunk("junk", "xyz") + data), 1, 1, 22050, 16,
       0x756A, 6, kSamples},
      {"18-byte fmt", Riff("WAVE", Chunk("fmt ", kFormat16 + wav::Le16(0)) + data), 1, 1, 22050, 16,
       0, 6, kSamples},
      {"line-end and end-of-text bytes kept", Riff("WAVE", fmt + Chunk("data", kLineBytes)), 1, 1,
       22050, 16, 0x6164, 10, kLineBytes},
      {"odd data size with pad byte",
       Riff("WAVE", fmt + Chunk("data", "abc") + Chunk("LIST", "zz")), 1, 1, 22050, 16, 0x6164, 3,
       "abc"},
      {"odd chunk before data skips its pad", Riff("WAVE", fmt + Chunk("abcd", "q") + data), 1, 1,
       22050, 16, 0x6261, 6, kSamples},
      {"data claims more than the file holds",
       Riff("WAVE", fmt + ChunkClaiming("data", 12, "\x11\x22\x33\x44")), 1, 1, 22050, 16, 0x6164,
       12, std::string("\x11\x22\x33\x44") + silence16},
      {"8-bit data claims more: silence is 128",
       Riff("WAVE", Chunk("fmt ", kFormat8) + ChunkClaiming("data", 5, "\x01\x02")), 1, 1, 11025, 8,
       0x6164, 5, "\x01\x02\x80\x80\x80"},
      {"RIFF size larger than the file", "RIFF" + Le32(0xFFFFFFF0u) + "WAVE" + fmt + data, 1, 1,
       22050, 16, 0x6164, 6, kSamples},
      {"RIFF size too small hides its chunks", "RIFF" + Le32(4) + "WAVE" + fmt + data, 0, 0, 0, 0,
       0, 0, ""},
      {"fmt size lying past the end hides data",
       Riff("WAVE", ChunkClaiming("fmt ", 0x7FFFFFF0u, kFormat16) + data), 1, 1, 22050, 16, 0x6164,
       0, ""},
      {"fmt cut short by the file's end",
       "RIFF" + Le32(0xFFFFFFFFu) + "WAVE" + data + "fmt " + Le32(16) +
           std::string("\x01\x00\x02", 3),
       1, 2, 0, 0, 0, 6, kSamples},
      {"no fmt", Riff("WAVE", data), 0, 0, 0, 0, 0, 6, kSamples},
      {"no data", Riff("WAVE", fmt), 1, 1, 22050, 16, 0, 0, ""},
      {"another RIFF form first", Riff("AVI ", data) + Riff("WAVE", fmt + data), 1, 1, 22050, 16,
       0x6164, 6, kSamples},
      {"not RIFF", "RIFX" + Le32(28) + "WAVE" + fmt + data, 0, 0, 0, 0, 0, 0, ""},
      {"not WAVE", Riff("AVI ", fmt + data), 0, 0, 0, 0, 0, 0, ""},
      {"cut inside the RIFF header", std::string("RIFF\x10\x00", 6), 0, 0, 0, 0, 0, 0, ""},
      {"cut inside a chunk header", "RIFF" + Le32(40) + "WAVE" + fmt + "dat", 1, 1, 22050, 16,
       0x6164, 0, ""},
  };
}

class WaveDataTest : public ::testing::Test {
 protected:
  TempFolder folder;
};

// ASSERT is used for the load and the block's size because the memcmp after them needs a block at
// least as long as the file.
TEST_F(WaveDataTest, ReadsFormatSizeAndSamplesOfEveryLayout) {
  for (const WaveCase& c : WaveCases()) {
    SCOPED_TRACE(c.name);
    folder.Write("case.wav", c.file);
    WaveData wave;
    ASSERT_EQ(wave.Load("case.wav"), 1);
    ASSERT_EQ(wave.size, c.file.size());
    ASSERT_EQ(std::memcmp(wave.data, c.file.data(), c.file.size()), 0);

    WaveFormat format;
    format.channels = 99;  // shows whether ReadFormat wrote
    EXPECT_EQ(wave.ReadFormat(format), c.formatResult);
    if (c.formatResult == 1) {
      EXPECT_EQ(format.channels, c.channels);
      EXPECT_EQ(format.samplesPerSec, c.rate);
      EXPECT_EQ(format.bitsPerSample, c.bits);
      EXPECT_EQ(format.extraSize, c.extraSize);
    } else {
      // A refused format must leave the caller's record as it was.
      EXPECT_EQ(format.channels, 99);
    }

    EXPECT_EQ(wave.DataSize(), c.dataSize);
    // Four guard bytes follow the expected samples; any write past dataSize changes them.
    std::string out(c.dataSize + 4, '\x5A');
    EXPECT_EQ(wave.ReadData(out.data(), c.dataSize), c.dataSize);
    EXPECT_EQ(out.substr(0, c.dataSize), c.samples);
    EXPECT_EQ(out.substr(c.dataSize), std::string(4, '\x5A')) << "wrote past the count";
  }
}

// The file holds only 16 format bytes, while WaveFormat also has extraSize. The byte rate follows
// from the other fields: 22050 frames of 2 bytes make 44100.
TEST_F(WaveDataTest, SixteenByteFormatStillYieldsEighteenBytes) {
  folder.Write("a.wav", Riff("WAVE", Chunk("fmt ", kFormat16) + Chunk("data", kSamples)));
  WaveData wave;
  wave.Load("a.wav");
  WaveFormat format;
  ASSERT_EQ(wave.ReadFormat(format), 1);
  EXPECT_EQ(format.formatTag, 1);
  EXPECT_EQ(format.channels, 1);
  EXPECT_EQ(format.samplesPerSec, 22050u);
  EXPECT_EQ(format.avgBytesPerSec, 44100u);
  EXPECT_EQ(format.blockAlign, 2);
  EXPECT_EQ(format.bitsPerSample, 16);
  EXPECT_EQ(format.extraSize, 'd' | 'a' << 8) << "the two bytes after the chunk";
}

TEST_F(WaveDataTest, CapacityBoundsTheCopy) {
  folder.Write("a.wav", wav::PcmWave(1, 8000, 8, "0123456789"));
  WaveData wave;
  wave.Load("a.wav");
  // The copy is the smaller of the capacity and the 10 data bytes: 4 gives 4, while 25 gives 10.
  // The 30-byte target is larger than the largest capacity, so an overrun lands in the '#' bytes
  // instead of outside the string.
  struct {
    std::uint32_t capacity;
    std::uint32_t expected;
  } const cases[] = {{4, 4}, {10, 10}, {25, 10}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capacity);
    std::string out(30, '#');
    EXPECT_EQ(wave.ReadData(out.data(), c.capacity), c.expected);
    EXPECT_EQ(out.substr(0, c.expected), std::string("0123456789").substr(0, c.expected));
    EXPECT_EQ(out.substr(c.expected), std::string(30 - c.expected, '#'));
  }
}

// A missing and an empty file give the same result. The checks after the loop show that loading
// neither creates the missing file nor changes the length of the empty one.
TEST_F(WaveDataTest, MissingOrEmptyFileLeavesTheRecordEmptyAndCreatesNothing) {
  folder.Write("empty.wav", "");
  for (const char* name : {"missing.wav", "empty.wav"}) {
    SCOPED_TRACE(name);
    WaveData wave;
    EXPECT_EQ(wave.Load(name), 0);
    EXPECT_EQ(wave.data, nullptr);
    EXPECT_EQ(wave.size, 0u);
    EXPECT_EQ(wave.DataSize(), 0u);
  }
  EXPECT_FALSE(folder.Exists("missing.wav"));
  EXPECT_EQ(std::filesystem::file_size(folder.Path() / "empty.wav"), 0u);
}

// The two files differ in data size, 4 against 8 bytes, so an answer left over from the first load
// would show.
TEST_F(WaveDataTest, SecondLoadReplacesTheFirstBlock) {
  folder.Write("a.wav", wav::PcmWave(1, 8000, 8, "aaaa"));
  folder.Write("b.wav", wav::PcmWave(2, 8000, 16, "bbbbbbbb"));
  WaveData wave;
  ASSERT_EQ(wave.Load("a.wav"), 1);
  ASSERT_EQ(wave.Load("b.wav"), 1);
  EXPECT_EQ(wave.DataSize(), 8u);
  EXPECT_EQ(wave.size, wav::PcmWave(2, 8000, 16, "bbbbbbbb").size());
  // A failing load still gives back the block held before.
  EXPECT_EQ(wave.Load("missing.wav"), 0);
  EXPECT_EQ(wave.data, nullptr);
  EXPECT_EQ(wave.DataSize(), 0u);
}

TEST_F(WaveDataTest, EmptyRecordAnswersZeroAndWritesNothing) {
  WaveData wave;
  WaveFormat format;
  format.channels = 7;
  char out[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(wave.DataSize(), 0u);
  EXPECT_EQ(wave.ReadData(out, sizeof out), 0u);
  EXPECT_EQ(std::string(out, 4), "xxxx");
  EXPECT_EQ(wave.ReadFormat(format), 0);
  EXPECT_EQ(format.channels, 7);
  EXPECT_EQ(wave.Free(), 0);
}

// The result tells whether there was a block to give back: 1 the first time, 0 once the record is
// empty.
TEST_F(WaveDataTest, FreeGivesTheBlockBackOnce) {
  folder.Write("a.wav", wav::PcmWave(1, 8000, 8, "aa"));
  WaveData wave;
  wave.Load("a.wav");
  EXPECT_EQ(wave.Free(), 1);
  EXPECT_EQ(wave.data, nullptr);
  EXPECT_EQ(wave.size, 0u);
  EXPECT_EQ(wave.Free(), 0);
}

TEST_F(WaveDataTest, AFileLargerThanAnyPlayableSoundIsRefusedBeforeItIsRead) {
  // A header claiming as much data as the file holds, then sparse zeros.
  const auto header = [](std::uintmax_t size) {
    // A RIFF size field has 32 bits, so the 5 GiB case claims 0xFFFFFFFF instead of a wrapped
    // small number.
    const auto clamped = [](std::uintmax_t n) {
      return Le32(static_cast<std::uint32_t>(std::min<std::uintmax_t>(n, 0xFFFFFFFFu)));
    };
    // The header is 44 bytes: 12 for RIFF and the form, 24 for the "fmt " chunk and 8 for the data
    // chunk's header. The RIFF size leaves out its own first 8 bytes.
    return "RIFF" + clamped(size - 8) + "WAVE" + Chunk("fmt ", PcmFormatBody(2, 192000, 16)) +
           "data" + clamped(size - 44);
  };
  struct Case {
    const char* name;
    std::uintmax_t size;
    bool read;
  } const cases[] = {
      {"at the limit", kMaxWaveFileBytes, true},
      {"one byte more", kMaxWaveFileBytes + std::uintmax_t{1}, false},
      {"2 GB", 2000000000, false},
      {"past 4 GiB", std::uintmax_t{5} << 30, false},
  };
  // A file with this 44-byte header and the largest allowed sound buffer must still fit under the
  // file limit.
  static_assert(kMaxWaveFileBytes >= platform::kMaxSoundBufferBytes + 44);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.WriteSparse("big.wav", header(c.size), c.size);
    WaveData wave;
    EXPECT_EQ(wave.Load("big.wav"), c.read ? 1 : 0);
    // Refused from its size alone: no block was taken for it.
    EXPECT_EQ(wave.data != nullptr, c.read);
    EXPECT_EQ(wave.size, c.read ? c.size : 0u);
    EXPECT_EQ(wave.DataSize(), c.read ? c.size - 44 : 0u);
  }
}

}  // namespace

}  // namespace grindo
