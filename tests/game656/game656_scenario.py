"""Shared steps of the fill-in game scenarios: the levels as the catalogue holds them, reaching a
level from the menu, touching candidates and slots, and reading the play scene back."""

import csv
import os

from harness import nodes_showing, run
from scenario_common import ScenePlay, chooser_entry_lines, labels_at as labels_within

PLAY = "Game656GameSence"
GATE = "Game656GateSence"
WINDOW_W, WINDOW_H = 800, 480
PER_PAGE = 28
FRAME = 0.025
LEVELS_TSV = os.path.join(os.path.dirname(__file__), "..", "..", "content", "game656_levels.tsv")
# Percent x of the answer slots by answer count; every slot lies at 27 % of the height.
SLOT_X = {1: [51], 2: [41, 61], 3: [35, 51, 67], 4: [35, 46, 57, 68]}
SLOT_Y = 27


def levels():
    """level -> (question, answer characters, candidate characters), as the catalogue is built."""
    with open(LEVELS_TSV, encoding="utf-8") as f:
        return {int(r["level"]): (r["question"].replace("\\n", "\n"), list(r["answer"]), list(r["candidates"]))
                for r in csv.DictReader(f, delimiter="\t")}


def candidate_point(i):
    """Centre of candidate i (from 1), in points."""
    return (WINDOW_W * (9 + 6 * ((i - 1) % 3)) / 100, WINDOW_H * (78 - 10 * ((i - 1) // 3)) / 100)


def slot_point(count, i):
    return (WINDOW_W * SLOT_X[count][i - 1] / 100, WINDOW_H * SLOT_Y / 100)


def tap(point):
    return f"tap {point[0]} {point[1]}\n"


def type_chars(level, chars):
    """Taps, for each character, the first candidate of `level` that shows it."""
    candidates = levels()[level][2]
    return "".join(tap(candidate_point(candidates.index(c) + 1)) for c in chars)


def taps_for_window(script, w, h):
    """The script with its `tap X Y` lines, in points of the 800 x 480 window, moved to a w x h one."""
    def moved(line):
        if not line.startswith("tap "):
            return line
        _, x, y = line.split()
        return f"tap {float(x) * w / WINDOW_W} {float(y) * h / WINDOW_H}"
    return "\n".join(moved(line) for line in script.split("\n"))


def clear_slot(level, i):
    return tap(slot_point(len(levels()[level][1]), i))


def a_wrong_char(level, not_this):
    """A candidate of the level other than `not_this`."""
    return next(c for c in levels()[level][2] if c != not_this)


def level_script(level, body, *, finished=None, money=None, sound=True):
    """Opens `level` from the menu through the chooser's fill-in entry and the level-select page the
    chooser shows (the page of level finished + 1, so `level` must be on it), then runs `body`.
    sound=False switches the sound off on the menu first."""
    lines = chooser_entry_lines(2, finished=finished, stores={"money_game656": money}, sound=sound)
    lines += [f"tap-text {level}", "wait 1.2"]
    return "\n".join(lines) + "\n" + body


def play(level, body, *, package=None, **kw):
    """Runs level_script (on another package folder when given) and returns a Play over its trace."""
    return Play(run(level_script(level, body, **kw), package=package), level)


class Play(ScenePlay):
    """The trace from the level-select click that opened the play scene on."""

    def __init__(self, trace, level):
        super().__init__(trace, level, PLAY)

    def first_event(self, events, entered):
        clicks = [i for i, e in enumerate(events[:entered]) if e["ev"] == "effect" and e["t"] == self.opened_at]
        return clicks[-1] + 1 if clicks else entered

    def time_of(self, file):
        return self.of("effect", file=file)[0]["t"]


def near(node, point):
    return abs(node["pos"][0] - point[0]) < 0.5 and abs(node["pos"][1] - point[1]) < 0.5


def labels_at(nodes, point):
    return labels_within(nodes, *point, tolerance=0.5)


def pictures(nodes, picture):
    return nodes_showing(nodes, picture=picture)


def slot_labels(nodes, count):
    """The answer slots' labels, slot 1 first."""
    return [labels_at(nodes, slot_point(count, i))[0] for i in range(1, count + 1)]


def slot_texts(nodes, count):
    """Each slot's text, or None while it is empty (hidden)."""
    return [n["text"] if n["visible"] else None for n in slot_labels(nodes, count)]


def money_label(nodes):
    return labels_at(nodes, (WINDOW_W * 0.91, WINDOW_H * 0.802))[0]
