"""The player's loudness, heard in the recorded sound on a 640 x 480 X
screen: with --music-volume 50 the title music plays at about half the
level of a start without options (both measured here, over the same
stretch after the music's own start); with --mute the recording holds
nothing but silence while the title runs, and the game runs on. Where no
sound output can be opened (a sound driver that is not there), --mute plays
the game silently, saying so in one line, and ends it with Escape as ever;
without --mute the start is refused with the sound step's text.

Usage: sound_options_test.py GAME_BINARY SECONDS
(SECONDS: how long each start is recorded, at least 4)
"""

import os
import time

from e2e_folders import copy_data
from e2e_game import TITLE, closing_game, end_with_escape, game_output, launch
from e2e_process import fail, run_main, wait_until
from e2e_session import session
from e2e_sound import (AUDIO_CHANNELS, AUDIO_RATE, audio_position, level, music_start,
                       recorded_samples)

# After the music's start: the stretch whose levels are compared.
TITLE_STRETCH = (0.3, 3.3)
# Half the amplitude, give or take what a start's timing changes in the
# music (the title sends its tempo on every frame).
HALF = (0.4, 0.6)


def record_title(game_binary, scratch, xserver, name, args, seconds):
    """Runs the game with args on the title screen for seconds of recorded
    sound; gives the recording's path."""
    run = os.path.join(scratch, name)
    logs = os.path.join(scratch, f"{name}-logs")
    os.makedirs(logs)
    copy_data(game_binary, run)
    audio = os.path.join(scratch, f"{name}.f32")
    game = launch(game_binary, run, xserver, audio, logs, args)
    try:
        if xserver.find_window(TITLE, 10) is None:
            fail(f"{name}: no window titled {TITLE!r}{game_output(game)}")
        if not wait_until(lambda: audio_position(audio) > AUDIO_RATE * seconds, 30):
            fail(f"{name}: the sound recording did not grow{game_output(game)}")
        if not game.running():
            fail(f"{name}: the game ended on the title screen{game_output(game)}")
    finally:
        game.close()
    return audio


NO_OUTPUT = {"SDL_AUDIODRIVER": "no-such-driver"}
REFUSED = f"{TITLE}: DirectSoundCreate FAILED"


def check_without_output(game_binary, scratch, xserver):
    for name, args in (("no-output-muted", ["--mute"]), ("no-output", [])):
        run = os.path.join(scratch, name)
        copy_data(game_binary, run)
        game = launch(game_binary, run, xserver, os.path.join(scratch, f"{name}.f32"), run,
                          args, environment=NO_OUTPUT)
        with closing_game(game):
            if not args:
                if not wait_until(lambda: REFUSED in game.stderr().splitlines(), 20):
                    fail(f"{name}: no {REFUSED!r} on standard error")
                continue
            window = xserver.find_window(TITLE, 10)
            if window is None:
                fail(f"{name}: no window titled {TITLE!r}")
            time.sleep(2)
            if not any(xserver.screenshot().game_picture().rgb):
                fail(f"{name}: the screen is black")
            said = [line for line in game.stderr().splitlines() if "plays on silently" in line]
            if len(said) != 1 or REFUSED in game.stderr():
                fail(f"{name}: not one line saying the game plays silently")
            end_with_escape(game, xserver, 5, window)
    print("PASS: without a sound output --mute plays silently, and without --mute the start "
          "is refused")


def check(game_binary, seconds, scratch, xserver):
    full = record_title(game_binary, scratch, xserver, "default", [], seconds)
    half = record_title(game_binary, scratch, xserver, "half", ["--music-volume", "50"], seconds)
    muted = record_title(game_binary, scratch, xserver, "muted", ["--mute"], seconds)

    full_level = level(full, music_start(full), TITLE_STRETCH)
    half_level = level(half, music_start(half), TITLE_STRETCH)
    if full_level < 0.005:
        fail(f"the title music is not audible without options (RMS {full_level:.5f})")
    ratio = half_level / full_level
    if not HALF[0] <= ratio <= HALF[1]:
        fail(f"--music-volume 50 gave {ratio:.3f} of the default level "
                 f"(RMS {half_level:.5f} against {full_level:.5f}), not about half")

    samples = recorded_samples(muted, seconds)
    if len(samples) < AUDIO_RATE * AUDIO_CHANNELS * (seconds - 1):
        fail(f"--mute: only {len(samples)} samples recorded")
    loudest = max(abs(s) for s in samples)
    if loudest != 0.0:
        fail(f"--mute: the recording is not silent (a sample of {loudest:.6f})")
    print(f"PASS: --music-volume 50 at {ratio:.3f} of the default level, --mute silent")


def main():
    with session(__doc__, 2, ("Xvfb", "xdotool", "sox")) as (
            (game_binary, seconds), scratch, xserver):
        check(game_binary, max(4, int(seconds)), scratch, xserver)
        check_without_output(game_binary, scratch, xserver)


if __name__ == "__main__":
    run_main(main)
