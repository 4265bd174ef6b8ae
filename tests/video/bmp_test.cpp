/*
 * Builds small BMP files in memory and checks that each way of storing a picture decodes to the
 * same RGB565 pixels, then that headers at odds with their file are refused. Put16 and Put32 write
 * single header fields at their byte offsets, both to build a file and to spoil a good one. The
 * refusal test asks the header check and the decoder separately, since both must say no.
 */
#include <cstring>
#include <functional>
#include <string>

#include "platform/bmp/bmp_file.h"
#include "tests/video/video_fixture.h"

namespace grindo {

namespace video_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies with memcpy because header fields such as the one at offset 10 are not aligned for a
// 32-bit store. The bytes go in the host's order, which matches the file format on a little-endian
// machine. The caller keeps at + 4 within the vector.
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
  // Only the size comes from the picture; the colours are fixed to those of Quad.
  const std::uint32_t colours = 4;
  // Stored rows are padded to a multiple of four bytes: a width of 2 gives (2 + 3) & ~3 = 4. With
  // the pixels at 54 + 16 = 70, Quad takes 78 bytes.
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
  // Entries are blue, green, red and a spare byte, in Quad's pixel order: entry 0 is red, 0xF800.
  const std::uint8_t palette[4][4] = {
      {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}};
  std::memcpy(&bytes[54], palette, sizeof palette);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // A positive height means the bottom row is stored first, so y = 0 goes to the last row. The
      // index y * 2 + x is right for a width of 2 only.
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
    // Each copy moves two pixels of four bytes, so this too fits only a width of 2. Rows of 32-bit
    // pixels need no padding.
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
  // A negative height says that the first stored row is the top one. Together with the flip above,
  // the two reversals cancel and the decoded picture is the original.
  Put32(bytes, 22, static_cast<std::uint32_t>(-picture.height));
  return bytes;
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
  // At 24 bits this takes 54 + 32 * 96 = 3126 bytes. One column more makes a padded row 100 bytes
  // and the pixels 3200, which no longer fit.
  const Bytes good = Bmp24(SolidPicture(32, 32, 0x07E0));
  struct Case {
    const char* name;
    std::function<void(Bytes&)> spoil;
  };
  const Case cases[] = {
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
      {"run-length coded",
       [](Bytes& b) {
         // Compression 1 is run-length coding for 8-bit pixels, so the depth is changed along with
         // it.
         Put16(b, 28, 8);
         Put32(b, 30, 1);
       }},
      {"odd header size", [](Bytes& b) { Put32(b, 14, 20); }},
      {"pixels past the end", [](Bytes& b) { Put32(b, 10, 60); }},
      {"pixels inside the header", [](Bytes& b) { Put32(b, 10, 20); }},
      {"palette too large",
       [](Bytes& b) {
         // One bit per pixel can choose between two colours, so a palette of three is one too
         // many.
         Put16(b, 28, 1);
         Put32(b, 46, 3);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case spoils a fresh copy, so its faults do not add up with those of earlier cases.
    Bytes bytes = good;
    c.spoil(bytes);
    platform::Bitmap bitmap;
    EXPECT_FALSE(platform::bmp::CheckBmpHeader(bytes.data(), bytes.size()));
    EXPECT_FALSE(platform::bmp::DecodeBmp(bytes.data(), bytes.size(), &bitmap));
  }
  platform::Bitmap bitmap;
  // The unspoiled file decodes, which shows that the refusals above come from the changed bytes.
  EXPECT_TRUE(platform::bmp::DecodeBmp(good.data(), good.size(), &bitmap));
  EXPECT_FALSE(platform::bmp::DecodeBmp(nullptr, 0, &bitmap));
  EXPECT_FALSE(platform::bmp::LoadBmpFile("/nonexistent/tile.bmp", &bitmap));
  EXPECT_FALSE(platform::bmp::LoadBmpFile("/", &bitmap));  // a folder gives no bytes
}

}  // namespace
}  // namespace video_test

}  // namespace grindo
