#pragma once

namespace grindo {

namespace platform::sdl {

// A hang-up (the terminal the game was started from closes) ends the game
// as a termination request does: SDL turns SIGTERM and SIGINT into a quit
// request, which the game ends in order. Installed once SDL's own handlers
// are; a hang-up ignored when the program started (nohup) stays ignored.
void EndOnHangUpAsOnTermination();

}  // namespace platform::sdl

}  // namespace grindo
