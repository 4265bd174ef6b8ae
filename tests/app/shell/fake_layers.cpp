/*
 * Puts recording functions in place of the shell's set-up, release, frame and sound layers. The
 * set-up functions go through SetUp, which can be made to fail, and the release functions through
 * Release, which reports an object only if it had been set up. Both work on one shared set of
 * flags, which ResetLayers clears when it installs the functions, so it has to run before a test
 * drives the shell.
 */
#include "fake_layers.h"

#include "app/shell/shell_layers.h"
#include "game/pending_error.h"
#include "platform/headless/faults.h"

namespace grindo {

namespace fake {
namespace {

struct Objects {
  bool display = false;
  bool sprites = false;
  bool sound = false;
  bool music = false;
};

Objects objects;

// A true result from RecordCall means this step is to fail. The flag is then left alone, so an
// object that never came up adds no name when it is released later.
int SetUp(const char* operation, const char* failureText, bool& object) {
  if (platform::headless::RecordCall(operation)) {
    pendingError = failureText;
    return 0;
  }
  object = true;
  return 1;
}

void Release(const char* name, bool& object) {
  if (object) {
    TheLayers().objectsReleased.emplace_back(name);
    object = false;
  }
}

int InitDisplay(platform::WindowHandle window) {
  // Recorded before the step can fail, so a failed step still shows which window it was given.
  TheLayers().windowsHandedOn.push_back(window);
  return SetUp("InitDisplay", kDisplayText, objects.display);
}

int LoadSprites() {
  return SetUp("LoadSprites", kSpritesText, objects.sprites);
}

void ReleaseDisplay() {
  platform::headless::RecordCall("ReleaseDisplay");
  // One call covers both objects, sprites first. A second call is logged again but adds no names,
  // as the flags are already false.
  Release("sprites", objects.sprites);
  Release("display", objects.display);
}

int InitSoundEffects(platform::WindowHandle window) {
  TheLayers().windowsHandedOn.push_back(window);
  return SetUp("InitSoundEffects", kSoundText, objects.sound);
}

void ReleaseSoundEffects() {
  platform::headless::RecordCall("ReleaseSoundEffects");
  Release("sound", objects.sound);
}

int InitMusic() {
  return SetUp("InitMusic", kMusicText, objects.music);
}

void ReleaseMusic() {
  platform::headless::RecordCall("ReleaseMusic");
  Release("music", objects.music);
}

class FakeSounds final : public SoundSink {
 public:
  void PlayEffect(SoundId /*id*/) override {}
  void MusicPlay() override {
    platform::headless::RecordCall("MusicPlay");
    ++TheLayers().musicPlays;
  }
  void MusicSetTempo(double /*bpm*/) override {}
};

FakeSounds sounds;

void RenderFrame() {
  platform::headless::RecordCall("RenderFrame");
  // Counted before the hook runs, so a hook reading framesRun in the first frame sees 1.
  ++TheLayers().framesRun;
  if (TheLayers().onFrame) {
    // A copy: the hook may replace itself.
    const std::function<void()> hook = TheLayers().onFrame;
    hook();
  }
}

}  // namespace

Layers& TheLayers() {
  static Layers layers;
  return layers;
}

void ResetLayers() {
  TheLayers() = Layers{};
  // Cleared directly and not through Release, so objects left over from an earlier test put no
  // names into the fresh record.
  objects = Objects{};
  InstallShellLayers({InitDisplay, LoadSprites, InitSoundEffects, InitMusic, ReleaseDisplay,
                      ReleaseSoundEffects, ReleaseMusic, RenderFrame, &sounds});
}

}  // namespace fake

}  // namespace grindo
