"""Failing, processes and waits of the end-to-end tests: a failure is a
TestFailure, turned into CTest's exit code by run_main; every process started
here dies with the test (the kernel kills it when the test's own process goes
away, whatever way that happens), and every wait has a deadline, so a broken
game makes a test fail, never hang."""

import ctypes
import os
import shutil
import signal
import subprocess
import sys
import time

# The environment is cleared of the game's variables before any process
# starts.
import e2e_folders  # noqa: F401


SKIP = 77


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


def die_with_parent():
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)


def start_process(args, **kwargs):
    return subprocess.Popen(args, preexec_fn=die_with_parent, **kwargs)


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
