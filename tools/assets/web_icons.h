// The web page's icons: the desktop icon's picture at the sizes a web app
// manifest and a phone's home screen ask for.
#pragma once

#include <string>
#include <vector>

#include "artwork.h"

namespace grindo {

namespace assets {

// Writes icon-192.png, icon-512.png, icon-maskable-512.png and
// apple-touch-icon.png into `directory`; false when one cannot be written.
bool WriteWebIcons(const std::string& directory, const std::vector<NamedImage>& images);

}  // namespace assets

}  // namespace grindo
