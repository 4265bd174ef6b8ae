#pragma once

#include <cstdint>

// The page's side of the backend, written in JavaScript (web_page.js): what
// the C++ side asks of the browser. The page in turn calls the C++ side's
// exported functions (grindo_web_*), each marked "Called by the page" where
// it is defined: web_messages.cpp (keys, other events), web_sound.cpp (the
// mix) and web_present.cpp (the frame count); the program's own export
// (grindo_web_flush_recording) is the app's.
extern "C" {

// Gives the browser its turn and resumes in the next display refresh
// (requestAnimationFrame); answers that refresh's timestamp in milliseconds.
// The program's stack is saved and restored around it (ASYNCIFY).
double grindo_page_await_refresh();

// Puts the rectangle (x, y, width, height) of the 640 x 480 RGBA picture at
// rgba on the canvas.
void grindo_page_present(const std::uint8_t* rgba, int x, int y, int width, int height);

// Makes the page's sound output, which pulls the mixer through
// grindo_web_mix once the player's first key press or click lets it start;
// answers its sample rate, 0 when the browser has no sound output.
int grindo_page_open_sound();
void grindo_page_close_sound();

// Lays the text over the picture and writes it to the console.
void grindo_page_show_message(const char* text, const char* title);

// Writes the line to the browser's console as information, not on the page.
void grindo_page_note(const char* line);

// Switches the browser's full screen on or off (within a key press).
void grindo_page_toggle_full_screen();

// Fills up to `count` pads (in the standard mapping) and answers how many.
int grindo_page_read_gamepads(struct GrindoPadState* pads, int count);

// The browser's local storage (window.localStorage), for platform/local_store.h.
// Reads the item `name`: answers its length in UTF-8 bytes, having copied it
// to text when that length is below capacity, -1 when there is none, and -2
// when the browser refused, with why in problem (at most problemCapacity
// bytes with the ending zero).
int grindo_page_read_local(const char* name, char* text, int capacity, char* problem,
                           int problemCapacity);
// Sets the item `name` to text: 1 when done, 0 when refused (a full or
// disabled storage), with why in problem.
int grindo_page_replace_local(const char* name, const char* text, char* problem,
                              int problemCapacity);
}

// One game controller as the page reads it.
struct GrindoPadState {
  std::int32_t id;       // the browser's index of the pad
  std::int32_t buttons;  // bit n: standard button n pressed
  std::int32_t stickX;   // the left stick, -32768..32767 like SDL's axes
  std::int32_t stickY;
};

namespace grindo::platform::web {

inline constexpr int kPictureWidth = 640;
inline constexpr int kPictureHeight = 480;

}  // namespace grindo::platform::web
