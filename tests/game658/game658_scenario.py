"""Shared steps of the picture quiz scenarios: reaching a level from the menu, and reading the
play scene back from the trace and the dump."""

import re

from harness import run

PLAY = "Game658GameSence"
WINDOW_W, WINDOW_H = 800, 480
PICTURE = re.compile(r"^game658_pic(\d+)\.png$")


def level_script(level, body, *, finished=None, money=None, sound=True):
    """A script that opens `level` from the menu (through the chooser's picture quiz entry and the
    level-select page the chooser shows), then runs `body`. The level must be on that page.
    sound=False switches the sound off on the menu first."""
    lines = ["store appUseTime_new 5", "store savedItemNo 4"]
    if finished is not None:
        lines.append(f"store finishGateId_game658 {finished}")
    if money is not None:
        lines.append(f"store money_game658 {money}")
    lines.append("wait 0.5")
    if not sound:
        lines.append("tap-picture btn_sound_open.png")
    lines += [
        "tap-picture btn_start1.png",
        "wait 1.2",
        "tap-picture gate4.png",
        "wait 1.2",
        f"tap-text {level}",
        "wait 1.2",
    ]
    return "\n".join(lines) + "\n" + body


def play(level, body, **kw):
    """Runs level_script and returns a Play over its trace."""
    data_dir = kw.pop("data_dir", None)
    package = kw.pop("package", None)
    time = kw.pop("time", 1_000_000)
    return Play(run(level_script(level, body, **kw), data_dir=data_dir, package=package, time=time), level)


class Play:
    def __init__(self, trace, level):
        self.trace = trace
        self.level = level
        entered = [i for i, e in enumerate(trace.events) if e["ev"] == "scene" and e["to"] == PLAY]
        if not entered:
            raise AssertionError(f"level {level} was never opened: {trace.scenes()}\n{trace.stderr}")
        # The scene's own events start after the level-select click that opened it (its build,
        # music included, is traced before the scene change itself).
        start = entered[0]
        while start > 0 and trace.events[start - 1]["t"] == trace.events[entered[0]]["t"] \
                and trace.events[start - 1]["ev"] != "effect":
            start -= 1
        self.events = trace.events[start:]

    def of(self, ev, **fields):
        return [e for e in self.events if e["ev"] == ev and all(e.get(k) == v for k, v in fields.items())]

    def effects(self):
        return [e["file"] for e in self.of("effect")]

    def stores(self):
        return [(e["key"], e["value"]) for e in self.of("store")]

    def dump(self, n=-1):
        dumps = [e for e in self.events if e["ev"] == "dump"]
        return dumps[n]["nodes"]


def answer_pictures(nodes):
    """The answer row (y = 15 % of the window), left to right, as (item id, node)."""
    row = []
    for n in nodes:
        m = PICTURE.match(n.get("picture") or "")
        if m and abs(n["pos"][1] - WINDOW_H * 0.15) < 1:
            row.append((int(m.group(1)), n))
    return sorted(row, key=lambda r: r[1]["pos"][0])


def wrong_ids(nodes, level):
    return [i for i, _ in answer_pictures(nodes) if i != level]


def label_near(nodes, x, y):
    """Text of the label anchored at (x, y), or None."""
    for n in nodes:
        if n["kind"] == "label" and abs(n["pos"][0] - x) < 1 and abs(n["pos"][1] - y) < 1:
            return n["text"]
    return None


def coin_label(nodes):
    return [n for n in nodes if n["kind"] == "label" and abs(n["pos"][0] - WINDOW_W * 0.72) < 1
            and abs(n["pos"][1] - WINDOW_H / 1000 * 782) < 1][0]


def coin_count(nodes):
    return coin_label(nodes)["text"]


def shown(nodes, picture):
    return [n for n in nodes if n.get("picture") == picture and n["visible"]]
