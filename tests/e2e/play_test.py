"""A player's first game, on a 640 x 480 X screen with no window manager.

The title screen shows its texts where they belong and the music plays;
space starts a game; holding the left arrow walks the hero along the top
corridor, eating dots (the score shown rises, the drip is heard), until the
wall stops it in the first column; Escape then ends the program at once with
exit code 0, leaving the data folder as it was.

The pictures are checked against frames that the replay tool draws from the
same data with the same keys, and the title's texts also on their own
against where they belong; the sound against the music's own start, which
the space bar plays again from the beginning.

Usage: play_test.py GAME_BINARY REPLAY_BINARY
"""

import os
import subprocess
import time

from e2e_folders import copy_data, listing
import e2e_game
from e2e_game import TITLE, closing_game, end_with_escape
from e2e_pictures import differences, expect_same, read_png, save_ppm
from e2e_process import fail, run_main, TestFailure, wait_until
from e2e_session import session
from e2e_sound import AUDIO_RATE, audio_position, level, music_start
import title_layout

# Cells as pixel boxes (x0, y0, x1, y1), ends excluded.
START_CELL = (320, 32, 352, 64)   # the hero's start: column 10, row 1
WALL_CELL = (32, 32, 64, 64)      # column 1, row 1: the wall is to its left
TOP_ROWS_LEFT = (0, 0, 352, 64)   # rows 0 and 1, columns 0 to 10: no ghost gets there in time
STATUS_ROW = (0, 448, 640, 480)   # life icons, "Punkte :", the score
SCORE = (544, 456, 624, 472)      # five digits, the last at x 608 to 623
WHOLE = (0, 0, 640, 480)

# The walk from column 10 to column 1 takes 144 frames at 2 pixels a frame.
WALK_FRAMES = 200
# After space and while the hero walks: the stretch of sound compared with
# the same stretch of the music at start-up.
SOUND_WINDOW = (0.3, 2.3)


def replay_frames(replay, data, scratch, name, lines, every):
    """Runs the replay tool on a script of lines; gives its frames by number."""
    folder = os.path.join(scratch, name)
    os.makedirs(folder)
    script = os.path.join(folder, "keys.script")
    with open(script, "w") as out:
        out.write("\n".join(lines) + "\n")
    try:
        done = subprocess.run([replay, "--data", data, "--frames", folder, "--every", str(every),
                               script], capture_output=True, timeout=60)
    except subprocess.TimeoutExpired:
        fail("the replay tool did not finish within 60 s")
    if done.returncode != 0:
        fail(f"the replay tool failed: {done.stderr.decode(errors='replace')}")
    frames = {}
    for entry in os.listdir(folder):
        if entry.startswith("frame-") and entry.endswith(".png"):
            frames[int(entry[6:-4])] = read_png(os.path.join(folder, entry))
    return frames


class References:
    """The title frame, the game just started and the hero at the wall. The
    hero's picture at the wall depends on the phase of its walking
    animation when it arrives; a delay of 0, 5 or 6 frames before the first
    step gives both pictures it can show."""

    def __init__(self, replay, data, scratch):
        # Frame 1 still shows score 0: its board is drawn before the tick
        # in which the hero eats the dot it starts on. From frame 2 on the
        # score shows 1 until the hero moves.
        start = replay_frames(replay, data, scratch, "start", [".", "S", ".", "."], 1)
        self.title, self.first_play = start[0], start[2]
        self.at_wall = []
        for delay in (0, 5, 6):
            lines = [".", "S"] + ["."] * delay + ["L"] * WALK_FRAMES
            frames = replay_frames(replay, data, scratch, f"walk{delay}", lines, len(lines) - 1)
            self.at_wall.append(frames[len(lines) - 1])


def matches(picture, reference, box):
    return differences(picture, reference, box)[0] == 0


def wait_for_picture(xserver, check, timeout, what, keep):
    """Takes screenshots until check(picture) holds; fails with the last one
    kept when it does not within timeout."""
    last = [None]

    def attempt():
        last[0] = xserver.screenshot()
        return check(last[0])

    if not wait_until(attempt, timeout, 0.05):
        save_ppm(last[0], keep)
        fail(f"{what} within {timeout} s (last screenshot kept in {keep})")
    return last[0]


def check_window_covers_screen(xserver, window):
    info = xserver.tool(["xwininfo", "-id", str(window)])
    for expected in ("Absolute upper-left X:  0", "Absolute upper-left Y:  0",
                     f"Width: {xserver.width}", f"Height: {xserver.height}",
                     "Map State: IsViewable"):
        if expected not in info:
            fail(f"the window does not cover the screen ({expected!r} missing):\n{info}")


def play(game_binary, replay, scratch, xserver):
    data_source = os.path.dirname(os.path.abspath(game_binary))
    refs = References(replay, data_source, scratch)
    run = os.path.join(scratch, "run")
    copy_data(game_binary, run)
    before = listing(run)
    audio = os.path.join(scratch, "heard.f32")
    # Kept where CTest runs the test, so that a failure can be looked at.
    keep = os.path.abspath("play_test-last-screen.ppm")
    game = e2e_game.launch(game_binary, run, xserver, audio, scratch)
    with closing_game(game):
        steps(game, xserver, refs, audio, keep)
    if listing(run) != before:
        fail("the run changed the data folder")
    print("PASS: title, music, walk to the wall, score, drip and Escape as expected")


def steps(game, xserver, refs, audio, keep):
    title = wait_for_picture(xserver, lambda p: matches(p, refs.title, WHOLE), 10,
                             "the screen never showed the title frame", keep)
    title_layout.check(title)
    # Looked up only now: SDL may replace the first X window it made when
    # the first picture is shown.
    window = xserver.find_window(TITLE, 5)
    if window is None:
        fail(f"no window titled {TITLE!r} on screen")
    check_window_covers_screen(xserver, window)
    if not wait_until(lambda: audio_position(audio) > AUDIO_RATE * 3, 10):
        fail("the sound recording did not grow: the sound device is not running")
    launch = music_start(audio)
    wait_until(lambda: audio_position(audio) > launch + AUDIO_RATE * SOUND_WINDOW[1],
                   10)
    music = level(audio, launch, SOUND_WINDOW)
    if music < 0.005:
        fail(f"the music is not audible under the title screen (RMS {music:.5f})")
    xserver.focus(window)

    played_from = audio_position(audio)
    xserver.key("space")
    wait_for_picture(xserver, lambda p: matches(p, refs.first_play, STATUS_ROW) and matches(
        p, refs.first_play, START_CELL), 5, "space started no game showing the hero at its start "
        "and score 1", keep)
    xserver.key_down("Left")
    try:
        walk(xserver, refs, keep)
    finally:
        xserver.key_up("Left")
    check_drip(audio, launch, played_from, music)
    escape(game, xserver)


def walk(xserver, refs, keep):
    def at_wall(picture):
        return any(matches(picture, ref, WALL_CELL) for ref in refs.at_wall)

    wait_for_picture(xserver, at_wall, 8, "holding left did not bring the hero to column 1", keep)
    time.sleep(0.5)  # still holding: the wall keeps it there
    picture = xserver.screenshot()
    if not at_wall(picture):
        save_ppm(picture, keep)
        fail(f"the hero did not stay at the wall while left was held (kept in {keep})")
    ref = next(r for r in refs.at_wall if matches(picture, r, WALL_CELL))
    try:
        expect_same(picture, ref, TOP_ROWS_LEFT, "the corridor behind the hero")
        if matches(picture, refs.first_play, SCORE):
            fail("the score shown did not change while the hero ate the dots")
        expect_same(picture, ref, STATUS_ROW, "the status line after the walk")
    except TestFailure as failure:
        save_ppm(picture, keep)
        fail(f"{failure} (screenshot kept in {keep})")


def check_drip(audio, launch, played_from, music):
    # The space bar starts the music again from its beginning, so the same
    # stretch of music follows the key press and the start-up; what the
    # walk adds to it is the effects. The drip is bright: compare above 2 kHz.
    if not wait_until(lambda: audio_position(audio) > played_from + AUDIO_RATE *
                          SOUND_WINDOW[1], 10):
        fail("the sound recording stopped during the game")
    again = level(audio, played_from, SOUND_WINDOW)
    if again < 0.5 * music:
        fail(f"the music is not audible during the game (RMS {again:.5f} after space, "
                 f"{music:.5f} at start-up)")
    alone = level(audio, launch, SOUND_WINDOW, highpass=2000)
    eating = level(audio, played_from, SOUND_WINDOW, highpass=2000)
    if eating < 1.5 * alone:
        fail(f"no drip heard while the hero ate dots: level above 2 kHz {eating:.5f}, "
                 f"the music alone {alone:.5f}")
    print(f"music RMS {music:.4f}; above 2 kHz: music {alone:.4f}, with the drips {eating:.4f}")


def escape(game, xserver):
    took = end_with_escape(game, xserver, 1.0, grace=4.0)
    print(f"Escape ended the game in {took:.2f} s")
    if xserver.find_window(TITLE, 0) is not None:
        fail("a window is left on screen after the game ended")


def main():
    with session(__doc__, 2, ("Xvfb", "xdotool", "xwininfo", "xwd", "sox")) as (
            (game_binary, replay), scratch, xserver):
        play(game_binary, replay, scratch, xserver)


if __name__ == "__main__":
    run_main(main)
