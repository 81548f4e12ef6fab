#!/usr/bin/env python3
"""Tests of the platform levels' generator and playability checker.

    test_maps.py REPO_ROOT [unittest arguments]
"""
import os
import re
import sys
import tempfile
import unittest

REPO = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(REPO, "tools", "content", "maps"))

import check_maps  # noqa: E402
import make_maps  # noqa: E402

# A plain level: flat ground with a two-column pit, twenty boxes touched by walking.
BASE = """
level 1
ground 0-30:3 33-79:3
box 8-29:4/3 38-71:4/3
door 75
"""


def level_text(text):
    """TMX text of the single level described by `text`."""
    return make_maps.tmx_text(make_maps.build_layers(make_maps.parse_levels(text)[1]))


def check(tmx):
    return check_maps.check_text(tmx, "fixture")


class CommittedMaps(unittest.TestCase):
    def test_generator_reproduces_the_committed_maps(self):
        with open(os.path.join(REPO, "tools", "content", "maps", "levels.txt"),
                  encoding="utf-8") as f:
            levels = f.read()
        with tempfile.TemporaryDirectory() as out:
            make_maps.write_maps(out, levels)
            for n in range(1, 16):
                name = make_maps.map_file_name(n)
                with open(os.path.join(out, name), encoding="utf-8") as f:
                    fresh = f.read()
                with open(os.path.join(REPO, "content", "maps", name), encoding="utf-8") as f:
                    committed = f.read()
                self.assertEqual(fresh, committed,
                                 "%s is stale: run tools/content/maps/make_maps.py" % name)


class GeneratorRejects(unittest.TestCase):
    CASES = [
        ("nineteen boxes", BASE.replace("38-71:4/3", "38-68:4/3"), "has 19 question boxes"),
        ("door over a pit", BASE.replace("door 75", "door 31"), "door needs flat ground"),
        ("box inside ground", BASE.replace("8-29:4/3", "8-26:4/3 27:2"), "overlaps ground"),
        ("tree in a pit", BASE + "tree 32\n", "stands in a pit"),
        ("scenery inside ground", BASE + "bush 10:1\n", "hidden by ground"),
        ("unknown word", BASE + "lava 3\n", "unknown word"),
        ("column off the map", BASE + "plank 78-81:6\n", "outside the map"),
    ]

    def test_bad_descriptions(self):
        for name, text, message in self.CASES:
            with self.subTest(name):
                with self.assertRaises(make_maps.LevelError) as caught:
                    level_text(text)
                self.assertIn(message, str(caught.exception))

    def test_missing_levels(self):
        with tempfile.TemporaryDirectory() as out, self.assertRaises(make_maps.LevelError) as e:
            make_maps.write_maps(out, BASE)
        self.assertIn("levels missing", str(e.exception))


class GeneratedFile(unittest.TestCase):
    def test_layout_the_game_reads(self):
        tmx = level_text(BASE)
        self.assertIn('<tileset firstgid="1" name="game655_tiles" tilewidth="40" tileheight="40" '
                      'tilecount="32" columns="8">', tmx)
        self.assertEqual(re.findall(r'<(?:layer|objectgroup) id="\d" name="(\w+)"', tmx),
                         ["scenery", "roads", "eats", "objs"])
        # The door stands on the ground of height 3: its top is 5 tiles above the bottom.
        self.assertIn('name="door" x="3000" y="1400" width="80" height="80"', tmx)
        roads = tmx.split('name="roads"')[1].split("</data>")[0]
        rows = [r.rstrip(",").split(",") for r in roads.split('encoding="csv">\n')[1].split("\n")
                if r.strip()]
        self.assertEqual(len(rows), 40)
        self.assertEqual(rows[37][10], "1")      # grass on top of the ground (row 0 = top)
        self.assertEqual(rows[39][31], "0")      # the pit goes down to the bottom row
        self.assertEqual(rows[37][30], "3")      # the grass ends at the pit's edge

    def test_same_description_same_bytes(self):
        self.assertEqual(level_text(BASE), level_text(BASE))


class CheckerOnFixtures(unittest.TestCase):
    def test_plain_level_passes_with_figures(self):
        report = check(level_text(BASE))
        self.assertEqual(report.errors, [])
        self.assertEqual((report.reachable_boxes, report.safe_boxes), (20, 20))
        self.assertTrue(report.pit and report.door_reachable)
        # 3000 points of walking at 140 points a second, plus one jump over the pit.
        self.assertGreater(report.route_seconds, 19)
        self.assertLess(report.route_seconds, 23)
        self.assertGreaterEqual(report.tour_seconds, report.route_seconds)

    def test_faults_in_the_level(self):
        cases = [
            ("box out of reach", BASE.replace("38-71:4/3", "38-68:4/3 71:9"),
             "question box at column 71 row 30 cannot be reached"),
            ("box only over the pit", BASE.replace("8-29:4/3", "8-26:4/3 32:6"),
             "question box at column 32 row 33 can only be taken by losing the level"),
            ("hero starts in the ground", BASE.replace("0-30:3", "0-30:4"),
             "the hero starts inside ground"),
            ("no pit", BASE.replace("0-30:3 33-79:3", "0-79:3"), "no pit"),
            ("no walls", BASE + "walls off\n", "leave the map sideways"),
            ("door on a high ledge", BASE.replace("33-79:3", "33-72:3 73-79:7"),
             "the door cannot be reached"),
        ]
        for name, text, message in cases:
            with self.subTest(name):
                errors = check(level_text(text)).errors
                self.assertTrue(any(message in e for e in errors), errors)

    def test_faults_in_the_file(self):
        base = level_text(BASE)
        first_box = base.index(",9,")
        cases = [
            ("door object off the drawn door", base.replace('x="3000"', 'x="3040"'),
             "not over the drawn door"),
            ("a question tile missing", base[:first_box] + ",0," + base[first_box + 3:],
             "19 question tiles"),
            ("layers out of order", base.replace('name="scenery"', 'name="tmp"')
             .replace('name="roads"', 'name="scenery"').replace('name="tmp"', 'name="roads"'),
             "layers are"),
            ("not CSV", base.replace('encoding="csv"', 'encoding="base64"', 1), "not CSV"),
            ("other tile size", base.replace('tilewidth="40" tileheight="40" infinite',
                                             'tilewidth="32" tileheight="40" infinite'),
             "map tilewidth is 32"),
            ("not XML", base[:200], "not valid XML"),
        ]
        for name, tmx, message in cases:
            with self.subTest(name):
                errors = check(tmx).errors
                self.assertTrue(any(message in e for e in errors), errors)

    def test_jump_reach_matches_the_physics(self):
        # A jump at 9 m/s under 10 m/s^2 flies about 6 m at 3.5 m/s: a pit of five tiles
        # (5 m) is crossed, one of seven (7 m) is not.
        for width, crossable in ((5, True), (7, False)):
            with self.subTest(width=width):
                text = BASE.replace("33-79:3", "%d-79:3" % (31 + width))
                report = check(level_text(text))
                self.assertEqual(report.door_reachable, crossable, report.errors)


class FlightIntegration(unittest.TestCase):
    def test_jump_matches_box2d(self):
        # Box2D 2.4 with the game's world (gravity 10, steps of 0.0333 s, 8 / 3 iterations, the
        # hero's circle of 0.73125 m, its speed set to 3.5 m/s after every step) lands a
        # 9 m/s jump from flat ground after 54 steps, 251.7 points further on.
        m = check_maps.parse_tmx(level_text(BASE), [])
        world = check_maps.World(m)
        surfaces = check_maps.find_surfaces(world)
        by_top = {}
        for s in surfaces:
            by_top.setdefault(s.top, []).append(s)
        ground = next(s for s in surfaces if s.x0 <= 400 <= s.x1)
        flight = check_maps.fly(world, by_top, 400.0, ground.y, check_maps.WALK_SPEED,
                                check_maps.JUMP_SPEED, None)
        self.assertEqual(flight.kind, check_maps.Flight.LANDED)
        self.assertIs(flight.surface, ground)
        self.assertEqual(flight.steps, 54)
        self.assertAlmostEqual(flight.x - 400.0, 251.7, delta=0.5)


class CheckerCommandLine(unittest.TestCase):
    def test_unreadable_file_fails(self):
        self.assertEqual(check_maps.main(["check_maps.py", os.path.join(REPO, "no-such.tmx")]), 1)


if __name__ == "__main__":
    unittest.main()
