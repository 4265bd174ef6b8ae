// How long an effect takes from PlayEffect to its first non-silent sample
// handed to the sound device, measured on the real SDL backend: SDL's disk
// audio driver runs the game's audio callback on its own thread at the
// device's pace and writes each buffer, as it is handed over, into a pipe that
// this bench reads and timestamps. The requests come at random points of the
// device period; the bench reports the distribution of the delays, and the
// same delays plus the first loud sample's place in its buffer (when a device
// that starts playing a buffer on hand-over would sound it).
//
// Usage: effect_latency_device_bench [REQUESTS]   (default 300)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "audio/sound_effects.h"
#include "platform/common/mixer.h"
#include "tests/audio/wav_fixture.h"

namespace grindo {

namespace {

using Clock = std::chrono::steady_clock;

// 20 ms of a constant 16-bit mono tone at 44.1 kHz, resampled by the mixer.
std::string EffectFile() {
  return wav::PcmWave(1, 44100, 16, wav::Samples16(std::vector<std::int16_t>(882, 8000)));
}

struct Pipe {
  std::atomic<bool> armed{false};
  std::atomic<long long> requestNs{0};
  std::atomic<long long> handedNs{-1};   // delay to the loud buffer's arrival
  std::atomic<long long> soundedNs{-1};  // the same plus the loud sample's place in it
  std::atomic<int> silentBuffers{0};     // buffers in a row without a loud sample
};

long long Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

void Read(const std::string& path, Pipe& pipe) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) {
    return;
  }
  std::vector<float> buffer(2 * platform::mixer::kDeviceBufferFrames);
  for (;;) {
    const ssize_t got = read(fd, buffer.data(), buffer.size() * sizeof(float));
    if (got <= 0) {
      break;
    }
    const long long now = Now();
    const auto floats = static_cast<std::size_t>(got) / sizeof(float);
    const auto loud = std::find_if(buffer.begin(), buffer.begin() + static_cast<long>(floats),
                                   [](float sample) { return sample != 0.0f; });
    if (loud == buffer.begin() + static_cast<long>(floats)) {
      pipe.silentBuffers.fetch_add(1);
      continue;
    }
    pipe.silentBuffers.store(0);
    if (pipe.armed.exchange(false)) {
      const long long handed = now - pipe.requestNs.load();
      const auto frame = (loud - buffer.begin()) / 2;
      pipe.handedNs.store(handed);
      pipe.soundedNs.store(handed + frame * 1000000000LL / platform::mixer::kDeviceSampleRate);
    }
  }
  close(fd);
}

double Percentile(std::vector<double> values, int percent) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, values.size() * percent / 100)];
}

void Report(const char* what, const std::vector<double>& ms) {
  std::printf("%-32s min %6.2f  median %6.2f  p90 %6.2f  p99 %6.2f  max %6.2f ms\n", what,
              Percentile(ms, 0), Percentile(ms, 50), Percentile(ms, 90), Percentile(ms, 99),
              Percentile(ms, 100));
}

}  // namespace

}  // namespace grindo

using namespace grindo;

int main(int argc, char** argv) {
  const int requests = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
  TempFolder folder;
  for (const char* name : kSoundFiles) {
    folder.Write(name, EffectFile());
  }
  const std::string device = "device.raw";
  if (mkfifo(device.c_str(), 0600) != 0) {
    std::perror("mkfifo");
    return 1;
  }
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", device.c_str(), 1);
  Pipe pipe;
  std::thread reader(Read, device, std::ref(pipe));
  if (InitSoundEffects(nullptr) != 1) {
    std::fprintf(stderr, "sound set-up failed\n");
    // Opening the pipe for writing releases a reader still waiting for it.
    close(open(device.c_str(), O_WRONLY));
    reader.join();
    return 1;
  }
  const double periodMs =
      1000.0 * platform::mixer::kDeviceBufferFrames / platform::mixer::kDeviceSampleRate;
  std::mt19937 random(15);
  std::uniform_real_distribution<double> phase(0.0, periodMs);
  std::vector<double> handed;
  std::vector<double> sounded;
  for (int request = 0; request < requests; ++request) {
    // The last effect has played out: a few silent buffers in a row.
    while (pipe.silentBuffers.load() < 3) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(phase(random)));
    pipe.handedNs.store(-1);
    pipe.requestNs.store(Now());
    pipe.armed.store(true);
    PlayEffect(SoundId::Drip);
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (pipe.handedNs.load() < 0 && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (pipe.handedNs.load() < 0) {
      std::fprintf(stderr, "an effect was never heard\n");
      break;
    }
    handed.push_back(pipe.handedNs.load() / 1e6);
    sounded.push_back(pipe.soundedNs.load() / 1e6);
    pipe.silentBuffers.store(0);
  }
  ReleaseSoundEffects();
  reader.join();
  if (handed.empty()) {
    return 1;
  }
  std::printf("%zu requests, device period %.2f ms (%d frames at %d Hz), SDL disk driver\n",
              handed.size(), periodMs, platform::mixer::kDeviceBufferFrames,
              platform::mixer::kDeviceSampleRate);
  Report("PlayEffect to loud buffer handed", handed);
  Report("... plus its place in the buffer", sounded);
  return 0;
}
