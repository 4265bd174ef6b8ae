"""The sound comes back after the sound server restarts: the game plays its
title music through a private PulseAudio server (SDL's pulseaudio driver,
on a private X screen); the server is killed and, a moment later, started
again, twice. Each time the game says on standard error that its output was
lost, and the monitor of the new server's null sink carries the game's music
again within 3 s of the server answering, with one line saying the output is
back. While the server is away the game holds fewer descriptors than while
it played (the dead connection's are let go of), after the restarts as many
as before them, and Escape still ends it.

Usage: sound_server_restart_test.py GAME_BINARY
"""

import os
import time

import e2e_lib as lib
import pulse_server

# The title music on the null sink's monitor is far above this (RMS, full
# scale 1); silence is 0.
AUDIBLE = 0.003
RESTARTS = 2
DOWN_SECONDS = 1.5  # the server stays away this long each time
BACK_SECONDS = 3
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


def restart_once(server, game, scratch, number):
    """Kills the server, starts it again; gives the seconds from the new
    server's start until the game says its output is back and the sink
    carries its sound."""
    playing = descriptors(game.process.pid)
    server.kill()
    killed = time.monotonic()
    # Looked for a while; a game that never says so fails after the sound.
    said_lost = lib.wait_until(lambda: count_lines(game, LOST_LINE) >= number, 5)
    lost = time.monotonic() - killed
    time.sleep(max(0.0, DOWN_SECONDS - (time.monotonic() - killed)))
    # The dead connection's socket, its event descriptors and pipes are let
    # go of with it (kept, the game held them for the rest of its run).
    away = descriptors(game.process.pid)
    if not game.running():
        lib.fail(f"restart {number}: the game ended while the server was away")
    # The game may find the new server before the server answers the test.
    seen = {}
    def look(what, found):
        if what not in seen and found():
            seen[what] = time.monotonic()
        return what in seen
    said_back = lambda: look("line", lambda: count_lines(game, BACK_LINE) >= number)
    started = time.monotonic()
    server.start(said_back)
    answering = time.monotonic()
    heard = os.path.join(scratch, f"after-{number}.raw")
    recorder = server.record(heard)
    try:
        sounding = lambda: look(
            "sound", lambda: pulse_server.loud_from(heard, AUDIBLE) is not None)
        lib.wait_until(lambda: said_back() & sounding(), BACK_SECONDS, 0.02)
    finally:
        pulse_server.stop(recorder)
    if "sound" not in seen:
        lib.fail(f"restart {number}: the sink carries no sound of the game "
                 f"{BACK_SECONDS} s after the server answered again")
    if len(away) >= len(playing):
        lib.fail(f"restart {number}: the game holds {len(away)} descriptors while the server "
                 f"is away, {len(playing)} while it played: {sorted(away.values())}")
    if not said_lost:
        lib.fail(f"restart {number}: no line saying the output was lost within 5 s "
                 "of the server's end")
    if "line" not in seen:
        lib.fail(f"restart {number}: the sound is back but no line says so")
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
        lib.copy_data(game_binary, run)
        env = dict(server.env, SDL_AUDIODRIVER="pulseaudio",
                   HOME=os.path.join(server.root, "home"))
        game = lib.launch(game_binary, run, xserver, os.path.join(scratch, "unused.f32"), logs,
                          environment=env)
        with lib.closing_game(game):
            window = xserver.find_window(lib.TITLE, 10)
            if window is None:
                lib.fail(f"no window titled {lib.TITLE!r}")
            first = os.path.join(scratch, "before.raw")
            recorder = server.record(first)
            try:
                if pulse_server.wait_loud(first, AUDIBLE, 20) is None:
                    lib.fail("the game's music never reached the sound server's sink")
            finally:
                pulse_server.stop(recorder)
            before = descriptors(game.process.pid)
            times = [restart_once(server, game, scratch, n) for n in range(1, RESTARTS + 1)]
            # The new connection's descriptors take the place of the dead
            # one's; a second look a moment later lets a closing settle.
            after = descriptors(game.process.pid)
            if len(after) > len(before):
                time.sleep(1)
                after = descriptors(game.process.pid)
            if len(after) > len(before):
                gained = sorted(set(after.values()) - set(before.values()))
                lib.fail(f"the game holds {len(after)} descriptors after {RESTARTS} restarts, "
                         f"{len(before)} before: {gained}")
            lost = count_lines(game, LOST_LINE)
            if lost != RESTARTS:
                lib.fail(f"{lost} lines say the output was lost, after {RESTARTS} restarts")
            lib.end_with_escape(game, xserver, 5, window)
            print(f"PASS: the sound came back after each of {RESTARTS} restarts "
                  f"(at most {max(times):.2f} s after the server's start); "
                  f"{len(after)} descriptors before and after")
    finally:
        if game is not None:
            game.close()
        server.close()


def main():
    with lib.session(__doc__, 1, ("Xvfb", "xdotool", "pulseaudio", "pactl", "parec")) as (
            (game_binary,), scratch, xserver):
        check(game_binary, scratch, xserver)


if __name__ == "__main__":
    lib.run_main(main)
