"""The game on a 1280 x 960 desktop run by a window manager (evilwm).

The window covers the whole desktop and shows the 640 x 480 title frame at
twice its size, its texts where they belong; closing the window from the
desktop (the request a taskbar sends, which the window manager turns into
WM_DELETE_WINDOW) ends the program within a second with exit code 0. Had the
game not taken part in the close protocol, the window manager would have
killed its connection, and the exit code would tell.

Usage: close_request_test.py GAME_BINARY REPLAY_BINARY
"""

import os

from e2e_display import ask_window_manager_to_close, managed
from e2e_folders import copy_data, listing
from e2e_game import TITLE, closing_game, expect_exit_zero, launch, title_reference
from e2e_pictures import differences, expect_same, save_ppm
from e2e_process import fail, run_main, wait_until
from e2e_session import session
import title_layout

WIDTH, HEIGHT = 1280, 960


def check_covers_desktop(xserver, window):
    info = xserver.tool(["xwininfo", "-id", str(window)])
    for expected in ("Absolute upper-left X:  0", "Absolute upper-left Y:  0",
                     f"Width: {WIDTH}", f"Height: {HEIGHT}", "Map State: IsViewable"):
        if expected not in info:
            return f"{expected!r} missing:\n{info}"
    return None


def check_scaled_twice(screen):
    """Each pixel of the picture fills a 2 x 2 block of the screen."""
    for y in range(0, HEIGHT, 2):
        row = screen.rgb[3 * WIDTH * y:3 * WIDTH * (y + 1)]
        if screen.rgb[3 * WIDTH * (y + 1):3 * WIDTH * (y + 2)] != row or row[0::6] != row[3::6] \
                or row[1::6] != row[4::6] or row[2::6] != row[5::6]:
            fail(f"the picture is not shown at twice its size (row {y} of the screen)")


def steps(game, xserver, reference, keep):
    last = [None]

    def shows_title():
        last[0] = xserver.screenshot()
        return differences(last[0].game_picture(), reference, (0, 0, 640, 480))[0] == 0

    if not wait_until(shows_title, 10, 0.05):
        save_ppm(last[0], keep)
        picture = last[0].game_picture()
        expect_same(picture, reference, (0, 0, 640, 480),
                        f"the scaled title screen (screenshot kept in {keep})")
    check_scaled_twice(last[0])
    title_layout.check(last[0].game_picture())

    # Looked up only now: SDL may replace the first X window it made when
    # the first picture is shown.
    window = xserver.find_window(TITLE, 5)
    if window is None:
        fail(f"no window titled {TITLE!r} on screen")
    if not wait_until(lambda: managed(xserver, window), 5, 0.05):
        fail("the window manager did not take the game's window")
    # The window manager may place the window first and make it full screen
    # a moment later.
    if wait_until(lambda: check_covers_desktop(xserver, window) is None, 5, 0.05) is None:
        fail(f"the window does not cover the desktop: {check_covers_desktop(xserver, window)}")

    ask_window_manager_to_close(xserver.display, window)
    took = expect_exit_zero(game, 1.0, "the desktop asked it to close", grace=4.0)
    print(f"the close request ended the game in {took:.2f} s")


def main():
    with session(__doc__, 2, ("Xvfb", "evilwm", "xdotool", "xwininfo", "xprop", "xwd"),
                     width=WIDTH, height=HEIGHT, window_manager=True) as (
                         (game_binary, replay), scratch, xserver):
        reference = title_reference(replay, os.path.dirname(os.path.abspath(game_binary)),
                                        scratch)
        run = os.path.join(scratch, "run")
        copy_data(game_binary, run)
        before = listing(run)
        game = launch(game_binary, run, xserver, os.path.join(scratch, "heard.f32"), scratch)
        with closing_game(game):
            steps(game, xserver, reference, os.path.abspath("close_request_test-last-screen.ppm"))
        if listing(run) != before:
            fail("the run changed the data folder")
        print("PASS: full-desktop window, scaled title, close request ended the game")


if __name__ == "__main__":
    run_main(main)
