// The page's key events as window messages: the browser's repeat flag
// kept (a held key's repeats are no fresh presses), and Alt+Enter switching
// the full screen only when first pressed.
#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

#include "platform/window.h"

namespace grindo {

namespace {

using platform::MessageId;
using platform::web::BrowserKey;
using platform::web::MessageOfBrowserKey;

constexpr int kEnter = 13;
constexpr int kLeft = 37;

TEST(WebKeys, RepeatsKeepTheirFlagAndOnlyAFreshAltEnterSwitches) {
  constexpr std::intptr_t kRepeat = platform::kKeyRepeatFlag;
  constexpr std::intptr_t kAlt = platform::kKeyAltFlag;
  struct Case {
    const char* what;
    // The rows fill this by position: key code, down, repeat, Alt, Ctrl. The last four are all
    // bools, so reordering them in BrowserKey would still compile but change what each row means.
    BrowserKey key;
    MessageId id;
    std::intptr_t lParam;
    bool switches;
  };
  // Alt alone makes a system message and sets its flag, so a held Alt+Enter gives 1 | kAlt |
  // kRepeat. With Ctrl down as well, the same key is a plain KeyDown with lParam 1 and switches
  // nothing.
  const Case cases[] = {
      {"an arrow", {kLeft, true, false, false, false}, MessageId::KeyDown, 1, false},
      {"a held arrow", {kLeft, true, true, false, false}, MessageId::KeyDown, 1 | kRepeat, false},
      {"Alt+Enter", {kEnter, true, false, true, false}, MessageId::SystemKeyDown, 1 | kAlt, true},
      {"Alt+Enter held",
       {kEnter, true, true, true, false},
       MessageId::SystemKeyDown,
       1 | kAlt | kRepeat,
       false},
      {"Alt+Enter let go",
       {kEnter, false, false, true, false},
       MessageId::SystemKeyUp,
       1 | kAlt,
       false},
      {"Enter", {kEnter, true, false, false, false}, MessageId::KeyDown, 1, false},
      {"Ctrl+Alt+Enter", {kEnter, true, false, true, true}, MessageId::KeyDown, 1, false},
      {"F11, the browser's own", {122, true, false, false, false}, MessageId::KeyDown, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const platform::web::BrowserKeyMessage message = MessageOfBrowserKey(c.key);
    // The browser's key code must come through unchanged as the virtual key, 37 for the left
    // arrow, whatever the modifiers.
    EXPECT_EQ(message.virtualKey, static_cast<std::uintptr_t>(c.key.keyCode));
    EXPECT_EQ(message.message.id, c.id);
    EXPECT_EQ(message.message.lParam, c.lParam);
    EXPECT_EQ(message.switchesFullScreen, c.switches);
  }
}

TEST(WebKeys, KeyCodesOutsideTheVirtualKeysAreRefused) {
  // Zero doubles as the refusal, so key code 0 can't stand for a key; 255 is refused too, although
  // it fits in a byte.
  for (int keyCode : {0, -1, 255, 1000}) {
    SCOPED_TRACE(keyCode);
    EXPECT_EQ(MessageOfBrowserKey({keyCode, true, false, true, false}).virtualKey, 0u);
  }
}

}  // namespace

}  // namespace grindo
