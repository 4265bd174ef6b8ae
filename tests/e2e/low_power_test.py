"""--low-power on a 640 x 480 X screen: the title keeps coming at 60
frames a second, as the game's own --record file counts them; meanwhile the game's main thread uses only a small part of one
processor (the busy loop uses all of it); and the space bar still starts a
game, which Escape ends with exit code 0.

Usage: low_power_test.py GAME_BINARY REPLAY_BINARY
"""

import os
import time

from e2e_folders import copy_data
from e2e_game import (TITLE, closing_game, end_with_escape, frames_per_second, launch,
                      main_thread_cpu_seconds)
from e2e_process import fail, run_main
from e2e_session import session
import play_test

MEASURED_SECONDS = 3
# Wide enough for a test machine's load and this script's own polling, narrow
# enough to catch a loop that sleeps a frame too long (30) or never waits.
FRAMES_PER_SECOND = (50, 70)
# A busy machine can stall the game or this script for a moment; the pacing
# is wrong only if no window of the few measured shows 60.
MEASUREMENTS = 3
# Far below the whole processor that spinning takes, far above what waiting
# needs: a loop that spins cannot pass, a loaded machine does not fail it.
MOST_PROCESSOR = 0.5


def check(game_binary, replay, scratch, xserver):
    data_source = os.path.dirname(os.path.abspath(game_binary))
    start = play_test.replay_frames(replay, data_source, scratch, "start", [".", "S", ".", "."], 1)
    title, first_play = start[0], start[2]
    run = os.path.join(scratch, "run")
    copy_data(game_binary, run)
    audio = os.path.join(scratch, "heard.f32")
    keep = os.path.abspath("low_power_test-last-screen.ppm")
    record = os.path.join(scratch, "frames.script")
    game = launch(game_binary, run, xserver, audio, scratch,
                      ["--low-power", "--record", record])
    with closing_game(game):
        steps(game, xserver, title, first_play, keep, record)


def steps(game, xserver, title, first_play, keep, record):
    play_test.wait_for_picture(xserver, lambda p: play_test.matches(p, title, play_test.WHOLE),
                               10, "the screen never showed the title frame", keep)
    window = xserver.find_window(TITLE, 5)
    if window is None:
        fail(f"no window titled {TITLE!r} on screen")

    used_before = main_thread_cpu_seconds(game.process.pid)
    measured_from = time.monotonic()
    rates = []
    for _ in range(MEASUREMENTS):
        rates.append(frames_per_second(record, MEASURED_SECONDS))
        if FRAMES_PER_SECOND[0] <= rates[-1] <= FRAMES_PER_SECOND[1]:
            break
    else:
        seen = ", ".join(f"{rate:.1f}" for rate in rates)
        fail(f"the title came at {seen} frames a second, not 60")
    rate = rates[-1]
    used = main_thread_cpu_seconds(game.process.pid) - used_before
    share = used / (time.monotonic() - measured_from)
    if share > MOST_PROCESSOR:
        fail(f"the main thread used {100 * share:.0f} % of a processor while waiting")

    xserver.focus(window)
    xserver.key("space")
    play_test.wait_for_picture(
        xserver, lambda p: play_test.matches(p, first_play, play_test.STATUS_ROW) and
        play_test.matches(p, first_play, play_test.START_CELL), 5,
        "space started no game showing the hero at its start and score 1", keep)
    end_with_escape(game, xserver, 5)
    print(f"PASS: {rate:.1f} title frames a second, main thread at {100 * share:.1f} % "
          "of a processor, space and Escape answered")


def main():
    with session(__doc__, 2, ("Xvfb", "xdotool", "xwd")) as (
            (game_binary, replay), scratch, xserver):
        check(game_binary, replay, scratch, xserver)


if __name__ == "__main__":
    run_main(main)
