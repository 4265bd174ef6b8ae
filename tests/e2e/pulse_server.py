"""A private PulseAudio sound server for a test: one null sink, whose
monitor a test records, on a runtime folder of its own.

Nothing of the machine's own sound setup is read or changed: the server
runs without its default script (-n), with no idle exit, with its runtime,
state and home folders in the test's scratch folder and no session bus;
its clients there find it by PULSE_RUNTIME_PATH and never start a server of
their own (autospawn is off in their client.conf). Every wait is bounded and
the server dies with the test (see e2e_process.start_process); close() leaves no
server process behind.
"""

import array
import os
import signal
import subprocess
import time

from e2e_process import fail, start_process, stop_process, wait_until

SINK = "grindo_null"
RATE = 48000
CHANNELS = 2
FRAME_BYTES = CHANNELS * 2  # signed 16-bit little-endian
READY_SECONDS = 10


class PulseServer:
    def __init__(self, scratch):
        self.root = os.path.join(scratch, "pulse")
        runtime = os.path.join(self.root, "runtime")
        for folder in ("runtime", "home", "state"):
            os.makedirs(os.path.join(self.root, folder), mode=0o700, exist_ok=True)
        client_conf = os.path.join(self.root, "client.conf")
        with open(client_conf, "w") as conf:
            conf.write("autospawn = no\n")
        # What the server and every client of it (the game, pactl, parec) run
        # with. No DISPLAY: the server must not start a session bus for it.
        self.env = {
            "XDG_RUNTIME_DIR": runtime,
            "PULSE_RUNTIME_PATH": os.path.join(runtime, "pulse"),
            "PULSE_STATE_PATH": os.path.join(self.root, "state"),
            "PULSE_CLIENTCONFIG": client_conf,
            "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(self.root, "no-bus"),
        }
        self.process = None
        self.starts = 0

    def _run_env(self):
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "PULSE_SERVER", "PULSE_SINK")}
        env.update(self.env, HOME=os.path.join(self.root, "home"))
        return env

    def start(self, while_waiting=lambda: None):
        """Starts the server and waits until it answers, calling
        while_waiting at each look; fails clearly if it does not answer
        within READY_SECONDS."""
        self.starts += 1
        log = os.path.join(self.root, f"server-{self.starts}.log")
        # --system=false and the runtime folder of our own let it run as
        # root too (it warns, and runs).
        with open(log, "wb") as out:
            self.process = start_process(
                ["pulseaudio", "--daemonize=no", "--system=false", "-n",
                 "--exit-idle-time=-1", "--use-pid-file=false", "--log-target=stderr",
                 # The sink first: a client that connects finds it there.
                 f"--load=module-null-sink sink_name={SINK} rate={RATE} channels={CHANNELS}",
                 "--load=module-native-protocol-unix"],
                env=self._run_env(), stdout=out, stderr=out, stdin=subprocess.DEVNULL)
        def up():
            while_waiting()
            return self.process.poll() is not None or self.answers()
        if not wait_until(up, READY_SECONDS, 0.05) or self.process.poll() is not None:
            with open(log, errors="replace") as text:
                fail(f"PulseAudio did not start within {READY_SECONDS} s:\n"
                         f"{text.read()[-2000:]}")

    def answers(self):
        try:
            done = subprocess.run(["pactl", "info"], env=self._run_env(), capture_output=True,
                                  timeout=5)
        except subprocess.TimeoutExpired:
            return False
        return done.returncode == 0

    def pause(self):
        """Stops the server where it stands (SIGSTOP), as a hung one would."""
        self.process.send_signal(signal.SIGSTOP)

    def resume(self):
        self.process.send_signal(signal.SIGCONT)

    def kill(self):
        """Ends the server at once, as a crash or a restart by hand does (a
        stopped one too)."""
        if self.process is not None and self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait(timeout=10)
        self.process = None

    def record(self, path):
        """Starts recording the null sink's monitor into path (raw s16le at
        RATE, CHANNELS); gives the recorder, which ends with the server."""
        out = open(path, "wb")
        try:
            return start_process(
                ["parec", "-d", f"{SINK}.monitor", "--raw", "--format=s16le",
                 f"--rate={RATE}", f"--channels={CHANNELS}", "--latency-msec=20"],
                env=self._run_env(), stdout=out, stderr=subprocess.DEVNULL,
                stdin=subprocess.DEVNULL)
        finally:
            out.close()

    def close(self):
        self.kill()


def stop(process):
    """Ends a recorder (or any client) within a bounded time."""
    stop_process(process)


def loud_from(path, threshold, window_frames=RATE // 20):
    """The first frame of a raw monitor recording at which a window of
    window_frames frames has an RMS (left channel, full scale 1) above
    threshold, or None."""
    try:
        with open(path, "rb") as recording:
            data = recording.read()
    except OSError:
        return None
    frames = len(data) // FRAME_BYTES
    samples = array.array("h")
    samples.frombytes(data[:frames * FRAME_BYTES])
    for start in range(0, frames - window_frames + 1, window_frames):
        left = samples[2 * start:2 * (start + window_frames):2]
        rms = (sum(s * s for s in left) / len(left)) ** 0.5 / 32768
        if rms > threshold:
            return start
    return None


def wait_loud(path, threshold, timeout):
    """Waits until the recording at path holds a loud window; gives its
    frame or None."""
    def found():
        frame = loud_from(path, threshold)
        return None if frame is None else (frame,)
    answer = wait_until(found, timeout, 0.05)
    return None if answer is None else answer[0]
