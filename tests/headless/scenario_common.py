"""Steps the game scenarios share: reaching a game from the menu, the trace of one play scene,
reading labels and pictures back from a dump, and packages made of the built one with a few
files or catalogue keys replaced.

    lines = chooser_entry_lines(3, finished=4, stores={"point_game657": 90}, sound=False)
    p = ScenePlay(run(script), level, "Game657GameSence")
    labels_at(p.dump(), 400, 240)       # label nodes anchored there
"""

import os
import plistlib
import tempfile

from harness import PACKAGE, Trace, nodes_showing


def chooser_entry_lines(entry, *, finished=None, stores=None, sound=True):
    """Script lines that open game `entry` (1..4, as the chooser lists them) from the menu: the
    stores (first launch seen, the chooser's entry, its finished levels, then `stores` in order),
    then start and the entry's gate. sound=False switches the sound off on the menu first."""
    lines = ["store appUseTime_new 5", f"store savedItemNo {entry}"]
    if finished is not None:
        lines.append(f"store finishGateId_game{654 + entry} {finished}")
    for key, value in (stores or {}).items():
        if value is not None:
            lines.append(f"store {key} {value}")
    lines.append("wait 0.5")
    if not sound:
        lines.append("tap-picture btn_sound_open.png")
    lines += ["tap-picture btn_start1.png", "wait 1.2", f"tap-picture gate{entry}.png", "wait 1.2"]
    return lines


class ScenePlay(Trace):
    """The events of a trace from the opening of `scene` on. By default they start with the scene's
    build (traced at the same time, before the scene change) and leave out the click that opened
    it; a subclass picks another start with first_event."""

    def __init__(self, trace, level, scene):
        self.trace = trace
        self.level = level
        entered = [i for i, e in enumerate(trace.events) if e["ev"] == "scene" and e["to"] == scene]
        if not entered:
            raise AssertionError(f"level {level} was never opened: {trace.scenes()}\n{trace.stderr}")
        self.opened_at = trace.events[entered[0]]["t"]
        super().__init__(trace.events[self.first_event(trace.events, entered[0]):], trace.stderr)

    def first_event(self, events, entered):
        start = entered
        while start > 0 and events[start - 1]["t"] == events[entered]["t"] and events[start - 1]["ev"] != "effect":
            start -= 1
        return start

    def scene_changes(self):
        """The changes after the one into the scene."""
        return super().scene_changes()[1:]

    def dump(self, n=-1):
        return self.dumps[n]["nodes"]


def labels_at(nodes, x, y, tolerance=1):
    """Label nodes anchored within `tolerance` points of (x, y), in draw order."""
    return [n for n in nodes if n["kind"] == "label"
            and abs(n["pos"][0] - x) < tolerance and abs(n["pos"][1] - y) < tolerance]


def label_text_at(nodes, x, y):
    """Text of the first label anchored at (x, y), or None."""
    found = labels_at(nodes, x, y)
    return found[0]["text"] if found else None


def shown(nodes, picture):
    """Visible nodes showing `picture`."""
    return [n for n in nodes if n.get("picture") == picture and n["visible"]]


def link_package(folder, *, leave_out=(), source=None):
    """Links every file of the package `source` (the built one by default) into `folder`, except
    the names in `leave_out`, which the caller writes itself."""
    source = source or PACKAGE
    for name in os.listdir(source):
        if name not in leave_out:
            os.symlink(os.path.join(source, name), os.path.join(folder, name))


def fixture_package(folder, entries, *, drop_prefix, source=None):
    """Fills `folder` with the package `source` (the built one by default) whose catalogue has
    lost every key starting with `drop_prefix` and gained `entries`."""
    source = source or PACKAGE
    link_package(folder, leave_out={"strings.plist"}, source=source)
    with open(os.path.join(source, "strings.plist"), "rb") as f:
        catalogue = plistlib.load(f)
    catalogue = {k: v for k, v in catalogue.items() if not k.startswith(drop_prefix)}
    catalogue.update(entries)
    with open(os.path.join(folder, "strings.plist"), "wb") as f:
        plistlib.dump(catalogue, f)


def class_fixture_package(test_class, entries, *, drop_prefix, prefix="pellorin-fixture-"):
    """fixture_package in a new temporary folder that lives as long as `test_class`'s tests (for
    setUpClass); returns the folder."""
    folder = tempfile.TemporaryDirectory(prefix=prefix)
    test_class.addClassCleanup(folder.cleanup)
    fixture_package(folder.name, entries, drop_prefix=drop_prefix)
    return folder.name
