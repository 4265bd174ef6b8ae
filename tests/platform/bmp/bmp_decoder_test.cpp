// Our own BMP decoder (the browser build's) against SDL's reader: the same
// answer, and on success the same RGB565 pixels, for every format the
// header check takes, for odd files, and for the game's own images.
#include "platform/bmp/bmp_decoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/data_files.h"
#include "platform/sdl/sdl_bmp.h"

namespace grindo {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low size bytes of value, lowest byte first, as BMP headers store numbers; 40 in four
// bytes becomes 40, 0, 0, 0. The vector must already reach at + size, since nothing here grows it.
void Put(Bytes& bytes, std::size_t at, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) {
    bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

// A deterministic stream of bytes for pixel data and palettes.
std::uint8_t Noise(std::size_t i) {
  // The value depends on the position alone, so a failing picture comes out the same on the next
  // run.
  return static_cast<std::uint8_t>((i * 2654435761u) >> 13);
}

// The tests fill this by position, so the order of the fields matters; a new field belongs at the
// end, with a default.
struct Format {
  const char* name;
  int bits;
  std::uint32_t compression;  // 0 stored, 3 colour masks
  // Stored as a negative height; Stored does not look at it for the old header.
  bool topDown = false;
  // Red, green, blue, in the order they are written; used only with compression 3.
  std::uint32_t masks[3] = {0, 0, 0};
  std::uint32_t colours = 0;  // palette entries; 0: all
  bool core = false;          // the old 12-byte header
};

// A 13 x 7 picture of noise in the format (a width that pads every row).
Bytes Stored(const Format& f) {
  constexpr int kWidth = 13;
  constexpr int kHeight = 7;
  const std::uint32_t header = f.core ? 12 : 40;
  const std::uint32_t maskBytes = f.compression == 3 ? 12 : 0;
  // Without a count the palette is as large as the depth allows: 2, 16 or 256 entries. Above 8
  // bits there is none.
  const std::uint32_t entries = f.bits <= 8 ? (f.colours != 0 ? f.colours : 1u << f.bits) : 0;
  // The old header's palette entries have three bytes, the newer ones a fourth.
  const std::uint32_t paletteBytes = entries * (f.core ? 3 : 4);
  const std::uint32_t offset = 14 + header + maskBytes + paletteBytes;
  // Rows are rounded up to whole 4-byte units: 13 pixels of 24 bits are 312 bits, (312 + 31) / 32
  // gives 10 units, so 40 bytes hold 39 bytes of colour.
  const std::size_t rowBytes = ((std::size_t(kWidth) * f.bits + 31) / 32) * 4;
  Bytes bytes(offset + rowBytes * kHeight, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  Put(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
  Put(bytes, 10, offset, 4);
  Put(bytes, 14, header, 4);
  if (f.core) {
    Put(bytes, 18, kWidth, 2);
    Put(bytes, 20, kHeight, 2);
    Put(bytes, 22, 1, 2);
    Put(bytes, 24, static_cast<std::uint32_t>(f.bits), 2);
  } else {
    Put(bytes, 18, kWidth, 4);
    Put(bytes, 22, static_cast<std::uint32_t>(f.topDown ? -kHeight : kHeight), 4);
    Put(bytes, 26, 1, 2);
    Put(bytes, 28, static_cast<std::uint32_t>(f.bits), 2);
    Put(bytes, 30, f.compression, 4);
    Put(bytes, 46, f.colours, 4);
  }
  // The masks lie between the header and the palette or pixels, which is why offset counts them
  // too.
  for (int i = 0; i < 3 && maskBytes != 0; ++i) {
    Put(bytes, 14 + header + 4 * i, f.masks[i], 4);
  }
  // Noise covers the palette and the rows with their padding, but starts behind the masks, which
  // must stay as given.
  for (std::size_t i = 14 + header + maskBytes; i < bytes.size(); ++i) {
    bytes[i] = Noise(i);
  }
  // Only at 8 bits is a byte one index, so the remainder works on it directly: with 9 colours the
  // indexes become 0 to 8.
  if (f.colours != 0 && f.bits == 8) {
    // Indexes within the short palette.
    for (std::size_t i = offset; i < bytes.size(); ++i) {
      bytes[i] = static_cast<std::uint8_t>(bytes[i] % f.colours);
    }
  }
  return bytes;
}

struct Decoded {
  bool ok = false;
  platform::Bitmap bitmap;
};

Decoded BySdl(const Bytes& bytes) {
  Decoded d;
  d.ok = platform::sdl::DecodeBmp(bytes.data(), bytes.size(), &d.bitmap);
  return d;
}

Decoded ByOurs(const Bytes& bytes) {
  Decoded d;
  d.ok = platform::bmp::DecodeBmp(bytes.data(), bytes.size(), &d.bitmap);
  return d;
}

// A refusal by both readers counts as agreement and ends the comparison, as there are no pixels to
// compare. The ASSERT leaves only this helper, so a caller's loop still goes on to its next file.
void ExpectSame(const Bytes& bytes, const std::string& what) {
  const Decoded sdl = BySdl(bytes);
  const Decoded ours = ByOurs(bytes);
  ASSERT_EQ(sdl.ok, ours.ok) << what;
  if (!sdl.ok) {
    return;
  }
  EXPECT_EQ(sdl.bitmap.width, ours.bitmap.width) << what;
  EXPECT_EQ(sdl.bitmap.height, ours.bitmap.height) << what;
  EXPECT_EQ(sdl.bitmap.pixels, ours.bitmap.pixels) << what;
}

TEST(BmpDecoder, StoredFormatsGiveSdlsPixels) {
  // The empty braces keep the masks at zero so that the fields after them can be reached by
  // position.
  const Format formats[] = {
      {"1 bit", 1, 0},
      {"4 bits", 4, 0},
      {"8 bits", 8, 0},
      {"8 bits, short palette", 8, 0, false, {}, 9},
      {"8 bits, top-down", 8, 0, true},
      {"8 bits, old header", 8, 0, false, {}, 0, true},
      {"24 bits, old header", 24, 0, false, {}, 0, true},
      {"16 bits 555", 16, 0},
      {"16 bits 565 masks", 16, 3, false, {0xf800, 0x07e0, 0x001f}},
      {"16 bits 444 masks", 16, 3, false, {0x0f00, 0x00f0, 0x000f}},
      {"24 bits", 24, 0},
      {"24 bits, top-down", 24, 0, true},
      {"32 bits", 32, 0},
      {"32 bits BGR masks", 32, 3, false, {0x000000ff, 0x0000ff00, 0x00ff0000}},
      {"32 bits 10-bit masks", 32, 3, false, {0x3ff00000, 0x000ffc00, 0x000003ff}},
  };
  for (const Format& format : formats) {
    ExpectSame(Stored(format), format.name);
  }
}

// An index past a short palette: SDL refuses the file, and so do we.
TEST(BmpDecoder, AnIndexPastThePaletteIsRefusedAlike) {
  Format format{"8 bits, index past the palette", 8, 0, false, {}, 4};
  Bytes bytes = Stored(format);
  bytes.back() = 200;
  ExpectSame(bytes, format.name);
}

// Run-length coded pictures: runs, literal stretches, a move, rows left
// short, an end before the last row.
TEST(BmpDecoder, RunLengthCodedPicturesGiveSdlsPixels) {
  struct Case {
    const char* name;
    std::uint32_t compression;
    Bytes runs;
  };
  // In RLE8 a pair is a count and an index; after a 0 comes 0 for the row's end, 1 for the
  // picture's end, 2 for a move, or a literal count of 3 or more. The first case's 0, 3, 1, 2, 3,
  // 0 is thus three literal pixels and a pad byte, and 0, 2, 1, 1 moves one right and one up.
  const Case cases[] = {
      {"RLE8", 1, {3, 1, 0, 0, 2, 2, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 1, 1, 4, 3, 0, 1}},
      {"RLE8 ends early", 1, {5, 2, 0, 1}},
      {"RLE4", 2, {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 0, 0, 2, 1, 1, 2, 0x77, 0, 1}},
  };
  for (const Case& c : cases) {
    const std::uint32_t colours = 16;
    // 14 + 40 + 64 = 118, where the coded data is appended below.
    const std::uint32_t offset = 14 + 40 + 4 * colours;
    Bytes bytes(offset, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put(bytes, 10, offset, 4);
    Put(bytes, 14, 40, 4);
    Put(bytes, 18, 6, 4);
    Put(bytes, 22, 4, 4);
    Put(bytes, 26, 1, 2);
    Put(bytes, 28, c.compression == 1 ? 8 : 4, 2);
    Put(bytes, 30, c.compression, 4);
    Put(bytes, 34, static_cast<std::uint32_t>(c.runs.size()), 4);
    Put(bytes, 46, colours, 4);
    for (std::size_t i = 54; i < offset; ++i) {
      bytes[i] = Noise(i);
    }
    bytes.insert(bytes.end(), c.runs.begin(), c.runs.end());
    // Written last, because the size is known only once the runs are in.
    Put(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
    ExpectSame(bytes, c.name);
  }
}

TEST(BmpDecoder, BrokenFilesAreRefusedAlike) {
  Bytes good = Stored(Format{"24 bits", 24, 0});
  const Bytes empty;
  // Half of the 334 bytes keeps the whole header, so what is lacking is pixel rows.
  const Bytes truncated(good.begin(), good.begin() + good.size() / 2);
  Bytes notBmp = good;
  notBmp[0] = 'X';
  Bytes zeroWidth = good;
  Put(zeroWidth, 18, 0, 4);
  const Bytes* files[] = {&empty, &truncated, &notBmp, &zeroWidth};
  for (const Bytes* file : files) {
    ExpectSame(*file, "broken file of " + std::to_string(file->size()) + " bytes");
  }
}

// The images the asset maker draws, where the build has put them.
TEST(BmpDecoder, TheGamesImagesGiveSdlsPixels) {
  int compared = 0;
  for (const char* name : kImageFileNames) {
    std::ifstream file(std::string(GRINDO_DATA_DIR) + "/" + name, std::ios::binary);
    // An image the build has not made is passed over; the count below tells whether there was one
    // at all.
    if (!file) {
      continue;
    }
    const Bytes bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ExpectSame(bytes, name);
    ++compared;
  }
  // With nothing compared the test reports a skip rather than a pass.
  if (compared == 0) {
    GTEST_SKIP() << "no images in " << GRINDO_DATA_DIR;
  }
}

}  // namespace

}  // namespace grindo
