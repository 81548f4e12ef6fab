"""The paged level selection of games 656, 657 and 658: pages, icons, swipes, buttons and back."""

import unittest

from harness import run
from shell_scenes import INT_MAX, one, scene_time, to_level_select


class Game:
    def __init__(self, entry, scene, key, total, per_page, columns, x0, dx, y0, dy, scale, icons, number_dx,
                 dots, music):
        self.entry, self.scene, self.key = entry, scene, key
        self.total, self.per_page, self.columns = total, per_page, columns
        self.x0, self.dx, self.y0, self.dy, self.scale = x0, dx, y0, dy, scale
        self.open_icon, self.closed_icon = icons
        self.number_dx, self.dots, self.music = number_dx, dots, music
        self.pages = total // per_page

    def cell(self, s, w=800, h=480):
        c, r = (s - 1) % self.columns, (s - 1) // self.columns
        return (w / 100 * (self.x0 + self.dx * c), h / 100 * (self.y0 - self.dy * r))


G656 = Game(2, "Game656GateSence", "finishGateId_game656", 140, 28, 7, 14, 12, 75, 17, 0.55,
            ("game656_gateicon.png", "game656_gateicon_close.png"), -3, (42, 4, 6), "game656_bgmusic_gate.mp3")
G657 = Game(3, "Game657GateSence", "finishGateId_game657", 45, 15, 5, 20, 15, 70, 20, 0.65,
            ("game657_gate_open.png", "game657_gate_close.png"), 1, (46, 4, 10), "game657_bgmusic_gate.mp3")
G658 = Game(4, "Game658GateSence", "finishGateId_game658", 336, 21, 7, 14, 12, 62, 17, 0.9,
            ("game658_gateicon.png", "game658_gateicon_close.png"), 0, None, "game658_bgmusic_gate.mp3")
GAMES = (G656, G657, G658)


def icons(nodes, game):
    return [n for n in nodes if n.get("picture") in (game.open_icon, game.closed_icon)]


def numbers(nodes):
    return [n for n in nodes if n["kind"] == "label" and n.get("text", "").isdigit()]


def open_at(game, finished, window="800x480", then=""):
    return run(to_level_select(game.entry, {game.key: finished}) + then, window=window)


def changes_after(trace, t):
    return [(e["to"], e["transition"], e["duration"]) for e in trace.of("scene") if e["t"] >= t]


def first_level(trace, game):
    return min(n["tag"] for n in icons(trace.last_dump(), game))


class PageLayout(unittest.TestCase):
    def check_first_page(self, game, window, w, h):
        trace = open_at(game, 3, window, "dump\n")
        self.assertEqual(trace.dumps[-1]["scene"], game.scene)
        nodes = trace.last_dump()
        sx, sy = w / 800, h / 480

        shown = icons(nodes, game)
        self.assertEqual([n["tag"] for n in shown], list(range(1, game.per_page + 1)))
        for n in shown:
            level = n["tag"]
            x, y = game.cell(level, w, h)
            self.assertEqual(n["picture"], game.open_icon if level <= 4 else game.closed_icon, level)
            self.assertAlmostEqual(n["pos"][0], x, places=2)
            self.assertAlmostEqual(n["pos"][1], y, places=2)
            self.assertEqual(n["z"], 2)
            self.assertGreaterEqual(n["scale"][0], sx * game.scale - 1e-4)
            self.assertEqual(n["actions"] > 0, level == 4, f"level {level} pulses")

        labels = numbers(nodes)
        self.assertEqual([n["text"] for n in labels], ["1", "2", "3", "4"])
        for n in labels:
            x, y = game.cell(int(n["text"]), w, h)
            self.assertAlmostEqual(n["pos"][0], x + game.number_dx * sx, places=2)
            self.assertAlmostEqual(n["pos"][1], y, places=2)
            self.assertEqual(n["z"], 2)
            self.assertGreaterEqual(n["scale"][1], sy * 0.5 - 1e-4)
            self.assertEqual(n["actions"] > 0, n["text"] == "4")

        back = one(nodes, "btn_fallback.png")
        self.assertAlmostEqual(back["pos"][0], w / 100 * 93, places=2)
        self.assertAlmostEqual(back["pos"][1], h / 100 * 90, places=2)
        background = one(nodes, f"game{game.scene[4:7]}_gatebg.png")
        self.assertEqual(background["z"], -1)
        self.assertAlmostEqual(background["scale"][0], sx, places=4)
        self.assertFalse([n for n in nodes if n.get("picture") == "btn_prev2.png"])
        nxt = one(nodes, "btn_next2.png")
        self.assertEqual(nxt["tag"], 2)
        self.assertAlmostEqual(nxt["pos"][0], w / 100 * 93, places=2)
        self.assertAlmostEqual(nxt["pos"][1], h / 100 * 8, places=2)

        dots = [n for n in nodes if n.get("picture") in ("ball.png", "ball_selected.png")]
        if game.dots is None:
            self.assertEqual(dots, [])
        else:
            x0, dx, y = game.dots
            self.assertEqual([n["picture"] for n in dots], ["ball_selected.png"] + ["ball.png"] * (game.pages - 1))
            for i, n in enumerate(dots):
                self.assertAlmostEqual(n["pos"][0], w / 100 * (x0 + dx * i), places=2)
                self.assertAlmostEqual(n["pos"][1], h / 100 * y, places=2)

        arrived = scene_time(trace, game.scene)
        self.assertEqual([(e["file"], e["loop"]) for e in trace.of("music", op="play") if e["t"] == arrived],
                         [(game.music, True)])

    def test_first_page_of_each_game(self):
        for game in GAMES:
            with self.subTest(game=game.scene):
                self.check_first_page(game, "800x480", 800, 480)

    def test_layout_follows_the_window_size(self):
        self.check_first_page(G656, "1024x600", 1024, 600)

    def test_all_finished_opens_the_last_page_with_nothing_pulsing(self):
        # Any stored value beyond the total, the largest one too, opens every level.
        for game, finished in [(g, f) for g in GAMES for f in (g.total, INT_MAX)]:
            with self.subTest(game=game.scene, finished=finished):
                trace = open_at(game, finished, then="dump\n")
                nodes = trace.last_dump()
                self.assertEqual(first_level(trace, game), game.total - game.per_page + 1)
                self.assertTrue(all(n["picture"] == game.open_icon for n in icons(nodes, game)))
                self.assertEqual(len(numbers(nodes)), game.per_page)
                self.assertFalse([n for n in icons(nodes, game) + numbers(nodes) if n["actions"] > 0])
                self.assertFalse([n for n in nodes if n.get("picture") == "btn_next2.png"])
                self.assertEqual(one(nodes, "btn_prev2.png")["tag"], game.pages - 1)
                dots = [n["picture"] for n in nodes if n.get("picture") in ("ball.png", "ball_selected.png")]
                self.assertEqual(dots, [] if game.dots is None else ["ball.png"] * (game.pages - 1) + ["ball_selected.png"])

    def test_next_level_on_a_later_page_pulses_there_only(self):
        trace = open_at(G656, 28, then="dump\ndown 300 20\nup 400 20\nwait 1.1\ndump\n")
        page2, page1 = trace.dumps[0]["nodes"], trace.dumps[1]["nodes"]
        self.assertEqual([n["tag"] for n in icons(page2, G656) if n["actions"] > 0], [29])
        self.assertEqual(icons(page1, G656)[0]["tag"], 1)
        self.assertTrue(all(n["picture"] == G656.open_icon and n["actions"] == 0 for n in icons(page1, G656)))


class PageTurns(unittest.TestCase):
    def test_swipes_turn_only_beyond_the_threshold(self):
        # Page 2 of game 656; cell 2 shows level 30 (closed) at (208, 360).
        steps = [  # (script, expected scene change or None, expected effects, first level afterwards)
            ("down 198 360\nup 218 360\n", None, ["ef_error.mp3"], 29),       # exactly 20: a tap on the icon
            ("down 198 360\nup 219 360\n", ("Game656GateSence", "slide-in-left", 1.0), ["ef_btn.mp3"], 1),
            ("down 300 200\nmove 350 260\nup 500 10\n", None, ["ef_wrong.mp3"], 1),  # page 1: no page before
            ("down 400 20\nup 380 20\n", None, [], 1),                         # exactly 20 on nothing
            ("down 400 20\nup 379 20\n", ("Game656GateSence", "slide-in-right", 1.0), ["ef_btn.mp3"], 29),
        ]
        script = "".join(s + "wait 1.1\ndump\n" for s, *_ in steps)
        trace = open_at(G656, 28, then="dump\n" + script)
        self.assertEqual(first_level(trace, G656), 29)
        for i, (step, change, effects, first) in enumerate(steps):
            with self.subTest(step=step):
                t0, t1 = trace.dumps[i]["t"], trace.dumps[i + 1]["t"]
                window = trace.between(t0, t1)
                got = [(e["to"], e["transition"], e["duration"]) for e in window if e["ev"] == "scene"]
                self.assertEqual(got, [change] if change else [])
                self.assertEqual([e["file"] for e in window if e["ev"] == "effect"], effects)
                self.assertFalse([e for e in window if e["ev"] == "music"], "a page turn touched the music")
                self.assertEqual(min(n["tag"] for n in icons(trace.dumps[i + 1]["nodes"], G656)), first)

    def test_threshold_is_twenty_design_points(self):
        # At 1600 wide the threshold is 40 points: 30 is a tap on nothing, 41 a swipe.
        trace = open_at(G656, 28, "1600x960", "dump\ndown 800 40\nup 770 40\nwait 1.1\ndown 800 40\nup 759 40\nwait 1.1\n")
        arrived = trace.dumps[0]["t"]
        self.assertEqual(changes_after(trace, arrived), [("Game656GateSence", "slide-in-right", 1.0)])
        self.assertEqual([e["file"] for e in trace.of("effect") if e["t"] >= arrived], ["ef_btn.mp3"])

    def test_buttons_and_the_last_page(self):
        # Game 657 with everything finished: page 3, the last one.
        steps = "down 300 200\nup 200 200\nwait 1.1\ndump\n" \
                "tap 7% 8%\nwait 1.1\ndump\n" \
                "tap 93% 8%\nwait 1.1\ndump\n"
        trace = open_at(G657, 45, then="dump\n" + steps)
        arrived = trace.dumps[0]["t"]
        self.assertEqual(changes_after(trace, arrived),
                         [("Game657GateSence", "slide-in-left", 1.0), ("Game657GateSence", "slide-in-right", 1.0)])
        self.assertEqual([e["file"] for e in trace.of("effect") if e["t"] >= arrived],
                         ["ef_wrong.mp3", "ef_btn.mp3", "ef_btn.mp3"])
        self.assertEqual([min(n["tag"] for n in icons(d["nodes"], G657)) for d in trace.dumps], [31, 31, 16, 31])
        self.assertFalse([e for e in trace.of("music") if e["t"] >= arrived])

    def test_page_turns_of_game_658_work_without_page_dots(self):
        trace = open_at(G658, 21, then="dump\ntap 93% 8%\nwait 1.1\ndump\ndown 400 20\nup 500 20\nwait 1.1\ndump\n")
        self.assertEqual([min(n["tag"] for n in icons(d["nodes"], G658)) for d in trace.dumps], [22, 43, 22])
        for dump in trace.dumps:
            self.assertFalse([n for n in dump["nodes"] if n.get("picture") in ("ball.png", "ball_selected.png")])


class LevelTaps(unittest.TestCase):
    def test_closed_level_plays_the_error_sound_only(self):
        x, y = G657.cell(3)
        trace = open_at(G657, 1, then=f"dump\ntap {x} {y}\nwait 1.1\n")
        arrived = trace.dumps[0]["t"]
        self.assertEqual([e["file"] for e in trace.of("effect") if e["t"] >= arrived], ["ef_error.mp3"])
        self.assertEqual(changes_after(trace, arrived), [])

    def test_with_sound_off_a_closed_level_does_nothing_at_all(self):
        x, y = G656.cell(5)
        script = ("store savedItemNo 2\nstore appUseTime_new 1\nwait 0.1\ntap 6% 90%\ntap 50% 22%\nwait 1.1\n"
                  "tap-picture gate2.png\nwait 1.1\ndump\n" + f"tap {x} {y}\nwait 1.1\n")
        trace = run(script)
        arrived = trace.dumps[0]["t"]
        self.assertEqual(trace.dumps[0]["scene"], "Game656GateSence")
        self.assertFalse([e for e in trace.events if e["t"] >= arrived and e["ev"] in ("effect", "music", "scene")])
        self.assertFalse([e for e in trace.of("music", op="play") if e["t"] > 0.1])

    def test_open_level_clicks_and_can_only_lead_to_the_play_scene(self):
        for game in GAMES:
            with self.subTest(game=game.scene):
                x, y = game.cell(2)
                trace = open_at(game, 1, then=f"dump\ntap {x} {y}\nwait 1.1\n")
                arrived = trace.dumps[0]["t"]
                tapped = [e for e in trace.events if e["t"] >= arrived]
                self.assertEqual([e["file"] for e in tapped if e["ev"] == "effect"][:1], ["ef_btn.mp3"])
                changes = [(e["to"], e["transition"]) for e in tapped if e["ev"] == "scene"]
                self.assertIn(changes, ([], [(game.scene.replace("Gate", "Game"), "split-columns")]))


class Back(unittest.TestCase):
    def test_back_button_and_key_lead_to_the_chooser_on_the_last_game(self):
        for how in ("tap 93% 90%", "key back"):
            with self.subTest(how=how):
                trace = open_at(G657, 20, then="dump\n" + how + "\nwait 1.1\ndump\n")
                arrived = trace.dumps[0]["t"]
                self.assertEqual(changes_after(trace, arrived), [("GateSence", "fade-down", 1.0)])
                self.assertEqual([e["file"] for e in trace.of("effect") if e["t"] >= arrived][:1], ["ef_btn.mp3"])
                plays = [e["file"] for e in trace.of("music", op="play") if e["t"] >= arrived]
                self.assertEqual(plays, ["bgmusic_gate.mp3"])
                nodes = trace.last_dump()
                gate3 = one(nodes, "gate3.png")
                gate1 = one(nodes, "gate1.png")
                self.assertLess(abs(gate3["box"][0] + gate3["box"][2] / 2 - 400),
                                abs(gate1["box"][0] + gate1["box"][2] / 2 - 400))


if __name__ == "__main__":
    unittest.main()
