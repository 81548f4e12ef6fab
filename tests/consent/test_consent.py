"""The privacy-policy and user-agreement dialogs of the main menu, end to end through the
headless driver: when they show, what each touch does, what the host and the store receive."""

import unittest

from harness import TempDataDir, nodes_showing, run

FRESH = "wait 0.1\n"                              # first menu after install: the dialog shows
CONSENTED = "store appUseTime_new 5\nwait 0.1\n"  # a later menu: no dialog
AGREE = "tap-picture yszc_btn_ok.png\n"
DECLINE = "tap-picture yszc_btn_cancel.png\n"
AGREE_AGAIN = "tap-picture yszc_btn_second_ok.png\n"
QUIT = "tap-picture yszc_btn_second_exit.png\n"
POLICY_LINK = "tap 45% 28%\n"
AGREEMENT_LINK = "tap 61% 28%\n"
POLICY_PATH = "/html/yszc/yszc_pellorin.html"
AGREEMENT_PATH = "/html/yhxy/yhxy_pellorin.html"
DEFAULT_HOST = "https://www.brenvik.com"

FIRST = {"yszc_btn_ok.png", "yszc_btn_cancel.png"}
SECOND = {"yszc_btn_second_ok.png", "yszc_btn_second_exit.png"}


def answers(trace):
    return [(e["call"], e["value"]) for e in trace.of("host")]


def showing(nodes):
    """The dialog buttons visible in a dump, and whether every dialog node agrees with them."""
    dialog = [n for n in nodes if n["z"] == 5]
    visible = {n.get("picture") for n in dialog if n["visible"]}
    return visible & (FIRST | SECOND), len([n for n in dialog if n["visible"]])


class WhenTheDialogShows(unittest.TestCase):
    def test_fresh_install_shows_the_first_dialog_once(self):
        # Agree, go to the chooser and back: the menu built again counts 2 and shows nothing.
        with TempDataDir() as data:
            trace = run(FRESH + "dump\n" + AGREE + "tap 50% 22%\nwait 1.1\nkey back\nwait 1.1\ndump\n",
                        data_dir=data)
        first, again = (d["nodes"] for d in trace.dumps)
        self.assertEqual(showing(first), (FIRST, 10))
        self.assertEqual(showing(again), (set(), 0))
        self.assertEqual(trace.scenes(), ["LoadingSence", "MenuSence", "GateSence", "MenuSence"])
        self.assertEqual([v for k, v in trace.stores() if k == "appUseTime_new"], [1, 2])

    def test_a_menu_built_before_shows_no_dialog(self):
        trace = run(CONSENTED + "dump\n")
        self.assertEqual(showing(trace.last_dump()), (set(), 0))
        self.assertEqual(trace.stores(), [("appUseTime_new", 6)])


class Layout(unittest.TestCase):
    def test_dialog_nodes_in_drawing_order_with_their_places_and_scales(self):
        # The buttons draw over the texts; a window off the design size tells x from y.
        first = [  # (picture, or None for a text; x %, y %; design scale x, y)
            ("yszc_blackbg.png", 50, 50, 1, 1), ("yszc_bg.png", 51, 42, 0.46, 0.7),
            (None, 50, 69, 0.5, 0.5), (None, 50, 33, 0.5, 0.5), (None, 34, 28, 0.5, 0.5),
            (None, 45, 28, 0.5, 0.5), (None, 53, 28, 0.5, 0.5), (None, 61, 28, 0.5, 0.5),
            ("yszc_btn_cancel.png", 37, 11, 0.5, 0.5), ("yszc_btn_ok.png", 63, 11, 0.5, 0.5),
        ]
        second = [
            ("yszc_blackbg.png", 50, 50, 1, 1), ("yszc_bg.png", 51, 39, 0.46, 0.4),
            (None, 50, 53, 0.5, 0.5), (None, 50, 35, 0.5, 0.5),
            ("yszc_btn_second_exit.png", 37, 25, 0.5, 0.5), ("yszc_btn_second_ok.png", 63, 25, 0.5, 0.5),
        ]
        w, h = 1200, 600
        trace = run(FRESH + "dump\n", window=f"{w}x{h}")
        dialog = [n for n in trace.last_dump() if n["z"] == 5]
        self.assertEqual(len(dialog), len(first) + len(second))
        for node, (picture, px, py, sx, sy) in zip(dialog, first + second):
            with self.subTest(picture=picture, at=(px, py)):
                self.assertEqual(node["kind"], "label" if picture is None else "sprite")
                self.assertEqual(node.get("picture"), picture)
                self.assertAlmostEqual(node["pos"][0], w / 100 * px, places=2)
                self.assertAlmostEqual(node["pos"][1], h / 100 * py, places=2)
                self.assertAlmostEqual(node["scale"][0], w / 800 * sx, places=4)
                self.assertAlmostEqual(node["scale"][1], h / 480 * sy, places=4)


class Answers(unittest.TestCase):
    def test_each_way_through_the_dialogs(self):
        cases = [  # (name, touches, host answers, after: buttons still showing)
            ("agree", AGREE, [True], set()),
            ("decline", DECLINE, [], SECOND),
            ("decline then agree", DECLINE + AGREE_AGAIN, [True], set()),
        ]
        for name, touches, sent, left in cases:
            with self.subTest(name):
                trace = run(FRESH + touches + "dump\nwait 1\n")
                self.assertEqual(answers(trace), [("isUserAgreeYszc", v) for v in sent])
                self.assertEqual(showing(trace.last_dump())[0], left)
                # Every touch on a dialog button clicks; the app goes on.
                self.assertEqual(trace.effects(), ["ef_btn.mp3"] * touches.count("\n"))
                self.assertFalse(trace.of("end"))

    def test_decline_twice_reports_false_resets_the_counter_and_quits_later(self):
        with TempDataDir() as data:
            trace = run(FRESH + DECLINE + QUIT + "wait 1\n", data_dir=data)
            quit_t = trace.of("host")[0]["t"]
            self.assertEqual(answers(trace), [("isUserAgreeYszc", False)])
            self.assertEqual(trace.stores()[-1], ("appUseTime_new", 0))
            ends = trace.of("end")
            self.assertEqual(len(ends), 1)
            self.assertAlmostEqual(ends[0]["t"] - quit_t, 0.2, delta=0.03)
            # The next launch asks again, and counts from 1.
            again = run(FRESH + "dump\n", data_dir=data)
        self.assertEqual(showing(again.last_dump())[0], FIRST)
        self.assertEqual(again.stores(), [("appUseTime_new", 1)])

    def test_after_the_final_decline_no_touch_acts_before_the_app_ends(self):
        # The start button under the hidden dialog must not carry the menu away from its exit.
        trace = run(FRESH + DECLINE + QUIT + "tap 50% 22%\ntap 95% 50%\nwait 1\n")
        self.assertEqual(trace.scenes(), ["LoadingSence", "MenuSence"])
        self.assertEqual(len(trace.of("end")), 1)
        self.assertEqual(trace.effects(), ["ef_btn.mp3"] * 2)

    def test_consent_buttons_reopen_the_first_dialog_without_counting(self):
        trace = run(CONSENTED + "tap-picture yszc_showbtn1.png\ndump\n" + AGREE
                    + "tap-picture yszc_showbtn2.png\ndump\n" + DECLINE + AGREE_AGAIN + "dump\n")
        reopened1, reopened2, closed = (d["nodes"] for d in trace.dumps)
        self.assertEqual(showing(reopened1), (FIRST, 10))
        self.assertEqual(showing(reopened2), (FIRST, 10))
        self.assertEqual(showing(closed), (set(), 0))
        self.assertEqual(answers(trace), [("isUserAgreeYszc", True)] * 2)
        self.assertEqual(trace.stores(), [("appUseTime_new", 6)])

    def test_the_first_dialogs_buttons_are_hidden_and_dead_while_the_second_shows(self):
        # Where the first dialog's agree and decline buttons were.
        trace = run(FRESH + DECLINE + "tap 63% 11%\ntap 37% 11%\ndump\n")
        self.assertFalse(trace.of("host"))
        self.assertEqual(trace.effects(), ["ef_btn.mp3"])
        self.assertEqual(showing(trace.last_dump()), (SECOND, 6))


class Links(unittest.TestCase):
    def test_links_open_the_pages_on_the_configured_host_and_keep_the_dialog(self):
        cases = [  # (--web-host, base address used)
            (None, DEFAULT_HOST),
            ("http://127.0.0.1:8080", "http://127.0.0.1:8080"),
            ("https://pages.example.org/pellorin/", "https://pages.example.org/pellorin"),
            # Refused addresses fall back to the built-in host.
            ("ftp://example.org", DEFAULT_HOST),
            ("https://user:secret@example.org", DEFAULT_HOST),
            ("javascript:alert(1)", DEFAULT_HOST),
        ]
        for host, base in cases:
            with self.subTest(host=host):
                args = () if host is None else ("--web-host", host)
                trace = run(FRESH + POLICY_LINK + AGREEMENT_LINK + "dump\n", args=args)
                self.assertEqual([e["url"] for e in trace.of("open-url")],
                                 [base + POLICY_PATH, base + AGREEMENT_PATH])
                self.assertEqual(showing(trace.last_dump())[0], FIRST)
                self.assertEqual(trace.effects(), ["ef_btn.mp3"] * 2)
                self.assertFalse(trace.of("host"))

class MenuUnderTheDialog(unittest.TestCase):
    def test_menu_buttons_do_not_react_but_the_back_key_quits_at_once(self):
        for dialog, opening in (("first", ""), ("second", DECLINE)):
            with self.subTest(dialog=dialog):
                taps = "".join(f"tap {x}% {y}%\n" for x, y in ((6, 90), (94, 90), (95, 50), (5, 50), (50, 22)))
                trace = run(FRESH + opening + taps + "wait 1.1\ndump\nkey back\nwait 1\n")
                self.assertEqual(trace.scenes(), ["LoadingSence", "MenuSence"])
                self.assertFalse(trace.of("music", op="stop"), "the sound switch reacted")
                self.assertEqual(len(nodes_showing(trace.last_dump(), picture="btn_sound_open.png")), 1)
                self.assertEqual(trace.effects(), ["ef_btn.mp3"] * opening.count("\n"))
                dump_t = trace.dumps[-1]["t"]
                self.assertEqual([e["t"] for e in trace.of("end")], [dump_t])


class Sound(unittest.TestCase):
    def test_with_sound_off_the_dialogs_are_silent(self):
        trace = run(CONSENTED + "tap 6% 90%\ntap-picture yszc_showbtn1.png\n" + POLICY_LINK + DECLINE + QUIT
                    + "wait 1\n")
        self.assertFalse(trace.effects())
        self.assertEqual(answers(trace), [("isUserAgreeYszc", False)])
        self.assertEqual(len(trace.of("end")), 1)


if __name__ == "__main__":
    unittest.main()
