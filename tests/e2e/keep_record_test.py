"""The best score kept from run to run, on a 640 x 480 X screen with no
window manager.

A kept score of 90817 is shown on the title screen with --keep-record and
not without it; then, from no kept score at all, a real game is played to
its end (space, then the hero waits at its start until the ghosts have
taken every life: about 80 seconds) while another process holds
record.lock: the title screen shows its score and the frames go on (space
starts the next game) with nothing kept; once the lock is let go the score
is kept at a later frame, Escape ends the program with nothing said, and
the program started again with --keep-record shows that score from its
first title frame. (An end while the lock is still held is the file
store's own tests'.) Every score is read off the screen.

Usage: keep_record_test.py GAME_BINARY
"""

import fcntl
import os

from e2e_folders import copy_data
from e2e_game import TITLE, closing_game, end_with_escape, launch
from e2e_pictures import save_ppm
from e2e_process import fail, run_main, wait_until
from e2e_session import session
import title_record

SEEDED = 90817
# The ghosts take the waiting hero's last life about 4740 frames after the
# start; time enough for a loaded machine.
GAME_OVER_WITHIN = 180


def record_text(score):
    return f"grindo-molax record 1\n{score}\n"


class Runs:
    def __init__(self, game_binary, scratch, xserver):
        self.binary = game_binary
        self.scratch = scratch
        self.xserver = xserver
        self.data = os.path.join(scratch, "run")
        copy_data(game_binary, self.data)
        self.shapes = title_record.digit_shapes(self.data)
        self.keep = os.path.abspath("keep_record_test-last-screen.ppm")
        self.count = 0

    def start(self, state, *args):
        self.count += 1
        audio = os.path.join(self.scratch, f"heard-{self.count}.f32")
        logs = os.path.join(self.scratch, f"logs-{self.count}")
        os.makedirs(logs)
        return launch(self.binary, self.data, self.xserver, audio, logs, args,
                          environment={"XDG_STATE_HOME": state})

    def wait_for_title(self, timeout, what, interval=0.1):
        last = [None]

        def shown():
            last[0] = self.xserver.screenshot()
            return title_record.title_record(last[0], self.shapes) is not None

        if not wait_until(shown, timeout, interval):
            save_ppm(last[0], self.keep)
            fail(f"{what} within {timeout} s (last screenshot kept in {self.keep})")
        return title_record.title_record(last[0], self.shapes)

    def window(self):
        window = self.xserver.find_window(TITLE, 5)
        if window is None:
            fail(f"no window titled {TITLE!r} on screen")
        return window

    def title_of_one_run(self, state, *args):
        """Starts the game, reads the record off its title screen, ends it
        with Escape; gives the record and the game's standard error."""
        game = self.start(state, *args)
        with closing_game(game):
            record = self.wait_for_title(10, "the screen never showed the title screen")
            end_with_escape(game, self.xserver, 5, self.window())
            return record, said_by_game(game.stderr())


def said_by_game(stderr):
    """The game's own lines on standard error (SDL's disk driver says its
    own)."""
    return [line for line in stderr.splitlines() if line.startswith("grindo-molax:")]


def expect(what, got, wanted):
    if got != wanted:
        fail(f"{what}: {got!r} instead of {wanted!r}")


def seeded(runs):
    state = os.path.join(runs.scratch, "seeded")
    os.makedirs(os.path.join(state, "grindo-molax"))
    path = os.path.join(state, "grindo-molax", "record")
    with open(path, "w") as out:
        out.write(record_text(SEEDED))
    shown, said = runs.title_of_one_run(state, "--keep-record")
    expect("the title's record with a kept 90817", shown, SEEDED)
    expect("what the game said", said, [])
    shown, said = runs.title_of_one_run(state)
    expect("the title's record without --keep-record", shown, 0)
    with open(path) as kept:
        expect("the kept file after both runs", kept.read(), record_text(SEEDED))


def kept_text(path):
    try:
        with open(path) as kept:
            return kept.read()
    except FileNotFoundError:
        return None


def played(runs):
    state = os.path.join(runs.scratch, "played")
    folder = os.path.join(state, "grindo-molax")
    path = os.path.join(folder, "record")
    os.makedirs(folder, mode=0o700)
    # Another program holds the lock through the game's end and after.
    lock = open(path + ".lock", "w")
    fcntl.flock(lock, fcntl.LOCK_EX)
    # The long wait for the game's end sleeps between frames instead of
    # keeping a processor busy: the same frames, the test machine's cores
    # free for the other tests meanwhile.
    game = runs.start(state, "--keep-record", "--low-power")
    with closing_game(game):
        expect("the first title's record with nothing kept",
               runs.wait_for_title(10, "the screen never showed the title screen"), 0)
        window = runs.window()
        runs.xserver.focus(window)
        runs.xserver.key("space")
        if not wait_until(lambda: title_record.title_record(
                runs.xserver.screenshot(), runs.shapes) is None, 5, 0.1):
            fail("space started no game")
        # A look a second is enough for a game that lasts over a minute.
        score = runs.wait_for_title(GAME_OVER_WITHIN, "the game did not end", 1.0)
        if score < 1:
            fail(f"the game ended with a record of {score}: it scored nothing")
        # The new best waits for the lock; the frames do not.
        runs.xserver.key("space")
        if not wait_until(lambda: title_record.title_record(
                runs.xserver.screenshot(), runs.shapes) is None, 5, 0.1):
            fail("with the lock held, space started no next game: the frames stopped")
        expect("a best score kept through a held lock", os.path.exists(path), False)
        # Let go, the lock is the game's at a later frame.
        lock.close()
        if not wait_until(lambda: kept_text(path) == record_text(score), 5, 0.1):
            fail(f"the lock let go, {score} was never kept: {kept_text(path)!r}")
        end_with_escape(game, runs.xserver, 5, window)
        expect("what the game said", said_by_game(game.stderr()), [])
    shown, said = runs.title_of_one_run(state, "--keep-record")
    expect("the title's record when started again", shown, score)
    expect("what the game said when started again", said, [])
    print(f"PASS: a kept 90817 shown; a game of {score} points kept once a held lock was let go, and shown again")


def main():
    with session(__doc__, 1, ("Xvfb", "xdotool", "xwd")) as (
            (game_binary,), scratch, xserver):
        runs = Runs(game_binary, scratch, xserver)
        seeded(runs)
        played(runs)


if __name__ == "__main__":
    run_main(main)
