"""End-to-end runs of the headless driver on the real game: launch, trace, dump, store, quit."""

import subprocess
import unittest

from harness import DRIVER, PACKAGE, DriverError, TempDataDir, run


class DriverEndToEnd(unittest.TestCase):
    def test_launch_loads_then_shows_the_menu(self):
        trace = run("wait 0.5\ndump\n")
        first = trace.of("scene")[0]
        self.assertEqual((first["t"], first["to"], first["transition"]), (0.0, "LoadingSence", "none"))
        self.assertEqual([e["file"] for e in trace.of("preload")],
                         ["ef_btn.mp3", "ef_clock.mp3", "ef_gamebtn.mp3", "ef_wrong.mp3"])
        self.assertEqual(trace.scene_changes(), [("LoadingSence", "none", 0.0), ("MenuSence", "none", 0.0)])
        self.assertEqual(trace.of("music", op="play")[0]["file"], "bgmusic_menu.mp3")
        dump = trace.dumps[-1]
        self.assertEqual(dump["scene"], "MenuSence")
        for node in dump["nodes"]:
            for field in ("kind", "box", "pos", "scale", "rotation", "visible", "opacity", "z", "tag", "depth"):
                self.assertIn(field, node)
            self.assertEqual(len(node["box"]), 4)
        self.assertTrue(any(n.get("picture") == "menubg.png" for n in dump["nodes"]))

    def test_same_time_and_script_give_the_same_trace(self):
        script = "wait 2\ndump\n"
        self.assertEqual(run(script, time=1234).events, run(script, time=1234).events)

    def test_store_keeps_values_across_runs(self):
        with TempDataDir() as data:
            first = run("wait 0.5\n", data_dir=data)
            second = run("wait 0.5\n", data_dir=data)
        self.assertIn(("appUseTime_new", 1), first.stores())
        self.assertIn(("appUseTime_new", 2), second.stores())

    def test_leading_store_lines_apply_before_launch_and_are_not_traced(self):
        with TempDataDir() as data:
            trace = run("store appUseTime_new 41\nwait 0.5\n", data_dir=data)
        self.assertEqual(trace.stores(), [("appUseTime_new", 42)])

    def test_back_key_on_the_menu_ends_the_game(self):
        trace = run("wait 0.5\nkey back\nwait 1\ndump\n")
        self.assertEqual(trace.events[-1]["ev"], "end")
        self.assertEqual(trace.dumps, [])  # nothing runs after the end

    def test_bad_script_line_is_refused_before_anything_runs(self):
        proc = subprocess.run([DRIVER, "--script", "-"] + (["--package", PACKAGE] if PACKAGE else []),
                              input="wait 1\nfly 3\n", capture_output=True, text=True, timeout=60)
        self.assertEqual(proc.returncode, 2)
        self.assertIn("line 2", proc.stderr)
        self.assertEqual(proc.stdout, "")

    def test_tapping_a_picture_that_is_not_shown_fails_the_run(self):
        with self.assertRaises(DriverError) as ctx:
            run("wait 0.5\ntap-picture no_such_picture.png\n")
        self.assertIn("no_such_picture.png", str(ctx.exception))


if __name__ == "__main__":
    unittest.main()
