"""What every end-to-end test script's main starts with: its arguments, the
tools it needs, a scratch folder and a private X server."""

import contextlib
import sys

from e2e_display import XServer
from e2e_folders import Scratch
from e2e_process import require_tools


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
