"""The fill-in game on a broken catalogue: counts beyond the layout, counts that are not numbers or
are negative, and missing character keys. The scene must show what fits and never read past it."""

import unittest

from scenario_common import class_fixture_package
from game656_scenario import (SLOT_X, SLOT_Y, WINDOW_H, WINDOW_W, candidate_point, labels_at, money_label,
                              pictures, play, slot_point, slot_texts, tap)

CHARS = "甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉戌亥天地人和春夏秋冬"
FIXTURE = {
    # Nine answer characters and 30 candidates: only four slots and 21 candidates have a place.
    "game656_q_1": "问一",
    "game656_an_1": "9",
    **{f"game656_af_1_{i}": CHARS[i - 1] for i in range(1, 10)},
    "game656_sn_1": "30",
    **{f"game656_sf_1_{i}": CHARS[i - 1] for i in range(1, 31)},
    # Counts that are no number, or negative; no character keys at all.
    "game656_an_2": "x",
    "game656_sn_2": "-3",
    # Two slots whose expected characters are missing.
    "game656_an_3": "2",
    "game656_sn_3": "2",
    "game656_sf_3_1": "甲",
    "game656_sf_3_2": "乙",
}
FINISHED = 3  # levels 1 to 4 are open on page 1


class BrokenCatalogue(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.package = class_fixture_package(cls, FIXTURE, drop_prefix="game656_", prefix="pellorin-game656-")

    def play(self, level, body):
        return play(level, body, finished=FINISHED, package=self.package)

    def test_counts_beyond_the_layout_are_cut_to_four_slots_and_21_candidates(self):
        typing = "".join(tap(candidate_point(i)) for i in range(1, 5))
        p = self.play(1, "dump\ntap-picture game656_btn_answer.png\nwait 0.1\ndump\n"
                      "tap-picture game656_msg_tishi.png\n" + typing + "wait 6\n")
        nodes = p.dump(0)
        self.assertEqual([n["pos"] for n in pictures(nodes, "game656_target_font_bg.png")],
                         [[WINDOW_W * x / 100, WINDOW_H * SLOT_Y / 100] for x in SLOT_X[4]])
        tiles = pictures(nodes, "game656_select_font_bg.png")
        self.assertEqual(len(tiles), 21)
        self.assertEqual(labels_at(nodes, candidate_point(21))[0]["text"], CHARS[20])
        help_text = labels_at(p.dump(1), (WINDOW_W * 0.5, WINDOW_H * 0.25))[0]["text"]
        self.assertEqual(help_text, " ".join(CHARS[:4]))
        # The four characters that have slots make the answer (level 1 counts as finished here).
        self.assertIn("game656_answer_right.mp3", p.effects())
        self.assertEqual(p.stores(), [("money_game656", 450)])

    def test_counts_that_are_no_number_or_negative_build_an_empty_board(self):
        p = self.play(2, "dump\n" + tap(candidate_point(1)) + tap(slot_point(1, 1)) + "wait 3\ndump\n")
        for nodes in (p.dump(0), p.dump(1)):
            self.assertEqual(pictures(nodes, "game656_target_font_bg.png"), [])
            self.assertEqual(pictures(nodes, "game656_select_font_bg.png"), [])
        self.assertEqual(p.effects(), [])
        self.assertEqual(p.stores(), [])
        self.assertEqual(money_label(p.dump())["text"], "500")

    def test_missing_answer_characters_are_never_matched(self):
        p = self.play(3, tap(candidate_point(1)) + tap(candidate_point(2)) + "wait 4\ndump\n")
        self.assertEqual(slot_texts(p.dump(), 2), ["甲", "乙"])
        self.assertRegex([e for e in p.effects() if e.startswith("game656_answer_")][0],
                         r"^game656_answer_wrong[1-3]\.mp3$")
        self.assertEqual(p.stores(), [])


if __name__ == "__main__":
    unittest.main()
