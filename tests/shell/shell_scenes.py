"""Script pieces and dump look-ups shared by the shell's scenario tests."""

import contextlib
import os
import sqlite3

from harness import nodes_showing

INT_MAX, INT_MIN = 2**31 - 1, -2**31

# Launch on a fresh install and wait until the menu runs (the loads all finish in the first
# frames); the first consent dialog shows on that menu.
FRESH_MENU = "wait 0.1\n"
# The same on an install whose menu was built before, so no consent dialog takes the touches.
TO_MENU = "store appUseTime_new 1\n" + FRESH_MENU
# From the menu: the start button, then the chooser once its fade is over.
MENU_TO_CHOOSER = "tap 50% 22%\nwait 1.1\n"


# In the chooser: select entry `entry` (the list scrolls to it at build, so it is in view).
def choose(entry):
    return f"tap-picture gate{entry}.png\nwait 1.1\n"


def to_level_select(entry, stored=None):
    """A script that opens the chooser on `entry` (1-based) and selects it, after `stored` values."""
    lines = [f"store savedItemNo {entry}"]
    lines += [f"store {key} {value}" for key, value in (stored or {}).items()]
    return "\n".join(lines) + "\n" + TO_MENU + MENU_TO_CHOOSER + choose(entry)


def scene_time(trace, name):
    """Game time of the last change to scene `name`."""
    return [e["t"] for e in trace.of("scene", to=name)][-1]


def one(nodes, picture=None, text=None):
    found = nodes_showing(nodes, picture=picture, text=text)
    assert len(found) == 1, f"{picture or text}: {len(found)} nodes"
    return found[0]


def centre(node):
    x, y, w, h = node["box"]
    return (x + w / 2, y + h / 2)


def write_store(data_dir, values):
    """Puts integers straight into the progress store of `data_dir`, for values a script cannot store."""
    with contextlib.closing(sqlite3.connect(os.path.join(data_dir, "progress.sqlite3"))) as db, db:
        db.execute("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER)")
        db.executemany("INSERT OR REPLACE INTO kv(key, value) VALUES(?, ?)", values.items())
