// Everything the asset maker draws, by file name, plus the pictures made from
// them for people: the desktop icon and a preview sheet.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "assets/data_files.h"
#include "image.h"

namespace grindo {

namespace assets {

// Each image's place in the data list and in MakeGameImages: kGeist1 ... kZeichensatz.
#define GRINDO_IMAGE_INDEX(name, index) inline constexpr std::size_t k##name = index;
GRINDO_EACH_IMAGE_FILE(GRINDO_IMAGE_INDEX)
#undef GRINDO_IMAGE_INDEX

struct NamedImage {
  std::string file;
  Image image;
};

// The game images, named and ordered as the data list has them; fewer when
// the list names an image that is not drawn here in its place.
std::vector<NamedImage> MakeGameImages();

// 128 x 128; black is meant to be transparent.
Image MakeIcon(const std::vector<NamedImage>& images);

// All images enlarged, the font sheet, a mock board and a title line.
Image MakePreview(const std::vector<NamedImage>& images);

}  // namespace assets

}  // namespace grindo
