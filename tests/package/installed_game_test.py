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

from e2e_folders import listing  # noqa: E402
from e2e_game import TITLE, closing_game, end_with_escape, launch, title_reference  # noqa: E402
from e2e_pictures import differences, expect_same, save_ppm  # noqa: E402
from e2e_process import fail, run_main, wait_until  # noqa: E402
from e2e_session import session  # noqa: E402
import title_layout  # noqa: E402

WHOLE = (0, 0, 640, 480)


def steps(game, xserver, reference, keep):
    last = [None]

    def shows_title():
        if not game.running():
            fail(f"the game ended at start-up with exit code {game.wait_exit(0)}")
        last[0] = xserver.screenshot()
        return differences(last[0], reference, WHOLE)[0] == 0

    if not wait_until(shows_title, 10, 0.05):
        save_ppm(last[0], keep)
        expect_same(last[0], reference, WHOLE, f"the title frame (screen kept in {keep})")
    title_layout.check(last[0])
    window = xserver.find_window(TITLE, 5)
    if window is None:
        fail(f"no window titled {TITLE!r} on screen")
    end_with_escape(game, xserver, 1.0, window)


def main():
    with session(__doc__, 3, ("Xvfb", "xdotool", "xwd")) as (
            (launcher, replay, data), scratch, xserver):
        reference = title_reference(replay, data, scratch)
        elsewhere = os.path.join(scratch, "elsewhere")
        os.makedirs(elsewhere)
        data_before = listing(data)
        audio = os.path.join(scratch, "heard.f32")
        # Kept where the test runs, so that a failure can be looked at.
        keep = os.path.abspath("installed_game-last-screen.ppm")
        game = launch(launcher, elsewhere, xserver, audio, scratch)
        with closing_game(game):
            steps(game, xserver, reference, keep)
        if os.listdir(elsewhere):
            fail(f"the game left files in the folder it was started from: "
                     f"{os.listdir(elsewhere)}")
        if listing(data) != data_before:
            fail(f"the run changed the data folder {data}")
    print(f"PASS: {launcher} showed the title from an empty folder; Escape ended it with 0")


if __name__ == "__main__":
    run_main(main)
