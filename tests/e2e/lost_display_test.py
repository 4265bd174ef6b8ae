"""A display lost mid-game ends the game in order, never with a crash.

Thirty games, a few at a time, each on its own private X screen (Xvfb) with
SDL's disk audio (so the sound thread mixes all along) and --record: space
starts a game, an arrow key walks, and a moment later the X server is killed
(SIGKILL or SIGTERM, in turn), or, in every fifth run, the game's own
connection is killed from the desktop (xkill), which leaves the server
running. Each game must end within a few seconds with exit code 3 (never a
signal), with one line on standard error saying the display was lost and
no line of Xlib's own; its recording must replay in grindo-replay, and no
temporary file of it may be left.

Usage: lost_display_test.py GAME_BINARY REPLAY_BINARY
"""

import concurrent.futures
import os
import subprocess
import time

from e2e_display import XServer
from e2e_folders import copy_data
from e2e_game import TITLE, closing_game, launch
from e2e_process import fail, run_main
from e2e_session import session

RUNS = 30
AT_ONCE = 5
EXIT_DISPLAY_LOST = 3
LOST_LINE = "grindo-molax: the display was lost; the game ends"
# Seconds of play before the display goes, cycling: early in the music's
# start, mid-walk, later.
PLAY_SECONDS = (0.3, 0.8, 1.4)


def end_of(run):
    if run % 5 == 4:
        return "xkill"
    return "SIGKILL" if run % 2 == 0 else "SIGTERM"


def kill_server(xserver, how):
    number = xserver.display.lstrip(":")
    if how == "SIGTERM":
        xserver.process.terminate()
    else:
        xserver.process.kill()
    try:
        xserver.process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        fail(f"Xvfb still runs 10 s after {how}")
    if how == "SIGKILL":
        # What a killed server leaves for the next one to find stale.
        for leftover in (f"/tmp/.X{number}-lock", f"/tmp/.X11-unix/X{number}"):
            try:
                os.unlink(leftover)
            except OSError:
                pass


def one_run(run, game_binary, replay, data, scratch):
    """Gives a line of what happened; raises TestFailure at the first fault."""
    how = end_of(run)
    folder = os.path.join(scratch, f"run-{run}")
    os.makedirs(folder)
    recording = os.path.join(folder, "lost.script")
    xserver = XServer(folder)
    try:
        game = launch(game_binary, data, xserver, os.path.join(folder, "heard.f32"), folder,
                          ["--record", recording])
        with closing_game(game):
            window = xserver.find_window(TITLE, 10)
            if window is None:
                fail(f"run {run}: no window")
            xserver.focus(window)
            xserver.key("space")
            xserver.key_down("Left")
            time.sleep(PLAY_SECONDS[run % len(PLAY_SECONDS)])
            if not game.running():
                fail(f"run {run}: the game ended before its display was lost")
            if how == "xkill":
                xserver.tool(["xkill", "-id", str(window)])
            else:
                kill_server(xserver, how)
            code = game.wait_exit(10)
            if code is None:
                fail(f"run {run} ({how}): the game still runs 10 s after its display went")
            said = game.stderr()
    finally:
        xserver.close()
    lines = said.splitlines()
    if code != EXIT_DISPLAY_LOST:
        ending = f"signal {-code}" if code < 0 else f"exit code {code}"
        fail(f"run {run} ({how}): the game ended with {ending}, not {EXIT_DISPLAY_LOST}"
                 f"\n--- standard error of the game:\n{said}")
    if lines.count(LOST_LINE) != 1 or lines[-1] != LOST_LINE or "XIO" in said:
        fail(f"run {run} ({how}): not one line saying the display was lost, last:\n{said}")
    left = [name for name in os.listdir(folder) if name.startswith("lost.script.")]
    if left:
        fail(f"run {run} ({how}): temporary files left: {left}")
    done = subprocess.run([replay, recording], capture_output=True, timeout=60)
    if done.returncode != 0:
        fail(f"run {run} ({how}): the recording does not replay: "
                 f"{done.stderr.decode(errors='replace')}")
    frames = len(done.stdout.splitlines())
    if frames == 0:
        fail(f"run {run} ({how}): the recording holds no frame")
    return f"run {run:2d} ({how}): exit code {code}, {frames} frames recorded"


def main():
    with session(__doc__, 2, ("Xvfb", "xdotool", "xkill"), xserver=False) as (
            arguments, scratch, _):
        game_binary, replay = (os.path.abspath(path) for path in arguments)
        data = os.path.join(scratch, "data")
        copy_data(game_binary, data)
        with concurrent.futures.ThreadPoolExecutor(AT_ONCE) as pool:
            runs = [pool.submit(one_run, run, game_binary, replay, data, scratch)
                    for run in range(RUNS)]
            for run in runs:
                print(run.result(), flush=True)
        print(f"PASS: {RUNS} lost displays, each an orderly end with a recording that replays")


if __name__ == "__main__":
    run_main(main)
