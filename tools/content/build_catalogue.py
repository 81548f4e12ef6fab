#!/usr/bin/env python3
"""Writes the game's catalogue "strings.plist" from the committed content tables.

    build_catalogue.py CONTENT_DIR OUT_PLIST

Reads shell_texts.tsv, game655_questions.tsv, game656_levels.tsv, game657_idioms.tsv and
game658_items.tsv (UTF-8, tab-separated, a header line first; "\\n" in a cell is a line break).
Only the shape of each table is checked here; the content rules are pellorin-lint's job.
The output is written to a temporary file and renamed, so a failed run never leaves a
half-written catalogue behind.
"""
import os
import plistlib
import sys


def read_table(content_dir, name, columns):
    path = os.path.join(content_dir, name)
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    header = lines[0].split("\t")
    if header[:len(columns)] != columns:
        sys.exit("%s: header is %s, expected %s" % (path, header, columns))
    rows = []
    for number, line in enumerate(lines[1:], 2):
        if not line:
            continue
        cells = line.split("\t")
        if len(cells) < len(columns):
            sys.exit("%s:%d: %d cells, expected %d" % (path, number, len(cells), len(columns)))
        rows.append(dict(zip(columns, (c.replace("\\n", "\n") for c in cells))))
    return rows


def build(content_dir):
    catalogue = {}
    for row in read_table(content_dir, "shell_texts.tsv", ["key", "text"]):
        catalogue[row["key"]] = row["text"]
    for row in read_table(content_dir, "game655_questions.tsv",
                          ["id", "level", "ask", "A", "B", "C", "D", "right"]):
        n = int(row["id"])
        catalogue["game655_ask_%d" % n] = row["ask"]
        for letter in "ABCD":
            catalogue["game655_answer%s_%d" % (letter, n)] = row[letter]
        catalogue["game655_right_%d" % n] = int(row["right"])
    for row in read_table(content_dir, "game656_levels.tsv",
                          ["level", "question", "answer", "candidates"]):
        level = int(row["level"])
        catalogue["game656_q_%d" % level] = row["question"]
        catalogue["game656_an_%d" % level] = len(row["answer"])
        for i, c in enumerate(row["answer"], 1):
            catalogue["game656_af_%d_%d" % (level, i)] = c
        catalogue["game656_sn_%d" % level] = len(row["candidates"])
        for i, c in enumerate(row["candidates"], 1):
            catalogue["game656_sf_%d_%d" % (level, i)] = c
    font_id = 0
    for row in read_table(content_dir, "game657_idioms.tsv", ["level", "idiom"]):
        for c in row["idiom"]:
            font_id += 1
            catalogue["game657_font_%d" % font_id] = c
    for row in read_table(content_dir, "game658_items.tsv", ["id", "text", "group", "hexcode", "emoji"]):
        catalogue["game658_obj_%d" % int(row["id"])] = row["text"] + "|" + row["group"]
    return catalogue


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    catalogue = build(sys.argv[1])
    out = sys.argv[2]
    tmp = out + ".tmp"
    with open(tmp, "wb") as f:
        plistlib.dump(catalogue, f, fmt=plistlib.FMT_XML, sort_keys=True)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
