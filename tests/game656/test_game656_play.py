"""The fill-in game played end to end: the layout of a level (also on a window of another shape),
typing and clearing, the judgement on the half-second tick, coins and stored progress at the coin's
arrival, the page after a solved level, the help, leaving, and playing with the sound off."""

import unittest

from harness import run
from game656_scenario import (FRAME, GATE, SLOT_X, SLOT_Y, WINDOW_H, WINDOW_W, Play, a_wrong_char,
                              candidate_point, clear_slot, labels_at, level_script, levels, money_label, near,
                              pictures, play, slot_labels, slot_texts, taps_for_window, type_chars)

RIGHT_PICTURE = (WINDOW_W * 0.51, WINDOW_H * 0.15)


def judged_at(p):
    """Game time of the first judgement (its right or wrong sound)."""
    return [e["t"] for e in p.of("effect") if e["file"].startswith("game656_answer_")][0]


class Layout(unittest.TestCase):
    def test_levels_show_their_question_slots_and_candidates_from_the_catalogue(self):
        # (level, finished before, so that the chooser opens the level's page)
        for level, finished in ((1, None), (57, 56), (85, 84), (112, 111)):
            with self.subTest(level=level):
                question, answer, candidates = levels()[level]
                p = play(level, "dump\n", finished=finished)
                nodes = p.dump()
                count = len(answer)
                for i, label in enumerate(slot_labels(nodes, count), 1):
                    self.assertFalse(label["visible"])
                    self.assertEqual(label["tag"], i)
                    slot = [n for n in pictures(nodes, "game656_target_font_bg.png") if near(n, label["pos"])]
                    self.assertEqual([n["tag"] for n in slot], [i])
                self.assertEqual([n["pos"] for n in pictures(nodes, "game656_target_font_bg.png")],
                                 [[WINDOW_W * x / 100, WINDOW_H * SLOT_Y / 100] for x in SLOT_X[count]])
                tiles = pictures(nodes, "game656_select_font_bg.png")
                self.assertEqual(len(tiles), len(candidates))
                for i, (tile, char) in enumerate(zip(tiles, candidates), 1):
                    self.assertEqual(tile["tag"], i)
                    self.assertTrue(near(tile, candidate_point(i)))
                    self.assertEqual([n["text"] for n in labels_at(nodes, candidate_point(i))], [char])
                shown = [n for n in nodes if n.get("text") == question]
                self.assertEqual([n["pos"] for n in shown], [[WINDOW_W * 0.52, WINDOW_H * 0.33]])
                self.assertEqual(labels_at(nodes, (WINDOW_W * 0.91, WINDOW_H * 0.902))[0]["text"], str(level))
                self.assertEqual(money_label(nodes)["text"], "500")
                self.assertEqual(p.of("music", op="play")[-1]["file"], "game656_bgmusic_game.mp3")

    def test_seventh_candidate_starts_the_third_row(self):
        # Level 1 has 12 candidates: rows of three from the top, the seventh alone at the left.
        nodes = play(1, "dump\n").dump()
        tile = pictures(nodes, "game656_select_font_bg.png")[6]
        self.assertEqual(tile["pos"], [WINDOW_W * 0.09, WINDOW_H * 0.58])


class OtherWindowShape(unittest.TestCase):
    def test_places_and_scales_follow_the_window_width_and_height_apart(self):
        # 1200 x 600: x scales by 1.5 and y by 1.25, so a swapped or shared factor shows.
        w, h, level = 1200, 600, 85
        script = level_script(level, "dump\n" + type_chars(level, levels()[level][1]) + "wait 1.8\ndump\nwait 1.6\ndump\n",
                              finished=level - 1)
        p = Play(run(taps_for_window(script, w, h), window=f"{w}x{h}"), level)
        # (dump, picture, (px %, py %), design scale (x, y), z)
        cases = [
            (0, "game656_gamebg.png", (50, 50), (1, 1), -1),
            (0, "game656_game_gate.png", (90, 90), (0.4, 0.4), 0),
            (0, "game656_btn_answer.png", (90, 68), (0.55, 0.55), 0),
            (0, "game656_btn_back.png", (90, 56), (0.55, 0.55), 0),
            (0, "game656_target_font_bg.png", (35, 27), (0.3, 0.3), 0),
            (0, "game656_select_font_bg.png", (9, 78), (0.7, 0.7), 0),
            (1, "game656_answer_right.png", (51, 15), (0.55, 0.55), 0),
            (2, "game656_resultbg.png", (50, 50), (1, 1), 3),
            # The win picture scales by the width alone: 0.65 of it in y too.
            (2, "game656_img_win.png", (50, 45), (0.65, 0.65 * (w / 800) / (h / 480)), 3),
        ]
        for dump, picture, (px, py), (fx, fy), z in cases:
            with self.subTest(picture=picture):
                node = pictures(p.dump(dump), picture)[0]
                self.assertEqual(node["pos"], [w * px / 100, h * py / 100])
                self.assertEqual([round(v, 4) for v in node["scale"]], [round(w / 800 * fx, 4), round(h / 480 * fy, 4)])
                self.assertEqual(node["z"], z)
        money = labels_at(p.dump(0), (w * 0.91, h * 0.802))[0]
        self.assertEqual((money["text"], money["scale"]), ("500", [0.75, 0.625]))
        # The coin rises from (51, 15) % on its bottom edge, above the right mark, at z 3.
        coin = pictures(p.dump(1), "game656_point_add10.png")[0]
        self.assertEqual((coin["pos"][0], coin["box"][1], coin["scale"], coin["z"]),
                         (w * 0.51, coin["pos"][1], [0.675, 0.5625], 3))
        self.assertGreater(coin["pos"][1], h * 0.15)


class Typing(unittest.TestCase):
    LEVEL, FINISHED = 85, 84  # a three-character answer on a new level

    def test_wrong_answer_is_judged_then_corrected_slot_by_slot(self):
        level = self.LEVEL
        a, b, c = levels()[level][1]
        x = a_wrong_char(level, b)
        p = play(level, type_chars(level, [a, x]) + clear_slot(level, 3) + "dump\n"
                 + type_chars(level, [c]) + "dump\n"
                 + type_chars(level, [a]) + clear_slot(level, 1) + "wait 1.6\ndump\nwait 2\ndump\n"
                 + type_chars(level, [b]) + clear_slot(level, 2) + "dump\n"
                 + type_chars(level, [b]) + "wait 4\ndump\n", finished=self.FINISHED)
        # Two typed, slot 3 empty: the touch on it only buzzes.
        self.assertEqual(slot_texts(p.dump(0), 3), [a, x, None])
        # Full: every slot blinks and the board is shut, so the next touches are silent.
        full = slot_labels(p.dump(1), 3)
        self.assertEqual([n["text"] for n in full], [a, x, c])
        self.assertTrue(all(n["actions"] > 0 for n in full))
        self.assertEqual(p.effects()[:4], ["ef_btn.mp3", "ef_btn.mp3", "game656_wrong.mp3", "ef_btn.mp3"])
        self.assertRegex(p.effects()[4], r"^game656_answer_wrong[1-3]\.mp3$")
        # During the judgement the wrong mark blinks at (51, 15) %.
        marks = pictures(p.dump(2), "game656_answer_wrong.png")
        self.assertEqual([(m["tag"], m["pos"]) for m in marks], [(1, list(RIGHT_PICTURE))])
        # After it the wrong characters stay, still and visible.
        after = slot_labels(p.dump(3), 3)
        self.assertEqual([(n["text"], n["visible"], n["actions"]) for n in after], [(a, True, 0), (x, True, 0), (c, True, 0)])
        self.assertEqual(pictures(p.dump(3), "game656_answer_wrong.png"), [])
        # With every slot full a candidate only buzzes; slot 2 is cleared and b fills it.
        self.assertEqual(slot_texts(p.dump(4), 3), [a, None, c])
        self.assertEqual(p.effects()[5:7], ["game656_wrong.mp3", "ef_btn.mp3"])
        self.assertEqual(slot_texts(p.dump(5), 3), [a, b, c])
        self.assertIn("game656_answer_right.mp3", p.effects())
        self.assertEqual(p.stores(), [("money_game656", 510), ("finishGateId_game656", level)])

    def test_one_candidate_fills_several_slots_and_any_copy_of_a_character_counts(self):
        # Level 113's answer is 青青柳色: its one 青 candidate is typed twice.
        level = 113
        answer = levels()[level][1]
        self.assertEqual(answer[0], answer[1])
        p = play(level, type_chars(level, answer) + "wait 4\n", finished=112)
        self.assertIn("game656_answer_right.mp3", p.effects())
        self.assertEqual(p.stores()[-1], ("finishGateId_game656", level))


class Solving(unittest.TestCase):
    def right_answer(self, level, finished, money=None):
        answer = levels()[level][1]
        # The coin arrives 2.5 to 3.0 s after the last character, the picture ends 0.1 s later.
        return play(level, type_chars(level, answer) + "wait 2.4\ndump\nwait 0.8\ndump\nwait 5\ndump\n",
                    finished=finished, money=money)

    def test_new_level_pays_at_the_coin_arrival_and_leaves_for_the_next_page(self):
        p = self.right_answer(28, 27)
        t = judged_at(p)
        typed = p.of("effect", file="ef_btn.mp3")[-1]["t"]
        self.assertGreater(t - typed, 1.0 - FRAME)
        self.assertLessEqual(t - typed, 1.5 + FRAME)
        stores = p.of("store")
        self.assertEqual([(e["key"], e["value"]) for e in stores],
                         [("money_game656", 510), ("finishGateId_game656", 28)])
        self.assertAlmostEqual(stores[0]["t"] - t, 1.5, delta=FRAME + 1e-6)
        self.assertAlmostEqual(stores[1]["t"] - t, 1.6, delta=FRAME + 1e-6)
        # The label shows the old count until the coin has arrived.
        self.assertEqual(money_label(p.dump(0))["text"], "500")
        self.assertEqual(len(pictures(p.dump(0), "game656_point_add10.png")), 1)
        self.assertEqual(money_label(p.dump(1))["text"], "510")
        self.assertEqual(len(pictures(p.dump(1), "game656_resultbg.png")), 1)
        self.assertEqual(len(pictures(p.dump(1), "game656_img_win.png")), 1)
        effects = p.effects()
        start = effects.index("game656_answer_right.mp3")
        self.assertEqual(effects[start + 1], "game656_money.mp3")
        self.assertRegex(effects[start + 2], r"^game656_gate_success[1-5]\.mp3$")
        left = p.of("scene")[-1]
        self.assertEqual((left["to"], left["transition"], left["duration"]), (GATE, "split-columns", 1.0))
        self.assertGreaterEqual(left["t"] - stores[1]["t"], 2.0 - 1e-6)
        self.assertLessEqual(left["t"] - stores[1]["t"], 2.5 + FRAME)
        # Page 2: level 29, now open, is the next to play.
        page = p.dump(2)
        self.assertTrue([n for n in page if n["kind"] == "label" and n["text"] == "29" and n["actions"] > 0])

    def test_pages_and_coins_by_level_and_progress(self):
        # (level, finished, coins stored before, stores expected, page shown after)
        cases = [
            (1, None, None, [("money_game656", 510), ("finishGateId_game656", 1)], 1),
            (140, 139, None, [("money_game656", 510), ("finishGateId_game656", 140)], 5),
            # A level finished before earns and stores nothing.
            (20, 27, None, [], 1),
            # A negative stored count is lifted to 0, never below.
            (28, 27, -20, [("money_game656", 0), ("finishGateId_game656", 28)], 2),
            # A count at the top of the int range stays there instead of wrapping round.
            (28, 27, 2147483645, [("money_game656", 2147483647), ("finishGateId_game656", 28)], 2),
        ]
        for level, finished, money, stores, page in cases:
            with self.subTest(level=level, finished=finished, money=money):
                p = self.right_answer(level, finished, money)
                self.assertEqual(p.stores(), stores)
                self.assertEqual(pictures(p.dump(1), "game656_point_add10.png"), [])
                self.assertEqual(p.scene_changes(), [(GATE, "split-columns", 1.0)])
                dots = [n for n in p.dump(2) if n.get("picture") == "ball_selected.png"]
                self.assertEqual([round(n["pos"][0]) for n in dots], [round(WINDOW_W * (42 + 4 * (page - 1)) / 100)])

    def test_back_button_is_ignored_while_judging_and_after_solving(self):
        level = 28
        answer = levels()[level][1]
        p = play(level, type_chars(level, answer) + "tap-picture game656_btn_back.png\nwait 3.2\n"
                 + "tap-picture game656_btn_back.png\nwait 4\n", finished=27)
        self.assertEqual(p.scene_changes(), [(GATE, "split-columns", 1.0)])
        self.assertEqual(p.effects().count("ef_btn.mp3"), len(answer))


class Help(unittest.TestCase):
    def test_help_shows_the_answer_and_is_charged_once_per_level(self):
        level = 57  # a two-character answer
        a, b = levels()[level][1]
        p = play(level, """
            tap-picture game656_btn_answer.png
            wait 0.1
            dump
        """ + type_chars(level, [a]) + """
            tap-picture game656_btn_back.png
            tap-picture game656_btn_answer.png
            wait 1.6
            dump
            tap-picture game656_msg_tishi.png
            wait 0.1
            tap-picture game656_btn_answer.png
            wait 2
            dump
        """, finished=56, money=100)
        shown = p.dump(0)
        self.assertEqual(len(pictures(shown, "game656_msg_tishi.png")), 1)
        self.assertEqual([n["text"] for n in labels_at(shown, (WINDOW_W * 0.5, WINDOW_H * 0.25))], [f"{a} {b}"])
        self.assertEqual(money_label(shown)["text"], "100")
        self.assertEqual(len(pictures(shown, "game656_point_rm50.png")), 1)
        # With the panel open the board, the back and the help button do nothing.
        self.assertEqual(slot_texts(p.dump(1), 2), [None, None])
        self.assertEqual(p.scene_changes(), [])
        self.assertEqual(money_label(p.dump(1))["text"], "50")
        # Closed again; a second help is refused although the coins would do.
        self.assertEqual(p.stores(), [("money_game656", 50)])
        self.assertEqual(p.effects(), ["ef_btn.mp3", "game656_money.mp3", "ef_btn.mp3", "game656_wrong.mp3"])
        self.assertEqual(pictures(p.dump(2), "game656_msg_tishi.png"), [])
        self.assertEqual(labels_at(p.dump(2), (WINDOW_W * 0.5, WINDOW_H * 0.25)), [])
        self.assertEqual(money_label(p.dump(2))["actions"], 0)

    def test_help_needs_fifty_coins(self):
        # (coins, stores after the coin has arrived; None: refused with the blinking count)
        for coins, stores in ((49, None), (50, [("money_game656", 0)])):
            with self.subTest(coins=coins):
                p = play(1, "tap-picture game656_btn_answer.png\nwait 0.1\ndump\nwait 2\n", money=coins)
                help_shown = bool(pictures(p.dump(), "game656_msg_tishi.png"))
                if stores is None:
                    self.assertEqual(p.effects(), ["game656_wrong.mp3"])
                    self.assertEqual(p.stores(), [])
                    self.assertGreater(money_label(p.dump())["actions"], 0)
                    self.assertFalse(help_shown)
                else:
                    self.assertEqual(p.effects(), ["ef_btn.mp3", "game656_money.mp3"])
                    self.assertEqual(p.stores(), stores)
                    self.assertTrue(help_shown)

    def test_quick_taps_on_the_help_button_leave_it_at_its_size(self):
        taps = "tap-picture game656_btn_answer.png\nwait 0.025\n" * 3
        p = play(1, taps + "wait 0.5\ndump\n", money=10)
        self.assertEqual(p.effects(), ["game656_wrong.mp3"] * 3)
        button = pictures(p.dump(), "game656_btn_answer.png")[0]
        self.assertEqual((button["scale"], button["actions"]), ([0.55, 0.55], 0))

    def test_help_on_a_solved_level_still_costs_and_its_right_answer_earns_nothing(self):
        level = 1
        p = play(level, "tap-picture game656_btn_answer.png\nwait 0.1\ntap-picture game656_msg_tishi.png\n"
                 + type_chars(level, levels()[level][1]) + "wait 6\n", finished=5)
        self.assertEqual(p.stores(), [("money_game656", 450)])
        self.assertEqual(p.scene_changes(), [(GATE, "split-columns", 1.0)])


class Leaving(unittest.TestCase):
    def test_back_button_and_back_key_return_to_the_level_page(self):
        # (level, finished, how, page): the page that holds the level, at once, in any state.
        level28 = type_chars(28, levels()[28][1])
        cases = [
            (28, 27, "tap-picture game656_btn_back.png\n", 1),
            (29, 28, "key back\n", 2),
            (28, 27, level28 + "wait 1.2\nkey back\n", 1),  # while judging
            (28, 27, level28 + "wait 3.2\nkey back\n", 1),  # after solving
            (1, None, "tap-picture game656_btn_answer.png\nkey back\n", 1),  # with the help open
        ]
        for level, finished, how, page in cases:
            with self.subTest(level=level, how=how):
                p = play(level, how + "wait 1.2\ndump\nwait 3\n", finished=finished)
                self.assertEqual(p.scene_changes(), [(GATE, "fade-down", 1.0)])
                self.assertEqual(p.effects()[-1], "ef_btn.mp3")
                dots = [n for n in p.dump() if n.get("picture") == "ball_selected.png"]
                self.assertEqual([round(n["pos"][0]) for n in dots], [round(WINDOW_W * (42 + 4 * (page - 1)) / 100)])


class SoundOff(unittest.TestCase):
    def test_a_level_plays_silently_but_still_counts(self):
        level = 1
        answer = levels()[level][1]
        x = a_wrong_char(level, answer[0])
        p = play(level, type_chars(level, [x]) + "wait 4\n" + clear_slot(level, 1) + clear_slot(level, 1)
                 + "tap-picture game656_btn_answer.png\nwait 0.1\ntap-picture game656_msg_tishi.png\n"
                 + type_chars(level, answer) + "wait 6\n", sound=False)
        self.assertEqual(p.effects(), [])
        self.assertEqual(p.of("music"), [])
        self.assertEqual(p.stores(), [("money_game656", 450), ("money_game656", 460), ("finishGateId_game656", 1)])
        self.assertEqual(p.scene_changes(), [(GATE, "split-columns", 1.0)])


if __name__ == "__main__":
    unittest.main()
