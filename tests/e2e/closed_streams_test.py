"""The real binaries started with their standard error closed (2>&-).

Whatever the program opens first must not take descriptor 2, where the
libraries write their messages. A game recorded with --record holds script
lines only and replays; a muted game with no sound output, whose X
connection would otherwise be descriptor 2, shows its title and ends on
Escape; the replay tool runs a short script to the same trace as with its
standard error open.

Usage: closed_streams_test.py GAME_BINARY REPLAY_BINARY
"""

import os
import re
import subprocess
import time

from e2e_folders import copy_data
from e2e_game import TITLE, closing_game, end_with_escape, launch
from e2e_process import fail, run_main, wait_until
from e2e_session import session

# Runs the rest of the command line with standard error closed.
CLOSED_ERROR = ("bash", "-c", 'exec "$@" 2>&-', "closed-stderr")
SCRIPT_LINE = re.compile(rb"^(#.*|[LRUDSx. ]*)$")


def recorded_game(game_binary, replay, scratch, xserver):
    run = os.path.join(scratch, "recorded")
    copy_data(game_binary, run)
    recording = os.path.join(scratch, "closed.script")
    game = launch(game_binary, run, xserver, os.path.join(scratch, "recorded.f32"), run,
                      ["--record", recording], prefix=CLOSED_ERROR)
    with closing_game(game):
        window = xserver.find_window(TITLE, 10)
        if window is None:
            fail("no window")
        time.sleep(1)
        end_with_escape(game, xserver, 5, window)
    with open(recording, "rb") as text:
        lines = text.read().splitlines()
    strangers = [line for line in lines if not SCRIPT_LINE.match(line)]
    if strangers:
        fail(f"the recording holds lines that are no script's: {strangers[:3]}")
    done = subprocess.run([replay, recording], capture_output=True, timeout=60)
    if done.returncode != 0 or not done.stdout:
        fail(f"the recording does not replay: {done.stderr.decode(errors='replace')}")
    print(f"PASS: a recording with standard error closed replays, {len(lines)} lines")


def muted_game_without_output(game_binary, scratch, xserver):
    run = os.path.join(scratch, "muted")
    copy_data(game_binary, run)
    game = launch(game_binary, run, xserver, os.path.join(scratch, "muted.f32"), run,
                      ["--mute"], prefix=CLOSED_ERROR,
                      environment={"SDL_AUDIODRIVER": "no-such-driver"})
    with closing_game(game):
        window = xserver.find_window(TITLE, 10)
        if window is None:
            fail("no window")
        if not wait_until(lambda: any(xserver.screenshot().game_picture().rgb), 5, 0.2):
            fail("the screen stays black")
        end_with_escape(game, xserver, 5, window)
    print("PASS: a muted game without sound output and with standard error closed ends on "
          "Escape")


def replay_tool(replay, scratch):
    script = os.path.join(scratch, "short.script")
    with open(script, "w") as out:
        out.write("# title, then a game\n.\n.\nS\nL\nL\n.\n")
    traces = []
    for prefix in ((), CLOSED_ERROR):
        done = subprocess.run([*prefix, replay, script], capture_output=True, timeout=60)
        if done.returncode != 0:
            fail(f"the replay tool ended with {done.returncode}")
        traces.append(done.stdout)
    if traces[0] != traces[1] or not traces[0]:
        fail("the replay tool's trace differs with standard error closed")
    print("PASS: the replay tool's trace is the same with standard error closed")


def main():
    with session(__doc__, 2, tools=("Xvfb", "xdotool", "xwininfo", "xwd")) as (
            (game_binary, replay), scratch, xserver):
        replay_tool(replay, scratch)
        recorded_game(game_binary, replay, scratch, xserver)
        muted_game_without_output(game_binary, scratch, xserver)


if __name__ == "__main__":
    run_main(main)
