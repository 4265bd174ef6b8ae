"""The sound comes back after the sound server restarts or hangs a while:
the game plays its title music through a private PulseAudio server (SDL's
pulseaudio driver, on a private X screen).

- The server is stopped (SIGSTOP) for a few seconds and let go on: the game
  says its output was lost (it stopped pulling samples) and, once the server
  goes on, that it is back, and the sink carries its music again.
- The server is killed and, a moment later, started again, twice: each time
  the game says its output was lost, and the monitor of the new server's
  null sink carries the game's music again within 3 s of the server
  answering, with one line saying the output is back. While the server is
  away the game holds fewer descriptors than while it played (the dead
  connection's are let go of); after the restarts, as many as before them.
- The server is stopped again and Escape pressed: the game ends in order
  within a few seconds all the same.

Usage: sound_server_restart_test.py GAME_BINARY
"""

import os
import time

from e2e_folders import copy_data
from e2e_game import TITLE, closing_game, end_with_escape, launch
from e2e_process import fail, run_main, wait_until
from e2e_session import session
import pulse_server

# The title music on the null sink's monitor is far above this (RMS, full
# scale 1); silence is 0.
AUDIBLE = 0.003
RESTARTS = 2
DOWN_SECONDS = 1.5  # a killed server stays away this long
STOPPED_SECONDS = 3  # a stopped one stays stopped this long
# A new output is given a few seconds to begin pulling (a fresh server takes
# its first buffers at once and the next a second or two later); a server is
# stopped only once the game's sound has played this long.
PLAYING_SECONDS = 2
BACK_SECONDS = 3
LOST_SECONDS = 5  # the longest wait for the line saying the output was lost
LOST_LINE = "sound: the output device was lost"
BACK_LINE = "sound: the output device is back"


def descriptors(pid):
    """The game's open descriptors and what each points to."""
    folder = f"/proc/{pid}/fd"
    found = {}
    for name in os.listdir(folder):
        try:
            found[int(name)] = os.readlink(os.path.join(folder, name))
        except OSError:
            pass
    return found


def count_lines(game, text):
    return sum(1 for line in game.stderr().splitlines() if line.startswith(text))


class Lines:
    """The game's lines about its output, counted as the test goes."""

    def __init__(self, game):
        self.game = game
        self.losses = 0

    def wait_lost(self):
        """Waits for one more line saying the output was lost; true if it came."""
        self.losses += 1
        return wait_until(lambda: count_lines(self.game, LOST_LINE) >= self.losses,
                              LOST_SECONDS)

    def back(self):
        return count_lines(self.game, BACK_LINE) >= self.losses


class Moments:
    """When each awaited thing was first seen."""

    def __init__(self):
        self.seen = {}

    def look(self, what, found):
        if what not in self.seen and found():
            self.seen[what] = time.monotonic()
        return what in self.seen


def wait_back(server, lines, moments, heard):
    """Records the sink's monitor into heard until the game says its output
    is back and its sound is there, BACK_SECONDS at most; fails on what is
    missing."""
    recorder = server.record(heard)
    try:
        said_back = lambda: moments.look("line", lines.back)
        sounding = lambda: moments.look(
            "sound", lambda: pulse_server.loud_from(heard, AUDIBLE) is not None)
        wait_until(lambda: said_back() & sounding(), BACK_SECONDS, 0.02)
    finally:
        pulse_server.stop(recorder)
    if "sound" not in moments.seen:
        fail(f"the sink carries no sound of the game {BACK_SECONDS} s after the server "
                 "answered again")
    if "line" not in moments.seen:
        fail("the sound is back but no line says so")


def stall_once(server, lines, scratch):
    """Stops the server a while and lets it go on."""
    time.sleep(PLAYING_SECONDS)
    server.pause()
    stopped = time.monotonic()
    said_lost = lines.wait_lost()
    lost = time.monotonic() - stopped
    time.sleep(max(0.0, STOPPED_SECONDS - lost))
    if not lines.game.running():
        fail("the game ended while the server was stopped")
    moments = Moments()
    resumed = time.monotonic()
    server.resume()
    wait_back(server, lines, moments, os.path.join(scratch, "after-stop.raw"))
    if not said_lost:
        fail(f"no line saying the output was lost within {LOST_SECONDS} s of the "
                 "server's stop")
    print(f"stopped server: the output lost {lost:.2f} s after the stop; back "
          f"{moments.seen['line'] - resumed:.2f} s after the server went on, the sound on the "
          f"sink {moments.seen['sound'] - resumed:.2f} s after")


def restart_once(server, lines, scratch, number):
    """Kills the server, starts it again; gives the seconds from the new
    server's start until the game says its output is back and the sink
    carries its sound."""
    game = lines.game
    playing = descriptors(game.process.pid)
    server.kill()
    killed = time.monotonic()
    # Looked for a while; a game that never says so fails after the sound.
    said_lost = lines.wait_lost()
    lost = time.monotonic() - killed
    time.sleep(max(0.0, DOWN_SECONDS - lost))
    # The dead connection's socket, its event descriptors and pipes are let
    # go of with it (kept, the game held them for the rest of its run).
    away = descriptors(game.process.pid)
    if not game.running():
        fail(f"restart {number}: the game ended while the server was away")
    # The game may find the new server before the server answers the test.
    moments = Moments()
    started = time.monotonic()
    server.start(lambda: moments.look("line", lines.back))
    answering = time.monotonic()
    wait_back(server, lines, moments, os.path.join(scratch, f"after-{number}.raw"))
    if len(away) >= len(playing):
        fail(f"restart {number}: the game holds {len(away)} descriptors while the server "
                 f"is away, {len(playing)} while it played: {sorted(away.values())}")
    if not said_lost:
        fail(f"restart {number}: no line saying the output was lost within "
                 f"{LOST_SECONDS} s of the server's end")
    seen = moments.seen
    print(f"restart {number}: the output lost {lost:.2f} s after the kill; the server "
          f"started {started - killed:.2f} s after it and answered {answering - started:.2f} s "
          f"later; the output back {seen['line'] - started:.2f} s and the sound on the sink "
          f"{seen['sound'] - started:.2f} s after the server's start; {len(playing)} "
          f"descriptors while it played, {len(away)} while it was away")
    return max(seen.values()) - started


def check(game_binary, scratch, xserver):
    server = pulse_server.PulseServer(scratch)
    game = None
    try:
        server.start()
        run = os.path.join(scratch, "run")
        logs = os.path.join(scratch, "logs")
        os.makedirs(logs)
        copy_data(game_binary, run)
        env = dict(server.env, SDL_AUDIODRIVER="pulseaudio",
                   HOME=os.path.join(server.root, "home"))
        game = launch(game_binary, run, xserver, os.path.join(scratch, "unused.f32"), logs,
                          environment=env)
        with closing_game(game):
            window = xserver.find_window(TITLE, 10)
            if window is None:
                fail(f"no window titled {TITLE!r}")
            first = os.path.join(scratch, "before.raw")
            recorder = server.record(first)
            try:
                if pulse_server.wait_loud(first, AUDIBLE, 20) is None:
                    fail("the game's music never reached the sound server's sink")
            finally:
                pulse_server.stop(recorder)
            lines = Lines(game)
            before = descriptors(game.process.pid)
            stall_once(server, lines, scratch)
            times = [restart_once(server, lines, scratch, n) for n in range(1, RESTARTS + 1)]
            # The new connection's descriptors take the place of the dead
            # one's; a second look a moment later lets a closing settle.
            after = descriptors(game.process.pid)
            if len(after) > len(before):
                time.sleep(1)
                after = descriptors(game.process.pid)
            if len(after) > len(before):
                gained = sorted(set(after.values()) - set(before.values()))
                fail(f"the game holds {len(after)} descriptors after {RESTARTS} restarts, "
                         f"{len(before)} before: {gained}")
            if count_lines(game, LOST_LINE) != lines.losses:
                fail(f"{count_lines(game, LOST_LINE)} lines say the output was lost, "
                         f"after {lines.losses} losses")
            # A hung server at the end: the game does not wait for it.
            time.sleep(PLAYING_SECONDS)
            server.pause()
            if not lines.wait_lost():
                fail("no line saying the output was lost after the second stop")
            took = end_with_escape(game, xserver, 5, window)
            print(f"PASS: the sound came back after the stop and each of {RESTARTS} restarts "
                  f"(at most {max(times):.2f} s after the server's start); "
                  f"{len(after)} descriptors before and after; the game ended {took:.2f} s "
                  "after Escape with the server stopped")
    finally:
        if game is not None:
            game.close()
        server.close()


def main():
    with session(__doc__, 1, ("Xvfb", "xdotool", "pulseaudio", "pactl", "parec")) as (
            (game_binary,), scratch, xserver):
        check(game_binary, scratch, xserver)


if __name__ == "__main__":
    run_main(main)
