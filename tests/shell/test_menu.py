"""The launch, the loading scene and the main menu, end to end through the headless driver."""

import ctypes
import os
import plistlib
import tempfile
import unittest

from harness import PACKAGE, TempDataDir, nodes_showing, run
from shell_scenes import FRESH_MENU, INT_MAX, MENU_TO_CHOOSER, TO_MENU, one, scene_time


class Launch(unittest.TestCase):
    def test_loading_preloads_silently_and_hands_over_to_the_menu(self):
        with TempDataDir() as data:
            trace = run(FRESH_MENU + "dump\n", data_dir=data)
        self.assertEqual(trace.scene_changes()[:2], [("LoadingSence", "none", 0.0), ("MenuSence", "none", 0.0)])
        self.assertEqual([e["file"] for e in trace.of("preload")],
                         ["ef_btn.mp3", "ef_clock.mp3", "ef_gamebtn.mp3", "ef_wrong.mp3"])
        menu_t = scene_time(trace, "MenuSence")
        self.assertFalse([e for e in trace.of("music") if e["t"] < menu_t], "the loading scene touched the music")
        self.assertEqual(trace.of("music", op="play")[0]["file"], "bgmusic_menu.mp3")
        self.assertTrue(trace.of("music", op="play")[0]["loop"])
        self.assertEqual(trace.stores(), [("appUseTime_new", 1)])

    def test_each_menu_build_counts_itself_without_wrapping(self):
        for stored, written in ((None, 1), (41, 42), (-7, -6), (INT_MAX, INT_MAX)):
            with self.subTest(stored=stored):
                setup = "" if stored is None else f"store appUseTime_new {stored}\n"
                trace = run(setup + FRESH_MENU)
                self.assertEqual(trace.stores(), [("appUseTime_new", written)])

    def test_loading_layout_follows_the_window(self):
        # The first command runs before the first frame, so the dump shows the loading scene.
        trace = run("dump\n", window="1024x600")
        self.assertEqual(trace.dumps[0]["scene"], "LoadingSence")
        nodes = [n for n in trace.last_dump() if n["depth"] == 1]
        got = [(n.get("picture") or n["text"], n["pos"], n["scale"], n["z"]) for n in nodes]
        scale = [1024 / 800, 600 / 480]
        with open(os.path.join(PACKAGE, "strings.plist"), "rb") as catalogue:
            loading = plistlib.load(catalogue)["loading"]
        self.assertEqual(got, [("menubg.png", [512, 300], scale, -1), (loading, [512, 330], scale, 0),
                               ("0%", [512, 270], scale, 0)])

    def test_loading_ignores_touches_and_keys(self):
        # Input arrives before the first frame delivers the loads: nothing may react to it.
        trace = run("tap 50% 22%\nkey back\ntap 94% 90%\nwait 0.1\n")
        self.assertEqual(trace.scenes(), ["LoadingSence", "MenuSence"])
        self.assertFalse(trace.of("end"))
        self.assertFalse(trace.of("effect"))


    def test_a_broken_catalogue_leaves_the_texts_empty_and_the_game_running(self):
        for name, content in (("missing", None), ("malformed", "<plist><dict><key>loading</key>")):
            with self.subTest(catalogue=name), tempfile.TemporaryDirectory() as package:
                for f in os.listdir(PACKAGE):
                    if f != "strings.plist":
                        os.symlink(os.path.join(PACKAGE, f), os.path.join(package, f))
                if content is not None:
                    with open(os.path.join(package, "strings.plist"), "w") as out:
                        out.write(content)
                trace = run(TO_MENU + MENU_TO_CHOOSER + "dump\n", package=package)
                self.assertEqual(trace.scenes(), ["LoadingSence", "MenuSence", "GateSence"])
                self.assertEqual(len([l for l in trace.stderr.splitlines() if "strings.plist" in l]), 1,
                                 trace.stderr)


class MenuLayout(unittest.TestCase):
    def check_layout(self, window, w, h):
        nodes = run(TO_MENU + "dump\n", window=window).last_dump()
        sx, sy = w / 800, h / 480
        expected = {  # picture: (x %, y %, scale, z)
            "menubg.png": (50, 50, 1, -1),
            "btn_sound_open.png": (6, 90, 1, 2),
            "btn_exit.png": (94, 90, 1, 2),
            "comment_showbtn.png": (95, 50, 0.3, 0),
            "yszc_showbtn1.png": (5, 50, 0.3, 0),
            "yszc_showbtn2.png": (5, 40, 0.3, 0),
            "btn_start1.png": (50, 22, 0.7, 2),
        }
        for picture, (px, py, scale, z) in expected.items():
            with self.subTest(picture=picture):
                node = one(nodes, picture)
                self.assertAlmostEqual(node["pos"][0], w / 100 * px, places=2)
                self.assertAlmostEqual(node["pos"][1], h / 100 * py, places=2)
                self.assertEqual(node["z"], z)
                # Pulsing buttons may have swollen by up to 10 %.
                self.assertGreaterEqual(node["scale"][0], sx * scale - 1e-4)
                self.assertLessEqual(node["scale"][0], sx * scale * 1.1 + 1e-4)
                self.assertGreaterEqual(node["scale"][1], sy * scale - 1e-4)
        dialogs = [n for n in nodes if n["z"] == 5]
        self.assertEqual(len(dialogs), 16)
        self.assertFalse([n for n in dialogs if n["visible"]], "a consent dialog shows")
        for n in range(1, 5):
            with self.subTest(title=n):
                title = one(nodes, f"title_{n}.png")
                self.assertAlmostEqual(title["pos"][0], w / 100 * (26 + 16 * (n - 1)), places=2)
                self.assertAlmostEqual(title["pos"][1], h / 100 * 70, places=2)
                self.assertEqual((title["tag"], title["z"]), (n, 3))

    def test_positions_and_scales_follow_the_window(self):
        for window, w, h in (("800x480", 800, 480), ("1600x960", 1600, 960), ("1024x600", 1024, 600)):
            with self.subTest(window=window):
                self.check_layout(window, w, h)

    def test_title_characters_swell_in_turn(self):
        # Each character swells for 0.5 s and shrinks for 0.5 s, then the next one starts.
        script = TO_MENU + "".join("wait 0.5\ndump\nwait 0.5\n" for _ in range(5))
        trace = run(script)
        biggest = []
        for dump in trace.dumps:
            titles = [n for n in dump["nodes"] if (n.get("picture") or "").startswith("title_")]
            biggest.append(max(titles, key=lambda n: n["scale"][0])["tag"])
        self.assertEqual(biggest, [1, 2, 3, 4, 1])

    def test_sparkles_come_and_go_inside_the_frame(self):
        trace = run(TO_MENU + "".join("wait 0.3\ndump\n" for _ in range(10)))
        counts = []
        for dump in trace.dumps:
            stars = [n for n in dump["nodes"] if (n.get("picture") or "").startswith("star_ani")]
            counts.append(len(stars))
            for star in stars:
                self.assertEqual(star["z"], 3)
                self.assertTrue(80 - 1e-3 <= star["pos"][0] <= 720 + 1e-3, star["pos"])
                self.assertTrue(96 - 1e-3 <= star["pos"][1] <= 384 + 1e-3, star["pos"])
        # One every 0.25 s, each gone after 0.8 s: never more than four at once.
        self.assertGreater(min(counts[2:]), 0)
        self.assertLessEqual(max(counts), 4)


    def test_sparkle_places_are_the_seeded_draws_across_then_up(self):
        # The menu seeds rand() with the clock's seconds at its build; each update draws x first, then y.
        libc = ctypes.CDLL(None)
        for seconds in (1_000_000, 1_700_000_123):
            with self.subTest(time=seconds):
                # Updates at 0.275, 0.525 and 0.775 s; each sparkle lasts 0.8 s.
                stars = [n for n in run("wait 0.85\ndump\n", time=seconds).last_dump()
                         if (n.get("picture") or "").startswith("star_ani")]
                libc.srand(seconds)
                expected = []
                for _ in range(3):
                    px = libc.rand() % 81 + 10
                    expected.append([800 / 100 * px, 480 / 100 * (libc.rand() % 61 + 20)])
                self.assertEqual(len(stars), 3)
                for star, (x, y) in zip(stars, expected):
                    self.assertAlmostEqual(star["pos"][0], x, places=3)
                    self.assertAlmostEqual(star["pos"][1], y, places=3)


class MenuTouches(unittest.TestCase):
    def test_sound_switch_silences_every_scene_until_switched_back(self):
        script = (TO_MENU + "tap 6% 90%\ndump\n" + MENU_TO_CHOOSER + "key back\nwait 1.1\ndump\n"
                  + "tap 6% 90%\ndump\n")
        trace = run(script)
        off_dump, rebuilt_dump, on_dump = trace.dumps
        off_t, back_t, on_t = (d["t"] for d in trace.dumps)

        self.assertEqual(trace.of("music", op="stop")[0]["t"], off_t)
        self.assertEqual(len(nodes_showing(off_dump["nodes"], picture="btn_sound_close.png")), 1)
        # Start, the chooser's build and its back key: all silent.
        silent = [e for e in trace.between(off_t, on_t) if e["ev"] in ("effect", "music")]
        self.assertEqual([e for e in silent if not (e["ev"] == "music" and e["op"] == "stop")], [])
        self.assertEqual(trace.scene_changes()[2:4], [("GateSence", "fade", 1.0), ("MenuSence", "fade", 1.0)])
        self.assertEqual(len(nodes_showing(rebuilt_dump["nodes"], picture="btn_sound_close.png")), 1)

        after = [e for e in trace.events if e["t"] >= on_t and e["ev"] in ("effect", "music")]
        self.assertEqual([(e["ev"], e.get("file"), e.get("op"), e.get("value")) for e in after[:3]],
                         [("effect", "ef_btn.mp3", None, None), ("music", None, "volume", 0.5),
                          ("music", "bgmusic_menu.mp3", "play", None)])
        self.assertTrue(after[2]["loop"])
        self.assertEqual(len(nodes_showing(on_dump["nodes"], picture="btn_sound_open.png")), 1)

    def test_each_button_does_its_own_thing(self):
        menu = ["LoadingSence", "MenuSence"]
        cases = [  # (name, tap, quits, effects, scenes)
            ("exit", "tap 94% 90%", True, [], menu),
            ("feedback", "tap 95% 50%", False, ["ef_btn.mp3"], menu + ["CommentSence"]),
            ("consent 1", "tap 5% 50%", False, ["ef_btn.mp3"], menu),
            ("consent 2", "tap 5% 40%", False, ["ef_btn.mp3"], menu),
            ("nothing", "tap 50% 50%", False, [], menu),
        ]
        for name, tap, quits, effects, scenes in cases:
            with self.subTest(button=name):
                trace = run(TO_MENU + tap + "\nwait 1.5\n")
                self.assertEqual(trace.scenes(), scenes)
                self.assertEqual(bool(trace.of("end")), quits)
                self.assertEqual(trace.effects(), effects)

    def test_back_key_quits_at_once_without_a_sound(self):
        trace = run(TO_MENU + "key back\nwait 1\n")
        self.assertEqual(trace.events[-1]["ev"], "end")
        self.assertFalse(trace.effects())
        self.assertEqual(trace.scenes(), ["LoadingSence", "MenuSence"])

    def test_start_stops_effects_then_clicks_and_fades_to_the_chooser(self):
        with TempDataDir() as data:
            trace = run("store savedItemNo 3\n" + TO_MENU + "tap 50% 22%\nwait 1.1\nkey back\nwait 1.1\n",
                        data_dir=data)
        start_t = scene_time(trace, "GateSence")
        at_start = [e["ev"] for e in trace.events if e["t"] == start_t and e["ev"] in ("effect", "effect-stop-all", "scene")]
        self.assertEqual(at_start, ["effect-stop-all", "effect", "scene"])
        self.assertEqual(trace.scene_changes()[2], ("GateSence", "fade", 1.0))
        # The chooser's back key leads to a menu built again, which counts itself.
        self.assertEqual(trace.scene_changes()[3], ("MenuSence", "fade", 1.0))
        self.assertEqual([v for k, v in trace.stores() if k == "appUseTime_new"], [2, 3])


if __name__ == "__main__":
    unittest.main()
