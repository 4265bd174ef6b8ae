"""The running game's threads do not grow with the number of processors.

The game runs twice on a private 640 x 480 X screen with SDL's disk audio:
once allowed on one processor only, once on all of this machine's. Once its
window is up and half a second of sound has been written (the sound font is
loaded and the music plays), its threads are counted (/proc/PID/task). Both
counts must be the same and small: the main thread, the sound device's thread,
the thread that watches the sound output and what SDL itself needs; a pool of one thread per processor (an OpenMP
runtime left over from loading the sound font) would show as a difference.

Usage: threads_test.py GAME_BINARY
"""

import os

from e2e_folders import copy_data
from e2e_game import game_output, launch
from e2e_process import fail, run_main, wait_until
from e2e_session import session
from e2e_sound import AUDIO_RATE, audio_position

MOST_THREADS = 4
SOUND_FRAMES = AUDIO_RATE // 2


def count_threads(game_binary, processors, scratch, xserver, name):
    run = os.path.join(scratch, name)
    copy_data(game_binary, run)
    heard = os.path.join(scratch, f"{name}.f32")
    everywhere = os.sched_getaffinity(0)
    os.sched_setaffinity(0, processors)  # the game inherits it
    try:
        game = launch(game_binary, run, xserver, heard, run)
    finally:
        os.sched_setaffinity(0, everywhere)
    try:
        if wait_until(lambda: audio_position(heard) >= SOUND_FRAMES, 20, 0.05) is None:
            fail(f"the game on {len(processors)} processor(s) wrote no sound within 20 s"
                     f"{game_output(game)}")
        if not game.running():
            fail(f"the game ended early{game_output(game)}")
        return len(os.listdir(f"/proc/{game.process.pid}/task"))
    finally:
        game.close()


def main():
    everywhere = os.sched_getaffinity(0)
    with session(__doc__, 1, ("Xvfb",)) as ((game_binary,), scratch, xserver):
        one = count_threads(game_binary, {min(everywhere)}, scratch, xserver, "one")
        every = count_threads(game_binary, everywhere, scratch, xserver, "every")
        print(f"threads: {one} on one processor, {every} on {len(everywhere)}")
        if every != one:
            fail(f"the game runs {one} threads on one processor but {every} on "
                     f"{len(everywhere)}")
        if every > MOST_THREADS:
            fail(f"the game runs {every} threads; at most {MOST_THREADS} were expected")
        print("PASS: the thread count does not depend on the processors")


if __name__ == "__main__":
    run_main(main)
