/*
 * Checks that keyboard events, controller input and window mode switches reach a program as the
 * expected messages. A test pushes an SDL event or moves a virtual controller, then empties the
 * message queue with TakeKeys and compares the exact list of key messages, order included.
 * Controller repeats run on testNow, a clock the tests share and move forward by hand, while the
 * window tests wait in real time. The suite set-up attaches one controller before its first
 * platform call and registers the class "test" that the window tests name. A virtual controller's
 * change takes effect only when events are next read, so a poll has to follow it.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/display_device.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/sdl_internals.h"
#include "platform/window.h"

namespace grindo {

// The real SDL backend on a private X screen of 1600 x 1200: SDL events
// pushed into SDL's queue, or made by SDL's own virtual game controller,
// come out of PollMessage as the window's messages.
namespace {

using platform::MessageId;

// A key message reduced to what the tests compare. Equality covers all three fields, so a missing
// repeat or Alt flag fails a test just as a wrong key does.
struct Key {
  MessageId id;
  std::uintptr_t key;
  // 1 is the value without the repeat or the Alt flag; kRepeat and kAlt add their flag to it.
  std::intptr_t lParam = 1;
  bool operator==(const Key&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Key's own namespace. The
// lParam is printed in hex because its flags are bits.
void PrintTo(const Key& key, std::ostream* out) {
  *out << "{id " << static_cast<int>(key.id) << ", key " << key.key << ", lParam 0x" << std::hex
       << key.lParam << std::dec << "}";
}

constexpr std::intptr_t kRepeat = 1 | platform::kKeyRepeatFlag;
constexpr std::intptr_t kAlt = 1 | platform::kKeyAltFlag;

Key Down(std::uintptr_t key, std::intptr_t lParam = 1) {
  return {MessageId::KeyDown, key, lParam};
}
Key Up(std::uintptr_t key, std::intptr_t lParam = 1) {
  return {MessageId::KeyUp, key, lParam};
}
// System keys carry the Alt flag by default. F10 is a system key without Alt, so its cases pass 1
// instead.
Key SystemDown(std::uintptr_t key, std::intptr_t lParam = kAlt) {
  return {MessageId::SystemKeyDown, key, lParam};
}
Key SystemUp(std::uintptr_t key, std::intptr_t lParam = kAlt) {
  return {MessageId::SystemKeyUp, key, lParam};
}

// The tests take messages straight from PollMessage and dispatch none, so the answer given here
// plays no part in them.
std::intptr_t Procedure(platform::WindowHandle, MessageId, std::uintptr_t, std::intptr_t) {
  return 0;
}

// Milliseconds for the controllers' repeat. Tests add to it and do not set it back, so
// expectations must rest on the time passed since a press, not on the value itself.
std::uint64_t testNow = 1000;
std::uint64_t TestClock() {
  return testNow;
}

// The key messages waiting now; the window's other messages are left out.
std::vector<Key> TakeKeys() {
  // Polls until the queue is empty, so a result holds just what came since the last call. Polling
  // is also what notices controller changes and due repeats: after moving testNow, nothing shows
  // until this runs.
  std::vector<Key> keys;
  platform::Message message;
  while (platform::PollMessage(message)) {
    if (message.id == MessageId::KeyDown || message.id == MessageId::KeyUp ||
        message.id == MessageId::SystemKeyDown || message.id == MessageId::SystemKeyUp) {
      keys.push_back({message.id, message.wParam, message.lParam});
    }
  }
  return keys;
}

SDL_Event KeyEvent(bool down, SDL_Keycode sym, Uint16 mod, bool repeat = false) {
  // SDL_Event is a union, zeroed here so that the fields not set below, such as the window id, are
  // 0.
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.type = event.type;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.sym = sym;
  // Derived from the key code through SDL's current layout, so the two agree as they would for a
  // real key press.
  event.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  event.key.keysym.mod = mod;
  return event;
}

// SDL copies the event into its queue, so a local one will do. A failed assertion here leaves only
// this helper; the calling test runs on.
void Push(SDL_Event event) {
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// A game controller as SDL's virtual joystick driver makes it: every button
// and axis of the standard controller, in their order.
class VirtualPad {
 public:
  // If attaching or opening fails, joystick_ stays null. A constructor cannot use GoogleTest's
  // fatal assertions, so each test asserts plugged() before it touches a button.
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // One bit for each axis: 6 axes give (1 << 6) - 1 = 0x3F. The button mask is built the same
    // way.
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = "virtual pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index >= 0) {
      joystick_ = SDL_JoystickOpen(index);
    }
  }
  ~VirtualPad() { Unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool plugged() const { return joystick_ != nullptr; }

  // Only records the new state. SDL turns it into an event at its next joystick update, which
  // reading events brings about; a press and release with no poll between them would go unnoticed.
  void Button(SDL_GameControllerButton button, bool pressed) {
    SDL_JoystickSetVirtualButton(joystick_, button, pressed ? 1 : 0);
  }
  void Axis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
  }

  // May be called more than once: a test can unplug the controller itself, and the destructor then
  // finds null and does nothing.
  void Unplug() {
    if (joystick_ == nullptr) {
      return;
    }
    // Device indices shift as controllers come and go, while the instance id stays the same. The
    // index to detach is therefore looked up now, not remembered from the constructor.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      if (SDL_JoystickGetDeviceInstanceID(index) == id) {
        SDL_JoystickDetachVirtual(index);
        // Detaching renumbers the remaining devices, so the loop must not go on with its old
        // index.
        break;
      }
    }
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
};

// Holds what the tests need once per suite. SdlWindowModeTest inherits the static set-up and
// tear-down, so they run again for that suite, with a new earlyPad.
class SdlInputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The test's window has no keyboard focus on a screen without a window
    // manager; SDL would then keep the controllers' events from it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // One controller is plugged in before the program starts.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    // Must come before RegisterWindowClass, the first platform call, or this would be one more
    // controller plugged in later.
    earlyPad = new VirtualPad();
    ASSERT_TRUE(earlyPad->plugged()) << SDL_GetError();
    platform::WindowClass windowClass;
    windowClass.procedure = Procedure;
    windowClass.className = "test";
    ASSERT_TRUE(platform::RegisterWindowClass(windowClass)) << SDL_GetError();
    platform::sdl::SetGamepadClock(TestClock);
  }
  static void TearDownTestSuite() {
    // The destructor detaches the controller, so a suite that follows does not find it still
    // plugged in.
    delete earlyPad;
    earlyPad = nullptr;
    platform::sdl::SetGamepadClock(nullptr);
  }
  // Throws away what the test before left in the queue, such as the messages of its controller
  // being unplugged.
  void SetUp() override { TakeKeys(); }

  // Lives through the whole suite, so a test that presses something on it must also let go, or the
  // next test starts with a key held.
  static VirtualPad* earlyPad;
};

VirtualPad* SdlInputTest::earlyPad = nullptr;

// One SDL key event in, exactly one key message out. Without NumLock the keypad gives the arrow
// and navigation keys; with it, 96 plus the digit, so 4 is 100 and 8 is 104. Alt makes a system
// key, but Ctrl+Alt a plain one. Alt's own key-up arrives with no modifier set and still has to
// carry the Alt flag.
TEST_F(SdlInputTest, KeysAsTheKeyboardGivesThem) {
  struct Case {
    const char* name;
    SDL_Event event;
    Key message;
  };
  const Case cases[] = {
      {"an arrow", KeyEvent(true, SDLK_LEFT, KMOD_NONE), Down(37)},
      {"a letter", KeyEvent(true, SDLK_q, KMOD_NONE), Down('Q')},
      {"a held key repeats", KeyEvent(true, SDLK_UP, KMOD_NONE, true), Down(38, kRepeat)},
      {"its key-up", KeyEvent(false, SDLK_UP, KMOD_NONE), Up(38)},
      {"keypad 4 without NumLock", KeyEvent(true, SDLK_KP_4, KMOD_NONE), Down(37)},
      {"keypad 8 without NumLock", KeyEvent(true, SDLK_KP_8, KMOD_NONE), Down(38)},
      {"keypad 6 without NumLock", KeyEvent(true, SDLK_KP_6, KMOD_NONE), Down(39)},
      {"keypad 2 without NumLock", KeyEvent(true, SDLK_KP_2, KMOD_NONE), Down(40)},
      {"keypad 7 without NumLock", KeyEvent(true, SDLK_KP_7, KMOD_NONE), Down(36)},
      {"keypad 1 without NumLock", KeyEvent(true, SDLK_KP_1, KMOD_NONE), Down(35)},
      {"keypad 9 without NumLock", KeyEvent(true, SDLK_KP_9, KMOD_NONE), Down(33)},
      {"keypad 3 without NumLock", KeyEvent(true, SDLK_KP_3, KMOD_NONE), Down(34)},
      {"keypad 4 up without NumLock", KeyEvent(false, SDLK_KP_4, KMOD_NONE), Up(37)},
      {"keypad 4 with NumLock", KeyEvent(true, SDLK_KP_4, KMOD_NUM), Down(100)},
      {"keypad 8 with NumLock", KeyEvent(true, SDLK_KP_8, KMOD_NUM), Down(104)},
      {"keypad period with NumLock", KeyEvent(true, SDLK_KP_PERIOD, KMOD_NUM), Down(110)},
      {"keypad period without NumLock", KeyEvent(true, SDLK_KP_PERIOD, KMOD_NONE), Down(46)},
      {"the arrow keys with NumLock", KeyEvent(true, SDLK_RIGHT, KMOD_NUM), Down(39)},
      {"Alt+Left", KeyEvent(true, SDLK_LEFT, KMOD_LALT), SystemDown(37)},
      {"Alt+Left with NumLock", KeyEvent(true, SDLK_LEFT, KMOD_LALT | KMOD_NUM), SystemDown(37)},
      {"right Alt+keypad 4", KeyEvent(true, SDLK_KP_4, KMOD_RALT), SystemDown(37)},
      {"Alt+Left held", KeyEvent(true, SDLK_LEFT, KMOD_LALT, true),
       SystemDown(37, kAlt | platform::kKeyRepeatFlag)},
      {"Alt+Left let go", KeyEvent(false, SDLK_LEFT, KMOD_LALT), SystemUp(37)},
      {"Alt itself", KeyEvent(true, SDLK_LALT, KMOD_LALT), SystemDown(18)},
      {"Alt itself let go", KeyEvent(false, SDLK_LALT, KMOD_NONE), SystemUp(18)},
      {"Alt+Space", KeyEvent(true, SDLK_SPACE, KMOD_LALT), SystemDown(32)},
      {"F10", KeyEvent(true, SDLK_F10, KMOD_NONE), SystemDown(121, 1)},
      {"F10 let go", KeyEvent(false, SDLK_F10, KMOD_NONE), SystemUp(121, 1)},
      {"F11", KeyEvent(true, SDLK_F11, KMOD_NONE), Down(122)},
      {"Ctrl+Alt+Left", KeyEvent(true, SDLK_LEFT, KMOD_LCTRL | KMOD_LALT), Down(37)},
      {"Ctrl+Left", KeyEvent(true, SDLK_LEFT, KMOD_LCTRL), Down(37)},
      {"Shift+Left", KeyEvent(true, SDLK_LEFT, KMOD_LSHIFT), Down(37)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Push(c.event);
    // Comparing the whole list also catches an extra message, not just a wrong one.
    EXPECT_EQ(TakeKeys(), std::vector<Key>{c.message});
  }
}

// A system key-down's character comes as a system character.
TEST_F(SdlInputTest, ASystemKeyMakesASystemCharacter) {
  Push(KeyEvent(true, SDLK_x, KMOD_LALT));
  platform::Message message;
  ASSERT_TRUE(platform::PollMessage(message));
  EXPECT_EQ(message.id, MessageId::SystemKeyDown);
  // Translating queues the character as a message of its own, which the next poll returns.
  EXPECT_TRUE(platform::TranslateMessage(message));
  ASSERT_TRUE(platform::PollMessage(message));
  EXPECT_EQ(message.id, MessageId::SystemChar);
  EXPECT_EQ(message.wParam, 'x');
}

// Follows one held direction along the clock, then two held together.
TEST_F(SdlInputTest, TheDpadIsTheArrowKeysAndAHeldDirectionRepeats) {
  VirtualPad pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  // Plugging in makes no key message. This poll also lets the backend take the new controller in
  // before its buttons change.
  EXPECT_EQ(TakeKeys(), std::vector<Key>{});

  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  EXPECT_EQ(TakeKeys(), std::vector<Key>{Down(37)});
  // The keyboard's rhythm: the first repeat after 250 ms, then every 33 ms.
  struct Step {
    // Milliseconds added to testNow before the poll, counted from the previous step.
    std::uint64_t later;
    std::vector<Key> keys;
  };
  // Counted from the press, the polls fall at 249, 250, 282, 283, 316, 516, 548 and 549 ms. After
  // the repeat at 316 the next was due at 349; the poll at 516 gets one for all that were missed.
  // The next is then due at 516 + 33 = 549, which is why 548 gives nothing.
  const Step steps[] = {
      {249, {}},
      {1, {Down(37, kRepeat)}},
      {32, {}},
      {1, {Down(37, kRepeat)}},
      {33, {Down(37, kRepeat)}},
      // A late poll gets one repeat, not the missed ones, and the rhythm
      // goes on from it.
      {200, {Down(37, kRepeat)}},
      {32, {}},
      {1, {Down(37, kRepeat)}},
  };
  for (const Step& step : steps) {
    testNow += step.later;
    SCOPED_TRACE(testNow);
    EXPECT_EQ(TakeKeys(), step.keys);
  }

  // A second direction takes over the repeat; the first one's release stops nothing.
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  // No key-up for Left: two D-pad directions can be down together, unlike those of the stick,
  // which holds one at a time.
  EXPECT_EQ(TakeKeys(), std::vector<Key>{Down(38)});
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  EXPECT_EQ(TakeKeys(), std::vector<Key>{Up(37)});
  // The new direction waits its own full 250 ms, counted from its press. The clock has stood still
  // since then, so exactly one repeat is due.
  testNow += 250;
  EXPECT_EQ(TakeKeys(), std::vector<Key>{Down(38, kRepeat)});
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  EXPECT_EQ(TakeKeys(), std::vector<Key>{Up(38)});
  testNow += 1000;
  EXPECT_EQ(TakeKeys(), std::vector<Key>{});
}

// A direction is pressed at 8000 and let go under 6000, so a stick trembling near one limit does
// not send a stream of presses. testNow stands still throughout, so no repeats mix in.
TEST_F(SdlInputTest, TheLeftStickPressesPastItsDeadZoneAndLetsGoBelowASmallerOne) {
  VirtualPad pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  TakeKeys();
  struct Step {
    const char* name;
    SDL_GameControllerAxis axis;
    Sint16 value;
    std::vector<Key> keys;
  };
  // The stick keeps its state from row to row. With both axes at 32767 neither leads and Right
  // stays; once X drops to 20000, Down takes over, the old key going up before the new one goes
  // down. When Y returns to 0, X is still at 20000, so Right comes back.
  const Step steps[] = {
      {"inside the dead zone", SDL_CONTROLLER_AXIS_LEFTX, -7999, {}},
      {"past it", SDL_CONTROLLER_AXIS_LEFTX, -8000, {Down(37)}},
      {"back a little", SDL_CONTROLLER_AXIS_LEFTX, -6000, {}},
      {"back to the middle", SDL_CONTROLLER_AXIS_LEFTX, -5999, {Up(37)}},
      {"right", SDL_CONTROLLER_AXIS_LEFTX, 32767, {Down(39)}},
      {"a little down as well", SDL_CONTROLLER_AXIS_LEFTY, 20000, {}},
      {"down leads, but not clearly", SDL_CONTROLLER_AXIS_LEFTY, 32767, {}},
      {"right eases, down leads clearly", SDL_CONTROLLER_AXIS_LEFTX, 20000, {Up(39), Down(40)}},
      {"up at once", SDL_CONTROLLER_AXIS_LEFTY, -32768, {Up(40), Down(38)}},
      {"the right stick is no arrow", SDL_CONTROLLER_AXIS_RIGHTX, 32767, {}},
      {"the triggers are none", SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, {}},
      {"let go", SDL_CONTROLLER_AXIS_LEFTY, 0, {Up(38), Down(39)}},
      {"to the middle", SDL_CONTROLLER_AXIS_LEFTX, 0, {Up(39)}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    pad.Axis(step.axis, step.value);
    EXPECT_EQ(TakeKeys(), step.keys);
  }
}

// Two buttons share the space bar, which goes down with the first press and up with the last
// release. Buttons without a key give no message.
TEST_F(SdlInputTest, AAndStartAreTheSpaceBarAndBackIsEscape) {
  VirtualPad pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  TakeKeys();
  struct Step {
    SDL_GameControllerButton button;
    bool pressed;
    std::vector<Key> keys;
  };
  const Step steps[] = {
      {SDL_CONTROLLER_BUTTON_A, true, {Down(32)}},
      {SDL_CONTROLLER_BUTTON_START, true, {}},  // the space bar is down already
      {SDL_CONTROLLER_BUTTON_A, false, {}},
      {SDL_CONTROLLER_BUTTON_START, false, {Up(32)}},
      {SDL_CONTROLLER_BUTTON_BACK, true, {Down(27)}},
      {SDL_CONTROLLER_BUTTON_BACK, false, {Up(27)}},
      {SDL_CONTROLLER_BUTTON_B, true, {}},
      {SDL_CONTROLLER_BUTTON_X, true, {}},
      {SDL_CONTROLLER_BUTTON_GUIDE, true, {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(static_cast<int>(step.button));
    pad.Button(step.button, step.pressed);
    EXPECT_EQ(TakeKeys(), step.keys);
  }
  // The space bar does not repeat; the character comes from translating.
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  testNow += 1000;
  platform::Message message;
  // Polled one message at a time, because TranslateMessage needs the key-down itself, which
  // TakeKeys would have swallowed.
  ASSERT_TRUE(platform::PollMessage(message));
  EXPECT_EQ(message.id, MessageId::KeyDown);
  EXPECT_TRUE(platform::TranslateMessage(message));
  ASSERT_TRUE(platform::PollMessage(message));
  EXPECT_EQ(message.id, MessageId::Char);
  EXPECT_EQ(message.wParam, 32u);
  EXPECT_EQ(TakeKeys(), std::vector<Key>{});
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_EQ(TakeKeys(), std::vector<Key>{Up(32)});
}

// No button release arrives from a controller that is gone, so the key-up must come from the
// removal itself. Without it the direction would stay held and go on repeating.
TEST_F(SdlInputTest, UnpluggingAControllerLetsGoOfItsDirection) {
  VirtualPad pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  TakeKeys();
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  EXPECT_EQ(TakeKeys(), std::vector<Key>{Down(40)});
  pad.Unplug();
  EXPECT_EQ(TakeKeys(), std::vector<Key>{Up(40)});
  testNow += 1000;
  EXPECT_EQ(TakeKeys(), std::vector<Key>{}) << "no repeat after the key-up";
}

// The window losing the keyboard lets go of the controllers' keys too, as of
// the keyboard's; a release that comes later changes nothing.
TEST_F(SdlInputTest, LosingTheKeyboardLetsGoOfTheControllersKeys) {
  VirtualPad pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  TakeKeys();
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  EXPECT_EQ(TakeKeys(), std::vector<Key>{Down(37)});
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(TakeKeys(), std::vector<Key>{Down(32)});
  SDL_Event focusLost{};
  focusLost.type = SDL_WINDOWEVENT;
  focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(focusLost);
  // Both keys come up in the same poll although the buttons are still pressed on the controller.
  EXPECT_EQ(TakeKeys(), (std::vector<Key>{Up(37), Up(32)}));
  testNow += 1000;
  // The real releases come only now. Their keys are up already, so a second key-up would be wrong.
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_EQ(TakeKeys(), std::vector<Key>{});
}

// Two controllers hold one key: it goes up when the last lets go.
TEST_F(SdlInputTest, AControllerPluggedInBeforeTheStartPlaysAlongsideALaterOne) {
  VirtualPad pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  TakeKeys();
  earlyPad->Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  EXPECT_EQ(TakeKeys(), std::vector<Key>{Down(39)});
  // 30000 is past the dead zone, so the stick now holds Right as well; the key is down already and
  // gets no second key-down.
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
  EXPECT_EQ(TakeKeys(), std::vector<Key>{});
  earlyPad->Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  EXPECT_EQ(TakeKeys(), std::vector<Key>{});
  // Unplugging counts as letting go, and this was the last holder, so the key goes up.
  pad.Unplug();
  EXPECT_EQ(TakeKeys(), std::vector<Key>{Up(39)});
}

// Adds helpers for a real window, whose mode and size may change some time after the call that
// asked for it. Sized, Switched and AfterTheSwitchInterval read and drop key messages while they
// wait, so a test must check its keys before calling them.
class SdlWindowModeTest : public SdlInputTest {
 protected:
  static bool FullScreen(SDL_Window* window) {
    // SDL's desktop full-screen flag includes this bit, so both kinds of full screen count.
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  }

  // Waits (at most 2 s) until the window has this size, reading its messages.
  static bool Sized(SDL_Window* window, int width, int height) {
    // 200 tries, 10 ms apart, make the 2 seconds.
    for (int wait = 0; wait < 200; ++wait) {
      TakeKeys();
      int w = 0;
      int h = 0;
      SDL_GetWindowSize(window, &w, &h);
      if (w == width && h == height) {
        return true;
      }
      SDL_Delay(10);
    }
    return false;
  }

  // Waits (at most 2 s) until the window is on the whole screen or framed as
  // wanted, reading its messages: a switch soon after another waits for its
  // moment.
  static bool Switched(SDL_Window* window, bool wholeScreen) {
    for (int wait = 0; wait < 200; ++wait) {
      TakeKeys();
      if (FullScreen(window) == wholeScreen) {
        return true;
      }
      SDL_Delay(10);
    }
    return false;
  }

  // Lets the moment for a next switch come, reading the messages.
  static void AfterTheSwitchInterval() {
    // A real delay, not a step of testNow; the extra 50 ms keeps the wait clear of the limit.
    SDL_Delay(static_cast<Uint32>(platform::sdl::kWindowModeSwitchIntervalMs) + 50);
    TakeKeys();
  }

  static void ExpectSurfaceOf(SDL_Window* window, int width, int height) {
    // Fetched anew each time, because a resize makes SDL's earlier window surface invalid.
    const SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    EXPECT_EQ(surface->w, width);
    EXPECT_EQ(surface->h, height);
  }
};

// F11 and Alt+Enter switch; the display goes on presenting into the window at
// its new size. A held key's repeats and an Enter without Alt do not switch.
TEST_F(SdlWindowModeTest, F11AndAltEnterSwitchBetweenTheWholeScreenAndAFrame) {
  platform::WindowSpec spec;
  spec.className = "test";
  spec.title = "test";
  spec.popup = true;
  spec.visible = true;
  spec.width = platform::ScreenWidth();
  spec.height = platform::ScreenHeight();
  // The sizes below are written for the 1600 x 1200 screen, so on another one the test stops here.
  ASSERT_EQ(spec.width, 1600);
  spec.framedWidth = 1280;
  spec.framedHeight = 960;
  platform::WindowHandle handle = platform::CreateMainWindow(spec);
  ASSERT_NE(handle, nullptr) << SDL_GetError();
  SDL_Window* window = platform::SdlWindowOf(handle);
  platform::DisplayDevice* display = platform::CreateDisplayDevice();
  ASSERT_TRUE(platform::SetExclusiveFullScreen(display, handle));
  ASSERT_TRUE(platform::SetDisplayMode(display, {640, 480}));
  platform::Surface* primary = platform::CreateFlipChain(display);
  ASSERT_NE(primary, nullptr);

  EXPECT_TRUE(FullScreen(window));
  // The 640 x 480 display mode sets the size of the frame, not of the window, which still fills
  // the screen.
  ASSERT_TRUE(Sized(window, 1600, 1200));
  EXPECT_TRUE(platform::FlipSurfaces(primary));
  ExpectSurfaceOf(window, 1600, 1200);

  Push(KeyEvent(true, SDLK_F11, KMOD_NONE));
  EXPECT_EQ(TakeKeys(), std::vector<Key>{Down(122)});
  // The switch happens while the key is being read, and the key still reaches the program. The new
  // size may follow later, so it is waited for.
  EXPECT_FALSE(FullScreen(window));
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0u);
  EXPECT_TRUE(Sized(window, 1280, 960));
  EXPECT_TRUE(platform::FlipSurfaces(primary));
  ExpectSurfaceOf(window, 1280, 960);

  for (const SDL_Event& noSwitch :
       {KeyEvent(true, SDLK_F11, KMOD_NONE, true), KeyEvent(true, SDLK_RETURN, KMOD_NONE),
        KeyEvent(true, SDLK_RETURN, KMOD_LALT, true), KeyEvent(true, SDLK_F12, KMOD_NONE)}) {
    Push(noSwitch);
    TakeKeys();
    // A switch may be put off for an interval, so the wait gives a wrongly accepted key time to
    // show its effect.
    AfterTheSwitchInterval();
    EXPECT_FALSE(FullScreen(window));
  }

  Push(KeyEvent(true, SDLK_RETURN, KMOD_LALT));
  EXPECT_EQ(TakeKeys(), std::vector<Key>{SystemDown(13)});
  EXPECT_TRUE(Switched(window, true));
  EXPECT_TRUE(Sized(window, 1600, 1200));
  EXPECT_TRUE(platform::FlipSurfaces(primary));
  ExpectSurfaceOf(window, 1600, 1200);

  // The frame comes back at the size it had.
  Push(KeyEvent(true, SDLK_KP_ENTER, KMOD_RALT));
  // The keypad's Enter with the right Alt has to switch just as the main Enter with the left Alt
  // did.
  TakeKeys();
  EXPECT_TRUE(Switched(window, false));
  EXPECT_TRUE(Sized(window, 1280, 960));

  // Quick presses collapse: three in one go make one switch, and a press
  // soon after a switch waits for its moment; every key-down still reaches
  // the window.
  AfterTheSwitchInterval();
  for (int press = 0; press < 3; ++press) {
    Push(KeyEvent(true, SDLK_F11, KMOD_NONE));
  }
  EXPECT_EQ(TakeKeys(), (std::vector<Key>{Down(122), Down(122), Down(122)}));
  EXPECT_TRUE(FullScreen(window));
  Push(KeyEvent(true, SDLK_F11, KMOD_NONE));
  EXPECT_EQ(TakeKeys(), std::vector<Key>{Down(122)});
  // This press came right after a switch, so the window must still fill the screen here; Switched
  // then waits for the delayed change.
  EXPECT_TRUE(FullScreen(window));
  EXPECT_TRUE(Switched(window, false));
  EXPECT_TRUE(Sized(window, 1280, 960));

  // Given back in the reverse order of their making, the window last.
  platform::ReleaseSurface(primary);
  platform::ReleaseDisplayDevice(display);
  platform::DestroyWindow(handle);
}

// A window made without the switch keys takes F11 as a plain key-down and
// Alt+Enter as a plain system key-down, on the whole screen and framed.
TEST_F(SdlWindowModeTest, WithoutTheSwitchKeysF11AndAltEnterArePlainKeys) {
  for (const platform::WindowMode mode :
       {platform::WindowMode::FullScreen, platform::WindowMode::Framed}) {
    SCOPED_TRACE(mode == platform::WindowMode::Framed ? "framed" : "on the whole screen");
    platform::WindowSpec spec;
    spec.className = "test";
    spec.title = "test";
    spec.popup = mode == platform::WindowMode::FullScreen;
    spec.visible = true;
    spec.width = platform::ScreenWidth();
    spec.height = platform::ScreenHeight();
    spec.mode = mode;
    spec.framedWidth = 1280;
    spec.framedHeight = 960;
    // The one setting that differs in kind from the test above: the same keys must arrive and
    // leave the window as it is.
    spec.modeSwitchKeys = false;
    platform::WindowHandle handle = platform::CreateMainWindow(spec);
    ASSERT_NE(handle, nullptr) << SDL_GetError();
    SDL_Window* window = platform::SdlWindowOf(handle);
    const bool fullScreen = mode == platform::WindowMode::FullScreen;
    // The starting size must have settled first, or the check after the keys could mistake a late
    // resize for a switch.
    ASSERT_TRUE(fullScreen ? Sized(window, 1600, 1200) : Sized(window, 1280, 960));

    Push(KeyEvent(true, SDLK_F11, KMOD_NONE));
    EXPECT_EQ(TakeKeys(), std::vector<Key>{Down(122)});
    Push(KeyEvent(true, SDLK_RETURN, KMOD_LALT));
    EXPECT_EQ(TakeKeys(), std::vector<Key>{SystemDown(13)});
    EXPECT_EQ(FullScreen(window), fullScreen);
    EXPECT_TRUE(fullScreen ? Sized(window, 1600, 1200) : Sized(window, 1280, 960));

    // Each pass makes a window of its own, so the framed one does not start from the state of the
    // full-screen one.
    platform::DestroyWindow(handle);
  }
}

}  // namespace

}  // namespace grindo
