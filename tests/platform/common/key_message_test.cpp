/*
 * Checks how a key event becomes a message id and its lParam, by a table. Each case holds an event
 * and the message expected of it, and one loop puts them all through KeyMessageOf. The cases cover
 * presses, releases and repeats, with and without Alt and Ctrl.
 */
#include "platform/common/key_message.h"

#include <gtest/gtest.h>

namespace grindo {

namespace {

using platform::MessageId;
using platform::common::KeyEvent;
using platform::common::KeyMessageOf;

// The rule both keyboards follow (the desktop's SDL keys and the page's):
// F10 and Alt without Ctrl make system keys, Alt's flag only on those.
TEST(KeyMessage, F10AndAltWithoutCtrlAreSystemKeys) {
  constexpr std::intptr_t kRepeat = platform::kKeyRepeatFlag;
  constexpr std::intptr_t kAlt = platform::kKeyAltFlag;
  struct Case {
    const char* what;
    KeyEvent key;
    MessageId id;
    std::intptr_t lParam;
  };
  // The event's flags are, in order, down, repeat, Alt and Ctrl. Ctrl turns Alt+Enter back into a
  // plain key without the Alt flag, but F10 stays a system key with Ctrl held, and then keeps
  // Alt's flag too.
  const Case cases[] = {
      {"a plain key down", {'A', true, false, false, false}, MessageId::KeyDown, 1},
      {"a plain key up", {'A', false, false, false, false}, MessageId::KeyUp, 1},
      {"a held key's repeat", {'A', true, true, false, false}, MessageId::KeyDown, 1 | kRepeat},
      {"F10 down", {platform::kKeyF10, true, false, false, false}, MessageId::SystemKeyDown, 1},
      {"F10 up", {platform::kKeyF10, false, false, false, false}, MessageId::SystemKeyUp, 1},
      {"F10 with Ctrl", {platform::kKeyF10, true, false, false, true}, MessageId::SystemKeyDown, 1},
      {"Alt+Enter",
       {platform::kKeyReturn, true, false, true, false},
       MessageId::SystemKeyDown,
       1 | kAlt},
      {"Alt+Enter let go",
       {platform::kKeyReturn, false, false, true, false},
       MessageId::SystemKeyUp,
       1 | kAlt},
      {"Alt+Enter repeating",
       {platform::kKeyReturn, true, true, true, false},
       MessageId::SystemKeyDown,
       1 | kAlt | kRepeat},
      {"Ctrl+Alt+Enter", {platform::kKeyReturn, true, false, true, true}, MessageId::KeyDown, 1},
      {"Alt+F10",
       {platform::kKeyF10, true, false, true, false},
       MessageId::SystemKeyDown,
       1 | kAlt},
      {"Ctrl+Alt+F10",
       {platform::kKeyF10, true, false, true, true},
       MessageId::SystemKeyDown,
       1 | kAlt},
  };
  for (const Case& c : cases) {
    const platform::common::KeyMessage message = KeyMessageOf(c.key);
    // The cases share these lines, so the name tells which one failed.
    EXPECT_EQ(message.id, c.id) << c.what;
    EXPECT_EQ(message.lParam, c.lParam) << c.what;
  }
}

}  // namespace

}  // namespace grindo
