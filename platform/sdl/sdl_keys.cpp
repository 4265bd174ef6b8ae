/*
 * Translates SDL key codes into virtual-key codes without keeping state. The lookup goes from the
 * keypad's cursor meanings through the letter, digit and function-key ranges to the keypad digits
 * and the named keys. The first match wins, so the order of the steps matters.
 */
#include "platform/sdl/sdl_internals.h"

namespace grindo {

namespace platform::sdl {
namespace {

struct KeyCode {
  SDL_Keycode sdl;
  std::uintptr_t virtualKey;
};

// Keys outside the letter, digit and function-key ranges.
constexpr KeyCode kNamedKeys[] = {
    {SDLK_BACKSPACE, 8},      {SDLK_TAB, 9},           {SDLK_RETURN, 13},
    {SDLK_KP_ENTER, 13},      {SDLK_LSHIFT, 16},       {SDLK_RSHIFT, 16},
    {SDLK_LCTRL, 17},         {SDLK_RCTRL, 17},        {SDLK_LALT, 18},
    {SDLK_RALT, 18},          {SDLK_PAUSE, 19},        {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, 27},        {SDLK_SPACE, 32},        {SDLK_PAGEUP, 33},
    {SDLK_PAGEDOWN, 34},      {SDLK_END, 35},          {SDLK_HOME, 36},
    {SDLK_LEFT, 37},          {SDLK_UP, 38},           {SDLK_RIGHT, 39},
    {SDLK_DOWN, 40},          {SDLK_PRINTSCREEN, 44},  {SDLK_INSERT, 45},
    {SDLK_DELETE, 46},        {SDLK_LGUI, 91},         {SDLK_RGUI, 92},
    {SDLK_APPLICATION, 93},   {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107},
    {SDLK_KP_MINUS, 109},     {SDLK_KP_PERIOD, 110},   {SDLK_KP_DIVIDE, 111},
    {SDLK_NUMLOCKCLEAR, 144}, {SDLK_SCROLLLOCK, 145},
};

// The index is the digit itself, so the order must stay. SDL numbers keypad 0 after keypad 9,
// which rules out plain range arithmetic.
constexpr SDL_Keycode kKeypadDigits[] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                         SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};

// The keypad without NumLock: the cursor keys printed under the digits.
constexpr KeyCode kKeypadCursorKeys[] = {
    {SDLK_KP_0, 45}, {SDLK_KP_1, 35}, {SDLK_KP_2, 40},      {SDLK_KP_3, 34},
    {SDLK_KP_4, 37}, {SDLK_KP_5, 12}, {SDLK_KP_6, 39},      {SDLK_KP_7, 36},
    {SDLK_KP_8, 38}, {SDLK_KP_9, 33}, {SDLK_KP_PERIOD, 46},
};

}  // namespace

std::uintptr_t VirtualKeyOf(const SDL_Keysym& keysym) {
  const SDL_Keycode key = keysym.sym;
  // This must come first, since the keypad keys match again further down: without NumLock keypad 7
  // gives 36 (Home), with it 96 + 7 = 103.
  if ((keysym.mod & KMOD_NUM) == 0) {
    for (const KeyCode& cursor : kKeypadCursorKeys) {
      if (cursor.sdl == key) {
        return cursor.virtualKey;
      }
    }
  }
  if (key >= SDLK_a && key <= SDLK_z) {
    // SDL's letter codes are the lower-case characters, virtual keys the upper-case ones: SDLK_c
    // gives 99 - 97 + 65 = 67.
    return static_cast<std::uintptr_t>(key - SDLK_a + 'A');
  }
  if (key >= SDLK_0 && key <= SDLK_9) {
    return static_cast<std::uintptr_t>(key);
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) {
    // F1 to F12 are consecutive in SDL as well, so F5 gives 112 + 4 = 116.
    return static_cast<std::uintptr_t>(key - SDLK_F1 + 112);
  }
  for (int digit = 0; digit < 10; ++digit) {
    if (key == kKeypadDigits[digit]) {
      return static_cast<std::uintptr_t>(96 + digit);
    }
  }
  // Left and right Shift, Ctrl and Alt share one code each, so the caller cannot tell the sides
  // apart.
  for (const KeyCode& named : kNamedKeys) {
    if (named.sdl == key) {
      return named.virtualKey;
    }
  }
  return 0;
}

}  // namespace platform::sdl

}  // namespace grindo
