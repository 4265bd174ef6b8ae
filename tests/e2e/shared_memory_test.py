"""No shared-memory segment of the game is open to other users, on each way
the picture reaches the screen.

The game runs on three private X screens: a local 24-bit one (the game's own
present through two segments shared with the server), one reached over TCP
(SDL's window surface, which the server may not share memory with) and a
local 16-bit one (SDL's window surface, through a segment of SDL's). Once the
title shows, the segments whose creator is the game (`ipcs -m -p`) are read
with their permissions (`ipcs -m`): each must be readable and writable by its
owner alone, the local screens must hold the segments they use, and the
24-bit screens must show the picture. Traced with strace on the local 24-bit
screen, the game marks each of its segments for removal before the server
hears of it, and the server still attaches it.

Usage: shared_memory_test.py GAME_BINARY
"""

import glob
import os
import re
import subprocess
import time

from e2e_display import XServer
from e2e_folders import copy_data
from e2e_game import TITLE, closing_game, end_with_escape, launch
from e2e_process import fail, run_main, wait_until
from e2e_session import session

# (name, X server options, how many segments of the game live while it runs)
PATHS = (
    ("local 24-bit screen", {}, 2),
    ("screen over TCP", {"tcp": True}, 0),
    ("local 16-bit screen", {"depth": 16}, 1),
)
SETTLE_SECONDS = 1.0


def ipcs(*options):
    done = subprocess.run(["ipcs", "-m", *options], capture_output=True, text=True, timeout=10)
    if done.returncode != 0:
        fail(f"ipcs -m {' '.join(options)} failed: {done.stderr}")
    return done.stdout


def table(text):
    """The rows of an ipcs table, split into fields (its title and column
    names left out)."""
    return [line.split() for line in text.splitlines()
            if line.split() and (line.split()[0].isdigit() or line.startswith("0x"))]


def segments_of(pid):
    """{shmid: permissions} of the live segments whose creator is pid."""
    # shmid owner cpid lpid
    created = {int(row[0]) for row in table(ipcs("-p")) if row[2] == str(pid)}
    # key shmid owner perms bytes nattch [status]
    return {int(row[1]): int(row[3], 8) for row in table(ipcs()) if int(row[1]) in created}


def check_path(game_binary, scratch, name, xserver_options, expected):
    folder = os.path.join(scratch, name.replace(" ", "-"))
    copy_data(game_binary, folder)
    xserver = XServer(scratch, **xserver_options)
    try:
        game = launch(game_binary, folder, xserver, os.path.join(folder, "sound.f32"),
                          folder)
        with closing_game(game):
            if xserver.find_window(TITLE, 10) is None:
                fail(f"{name}: no window titled {TITLE!r}")
            pid = game.process.pid
            # The title shows within its first frames; every segment is made by then.
            wait_until(lambda: len(segments_of(pid)) >= expected, 10)
            time.sleep(SETTLE_SECONDS)
            modes = segments_of(pid)
            if not game.running():
                fail(f"{name}: the game ended (exit code {game.process.returncode})")
            open_ones = {shmid: f"{mode:o}" for shmid, mode in modes.items() if mode & 0o077}
            if open_ones:
                fail(f"{name}: segments open to other users: {open_ones}")
            if len(modes) != expected:
                fail(f"{name}: {len(modes)} segments of the game live, {expected} expected\n"
                         f"{ipcs('-p')}{ipcs()}")
            if any(mode & 0o600 != 0o600 for mode in modes.values()):
                fail(f"{name}: a segment its owner cannot use: {modes}")
            if xserver_options.get("depth", 24) == 24 and not any(
                    xserver.screenshot().game_picture().rgb):
                fail(f"{name}: the screen is black")
            print(f"{name}: {len(modes)} segment(s), modes "
                  f"{sorted(f'{mode:o}' for mode in modes.values())}")
    finally:
        xserver.close()


# What the game's thread does between making a segment and marking it for
# removal is traced, with every call that talks to the X server or waits.
TRACED_CALLS = "shmget,shmat,shmctl,shmdt,write,writev,sendmsg,sendto,read,readv,recvmsg," \
               "recvfrom,poll,ppoll,select,pselect6"
TRACE_LINE = re.compile(r"^(\w+)\((.*)\) += (-?\w+)")


def traced_calls(log):
    """(thread, call, arguments, result) of each whole call in the strace
    logs of one start, a log for each thread (strace -ff: no thread's call is
    ever split by another's), each thread's calls in their order."""
    calls = []
    for path in sorted(glob.glob(f"{log}.*")):
        thread = path.rsplit(".", 1)[1]
        with open(path, errors="replace") as lines:
            for line in lines:
                found = TRACE_LINE.match(line)
                if found:
                    calls.append((thread, *found.groups()))
    return calls


def traced_child(tracer):
    """The process strace started."""
    with open(f"/proc/{tracer}/task/{tracer}/children") as children:
        pids = children.read().split()
    if len(pids) != 1:
        fail(f"strace runs {len(pids)} processes, not one")
    return int(pids[0])


def attachments_of(pid):
    """The number of attachments of each live segment pid made, when every
    one of them is marked for removal."""
    created = {int(row[0]) for row in table(ipcs("-p")) if row[2] == str(pid)}
    # key shmid owner perms bytes nattch [status]
    made = [row for row in table(ipcs()) if int(row[1]) in created]
    if not all(row[-1] == "dest" for row in made):
        return None
    return [int(row[5]) for row in made]


def check_removed_at_once(game_binary, scratch):
    """On the local 24-bit screen each of the game's own segments is marked
    for removal right after the game attaches it, before anything is sent
    to the server: a kill at any point of the set-up leaves no segment
    behind. The server still attaches it (two attachments, ours and its)."""
    folder = os.path.join(scratch, "traced")
    copy_data(game_binary, folder)
    log = os.path.join(folder, "strace.log")
    xserver = XServer(scratch)
    try:
        # Each start has a log of its own, named after the tracer's pid: a
        # start the X server refused and the one made again never write
        # into the same file.
        prefix = ["sh", "-c", 'log=$1 calls=$2; shift 2; '
                  'exec strace -ff -qq -o "$log.$$" -e "trace=$calls" "$@"',
                  "sh", log, TRACED_CALLS]
        # A sanitizer build's leak check cannot run under a tracer.
        options = [os.environ.get("ASAN_OPTIONS", ""), "detect_leaks=0"]
        no_leak_check = {"ASAN_OPTIONS": ":".join(option for option in options if option)}
        game = launch(game_binary, folder, xserver, os.path.join(folder, "sound.f32"),
                          folder, prefix=prefix, environment=no_leak_check)
        with closing_game(game):
            window = xserver.find_window(TITLE, 20)
            if window is None:
                fail(f"no window titled {TITLE!r} under strace")
            pid = traced_child(game.process.pid)
            attached = wait_until(lambda: attachments_of(pid) == [2, 2], 20)
            end_with_escape(game, xserver, 10, window)
        log = f"{log}.{game.process.pid}"
    finally:
        xserver.close()
    calls = traced_calls(log)
    made = [(at, thread, result) for at, (thread, call, _, result) in enumerate(calls)
            if call == "shmget" and result.isdigit()]
    if len(made) != 2:
        fail(f"the game made {len(made)} segments on a local 24-bit screen, 2 expected")
    for at, thread, shmid in made:
        between = []
        for other_thread, call, arguments, _ in calls[at + 1:]:
            if other_thread != thread:
                continue
            if call == "shmctl" and arguments.startswith(f"{shmid}, IPC_RMID"):
                break
            between.append(call)
        else:
            fail(f"segment {shmid} was never marked for removal")
        if between != ["shmat"]:
            fail(f"between making segment {shmid} and marking it for removal the game "
                     f"called {between}, not only shmat")
    if not attached:
        fail("the game's two segments were not both marked for removal and attached by "
                 "the game and the server")
    print("local 24-bit screen: each segment marked for removal before the server hears of it; "
          "the server attaches it")


def main():
    with session(__doc__, 1, ("Xvfb", "xdotool", "ipcs", "strace"), xserver=False) as (
            (game_binary,), scratch, _):
        for name, xserver_options, expected in PATHS:
            check_path(game_binary, scratch, name, xserver_options, expected)
        check_removed_at_once(game_binary, scratch)
        print("PASS: every segment of the game is its user's alone")


if __name__ == "__main__":
    run_main(main)
