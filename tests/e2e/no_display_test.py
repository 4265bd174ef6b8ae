"""The game where no display answers, and where one of SDL's invisible video
drivers is asked for by name.

With DISPLAY unset, or naming a display where no X server runs, the first
step of the start-up fails: its text is on standard error once (no box can be
shown) and the program ends within a second with exit code 0. SDL's
`offscreen` and `dummy` drivers, which show nothing, are taken only when
SDL_VIDEODRIVER names them, alone or in a list: the game then starts and plays
(its music reaches the disk audio driver's file) until a termination request
ends it in order, within a second and with exit code 0.

Usage: no_display_test.py GAME_BINARY
"""

import os
import signal
import subprocess
import time

from e2e_folders import copy_data, listing, settings_folder
from e2e_game import TITLE
from e2e_process import fail, run_main, start_process, stop_process_group, wait_until
from e2e_session import session
from e2e_sound import AUDIO_RATE, audio_position

REFUSED = f"{TITLE}: Error Registering Window Class"
START_TIMEOUT = 20


def free_display():
    """A display name no X server on this machine uses."""
    for number in range(900, 1000):
        if not any(os.path.exists(path) for path in
                   (f"/tmp/.X11-unix/X{number}", f"/tmp/.X{number}-lock")):
            return f":{number}"
    fail("every display from :900 to :999 is in use")


def environment(scratch, name, **settings):
    """This test's environment without any display: only settings name one."""
    env = {key: value for key, value in os.environ.items()
           if key not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "SDL_VIDEODRIVER")}
    env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=os.path.join(scratch, f"{name}.f32"),
               XDG_CONFIG_HOME=settings_folder(scratch))
    env.update(settings)
    return env


def start(game_binary, folder, scratch, name, env):
    err_path = os.path.join(scratch, f"{name}.err")
    with open(err_path, "wb") as err:
        process = start_process([os.path.abspath(game_binary)], cwd=folder, env=env,
                                    stdout=err, stderr=err, start_new_session=True)
    return process, err_path


def read(path):
    with open(path, errors="replace") as text:
        return text.read()


def wait_exit(process, what, since, out_path):
    """Fails unless the program ends with exit code 0 within a second."""
    try:
        code = process.wait(timeout=max(0.0, since + 1.0 - time.monotonic()))
    except subprocess.TimeoutExpired:
        code = None
    if code is None:
        fail(f"{what}: still running one second later\n--- output:\n{read(out_path)}")
    if code != 0:
        fail(f"{what}: exit code {code}\n--- output:\n{read(out_path)}")
    return time.monotonic() - since


def refused(game_binary, folder, scratch, name, env):
    started = time.monotonic()
    process, out_path = start(game_binary, folder, scratch, name, env)
    try:
        took = wait_exit(process, name, started, out_path)
        lines = read(out_path).splitlines()
        if lines.count(REFUSED) != 1:
            fail(f"{name}: {REFUSED!r} is not on standard error once:\n{read(out_path)}")
        if os.path.exists(env["SDL_DISKAUDIOFILE"]):
            fail(f"{name}: the sound device was opened")
        print(f"ok   {name}: refused in {took:.2f} s")
    finally:
        stop_process_group(process)


def asked_for(game_binary, folder, scratch, name, env):
    process, out_path = start(game_binary, folder, scratch, name, env)
    audio = env["SDL_DISKAUDIOFILE"]
    try:
        # A second of sound written: the start-up is over and the loop runs.
        def playing():
            if process.poll() is not None:
                fail(f"{name}: ended (exit code {process.returncode}) instead of "
                         f"playing\n--- output:\n{read(out_path)}")
            return audio_position(audio) >= AUDIO_RATE
        if not wait_until(playing, START_TIMEOUT, 0.05):
            fail(f"{name}: no sound written within {START_TIMEOUT} s\n--- output:\n"
                     f"{read(out_path)}")
        reported = [line for line in read(out_path).splitlines()
                    if line.startswith(TITLE + ":")]
        if reported:
            fail(f"{name}: the start-up reported {reported}")
        process.send_signal(signal.SIGTERM)
        took = wait_exit(process, f"{name} after SIGTERM", time.monotonic(), out_path)
        print(f"ok   {name}: started, and SIGTERM ended it in {took:.2f} s")
    finally:
        stop_process_group(process)


def main():
    # No X server: the game is to find none.
    with session(__doc__, 1, xserver=False) as ((game_binary,), s, _):
        folder = os.path.join(s, "data")
        copy_data(game_binary, folder)
        before = listing(folder)
        cases = (
            (refused, "DISPLAY unset", environment(s, "unset")),
            (refused, "DISPLAY names no server", environment(s, "none", DISPLAY=free_display())),
            (asked_for, "SDL_VIDEODRIVER=offscreen",
             environment(s, "offscreen", SDL_VIDEODRIVER="offscreen")),
            (asked_for, "SDL_VIDEODRIVER=dummy",
             environment(s, "dummy", SDL_VIDEODRIVER="dummy")),
            (asked_for, "SDL_VIDEODRIVER=x11,offscreen",
             environment(s, "list", SDL_VIDEODRIVER="x11,offscreen")),
        )
        for check, name, env in cases:
            check(game_binary, folder, s, name, env)
        if listing(folder) != before:
            fail("a run changed the data folder")
        print(f"PASS: {len(cases)} start-ups without a display")


if __name__ == "__main__":
    run_main(main)
