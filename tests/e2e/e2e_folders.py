"""Folders and the environment of the end-to-end tests: the data list and
the game's data files, a test's scratch folder, the settings folder a game
gets, a folder's listing; and the environment every process a test starts
inherits, without the game's own variables."""

import os
import shutil
import stat
import tempfile
import zlib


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


class Scratch:
    """A private folder for one test, removed at the end."""

    def __init__(self):
        self.path = tempfile.mkdtemp(prefix="grindo-e2e-")

    def close(self):
        shutil.rmtree(self.path, ignore_errors=True)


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
