#pragma once

#include <fluidsynth.h>

#include <atomic>
#include <string>
#include <vector>

namespace grindo {

// The making of FluidSynth's synthesizer with its sound font, shared by the
// synthesizer (synthesizer.cpp) and its start-up prefetch (synth_prefetch.cpp);
// not for other files.
namespace platform::synth {

// A synthesizer with the first sound font found loaded into it.
struct Made {
  bool tried = false;
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  bool fontTried = false;  // a font file existed (fontId tells whether it loaded)
  int fontId = -1;

  void Release() {
    if (synth != nullptr) {
      delete_fluid_synth(synth);
    }
    if (settings != nullptr) {
      delete_fluid_settings(settings);
    }
    *this = Made{};
  }
};

// Makes the synthesizer at the rate and loads the first sound font found;
// with `abandoned` set (from another thread) no further font is tried.
Made MakeSynth(int sampleRate, const std::vector<std::string>& fontPaths,
               const std::atomic<bool>* abandoned = nullptr);

// Takes over the synthesizer PrepareSynth made when it was made for the same
// rate and fonts (waiting for it); otherwise one not yet tried.
Made TakePrepared(int sampleRate, const std::vector<std::string>& fontPaths);

}  // namespace platform::synth

}  // namespace grindo
