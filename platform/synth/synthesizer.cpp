#include "platform/synth/synthesizer.h"

#include <dlfcn.h>
#include <fluidsynth.h>

#include <atomic>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/common/startup_trace.h"
#include "platform/file/regular_file.h"
#include "platform/synth/fluid_log.h"

namespace grindo {

namespace platform::synth {
namespace {

// FluidSynth's own block size: rendering in blocks of it lets a note-on be
// dated to the block that played it.
constexpr int kBlockFrames = 64;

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

// With `abandoned` set (from another thread) no further font is tried.
Made MakeSynth(int sampleRate, const std::vector<std::string>& fontPaths,
               const std::atomic<bool>* abandoned = nullptr) {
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
