"""The catalogue generator: key names, index bases, value types and atomic output."""
import os
import plistlib
import subprocess
import sys
import tempfile
import unittest

GENERATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "content",
                         "build_catalogue.py")

TABLES = {
    "shell_texts.tsv": "key\ttext\nloading\t加载中…\nyszc_yyxy_content\t第一段\\n第二段\n",
    "game655_questions.tsv": "id\tlevel\task\tA\tB\tC\tD\tright\n1\t1\t问？\t甲\t乙\t丙\t丁\t3\n",
    "game656_levels.tsv": "level\tquestion\tanswer\tcandidates\n1\t地上＿＿\t白霜\t雪霜白\n",
    "game657_idioms.tsv": "level\tidiom\n1\t一心一意\n2\t五颜六色\n",
    "game658_items.tsv": "id\ttext\tgroup\thexcode\temoji\n1\t苹果\t水果\t1F34E\t🍎\n",
}


def run(content_dir, out):
    return subprocess.run([sys.executable, GENERATOR, content_dir, out], capture_output=True, text=True)


class BuildCatalogueTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        for name, text in TABLES.items():
            with open(os.path.join(self.dir.name, name), "w", encoding="utf-8") as f:
                f.write(text)
        self.out = os.path.join(self.dir.name, "strings.plist")

    def tearDown(self):
        self.dir.cleanup()

    def test_keys_types_and_index_bases(self):
        self.assertEqual(run(self.dir.name, self.out).returncode, 0)
        with open(self.out, "rb") as f:
            c = plistlib.load(f)
        self.assertEqual(c["yszc_yyxy_content"], "第一段\n第二段")
        self.assertEqual((c["game655_ask_1"], c["game655_answerC_1"], c["game655_right_1"]), ("问？", "丙", 3))
        self.assertIsInstance(c["game655_right_1"], int)
        self.assertEqual((c["game656_an_1"], c["game656_af_1_1"], c["game656_af_1_2"]), (2, "白", "霜"))
        self.assertEqual((c["game656_sn_1"], c["game656_sf_1_1"], c["game656_sf_1_3"]), (3, "雪", "白"))
        self.assertNotIn("game656_af_1_0", c)
        self.assertEqual("".join(c["game657_font_%d" % n] for n in range(1, 9)), "一心一意五颜六色")
        self.assertEqual(c["game658_obj_1"], "苹果|水果")

    def test_malformed_table_fails_and_keeps_the_old_catalogue(self):
        with open(self.out, "w") as f:
            f.write("old")
        with open(os.path.join(self.dir.name, "game655_questions.tsv"), "a", encoding="utf-8") as f:
            f.write("2\t1\t少了答案\n")
        result = run(self.dir.name, self.out)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("game655_questions.tsv:3", result.stderr)
        with open(self.out) as f:
            self.assertEqual(f.read(), "old")


if __name__ == "__main__":
    unittest.main()
