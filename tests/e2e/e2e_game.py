"""The real game in the end-to-end tests: started on a private X server in
a scratch copy of its data folder, waited for, ended; the replay tool's
title for reference; the game's processor time and the frames its --record
file shows."""

import contextlib
import os
import subprocess
import time

from e2e_folders import settings_folder
from e2e_pictures import read_png
from e2e_process import TestFailure, fail, start_process, stop_process_group, wait_until


TITLE = "Spiel - Davadudir"


class Game:
    """The real binary, started in folder with SDL's X11 and disk drivers,
    with the command-line options args and the settings file's text
    settings (None: no file); under the command prefix (such as a tracer)
    when one is given, with the variables of environment over those."""

    def __init__(self, binary, folder, xserver, audio_file, logs, args=(), settings=None,
                 prefix=(), environment=None):
        self.out_path = os.path.join(logs, "game.out")
        self.err_path = os.path.join(logs, "game.err")
        env = dict(xserver.env, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="disk",
                   SDL_DISKAUDIOFILE=audio_file,
                   XDG_CONFIG_HOME=settings_folder(logs, settings),
                   # nor the player's kept best score
                   XDG_STATE_HOME=os.path.join(os.path.abspath(logs), "no-state"))
        env.update(environment or {})
        with open(self.out_path, "wb") as out, open(self.err_path, "wb") as err:
            self.process = start_process([*prefix, os.path.abspath(binary), *args], cwd=folder,
                                         env=env, stdout=out, stderr=err,
                                         start_new_session=True)

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, timeout):
        """The exit code, or None when the game still runs after timeout."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def stderr(self):
        with open(self.err_path, errors="replace") as err:
            return err.read()

    def close(self):
        stop_process_group(self.process)


# A loaded machine running several X servers at once now and then refuses a
# connection (the X library gets EAGAIN from connect()); the game then stops
# at its first step, with this text. Such a start is made again, a few times
# at most: a game that never gets a display still fails the test.
START_ATTEMPTS = 3
REFUSED_TEXT = f"{TITLE}: Error Registering Window Class"
REFUSED_NOTE = "the X server refused the game's connection"


def display_refused(game):
    return REFUSED_TEXT in game.stderr().splitlines()


def launch(binary, folder, xserver, audio_file, logs, args=(), settings=None, prefix=(),
           environment=None):
    """Starts the game with the options args (and the settings file's text
    settings, if any) and waits for its window; a start that the X server
    refused is made again. Gives the game (a test that gets no window from
    it fails on its own)."""
    for attempt in range(1, START_ATTEMPTS + 1):
        game = Game(binary, folder, xserver, audio_file, logs, args, settings, prefix,
                    environment)
        wait_until(lambda: display_refused(game) or not game.running() or
                   xserver.find_window(TITLE, 0), 10, 0.05)
        if not display_refused(game) or attempt == START_ATTEMPTS:
            return game
        print(f"note: {REFUSED_NOTE}; started again", flush=True)
        game.close()


def game_output(game):
    return f"\n--- standard error of the game:\n{game.stderr()}"


@contextlib.contextmanager
def closing_game(game):
    """For a block that drives the game: a failure in it names the game's
    standard error, and the game is ended after it, whatever way it is
    left."""
    try:
        yield game
    except TestFailure as failure:
        fail(f"{failure}{game_output(game)}")
    finally:
        game.close()


def _seconds(timeout):
    return "one second" if timeout == 1 else f"{timeout:g} s"


def expect_exit_zero(game, timeout, after, grace=0):
    """Fails unless the game ends with exit code 0 within timeout seconds
    from now, just after `after` (what was done to end it, as a failure
    names it). A game still running then is given grace seconds more, so
    that the failure tells a slow end from none. Gives the seconds the game
    took to end."""
    since = time.monotonic()
    code = game.wait_exit(timeout)
    if code is None:
        late = ""
        if grace:
            later = game.wait_exit(grace)
            late = " (" + (f"still running after {_seconds(timeout + grace)}" if later is None else
                           f"ended after {time.monotonic() - since:.2f} s with exit code {later}"
                           ) + ")"
        fail(f"the game still runs {_seconds(timeout)} after {after}{late}")
    if code != 0:
        fail(f"the game ended with exit code {code} after {after}")
    return time.monotonic() - since


def end_with_escape(game, xserver, timeout, window=None, grace=0):
    """Presses Escape (in window, focused first, when one is given) and fails
    unless the game ends with exit code 0 within timeout seconds (see
    expect_exit_zero). Gives the seconds the game took to end."""
    if window is not None:
        xserver.focus(window)
    xserver.key("Escape")
    return expect_exit_zero(game, timeout, "Escape", grace)


def title_reference(replay, data, scratch):
    """The first title frame as the replay tool draws it from the data in
    folder data."""
    folder = os.path.join(scratch, "reference")
    os.makedirs(folder)
    script = os.path.join(folder, "title.script")
    with open(script, "w") as out:
        out.write(".\n")
    done = subprocess.run([replay, "--data", data, "--frames", folder, "--every", "1", script],
                          capture_output=True, timeout=60)
    if done.returncode != 0:
        fail(f"the replay tool failed: {done.stderr.decode(errors='replace')}")
    return read_png(os.path.join(folder, "frame-000000.png"))


def main_thread_cpu_seconds(pid):
    """User and system time of the process's main thread so far."""
    with open(f"/proc/{pid}/task/{pid}/stat") as stat:
        # The name in parentheses may hold spaces: count from its end.
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def recorded_frames(path):
    """The frame lines a --record file holds so far (comments not counted)."""
    try:
        with open(path, "rb") as recording:
            return sum(1 for line in recording if not line.lstrip().startswith(b"#"))
    except FileNotFoundError:
        return 0


def frames_per_second(record_path, seconds):
    """How many frames a second the game ran, from its --record file: the
    recorder writes whole lines, a frame each, at flushes half a second
    apart, so the rate is taken between the first and the last flush seen
    within seconds."""
    flushes = []
    last = recorded_frames(record_path)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        frames = recorded_frames(record_path)
        if frames != last:
            flushes.append((time.monotonic(), frames))
            last = frames
        time.sleep(0.005)
    if len(flushes) < 2:
        fail(f"the recording grew {len(flushes)} times in {seconds} s: the frames stopped")
    (start, first), (end, final) = flushes[0], flushes[-1]
    return (final - first) / (end - start)
