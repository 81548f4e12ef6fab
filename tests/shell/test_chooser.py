"""The game chooser: centring on the stored entry, the choice and where it leads, the way back."""

import unittest

from harness import TempDataDir, run
from shell_scenes import (INT_MAX, INT_MIN, MENU_TO_CHOOSER, TO_MENU, centre, choose, one, scene_time,
                          to_level_select, write_store)

# Level-select scene, its levels a page and its two icon pictures, by chooser entry.
PAGED = {
    2: ("Game656GateSence", 28, ("game656_gateicon.png", "game656_gateicon_close.png")),
    3: ("Game657GateSence", 15, ("game657_gate_open.png", "game657_gate_close.png")),
    4: ("Game658GateSence", 21, ("game658_gateicon.png", "game658_gateicon_close.png")),
}
KEYS = {1: "finishGateId_game655", 2: "finishGateId_game656", 3: "finishGateId_game657", 4: "finishGateId_game658"}


def first_level_shown(nodes, pictures):
    return min(n["tag"] for n in nodes if n.get("picture") in pictures)


class Chooser(unittest.TestCase):
    def test_layout_and_music(self):
        trace = run(TO_MENU + MENU_TO_CHOOSER + "dump\n")
        nodes = trace.last_dump()
        self.assertEqual(trace.dumps[-1]["scene"], "GateSence")
        background = one(nodes, "gatebg.png")
        self.assertEqual((background["pos"], background["z"]), ([400, 240], -1))
        back = one(nodes, "btn_fallback4.png")
        self.assertAlmostEqual(back["pos"][0], 744, places=2)
        self.assertAlmostEqual(back["pos"][1], 432, places=2)
        lists = [n for n in nodes if n["kind"] == "listview"]
        self.assertEqual(len(lists), 1)
        self.assertAlmostEqual(lists[0]["pos"][0], 400, places=2)
        self.assertAlmostEqual(lists[0]["pos"][1], 480 / 100 * 42, places=2)
        self.assertEqual([n.get("picture") for n in nodes if n["kind"] == "button"],
                         ["gate1.png", "gate2.png", "gate3.png", "gate4.png"])
        gate_t = scene_time(trace, "GateSence")
        plays = [e for e in trace.of("music", op="play") if e["t"] >= gate_t]
        self.assertEqual([(e["file"], e["loop"]) for e in plays], [("bgmusic_gate.mp3", True)])

    def check_centred(self, nodes, entry):
        # As far as the list goes: it does not scroll past its ends, so the end entries stay short of it.
        width = one(nodes, "gate1.png")["box"][2]
        content = 4 * width + 3 * 20
        wanted = 400 - ((entry - 1) * (width + 20) + width / 2)
        offset = min(0, max(800 - content, wanted))
        self.assertAlmostEqual(one(nodes, "gate1.png")["box"][0], offset, places=1)
        x, _, w, _ = one(nodes, f"gate{entry}.png")["box"]
        self.assertTrue(0 <= x and x + w <= 800, "the stored entry is not wholly in view")

    def test_list_scrolls_the_stored_entry_into_the_middle(self):
        for entry in (1, 2, 3, 4):
            with self.subTest(entry=entry):
                nodes = run(f"store savedItemNo {entry}\n" + TO_MENU + MENU_TO_CHOOSER + "dump\n").last_dump()
                self.check_centred(nodes, entry)

    def test_a_stored_entry_outside_the_list_centres_the_nearest(self):
        for stored, nearest in ((0, 1), (-3, 1), (INT_MIN, 1), (9, 4), (INT_MAX, 4)):
            with self.subTest(stored=stored), TempDataDir() as data:
                write_store(data, {"savedItemNo": stored})
                trace = run(TO_MENU + MENU_TO_CHOOSER + "dump\n", data_dir=data)
                self.assertEqual(trace.dumps[-1]["scene"], "GateSence")
                self.check_centred(trace.last_dump(), nearest)

    def test_choice_opens_the_page_of_the_next_level(self):
        cases = [  # (entry, finished, page)
            (2, None, 1), (2, 27, 1), (2, 28, 2), (2, 140, 5),
            (3, 14, 1), (3, 15, 2), (3, 45, 3),
            (4, 0, 1), (4, 335, 16), (4, 336, 16),
            # More finished than there are levels: the last page, not one past it.
            (2, 500, 5),
        ]
        for entry, finished, page in cases:
            with self.subTest(entry=entry, finished=finished):
                scene, per_page, pictures = PAGED[entry]
                stored = {} if finished is None else {KEYS[entry]: finished}
                with TempDataDir() as data:
                    trace = run(to_level_select(entry, stored) + "dump\n", data_dir=data)
                self.assertEqual(trace.scene_changes()[-1], (scene, "fade", 1.0))
                chosen_t = scene_time(trace, scene)
                self.assertIn(("savedItemNo", entry),
                              [(e["key"], e["value"]) for e in trace.of("store") if e["t"] == chosen_t])
                self.assertIn("ef_btn.mp3", [e["file"] for e in trace.of("effect") if e["t"] == chosen_t])
                self.assertEqual(first_level_shown(trace.last_dump(), pictures), (page - 1) * per_page + 1)

    def test_platform_game_choice_is_stored_and_opens_at_most_its_level_map(self):
        with TempDataDir() as data:
            trace = run("store savedItemNo 2\nstore finishGateId_game655 14\n" + TO_MENU + MENU_TO_CHOOSER
                        + choose(1), data_dir=data)
        self.assertIn(("savedItemNo", 1), trace.stores())
        self.assertIn(trace.scene_changes()[3:], ([], [("Game655GateSence", "fade", 1.0)]))

    def test_choice_is_remembered_by_the_next_menu(self):
        with TempDataDir() as data:
            run(to_level_select(3), data_dir=data)
            nodes = run(TO_MENU + MENU_TO_CHOOSER + "dump\n", data_dir=data).last_dump()
        x = centre(one(nodes, "gate3.png"))[0]
        self.assertLess(abs(x - 400), abs(centre(one(nodes, "gate2.png"))[0] - 400))

    def test_back_button_and_back_key_return_to_the_menu(self):
        for how in ("tap-picture btn_fallback4.png", "key back"):
            with self.subTest(how=how):
                trace = run(TO_MENU + MENU_TO_CHOOSER + how + "\nwait 1.1\n")
                self.assertEqual(trace.scene_changes()[-1], ("MenuSence", "fade", 1.0))
                back_t = scene_time(trace, "MenuSence")
                self.assertEqual([e["file"] for e in trace.of("effect") if e["t"] == back_t], ["ef_btn.mp3"])

    def test_touch_ending_away_from_the_back_button_does_nothing(self):
        trace = run(TO_MENU + MENU_TO_CHOOSER + "tap 10% 90%\ntap 80% 95%\nwait 1.1\n")
        self.assertEqual(trace.scenes(), ["LoadingSence", "MenuSence", "GateSence"])
        gate_t = scene_time(trace, "GateSence")
        self.assertFalse([e for e in trace.of("effect") if e["t"] > gate_t])


if __name__ == "__main__":
    unittest.main()
