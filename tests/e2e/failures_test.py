"""Start-ups that fail on a bad data folder, on private 640 x 480 X screens.

For each of the 29 data files, the game is started in a copy of the data
folder without that file; then with an empty and with a garbage copy of one
image, one sound and one music file, and with a FIFO in place of one image
(refused at once, never waited on). Each run must name its failing step on
standard error and in a message box over the game's black window, a box that
belongs to no window (no WM_TRANSIENT_FOR names the game's), end with exit
code 0 once the box is dismissed (focused, Return), and leave the folder
exactly as it was. Two more runs dismiss the box by a signal instead: SIGTERM
to the game, and SIGINT to its process group as Ctrl-C in a terminal sends
it; the box goes and the game ends within a second with exit code 0. Boxes of
the same text must look the same and boxes of different texts different: the
box shows the text of its run.

The 38 runs are shared among a few X servers that run side by side. A run
whose connection the X server refused (the game's first step fails) is made
again, a few times at most.

Usage: failures_test.py GAME_BINARY [WORKERS]
"""

import os
import queue
import signal
import threading
import time

from e2e_display import XServer
from e2e_folders import IMAGE_FILES, MUSIC_FILES, SOUND_FILES, copy_data, listing
from e2e_game import REFUSED_NOTE, START_ATTEMPTS, TITLE, display_refused, Game, game_output
from e2e_pictures import Picture, save_ppm
from e2e_process import fail, run_main, TestFailure, wait_until
from e2e_session import session

IMAGE_TEXT = "Error Loading Image"
SOUND_TEXT = "CreateBuffer FAILED"
MUSIC_TEXT = "Error loading music"

# Bytes that are no image, no RIFF file and no music text.
GARBAGE = bytes((i * 73 + 41) % 251 for i in range(3000))

BOX_TIMEOUT = 15
EXIT_TIMEOUT = 5
SIGNAL_EXIT_TIMEOUT = 1.0


def cases():
    """(what is done to the folder, the file, the expected text, how the box
    is dismissed)."""
    listed = []
    for files, text in ((IMAGE_FILES, IMAGE_TEXT), (SOUND_FILES, SOUND_TEXT),
                        (MUSIC_FILES, MUSIC_TEXT)):
        listed += [("missing", name, text, "Return") for name in files]
    # Spoiled copies of the dot tile, the drip and the template, by their
    # places in the data list.
    for name, text in ((IMAGE_FILES[10], IMAGE_TEXT), (SOUND_FILES[1], SOUND_TEXT),
                       (MUSIC_FILES[0], MUSIC_TEXT)):
        listed += [("empty", name, text, "Return"), ("garbage", name, text, "Return")]
    listed.append(("fifo", IMAGE_FILES[10], IMAGE_TEXT, "Return"))
    listed += [("missing", IMAGE_FILES[0], IMAGE_TEXT, "SIGTERM"),
               ("missing", SOUND_FILES[0], SOUND_TEXT, "SIGINT")]
    return listed


def spoil(folder, how, name):
    path = os.path.join(folder, name)
    if how == "missing":
        os.remove(path)
    elif how == "fifo":
        os.remove(path)
        os.mkfifo(path)
    else:
        with open(path, "wb") as out:
            out.write(b"" if how == "empty" else GARBAGE)


class Windows:
    """The game's window and its message box, as xwininfo lists them."""

    def __init__(self, xserver):
        self.game = self.box = None
        self.count = 0
        for line in xserver.tool(["xwininfo", "-root", "-children"]).splitlines():
            if f'"{TITLE}"' not in line:
                continue
            self.count += 1
            window = int(line.split()[0], 16)
            geometry = line.rsplit(")", 1)[-1].split()[0]
            size, x, y = geometry.split("+")[:3]
            width, height = (int(v) for v in size.split("x"))
            entry = (window, int(x), int(y), width, height)
            # The game's window carries its program name as class (once SDL
            # has set it up); SDL's box carries none and is smaller.
            if '"grindo-molax"' in line:
                self.game = entry
            elif "()" in line and (width, height) != (640, 480):
                self.box = entry


def one_run(game_binary, xserver, scratch, number, case):
    """Runs one case; gives the picture of its box."""
    how, name, text, dismiss = case
    # Each run starts on an empty screen.
    if not wait_until(lambda: Windows(xserver).count == 0, 5):
        fail("windows of the run before are still on screen")
    folder = os.path.join(scratch, f"run{number:02d}")
    copy_data(game_binary, folder)
    spoil(folder, how, name)
    before = listing(folder)
    for attempt in range(1, START_ATTEMPTS + 1):
        game = Game(game_binary, folder, xserver,
                        os.path.join(scratch, f"run{number:02d}.f32"), _logs(scratch, number))
        try:
            box = check_run(game, xserver, text, dismiss)
            break
        except TestFailure as failure:
            if display_refused(game) and attempt < START_ATTEMPTS:
                print(f"note {how} {name}: {REFUSED_NOTE}; started again", flush=True)
                continue
            fail(f"{failure}{game_output(game)}")
        finally:
            game.close()
            if listing(folder) != before:
                fail(f"the run changed the data folder: {listing(folder)}")
    return box


def _logs(scratch, number):
    folder = os.path.join(scratch, f"logs{number:02d}")
    os.makedirs(folder, exist_ok=True)
    return folder


def check_run(game, xserver, text, dismiss):
    def box_shown():
        if not game.running():
            fail(f"the game ended (exit code {game.process.returncode}) without a message box")
        windows = Windows(xserver)
        return windows if windows.box is not None else None

    windows = wait_until(box_shown, BOX_TIMEOUT, 0.05)
    if windows is None:
        fail(f"no message box within {BOX_TIMEOUT} s")
    if windows.game is None or windows.game[3:] != (640, 480):
        fail(f"the game's black window is not on screen behind the box: {windows.game}")
    # The text is written to standard error before the box opens.
    reported = [line for line in game.stderr().splitlines() if line.startswith(TITLE + ":")]
    if reported != [f"{TITLE}: {text}"]:
        fail(f"standard error reports {reported}, expected [{TITLE + ': ' + text!r}]")
    window = windows.box[0]
    owner = xserver.tool(["xprop", "-id", str(window), "WM_TRANSIENT_FOR"]).strip()
    if "not found" not in owner:
        fail(f"the message box has an owner window: {owner}")
    picture = box_picture(xserver)
    if dismiss == "Return":
        xserver.focus(window)
        xserver.key("Return")
        code = game.wait_exit(EXIT_TIMEOUT)
        if code is None:
            fail(f"the game still runs {EXIT_TIMEOUT} s after the box was dismissed")
    else:
        dismiss_by_signal(game, dismiss)
        code = game.wait_exit(SIGNAL_EXIT_TIMEOUT)
        if code is None:
            fail(f"the game still runs one second after {dismiss}")
        if not wait_until(lambda: Windows(xserver).count == 0, SIGNAL_EXIT_TIMEOUT):
            fail(f"the box is still on screen one second after {dismiss}")
    if code != 0:
        fail(f"the game ended with exit code {code}")
    return picture


def dismiss_by_signal(game, name):
    """SIGTERM to the game alone, as `kill` sends it; SIGINT to the whole
    process group, as Ctrl-C in a terminal sends it (the box's own process
    included)."""
    if name == "SIGTERM":
        os.kill(game.process.pid, signal.SIGTERM)
    else:
        os.killpg(game.process.pid, signal.SIGINT)


def box_picture(xserver):
    # The box may still be moving to its place and drawing its text when it
    # is first mapped: the same place and picture twice in a row is the
    # finished one.
    def look():
        box = Windows(xserver).box
        if box is None:
            fail("the message box went away before it was dismissed")
        return box[1:], crop(xserver.screenshot(), *box[1:])

    def steady():
        first = look()
        time.sleep(0.05)
        return first[1] if look() == first else None
    picture = wait_until(steady, 5, 0.05)
    if picture is None:
        fail("the message box never showed a steady picture")
    return picture


def crop(screen, x, y, width, height):
    rows = []
    for row in range(max(0, y), min(screen.height, y + height)):
        start = 3 * (row * screen.width + max(0, x))
        rows.append(screen.rgb[start:start + 3 * min(width, screen.width - x)])
    return (width, height, b"".join(rows))


def worker(game_binary, scratch, jobs, results, errors):
    xserver = None
    try:
        xserver = XServer(scratch)
        while True:
            try:
                number, case = jobs.get_nowait()
            except queue.Empty:
                return
            started = time.monotonic()
            try:
                results[number] = one_run(game_binary, xserver, scratch, number, case)
                print(f"ok   {case[0]:8} {case[1]:15} -> {case[2]!r}, {case[3]} "
                      f"({time.monotonic() - started:.2f} s)", flush=True)
            except TestFailure as failure:
                report = f"{case[0]} {case[1]} on {xserver.display}: {failure}"
                errors.append(report)
                print(f"FAIL {report}\n--- Xvfb:\n{xserver.log_text()}", flush=True)
    except TestFailure as failure:
        errors.append(f"X server: {failure}")
    finally:
        if xserver is not None:
            xserver.close()


def check_boxes(listed, results):
    """Boxes of one text alike, boxes of different texts not."""
    by_text = {}
    for number, (_, _, text, _) in enumerate(listed):
        by_text.setdefault(text, set()).add(results[number])
    for text, pictures in by_text.items():
        if len(pictures) != 1:
            kept = keep_boxes(text, pictures)
            fail(f"the boxes reporting {text!r} do not all look the same (kept in {kept})")
    if len({next(iter(p)) for p in by_text.values()}) != len(by_text):
        fail("boxes of different texts look the same: the box does not show the text")


def keep_boxes(text, pictures):
    """Writes the differing box pictures where CTest runs the test."""
    names = []
    for index, (width, height, rgb) in enumerate(sorted(pictures)):
        name = os.path.abspath(f"failures_test-{text.replace(' ', '_')}-{index}.ppm")
        save_ppm(Picture(width, len(rgb) // (3 * width), rgb), name)
        names.append(name)
    return ", ".join(names)


def main():
    # Each worker makes its own X server.
    tools = ("Xvfb", "xdotool", "xwininfo", "xwd", "xprop")
    with session(__doc__, (1, 2), tools, xserver=False) as (arguments, scratch, _):
        game_binary = arguments[0]
        workers = int(arguments[1]) if len(arguments) == 2 else 3
        listed = cases()
        jobs = queue.Queue()
        for number, case in enumerate(listed):
            jobs.put((number, case))
        results, errors = {}, []
        threads = [threading.Thread(target=worker, args=(game_binary, scratch, jobs, results,
                                                         errors), daemon=True)
                   for _ in range(workers)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        if errors:
            fail(f"{len(errors)} of {len(listed)} runs failed:\n  " + "\n  ".join(errors))
        if len(results) != len(listed):
            fail(f"only {len(results)} of {len(listed)} runs were made")
        check_boxes(listed, results)
        print(f"PASS: {len(listed)} failed start-ups reported their text and left the folder alone")


if __name__ == "__main__":
    run_main(main)
