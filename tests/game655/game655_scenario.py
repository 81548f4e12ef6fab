"""Shared steps of the platform quiz scenarios: reaching the level map and a level from the menu,
fixture levels in a temporary package, and reading the play scene back from the trace and dump."""

import csv
import os
import tempfile

from harness import run
from scenario_common import ScenePlay, chooser_entry_lines, label_text_at, link_package
from scenario_common import shown  # noqa: F401 (the tests take it from here)

MAP = "Game655GateSence"
PLAY = "Game655GameSence"
WINDOW_W, WINDOW_H = 800, 480
FRAME = 0.025
QUESTIONS = os.path.join(os.path.dirname(__file__), "..", "..", "content", "game655_questions.tsv")

# The on-screen buttons of the play scene, in percent of the window.
LEFT, RIGHT, JUMP = "8% 8%", "20% 8%", "92% 8%"


def right_answers():
    """{question number: right answer 1-4} from the content the catalogue is built from."""
    with open(QUESTIONS, encoding="utf-8") as f:
        return {int(r["id"]): int(r["right"]) for r in csv.DictReader(f, delimiter="\t")}


def map_script(body, *, finished=None, sound=True):
    """A script that opens the level map from the menu through the chooser's first entry."""
    lines = chooser_entry_lines(1, finished=finished, sound=sound)
    return "\n".join(lines) + "\n" + body


def level_script(level, body, *, finished=None, settle=1.2, **kw):
    """Opens `level` from the map (by its number; the map shows that level's screen when
    `finished` is level - 1, the default), waits `settle` seconds, then runs `body`."""
    if finished is None:
        finished = level - 1
    return map_script(f"tap-text {level}\nwait {settle}\n" + body, finished=finished, **kw)


def play(level, body, *, data_dir=None, package=None, time=1_000_000, window="800x480", **kw):
    return Play(run(level_script(level, body, **kw), data_dir=data_dir, package=package, time=time,
                    window=window), level)


class Play(ScenePlay):
    """The trace from the level's opening on."""

    def __init__(self, trace, level):
        super().__init__(trace, level, PLAY)
        self.start_t = self.opened_at

    def first_event(self, events, entered):
        return entered


def flat(boxes=(), door=None, objects=()):
    """A fixture level: ground 3 tiles high over the whole map (the hero stands on it)."""
    return tmx({c: 3 for c in range(80)}, boxes=boxes, door=door, objects=objects)


# Ten boxes in the hero's way, every second column from 7, then the door at column 28.
TEN_BOXES = [(7 + 2 * k, 4) for k in range(10)]


def answer_all(level, count, right=True, answers=None):
    """Script lines that walk right into each of `count` boxes in a row and answer each one:
    right (or wrong) by the content's answers for the level's question numbers."""
    answers = answers or right_answers()
    lines = []
    for k in range(count):
        r = answers[(level - 1) * 20 + k + 1]
        pick = r if right else r % 4 + 1
        lines += [f"down {RIGHT}", "wait 0.7", f"up {RIGHT}", f"tap-picture game655_answer_{pick}.png", "wait 1.6"]
    return "\n".join(lines) + "\n"


def hero(nodes):
    found = [n for n in nodes if (n.get("picture") or "").startswith("game655_hero_")]
    assert len(found) == 1, found
    return found[0]


def boxes(nodes):
    """The question boxes of the level (z 2), as {tag: node}."""
    return {n["tag"]: n for n in nodes if n.get("picture") == "game655_game_ask.png" and n["z"] == 2}


def time_label(nodes):
    return label_text_at(nodes, WINDOW_W / 1000 * 105, WINDOW_H / 1000 * 811)


def right_label(nodes):
    return label_text_at(nodes, WINDOW_W / 1000 * 105, WINDOW_H / 1000 * 711)


def tmx(ground, boxes=(), door=None, rows=40, columns=80, objects=()):
    """A level map: `ground` {column: height in tiles} of solid tiles from the bottom; `boxes`
    [(column, bottom height)] in "eats"; `door` (column, bottom height) of a 2 x 2 door object;
    `objects` more 2 x 2 objects of "objs" [(name, column, bottom height)], after the door."""
    roads = [[0] * columns for _ in range(rows)]
    eats = [[0] * columns for _ in range(rows)]
    for c, h in ground.items():
        for r in range(h):
            roads[rows - 1 - r][c] = 4
    for c, h in boxes:
        eats[rows - 1 - h][c] = 9

    def layer(lid, name, grid):
        data = ",\n".join(",".join(str(v) for v in row) for row in grid)
        return (f' <layer id="{lid}" name="{name}" width="{columns}" height="{rows}">\n'
                f'  <data encoding="csv">\n{data}\n</data>\n </layer>\n')

    placed = ([("door", *door)] if door is not None else []) + list(objects)
    objects = "".join(f'  <object id="{i + 1}" name="{name}" x="{c * 40}" y="{(rows - h - 2) * 40}" '
                      f'width="80" height="80"/>\n' for i, (name, c, h) in enumerate(placed))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<map version="1.10" orientation="orthogonal" renderorder="right-down" width="{columns}" '
            f'height="{rows}" tilewidth="40" tileheight="40" infinite="0">\n'
            '  <tileset firstgid="1" name="game655_tiles" tilewidth="40" tileheight="40" tilecount="32" '
            'columns="8">\n    <image source="game655_tiles.png" width="320" height="160"/>\n  </tileset>\n'
            + layer(1, "roads", roads) + layer(2, "eats", eats)
            + f' <objectgroup id="3" name="objs">\n{objects} </objectgroup>\n</map>\n')


class FixturePackage:
    """The built package with some levels replaced: `with FixturePackage({2: tmx(...)}) as pkg`."""

    def __init__(self, maps):
        self.maps = maps

    def __enter__(self):
        self._dir = tempfile.TemporaryDirectory(prefix="pellorin-655-")
        names = {level: f"game655_gate{level}.tmx" for level in self.maps}
        link_package(self._dir.name, leave_out=set(names.values()))
        for level, text in self.maps.items():
            with open(os.path.join(self._dir.name, names[level]), "w", encoding="utf-8") as f:
                f.write(text)
        return self._dir.name

    def __exit__(self, *exc):
        self._dir.cleanup()
