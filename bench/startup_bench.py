"""Start-up of the game against a trivial SDL program, side by side.

Both run on one private X screen (Xvfb, with evilwm unless --no-wm), one
after the other in alternating order, with GRINDO_STARTUP_TRACE=1: each prints
a line per start-up step with the monotonic clock and its own CPU time, the
last one once its first frame is on screen. The bench takes the clock just
before it starts the program, so the wall time runs from exec to the first
presented frame, and the CPU time is the program's own (all its threads) up
to then. After the first frame the program is left running for a moment, its
threads are counted (/proc/PID/task), and it is ended. The game gets an
empty settings folder (XDG_CONFIG_HOME), so the user's own settings file
never changes what is measured.

Reports medians over the runs: wall and CPU of each program, their ratios,
the game's steps, and the game's thread count.

Usage: python3 bench/startup_bench.py [--runs N] [--size WxH] [--no-wm]
           [--cpus LIST] GAME_BINARY TRIVIAL_BINARY
(GAME_BINARY's folder must hold the data files, as build/bin does.)
"""

import argparse
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from e2e_display import XServer  # noqa: E402
from e2e_process import fail, TestFailure  # noqa: E402

STEPS = [
    ("process start", None, "video-begin"),
    ("SDL start", "video-begin", "video-ready"),
    ("window", "video-ready", "window-ready"),
    ("window shown, display", "window-ready", "images-begin"),
    ("images", "images-begin", "sounds-begin"),
    ("sounds", "sounds-begin", "music-begin"),
    ("waiting for the sound font", "music-begin", "music-ready"),
    ("composition, first frame", "music-ready", "first-frame"),
    # On a thread of its own where the build loads it early; overlaps the rest.
    ("(sound font load)", "soundfont-begin", "soundfont-ready"),
]
TRIVIAL_STEPS = STEPS[:3] + [("fill, first frame", "window-ready", "first-frame")]


def run_once(binary, xserver, cpus, settle, settings):
    env = dict(xserver.env, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="disk",
               SDL_DISKAUDIOFILE="/dev/null", GRINDO_STARTUP_TRACE="1",
               XDG_CONFIG_HOME=settings)
    args = [os.path.abspath(binary)]
    if cpus:
        args = ["taskset", "-c", cpus] + args
    start = time.monotonic_ns()
    process = subprocess.Popen(args, cwd=os.path.dirname(os.path.abspath(binary)), env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               start_new_session=True)
    marks = {}
    buffer = b""
    deadline = time.monotonic() + 20
    try:
        while "first-frame" not in marks:
            if time.monotonic() > deadline:
                fail(f"{binary} showed no first frame within 20 s")
            ready, _, _ = select.select([process.stderr], [], [], 0.5)
            if not ready:
                continue
            chunk = os.read(process.stderr.fileno(), 4096)
            if not chunk:
                fail(f"{binary} ended before its first frame: {buffer.decode(errors='replace')}")
            buffer += chunk
            *lines, buffer = buffer.split(b"\n")
            for line in lines:
                words = line.decode(errors="replace").split()
                if len(words) == 4 and words[0] == "startup-trace":
                    marks[words[1]] = (int(words[2].split("=")[1]) - start,
                                       int(words[3].split("=")[1]))
        time.sleep(settle)
        threads = len(os.listdir(f"/proc/{process.pid}/task"))
    finally:
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait()
        process.stderr.close()
    return marks, threads


def median(values):
    return statistics.median(values) if values else float("nan")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("game")
    parser.add_argument("trivial")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--size", default="1920x1080")
    parser.add_argument("--no-wm", action="store_true")
    parser.add_argument("--cpus", default="", help="taskset CPU list for both programs")
    parser.add_argument("--settle", type=float, default=0.3,
                        help="seconds the game runs after its first frame before its threads are counted")
    options = parser.parse_args()
    width, height = (int(v) for v in options.size.split("x"))
    scratch = tempfile.mkdtemp(prefix="grindo-startup-")
    settings = os.path.join(scratch, "no-settings")
    os.mkdir(settings)
    results = {"game": [], "trivial": []}
    try:
        xserver = XServer(scratch, width, height, window_manager=not options.no_wm)
        try:
            for run in range(options.runs):
                order = [("game", options.game), ("trivial", options.trivial)]
                if run % 2:
                    order.reverse()
                for name, binary in order:
                    results[name].append(run_once(binary, xserver, options.cpus, options.settle,
                                                  settings))
        finally:
            xserver.close()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    ms = 1e-6

    def figures(name):
        walls = [marks["first-frame"][0] * ms for marks, _ in results[name]]
        cpus = [marks["first-frame"][1] * ms for marks, _ in results[name]]
        return walls, cpus

    game_wall, game_cpu = figures("game")
    trivial_wall, trivial_cpu = figures("trivial")
    # Ratios of each run's pair (the two ran back to back), then their median.
    wall_ratios = [g / t for g, t in zip(game_wall, trivial_wall)]
    cpu_ratios = [g / t for g, t in zip(game_cpu, trivial_cpu)]
    print(f"screen {options.size}, {'no window manager' if options.no_wm else 'evilwm'}, "
          f"{options.runs} runs each{', cpus ' + options.cpus if options.cpus else ''}")
    print(f"  trivial SDL program: wall {median(trivial_wall):7.1f} ms  cpu {median(trivial_cpu):7.1f} ms")
    print(f"  game:                wall {median(game_wall):7.1f} ms  cpu {median(game_cpu):7.1f} ms")
    print(f"  game / trivial:      wall {median(wall_ratios):5.2f} x    cpu {median(cpu_ratios):5.2f} x")
    for name, steps in (("game", STEPS), ("trivial", TRIVIAL_STEPS)):
        print(f"  {name}'s steps (median wall ms, median cpu ms):")
        for label, begin, end in steps:
            walls = []
            cpus = []
            for marks, _ in results[name]:
                if end in marks and (begin is None or begin in marks):
                    first = marks[begin] if begin else (0, 0)
                    walls.append((marks[end][0] - first[0]) * ms)
                    cpus.append((marks[end][1] - first[1]) * ms)
            print(f"    {label:26s} {median(walls):7.1f} {median(cpus):7.1f}")
    threads = [t for _, t in results["game"]]
    print(f"  game's threads after its first frame: {min(threads)}..{max(threads)} "
          f"(trivial program: {max(t for _, t in results['trivial'])})")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except TestFailure as failure:
        print(f"FAIL: {failure}")
        sys.exit(1)
