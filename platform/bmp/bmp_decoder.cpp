/*
 * Decodes a BMP held in memory into a Bitmap of 16-bit 5-6-5 pixels, top row first. DecodeBmp has
 * the header checked and parsed, sizes the output, then hands over to DecodeRuns for run-length
 * coded data or to DecodeStored for the rest. Both write through Picture, which turns stored row
 * order into output order. Depths up to 8 bits go through a palette converted beforehand; deeper
 * pixels are converted one by one, through channel masks or, at 24 bits, straight from their
 * bytes.
 */
#include "platform/bmp/bmp_decoder.h"

#include <array>
#include <bit>

#include "platform/bmp/bmp_header.h"

namespace grindo {

namespace platform::bmp {
namespace {

struct Rgb {
  std::uint32_t r = 0;
  std::uint32_t g = 0;
  std::uint32_t b = 0;
};

// Takes 8-bit channels and drops their low bits: red 255, green 128 and blue 8 become 31, 32 and
// 1, packed as 0xfc01.
std::uint16_t ToRgb565(Rgb c) {
  return static_cast<std::uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
}

// One channel under its mask, as 8 bits: a narrower one scaled to 0..255
// and rounded down, as SDL's conversion does (5 bits of 17 give 139), a
// wider one cut.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  explicit Channel(std::uint32_t m) : mask(m) {
    if (m != 0) {
      shift = std::countr_zero(m);
      bits = std::popcount(m);
    }
  }

  std::uint32_t Of(std::uint32_t pixel) const {
    // A zero mask would make the divisor below (1 << 0) - 1, which is 0.
    if (bits == 0) {
      return 0;
    }
    const std::uint32_t value = (pixel & mask) >> shift;
    return bits >= 8 ? value >> (bits - 8) : value * 255 / ((1u << bits) - 1);
  }
};

struct Masks {
  std::uint32_t red = 0;
  std::uint32_t green = 0;
  std::uint32_t blue = 0;

  bool operator==(const Masks&) const = default;
};

// The colour masks SDL has a pixel format for; it refuses a file with any
// other.
constexpr Masks kKnownMasks16[] = {{0x7c00, 0x03e0, 0x001f},
                                   {0xf800, 0x07e0, 0x001f},
                                   {0x001f, 0x03e0, 0x7c00},
                                   {0x001f, 0x07e0, 0xf800}};
constexpr Masks kKnownMasks32[] = {{0x00ff0000, 0x0000ff00, 0x000000ff},
                                   {0x000000ff, 0x0000ff00, 0x00ff0000},
                                   {0xff000000, 0x00ff0000, 0x0000ff00},
                                   {0x0000ff00, 0x00ff0000, 0xff000000}};

template <std::size_t N>
bool Known(const Masks& masks, const Masks (&known)[N]) {
  for (const Masks& each : known) {
    if (each == masks) {
      return true;
    }
  }
  return false;
}

Masks MasksOf(const BmpHeader& header, const std::uint8_t* data) {
  if (header.compression == kBitFields) {
    // Longer headers keep the masks at this same place, red first, so the offset does not depend
    // on headerBytes.
    const std::uint8_t* masks = data + kFileHeaderBytes + kInfoHeaderBytes;
    return Masks{ReadU32(masks), ReadU32(masks + 4), ReadU32(masks + 8)};
  }
  if (header.bitsPerPixel == 16) {
    return Masks{0x7c00, 0x03e0, 0x001f};
  }
  return Masks{0x00ff0000, 0x0000ff00, 0x000000ff};
}

struct Palette {
  std::array<std::uint16_t, 256> colours{};
  std::uint32_t count = 0;

  // The mask keeps an index inside the array; entries from count on stay 0, so DecodeRuns draws
  // such an index black.
  std::uint16_t operator[](std::uint32_t index) const { return colours[index & 0xff]; }
};

Palette PaletteOf(const BmpHeader& header, const std::uint8_t* data) {
  Palette palette;
  const bool core = header.headerBytes == kCoreHeaderBytes;
  const std::uint32_t maxColours = std::uint32_t{1} << header.bitsPerPixel;
  // A core header has no colour count, and a count of 0 means the full palette of the depth: 16
  // entries at 4 bits.
  const std::uint32_t colours = core || header.coloursUsed == 0 ? maxColours : header.coloursUsed;
  const std::uint8_t* entry = data + kFileHeaderBytes + header.headerBytes;
  const int entryBytes = core ? 3 : 4;
  palette.count = colours < 256 ? colours : 256;
  for (std::uint32_t i = 0; i < palette.count; ++i, entry += entryBytes) {
    palette.colours[i] = ToRgb565(Rgb{entry[2], entry[1], entry[0]});
  }
  return palette;
}

struct Picture {
  int width = 0;
  int rows = 0;
  bool topDown = false;
  Bitmap* out = nullptr;

  // Row y counted as stored (the first stored row first).
  std::uint16_t* StoredRow(int y) const {
    // With 3 rows stored bottom-up, stored row 0 lands in output row 2.
    const int row = topDown ? y : rows - 1 - y;
    return out->pixels.data() + static_cast<std::size_t>(row) * width;
  }
};

// An index past the palette makes SDL's reader refuse the whole file.
bool DecodeStored(const BmpHeader& header, const std::uint8_t* data, const Picture& picture) {
  const std::uint32_t bits = header.bitsPerPixel;
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
  // 4 words, so 16 bytes.
  const std::size_t rowBytes = ((static_cast<std::size_t>(picture.width) * bits + 31) / 32) * 4;
  const Palette palette = bits <= 8 ? PaletteOf(header, data) : Palette{};
  const Masks masks = MasksOf(header, data);
  if ((bits == 16 && !Known(masks, kKnownMasks16)) ||
      (bits == 32 && !Known(masks, kKnownMasks32))) {
    return false;
  }
  const Channel red(masks.red);
  const Channel green(masks.green);
  const Channel blue(masks.blue);
  for (int y = 0; y < picture.rows; ++y) {
    const std::uint8_t* row = data + header.pixelOffset + rowBytes * static_cast<std::size_t>(y);
    std::uint16_t* to = picture.StoredRow(y);
    for (int x = 0; x < picture.width; ++x) {
      std::uint32_t pixel = 0;
      std::uint32_t index = 0;
      // The direct-colour cases write their pixel and continue the x loop; only the palette cases
      // break out and reach the index check below.
      switch (bits) {
        case 1:
          // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
          index = (row[x / 8] >> (7 - x % 8)) & 1;
          break;
        case 4:
          index = (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15;
          break;
        case 8:
          index = row[x];
          break;
        case 16:
          pixel = ReadU16(row + 2 * x);
          to[x] = ToRgb565(Rgb{red.Of(pixel), green.Of(pixel), blue.Of(pixel)});
          continue;
        case 24:
          to[x] = ToRgb565(Rgb{row[3 * x + 2], row[3 * x + 1], row[3 * x]});
          continue;
        default:
          pixel = ReadU32(row + 4 * x);
          to[x] = ToRgb565(Rgb{red.Of(pixel), green.Of(pixel), blue.Of(pixel)});
          continue;
      }
      if (index >= palette.count) {
        return false;
      }
      to[x] = palette[index];
    }
  }
  return true;
}

// Run-length coded indexes, bottom row first; pixels no run reaches keep
// the palette's first colour. CheckBmpHeader has walked the runs already:
// each stays inside the picture and the data.
void DecodeRuns(const BmpHeader& header, const std::uint8_t* data, std::size_t size,
                const Picture& picture) {
  const Palette palette = PaletteOf(header, data);
  const bool fourBits = header.compression == kRle4;
  for (std::uint16_t& pixel : picture.out->pixels) {
    pixel = palette[0];
  }
  const std::uint8_t* runs = data + header.pixelOffset;
  const std::size_t length = header.imageBytes != 0 ? header.imageBytes : size - header.pixelOffset;
  int x = 0;
  int y = 0;
  std::size_t at = 0;
  auto put = [&](std::uint32_t index) { picture.StoredRow(y)[x++] = palette[index]; };
  while (at + 2 <= length) {
    const std::uint32_t count = runs[at];
    const std::uint32_t code = runs[at + 1];
    at += 2;
    if (count > 0) {
      for (std::uint32_t i = 0; i < count; ++i) {
        // At 4 bits a run alternates the two halves of code: count 5 with code 0x12 gives 1, 2, 1,
        // 2, 1.
        put(fourBits ? (i % 2 == 0 ? code >> 4 : code & 15) : code);
      }
      continue;
    }
    if (code == 0) {
      x = 0;
      ++y;
    } else if (code == 1) {
      return;
    } else if (code == 2) {
      x += runs[at];
      y += runs[at + 1];
      at += 2;
    } else {
      for (std::uint32_t i = 0; i < code; ++i) {
        const std::uint8_t byte = runs[at + (fourBits ? i / 2 : i)];
        put(fourBits ? (i % 2 == 0 ? byte >> 4 : byte & 15) : byte);
      }
      const std::size_t bytes = fourBits ? (code + 1) / 2 : code;
      // Literal indexes are padded to an even byte count: 5 indexes at 4 bits fill 3 bytes and
      // advance at by 4.
      at += (bytes + 1) & ~std::size_t{1};
    }
  }
}

}  // namespace

bool DecodeBmp(const std::uint8_t* data, std::size_t size, Bitmap* out) {
  BmpHeader header;
  // The decoders read rows, masks and palette without bounds tests of their own, so both header
  // calls must succeed first; until then out is untouched.
  if (out == nullptr || !CheckBmpHeader(data, size) || !ParseHeader(data, size, &header)) {
    return false;
  }
  Picture picture;
  picture.width = static_cast<int>(header.width);
  picture.topDown = header.height < 0;
  picture.rows = static_cast<int>(picture.topDown ? -header.height : header.height);
  picture.out = out;
  out->width = picture.width;
  out->height = picture.rows;
  out->pixels.assign(static_cast<std::size_t>(picture.width) * picture.rows, 0);
  if (header.RunLengthCoded()) {
    DecodeRuns(header, data, size, picture);
    return true;
  }
  // When this returns false, out already has its new size and may hold some decoded rows.
  return DecodeStored(header, data, picture);
}

}  // namespace platform::bmp

}  // namespace grindo
