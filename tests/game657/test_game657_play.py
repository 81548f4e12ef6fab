"""The idiom board played end to end: the dealt board, right and wrong rounds, the help and its
cost, winning and the stored progress, the countdown running out, leaving, and silence."""

import re
import unittest
from collections import Counter

from game657_scenario import (GATE, PLAY, POINTS_FLIGHT, ROUND, WINDOW_H, WINDOW_W, board, cell_backgrounds,
                              cell_centre, idioms, label_at, play, points_shown, positions_of, shown, solve_all,
                              taps, time_shown)

PLAIN = "game657_select_font_bg.png"
FRAME = 0.025


def opening(level, **kw):
    """The board as the level opens; the same script start and --time deal it again the same way."""
    return play(level, "", **kw).dump(0)


def pictures(nodes, positions):
    backgrounds = cell_backgrounds(nodes)
    return [backgrounds[p]["picture"] for p in positions]


def visible_cells(nodes):
    return sorted(p for p, n in board(nodes).items() if n["visible"])


class Board(unittest.TestCase):
    def test_levels_deal_their_idioms_over_the_grid(self):
        for level, finished, cells in [(1, None, 12), (4, 3, 36), (45, 44, 60)]:
            with self.subTest(level=level):
                p = play(level, "", finished=finished)
                nodes = p.dump(0)
                labels = board(nodes)
                self.assertEqual(sorted(labels), list(range(1, cells + 1)))
                characters = [c for idiom in idioms(level) for c in idiom]
                self.assertEqual(Counter(n["text"] for n in labels.values()), Counter(characters))
                self.assertNotEqual([labels[q]["text"] for q in sorted(labels)], characters)  # shuffled
                backgrounds = cell_backgrounds(nodes)
                for q in range(1, cells + 1):
                    x, y = cell_centre(q)
                    self.assertEqual(backgrounds[q]["picture"], PLAIN)
                    for got, want in ((backgrounds[q]["pos"], (x, y)), (labels[q]["pos"], (x + 1, y))):
                        self.assertAlmostEqual(got[0], want[0], places=3)
                        self.assertAlmostEqual(got[1], want[1], places=3)
                    self.assertEqual(labels[q]["scale"], [0.5, 0.5])
                self.assertEqual(label_at(nodes, 16.5, 76.2)["text"], str(level))
                self.assertEqual(points_shown(nodes), "600")
                self.assertEqual(time_shown(nodes), "599")  # the first tick came 1.0 s after the build
                self.assertEqual(p.of("music", op="play")[-1]["file"], "game657_bgmusic_game.mp3")

    def test_the_deal_follows_the_clock_seed(self):
        texts = lambda nodes: [n["text"] for _, n in sorted(board(nodes).items())]
        first = texts(play(11, "", finished=10, time=1_700_000_000).dump(0))
        self.assertEqual(first, texts(play(11, "", finished=10, time=1_700_000_000).dump(0)))
        self.assertNotEqual(first, texts(play(11, "", finished=10, time=1_700_000_777).dump(0)))


class Rounds(unittest.TestCase):
    def test_right_idiom_leaves_the_board_and_pays_ten_points(self):
        nodes = opening(1)
        cells = positions_of(nodes, idioms(1)[0])
        other = next(q for q in visible_cells(nodes) if q not in cells)
        p = play(1, taps(cells[:3]) + "dump\n" + taps(cells[3:]) + f"""
            tap-picture game657_button_help.png
            wait 0.05
            dump
            {taps([other])}
            wait {ROUND}
            dump
            {taps([cells[0]])}
            wait {POINTS_FLIGHT}
            dump
        """)
        picking, running, after = p.dump(1), p.dump(2), p.dump(3)
        self.assertEqual(pictures(picking, cells[:3]), [f"game657_select_font_bg{s}.png" for s in (1, 2, 3)])
        self.assertTrue(all(board(running)[q]["actions"] > 0 for q in cells))  # the four picks pulse
        self.assertEqual(len(shown(running, "game657_msg_right_bg.png")), 1)
        # A touch on the board while the round runs only buzzes; the help button is silent and stays still.
        self.assertEqual(pictures(after, [other]), [PLAIN])
        self.assertEqual(shown(after, "game657_msg_tishi.png"), [])
        self.assertEqual(shown(running, "game657_button_help.png")[0]["actions"], 0)
        self.assertEqual(visible_cells(after), sorted(set(range(1, 13)) - set(cells)))
        self.assertEqual(points_shown(after), "610")
        flying = shown(after, "game657_point_add10.png")
        self.assertEqual(len(flying), 1)
        self.assertEqual(flying[0]["z"], 1)
        effects = p.effects()
        self.assertEqual(effects[:4], ["ef_btn.mp3"] * 4)
        self.assertRegex(effects[4], r"^game657_round_right[1-3]\.mp3$")
        # A solved cell is no longer a cell: tapping it is silent.
        self.assertEqual(effects[5:], ["game657_wrong.mp3", "game657_money.mp3"])
        fourth = p.of("effect", file="ef_btn.mp3")[3]["t"]
        arrived = p.of("effect", file="game657_money.mp3")[0]["t"]
        self.assertAlmostEqual(arrived - fourth, ROUND + POINTS_FLIGHT, delta=2 * FRAME + 1e-6)
        self.assertEqual(p.stores(), [])
        self.assertEqual(shown(p.dump(), "game657_point_add10.png"), [])  # gone once arrived

    def test_wrong_order_is_undone_for_free_and_the_idiom_still_counts_after(self):
        nodes = opening(1)
        cells = positions_of(nodes, idioms(1)[0])
        swapped = [cells[1], cells[0], cells[2], cells[3]]
        spelled = [board(nodes)[q]["text"] for q in swapped]
        self.assertNotIn(spelled, idioms(1))
        p = play(1, taps(swapped) + f"wait {ROUND}\ndump\n" + taps(cells) + f"wait {ROUND}\ndump\n")
        undone = p.dump(1)
        self.assertEqual(visible_cells(undone), list(range(1, 13)))
        self.assertEqual(pictures(undone, cells), [PLAIN] * 4)
        for q in cells:
            self.assertEqual(board(undone)[q]["scale"], [0.5, 0.5])
            self.assertEqual(board(undone)[q]["actions"], 0)
        self.assertEqual(points_shown(undone), "600")
        self.assertRegex(p.effects()[4], r"^game657_round_wrong[1-3]\.mp3$")
        self.assertEqual(len(visible_cells(p.dump())), 8)
        self.assertEqual(points_shown(p.dump()), "610")

    def test_a_freed_slot_is_the_next_pick(self):
        nodes = opening(1)
        a, b, c, d = positions_of(nodes, idioms(1)[0])
        # A, B, C take slots 1-3; touching A frees slot 1, so D takes it and A comes fourth.
        p = play(1, taps([a, b, c, a]) + "dump\n" + taps([d]) + "dump\n" + taps([a]) + "dump\n")
        self.assertEqual(pictures(p.dump(1), [a, b, c]), [PLAIN, "game657_select_font_bg2.png",
                                                          "game657_select_font_bg3.png"])
        self.assertEqual(pictures(p.dump(2), [d]), ["game657_select_font_bg1.png"])
        self.assertEqual(pictures(p.dump(3), [a]), ["game657_select_font_bg4.png"])
        spelled = [board(nodes)[q]["text"] for q in (d, b, c, a)]
        verdict = "right" if spelled in idioms(1) else "wrong"
        self.assertRegex(p.effects()[-1], rf"^game657_round_{verdict}[1-3]\.mp3$")

    def test_a_finished_level_hides_the_idiom_but_pays_nothing(self):
        nodes = opening(3, finished=5)
        cells = positions_of(nodes, idioms(3)[2])
        p = play(3, taps(cells) + f"wait {ROUND + POINTS_FLIGHT}\ndump\n", finished=5)
        self.assertEqual(len(visible_cells(p.dump())), 20)
        self.assertEqual(points_shown(p.dump()), "600")
        self.assertNotIn("game657_money.mp3", p.effects())
        self.assertEqual(p.stores(), [])


class Help(unittest.TestCase):
    def test_help_cancels_the_pick_names_an_idiom_on_the_board_and_blocks_play(self):
        nodes = opening(1)
        first = positions_of(nodes, idioms(1)[0])
        partial = positions_of(nodes, idioms(1)[1], taken=first)[0]
        p = play(1, taps(first) + f"wait {ROUND}\n" + taps([partial]) + f"""
            tap-picture game657_button_help.png
            wait 0.2
            dump
            tap-picture game657_button_help.png
            {taps([partial])}
            tap-picture btn_fallback.png
            wait 0.1
            tap-picture game657_msg_tishi.png
            wait 0.1
            dump
            tap-picture game657_button_help.png
            wait 0.2
            dump
        """)
        opened, closed, again = p.dump(1), p.dump(2), p.dump(3)
        self.assertEqual(pictures(opened, [partial]), [PLAIN])
        panel = shown(opened, "game657_msg_tishi.png")
        self.assertEqual(len(panel), 1)
        self.assertEqual(panel[0]["pos"], [WINDOW_W * 0.5, WINDOW_H * 0.4])
        # The first idiom is solved, so the help names the second.
        self.assertEqual(label_at(opened, 50, 37)["text"], " ".join(idioms(1)[1]))
        self.assertEqual(points_shown(opened), "580")
        self.assertEqual(len(shown(opened, "game657_point_rm30.png")), 1)
        self.assertEqual(pictures(closed, [partial]), [PLAIN])  # the pick while open did nothing
        self.assertEqual(shown(closed, "game657_msg_tishi.png"), [])
        self.assertIsNone(label_at(closed, 50, 37))
        self.assertEqual(points_shown(again), "550")
        self.assertEqual(p.scene_changes(), [])
        after_round = p.effects()[5:]  # after four picks and the round's sound
        self.assertEqual([e for e in after_round if e != "game657_money.mp3"],
                         ["ef_btn.mp3",          # the partial pick
                          "ef_btn.mp3",          # help
                          "game657_wrong.mp3",   # help while open
                          "game657_wrong.mp3",   # board while open
                          "game657_wrong.mp3",   # back button while open
                          "ef_btn.mp3",          # closing
                          "ef_btn.mp3"])         # help again
        self.assertEqual(p.stores(), [])

    def test_help_needs_thirty_points_and_costs_them_only_on_a_new_level(self):
        # (stored points, finished, level, panel opens, points shown after)
        cases = [(29, None, 1, False, "29"), (30, None, 1, True, "0"), (29, 5, 3, False, "29"), (30, 5, 3, True, "30")]
        for points, finished, level, opens, after in cases:
            with self.subTest(points=points, finished=finished):
                p = play(level, "tap-picture game657_button_help.png\nwait 0.2\ndump\n", points=points,
                         finished=finished)
                nodes = p.dump()
                self.assertEqual(len(shown(nodes, "game657_msg_tishi.png")), 1 if opens else 0)
                self.assertEqual(points_shown(nodes), after)
                if opens:
                    self.assertEqual(p.effects(), ["ef_btn.mp3"])
                else:
                    self.assertEqual(p.effects(), ["game657_wrong.mp3"])
                    self.assertGreater(label_at(nodes, 39.5, 76.2)["actions"], 0)  # the points blink
                self.assertEqual(p.stores(), [])

    def test_quick_taps_on_help_leave_the_button_at_its_size(self):
        p = play(1, "tap-picture game657_button_help.png\nwait 0.025\n" * 3 + "wait 1\ndump\n", points=0)
        button = shown(p.dump(), "game657_button_help.png")[0]
        self.assertEqual((button["scale"], button["actions"]), ([0.8, 0.9], 0))
        self.assertEqual(p.effects(), ["game657_wrong.mp3"] * 3)


def gate_page(nodes):
    dot = [n for n in nodes if n.get("picture") == "ball_selected.png"][0]
    return round((dot["pos"][0] / WINDOW_W * 100 - 46) / 4) + 1


class Ending(unittest.TestCase):
    def test_winning_stores_a_new_level_and_returns_to_the_next_levels_page(self):
        # (level, finished, stored points, page shown after, stores)
        cases = [
            (1, None, None, 1, [("finishGateId_game657", 1), ("point_game657", 630)]),
            (15, 14, None, 2, [("finishGateId_game657", 15), ("point_game657", 750)]),
            (45, 44, None, 3, [("finishGateId_game657", 45), ("point_game657", 750)]),
            (3, 5, None, 1, []),
            # Points near the integer limit from the store stop at the limit instead of wrapping.
            (1, None, 2**31 - 18, 1, [("finishGateId_game657", 1), ("point_game657", 2**31 - 1)]),
        ]
        for level, finished, points, page, stores in cases:
            with self.subTest(level=level, finished=finished, points=points):
                body = solve_all(opening(level, finished=finished, points=points), level) + "dump\nwait 4\ndump\n"
                p = play(level, body, finished=finished, points=points)
                self.assertEqual(p.stores(), stores)
                result = p.dump(1)
                if stores:
                    self.assertEqual(points_shown(result), str(stores[1][1]))
                self.assertEqual(visible_cells(result), [])
                self.assertEqual(len(shown(result, "game657_resultbg.png")), 1)
                medal = shown(result, "game657_img_win.png")
                self.assertEqual([(m["z"], m["pos"]) for m in medal], [(3, [WINDOW_W * 0.5, WINDOW_H * 0.45])])
                won = [e for e in p.of("effect") if re.match(r"^game657_game_success[1-4]\.mp3$", e["file"])]
                self.assertEqual(len(won), 1)
                for e in p.of("store"):
                    self.assertEqual(e["t"], won[0]["t"])
                self.assertEqual(p.scene_changes(), [(GATE, "split-columns")])
                left = p.of("scene")[-1]["t"] - won[0]["t"]
                self.assertTrue(2 < left <= 3 + 1e-6, left)
                self.assertEqual(gate_page(p.dump()), page)

    def test_the_countdown_runs_out_after_600_ticks(self):
        p = play(15, """
            tap-picture game657_button_help.png
            wait 0.1
            tap-picture game657_msg_tishi.png
            wait 598.5
            dump
            wait 1
            dump
            tap-picture game657_button_help.png
            tap 11% 18%
            tap-picture btn_fallback.png
            wait 5
            dump
        """, finished=14)
        self.assertEqual(time_shown(p.dump(1)), "1")
        self.assertEqual(time_shown(p.dump(2)), "0")
        self.assertEqual(len(shown(p.dump(2), "game657_img_lose.png")), 1)
        ticks = [e["t"] - p.opened_at for e in p.of("effect", file="game657_ticking_clock.mp3")]
        self.assertEqual(len(ticks), 10)
        for n, t in enumerate(ticks):
            self.assertAlmostEqual(t, 591 + n, delta=FRAME + 1e-6)
        lost = p.of("effect", file="game657_game_fail.mp3")
        self.assertEqual(len(lost), 1)
        self.assertEqual(lost[0]["t"], p.of("effect", file="game657_ticking_clock.mp3")[-1]["t"])
        # After the end the help button and the board are silent; the back button only buzzes.
        self.assertEqual(p.effects()[p.effects().index("game657_game_fail.mp3") + 1:], ["game657_wrong.mp3"])
        # The help's 30 points were spent in a lost level: nothing is stored.
        self.assertEqual(p.stores(), [])
        self.assertEqual(p.scene_changes(), [(GATE, "split-columns")])
        self.assertAlmostEqual(p.of("scene")[-1]["t"] - lost[0]["t"], 3, delta=FRAME + 1e-6)
        self.assertEqual(gate_page(p.dump()), 1)

    def test_a_round_that_ends_after_the_time_out_hides_its_idiom_but_wins_nothing(self):
        nodes = opening(1)
        cells = positions_of(nodes, idioms(1)[0])
        p = play(1, "wait 597.5\n" + taps(cells) + f"wait {ROUND}\ndump\nwait 4\n")
        after = p.dump()
        self.assertEqual(len(visible_cells(after)), 8)
        self.assertEqual(points_shown(after), "610")
        self.assertEqual(p.stores(), [])
        self.assertEqual(len(shown(after, "game657_img_lose.png")), 1)


class Leaving(unittest.TestCase):
    def test_back_key_leaves_at_once_and_the_back_button_only_between_rounds(self):
        # (level, finished, what happens, leaves): a round is running in the first and third
        cases = [
            (16, 15, "four", "key back", True),
            (16, 15, "", "tap-picture btn_fallback.png", True),
            (1, None, "four", "tap-picture btn_fallback.png", False),
        ]
        for level, finished, before, action, leaves in cases:
            with self.subTest(action=action, round=bool(before)):
                nodes = opening(level, finished=finished)
                picks = taps(positions_of(nodes, idioms(level)[0])) if before else ""
                p = play(level, picks + action + "\nwait 1.5\n", finished=finished)
                if leaves:
                    self.assertEqual(p.scene_changes(), [(GATE, "fade-down")])
                    self.assertEqual(p.effects()[-1], "ef_btn.mp3")
                    self.assertEqual(p.trace.of("scene")[-1]["to"], GATE)
                else:
                    self.assertEqual(p.scene_changes(), [])
                    self.assertIn("game657_wrong.mp3", p.effects())
                self.assertEqual(p.stores(), [])

    def test_back_key_returns_to_the_page_of_the_level(self):
        p = play(16, "key back\nwait 1.5\ndump\n", finished=15)
        self.assertEqual(gate_page(p.dump()), 2)


class Silence(unittest.TestCase):
    def test_with_sound_off_a_level_is_won_and_stored_silently(self):
        nodes = opening(1, sound=False)
        p = play(1, "tap-picture game657_button_help.png\nwait 0.1\ntap-picture game657_msg_tishi.png\n"
                 + solve_all(nodes, 1) + "wait 4\n", sound=False)
        self.assertEqual(p.effects(), [])
        self.assertEqual(p.of("music", op="play"), [])
        self.assertEqual(p.stores(), [("finishGateId_game657", 1), ("point_game657", 600)])
        self.assertEqual(p.scene_changes(), [(GATE, "split-columns")])


if __name__ == "__main__":
    unittest.main()
