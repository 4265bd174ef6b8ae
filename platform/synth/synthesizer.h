#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace grindo {

// The performance's sound: FluidSynth's MIDI player and synthesizer, driven by
// the samples we ask for (no audio driver of its own). Play, Stop and SetTempo
// change what Render reads; the caller serialises them with Render.
namespace platform::synth {

struct SynthNoteOn {
  int64_t frame = 0;  // frames rendered before the block that started it
  int channel = 0;
  int key = 0;
  int velocity = 0;
};

using SynthNoteObserver = void (*)(const SynthNoteOn& note, void* user);

// Where a General MIDI sound font is looked for, best first.
std::vector<std::string> DefaultSoundFontPaths();

// Starts making the synthesizer and loading the sound font of a later Create
// with the same rate and paths, on a thread of its own: the program's other
// start-up steps run meanwhile (the window waits for the desktop to show it),
// and that Create takes the result over. FluidSynth's messages of that load
// are held back until then. One at a time: again before a Create took it
// does nothing; a Create with other arguments discards it.
void PrepareSynth(int sampleRate, const std::vector<std::string>& fontPaths);

// Waits until the prepared synthesizer is made; it stays to be taken, and the
// messages of its load stay held (for tests).
void WaitForPreparedSynth();

// Gives up a prepared synthesizer without waiting: no font is loaded after
// the one in progress, and neither it nor its messages are ever seen. When no
// Create takes it this happens by itself as the program ends, so that a
// start-up that fails before its music step shows nothing of the load.
void AbandonPreparedSynth();

class MusicSynth {
 public:
  MusicSynth();
  ~MusicSynth();
  MusicSynth(const MusicSynth&) = delete;
  MusicSynth& operator=(const MusicSynth&) = delete;

  // Makes the synthesizer at `sampleRate` and loads the first sound font found.
  // Without one it still plays (silently) and `warning` says why. False only
  // when FluidSynth itself cannot be set up.
  bool Create(int sampleRate, const std::vector<std::string>& fontPaths, std::string& warning);

  // Plays the MIDI file from its start, `passes` times in all, replacing what
  // played; the old notes are cut. With `bpm` > 0 that tempo replaces the file's.
  void Play(const uint8_t* midiFile, size_t bytes, int passes, double bpm);
  // Changes the tempo at once, also of what plays later; bpm > 0.
  void SetTempo(double bpm);
  // Silences everything at once.
  void Stop();

  // Fills interleaved stereo float frames; silence before Create.
  void Render(float* interleavedStereo, int frames);

  bool HasSoundFont() const { return fontId_ >= 0; }
  bool IsPlaying() const;
  int ActiveVoices() const;
  int SampleRate() const { return sampleRate_; }
  int64_t FramesRendered() const { return framesRendered_; }
  double ExternalBpm() const { return externalBpm_; }  // 0 while the file sets it
  void SetNoteObserver(SynthNoteObserver observer, void* user);

 private:
  struct Fluid;
  void DeletePlayer();

  std::unique_ptr<Fluid> fluid_;
  int fontId_ = -1;
  int sampleRate_ = 0;
  int64_t framesRendered_ = 0;
  double externalBpm_ = 0;
  SynthNoteObserver observer_ = nullptr;
  void* observerUser_ = nullptr;
};

}  // namespace platform::synth

}  // namespace grindo
