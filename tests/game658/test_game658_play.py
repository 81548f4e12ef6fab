"""The picture quiz played end to end: layout, answers and their coins, the paid aids, the result
panel with replay and next, and leaving before a coin arrives."""

import csv
import os
import unittest

from harness import TempDataDir
from game658_scenario import (PLAY, WINDOW_H, WINDOW_W, answer_pictures, coin_count, coin_label, label_near,
                              play, shown, wrong_ids)

ITEMS = os.path.join(os.path.dirname(__file__), "..", "..", "content", "game658_items.tsv")
COIN_DELAY = 1.5
FRAME = 0.025


def item_table():
    with open(ITEMS, encoding="utf-8") as f:
        return {int(r["id"]): r for r in csv.DictReader(f, delimiter="\t")}


def a_wrong_picture(level, finished=None):
    """A wrong item of the level as level_script builds it: the same script start and --time give
    the same seed, so a first run shows the order the second run will have."""
    return wrong_ids(play(level, "dump\n", finished=finished).dump(), level)[0]


def pic(item_id):
    return f"game658_pic{item_id}.png"


class Layout(unittest.TestCase):
    def test_level_shows_its_text_and_five_pictures_of_its_group(self):
        p = play(1, "dump\n")
        nodes = p.dump()
        row = answer_pictures(nodes)
        items = item_table()
        self.assertEqual(len(row), 5)
        self.assertIn(1, [i for i, _ in row])
        self.assertEqual(len({i for i, _ in row}), 5)
        self.assertEqual({items[i]["group"] for i, _ in row}, {items[1]["group"]})
        for slot, (item_id, node) in enumerate(row):
            self.assertEqual(node["tag"], item_id)
            self.assertAlmostEqual(node["pos"][0], WINDOW_W * (38 + 12 * slot) / 100, places=3)
            self.assertAlmostEqual(node["scale"][0], 0.47, places=3)
        self.assertEqual(label_near(nodes, WINDOW_W * 0.32, WINDOW_H / 1000 * 782), "1")
        self.assertEqual(coin_count(nodes), "300")
        self.assertEqual(label_near(nodes, WINDOW_W * 0.38, WINDOW_H * 0.5), items[1]["text"])
        self.assertEqual(p.of("music", op="play")[-1]["file"], "game658_bgmusic_game.mp3")


class Answers(unittest.TestCase):
    def test_right_answer_on_a_new_level_pays_one_coin_when_it_arrives(self):
        p = play(1, f"""
            tap-picture {pic(1)}
            wait 1.45
            dump
            wait 0.1
            dump
            wait 1.5
            dump
        """)
        t0 = p.of("effect", file="game658_answer_right.mp3")[0]["t"]
        self.assertEqual(coin_count(p.dump(0)), "300")
        self.assertEqual(coin_count(p.dump(1)), "301")
        stores = p.of("store")
        self.assertEqual([(e["key"], e["value"]) for e in stores],
                         [("finishGateId_game658", 1), ("money_game658", 301)])
        for e in stores:
            self.assertAlmostEqual(e["t"] - t0, COIN_DELAY, delta=FRAME + 1e-6)
        effects = p.effects()
        start = effects.index("game658_answer_right.mp3")
        self.assertEqual(effects[start - 1:start + 2], ["ef_btn.mp3", "game658_answer_right.mp3", "game658_money.mp3"])
        self.assertRegex(effects[start + 2], r"^game658_gate_success[1-4]\.mp3$")
        panel = p.dump(2)
        for picture in ("game658_result_success.png", "game658_btn_main.png", "game658_btn_retry.png",
                        "game658_btn_start.png"):
            self.assertEqual(len(shown(panel, picture)), 1, picture)
        mark = [n for n in panel if n.get("picture") == "game658_answer_right.png"]
        self.assertEqual([n["pos"] for n in mark], [[WINDOW_W * 0.5, WINDOW_H * 0.45]])
        self.assertGreater(mark[0]["actions"], 0)  # it blinks on
        chosen = [n for n in shown(panel, pic(1)) if abs(n["pos"][1] - WINDOW_H * 0.37) < 1]
        self.assertEqual(len(chosen), 1)

    def test_wrong_answer_with_three_coins_stores_zero_and_offers_no_next(self):
        wrong = a_wrong_picture(1)
        p = play(1, f"""
            tap-picture {pic(wrong)}
            wait 3
            dump
        """, money=3)
        self.assertEqual(p.stores(), [("money_game658", 0)])
        panel = p.dump()
        self.assertEqual(coin_count(panel), "0")
        self.assertEqual(len(shown(panel, "game658_result_fail.png")), 1)
        self.assertEqual(len(shown(panel, "game658_btn_retry.png")), 1)
        self.assertEqual(shown(panel, "game658_btn_start.png"), [])
        self.assertIn("game658_answer_wrong.mp3", p.effects())
        self.assertRegex(p.effects()[-1], r"^game658_gate_fail[1-3]\.mp3$")

    def test_finished_level_answers_for_free_but_aids_still_cost(self):
        wrong = a_wrong_picture(3, finished=5)
        p = play(3, f"""
            tap-picture game658_btn_delete.png
            wait 1.6
            tap-picture game658_btn_answer.png
            wait 1.6
            tap-picture {pic(wrong)}
            wait 3
            dump
        """, finished=5)
        self.assertEqual(p.stores(), [("money_game658", 298), ("money_game658", 288)])
        self.assertEqual(p.effects().count("game658_money.mp3"), 2)
        self.assertEqual(coin_count(p.dump()), "288")
        self.assertEqual(len(shown(p.dump(), "game658_result_fail.png")), 1)

    def test_a_balance_at_either_end_of_int_saturates(self):
        # A corrupt store is read as it is; the coin change must neither overflow nor wrap.
        wrong = a_wrong_picture(1)
        cases = [(2**31 - 1, 1, 2**31 - 1), (-2**31 + 1, wrong, 0)]
        for coins, picture, after in cases:
            with self.subTest(coins=coins):
                p = play(1, f"tap-picture {pic(picture)}\nwait 3\ndump\n", money=coins)
                self.assertEqual(p.stores()[-1], ("money_game658", after))
                self.assertEqual(coin_count(p.dump()), str(after))

    def test_last_level_shows_the_finish_panel_without_next(self):
        p = play(336, f"""
            tap-picture {pic(336)}
            wait 3
            dump
        """, finished=335)
        self.assertEqual(p.stores(), [("finishGateId_game658", 336), ("money_game658", 301)])
        panel = p.dump()
        self.assertEqual(len(shown(panel, "game658_result_finish.png")), 1)
        self.assertEqual(shown(panel, "game658_result_success.png"), [])
        self.assertEqual(len(shown(panel, "game658_btn_retry.png")), 1)
        self.assertEqual(shown(panel, "game658_btn_start.png"), [])


class Aids(unittest.TestCase):
    def test_four_deletes_leave_the_right_picture_and_a_fifth_is_free(self):
        p = play(1, """
            tap-picture game658_btn_delete.png
            wait 0.1
            tap-picture game658_btn_delete.png
            wait 0.1
            tap-picture game658_btn_delete.png
            wait 0.1
            tap-picture game658_btn_delete.png
            wait 0.1
            tap-picture game658_btn_delete.png
            wait 2
            dump
            tap 38% 15%
            tap 50% 15%
            tap 62% 15%
            tap 74% 15%
            tap 86% 15%
            wait 3
            dump
        """)
        # Deleted pictures cannot be chosen: of the five taps only the one on the right picture counts.
        self.assertEqual(len(shown(p.dump(), "game658_result_success.png")), 1)
        self.assertEqual(p.stores(), [("money_game658", v) for v in (298, 296, 294, 292)]
                         + [("finishGateId_game658", 1), ("money_game658", 293)])
        taps = [e["t"] for e in p.of("effect", file="ef_btn.mp3") if e["t"] > p.events[0]["t"]]
        self.assertEqual(len(taps), 5)  # four deletes and the answer
        for tap, store in zip(taps, p.of("store")[:4]):
            self.assertAlmostEqual(store["t"] - tap, COIN_DELAY, delta=FRAME + 1e-6)
        self.assertEqual(len(p.of("effect", file="ef_wrong.mp3")), 1)
        self.assertEqual([i for i, n in answer_pictures(p.dump(0)) if n["visible"]], [1])

    def test_hint_points_at_the_right_picture_once_and_hides_on_answer(self):
        p = play(1, f"""
            tap-picture game658_btn_answer.png
            wait 0.1
            tap-picture game658_btn_answer.png
            wait 2
            dump
            tap-picture {pic(1)}
            wait 0.1
            dump
            wait 2
        """)
        self.assertEqual(p.stores()[0], ("money_game658", 290))
        self.assertEqual(p.stores()[1:], [("finishGateId_game658", 1), ("money_game658", 291)])
        self.assertEqual(p.effects()[:2], ["ef_btn.mp3", "game658_wrong.mp3"])
        right = [n for i, n in answer_pictures(p.dump(0)) if i == 1][0]
        hands = [n for n in p.dump(0) if (n.get("picture") or "").startswith("game658_handanim_")]
        self.assertEqual(len(hands), 1)
        self.assertTrue(hands[0]["visible"])
        self.assertEqual(hands[0]["z"], 3)
        self.assertAlmostEqual(hands[0]["pos"][0], right["pos"][0] + 13, places=3)
        self.assertAlmostEqual(hands[0]["pos"][1], right["pos"][1] - 43, places=3)
        hands_after = [n for n in p.dump(1) if (n.get("picture") or "").startswith("game658_handanim_")]
        self.assertFalse(hands_after[0]["visible"])

    def test_coin_thresholds(self):
        # (coins, button, coins stored afterwards or None for the not-enough-coins feedback)
        cases = [
            (1, "game658_btn_delete.png", None),
            (2, "game658_btn_delete.png", 0),
            (9, "game658_btn_answer.png", None),
            (10, "game658_btn_answer.png", 0),
        ]
        for coins, button, after in cases:
            with self.subTest(coins=coins, button=button):
                p = play(1, f"""
                    tap-picture {button}
                    wait 0.1
                    dump
                    wait 2
                """, money=coins)
                if after is None:
                    self.assertEqual(p.stores(), [])
                    self.assertEqual(p.effects()[-1], "game658_wrong.mp3")
                    self.assertGreater(coin_label(p.dump())["actions"], 0)  # the count blinks
                else:
                    self.assertEqual(p.stores(), [("money_game658", after)])
                    self.assertEqual(p.effects()[-2:], ["ef_btn.mp3", "game658_money.mp3"])

    def test_after_answering_only_back_acts_and_returns_to_the_level_page(self):
        wrong = a_wrong_picture(22, finished=21)
        p = play(22, f"""
            tap-picture {pic(22)}
            wait 0.1
            tap-picture game658_btn_delete.png
            tap-picture game658_btn_answer.png
            tap-picture {pic(wrong)}
            wait 3
            tap-picture game658_btn_fallback.png
            wait 1.2
            dump
        """, finished=21)
        self.assertEqual(p.stores(), [("finishGateId_game658", 22), ("money_game658", 301)])
        self.assertEqual(p.effects().count("ef_btn.mp3"), 2)  # the answer and the back button
        self.assertEqual(p.effects().count("game658_wrong.mp3"), 0)
        self.assertEqual(p.trace.scene_changes()[-1], ("Game658GateSence", "fade-down", 1.0))
        back_at = p.of("scene")[-1]["t"]
        self.assertIn({"op": "play", "file": "game658_bgmusic_gate.mp3", "loop": True},
                      [{k: e[k] for k in ("op", "file", "loop")} for e in p.of("music", op="play") if e["t"] >= back_at])
        self.assertTrue([n for n in p.dump() if n["kind"] == "label" and n["text"] == "22" and n["visible"]])


class Leaving(unittest.TestCase):
    def test_back_key_before_the_coin_arrives_writes_nothing(self):
        p = play(1, f"""
            tap-picture {pic(1)}
            wait 1.0
            key back
            wait 2
        """)
        self.assertEqual(p.stores(), [])
        self.assertNotIn("game658_money.mp3", p.effects())
        self.assertEqual(p.trace.scene_changes()[-1], ("Game658GateSence", "fade-down", 1.0))

    def test_replay_keeps_the_level_and_next_goes_on(self):
        p = play(1, f"""
            tap-picture {pic(1)}
            wait 3
            tap-picture game658_btn_retry.png
            wait 1.2
            dump
            tap-picture {pic(1)}
            wait 3
            tap-picture game658_btn_start.png
            wait 1.2
            dump
        """)
        changes = [c for c in p.trace.scene_changes() if c[0] == PLAY]
        self.assertEqual(changes[1:], [(PLAY, "fade", 1.0), (PLAY, "roto-zoom", 1.0)])
        # The replayed level is finished now: its right answer pays and stores nothing.
        self.assertEqual(p.stores(), [("finishGateId_game658", 1), ("money_game658", 301)])
        bar_y = WINDOW_H / 1000 * 782
        self.assertEqual(label_near(p.dump(0), WINDOW_W * 0.32, bar_y), "1")
        self.assertEqual(coin_count(p.dump(0)), "301")
        self.assertEqual(label_near(p.dump(1), WINDOW_W * 0.32, bar_y), "2")
        self.assertEqual(label_near(p.dump(1), WINDOW_W * 0.38, WINDOW_H * 0.5), item_table()[2]["text"])
        stops = [i for i, e in enumerate(p.events) if e["ev"] == "effect-stop-all"]
        self.assertEqual(len(stops), 2)
        for i in stops:
            self.assertEqual(p.events[i + 1].get("file"), "ef_btn.mp3")

    def test_coins_and_progress_survive_a_restart(self):
        with TempDataDir() as data:
            play(1, f"tap-picture {pic(1)}\nwait 2\n", data_dir=data)
            p = play(2, "dump\n", data_dir=data)
        self.assertEqual(coin_count(p.dump()), "301")
        self.assertEqual(label_near(p.dump(), WINDOW_W * 0.32, WINDOW_H / 1000 * 782), "2")


class SoundOff(unittest.TestCase):
    def test_a_level_plays_silently_but_still_counts(self):
        p = play(1, f"""
            tap-picture game658_btn_delete.png
            tap-picture game658_btn_answer.png
            tap-picture {pic(1)}
            wait 3
            tap-picture game658_btn_retry.png
            wait 1.2
        """, sound=False)
        self.assertEqual(p.effects(), [])
        self.assertEqual(p.of("music"), [])
        self.assertEqual(p.of("effect-stop-all"), [])
        self.assertEqual(p.stores(), [("money_game658", 298), ("money_game658", 288),
                                      ("finishGateId_game658", 1), ("money_game658", 289)])
        self.assertEqual(p.trace.scene_changes()[-1], (PLAY, "fade", 1.0))


if __name__ == "__main__":
    unittest.main()
