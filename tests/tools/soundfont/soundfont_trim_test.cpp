#include "tools/soundfont/soundfont_trim.h"

#include "tools/soundfont/music_presets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "audio/music.h"
#include "platform/headless/headless_music.h"
#include "tests/audio/music/music_fixture.h"

namespace grindo {

namespace {

using soundfont::PresetKey;
using soundfont::TrimSoundFont;

constexpr const char* kWholeFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// The presets of the game's own style, as the build trims the site's font.
std::vector<PresetKey> GameMusicPresets() {
  music::StyleData style;
  std::string error;
  EXPECT_TRUE(music::ParseStyle(GameMusicFile("Style1.sty"), style, error)) << error;
  return soundfont::MusicPresets(style);
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The game's music as the game starts it, at `bpm`, through the one font.
std::vector<float> MusicThrough(const std::string& font, double bpm, double seconds) {
  ResetMusicWorld();
  platform::headless::SetSoundFontPaths({font});
  MusicFolder folder;
  folder.CopyGameFiles();
  EXPECT_EQ(InitMusic(), 1);
  EXPECT_TRUE(platform::headless::LiveMusicHasSoundFont()) << font;
  MusicSetTempo(bpm);
  std::vector<float> samples = RenderSeconds(seconds);
  ReleaseMusic();
  platform::headless::SetSoundFontPaths({});
  return samples;
}

class TrimmedFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    musicPresets_ = GameMusicPresets();
    whole_ = ReadBytes(kWholeFont);
    if (whole_.empty()) {
      GTEST_SKIP() << kWholeFont << " is not installed";
    }
  }
  std::vector<uint8_t> whole_;
  std::vector<PresetKey> musicPresets_;
};

// The music rendered through the trimmed font is the whole font's, sample
// for sample, at the title's tempo and at a later level's.
TEST_F(TrimmedFontTest, PlaysTheGamesMusicExactlyAsTheWholeFont) {
  const soundfont::TrimResult trimmed = TrimSoundFont(whole_, musicPresets_);
  ASSERT_TRUE(trimmed.ok) << trimmed.error;
  // Lead and arpeggio share a program: bass, pad, lead and the drum kit.
  EXPECT_EQ(musicPresets_.size(), 4u);
  EXPECT_EQ(trimmed.presets, 4);
  EXPECT_LT(trimmed.bytes.size(), whole_.size() / 5);
  const std::string path = ::testing::TempDir() + "grindo-trimmed.sf2";
  WriteBytes(path, trimmed.bytes);
  for (const double bpm : {180.0, 270.0}) {
    const std::vector<float> expected = MusicThrough(kWholeFont, bpm, 40);
    const std::vector<float> actual = MusicThrough(path, bpm, 40);
    ASSERT_EQ(actual.size(), expected.size());
    size_t differing = 0;
    size_t first = 0;
    float loudest = 0;
    for (size_t i = 0; i < actual.size(); ++i) {
      loudest = std::max(loudest, std::abs(expected[i]));
      if (actual[i] != expected[i] && differing++ == 0) {
        first = i;
      }
    }
    EXPECT_GT(loudest, 0.05f) << "the whole font's render is silent at " << bpm;
    EXPECT_EQ(differing, 0u) << "at " << bpm << " bpm, first at sample " << first << " of "
                             << actual.size();
  }
  std::remove(path.c_str());
}

// Trimmed again with the same presets it is the same file: nothing the
// music needs was dropped the first time.
TEST_F(TrimmedFontTest, TrimmingTheTrimmedFontKeepsItWhole) {
  const soundfont::TrimResult once = TrimSoundFont(whole_, musicPresets_);
  ASSERT_TRUE(once.ok) << once.error;
  const soundfont::TrimResult twice = TrimSoundFont(once.bytes, musicPresets_);
  ASSERT_TRUE(twice.ok) << twice.error;
  EXPECT_EQ(twice.bytes, once.bytes);
  const soundfont::TrimResult none = TrimSoundFont(whole_, {{5, 5}});
  ASSERT_TRUE(none.ok);
  EXPECT_EQ(none.presets, 0);
}

// A file that is no well-formed SoundFont is refused with its reason,
// whatever is cut or broken.
TEST_F(TrimmedFontTest, RefusesWhatIsNoWellFormedSoundFont) {
  std::vector<uint8_t> riffPastEnd(whole_.begin(), whole_.begin() + whole_.size() / 2);
  constexpr std::string_view kPresets = "phdr";
  std::vector<uint8_t> noHydra = whole_;
  const auto phdr = std::search(noHydra.begin(), noHydra.end(), kPresets.begin(), kPresets.end());
  ASSERT_NE(phdr, noHydra.end());
  std::memcpy(&*phdr, "xxxx", 4);
  std::vector<uint8_t> badIndex = whole_;
  // The lead's preset (bank 0, program 80) with its zones past the bag list.
  auto preset = std::search(badIndex.begin(), badIndex.end(), kPresets.begin(), kPresets.end()) + 8;
  while (!(preset[20] == 80 && preset[21] == 0 && preset[22] == 0 && preset[23] == 0)) {
    preset += 38;
    ASSERT_LT(preset - badIndex.begin(), static_cast<long>(badIndex.size()) - 38);
  }
  preset[24] = 0xff;
  preset[25] = 0xff;
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"empty", {}, "not a SoundFont 2 file"},
      {"a WAV header", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a SoundFont 2"},
      {"cut in half", riffPastEnd, "past the end of the file"},
      {"no preset list", noHydra, "phdr list is missing"},
      {"a preset's zones past the list", badIndex, "outside the font's lists"},
  };
  for (const auto& c : cases) {
    const soundfont::TrimResult result = TrimSoundFont(c.bytes, musicPresets_);
    EXPECT_FALSE(result.ok) << c.name;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.name << ": " << result.error;
  }
}

}  // namespace

}  // namespace grindo
