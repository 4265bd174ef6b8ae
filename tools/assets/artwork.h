// Everything the asset maker draws, by file name, plus the pictures made from
// them for people: the desktop icon and a preview sheet.
#pragma once

#include <string>
#include <vector>

#include "image.h"

namespace assets {

struct NamedImage {
  std::string file;
  Image image;
};

// The 21 game images, in the order the game loads them.
std::vector<NamedImage> MakeGameImages();

// 128 x 128; black is meant to be transparent.
Image MakeIcon(const std::vector<NamedImage>& images);

// All images enlarged, the font sheet, a mock board and a title line.
Image MakePreview(const std::vector<NamedImage>& images);

}  // namespace assets
