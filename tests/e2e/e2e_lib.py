"""Shared pieces of the end-to-end tests: a private X server, the real game
in a scratch copy of its data folder, key presses, screenshots read from XWD
files, reference pictures read from PNG files, levels of the recorded
sound, the pictures the game draws and its processor time.

Every process started here dies with the test (the kernel kills it when the
test's own process goes away, whatever way that happens), and every wait has
a deadline, so a broken game makes a test fail, never hang.
"""

import array
import contextlib
import ctypes
import os
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import time
import zlib

TITLE = "Spiel - Davadudir"
SKIP = 77


def read_data_list(path):
    """The files the game reads from its current folder, by kind ("image",
    "sound", "music"), in the order of the data list at path: `kind name`
    lines, blank lines and # comments."""
    kinds = {"image": [], "sound": [], "music": []}
    with open(path, encoding="utf-8") as listing:
        for number, line in enumerate(listing, 1):
            fields = line.split()
            if not fields or fields[0].startswith("#"):
                continue
            if len(fields) != 2 or fields[0] not in kinds:
                raise ValueError(f"{path}:{number}: not `kind name`: {line.strip()}")
            kinds[fields[0]].append(fields[1])
    return kinds


# The data list the build gives the tests (assets/data_files.txt when run by
# hand from the source tree).
_DATA_LIST = read_data_list(os.environ.get(
    "GRINDO_DATA_MANIFEST",
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets",
                 "data_files.txt")))
IMAGE_FILES = _DATA_LIST["image"]

# The game's own variables (GRINDO_STARTUP_TRACE) never reach it from the
# caller: every process a test starts gets this environment without them. The
# data list above was the tests' one variable of that prefix.
for _name in [name for name in os.environ if name.startswith("GRINDO_")]:
    del os.environ[_name]

SOUND_FILES = _DATA_LIST["sound"]
MUSIC_FILES = _DATA_LIST["music"]
DATA_FILES = IMAGE_FILES + SOUND_FILES + MUSIC_FILES

# What the disk audio driver writes: the format the game opens its device
# with (48 kHz, two channels, 32-bit float, this machine's byte order).
AUDIO_RATE = 48000
AUDIO_CHANNELS = 2
AUDIO_FRAME_BYTES = AUDIO_CHANNELS * 4


class TestFailure(Exception):
    pass


def fail(reason):
    raise TestFailure(reason)


def require_tools(*tools):
    for tool in tools:
        if shutil.which(tool) is None:
            print(f"SKIP: {tool} is not installed (scripts/install-deps.sh)")
            sys.exit(SKIP)


def run_main(body):
    """Runs body() and turns its outcome into the exit code CTest reads."""
    # CTest ends a test that overruns with a signal: leave through the
    # cleanups then, too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    signal.signal(signal.SIGINT, lambda *_: sys.exit(1))
    try:
        body()
    except TestFailure as failure:
        print(f"FAIL: {failure}")
        sys.exit(1)
    sys.exit(0)


_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)


def start_process(args, **kwargs):
    return subprocess.Popen(args, preexec_fn=_die_with_parent, **kwargs)


def stop_process(process):
    if process is not None and process.poll() is None:
        process.kill()
        process.wait()


def stop_process_group(process):
    """Ends a process started in a session of its own, with whatever it
    forked (SDL shows its message box from a child process)."""
    if process is None:
        return
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()


def wait_until(predicate, timeout, step=0.02):
    """Polls predicate until it gives a true value; returns it, or None."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            return None
        time.sleep(step)


class Scratch:
    """A private folder for one test, removed at the end."""

    def __init__(self):
        self.path = tempfile.mkdtemp(prefix="grindo-e2e-")

    def close(self):
        shutil.rmtree(self.path, ignore_errors=True)


@contextlib.contextmanager
def session(usage, argument_count, tools=(), xserver=True, **xserver_options):
    """What every script's main starts with: argument_count command-line
    arguments (a number, or the numbers allowed), else usage is printed and
    the script ends with exit code 2; the programs tools installed, else
    the test is skipped (exit code 77); a scratch folder and, unless xserver is false, a
    private X server made with xserver_options (width, height,
    window_manager). Gives (the arguments, the scratch folder's path, the X
    server or None); both are gone after the block."""
    counts = (argument_count,) if isinstance(argument_count, int) else argument_count
    if len(sys.argv) - 1 not in counts:
        print(usage)
        sys.exit(2)
    require_tools(*tools)
    scratch = Scratch()
    screen = None
    try:
        if xserver:
            screen = XServer(scratch.path, **xserver_options)
        yield sys.argv[1:], scratch.path, screen
    finally:
        if screen is not None:
            screen.close()
        scratch.close()


def copy_data(game, folder):
    """Copies the 29 data files from beside the game binary into folder."""
    source = os.path.dirname(os.path.abspath(game))
    os.makedirs(folder, exist_ok=True)
    for name in DATA_FILES:
        shutil.copy(os.path.join(source, name), folder)


def listing(folder):
    """Names and contents' digests of a folder, to see any change; anything
    but a regular file (a FIFO put there by a test) by its kind, unread."""
    entries = []
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        kind = os.lstat(path).st_mode
        if not stat.S_ISREG(kind):
            entries.append((name, stat.S_IFMT(kind)))
            continue
        with open(path, "rb") as data:
            entries.append((name, zlib.crc32(data.read())))
    return entries


# ---------------------------------------------------------------- X server

class XServer:
    """A private Xvfb screen on a display number it picks itself, of depth
    bits a pixel; with tcp, reached by its clients over TCP (127.0.0.1)
    instead of a local socket."""

    def __init__(self, scratch, width=640, height=480, window_manager=False, depth=24,
                 tcp=False):
        self.width = width
        self.height = height
        self.log = os.path.join(scratch, f"xvfb-{os.getpid()}-{id(self)}.log")
        self.process = None
        self.wm = None
        read_end, write_end = os.pipe()
        with open(self.log, "wb") as log:
            self.process = start_process(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                 f"{width}x{height}x{depth}",
                 *(("-listen", "tcp") if tcp else ("-nolisten", "tcp")),
                 "-ardelay", "250", "-arinterval", "50"],
                pass_fds=(write_end,), stdout=log, stderr=log)
        os.close(write_end)
        number = self._read_display(read_end)
        os.close(read_end)
        self.display = f"127.0.0.1:{number}" if tcp else f":{number}"
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("XAUTHORITY", None)
        if window_manager:
            self._start_window_manager()

    def _read_display(self, read_end):
        # Xvfb writes its number once it accepts connections.
        text = b""
        deadline = time.monotonic() + 10
        os.set_blocking(read_end, False)
        while not text.endswith(b"\n"):
            if self.process.poll() is not None:
                self.close()
                fail(f"Xvfb ended at start-up: {self.log_text()}")
            if time.monotonic() > deadline:
                self.close()
                fail("Xvfb gave no display number within 10 s")
            try:
                chunk = os.read(read_end, 64)
                text += chunk
            except BlockingIOError:
                time.sleep(0.02)
        return int(text.strip())

    def log_text(self):
        try:
            with open(self.log, errors="replace") as log:
                return log.read()[-2000:]
        except OSError:
            return ""

    def _start_window_manager(self):
        # "fixed" is the one font every X server has; evilwm's own choice
        # may be missing.
        wm_log = self.log.replace("xvfb-", "evilwm-")
        with open(wm_log, "wb") as log:
            self.wm = start_process(["evilwm", "-fn", "fixed"], env=self.env,
                                    stdout=log, stderr=log)
        # A window manager names its check window on the root window once it
        # runs.
        def running():
            if self.wm.poll() is not None:
                with open(wm_log, errors="replace") as log:
                    fail(f"evilwm ended at start-up: {log.read()[-2000:]}")
            return "window id #" in self.tool(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"])
        if not wait_until(running, 10, 0.05):
            fail("evilwm did not take over the screen within 10 s")

    def tool(self, args, timeout=10):
        """Runs an X client on this screen; gives its standard output."""
        try:
            done = subprocess.run(args, env=self.env, capture_output=True,
                                  timeout=timeout, preexec_fn=_die_with_parent)
        except subprocess.TimeoutExpired:
            fail(f"{' '.join(args)} did not finish within {timeout} s")
        return done.stdout.decode(errors="replace")

    def screenshot(self, window=None):
        """The whole screen, or the inside of the window with this id (xwd
        garbles a window of another visual than the root's in a screenshot
        of the whole screen when it does not cover the screen)."""
        target = ["-root"] if window is None else ["-id", str(window)]
        try:
            done = subprocess.run(["xwd", *target, "-silent"], env=self.env,
                                  capture_output=True, timeout=10,
                                  preexec_fn=_die_with_parent)
        except subprocess.TimeoutExpired:
            fail("xwd took no screenshot within 10 s")
        if done.returncode != 0:
            fail(f"xwd failed: {done.stderr.decode(errors='replace')}")
        return parse_xwd(done.stdout)

    def find_window(self, title, timeout):
        """The id of the window titled exactly title, or None."""
        def search():
            out = self.tool(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"])
            ids = [int(w) for w in out.split()]
            return ids[0] if ids else None
        return wait_until(search, timeout, 0.05)

    def focus(self, window):
        self.tool(["xdotool", "windowfocus", "--sync", str(window)], timeout=5)

    def key(self, *names):
        self.tool(["xdotool", "key", *names])

    def key_down(self, name):
        self.tool(["xdotool", "keydown", name])

    def key_up(self, name):
        self.tool(["xdotool", "keyup", name])

    def close(self):
        stop_process(self.wm)
        if self.process is not None and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                stop_process(self.process)


# ---------------------------------------------------------------- the game

def settings_folder(logs, settings=None):
    """A settings folder for the game (its XDG_CONFIG_HOME) under logs: with
    no settings file, or with one holding the text settings. The player's
    own settings never reach a test."""
    if settings is None:
        return os.path.join(os.path.abspath(logs), "no-settings")
    folder = os.path.join(os.path.abspath(logs), "settings")
    os.makedirs(os.path.join(folder, "grindo-molax"), exist_ok=True)
    with open(os.path.join(folder, "grindo-molax", "grindo-molax.conf"), "w") as out:
        out.write(settings)
    return folder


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


def managed(xserver, window):
    """True once the window manager lists the window among its clients."""
    listed = xserver.tool(["xprop", "-root", "_NET_CLIENT_LIST"])
    return any(int(word.strip(","), 16) == window
               for word in listed.split("#", 1)[-1].split() if word.startswith("0x"))


# ---------------------------------------------------------------- pictures

class Picture:
    """RGB pixels, 3 bytes each, rows from the top."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb

    def pixel(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self.rgb[at:at + 3])

    def game_picture(self):
        """The 640 x 480 picture as the game drew it: the window shows it
        at the largest whole scale that fits, centred; one pixel of each
        scaled block is read back."""
        scale = min(self.width // 640, self.height // 480)
        if scale < 1:
            fail(f"a {self.width} x {self.height} screen cannot show the picture")
        left = (self.width - 640 * scale) // 2
        top = (self.height - 480 * scale) // 2
        if scale == 1 and (left, top) == (0, 0) and self.width == 640:
            return self
        out = bytearray(640 * 480 * 3)
        for y in range(480):
            row = (top + y * scale) * self.width
            for x in range(640):
                at = 3 * (row + left + x * scale)
                to = 3 * (y * 640 + x)
                out[to:to + 3] = self.rgb[at:at + 3]
        return Picture(640, 480, bytes(out))


def parse_xwd(data):
    """Reads a ZPixmap XWD file of a TrueColor screen (what xwd -root writes
    for a 24-bit Xvfb screen)."""
    if len(data) < 100:
        fail("the screenshot is no XWD file (too short)")
    for order in (">", "<"):
        header = struct.unpack(order + "25I", data[:100])
        if header[1] == 7:
            break
    else:
        fail("the screenshot is no XWD file (version is not 7)")
    (header_size, _, pixmap_format, _, width, height, _, byte_order, _, _, _,
     bits_per_pixel, bytes_per_line, _, red_mask, green_mask, blue_mask,
     _, _, ncolors) = header[:20]
    # With a window of another visual on screen (SDL's message box), xwd
    # labels the pixels 24 bits while still writing 4 bytes each: the line
    # length tells.
    size = bytes_per_line // width if width else 0
    if pixmap_format != 2 or bits_per_pixel not in (24, 32) or size not in (3, 4):
        fail(f"unexpected XWD layout: format {pixmap_format}, {bits_per_pixel} bits, "
             f"{bytes_per_line} bytes a line")
    if (red_mask, green_mask, blue_mask) != (0xFF0000, 0xFF00, 0xFF):
        fail("unexpected XWD colour masks")
    start = header_size + 12 * ncolors
    if len(data) < start + bytes_per_line * height:
        fail("the screenshot is truncated")
    # Pixels 0x(00)RRGGBB, least significant byte first when byte_order is
    # 0: B, G, R(, pad).
    blue, green, red = (0, 1, 2) if byte_order == 0 else (size - 1, size - 2, size - 3)
    rgb = bytearray(width * height * 3)
    for y in range(height):
        row = data[start + y * bytes_per_line:start + y * bytes_per_line + size * width]
        rgb[3 * width * y + 0:3 * width * (y + 1):3] = row[red::size]
        rgb[3 * width * y + 1:3 * width * (y + 1):3] = row[green::size]
        rgb[3 * width * y + 2:3 * width * (y + 1):3] = row[blue::size]
    return Picture(width, height, bytes(rgb))


def read_png(path):
    """Reads an 8-bit RGB or RGBA, non-interlaced PNG file (what the replay
    tool writes)."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path} is no PNG file")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        fail(f"{path}: unsupported PNG layout")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        _unfilter(kind, line, previous, channels)
        rows.append(bytes(line))
        previous = line
    rgb = b"".join(rows)
    if channels == 4:
        rgb = bytes(b for i, b in enumerate(rgb) if i % 4 != 3)
    return Picture(width, height, rgb)


def _unfilter(kind, line, previous, bpp):
    if kind == 0:
        return
    for i in range(len(line)):
        left = line[i - bpp] if i >= bpp else 0
        up = previous[i]
        if kind == 1:
            line[i] = (line[i] + left) & 255
        elif kind == 2:
            line[i] = (line[i] + up) & 255
        elif kind == 3:
            line[i] = (line[i] + ((left + up) >> 1)) & 255
        elif kind == 4:
            corner = previous[i - bpp] if i >= bpp else 0
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            best = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
            line[i] = (line[i] + best) & 255
        else:
            fail(f"PNG filter {kind} is unknown")


def differences(actual, expected, box, tolerance=2):
    """Pixels of box (x0, y0, x1, y1, ends excluded) that differ by more than
    tolerance in a channel: their count and the first of them."""
    x0, y0, x1, y1 = box
    count, first = 0, None
    for y in range(y0, y1):
        a = actual.rgb[3 * (y * actual.width + x0):3 * (y * actual.width + x1)]
        e = expected.rgb[3 * (y * expected.width + x0):3 * (y * expected.width + x1)]
        if a == e:
            continue
        for i in range(0, len(a), 3):
            if any(abs(a[i + c] - e[i + c]) > tolerance for c in range(3)):
                count += 1
                if first is None:
                    first = (x0 + i // 3, y, tuple(a[i:i + 3]), tuple(e[i:i + 3]))
    return count, first


def expect_same(actual, expected, box, what):
    count, first = differences(actual, expected, box)
    if count:
        x, y, got, want = first
        fail(f"{what}: {count} pixels in {box} differ from the reference, "
             f"first at ({x}, {y}): {got} instead of {want}")


def save_ppm(picture, path):
    """Keeps a screenshot for a failure report, in a format any viewer reads."""
    with open(path, "wb") as out:
        out.write(b"P6 %d %d 255\n" % (picture.width, picture.height))
        out.write(picture.rgb)


# ---------------------------------------------------------------- sound

def audio_position(path):
    """The number of sample frames the disk driver has written so far."""
    try:
        return os.path.getsize(path) // AUDIO_FRAME_BYTES
    except OSError:
        return 0


def level(audio, start_frame, seconds, highpass=None):
    """RMS of the left channel over seconds = (from, to) after start_frame,
    measured by sox, optionally above a cut-off frequency."""
    begin = start_frame / AUDIO_RATE + seconds[0]
    command = ["sox", "-t", "f32", "-r", str(AUDIO_RATE), "-c", str(AUDIO_CHANNELS), audio,
               "-n", "trim", f"{begin:.4f}", f"{seconds[1] - seconds[0]:.4f}", "remix", "1"]
    if highpass:
        command += ["highpass", str(highpass)]
    command.append("stat")
    done = subprocess.run(command, capture_output=True, text=True, timeout=30)
    for line in done.stderr.splitlines():
        if line.startswith("RMS     amplitude"):
            return float(line.split()[-1])
    fail(f"sox gave no level: {done.stderr}")


def recorded_samples(audio, seconds):
    """The first seconds of the recording as floats, both channels."""
    with open(audio, "rb") as file:
        data = file.read(int(AUDIO_RATE * seconds) * AUDIO_FRAME_BYTES)
    samples = array.array("f")
    samples.frombytes(data[:len(data) - len(data) % AUDIO_FRAME_BYTES])
    return samples


def music_start(audio):
    """The first frame of the recording that is not silent."""
    samples = recorded_samples(audio, 10)
    for index in range(0, len(samples), AUDIO_CHANNELS):
        if abs(samples[index]) > 1e-4:
            return index // AUDIO_CHANNELS
    fail("the recording is silent: no music at start-up")


# ---------------------------------------------------------------- the running game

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


# ---------------------------------------------------------------- X11 client messages

class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("client", _ClientMessage), ("pad", ctypes.c_long * 24)]


def ask_window_manager_to_close(display_name, window):
    """Sends the root window the request that a taskbar or pager sends when
    the user closes a window (_NET_CLOSE_WINDOW): the window manager answers
    it by sending the window WM_DELETE_WINDOW."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                ctypes.c_long, ctypes.POINTER(_Event)]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(display_name.encode())
    if not display:
        fail(f"cannot open display {display_name}")
    try:
        root = xlib.XDefaultRootWindow(display)
        event = _Event()
        event.client.type = 33  # ClientMessage
        event.client.send_event = 1
        event.client.display = display
        event.client.window = window
        event.client.message_type = xlib.XInternAtom(display, b"_NET_CLOSE_WINDOW", 0)
        event.client.format = 32
        event.client.data[0] = 0  # CurrentTime
        event.client.data[1] = 2  # sent on behalf of the user, by a pager
        substructure = (1 << 19) | (1 << 20)  # redirect and notify
        if xlib.XSendEvent(display, root, 0, substructure, ctypes.byref(event)) == 0:
            fail("XSendEvent refused the close request")
        xlib.XFlush(display)
    finally:
        xlib.XCloseDisplay(display)
