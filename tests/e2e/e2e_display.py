"""The X side of the end-to-end tests: a private Xvfb screen (with a window
manager when asked), X clients run on it (xdotool, xprop, xwd screenshots),
and the close request a pager sends."""

import ctypes
import os
import subprocess
import time

from e2e_pictures import parse_xwd
from e2e_process import die_with_parent, fail, start_process, stop_process, wait_until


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
                                  timeout=timeout, preexec_fn=die_with_parent)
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
                                  preexec_fn=die_with_parent)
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


def managed(xserver, window):
    """True once the window manager lists the window among its clients."""
    listed = xserver.tool(["xprop", "-root", "_NET_CLIENT_LIST"])
    return any(int(word.strip(","), 16) == window
               for word in listed.split("#", 1)[-1].split() if word.startswith("0x"))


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
