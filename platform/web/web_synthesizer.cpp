// The music synthesizer of the browser build: the same FluidSynth, compiled to
// WebAssembly as a module of its own (web_synthesizer.js drives it), behind
// the same MusicSynth as the desktop's, so the performance above it is the
// desktop's. The module and the sound font load while the game runs; until
// they are there the music is silent and what was asked to play waits.
#include <cstring>

#include "platform/synth/synthesizer.h"

extern "C" {
void grindo_synth_prepare(const char* fontUrl);
int grindo_synth_create(int sampleRate, const char* fontUrl);
void grindo_synth_destroy(int handle);
void grindo_synth_play(int handle, const uint8_t* midiFile, size_t bytes, int passes, double bpm);
void grindo_synth_set_tempo(int handle, double bpm);
void grindo_synth_stop(int handle);
void grindo_synth_render(int handle, float* interleavedStereo, int frames);
int grindo_synth_is_playing(int handle);
int grindo_synth_active_voices(int handle);
int grindo_synth_font_id(int handle);
}

namespace grindo {

namespace platform::synth {

struct MusicSynth::Fluid {
  int handle = 0;
  ~Fluid() { grindo_synth_destroy(handle); }
};

// The site's own copy of the game's sound font, beside the page, with only
// the presets the music plays (tools/soundfont/ trims it at build time).
std::vector<std::string> DefaultSoundFontPaths() {
  return {"soundfont/TimGM6mb-music.sf2"};
}

// Only the first path counts: a URL is fetched, not looked for.
void PrepareSynth(int /*sampleRate*/, const std::vector<std::string>& fontPaths) {
  if (!fontPaths.empty()) {
    grindo_synth_prepare(fontPaths.front().c_str());
  }
}

MusicSynth::MusicSynth() = default;
MusicSynth::~MusicSynth() = default;

bool MusicSynth::Create(int sampleRate, const std::vector<std::string>& fontPaths,
                        std::string& warning) {
  if (fontPaths.empty()) {
    warning = "no General MIDI sound font given; the music is silent";
  }
  const char* font = fontPaths.empty() ? "" : fontPaths.front().c_str();
  fluid_ = std::make_unique<Fluid>();
  fluid_->handle = grindo_synth_create(sampleRate, font);
  sampleRate_ = sampleRate;
  return true;
}

void MusicSynth::DeletePlayer() {
  if (fluid_ != nullptr) {
    grindo_synth_stop(fluid_->handle);
  }
}

void MusicSynth::Play(const uint8_t* midiFile, size_t bytes, int passes, double bpm) {
  if (fluid_ == nullptr) {
    return;
  }
  externalBpm_ = bpm > 0 ? bpm : 0;
  grindo_synth_play(fluid_->handle, midiFile, bytes, passes, externalBpm_);
}

void MusicSynth::SetTempo(double bpm) {
  // The title screen sends its tempo on every frame, and each change rounds
  // the player's position to a whole tick: the same tempo again is no change.
  if (bpm == externalBpm_) {
    return;
  }
  externalBpm_ = bpm;
  if (fluid_ != nullptr) {
    grindo_synth_set_tempo(fluid_->handle, bpm);
  }
}

void MusicSynth::Stop() {
  DeletePlayer();
}

bool MusicSynth::IsPlaying() const {
  return fluid_ != nullptr && grindo_synth_is_playing(fluid_->handle) != 0;
}

int MusicSynth::ActiveVoices() const {
  return fluid_ != nullptr ? grindo_synth_active_voices(fluid_->handle) : 0;
}

// The browser build reports no notes: the module's player sends its events
// straight to its synthesizer.
void MusicSynth::SetNoteObserver(SynthNoteObserver observer, void* user) {
  observer_ = observer;
  observerUser_ = user;
}

void MusicSynth::Render(float* interleavedStereo, int frames) {
  if (fluid_ == nullptr) {
    std::memset(interleavedStereo, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
  } else {
    grindo_synth_render(fluid_->handle, interleavedStereo, frames);
    fontId_ = grindo_synth_font_id(fluid_->handle);
  }
  framesRendered_ += frames;
}

}  // namespace platform::synth

}  // namespace grindo
