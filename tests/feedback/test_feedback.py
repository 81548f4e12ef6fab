"""The feedback scene end to end through the headless driver. Every run posts to a real HTTP server
on 127.0.0.1 (an ephemeral port, handed to the game with --web-host), which records what arrives."""

import http.server
import socket
import threading
import unittest

from harness import nodes_showing, run

PREFIX = "packge=com.brenvik.pellorinvasko&comment="
MENU = "store appUseTime_new 5\nwait 0.1\n"
TO_FORM = MENU + "tap-picture comment_showbtn.png\nwait 1.1\n"
FOCUS = "tap 50% 40%\n"  # the edit box
COMMIT = "tap-picture comment_btn_commit.png\n"
CANCEL = "tap-picture comment_btn_cancel.png\n"
BACK_SPRITE = "tap-picture btn_fallback4.png\n"
DIALOG_BACK = "tap-picture comment_btn_back.png\n"
CHAR = "\u5b57"  # three bytes in UTF-8


class Recorder(http.server.BaseHTTPRequestHandler):
    received = []

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        Recorder.received.append((self.command, self.path, body))
        self.send_response(200)
        self.end_headers()
        self.wfile.write(b"ok")

    def log_message(self, *args):
        pass


class FeedbackTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Recorder)
        cls.host = f"http://127.0.0.1:{cls.server.server_address[1]}"
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()

    def setUp(self):
        Recorder.received = []

    def play(self, script, host=None, **kw):
        return run(script, args=("--web-host", host or self.host), **kw)

    def assertSent(self, bodies):
        self.assertEqual(Recorder.received, [("POST", "/app/addComment.php", b) for b in bodies])


class Entry(FeedbackTest):
    def test_the_menu_button_fades_in_a_silent_form_with_commit_off(self):
        trace = self.play(TO_FORM + COMMIT + "dump\n")
        self.assertEqual(trace.scene_changes()[-1], ("CommentSence", "fade", 1.0))
        enter_t = trace.of("scene", to="CommentSence")[0]["t"]
        self.assertEqual([e["op"] for e in trace.of("music") if e["t"] >= enter_t], ["stop"])
        # Commit is disabled until there is text: the tap neither clicks nor sends.
        self.assertEqual(trace.effects(), ["ef_btn.mp3"])
        self.assertFalse(trace.of("http"))
        self.assertSent([])
        nodes = trace.last_dump()
        self.assertEqual([n["visible"] for n in nodes_showing(nodes, picture="comment_dialog_bg.png")], [False])
        self.assertEqual(len([n for n in nodes if n["kind"] == "editbox"]), 1)


class Sending(FeedbackTest):
    def test_the_server_receives_the_exact_form_body(self):
        cases = [  # (typed, encoded)
            ("a&b=c", "a%26b%3Dc"),
            ("hello world", "hello+world"),
            ("Az09*-._~+%", "Az09*-._%7E%2B%25"),
            (CHAR + "?", "%E5%AD%97%3F"),
        ]
        for typed, encoded in cases:
            with self.subTest(typed=typed):
                Recorder.received = []
                trace = self.play(TO_FORM + FOCUS + f"type {typed}\n" + COMMIT + "dump\n")
                body = PREFIX + encoded
                self.assertSent([body.encode()])
                self.assertEqual([(e["method"], e["url"], e["body"]) for e in trace.of("http")],
                                 [("POST", self.host + "/app/addComment.php", body)])
                nodes = trace.last_dump()
                self.assertEqual([n["visible"] for n in nodes_showing(nodes, picture="comment_dialog_bg.png")],
                                 [True])

    def test_five_hundred_characters_go_and_the_next_are_refused(self):
        self.play(TO_FORM + FOCUS + f"type {CHAR * 499}\ntype {CHAR}\ntype xy\n" + COMMIT)
        self.assertSent([(PREFIX + "%E5%AD%97" * 500).encode()])

    def test_a_refused_connection_still_shows_the_dialog(self):
        with socket.socket() as s:  # a port that was free a moment ago, with nobody listening
            s.bind(("127.0.0.1", 0))
            closed = f"http://127.0.0.1:{s.getsockname()[1]}"
        trace = self.play(TO_FORM + FOCUS + "type x\n" + COMMIT + "dump\n" + DIALOG_BACK + "wait 1.1\n", host=closed)
        self.assertEqual(len(trace.of("http")), 1)
        self.assertEqual([n["visible"] for n in nodes_showing(trace.last_dump(), picture="comment_dialog_bg.png")],
                         [True])
        self.assertEqual(trace.scene_changes()[-1], ("MenuSence", "fade", 1.0))


class Leaving(FeedbackTest):
    def test_before_commit_cancel_back_sprite_and_back_key_lead_to_the_menu(self):
        for name, how in (("cancel", CANCEL), ("back sprite", BACK_SPRITE), ("back key", "key back\n")):
            with self.subTest(name):
                trace = self.play(TO_FORM + FOCUS + "type draft\n" + how + "wait 1.1\n")
                self.assertEqual(trace.scene_changes()[-1], ("MenuSence", "fade", 1.0))
                self.assertEqual(trace.effects(), ["ef_btn.mp3"] * 2)
                self.assertFalse(trace.of("http"))
        self.assertSent([])

    def test_after_commit_only_the_dialog_button_and_the_back_key_leave(self):
        for name, how in (("dialog button", DIALOG_BACK), ("back key", "key back\n")):
            with self.subTest(name):
                Recorder.received = []
                locked = COMMIT + CANCEL + BACK_SPRITE + "wait 1.1\n" + FOCUS + "type more\n"
                trace = self.play(TO_FORM + FOCUS + "type once\n" + COMMIT + locked + how + "wait 1.1\n",
                                  check=False)
                # The form is locked: no second request, the box takes no focus, nothing leaves.
                self.assertIn("no text field has focus", trace.stderr)
                self.assertSent([(PREFIX + "once").encode()])
                self.assertEqual(trace.scenes(), ["LoadingSence", "MenuSence", "CommentSence", "MenuSence"])
                self.assertEqual(trace.scene_changes()[-1], ("MenuSence", "fade", 1.0))
                self.assertEqual(trace.effects(), ["ef_btn.mp3"] * 3)  # menu button, commit, leaving


class Sound(FeedbackTest):
    def test_with_sound_off_the_scene_is_silent(self):
        trace = self.play(MENU + "tap 6% 90%\ntap-picture comment_showbtn.png\nwait 1.1\n" + FOCUS + "type x\n"
                          + COMMIT + DIALOG_BACK + "wait 1.1\n")
        self.assertFalse(trace.effects())
        off_t = trace.of("music", op="stop")[0]["t"]
        self.assertFalse([e for e in trace.of("music", op="play") if e["t"] >= off_t])
        self.assertEqual(trace.scenes()[-2:], ["CommentSence", "MenuSence"])
        self.assertSent([(PREFIX + "x").encode()])


if __name__ == "__main__":
    unittest.main()
