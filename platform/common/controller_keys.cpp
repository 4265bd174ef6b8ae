/*
 * Turns what the sources of all controllers hold into key-down and key-up messages. Each change of
 * a slot goes through HoldKey, which counts a key's holders over every controller, so two sources
 * on one key give one press and one release. Repeat is meant to be polled and posts the arrow
 * pressed last again.
 */
#include "platform/common/controller_keys.h"

#include "platform/common/stick_direction.h"

namespace grindo {

namespace platform::common {
namespace {

bool IsArrow(std::uintptr_t key) {
  return key >= kKeyLeft && key <= kKeyDown;
}

}  // namespace

int ControllerKeys::Holders(std::uintptr_t key) const {
  int holders = 0;
  for (const auto& [pad, keys] : pads_) {
    for (std::uintptr_t held : keys) {
      holders += held == key ? 1 : 0;
    }
  }
  return holders;
}

void ControllerKeys::HoldKey(Keys& keys, PadSource source, std::uintptr_t key, MillisecondClock now,
                             KeyPoster post) {
  std::uintptr_t& slot = keys[static_cast<std::size_t>(source)];
  const std::uintptr_t before = slot;
  if (before == key) {
    return;
  }
  // Emptied before counting, so Holders finds only the others still holding the old key; its
  // key-up also goes out before the new key-down.
  slot = 0;
  if (before != 0 && Holders(before) == 0) {
    post(MessageId::KeyUp, before, 1);
    if (repeating_ == before) {
      repeating_ = 0;
    }
  }
  slot = key;
  if (key != 0 && Holders(key) == 1) {
    post(MessageId::KeyDown, key, 1);
    // A newly pressed key that is no arrow also ends the repeat of an arrow still held.
    repeating_ = IsArrow(key) ? key : 0;
    nextRepeat_ = now() + kFirstRepeatMilliseconds;
  }
}

void ControllerKeys::Hold(int pad, PadSource source, std::uintptr_t key, MillisecondClock now,
                          KeyPoster post) {
  HoldKey(pads_[pad], source, key, now, post);
}

std::uintptr_t ControllerKeys::Held(int pad, PadSource source) const {
  auto found = pads_.find(pad);
  return found != pads_.end() ? found->second[static_cast<std::size_t>(source)] : 0;
}

void ControllerKeys::LetGoKeys(Keys& keys, KeyPoster post) {
  for (std::size_t source = 0; source < kPadSourceCount; ++source) {
    HoldKey(keys, static_cast<PadSource>(source), 0, nullptr, post);  // letting go reads no time
  }
}

void ControllerKeys::LetGo(int pad, KeyPoster post, bool forget) {
  auto found = pads_.find(pad);
  if (found == pads_.end()) {
    return;
  }
  LetGoKeys(found->second, post);
  // Erasing comes last: LetGoKeys works on this entry, and Holders walks the map.
  if (forget) {
    pads_.erase(found);
  }
}

void ControllerKeys::LetGoAll(KeyPoster post) {
  for (auto& [pad, keys] : pads_) {
    LetGoKeys(keys, post);
  }
}

void ControllerKeys::Repeat(MillisecondClock clock, KeyPoster post) {
  if (repeating_ == 0) {
    return;
  }
  const std::uint64_t now = clock();
  if (now < nextRepeat_) {
    return;
  }
  post(MessageId::KeyDown, repeating_, 1 | kKeyRepeatFlag);
  // Counted from the due time, not from now, so slightly late polls do not slow the rhythm.
  nextRepeat_ += kRepeatMilliseconds;
  if (nextRepeat_ <= now) {
    nextRepeat_ = now + kRepeatMilliseconds;
  }
}

}  // namespace platform::common

}  // namespace grindo
