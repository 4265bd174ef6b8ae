// grindo-assets OUTDIR [--preview FILE.png]
// grindo-assets --web-icons OUTDIR
// Draws the game's images and synthesises its sound effects into OUTDIR,
// together with the desktop icon; optionally writes a preview sheet. With
// --web-icons it writes only the web page's icons.
#include <cstdio>
#include <cstring>
#include <string>

#include "artwork.h"
#include "assets/data_files.h"
#include "effects.h"
#include "file_writers.h"
#include "synth.h"
#include "web_icons.h"

namespace grindo {

namespace {

using namespace assets;

// Stops at the first failure and leaves the files already written in place; the message names the
// one that failed.
bool WriteImages(const std::string& directory, const std::vector<NamedImage>& images) {
  for (const NamedImage& named : images) {
    if (!WriteBmp(directory + "/" + named.file, named.image)) {
      std::fprintf(stderr, "grindo-assets: cannot write %s/%s\n", directory.c_str(),
                   named.file.c_str());
      return false;
    }
  }
  return true;
}

bool WriteSounds(const std::string& directory) {
  // Holds a function pointer rather than samples, so an effect is synthesised only when the loop
  // below reaches it. The macro pastes Make in front of the listed name, so a name without a
  // matching maker does not compile.
  struct Effect {
    const char* file;
    std::vector<int16_t> (*make)();
  };
  // Each wave file of the data list comes from the maker of its name.
  const Effect effects[] = {
#define GRINDO_SOUND_MAKER(name, index) {kSoundFileNames[index], Make##name},
      GRINDO_EACH_SOUND_FILE(GRINDO_SOUND_MAKER)
#undef GRINDO_SOUND_MAKER
  };
  for (const Effect& effect : effects) {
    if (!WriteWav(directory + "/" + effect.file, effect.make(), kSampleRate)) {
      std::fprintf(stderr, "grindo-assets: cannot write %s/%s\n", directory.c_str(), effect.file);
      return false;
    }
  }
  return true;
}

}  // namespace

}  // namespace grindo

using namespace grindo;

int main(int argc, char** argv) {
  const bool withPreview = argc == 4 && std::strcmp(argv[2], "--preview") == 0;
  const bool webIcons = argc == 3 && std::strcmp(argv[1], "--web-icons") == 0;
  if (argc != 2 && !withPreview && !webIcons) {
    std::fprintf(stderr,
                 "usage: grindo-assets OUTDIR [--preview FILE.png]\n"
                 "       grindo-assets --web-icons OUTDIR\n");
    return 2;
  }
  const std::vector<NamedImage> images = MakeGameImages();
  if (images.size() != kImageFileNames.size()) {
    std::fprintf(stderr, "grindo-assets: %s is not drawn in its place in the data list\n",
                 kImageFileNames[images.size()]);
    return 1;
  }
  if (webIcons) {
    if (!WriteWebIcons(argv[2], images)) {
      std::fprintf(stderr, "grindo-assets: cannot write the web icons into %s\n", argv[2]);
      return 1;
    }
    return 0;
  }
  const std::string directory = argv[1];
  if (!WriteImages(directory, images) || !WriteSounds(directory)) {
    return 1;
  }
  if (!WritePng(directory + "/grindo-molax.png", MakeIcon(images), true)) {
    std::fprintf(stderr, "grindo-assets: cannot write the icon\n");
    return 1;
  }
  if (withPreview && !WritePng(argv[3], MakePreview(images), false)) {
    std::fprintf(stderr, "grindo-assets: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
