"""The platform quiz game played end to end: the level's build, the tip of level 1, walking,
jumping and the scroll, question boxes and answers, the key and the door, falling out, the
countdown, the result panel and the ways back to the map."""

import unittest

from harness import TempDataDir, run
from game655_scenario import (JUMP, LEFT, MAP, PLAY, RIGHT, TEN_BOXES, WINDOW_H, WINDOW_W, FixturePackage,
                              answer_all, boxes, flat, hero, level_script, play, right_answers, right_label,
                              shown, time_label, tmx)

STAND_Y = 120 + 29.25  # ground 3 tiles high, plus the hero's radius


def result_buttons(nodes):
    return [p for p in ("btn_main.png", "btn_retry.png", "btn_start.png") if shown(nodes, p)]


class Build(unittest.TestCase):
    def test_level_builds_its_world_and_screen(self):
        p = play(2, "dump\nwait 1\ndump\n", settle=0.05)
        first, later = p.dump(0), p.dump(1)
        self.assertEqual(time_label(first), "600")
        self.assertEqual(right_label(first), "0")
        self.assertEqual(sorted(boxes(first)), list(range(21, 41)))
        self.assertEqual([n["kind"] for n in first if n["kind"] == "tilemap"], ["tilemap"])
        start = hero(first)
        self.assertAlmostEqual(start["pos"][0], 225, delta=0.5)
        self.assertEqual(shown(first, "game655_key.png"), [])
        self.assertEqual(shown(first, "game655_msg_tishi.png"), [])
        self.assertEqual(time_label(later), "599")
        self.assertAlmostEqual(hero(later)["pos"][1], STAND_Y, delta=0.5)
        self.assertEqual(p.trace.of("music", op="play")[-1]["file"], "game655_bgmusic_game.mp3")

    def test_a_window_of_twice_the_design_size_doubles_the_world(self):
        p = play(2, "wait 1\ndump\n", settle=0.05, window="1600x960")
        nodes = p.dump()
        self.assertAlmostEqual(hero(nodes)["pos"][0], 450, delta=0.5)
        self.assertAlmostEqual(hero(nodes)["pos"][1], 2 * STAND_Y, delta=1)
        self.assertAlmostEqual(boxes(nodes)[21]["pos"][0], 2 * (7 * 40 + 17.5), delta=0.5)

    def test_level_one_waits_for_its_tip(self):
        p = play(1, f"""
            dump
            tap {RIGHT}
            wait 3
            dump
            tap-picture game655_msg_tishi.png
            wait 1.5
            dump
        """, settle=0.05)
        before, waiting, started = p.dump(0), p.dump(1), p.dump(2)
        self.assertEqual(hero(waiting)["pos"], hero(before)["pos"])
        self.assertEqual(time_label(waiting), "600")
        self.assertNotIn("game655_buttonclick.mp3", p.effects()[1:])
        self.assertEqual(shown(started, "game655_msg_tishi.png"), [])
        self.assertIn("game655_msg_tishi.mp3", p.effects())
        self.assertEqual(time_label(started), "599")
        self.assertLess(hero(started)["pos"][1], hero(before)["pos"][1])


class Moving(unittest.TestCase):
    def setUp(self):
        self.package = FixturePackage({2: flat()})
        self.pkg = self.package.__enter__()

    def tearDown(self):
        self.package.__exit__(None, None, None)

    def walk(self, body):
        return play(2, body, package=self.pkg)

    def test_walking_starts_on_a_press_and_stops_on_a_release_over_a_walk_button(self):
        p = self.walk(f"""
            dump
            down {RIGHT}
            wait 1
            up {RIGHT}
            dump
            wait 0.5
            dump
            down {LEFT}
            wait 0.5
            up 50% 50%
            wait 0.5
            dump
            tap {RIGHT}
            wait 0.3
            dump
        """)
        x = [hero(p.dump(i))["pos"][0] for i in range(5)]
        self.assertAlmostEqual(x[1] - x[0], 140, delta=10)   # 3.5 m/s for a second
        # Stopped at the next physics update: only its step (0.0333 s at walking speed) follows.
        self.assertAlmostEqual(x[2], x[1], delta=5)
        self.assertAlmostEqual(x[2] - x[3], 140, delta=10)   # lifted elsewhere: still walking
        self.assertAlmostEqual(x[4], x[3], delta=5)          # a tap on a walk button stops it
        self.assertTrue(hero(p.dump(3))["picture"].startswith("game655_hero_left_"))
        self.assertEqual(p.effects().count("game655_buttonclick.mp3"), 3)

    def test_a_jump_locks_the_button_until_the_hero_has_landed(self):
        p = self.walk(f"""
            tap {JUMP}
            wait 0.4
            dump
            tap {JUMP}
            wait 2
            dump
            tap {JUMP}
            wait 0.1
        """)
        self.assertGreater(hero(p.dump(0))["pos"][1], STAND_Y + 60)
        self.assertAlmostEqual(hero(p.dump(1))["pos"][1], STAND_Y, delta=0.5)
        self.assertEqual(p.effects().count("game655_ef_jump.mp3"), 2)

    def test_the_view_follows_the_hero_and_the_controls_stay(self):
        p = self.walk(f"down {RIGHT}\nwait 4\nup {RIGHT}\ndump\n")
        nodes = p.dump()
        self.assertAlmostEqual(hero(nodes)["pos"][0], WINDOW_W / 2, delta=0.5)
        for picture, at in (("btn_fallback.png", (WINDOW_W * 0.93, WINDOW_H * 0.91)),
                            ("game655_gamebtn_right.png", (WINDOW_W * 0.2, WINDOW_H * 0.08))):
            self.assertAlmostEqual(shown(nodes, picture)[0]["pos"][0], at[0], places=2)
            self.assertAlmostEqual(shown(nodes, picture)[0]["pos"][1], at[1], places=2)


class Questions(unittest.TestCase):
    def test_touching_a_box_opens_its_question_and_removes_it(self):
        answers = right_answers()
        p = play(2, f"down {RIGHT}\nwait 0.5\nup {RIGHT}\ndump\ntap {LEFT}\ntap {JUMP}\nwait 0.5\ndump\n")
        nodes = p.dump(0)
        self.assertEqual(p.effects().count("game655_ef_eat.mp3"), 1)
        self.assertNotIn(21, boxes(nodes))
        self.assertEqual(len(boxes(nodes)), 19)
        for plate in range(1, 5):
            self.assertEqual(len(shown(nodes, f"game655_answer_{plate}.png")), 1)
        texts = [n["text"] for n in nodes if n["kind"] == "label"]
        self.assertTrue(any(t for t in texts if len(t) > 4), texts)
        # While the panel is open the walk and jump buttons do nothing.
        self.assertEqual(hero(p.dump(1))["pos"], hero(nodes)["pos"])
        self.assertNotIn("game655_ef_jump.mp3", p.effects())
        self.assertIn(answers[21], range(1, 5))

    def test_right_and_wrong_answers(self):
        answers = right_answers()
        r = answers[21]
        for right in (True, False):
            with self.subTest(right=right):
                pick = r if right else r % 4 + 1
                p = play(2, f"""
                    down {RIGHT}
                    wait 0.5
                    up {RIGHT}
                    tap-picture game655_answer_{pick}.png
                    tap-picture game655_answer_{pick}.png
                    wait 0.5
                    dump
                    wait 1.1
                    dump
                """)
                blinking, closed = p.dump(0), p.dump(1)
                mark = "game655_answer_right.png" if right else "game655_answer_wrong.png"
                self.assertEqual(len([n for n in blinking if n.get("picture") == mark]), 1)
                flying = [n for n in blinking if n.get("picture") == "game655_game_ask.png" and n["z"] == 3]
                self.assertEqual(len(flying), 1 if right else 0)
                sounds = [e for e in p.effects() if e.startswith("game655_answer_")]
                self.assertEqual(len(sounds), 1)  # the second tap while it blinks does nothing
                self.assertRegex(sounds[0], r"^game655_answer_right[1-3]\.mp3$" if right
                                 else r"^game655_answer_wrong[12]\.mp3$")
                self.assertEqual(right_label(closed), "1" if right else "0")
                self.assertEqual(p.effects().count("game655_ef_add.mp3"), 1 if right else 0)
                self.assertEqual(shown(closed, "game655_ask_bg.png"), [])
                self.assertEqual(shown(closed, mark), [])

    def test_with_the_sound_off_answers_count_in_silence(self):
        p = play(2, f"down {RIGHT}\nwait 0.5\nup {RIGHT}\ntap-picture game655_answer_{right_answers()[21]}.png\n"
                    "wait 1.6\ndump\n", sound=False)
        self.assertEqual(right_label(p.dump()), "1")
        self.assertEqual(p.effects(), [])

    def test_ten_right_answers_give_the_key_and_the_door_wins(self):
        with FixturePackage({3: flat(boxes=TEN_BOXES, door=(28, 3))}) as pkg, TempDataDir() as data:
            p = play(3, answer_all(3, 10) + f"dump\ndown {RIGHT}\nwait 3\nup {RIGHT}\ndump\n",
                     package=pkg, data_dir=data)
            keyed, won = p.dump(0), p.dump(1)
            self.assertEqual(right_label(keyed), "10")
            self.assertEqual(len([n for n in keyed if n.get("picture") == "game655_key.png"]), 1)
            self.assertIn("game655_info.mp3", p.effects())
            effects = p.effects()
            self.assertLess(effects.index("game655_ef_win.mp3"), effects.index("game655_game_success.mp3"))
            win_t = p.of("effect", file="game655_ef_win.mp3")[0]["t"]
            store = p.of("store")
            self.assertEqual([(e["key"], e["value"]) for e in store], [("finishGateId_game655", 3)])
            self.assertLessEqual(store[0]["t"] - win_t, 1.0 + 1e-6)
            self.assertEqual(result_buttons(won), ["btn_main.png", "btn_retry.png", "btn_start.png"])
            self.assertEqual(len(shown(won, "game655_game_success.png")), 1)
            # The next button opens level 4, and the map returns to it.
            after = run(level_script(3, answer_all(3, 10) + f"down {RIGHT}\nwait 3\nup {RIGHT}\n"
                                     "tap-picture btn_start.png\nwait 1.5\ndump\n"), package=pkg)
            self.assertEqual(after.scene_changes()[-1], (PLAY, "split-columns", 1.0))
            labels = [n["text"] for n in after.last_dump() if n["kind"] == "label"]
            self.assertIn("4", labels)

    def test_answers_past_the_tenth_only_count_and_only_doors_take_the_hero(self):
        # Objects in this order: a door at column 40, an "exit" at 30 that is no door, and a
        # second door at 34, which the hero meets first.
        level = flat(boxes=TEN_BOXES + [(27, 4)], door=(40, 3), objects=[("exit", 30, 3), ("door", 34, 3)])
        with FixturePackage({2: level}) as pkg:
            p = play(2, answer_all(2, 11) + f"down {RIGHT}\nwait 3\nup {RIGHT}\ndump\n", package=pkg)
        nodes = p.dump()
        self.assertEqual(right_label(nodes), "11")
        self.assertEqual(p.effects().count("game655_ef_add.mp3"), 11)
        self.assertEqual(p.effects().count("game655_info.mp3"), 1)
        self.assertEqual(p.effects().count("game655_ef_win.mp3"), 1)
        layer_x = next(n for n in nodes if n.get("class") == PLAY)["pos"][0]
        self.assertAlmostEqual(hero(nodes)["pos"][0] - layer_x, 34 * 40 - 29.25, delta=15)
        self.assertEqual(result_buttons(nodes), ["btn_main.png", "btn_retry.png", "btn_start.png"])

    def test_a_box_met_while_a_question_is_open_stays_for_later(self):
        # The hero drops from its start through two boxes stacked over a low floor.
        answers = right_answers()
        level = tmx({4: 1, 5: 1, 6: 1, 7: 1, 8: 1}, boxes=[(5, 2), (5, 1)])
        with FixturePackage({2: level}) as pkg:
            p = play(2, f"""
                wait 1
                dump
                tap-picture game655_answer_{answers[21]}.png
                wait 1.6
                down {LEFT}
                wait 0.6
                up {LEFT}
                down {RIGHT}
                wait 0.6
                up {RIGHT}
                dump
            """, package=pkg, settle=0.05)
        fallen, again = p.dump(0), p.dump(1)
        self.assertEqual(sorted(boxes(fallen)), [22])
        self.assertAlmostEqual(hero(fallen)["pos"][1], 40 + 29.25, delta=0.5)
        self.assertEqual(p.effects().count("game655_ef_eat.mp3"), 2)
        self.assertEqual(boxes(again), {})
        self.assertEqual(len(shown(again, "game655_ask_bg.png")), 1)

    def test_winning_the_last_level_offers_no_next_level(self):
        with FixturePackage({15: flat(boxes=TEN_BOXES, door=(28, 3))}) as pkg:
            p = play(15, answer_all(15, 10) + f"down {RIGHT}\nwait 3\nup {RIGHT}\ndump\n", package=pkg)
        nodes = p.dump()
        self.assertEqual(result_buttons(nodes), ["btn_main.png", "btn_retry.png"])
        self.assertEqual(len(shown(nodes, "game655_game_finish.png")), 1)
        self.assertIn("game655_game_finish.mp3", p.effects())
        self.assertEqual(p.stores(), [("finishGateId_game655", 15)])

    def test_door_without_the_key_and_winning_below_the_stored_level(self):
        with FixturePackage({4: flat(boxes=TEN_BOXES, door=(28, 3)), 5: flat(door=(7, 3))}) as pkg:
            locked = play(5, f"down {RIGHT}\nwait 2\nup {RIGHT}\nwait 1.5\ndump\n", package=pkg)
            self.assertNotIn("game655_ef_win.mp3", locked.effects())
            self.assertEqual(result_buttons(locked.dump()), [])
            again = play(4, answer_all(4, 10) + f"down {RIGHT}\nwait 3\nup {RIGHT}\nwait 0.5\n",
                         package=pkg, finished=5, settle=1.2)
            self.assertIn("game655_game_success.mp3", again.effects())
            self.assertEqual(again.stores(), [])


class Endings(unittest.TestCase):
    def test_falling_out_loses_the_level(self):
        with FixturePackage({2: tmx({})}) as pkg:
            p = play(2, "wait 2\ndump\n", package=pkg, settle=0.05)
        nodes = p.dump()
        self.assertEqual(p.effects().count("game655_ef_die.mp3"), 1)
        die_t = p.of("effect", file="game655_ef_die.mp3")[0]["t"]
        fail_t = p.of("effect", file="game655_game_fail.mp3")[0]["t"]
        self.assertLessEqual(fail_t - die_t, 1.0 + 1e-6)
        self.assertFalse(hero(nodes)["visible"])
        self.assertEqual(result_buttons(nodes), ["btn_main.png", "btn_retry.png"])
        self.assertEqual(len(shown(nodes, "game655_game_fail.png")), 1)
        self.assertEqual(p.stores(), [])

    def test_the_countdown_warns_in_the_last_minute_and_ends_at_zero(self):
        p = play(2, "wait 599.5\ndump\nwait 1\ndump\n", settle=0.05)
        before, after = p.dump(0), p.dump(1)
        self.assertEqual(time_label(before), "1")
        self.assertEqual(time_label(after), "0")
        self.assertEqual(p.effects().count("game655_time_warn.mp3"), 61)  # 60 down to 0
        self.assertEqual(result_buttons(after), ["btn_main.png", "btn_retry.png"])
        self.assertEqual(p.effects()[-1], "game655_game_fail.mp3")

    def test_the_door_in_the_last_second_loses_to_the_clock(self):
        # The key takes 23 s of answers after the 1.2 s settle; the walk to the door starts at
        # 599 s and reaches it before the tick at 600 s, which sees the time out first.
        with FixturePackage({3: flat(boxes=TEN_BOXES, door=(28, 3))}) as pkg:
            p = play(3, answer_all(3, 10) + f"wait 574.8\ndown {RIGHT}\nwait 1.5\nup {RIGHT}\ndump\n",
                     package=pkg)
        win_t = p.of("effect", file="game655_ef_win.mp3")[0]["t"] - p.start_t
        self.assertGreater(win_t, 599)
        self.assertLess(win_t, 600)
        self.assertIn("game655_game_fail.mp3", p.effects())
        self.assertNotIn("game655_game_success.mp3", p.effects())
        self.assertEqual(p.stores(), [])
        self.assertEqual(time_label(p.dump()), "0")

    def test_result_buttons_and_back_key(self):
        with FixturePackage({6: tmx({})}) as pkg:
            cases = [
                ("tap-picture btn_retry.png", (PLAY, "split-columns", 1.0), "game655_buttonclick.mp3"),
                ("tap-picture btn_main.png", (MAP, "fade-down", 1.0), "ef_btn.mp3"),
                ("key back", (MAP, "fade-down", 1.0), "ef_btn.mp3"),
            ]
            for action, change, sound in cases:
                with self.subTest(action=action):
                    p = play(6, f"wait 2\n{action}\nwait 1.5\ndump\n", package=pkg, settle=0.05)
                    self.assertEqual(p.scene_changes()[0], change)
                    effects = p.effects()
                    self.assertEqual(effects[effects.index("game655_game_fail.mp3") + 1], sound)
            # Back to the map on the played level's screen: level 6 is the second screen.
            icons = [n for n in p.dump() if n.get("tag") == 6 and n.get("picture") == "game655_gate_open.png"]
            self.assertAlmostEqual(icons[0]["pos"][0], WINDOW_W * 1.75 - WINDOW_W, places=2)

    def test_back_button_during_play(self):
        p = play(2, "tap-picture btn_fallback.png\nwait 0.1\n")
        self.assertEqual(p.scene_changes(), [(MAP, "fade-down", 1.0)])


if __name__ == "__main__":
    unittest.main()
