#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/bmp/bmp_decoder.h"
#include "platform/bmp/bmp_file.h"
#include "platform/bmp/bmp_header.h"
#include "tests/platform/bmp/bmp_pictures.h"

namespace grindo {

namespace test_bmp {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  std::memcpy(&bytes[at], &value, 4);
}
void Put16(Bytes& bytes, std::size_t at, std::uint16_t value) {
  std::memcpy(&bytes[at], &value, 2);
}

// A 2 x 2 picture of four colours, top row first.
Picture Quad() {
  return Picture{2, 2, {0xF800, 0x07E0, 0x001F, 0xFFFF}};
}

// The same picture stored with 8-bit palette indexes, 32-bit or top-down rows.
Bytes Paletted(const Picture& picture) {
  const std::uint32_t colours = 4;
  const std::size_t rowBytes = (std::size_t(picture.width) + 3) & ~std::size_t{3};
  const std::size_t offset = 54 + 4 * colours;
  Bytes bytes(offset + rowBytes * picture.height, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  Put32(bytes, 10, static_cast<std::uint32_t>(offset));
  Put32(bytes, 14, 40);
  Put32(bytes, 18, static_cast<std::uint32_t>(picture.width));
  Put32(bytes, 22, static_cast<std::uint32_t>(picture.height));
  Put16(bytes, 26, 1);
  Put16(bytes, 28, 8);
  Put32(bytes, 46, colours);
  const std::uint8_t palette[4][4] = {
      {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}};
  std::memcpy(&bytes[54], palette, sizeof palette);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      bytes[offset + rowBytes * (picture.height - 1 - y) + x] =
          static_cast<std::uint8_t>(y * 2 + x);
    }
  }
  return bytes;
}

Bytes ThirtyTwoBit(const Picture& picture) {
  Bytes bytes(54 + std::size_t(4) * picture.width * picture.height, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  Put32(bytes, 10, 54);
  Put32(bytes, 14, 40);
  Put32(bytes, 18, static_cast<std::uint32_t>(picture.width));
  Put32(bytes, 22, static_cast<std::uint32_t>(picture.height));
  Put16(bytes, 26, 1);
  Put16(bytes, 28, 32);
  const std::uint8_t bgr[4][4] = {
      {0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}, {255, 255, 255, 255}};
  for (int y = 0; y < picture.height; ++y) {
    std::memcpy(&bytes[54 + std::size_t(4) * picture.width * (picture.height - 1 - y)], bgr[2 * y],
                8);
  }
  return bytes;
}

Bytes TopDown(const Picture& picture) {
  Picture flipped = picture;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      flipped.pixels[std::size_t(y) * picture.width + x] =
          picture.pixels[std::size_t(picture.height - 1 - y) * picture.width + x];
    }
  }
  Bytes bytes = Bmp24(flipped);
  Put32(bytes, 22, static_cast<std::uint32_t>(-picture.height));
  return bytes;
}

// A good file with one thing spoilt.
struct Spoiling {
  const char* name;
  std::function<void(Bytes&)> spoil;
};

// Each spoilt copy of good is refused by the header check and by the decoder.
template <std::size_t N>
void ExpectEachSpoilingRefused(const Bytes& good, const Spoiling (&cases)[N]) {
  for (const Spoiling& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = good;
    c.spoil(bytes);
    platform::Bitmap bitmap;
    EXPECT_FALSE(platform::bmp::CheckBmpHeader(bytes.data(), bytes.size()));
    EXPECT_FALSE(platform::bmp::DecodeBmp(bytes.data(), bytes.size(), &bitmap));
  }
}

TEST(BmpDecode, StoredFormatsDecodeToTheSameRgb565Picture) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {{"24-bit", Bmp24(Quad())},
                        {"top-down", TopDown(Quad())},
                        {"8-bit palette", Paletted(Quad())},
                        {"32-bit", ThirtyTwoBit(Quad())}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Bitmap bitmap;
    ASSERT_TRUE(platform::bmp::DecodeBmp(c.bytes.data(), c.bytes.size(), &bitmap));
    EXPECT_EQ(bitmap.width, 2);
    EXPECT_EQ(bitmap.height, 2);
    EXPECT_EQ(bitmap.pixels, Quad().pixels);
  }
}

TEST(BmpDecode, HeadersThatDoNotFitTheFileAreRefusedBeforeDecoding) {
  const Bytes good = Bmp24(SolidPicture(32, 32, 0x07E0));
  const Spoiling cases[] = {
      {"too short", [](Bytes& b) { b.resize(17); }},
      {"not BM", [](Bytes& b) { b[1] = 'A'; }},
      {"one byte missing", [](Bytes& b) { b.pop_back(); }},
      {"zero width", [](Bytes& b) { Put32(b, 18, 0); }},
      {"negative width", [](Bytes& b) { Put32(b, 18, 0xFFFFFFE0u); }},
      {"zero height", [](Bytes& b) { Put32(b, 22, 0); }},
      {"lowest height", [](Bytes& b) { Put32(b, 22, 0x80000000u); }},
      {"184 million rows", [](Bytes& b) { Put32(b, 22, 184000000); }},
      {"wider than the file", [](Bytes& b) { Put32(b, 18, 33); }},
      {"side too large",
       [](Bytes& b) {
         Put32(b, 18, 20000);
         Put32(b, 22, 1);
       }},
      {"7 bits per pixel", [](Bytes& b) { Put16(b, 28, 7); }},
      {"run-length coded 24 bits", [](Bytes& b) { Put32(b, 30, 1); }},
      {"odd header size", [](Bytes& b) { Put32(b, 14, 20); }},
      {"pixels past the end", [](Bytes& b) { Put32(b, 10, 60); }},
      {"pixels inside the header", [](Bytes& b) { Put32(b, 10, 20); }},
      {"palette too large",
       [](Bytes& b) {
         Put16(b, 28, 1);
         Put32(b, 46, 3);
       }},
  };
  ExpectEachSpoilingRefused(good, cases);
  platform::Bitmap bitmap;
  EXPECT_TRUE(platform::bmp::DecodeBmp(good.data(), good.size(), &bitmap));
  EXPECT_FALSE(platform::bmp::DecodeBmp(nullptr, 0, &bitmap));
  EXPECT_FALSE(
      platform::bmp::LoadBmpFile("/nonexistent/tile.bmp", platform::bmp::DecodeBmp, &bitmap));
  EXPECT_FALSE(platform::bmp::LoadBmpFile("/", platform::bmp::DecodeBmp,
                                          &bitmap));  // a folder gives no bytes
}

// The four colours of Quad's palette, by index.
constexpr std::uint16_t kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F, kWhite = 0xFFFF;

// A run-length coded BMP (RLE8 for 8 bits, RLE4 for 4) with Quad's palette
// and these coded rows, bottom row first; the header gives their length.
Bytes RunLength(int bits, int width, int height, const Bytes& runs) {
  const std::size_t offset = 54 + 16;
  Bytes bytes(offset + runs.size(), 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  Put32(bytes, 10, static_cast<std::uint32_t>(offset));
  Put32(bytes, 14, 40);
  Put32(bytes, 18, static_cast<std::uint32_t>(width));
  Put32(bytes, 22, static_cast<std::uint32_t>(height));
  Put16(bytes, 26, 1);
  Put16(bytes, 28, static_cast<std::uint16_t>(bits));
  Put32(bytes, 30, bits == 8 ? 1 : 2);
  Put32(bytes, 34, static_cast<std::uint32_t>(runs.size()));
  Put32(bytes, 46, 4);
  const std::uint8_t palette[4][4] = {
      {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}};
  std::memcpy(&bytes[54], palette, sizeof palette);
  std::memcpy(&bytes[offset], runs.data(), runs.size());
  return bytes;
}

// 6 x 3 in RLE8, every kind of code: literal pixels, runs, a move, row ends.
const Bytes kRle8Runs = {
    0, 3, 2, 3, 0, 0,  // bottom row: three literal pixels (and a pad byte)
    3, 1,              // a run of three of index 1
    0, 0,              // the row's end
    0, 2, 2, 0,        // a move two pixels right: they keep index 0
    4, 3,              // a run of four of index 3
    0, 0,              // the row's end
    6, 2,              // top row: six of index 2
    0, 1,              // the picture's end
};
const Picture kRle8Picture{6,
                           3,
                           {kBlue, kBlue, kBlue, kBlue, kBlue, kBlue,    //
                            kRed, kRed, kWhite, kWhite, kWhite, kWhite,  //
                            kBlue, kWhite, kRed, kGreen, kGreen, kGreen}};

// 5 x 2 in RLE4: a run alternates the two indexes of its byte.
const Bytes kRle4Runs = {
    5, 0x12,              // bottom row: 1 2 1 2 1
    0, 0,                 // the row's end
    0, 3,    0x30, 0x20,  // three literal pixels, 3 0 2, in two bytes
    2, 0x11,              // two of index 1
    0, 1,                 // the picture's end
};
const Picture kRle4Picture{5,
                           2,
                           {kWhite, kRed, kBlue, kGreen, kGreen,  //
                            kGreen, kBlue, kGreen, kBlue, kGreen}};

TEST(BmpDecode, RunLengthCodedPicturesDecode) {
  struct Case {
    const char* name;
    Bytes bytes;
    const Picture& picture;
  };
  Bytes unsized = RunLength(8, 6, 3, kRle8Runs);
  Put32(unsized, 34, 0);  // no length: the data runs to the end of the file
  const Case cases[] = {{"RLE8", RunLength(8, 6, 3, kRle8Runs), kRle8Picture},
                        {"RLE8 without its length", unsized, kRle8Picture},
                        {"RLE4", RunLength(4, 5, 2, kRle4Runs), kRle4Picture}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Bitmap bitmap;
    ASSERT_TRUE(platform::bmp::DecodeBmp(c.bytes.data(), c.bytes.size(), &bitmap));
    EXPECT_EQ(bitmap.width, c.picture.width);
    EXPECT_EQ(bitmap.height, c.picture.height);
    EXPECT_EQ(bitmap.pixels, c.picture.pixels);
  }
}

TEST(BmpDecode, RunLengthCodedDataThatLeavesTheFileOrThePictureIsRefused) {
  constexpr std::size_t kRuns = 54 + 16;  // where the coded rows start
  const Spoiling cases[] = {
      {"truncated", [](Bytes& b) { b.erase(b.end() - 3, b.end()); }},
      {"longer than the file", [](Bytes& b) { Put32(b, 34, 40); }},
      {"no end mark",
       [](Bytes& b) {
         b.erase(b.end() - 2, b.end());
         Put32(b, 34, 0);
       }},
      {"the end mark after the given length", [](Bytes& b) { Put32(b, 34, 20); }},
      {"a run past the row's end", [](Bytes& b) { b[kRuns + 6] = 4; }},
      {"literal pixels past the row's end", [](Bytes& b) { b[kRuns + 1] = 7; }},
      {"a move past the edge", [](Bytes& b) { b[kRuns + 12] = 7; }},
      {"a move above the top", [](Bytes& b) { b[kRuns + 13] = 3; }},
      {"a row above the top",
       [](Bytes& b) {
         // The top row's run and the end mark become two row ends.
         b[kRuns + 18] = b[kRuns + 19] = b[kRuns + 20] = b[kRuns + 21] = 0;
         b.push_back(0);
         b.push_back(1);
         Put32(b, 34, static_cast<std::uint32_t>(b.size() - kRuns));
       }},
      {"top-down", [](Bytes& b) { Put32(b, 22, static_cast<std::uint32_t>(-3)); }},
      {"RLE8 on 4 bits", [](Bytes& b) { Put16(b, 28, 4); }},
      {"RLE4 on 8 bits", [](Bytes& b) { Put32(b, 30, 2); }},
      {"side too large",
       [](Bytes& b) {
         Put32(b, 18, 20000);
         Put32(b, 22, 1);
       }},
      {"pixels past the end", [](Bytes& b) { Put32(b, 10, static_cast<std::uint32_t>(b.size())); }},
  };
  const Bytes good = RunLength(8, 6, 3, kRle8Runs);
  ExpectEachSpoilingRefused(good, cases);
}

}  // namespace
}  // namespace test_bmp

}  // namespace grindo
