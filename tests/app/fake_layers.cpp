/*
 * Takes the place of the display, sound and music layers with functions that only record their
 * calls and keep flags for what exists. Each set-up asks the headless platform whether it is to
 * fail, and the releases note an object only if its set-up succeeded. ResetLayers clears the
 * records and the flags together, so that one test's objects do not show up in the next.
 */
#include "fake_layers.h"

#include "audio/music.h"
#include "audio/sound_effects.h"
#include "game/pending_error.h"
#include "game/sound_calls.h"
#include "platform/headless/faults.h"
#include "video/display.h"
#include "video/frame.h"

namespace fake {
namespace {

struct Objects {
  bool display = false;
  bool sprites = false;
  bool sound = false;
  bool music = false;
};

Objects objects;

// Returns 1 for success and 0 for failure. A failure sets pendingError and leaves the flag alone,
// so a later release does not report an object that was never made.
int SetUp(const char* operation, const char* failureText, bool& object) {
  if (platform::headless::RecordCall(operation)) {
    pendingError = failureText;
    return 0;
  }
  object = true;
  return 1;
}

// Clearing the flag keeps a second release from adding the name again.
void Release(const char* name, bool& object) {
  if (object) {
    TheLayers().objectsReleased.emplace_back(name);
    object = false;
  }
}

}  // namespace

Layers& TheLayers() {
  static Layers layers;
  return layers;
}

void ResetLayers() {
  TheLayers() = Layers{};
  objects = Objects{};
}

}  // namespace fake

using fake::TheLayers;

int InitDisplay(platform::WindowHandle window) {
  // Noted before the outcome is decided, so a failed set-up still shows which window it was given.
  TheLayers().windowsHandedOn.push_back(window);
  return fake::SetUp("InitDisplay", fake::kDisplayText, fake::objects.display);
}

int LoadSprites() {
  return fake::SetUp("LoadSprites", fake::kSpritesText, fake::objects.sprites);
}

void ReleaseDisplay() {
  platform::headless::RecordCall("ReleaseDisplay");
  // Sprites go before the display they are loaded after, and objectsReleased keeps that order.
  fake::Release("sprites", fake::objects.sprites);
  fake::Release("display", fake::objects.display);
}

int InitSoundEffects(platform::WindowHandle window) {
  TheLayers().windowsHandedOn.push_back(window);
  return fake::SetUp("InitSoundEffects", fake::kSoundText, fake::objects.sound);
}

void ReleaseSoundEffects() {
  platform::headless::RecordCall("ReleaseSoundEffects");
  fake::Release("sound", fake::objects.sound);
}

int InitMusic() {
  return fake::SetUp("InitMusic", fake::kMusicText, fake::objects.music);
}

void ReleaseMusic() {
  platform::headless::RecordCall("ReleaseMusic");
  fake::Release("music", fake::objects.music);
}

void MusicPlay() {
  platform::headless::RecordCall("MusicPlay");
  ++TheLayers().musicPlays;
}

void MusicSetTempo(double /*bpm*/) {}

void PlayEffect(SoundId /*id*/) {}

void RenderFrame() {
  platform::headless::RecordCall("RenderFrame");
  // Counted before the hook runs, so the hook sees a number that includes the current frame.
  ++TheLayers().framesRun;
  if (TheLayers().onFrame) {
    // A copy: the hook may replace itself.
    const std::function<void()> hook = TheLayers().onFrame;
    hook();
  }
}
