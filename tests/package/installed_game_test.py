"""The installed game, started through its launcher from an empty folder
elsewhere, on a private 640 x 480 X screen: it shows the title frame exactly
as the replay tool draws it from the installed data files, with every text in
its place; Escape ends it within a second with exit code 0; neither the
folder it was started from nor its data folder changes.

Usage: installed_game_test.py LAUNCHER REPLAY_BINARY DATA_DIR
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import e2e_lib as lib  # noqa: E402
import title_layout  # noqa: E402

WHOLE = (0, 0, 640, 480)


def steps(game, xserver, reference, keep):
    last = [None]

    def shows_title():
        if not game.running():
            lib.fail(f"the game ended at start-up with exit code {game.wait_exit(0)}")
        last[0] = xserver.screenshot()
        return lib.differences(last[0], reference, WHOLE)[0] == 0

    if not lib.wait_until(shows_title, 10, 0.05):
        lib.save_ppm(last[0], keep)
        lib.expect_same(last[0], reference, WHOLE, f"the title frame (screen kept in {keep})")
    title_layout.check(last[0])
    window = xserver.find_window(lib.TITLE, 5)
    if window is None:
        lib.fail(f"no window titled {lib.TITLE!r} on screen")
    lib.end_with_escape(game, xserver, 1.0, window)


def main():
    with lib.session(__doc__, 3, ("Xvfb", "xdotool", "xwd")) as (
            (launcher, replay, data), scratch, xserver):
        reference = lib.title_reference(replay, data, scratch)
        elsewhere = os.path.join(scratch, "elsewhere")
        os.makedirs(elsewhere)
        data_before = lib.listing(data)
        audio = os.path.join(scratch, "heard.f32")
        # Kept where the test runs, so that a failure can be looked at.
        keep = os.path.abspath("installed_game-last-screen.ppm")
        game = lib.launch(launcher, elsewhere, xserver, audio, scratch)
        with lib.closing_game(game):
            steps(game, xserver, reference, keep)
        if os.listdir(elsewhere):
            lib.fail(f"the game left files in the folder it was started from: "
                     f"{os.listdir(elsewhere)}")
        if lib.listing(data) != data_before:
            lib.fail(f"the run changed the data folder {data}")
    print(f"PASS: {launcher} showed the title from an empty folder; Escape ended it with 0")


if __name__ == "__main__":
    lib.run_main(main)
