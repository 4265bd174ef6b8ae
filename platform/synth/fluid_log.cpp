#include "platform/synth/fluid_log.h"

#include <dlfcn.h>
#include <fluidsynth.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace grindo::platform::synth::fluid_log {
namespace {

// FluidSynth's DLS loader (libinstpatch) reports through GLib's log, not
// FluidSynth's: it says a critical for every font that is no DLS file, so a
// broken font's load speaks through both. GLib is reached through the dynamic
// linker, so a FluidSynth built without it needs nothing.
using GlibLogFunc = void (*)(const char* domain, int level, const char* message, void* data);
using SetGlibDefaultHandler = GlibLogFunc (*)(GlibLogFunc handler, void* data);

SetGlibDefaultHandler GlibSetter() {
  static const auto set =
      reinterpret_cast<SetGlibDefaultHandler>(dlsym(RTLD_DEFAULT, "g_log_set_default_handler"));
  return set;
}

// A load of a broken font says a few lines; a bound keeps a pathological one
// from growing the buffer without end.
constexpr size_t kMaxKept = 64;

struct Kept {
  bool fromGlib = false;
  bool hasDomain = false;
  std::string domain;
  int level = 0;
  std::string message;
};

struct Log {
  std::mutex mutex;
  bool holding = false;
  GlibLogFunc glibBefore = nullptr;  // GLib's handler while ours holds
  std::vector<Kept> kept;
  size_t dropped = 0;
};

// Never destroyed: the loader thread may still log while the program's
// static objects go away.
Log& TheLog() {
  static Log& log = *new Log;
  return log;
}

void WriteError(const char* message) {
  std::fprintf(stderr, "fluidsynth: %s\n", message);
}

void Keep(Log& log, Kept kept) {
  if (log.kept.size() < kMaxKept) {
    log.kept.push_back(std::move(kept));
  } else {
    ++log.dropped;
  }
}

void OnError(int /*level*/, const char* message, void* /*data*/) {
  Log& log = TheLog();
  const std::lock_guard<std::mutex> lock(log.mutex);
  if (log.holding) {
    Keep(log, Kept{false, false, {}, 0, message});
  } else {
    WriteError(message);
  }
}

void OnChatter(int /*level*/, const char* /*message*/, void* /*data*/) {}

// Installed only while holding; GLib calls it without a lock of its own.
void OnGlib(const char* domain, int level, const char* message, void* /*data*/) {
  Log& log = TheLog();
  const std::lock_guard<std::mutex> lock(log.mutex);
  if (log.holding) {
    Keep(log, Kept{true, domain != nullptr, domain != nullptr ? domain : "", level, message});
  } else if (log.glibBefore != nullptr) {
    log.glibBefore(domain, level, message, nullptr);
  }
}

// Ends the holding; with `write` the kept messages are written first, each
// the way it would have been at once.
void EndHolding(bool write) {
  Log& log = TheLog();
  const std::lock_guard<std::mutex> lock(log.mutex);
  const GlibLogFunc glibBefore = std::exchange(log.glibBefore, nullptr);
  if (glibBefore != nullptr) {
    GlibSetter()(glibBefore, nullptr);
  }
  if (write) {
    for (const Kept& kept : log.kept) {
      if (!kept.fromGlib) {
        WriteError(kept.message.c_str());
      } else if (glibBefore != nullptr) {
        glibBefore(kept.hasDomain ? kept.domain.c_str() : nullptr, kept.level, kept.message.c_str(),
                   nullptr);
      }
    }
    if (log.dropped > 0) {
      std::fprintf(stderr, "fluidsynth: (%zu more messages)\n", log.dropped);
    }
  }
  log.holding = false;
  log.kept.clear();
  log.dropped = 0;
}

}  // namespace

void Install() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    fluid_set_log_function(FLUID_PANIC, OnError, nullptr);
    fluid_set_log_function(FLUID_ERR, OnError, nullptr);
    fluid_set_log_function(FLUID_WARN, OnChatter, nullptr);
    fluid_set_log_function(FLUID_INFO, OnChatter, nullptr);
    fluid_set_log_function(FLUID_DBG, OnChatter, nullptr);
  });
}

void Hold() {
  Log& log = TheLog();
  const std::lock_guard<std::mutex> lock(log.mutex);
  if (log.holding) {
    return;
  }
  log.holding = true;
  if (GlibSetter() != nullptr && log.glibBefore == nullptr) {
    log.glibBefore = GlibSetter()(OnGlib, nullptr);
  }
}

void Release() {
  EndHolding(true);
}

void Discard() {
  EndHolding(false);
}

}  // namespace grindo::platform::synth::fluid_log
