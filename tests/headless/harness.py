"""Runs the game through the headless driver and reads its trace.

    from harness import run
    trace = run('''
        wait 0.5
        tap-picture btn_start1.png
        wait 1.2
        dump
    ''', data_dir=tmp)
    trace.scenes()            # ["LoadingSence", "MenuSence", "GateSence"]
    trace.of("effect")        # every effect event, in order
    trace.last_dump()         # the nodes of the last dump

The driver and the package come from the environment that ctest sets (PELLORIN_HEADLESS,
PELLORIN_PACKAGE); a run that exits non-zero raises DriverError with its standard error.
"""

import json
import os
import subprocess
import tempfile
import textwrap

DRIVER = os.environ.get("PELLORIN_HEADLESS", "pellorin-headless")
PACKAGE = os.environ.get("PELLORIN_PACKAGE")


class DriverError(AssertionError):
    pass


class Trace:
    def __init__(self, events, stderr):
        self.events = events
        self.stderr = stderr

    def of(self, ev, **fields):
        """Events of kind `ev` whose fields equal the given ones."""
        return [e for e in self.events if e["ev"] == ev and all(e.get(k) == v for k, v in fields.items())]

    def scenes(self):
        return [e["to"] for e in self.of("scene")]

    def scene_changes(self):
        return [(e["to"], e["transition"], e["duration"]) for e in self.of("scene")]

    def effects(self):
        return [e["file"] for e in self.of("effect")]

    def stores(self):
        return [(e["key"], e["value"]) for e in self.of("store")]

    @property
    def dumps(self):
        return self.of("dump")

    def last_dump(self):
        dumps = self.dumps
        if not dumps:
            raise AssertionError("the script made no dump")
        return dumps[-1]["nodes"]

    def between(self, t0, t1):
        """Events with t0 <= t < t1."""
        return [e for e in self.events if t0 <= e["t"] < t1]


def nodes_showing(nodes, picture=None, text=None, visible=None):
    """Dump nodes showing a picture file or a text, in draw order."""
    out = []
    for n in nodes:
        if picture is not None and n.get("picture") != picture:
            continue
        if text is not None and n.get("text") != text:
            continue
        if visible is not None and n.get("visible") != visible:
            continue
        out.append(n)
    return out


def run(script, *, data_dir=None, time=1_000_000, window="800x480", package=None, check=True, args=()):
    """Runs one script (dedented) and returns its Trace."""
    cmd = [DRIVER, "--time", str(time), "--window", window, "--script", "-"]
    pkg = package or PACKAGE
    if pkg:
        cmd += ["--package", pkg]
    if data_dir:
        cmd += ["--data-dir", str(data_dir)]
    cmd += list(args)
    proc = subprocess.run(cmd, input=textwrap.dedent(script), capture_output=True, text=True, timeout=300)
    if check and proc.returncode != 0:
        raise DriverError(f"driver exited {proc.returncode}:\n{proc.stderr}")
    events = [json.loads(line) for line in proc.stdout.splitlines() if line.strip()]
    return Trace(events, proc.stderr)


class TempDataDir:
    """A fresh data folder per test: `with TempDataDir() as d: run(..., data_dir=d)`."""

    def __enter__(self):
        self._dir = tempfile.TemporaryDirectory(prefix="pellorin-test-")
        return self._dir.name

    def __exit__(self, *exc):
        self._dir.cleanup()
