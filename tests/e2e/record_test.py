"""A game recorded from the real binary replays exactly.

The game runs with --record on a 1280 x 960 X screen (the picture scaled by
two) with no window manager: space starts a game, the arrow keys walk the
hero left along the top corridor, down the left side and right along the
bottom, eating dots and turning at the corners. A screenshot is taken, then
Escape ends the program. The replay tool's frames of the last second of the
recording must hold that very picture (compared in the display's RGB565
colours, scaled back to 640 x 480). A recording whose game is killed, or
ended by Ctrl-C or a hang-up (SIGHUP), reads as a script as it stands, and
a kill or a hang-up in the first moments leaves no temporary file. Before
that, the demo options' refusals: a bad script to play and a recording into
a missing folder and one onto a file of mode 0444 end the program with exit code 2 and one line on standard
error before any window, and create or change nothing.

Usage: record_test.py GAME_BINARY REPLAY_BINARY
"""

import os
import signal
import subprocess
import time

from e2e_folders import copy_data, settings_folder
from e2e_game import TITLE, end_with_escape, Game, game_output, launch
from e2e_pictures import read_png, save_ppm
from e2e_process import fail, run_main, TestFailure
from e2e_session import session

FRAMES_PER_SECOND = 60
# The walk: (key, seconds held); the hero turns where the next corridor opens.
WALK = [("Left", 2.8), ("Down", 3.6), ("Right", 1.5)]


def refusals(game_binary, scratch, xserver):
    bad = os.path.join(scratch, "bad.script")
    with open(bad, "w") as out:
        out.write("# a hand-written script\n.\nS\nL;\n")
    recording = os.path.join(scratch, "refused.script")
    kept = os.path.join(scratch, "kept.script")
    with open(kept, "w") as out:
        out.write("kept\n")
    os.chmod(kept, 0o444)
    cases = [
        ("a bad script", ["--play", bad, "--record", recording], f"{bad}:4: bad character ';'"),
        ("a recording into a missing folder", ["--record", os.path.join(scratch, "no", "x.script")],
         "cannot record to"),
        ("a recording onto a file of mode 0444", ["--record", kept],
         f"cannot record to '{kept}': the file is read-only"),
    ]
    for name, args, said in cases:
        try:
            done = subprocess.run([game_binary, *args],
                                  env=dict(xserver.env,
                                           XDG_CONFIG_HOME=settings_folder(scratch)),
                                  capture_output=True, text=True, timeout=10)
        except subprocess.TimeoutExpired:
            fail(f"{name}: the game did not end within 10 s")
        lines = done.stderr.splitlines()
        if done.returncode != 2 or len(lines) != 1 or said not in lines[0]:
            fail(f"{name}: exit code {done.returncode}, standard error {done.stderr!r}; "
                     f"wanted 2 and one line with {said!r}")
        if os.path.exists(recording) or os.path.exists(os.path.join(scratch, "no")):
            fail(f"{name}: a file was created")
        with open(kept) as text:
            if text.read() != "kept\n" or os.listdir(scratch).count("kept.script") != 1:
                fail(f"{name}: the read-only file was changed")
        if xserver.find_window(TITLE, 0) is not None:
            fail(f"{name}: a window was opened")
    print("PASS: a bad script and unwritable recordings are refused before the window")


def replayed_frames(replay, recording):
    done = subprocess.run([replay, recording], capture_output=True, timeout=60)
    if done.returncode != 0:
        fail(f"the replay tool refused {recording}: {done.stderr.decode(errors='replace')}")
    return len(done.stdout.splitlines())


def abrupt_ends(game_binary, replay, scratch, xserver):
    """A game killed, one interrupted and one hung up (its terminal closed)
    after a second or so of title frames: the first keeps every line up to
    its last write; the others end in order, with exit code 0 and complete;
    all under their own names, with no temporary file left."""
    run = os.path.join(scratch, "abrupt")
    copy_data(game_binary, run)
    for name, sig in (("killed", signal.SIGKILL), ("interrupted", signal.SIGINT),
                      ("hung up", signal.SIGHUP)):
        recording = os.path.join(scratch, f"{name.replace(' ', '-')}.script")
        game = launch(game_binary, run, xserver, os.path.join(scratch, f"{name}.f32"), scratch,
                          ["--record", recording])
        try:
            if xserver.find_window(TITLE, 10) is None:
                fail(f"{name}: no window{game_output(game)}")
            time.sleep(1.5)
            game.process.send_signal(sig)
            code = game.wait_exit(5)
        finally:
            game.close()
        if sig != signal.SIGKILL and code != 0:
            fail(f"the {name} game ended with exit code {code}{game_output(game)}")
        left = [entry for entry in os.listdir(scratch)
                if entry.startswith(os.path.basename(recording) + ".")]
        if left:
            fail(f"{name}: a temporary file is left: {left}")
        frames = replayed_frames(replay, recording)
        if frames < FRAMES_PER_SECOND // 2:
            fail(f"{name}: only {frames} frames in the recording")
        print(f"PASS: the {name} game's recording replays, {frames} frames")


def early_ends(game_binary, replay, scratch, xserver):
    """Games killed (SIGKILL) or hung up (SIGHUP) within their first tenth
    of a second, into a new file and over an old one: no temporary file is
    ever left, the old file stays as it was unless the new recording has
    taken its place, and whatever recording is there replays; a hang-up
    ends the game with exit code 0 as a termination request does."""
    run = os.path.join(scratch, "early")
    copy_data(game_binary, run)
    old_text = "# an old recording\n.\n"
    for sig in (signal.SIGKILL, signal.SIGHUP):
        for delay in (0.0, 0.02, 0.05, 0.1):
            for over_old in (False, True):
                name = f"{sig.name}-{int(delay * 1000)}ms{'-over-old' if over_old else ''}"
                recording = os.path.join(scratch, f"{name}.script")
                if over_old:
                    with open(recording, "w") as out:
                        out.write(old_text)
                game = Game(game_binary, run, xserver, os.path.join(scratch, f"{name}.f32"),
                                scratch, ["--record", recording])
                try:
                    time.sleep(delay)
                    game.process.send_signal(sig)
                    code = game.wait_exit(10)
                finally:
                    game.close()
                if code is None:
                    fail(f"{name}: the game still runs 10 s after the signal")
                # A hang-up before SDL catches termination requests ends the
                # program as a termination request then does: at once.
                wanted = (-signal.SIGKILL,) if sig == signal.SIGKILL else (0, -signal.SIGHUP)
                if code not in wanted:
                    fail(f"{name}: exit code {code}{game_output(game)}")
                left = [entry for entry in os.listdir(scratch)
                        if entry.startswith(os.path.basename(recording) + ".")]
                if left:
                    fail(f"{name}: a temporary file is left: {left}")
                if not os.path.exists(recording):
                    if over_old:
                        fail(f"{name}: the old recording is gone")
                    continue
                with open(recording) as script:
                    if script.read() != old_text:
                        replayed_frames(replay, recording)
    print("PASS: no temporary file after a kill or a hang-up in the first tenth of a second")


def rgb565(picture):
    """The picture's colours as the display holds them: 5, 6 and 5 bits."""
    keep5 = bytes(value & 0xF8 for value in range(256))
    keep6 = bytes(value & 0xFC for value in range(256))
    rgb = picture.rgb
    return rgb[0::3].translate(keep5), rgb[1::3].translate(keep6), rgb[2::3].translate(keep5)


def record(game_binary, scratch, xserver):
    run = os.path.join(scratch, "run")
    copy_data(game_binary, run)
    recording = os.path.join(scratch, "game.script")
    audio = os.path.join(scratch, "heard.f32")
    game = launch(game_binary, run, xserver, audio, scratch, ["--record", recording])
    try:
        window = xserver.find_window(TITLE, 10)
        if window is None:
            fail(f"no window titled {TITLE!r} on screen")
        time.sleep(1.0)  # title frames
        xserver.focus(window)
        xserver.key("space")
        time.sleep(0.5)
        for key, seconds in WALK:
            xserver.key_down(key)
            time.sleep(seconds)
            xserver.key_up(key)
        if not game.running():
            fail(f"the game ended during the walk{game_output(game)}")
        screenshot = xserver.screenshot()
        try:
            end_with_escape(game, xserver, 5)
        except TestFailure as failure:
            fail(f"{failure}{game_output(game)}")
    finally:
        game.close()
    return recording, screenshot


def find_in_replay(replay, data, scratch, recording, screenshot):
    with open(recording) as script:
        lines = script.read().splitlines()
    if not lines[0].startswith("# Grindo Molax ") or "recorded game" not in lines[0]:
        fail(f"the recording has no header: {lines[0]!r}")
    frames = len([line for line in lines if not line.startswith("#")])
    if frames < 6 * FRAMES_PER_SECOND:
        fail(f"the recording holds only {frames} frames")
    pictures = os.path.join(scratch, "frames")
    os.makedirs(pictures)
    done = subprocess.run([replay, "--data", data, "--frames", pictures, recording],
                          capture_output=True, timeout=120)
    if done.returncode != 0:
        fail(f"the replay tool failed: {done.stderr.decode(errors='replace')}")
    trace = done.stdout.decode().splitlines()
    if len(trace) != frames:
        fail(f"the replay has {len(trace)} frames for {frames} lines")
    if '"playing":1' not in trace[-1]:
        fail("the recorded game was over before Escape")
    score = int(trace[-1].split('"score":')[1].split(",")[0])
    if score < 24:
        fail(f"only {score} points eaten in the recorded game")
    wanted = rgb565(screenshot.game_picture())
    # From the last frame back: the screenshot was taken just before Escape.
    for frame in range(frames - 1, frames - 1 - FRAMES_PER_SECOND, -1):
        picture = read_png(os.path.join(pictures, f"frame-{frame:06d}.png"))
        if rgb565(picture) == wanted:
            print(f"PASS: {frames} frames recorded, {score} points; the screenshot is frame "
                  f"{frame}, {frames - 1 - frame} frames before the end")
            return
    keep = os.path.abspath("record_test-last-screen.ppm")
    save_ppm(screenshot, keep)
    fail(f"the screenshot is none of the last {FRAMES_PER_SECOND} replayed frames "
             f"(kept in {keep})")


def main():
    with session(__doc__, 2, ("Xvfb", "xdotool", "xwd"), width=1280, height=960) as (
            arguments, scratch, xserver):
        game_binary, replay = (os.path.abspath(path) for path in arguments)
        refusals(game_binary, scratch, xserver)
        abrupt_ends(game_binary, replay, scratch, xserver)
        early_ends(game_binary, replay, scratch, xserver)
        recording, screenshot = record(game_binary, scratch, xserver)
        find_in_replay(replay, os.path.dirname(game_binary), scratch, recording, screenshot)


if __name__ == "__main__":
    run_main(main)
