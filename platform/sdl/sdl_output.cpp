#include "platform/sdl/sdl_output.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "platform/common/mixer.h"
#include "platform/common/output_watch.h"

namespace grindo {

namespace platform::sdl {
namespace {

void MixCallback(void* /*user*/, Uint8* stream, int length) {
  const int frames = length / static_cast<int>(2 * sizeof(float));
  mixer::Mix(reinterpret_cast<float*>(stream), frames);
}

SDL_AudioDeviceID OpenDefaultOutput(int* sampleRate, int* bufferFrames) {
  SDL_AudioSpec wanted{};
  wanted.freq = mixer::kDeviceSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = mixer::kDeviceBufferFrames;
  wanted.callback = MixCallback;
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts to the card, so the mixer always sees
  // exactly the format it asked for, on every device it is given.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  *sampleRate = obtained.freq;
  *bufferFrames = obtained.samples;
  return id;
}

// The open output as the watch sees it. Only the watch's thread touches it
// once the watch runs; the removal report comes from SDL's audio thread.
class SdlOutputPort final : public OutputPort {
 public:
  bool OpenFirst(int* sampleRate, int* bufferFrames) {
    return Start(OpenDefaultOutput(sampleRate, bufferFrames));
  }

  // A fresh start of SDL's audio driver each time: after the sound server
  // went away the driver's own connection to it is dead as well, and only a
  // new one reaches the server that took its place.
  bool Open() override {
    if (SDL_AudioInit(nullptr) != 0) {
      return false;
    }
    int sampleRate = 0;
    int bufferFrames = 0;
    if (Start(OpenDefaultOutput(&sampleRate, &bufferFrames))) {
      return true;
    }
    SDL_AudioQuit();
    return false;
  }

  // Closing waits for a running callback. Shutting the driver down lets go of
  // its connection, and with it the descriptors of a dead one.
  void Close() override {
    SDL_CloseAudioDevice(id_);
    id_ = 0;
    openId.store(0);
    removalReported.store(false);
    SDL_AudioQuit();
  }

  // A removed device stays open but is stopped for good.
  bool Removed() override {
    return removalReported.load() || SDL_GetAudioDeviceStatus(id_) == SDL_AUDIO_STOPPED;
  }

  bool IsOpen() const { return id_ != 0; }
  void CloseForGood() {
    SDL_CloseAudioDevice(id_);
    id_ = 0;
    openId.store(0);
  }

  // Set from SDL's audio thread when it reports the device removed.
  static inline std::atomic<SDL_AudioDeviceID> openId{0};
  static inline std::atomic<bool> removalReported{false};

 private:
  bool Start(SDL_AudioDeviceID id) {
    if (id == 0) {
      return false;
    }
    id_ = id;
    openId.store(id);
    SDL_PauseAudioDevice(id, 0);
    return true;
  }

  SDL_AudioDeviceID id_ = 0;
};

// The watch's thread and what it shares with the thread that stops it. Made
// on the heap and left behind, never freed, if the watch is stuck in a call
// to a sound server that stopped answering when the program ends.
struct Keeper {
  SdlOutputPort port;
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  bool finished = false;
  SDL_Thread* thread = nullptr;
};

Keeper* keeper = nullptr;

// How long the end of the program waits for a watch that is inside a call to
// the sound server.
constexpr std::chrono::seconds kStopWait{1};

std::int64_t NowMs() {
  using std::chrono::duration_cast;
  using std::chrono::milliseconds;
  return duration_cast<milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void WakeKeeper() {
  if (keeper != nullptr) {
    std::lock_guard lock(keeper->mutex);
    keeper->wake.notify_all();
  }
}

// SDL reports a removed device from its audio thread; the watch hears of it
// at once rather than at its next check.
int SDLCALL NoteRemoval(void* /*user*/, SDL_Event* event) {
  if (event->type == SDL_AUDIODEVICEREMOVED && event->adevice.iscapture == 0 &&
      event->adevice.which != 0 && event->adevice.which == SdlOutputPort::openId.load()) {
    SdlOutputPort::removalReported.store(true);
    WakeKeeper();
  }
  return 0;
}

int SDLCALL KeepOutputPlaying(void* keeperOfThread) {
  auto* self = static_cast<Keeper*>(keeperOfThread);
  OutputWatch watch(mixer::FramesMixed());
  std::unique_lock lock(self->mutex);
  while (!self->stopping) {
    self->wake.wait_for(lock, std::chrono::milliseconds(kOutputCheckMs),
                        [self] { return self->stopping || SdlOutputPort::removalReported.load(); });
    if (self->stopping) {
      break;
    }
    lock.unlock();
    TendOutput(watch, self->port, mixer::FramesMixed(), NowMs());
    lock.lock();
  }
  self->finished = true;
  self->wake.notify_all();
  return 0;
}

}  // namespace

bool OpenWatchedOutput(int* sampleRate, int* bufferFrames) {
  auto* made = new Keeper;
  if (!made->port.OpenFirst(sampleRate, bufferFrames)) {
    delete made;
    return false;
  }
  keeper = made;
  SDL_AddEventWatch(NoteRemoval, nullptr);
  // Without a thread for it the output plays unwatched, as it did before.
  made->thread = SDL_CreateThread(KeepOutputPlaying, "sound-watch", made);
  if (made->thread == nullptr) {
    std::fprintf(stderr, "sound: the output cannot be watched: %s\n", SDL_GetError());
    std::fflush(stderr);
    std::lock_guard lock(made->mutex);
    made->finished = true;
  }
  return true;
}

void CloseWatchedOutput() {
  if (keeper == nullptr) {
    return;
  }
  SDL_DelEventWatch(NoteRemoval, nullptr);
  Keeper* self = keeper;
  std::unique_lock lock(self->mutex);
  self->stopping = true;
  self->wake.notify_all();
  // A sound server that stops answering can hold the watch inside SDL for as
  // long as it likes; the program ends without it then, and leaves SDL's
  // audio as it stands rather than shut it down under the watch's feet.
  if (!self->wake.wait_for(lock, kStopWait, [self] { return self->finished; })) {
    std::fprintf(stderr, "sound: the sound server does not answer; its device is left open\n");
    std::fflush(stderr);
    lock.unlock();
    SDL_DetachThread(self->thread);
    keeper = nullptr;
    return;
  }
  lock.unlock();
  if (self->thread != nullptr) {
    SDL_WaitThread(self->thread, nullptr);
  }
  if (self->port.IsOpen()) {
    self->port.CloseForGood();
  }
  keeper = nullptr;
  delete self;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace platform::sdl

}  // namespace grindo
