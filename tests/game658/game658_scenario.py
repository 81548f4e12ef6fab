"""Shared steps of the picture quiz scenarios: reaching a level from the menu, and reading the
play scene back from the trace and the dump."""

import re

from harness import run
from scenario_common import ScenePlay, chooser_entry_lines, label_text_at, labels_at
from scenario_common import shown  # noqa: F401 (the tests take it from here)

PLAY = "Game658GameSence"
WINDOW_W, WINDOW_H = 800, 480
PICTURE = re.compile(r"^game658_pic(\d+)\.png$")


def level_script(level, body, *, finished=None, money=None, sound=True):
    """A script that opens `level` from the menu (through the chooser's picture quiz entry and the
    level-select page the chooser shows), then runs `body`. The level must be on that page.
    sound=False switches the sound off on the menu first."""
    lines = chooser_entry_lines(4, finished=finished, stores={"money_game658": money}, sound=sound)
    lines += [f"tap-text {level}", "wait 1.2"]
    return "\n".join(lines) + "\n" + body


def play(level, body, **kw):
    """Runs level_script and returns a Play over its trace."""
    data_dir = kw.pop("data_dir", None)
    package = kw.pop("package", None)
    time = kw.pop("time", 1_000_000)
    return Play(run(level_script(level, body, **kw), data_dir=data_dir, package=package, time=time), level)


class Play(ScenePlay):
    """The trace from the play scene's build on (the level-select click that opened it left out)."""

    def __init__(self, trace, level):
        super().__init__(trace, level, PLAY)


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


label_near = label_text_at


def coin_label(nodes):
    return labels_at(nodes, WINDOW_W * 0.72, WINDOW_H / 1000 * 782)[0]


def coin_count(nodes):
    return coin_label(nodes)["text"]
