#include "platform/bmp/bmp_header.h"

#include "platform/common/surface.h"

namespace grindo {

namespace platform::bmp {

bool ParseHeader(const std::uint8_t* data, std::size_t size, BmpHeader* header) {
  if (size < kFileHeaderBytes + 4 || data[0] != 'B' || data[1] != 'M') {
    return false;
  }
  header->pixelOffset = ReadU32(data + 10);
  header->headerBytes = ReadU32(data + 14);
  const std::uint8_t* info = data + kFileHeaderBytes;
  if (header->headerBytes == kCoreHeaderBytes && size >= kFileHeaderBytes + kCoreHeaderBytes) {
    header->width = ReadU16(info + 4);
    header->height = ReadU16(info + 6);
    header->bitsPerPixel = ReadU16(info + 10);
    return true;
  }
  if (header->headerBytes < kInfoHeaderBytes || header->headerBytes > kLargestHeaderBytes ||
      size < kFileHeaderBytes + kInfoHeaderBytes) {
    return false;
  }
  header->width = static_cast<std::int32_t>(ReadU32(info + 4));
  header->height = static_cast<std::int32_t>(ReadU32(info + 8));
  header->bitsPerPixel = ReadU16(info + 14);
  header->compression = ReadU32(info + 16);
  header->imageBytes = ReadU32(info + 20);
  header->coloursUsed = ReadU32(info + 32);
  return true;
}

namespace {

bool FormatSupported(const BmpHeader& header) {
  switch (header.bitsPerPixel) {
    case 1:
    case 24:
      return header.compression == kUncompressed;
    case 4:
      return header.compression == kUncompressed || header.compression == kRle4;
    case 8:
      return header.compression == kUncompressed || header.compression == kRle8;
    case 16:
    case 32:
      return header.compression == kUncompressed || header.compression == kBitFields;
    default:
      return false;
  }
}

// The decoded picture's size, whatever its coding. A run-length coded
// picture is stored bottom row first: a top-down one is no valid file.
bool SizeSane(const BmpHeader& header) {
  if (header.RunLengthCoded() && header.height < 0) {
    return false;
  }
  const std::int64_t rows = header.height < 0 ? -header.height : header.height;
  return header.width > 0 && rows > 0 && header.width <= common::kMaxSurfaceSide &&
         rows <= common::kMaxSurfaceSide && header.width * rows <= common::kMaxSurfacePixels;
}

// Walks run-length coded pixel data without decoding it: every run and
// every stretch of literal pixels stays inside its row of the picture, a
// move goes no further than the picture's edge, and the end mark comes
// before the data's end. SDL's reader decodes such data as it is written,
// but it reads on to the end of the memory it is given and steps over
// pixels that fall outside the picture one by one: what passes here it
// decodes in time linear in the data and the picture, never more.
bool RunsFit(const std::uint8_t* runs, std::size_t length, const BmpHeader& header) {
  const std::int64_t width = header.width;
  const std::int64_t rows = header.height;
  const bool fourBits = header.compression == kRle4;
  std::int64_t x = 0;
  std::int64_t y = 0;  // counted from the bottom row
  std::size_t at = 0;
  while (at + 2 <= length) {
    const std::uint32_t count = runs[at];
    const std::uint32_t code = runs[at + 1];
    at += 2;
    if (count > 0) {  // a run of count pixels of one index (or two alternating)
      if (y >= rows || x + count > width) {
        return false;
      }
      x += count;
      continue;
    }
    switch (code) {
      case 0:  // the end of a row
        x = 0;
        if (++y > rows) {
          return false;
        }
        break;
      case 1:  // the end of the picture
        return true;
      case 2:  // a move right and up
        if (at + 2 > length) {
          return false;
        }
        x += runs[at];
        y += runs[at + 1];
        at += 2;
        if (x > width || y > rows) {
          return false;
        }
        break;
      default: {  // code pixels stored as they are, padded to a 16-bit boundary
        const std::size_t bytes = fourBits ? (code + 1) / 2 : code;
        const std::size_t padded = (bytes + 1) & ~std::size_t{1};
        if (y >= rows || x + code > width || at + padded > length) {
          return false;
        }
        x += code;
        at += padded;
        break;
      }
    }
  }
  return false;  // the data ends before the end mark
}

// The palette and the pixel data must lie inside the file, where the header
// puts them; run-length coded data must also stay inside the picture.
bool DataFits(const BmpHeader& header, const std::uint8_t* data, std::size_t size) {
  std::uint64_t tableEnd = kFileHeaderBytes + header.headerBytes;
  if (header.compression == kBitFields && header.headerBytes == kInfoHeaderBytes) {
    tableEnd += 12;  // the three colour masks follow the short header
  }
  if (header.bitsPerPixel <= 8) {
    const std::uint64_t maxColours = std::uint64_t{1} << header.bitsPerPixel;
    const std::uint64_t colours = header.coloursUsed == 0 ? maxColours : header.coloursUsed;
    if (colours > maxColours) {
      return false;
    }
    tableEnd += colours * (header.headerBytes == kCoreHeaderBytes ? 3 : 4);
  }
  if (header.pixelOffset < tableEnd) {
    return false;
  }
  if (header.RunLengthCoded()) {
    if (header.pixelOffset >= size) {
      return false;
    }
    const std::uint64_t length =
        header.imageBytes != 0 ? header.imageBytes : size - header.pixelOffset;
    return header.pixelOffset + length <= size &&
           RunsFit(data + header.pixelOffset, static_cast<std::size_t>(length), header);
  }
  const std::int64_t rows = header.height < 0 ? -header.height : header.height;
  const std::uint64_t rowBytes = ((header.width * header.bitsPerPixel + 31) / 32) * 4;
  const std::uint64_t pixelEnd = header.pixelOffset + rowBytes * static_cast<std::uint64_t>(rows);
  return pixelEnd <= size;
}

}  // namespace

bool CheckBmpHeader(const std::uint8_t* data, std::size_t size) {
  BmpHeader header;
  if (data == nullptr || !ParseHeader(data, size, &header)) {
    return false;
  }
  if (!FormatSupported(header) || !SizeSane(header) || !DataFits(header, data, size)) {
    return false;
  }
  return true;
}

}  // namespace platform::bmp

}  // namespace grindo
