#include "platform/synth/synthesizer.h"

#include <fluidsynth.h>

#include <cstring>

#include "platform/common/startup_trace.h"
#include "platform/synth/fluid_log.h"
#include "platform/synth/synth_making.h"

namespace grindo {

namespace platform::synth {
namespace {

// FluidSynth's own block size: rendering in blocks of it lets a note-on be
// dated to the block that played it.
constexpr int kBlockFrames = 64;

}  // namespace

struct MusicSynth::Fluid {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_player_t* player = nullptr;

  ~Fluid() {
    if (player != nullptr) {
      delete_fluid_player(player);
    }
    if (synth != nullptr) {
      delete_fluid_synth(synth);
    }
    if (settings != nullptr) {
      delete_fluid_settings(settings);
    }
  }

  // Every event the player sends passes here on its way to the synthesizer.
  static int OnEvent(void* data, fluid_midi_event_t* event) {
    MusicSynth* self = static_cast<MusicSynth*>(data);
    int type = fluid_midi_event_get_type(event);
    int velocity = fluid_midi_event_get_velocity(event);
    if (self->observer_ != nullptr && type == 0x90 && velocity > 0) {
      SynthNoteOn note{self->framesRendered_, fluid_midi_event_get_channel(event),
                       fluid_midi_event_get_key(event), velocity};
      self->observer_(note, self->observerUser_);
    }
    return fluid_synth_handle_midi_event(self->fluid_->synth, event);
  }
};

std::vector<std::string> DefaultSoundFontPaths() {
  std::vector<std::string> paths;
  for (const char* folder : {"/usr/share/sounds/sf2/", "/usr/share/soundfonts/"}) {
    for (const char* name : {"TimGM6mb.sf2", "FluidR3_GM.sf2", "default-GM.sf2"}) {
      paths.push_back(std::string(folder) + name);
    }
  }
  return paths;
}

MusicSynth::MusicSynth() = default;
MusicSynth::~MusicSynth() = default;

bool MusicSynth::Create(int sampleRate, const std::vector<std::string>& fontPaths,
                        std::string& warning) {
  startup_trace::Mark("music-begin");
  fluid_ = std::make_unique<Fluid>();
  Made made = TakePrepared(sampleRate, fontPaths);
  if (!made.tried) {
    made = MakeSynth(sampleRate, fontPaths);
  }
  startup_trace::Mark("music-ready");
  fluid_->settings = made.settings;
  fluid_->synth = made.synth;
  if (fluid_->synth == nullptr) {
    fluid_.reset();
    return false;
  }
  sampleRate_ = sampleRate;
  if (made.fontId >= 0) {
    fontId_ = made.fontId;
    return true;
  }
  if (made.fontTried) {
    fontId_ = made.fontId;
  }
  warning = "no General MIDI sound font found (install timgm6mb-soundfont); the music is silent";
  return true;
}

void MusicSynth::DeletePlayer() {
  if (fluid_ != nullptr && fluid_->player != nullptr) {
    fluid_player_stop(fluid_->player);
    delete_fluid_player(fluid_->player);
    fluid_->player = nullptr;
  }
}

void MusicSynth::Play(const uint8_t* midiFile, size_t bytes, int passes, double bpm) {
  if (fluid_ == nullptr) {
    return;
  }
  // A fresh player is the one clean restart: tick 0, the full pass count, and
  // no note left hanging from the pass that was cut.
  DeletePlayer();
  fluid_synth_all_sounds_off(fluid_->synth, -1);
  fluid_player_t* player = new_fluid_player(fluid_->synth);
  if (player == nullptr) {
    return;
  }
  fluid_->player = player;
  fluid_player_set_playback_callback(player, &Fluid::OnEvent, this);
  if (fluid_player_add_mem(player, midiFile, bytes) != FLUID_OK) {
    DeletePlayer();
    return;
  }
  fluid_player_set_loop(player, passes);  // passes in all, not repeats after the first
  if (bpm > 0) {
    externalBpm_ = bpm;
    fluid_player_set_tempo(player, FLUID_PLAYER_TEMPO_EXTERNAL_BPM, bpm);
  } else {
    externalBpm_ = 0;
  }
  fluid_player_play(player);
}

void MusicSynth::SetTempo(double bpm) {
  // The title screen sends its tempo on every frame. Each tempo change makes the
  // player round its position to a whole tick, which at 60 changes a second
  // runs the beat about 4% fast; the same tempo again is therefore no change.
  if (bpm == externalBpm_) {
    return;
  }
  externalBpm_ = bpm;
  if (fluid_ != nullptr && fluid_->player != nullptr) {
    fluid_player_set_tempo(fluid_->player, FLUID_PLAYER_TEMPO_EXTERNAL_BPM, bpm);
  }
}

void MusicSynth::Stop() {
  if (fluid_ == nullptr) {
    return;
  }
  DeletePlayer();
  fluid_synth_all_sounds_off(fluid_->synth, -1);
}

bool MusicSynth::IsPlaying() const {
  return fluid_ != nullptr && fluid_->player != nullptr &&
         fluid_player_get_status(fluid_->player) == FLUID_PLAYER_PLAYING;
}

int MusicSynth::ActiveVoices() const {
  return fluid_ != nullptr ? fluid_synth_get_active_voice_count(fluid_->synth) : 0;
}

void MusicSynth::SetNoteObserver(SynthNoteObserver observer, void* user) {
  observer_ = observer;
  observerUser_ = user;
}

void MusicSynth::Render(float* interleavedStereo, int frames) {
  if (fluid_ == nullptr) {
    std::memset(interleavedStereo, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
    framesRendered_ += frames;
    return;
  }
  for (int done = 0; done < frames;) {
    int block = frames - done < kBlockFrames ? frames - done : kBlockFrames;
    float* out = interleavedStereo + 2 * done;
    fluid_synth_write_float(fluid_->synth, block, out, 0, 2, out, 1, 2);
    framesRendered_ += block;
    done += block;
  }
}

}  // namespace platform::synth

}  // namespace grindo
