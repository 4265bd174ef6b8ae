"""The game in a window (`--window --scale 2`) on a 1600 x 1200 desktop, once
run by a window manager (evilwm) and once with none.

The window's inside is 1280 x 960 and shows the title frame crisp at twice
its size: every pixel of the picture is a 2 x 2 block. Resized by the
desktop, the window shows the picture at the largest whole factor that fits,
centred on black. Each Alt+Enter switches the window between covering the
desktop (the picture at twice its size, centred on black) and its frame; F11
does the same. The game runs on through all of it, the same process, and
Escape still ends it with exit code 0. With `fullscreen-toggle = false` in
the settings file, F11 and Alt+Enter leave the window as it is.

Usage: window_mode_test.py GAME_BINARY REPLAY_BINARY
"""

import os
import re

from e2e_display import managed, XServer
from e2e_folders import copy_data
from e2e_game import TITLE, closing_game, end_with_escape, launch, title_reference
from e2e_pictures import differences, expect_same, Picture, save_ppm
from e2e_process import fail, run_main, TestFailure, wait_until
from e2e_session import session

WIDTH, HEIGHT = 1600, 1200
SCALE = 2


def geometry(xserver, window):
    """The window's inside on the screen: x, y, width, height, or None while
    it is not shown."""
    info = xserver.tool(["xwininfo", "-id", str(window)])
    if "Map State: IsViewable" not in info:
        return None
    fields = {}
    for name, key in (("Absolute upper-left X", "x"), ("Absolute upper-left Y", "y"),
                      ("Width", "width"), ("Height", "height")):
        found = re.search(rf"{name}:\s+(-?\d+)", info)
        if found is None:
            return None
        fields[key] = int(found.group(1))
    return fields["x"], fields["y"], fields["width"], fields["height"]


def crop(picture, x, y, width, height):
    rows = [picture.rgb[3 * ((y + row) * picture.width + x):3 * ((y + row) * picture.width + x +
                                                                  width)]
            for row in range(height)]
    return Picture(width, height, b"".join(rows))


def check_crisp(picture, scale, what):
    """Every pixel of the 640 x 480 picture fills a scale x scale block."""
    for y in range(0, picture.height, scale):
        row = picture.rgb[3 * picture.width * y:3 * picture.width * (y + 1)]
        for k in range(1, scale):
            if picture.rgb[3 * picture.width * (y + k):3 * picture.width * (y + k + 1)] != row:
                fail(f"{what}: row {y + k} differs from row {y} of its block")
        pixels = [row[i:i + 3] for i in range(0, len(row), 3)]
        for x in range(0, len(pixels), scale):
            if any(pixels[x + k] != pixels[x] for k in range(1, scale)):
                fail(f"{what}: the pixel at ({x}, {y}) is not a {scale} x {scale} block")


def wait_geometry(xserver, window, wanted, what):
    def matches():
        shape = geometry(xserver, window)
        return shape is not None and wanted(shape)
    if not wait_until(matches, 5, 0.05):
        fail(f"{what}: the window's inside is {geometry(xserver, window)}")
    return geometry(xserver, window)


def framed(xserver, window, what):
    return wait_geometry(xserver, window,
                         lambda shape: shape[2:] == (640 * SCALE, 480 * SCALE) and
                         (shape[0], shape[1]) != (0, 0), what)


def full_screen(xserver, window, what):
    return wait_geometry(xserver, window, lambda shape: shape == (0, 0, WIDTH, HEIGHT), what)


def shows(xserver, window, reference, keep, what, scale=SCALE):
    """Waits until the window shows the title frame at scale times its size,
    crisp, centred on black."""
    last = [None]

    def title_shown():
        last[0] = xserver.screenshot(window)
        return differences(last[0].game_picture(), reference, (0, 0, 640, 480))[0] == 0

    if not wait_until(title_shown, 10, 0.05):
        save_ppm(last[0], keep)
        expect_same(last[0].game_picture(), reference, (0, 0, 640, 480),
                        f"{what} (screenshot kept in {keep})")
    width, height = last[0].width, last[0].height
    if min(width // 640, height // 480) != scale:
        fail(f"{what}: a {width} x {height} window shows the picture at another scale")
    left = (width - 640 * scale) // 2
    top = (height - 480 * scale) // 2
    check_crisp(crop(last[0], left, top, 640 * scale, 480 * scale), scale, what)
    if (left > 0 or top > 0) and (last[0].pixel(0, 0) != (0, 0, 0) or
                                  last[0].pixel(width - 1, height - 1) != (0, 0, 0)):
        fail(f"{what}: the border around the picture is not black")


def resized(xserver, window, reference, keep, width, height, scale):
    """The desktop resizes the window: the picture takes the largest whole
    factor that fits, centred."""
    xserver.tool(["xdotool", "windowsize", str(window), str(width), str(height)])
    wait_geometry(xserver, window, lambda shape: shape[2:] == (width, height),
                  f"resized to {width} x {height}")
    shows(xserver, window, reference, keep, f"resized to {width} x {height}", scale)


def steps(game, xserver, reference, keep, window_manager):
    window = xserver.find_window(TITLE, 10)
    if window is None:
        fail(f"no window titled {TITLE!r} on screen")
    if window_manager and not wait_until(lambda: managed(xserver, window), 5, 0.05):
        fail("the window manager did not take the game's window")
    framed(xserver, window, "started with --window --scale 2")
    shows(xserver, window, reference, keep, "the framed window")
    resized(xserver, window, reference, keep, 1400, 1000, 2)
    resized(xserver, window, reference, keep, 1000, 900, 1)
    resized(xserver, window, reference, keep, 640 * SCALE, 480 * SCALE, SCALE)

    # Every press switches: the whole screen comes back after a frame, also
    # where no window manager answers the request for it.
    for keys in (["alt+Return"], ["F11"], ["alt+Return"]):
        xserver.focus(window)
        xserver.key(*keys)
        full_screen(xserver, window, f"after {keys[0]}")
        shows(xserver, window, reference, keep, f"full screen after {keys[0]}")
        xserver.focus(window)
        xserver.key(*keys)
        framed(xserver, window, f"after a second {keys[0]}")
        shows(xserver, window, reference, keep, f"framed again after {keys[0]}")
        if not game.running():
            fail(f"the game ended after {keys[0]}")

    end_with_escape(game, xserver, 2.0, window)


def plain_keys(game, xserver):
    """With the toggle switched off, F11 and Alt+Enter leave the frame."""
    window = xserver.find_window(TITLE, 10)
    if window is None:
        fail(f"no window titled {TITLE!r} on screen")
    shape = framed(xserver, window, "started with --window --scale 2")
    for keys in (["F11"], ["alt+Return"]):
        xserver.focus(window)
        xserver.key(*keys)
        # Half a second is some thirty frames: time enough for a switch.
        if wait_until(lambda: geometry(xserver, window) != shape, 0.5, 0.05):
            fail(f"{keys[0]} changed the window to {geometry(xserver, window)} with "
                     "fullscreen-toggle = false")
        if not game.running():
            fail(f"the game ended after {keys[0]}")
    end_with_escape(game, xserver, 2.0, window)


def run_game(game_binary, scratch, name, xserver, body, settings=None):
    run = os.path.join(scratch, name)
    copy_data(game_binary, run)
    game = launch(game_binary, run, xserver, os.path.join(scratch, f"{name}.f32"), run,
                      ["--window", "--scale", str(SCALE)], settings)
    with closing_game(game):
        body(game)


def main():
    with session(__doc__, 2, ("Xvfb", "evilwm", "xdotool", "xwininfo", "xprop", "xwd"),
                     xserver=False) as ((game_binary, replay), scratch, _):
        reference = title_reference(replay, os.path.dirname(os.path.abspath(game_binary)),
                                        scratch)
        keep = os.path.abspath("window_mode_test-last-screen.ppm")
        for window_manager in (True, False):
            what = "with a window manager" if window_manager else "with no window manager"
            xserver = XServer(scratch, width=WIDTH, height=HEIGHT,
                                  window_manager=window_manager)
            try:
                run_game(game_binary, scratch, "wm" if window_manager else "bare", xserver,
                         lambda game: steps(game, xserver, reference, keep, window_manager))
            except TestFailure as failure:
                fail(f"{what}: {failure}")
            finally:
                xserver.close()
        xserver = XServer(scratch, width=WIDTH, height=HEIGHT)
        try:
            run_game(game_binary, scratch, "plain", xserver,
                     lambda game: plain_keys(game, xserver), "fullscreen-toggle = false\n")
        except TestFailure as failure:
            fail(f"with fullscreen-toggle = false: {failure}")
        finally:
            xserver.close()
        print("PASS: a 1280 x 960 window, crisp at twice the size; every Alt+Enter and F11 "
              "switches, with a window manager and without; with fullscreen-toggle = false "
              "neither does")


if __name__ == "__main__":
    run_main(main)
