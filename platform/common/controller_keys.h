#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

#include "platform/window.h"

namespace grindo {

// How game controllers hold keys, the same for every backend that reads
// them (sdl, web): each source on a controller (a d-pad direction, the left
// stick, a button) holds at most one key; a key goes down when its first
// holder presses it and up when its last lets go, and the direction last
// pressed repeats as a held key does (common/stick_direction.h). Each backend
// turns its own controller events into the sources below.
namespace platform::common {

// What on one controller can hold a key.
enum class PadSource : std::size_t {
  kDpadLeft,
  kDpadRight,
  kDpadUp,
  kDpadDown,
  kStick,
  kButtonA,
  kButtonStart,
  kButtonBack,
};
inline constexpr std::size_t kPadSourceCount = 8;

// The key a button source holds: the d-pad the arrows, A and Start the space
// bar, Back the escape key (the stick's key is StickKey's).
constexpr std::uintptr_t PadButtonKey(PadSource source) {
  switch (source) {
    case PadSource::kDpadLeft:
      return kKeyLeft;
    case PadSource::kDpadRight:
      return kKeyRight;
    case PadSource::kDpadUp:
      return kKeyUp;
    case PadSource::kDpadDown:
      return kKeyDown;
    case PadSource::kButtonA:
    case PadSource::kButtonStart:
      return kKeySpace;
    case PadSource::kButtonBack:
      return kKeyEscape;
    case PadSource::kStick:
      break;
  }
  return 0;
}

using KeyPoster = void (*)(MessageId id, std::uintptr_t key, std::intptr_t lParam);
using MillisecondClock = std::uint64_t (*)();  // read only when a time is needed

class ControllerKeys {
 public:
  // Makes the source of the controller `pad` hold key (0: hold none),
  // posting the key-up and key-down it causes; a key going down reads now.
  void Hold(int pad, PadSource source, std::uintptr_t key, MillisecondClock now, KeyPoster post);

  // The key the source of the controller holds, 0 for none.
  std::uintptr_t Held(int pad, PadSource source) const;

  // Lets go of everything the controller holds; with forget it is then
  // unknown (unplugged).
  void LetGo(int pad, KeyPoster post, bool forget);

  // Lets go of everything every controller holds (the window lost the keys).
  void LetGoAll(KeyPoster post);

  // Posts the held direction's repeat when it is due (now is read only while
  // a direction is held); a late poll gets one repeat, not a burst of the
  // missed ones.
  void Repeat(MillisecondClock now, KeyPoster post);

 private:
  using Keys = std::array<std::uintptr_t, kPadSourceCount>;
  int Holders(std::uintptr_t key) const;
  void LetGoKeys(Keys& keys, KeyPoster post);
  void HoldKey(Keys& keys, PadSource source, std::uintptr_t key, MillisecondClock now,
               KeyPoster post);

  std::map<int, Keys> pads_;
  std::uintptr_t repeating_ = 0;  // the held direction that repeats, 0 for none
  std::uint64_t nextRepeat_ = 0;
};

}  // namespace platform::common

}  // namespace grindo
