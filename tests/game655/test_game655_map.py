"""The platform quiz game's level map end to end: icons open or closed by progress, the glide to
the screen of the level to play, tap versus drag, closed levels, the back button and key."""

import unittest

from harness import run
from game655_scenario import MAP, PLAY, WINDOW_H, WINDOW_W, map_script

ICONS = {1: (35, 52), 2: (60, 33), 3: (85, 55), 4: (125, 38), 5: (169, 70), 6: (175, 33), 7: (242, 65),
         8: (279, 57), 9: (290, 17), 10: (327, 34), 11: (343, 67), 12: (390, 55), 13: (413, 45),
         14: (450, 25), 15: (485, 45)}


def icons(nodes):
    return {n["tag"]: n for n in nodes if n.get("picture") in ("game655_gate_open.png", "game655_gate_close.png")}


def numbers(nodes):
    return sorted(int(n["text"]) for n in nodes if n["kind"] == "label" and n["text"].isdigit())


def map_run(body, **kw):
    trace = run(map_script(body, finished=kw.pop("finished", None), sound=kw.pop("sound", True)), **kw)
    start = trace.scenes().index(MAP)
    return trace, [e for e in trace.events if e["ev"] == "scene"][start]["t"]


class Progress(unittest.TestCase):
    CASES = [
        # finished, open levels, screen shown (content offset in window widths)
        (None, 1, 0),
        (3, 4, 1),
        (8, 9, 2),
        (11, 12, 3),
        (15, 15, 4),
    ]

    def test_open_icons_and_the_screen_of_the_next_level(self):
        for finished, open_count, screen in self.CASES:
            with self.subTest(finished=finished):
                trace, _ = map_run("dump\n", finished=finished)
                nodes = trace.last_dump()
                found = icons(nodes)
                self.assertEqual(sorted(found), list(range(1, 16)))
                for level, node in found.items():
                    x, y = ICONS[level]
                    want = "game655_gate_open.png" if level <= open_count else "game655_gate_close.png"
                    self.assertEqual(node["picture"], want, level)
                    self.assertAlmostEqual(node["pos"][0], WINDOW_W * x / 100 - screen * WINDOW_W, places=2)
                    self.assertAlmostEqual(node["pos"][1], WINDOW_H * y / 100, places=2)
                self.assertEqual(numbers(nodes), list(range(1, open_count + 1)))
                self.assertEqual(trace.of("music", op="play")[-1]["file"], "game655_bgmusic_gate.mp3")


class Taps(unittest.TestCase):
    def test_tap_on_an_open_level_starts_it(self):
        trace, t0 = map_run("tap-text 2\nwait 0.1\n", finished=1)
        self.assertEqual(trace.scene_changes()[-1], (PLAY, "fade", 1.0))
        self.assertIn("game655_buttonclick.mp3", [e["file"] for e in trace.of("effect") if e["t"] > t0])

    def test_tap_on_a_closed_level_only_sounds(self):
        for sound, effects in ((True, ["game655_wrong.mp3"]), (False, [])):
            with self.subTest(sound=sound):
                trace, t0 = map_run("tap 60% 33%\nwait 0.5\n", sound=sound)
                self.assertEqual(trace.scenes()[-1], MAP)
                self.assertEqual([e["file"] for e in trace.of("effect") if e["t"] > t0], effects)

    def test_a_drag_opens_nothing_wherever_it_ends(self):
        # Level 1's icon is at (280, 249.6); a drag of 6 design points in either direction,
        # and a drag that ends back where it began.
        for moves in (["move 286 250", "up 286 250"], ["move 274 250", "up 274 250"],
                      ["move 380 250", "move 280 250", "up 280 250"]):
            with self.subTest(moves=moves):
                trace, _ = map_run("\n".join(["down 280 250"] + moves + ["wait 0.5", ""]))
                self.assertEqual(trace.scenes()[-1], MAP)

    def test_a_small_wobble_is_still_a_tap(self):
        trace, _ = map_run("down 280 250\nmove 284 250\nup 284 250\nwait 0.1\n")
        self.assertEqual(trace.scenes()[-1], PLAY)

    def test_dragging_scrolls_the_map(self):
        trace, _ = map_run("down 600 200\nmove 500 200\nmove 300 200\nup 300 200\nwait 0.5\ndump\n")
        self.assertAlmostEqual(icons(trace.last_dump())[1]["pos"][0], 280 - 300, places=2)

    def test_back_button_and_back_key_lead_to_the_chooser(self):
        for action in ("tap-picture btn_fallback.png", "key back"):
            with self.subTest(action=action):
                trace, t0 = map_run(action + "\nwait 0.1\n", finished=15)
                self.assertEqual(trace.scene_changes()[-1], ("GateSence", "fade", 1.0))
                self.assertEqual([e["file"] for e in trace.of("effect") if e["t"] > t0], ["ef_btn.mp3"])


if __name__ == "__main__":
    unittest.main()
