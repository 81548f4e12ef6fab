#!/usr/bin/env python3
"""Builds content/game658_items.tsv (the picture-quiz items) from the hand-made pick list
and the emojibase-data package.

    make_game658_items.py RAW_DIR [OUT_TSV]

RAW_DIR holds the unpacked npm package "emojibase-data" (RAW_DIR/emojibase-data/zh/data.json).
The pick list (curation/game658_pick.txt) names each item's group, emoji and Chinese text;
this script checks every hexcode against emojibase, keeps the best-known items of each group
(the list is ordered that way) so that exactly ITEM_COUNT remain, and interleaves the groups
so that consecutive levels show different kinds of things.
"""
import json
import os
import sys

ITEM_COUNT = 336
MIN_GROUP = 5
HERE = os.path.dirname(os.path.abspath(__file__))


def read_picks(path):
    groups = []  # [(group, [(hexcode, text)])]
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("## "):
                groups.append((line[3:].strip(), []))
            elif line and not line.startswith("#"):
                hexcode, text = line.split(" ", 1)
                groups[-1][1].append((hexcode, text.strip()))
    return groups


def trim_to_count(groups, total):
    """Largest per-group cap whose sum stays within total, then one more item for the
    earliest groups that still have some, until the sum is exactly total."""
    cap = max(len(items) for _, items in groups)
    while sum(min(len(items), cap) for _, items in groups) > total:
        cap -= 1
    counts = [min(len(items), cap) for _, items in groups]
    for i, (_, items) in enumerate(groups):
        if sum(counts) == total:
            break
        if len(items) > counts[i]:
            counts[i] += 1
    if sum(counts) != total:
        sys.exit("pick list too short for %d items" % total)
    return [(name, items[:n]) for (name, items), n in zip(groups, counts)]


def interleave(groups):
    order = []
    depth = 0
    while len(order) < sum(len(items) for _, items in groups):
        for name, items in groups:
            if depth < len(items):
                order.append((name,) + items[depth])
        depth += 1
    return order


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    raw = sys.argv[1]
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "..", "..", "content", "game658_items.tsv")
    data = json.load(open(os.path.join(raw, "emojibase-data", "zh", "data.json"), encoding="utf-8"))
    by_hex = {e["hexcode"]: e for e in data}
    groups = read_picks(os.path.join(HERE, "curation", "game658_pick.txt"))
    faults = []
    for name, items in groups:
        if len(items) < MIN_GROUP:
            faults.append("group %s has %d items" % (name, len(items)))
        for hexcode, _ in items:
            if hexcode not in by_hex:
                faults.append("unknown hexcode %s" % hexcode)
    texts = [t for _, items in groups for _, t in items]
    faults += ["text %s used twice" % t for t in sorted(set(texts)) if texts.count(t) > 1]
    if faults:
        sys.exit("\n".join(faults))
    rows = interleave(trim_to_count(groups, ITEM_COUNT))
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("id\ttext\tgroup\thexcode\temoji\n")
        for n, (group, hexcode, text) in enumerate(rows, 1):
            f.write("%d\t%s\t%s\t%s\t%s\n" % (n, text, group, hexcode, by_hex[hexcode]["emoji"]))
    print("%d items in %d groups -> %s" % (len(rows), len(groups), out))


if __name__ == "__main__":
    main()
