#include "platform/synth/synthesizer.h"

#include <fluidsynth.h>

#include <cstdio>
#include <cstring>

#include "platform/file/regular_file.h"

namespace grindo {

namespace platform::synth {
namespace {

// FluidSynth's own block size: rendering in blocks of it lets a note-on be
// dated to the block that played it.
constexpr int kBlockFrames = 64;

void QuietLog(int /*level*/, const char* /*message*/, void* /*data*/) {}

void ErrorLog(int /*level*/, const char* message, void* /*data*/) {
  std::fprintf(stderr, "fluidsynth: %s\n", message);
}

void QuietFluidSynthLog() {
  static bool done = false;
  if (done) {
    return;
  }
  done = true;
  fluid_set_log_function(FLUID_PANIC, ErrorLog, nullptr);
  fluid_set_log_function(FLUID_ERR, ErrorLog, nullptr);
  fluid_set_log_function(FLUID_WARN, QuietLog, nullptr);
  fluid_set_log_function(FLUID_INFO, QuietLog, nullptr);
  fluid_set_log_function(FLUID_DBG, QuietLog, nullptr);
}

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
  QuietFluidSynthLog();
  fluid_ = std::make_unique<Fluid>();
  fluid_->settings = new_fluid_settings();
  if (fluid_->settings == nullptr) {
    fluid_.reset();
    return false;
  }
  ApplySettings(fluid_->settings, sampleRate);
  fluid_->synth = new_fluid_synth(fluid_->settings);
  if (fluid_->synth == nullptr) {
    fluid_.reset();
    return false;
  }
  sampleRate_ = sampleRate;
  for (const std::string& path : fontPaths) {
    // FluidSynth opens the font itself, the ordinary way: a FIFO or a device
    // in its place would hold the start-up for ever, so only a regular file
    // is handed over.
    if (file::IsReadableRegularFile(path.c_str())) {
      fontId_ = fluid_synth_sfload(fluid_->synth, path.c_str(), 1);
      if (fontId_ >= 0) {
        return true;
      }
    }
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
