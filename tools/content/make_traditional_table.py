#!/usr/bin/env python3
"""Writes tools/content/lint/traditional_table.inc: the characters that only traditional
Chinese uses, each with its simplified form, for pellorin-lint.

    make_traditional_table.py TSCHARACTERS_TXT

TSCHARACTERS_TXT is OpenCC's traditional-to-simplified character table as text, made from
Debian's libopencc-data with
    opencc_dict -i "$(dpkg -L libopencc-data | grep TSCharacters.ocd2)" -o TSCharacters.txt -f ocd2 -t text
A character whose own form is among its simplified forms (乾, 於, 藉 ...) is also simplified
Chinese and is left out.
"""
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lint", "traditional_table.inc")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    pairs = []
    for line in open(sys.argv[1], encoding="utf-8"):
        traditional, targets = line.rstrip("\n").split("\t")
        targets = targets.split(" ")
        if len(traditional) == 1 and traditional not in targets and len(targets[0]) == 1:
            pairs.append((ord(traditional), ord(targets[0])))
    pairs.sort()
    with open(OUT, "w", encoding="ascii", newline="\n") as f:
        f.write("// Made by tools/content/make_traditional_table.py from OpenCC's TSCharacters table\n")
        f.write("// (OpenCC, Apache License 2.0). Pairs of (traditional, simplified) code points, sorted.\n")
        for i in range(0, len(pairs), 6):
            f.write(" ".join("{0x%X, 0x%X}," % p for p in pairs[i:i + 6]) + "\n")
    print("%d characters -> %s" % (len(pairs), OUT))


if __name__ == "__main__":
    main()
