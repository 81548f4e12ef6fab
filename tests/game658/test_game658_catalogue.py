"""The picture quiz on a broken catalogue: items left out or "null", a group of fewer than five
and a value without "|". The scene must never read past its items nor loop for ever."""

import unittest

from scenario_common import class_fixture_package
from game658_scenario import WINDOW_H, WINDOW_W, answer_pictures, coin_count, label_near, play, shown

# Item 1 and 2 share a group; 3 is "null"; 4 has no "|"; no other item exists.
FIXTURE_ITEMS = {
    "game658_obj_1": "甲|A",
    "game658_obj_2": "乙|A",
    "game658_obj_3": "null",
    "game658_obj_4": "丙丁",
}
FINISHED = 4  # levels 1 to 5 are open on page 1


def item_text(nodes):
    return label_near(nodes, WINDOW_W * 0.38, WINDOW_H * 0.5)


class BrokenCatalogue(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.package = class_fixture_package(cls, FIXTURE_ITEMS, drop_prefix="game658_obj_",
                                            prefix="pellorin-game658-")

    def play(self, level, body):
        return play(level, body, finished=FINISHED, package=self.package)

    def test_short_group_is_filled_from_other_items_and_delete_stops_when_none_is_left(self):
        p = self.play(1, """
            dump
            tap-picture game658_btn_delete.png
            wait 0.1
            tap-picture game658_btn_delete.png
            wait 0.1
            tap-picture game658_btn_delete.png
            wait 2
            dump
        """)
        self.assertEqual(sorted(i for i, _ in answer_pictures(p.dump(0))), [1, 2, 4])
        self.assertEqual(item_text(p.dump(0)), "甲")
        self.assertEqual(p.stores(), [("money_game658", 298), ("money_game658", 296)])
        self.assertEqual(p.effects().count("ef_wrong.mp3"), 1)
        self.assertEqual([i for i, n in answer_pictures(p.dump()) if n["visible"]], [1])
        self.assertEqual(coin_count(p.dump()), "296")

    def test_value_without_bar_is_all_text(self):
        p = self.play(4, "dump\n")
        self.assertEqual(item_text(p.dump()), "丙丁")
        self.assertEqual(sorted(i for i, _ in answer_pictures(p.dump())), [1, 2, 4])

    def test_level_without_an_item_shows_no_text_and_still_plays(self):
        # "null" on a finished level, and a key the catalogue lacks on the next level to play
        cases = [(3, []), (5, [("finishGateId_game658", 5), ("money_game658", 301)])]
        for level, stores in cases:
            with self.subTest(level=level):
                p = self.play(level, f"""
                    dump
                    tap-picture game658_pic{level}.png
                    wait 3
                    dump
                """)
                self.assertEqual(item_text(p.dump(0)), "")
                self.assertEqual(sorted(i for i, _ in answer_pictures(p.dump(0))), sorted([level, 1, 2, 4]))
                self.assertEqual(len(shown(p.dump(), "game658_result_success.png")), 1)
                self.assertEqual(p.stores(), stores)


if __name__ == "__main__":
    unittest.main()
