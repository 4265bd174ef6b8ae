// Renders the game's tune offline, as the game starts it, to a 16-bit WAV file.
#include "audio/music.h"
#include "music_fixture.h"
#include "platform/headless/headless_music.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace grindo {

namespace {

// Writes the lowest byte first whatever the host's byte order; the value 36 in 4 bytes goes out as
// 36, 0, 0, 0.
void PutLe(std::ofstream& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.put(static_cast<char>((value >> (8 * i)) & 0xff));
  }
}

void WriteWav(const char* path, const std::vector<float>& samples, int rate) {
  std::ofstream out(path, std::ios::binary);
  uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The 36 counts the header bytes after this field: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's heading.
  PutLe(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);
  PutLe(out, 2, 2);
  PutLe(out, static_cast<uint32_t>(rate), 4);
  PutLe(out, static_cast<uint32_t>(rate * 4), 4);
  PutLe(out, 4, 2);
  PutLe(out, 16, 2);
  out.write("data", 4);
  PutLe(out, dataBytes, 4);
  for (float s : samples) {
    // Clamping before scaling keeps the result within -32767 to 32767, so the cast to 16 bits
    // cannot wrap.
    int v = static_cast<int>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    PutLe(out, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))), 2);
  }
}

}  // namespace

}  // namespace grindo

using namespace grindo;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: music_render_wav OUT.wav [SECONDS] [BPM]\n");
    return 2;
  }
  double seconds = argc > 2 ? std::atof(argv[2]) : 60;
  double bpm = argc > 3 ? std::atof(argv[3]) : 180;
  // A length the buffer can hold, and a tempo the performance takes.
  if (!(seconds > 0 && seconds <= 600) || !(bpm >= 1 && bpm <= 1000)) {
    std::fprintf(stderr, "music_render_wav: SECONDS must be in (0, 600], BPM in [1, 1000]\n");
    return 2;
  }
  std::string out = argv[1];
  // The path must be made absolute before MusicFolder changes the current directory, or the WAV
  // would land in the scratch folder. With PWD at /tmp, "a.wav" becomes "/tmp/a.wav".
  if (out[0] != '/') {
    out = std::string(std::getenv("PWD") != nullptr ? std::getenv("PWD") : ".") + "/" + out;
  }
  MusicFolder folder;
  folder.CopyGameFiles();
  if (InitMusic() == 0) {
    std::fprintf(stderr, "InitMusic failed\n");
    return 1;
  }
  MusicSetTempo(bpm);
  std::vector<float> samples = RenderSeconds(seconds);
  float peak = 0;
  for (float s : samples) {
    peak = std::max(peak, std::fabs(s));
  }
  // The floor keeps the logarithm finite: complete silence prints as -180 dBFS.
  std::printf("peak %.2f dBFS over %.0f s at %.0f bpm\n", 20 * std::log10(std::max(peak, 1e-9f)),
              seconds, bpm);
  // The rate is read from the live performance, so this must come before ReleaseMusic.
  WriteWav(out.c_str(), samples, platform::headless::LiveMusicSampleRate());
  ReleaseMusic();
  return 0;
}
