"""The idiom board on a broken catalogue: a level with missing characters and two idioms spelled
alike. Missing keys give empty cells that still play; equal texts are interchangeable."""

import unittest

from scenario_common import class_fixture_package
from game657_scenario import ROUND, board, play, points_shown, shown, taps

# Level 1 is font ids 1 to 12: idiom 1 and 3 are the same text, idiom 2 has no keys at all.
FIXTURE = {"game657_font_1": "甲", "game657_font_2": "乙", "game657_font_3": "甲", "game657_font_4": "丁",
           "game657_font_9": "甲", "game657_font_10": "乙", "game657_font_11": "甲", "game657_font_12": "丁"}


def cells_with(nodes, text):
    return sorted(p for p, n in board(nodes).items() if n["text"] == text)


class BrokenCatalogue(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.package = class_fixture_package(cls, FIXTURE, drop_prefix="game657_font_", prefix="pellorin-game657-")

    def test_empty_cells_and_twin_idioms_still_make_a_winnable_level(self):
        nodes = play(1, "", package=self.package).dump(0)
        empty, jia, yi, ding = (cells_with(nodes, t) for t in ("", "甲", "乙", "丁"))
        self.assertEqual((len(empty), len(jia), len(yi), len(ding)), (4, 4, 2, 2))
        # Each twin is built from any of the cells with its characters; the empty idiom from the empties.
        rounds = [[jia[0], yi[0], jia[1], ding[0]], [jia[2], yi[1], jia[3], ding[1]], empty]
        body = "".join(taps(r) + f"wait {ROUND + 0.1}\n" for r in rounds)
        p = play(1, body + "dump\n", package=self.package)
        verdicts = [e for e in p.effects() if e.startswith("game657_round_")]
        self.assertEqual([v.startswith("game657_round_right") for v in verdicts], [True] * 3)
        self.assertEqual(len(shown(p.dump(), "game657_img_win.png")), 1)
        self.assertEqual(points_shown(p.dump()), "630")
        self.assertEqual(p.stores(), [("finishGateId_game657", 1), ("point_game657", 630)])


if __name__ == "__main__":
    unittest.main()
