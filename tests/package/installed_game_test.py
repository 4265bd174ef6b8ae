"""The installed game, started through its launcher from an empty folder
elsewhere, on a private 640 x 480 X screen: it shows the title frame exactly
as the replay tool draws it from the installed data files, with every text in
its place; Escape ends it within a second with exit code 0; neither the
folder it was started from nor its data folder changes.

Usage: installed_game_test.py LAUNCHER REPLAY_BINARY DATA_DIR
"""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import e2e_lib as lib  # noqa: E402
import title_layout  # noqa: E402

WHOLE = (0, 0, 640, 480)


def title_reference(replay, data, scratch):
    folder = os.path.join(scratch, "reference")
    os.makedirs(folder)
    script = os.path.join(folder, "title.script")
    with open(script, "w") as out:
        out.write(".\n")
    done = subprocess.run([replay, "--data", data, "--frames", folder, "--every", "1", script],
                          capture_output=True, timeout=60)
    if done.returncode != 0:
        lib.fail(f"the replay tool failed: {done.stderr.decode(errors='replace')}")
    return lib.read_png(os.path.join(folder, "frame-000000.png"))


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
    xserver.focus(window)
    xserver.key("Escape")
    code = game.wait_exit(1.0)
    if code is None:
        lib.fail("the game still runs one second after Escape")
    if code != 0:
        lib.fail(f"the game ended with exit code {code} after Escape")


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        sys.exit(2)
    lib.require_tools("Xvfb", "xdotool", "xwd")
    launcher, replay, data = sys.argv[1:]
    scratch = lib.Scratch()
    xserver = None
    try:
        reference = title_reference(replay, data, scratch.path)
        elsewhere = os.path.join(scratch.path, "elsewhere")
        os.makedirs(elsewhere)
        data_before = lib.listing(data)
        xserver = lib.XServer(scratch.path)
        audio = os.path.join(scratch.path, "heard.f32")
        # Kept where the test runs, so that a failure can be looked at.
        keep = os.path.abspath("installed_game-last-screen.ppm")
        game = lib.launch(launcher, elsewhere, xserver, audio, scratch.path)
        try:
            steps(game, xserver, reference, keep)
        except lib.TestFailure as failure:
            lib.fail(f"{failure}{lib.game_output(game)}")
        finally:
            game.close()
        if os.listdir(elsewhere):
            lib.fail(f"the game left files in the folder it was started from: "
                     f"{os.listdir(elsewhere)}")
        if lib.listing(data) != data_before:
            lib.fail(f"the run changed the data folder {data}")
    finally:
        if xserver is not None:
            xserver.close()
        scratch.close()
    print(f"PASS: {launcher} showed the title from an empty folder; Escape ended it with 0")


if __name__ == "__main__":
    lib.run_main(main)
