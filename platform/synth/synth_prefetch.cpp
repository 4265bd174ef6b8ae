// The start-up prefetch: PrepareSynth makes the synthesizer and loads its
// sound font on a thread of its own while the program's other start-up steps
// run; the music step's Create takes it over.
#include <atomic>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/synth/fluid_log.h"
#include "platform/synth/synth_making.h"
#include "platform/synth/synthesizer.h"

namespace grindo {

namespace platform::synth {
namespace {

// The synthesizer PrepareSynth makes, until a Create takes it, or it is
// abandoned, at the latest when the program ends.
struct Prepared {
  bool started = false;
  int sampleRate = 0;
  std::vector<std::string> fontPaths;
  std::thread maker;
  std::atomic<bool> abandoned{false};
  Made made;

  // At the program's end a synthesizer no Create took goes unseen.
  ~Prepared() {
    abandoned = true;
    if (maker.joinable()) {
      maker.join();
    }
    fluid_log::Discard();
    made.Release();
  }
};

Prepared& ThePrepared() {
  static Prepared prepared;
  return prepared;
}

}  // namespace

Made TakePrepared(int sampleRate, const std::vector<std::string>& fontPaths) {
  Prepared& prepared = ThePrepared();
  if (prepared.maker.joinable()) {
    prepared.maker.join();
  }
  prepared.started = false;
  Made made = std::exchange(prepared.made, Made{});
  const bool other = sampleRate != prepared.sampleRate || fontPaths != prepared.fontPaths;
  if (prepared.abandoned || (made.tried && other)) {
    // Not the synthesizer asked for: neither it nor what its load said counts.
    fluid_log::Discard();
    made.Release();
    prepared.abandoned = false;
  } else {
    // This is the music step: what the load said is shown now.
    fluid_log::Release();
  }
  return made;
}

void PrepareSynth(int sampleRate, const std::vector<std::string>& fontPaths) {
  Prepared& prepared = ThePrepared();
  if (prepared.started) {
    return;
  }
  prepared.started = true;
  prepared.sampleRate = sampleRate;
  prepared.fontPaths = fontPaths;
  fluid_log::Install();
  fluid_log::Hold();
  try {
    prepared.maker = std::thread([&prepared] {
      prepared.made = MakeSynth(prepared.sampleRate, prepared.fontPaths, &prepared.abandoned);
    });
  } catch (const std::system_error&) {
    // No thread to spare: Create makes the synthesizer itself.
    fluid_log::Release();
  }
}

void WaitForPreparedSynth() {
  Prepared& prepared = ThePrepared();
  if (prepared.maker.joinable()) {
    prepared.maker.join();
  }
}

void AbandonPreparedSynth() {
  ThePrepared().abandoned = true;
}

}  // namespace platform::synth

}  // namespace grindo
