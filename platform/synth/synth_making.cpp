#include "platform/synth/synth_making.h"

#include <dlfcn.h>

#include "platform/common/startup_trace.h"
#include "platform/file/regular_file.h"
#include "platform/synth/fluid_log.h"

namespace grindo {

namespace platform::synth {
namespace {

void ApplySettings(fluid_settings_t* settings, int sampleRate) {
  fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
  // Light enough to render a busy bar at 300 beats per minute in real time.
  fluid_settings_setint(settings, "synth.polyphony", 64);
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  fluid_settings_setint(settings, "synth.reverb.active", 1);
  fluid_settings_setnum(settings, "synth.reverb.room-size", 0.35);
  fluid_settings_setnum(settings, "synth.reverb.level", 0.4);
  fluid_settings_setint(settings, "synth.chorus.active", 0);
  // The music sits under the effects: its peaks stay near -8 dBFS.
  fluid_settings_setnum(settings, "synth.gain", 0.28);
  // The player's clock is the samples we render, not the system clock.
  fluid_settings_setstr(settings, "player.timing-source", "sample");
}

// FluidSynth reads a sound font's samples in an OpenMP parallel region,
// whatever synth.cpu-cores says. OpenMP would start one thread per processor
// for it, which then stays for the whole run and spins a while after the
// region: the load runs on the calling thread alone instead, which for a font
// like the game's is faster, not slower. The OpenMP runtime is reached
// through the dynamic linker, so a FluidSynth built without it needs nothing.
class OneLoaderThread {
 public:
  OneLoaderThread() {
    using GetThreads = int (*)();
    static const auto get =
        reinterpret_cast<GetThreads>(dlsym(RTLD_DEFAULT, "omp_get_max_threads"));
    static const auto set =
        reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
    if (get != nullptr && set != nullptr) {
      set_ = set;
      previous_ = get();
      set_(1);
    }
  }
  ~OneLoaderThread() {
    if (set_ != nullptr) {
      set_(previous_);
    }
  }
  OneLoaderThread(const OneLoaderThread&) = delete;
  OneLoaderThread& operator=(const OneLoaderThread&) = delete;

 private:
  using SetThreads = void (*)(int);
  SetThreads set_ = nullptr;
  int previous_ = 1;
};

}  // namespace

// With `abandoned` set (from another thread) no further font is tried.
Made MakeSynth(int sampleRate, const std::vector<std::string>& fontPaths,
               const std::atomic<bool>* abandoned) {
  fluid_log::Install();
  Made made;
  made.tried = true;
  made.settings = new_fluid_settings();
  if (made.settings == nullptr) {
    return made;
  }
  ApplySettings(made.settings, sampleRate);
  made.synth = new_fluid_synth(made.settings);
  if (made.synth == nullptr) {
    made.Release();
    made.tried = true;
    return made;
  }
  for (const std::string& path : fontPaths) {
    if (abandoned != nullptr && abandoned->load()) {
      break;
    }
    // FluidSynth opens the font itself, the ordinary way: a FIFO or a device
    // in its place would hold the start-up for ever, so only a regular file
    // is handed over.
    if (file::IsReadableRegularFile(path.c_str())) {
      made.fontTried = true;
      startup_trace::Mark("soundfont-begin");
      {
        const OneLoaderThread oneThread;
        made.fontId = fluid_synth_sfload(made.synth, path.c_str(), 1);
      }
      startup_trace::Mark("soundfont-ready");
      if (made.fontId >= 0) {
        break;
      }
    }
  }
  return made;
}

}  // namespace platform::synth

}  // namespace grindo
