"""Shared steps of the idiom board scenarios: reaching a level from the menu, the level's idioms
from the package's catalogue, reading the board back from a dump and tapping an idiom's cells."""

import os
import plistlib

from harness import PACKAGE, run
from scenario_common import ScenePlay, chooser_entry_lines, labels_at
from scenario_common import shown  # noqa: F401 (the tests take it from here)

PLAY = "Game657GameSence"
GATE = "Game657GateSence"
WINDOW_W, WINDOW_H = 800, 480
ROUND = 1.75        # from the fourth pick to the end of the round
POINTS_FLIGHT = 1.5  # from the start of a flying points picture to its arrival

_catalogue = None


def catalogue():
    global _catalogue
    if _catalogue is None:
        with open(os.path.join(PACKAGE, "strings.plist"), "rb") as f:
            _catalogue = plistlib.load(f)
    return _catalogue


IDIOMS_PER_LEVEL = [3] + [6] * 2 + [9] * 3 + [12] * 4 + [15] * 35


def idioms(level):
    """The level's idioms, each a list of its four cell texts, read from the catalogue."""
    first = 4 * sum(IDIOMS_PER_LEVEL[:level - 1]) + 1
    fonts = [catalogue().get(f"game657_font_{f}", "") for f in range(first, first + 4 * IDIOMS_PER_LEVEL[level - 1])]
    return [fonts[i:i + 4] for i in range(0, len(fonts), 4)]


def cell_centre(p):
    """Where the grid puts position p (1..60)."""
    return (WINDOW_W / 100 * (11 + 7 * ((p - 1) % 12)), WINDOW_H / 100 * (18 + 11 * ((p - 1) // 12)))


def level_script(level, body, *, finished=None, points=None, sound=True):
    """A script that opens `level` from the menu through the chooser's idiom entry and the
    level-select page that holds it, then runs `body`. sound=False switches the sound off first."""
    lines = chooser_entry_lines(3, finished=finished, stores={"point_game657": points}, sound=sound)
    # The chooser opens the page of the next level to play; turn to the level's own page.
    done = finished or 0
    page = done // 15 + 1 if done < 45 else 3
    target = (level - 1) // 15 + 1
    while page != target:
        lines += ["tap-picture " + ("btn_next2.png" if page < target else "btn_prev2.png"), "wait 1.2"]
        page += 1 if page < target else -1
    lines += [f"tap-text {level}", "wait 1.1", "dump"]
    return "\n".join(lines) + "\n" + body


def play(level, body, **kw):
    """Runs level_script and returns a Play over its trace (a dump is taken once the level opens)."""
    time = kw.pop("time", 1_000_000)
    package = kw.pop("package", None)
    return Play(run(level_script(level, body, **kw), time=time, package=package), level)


class Play(ScenePlay):
    """The trace from the play scene's build on (the level-select click that opened it left out)."""

    def __init__(self, trace, level):
        super().__init__(trace, level, PLAY)

    def scene_changes(self):
        return [(to, transition) for to, transition, _ in super().scene_changes()]


def board(nodes):
    """The cell labels by position: {p: node}."""
    return {n["tag"]: n for n in nodes if n["kind"] == "label" and n["tag"] > 0}


def cell_backgrounds(nodes):
    return {n["tag"]: n for n in nodes if (n.get("picture") or "").startswith("game657_select_font_bg") and n["tag"] > 0}


def positions_of(nodes, idiom, taken=()):
    """Distinct visible positions whose texts spell `idiom` in order (a character that occurs twice
    takes two cells); positions in `taken` are not used."""
    used = set(taken)
    out = []
    cells = board(nodes)
    for ch in idiom:
        p = next(p for p, n in sorted(cells.items()) if n["visible"] and n["text"] == ch and p not in used)
        used.add(p)
        out.append(p)
    return out


def taps(positions, pause=0.1):
    """Script lines that tap the cells at `positions`, one after another."""
    lines = []
    for p in positions:
        x, y = cell_centre(p)
        lines += [f"tap {x} {y}", f"wait {pause}"]
    return "\n".join(lines) + "\n"


def solve_all(nodes, level, round_wait=ROUND + 0.1):
    """Script lines that solve every idiom of the level, in catalogue order, from the opening dump."""
    lines, taken = [], []
    for idiom in idioms(level):
        ps = positions_of(nodes, idiom, taken)
        taken += ps
        lines.append(taps(ps))
        lines.append(f"wait {round_wait}\n")
    return "".join(lines)


def label_at(nodes, px, py):
    """The label anchored at (px %, py %) of the window, or None."""
    found = labels_at(nodes, WINDOW_W * px / 100, WINDOW_H * py / 100)
    return found[0] if found else None


def points_shown(nodes):
    return label_at(nodes, 39.5, 76.2)["text"]


def time_shown(nodes):
    return label_at(nodes, 62.5, 76.2)["text"]
