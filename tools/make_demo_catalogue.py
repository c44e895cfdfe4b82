#!/usr/bin/env python3
"""Writes the demo home site's catalogue, demo/site/file (or the path given as the only argument).

The catalogue is text in code page 950 (Big5) with CRLF line ends: first the newest version of
the program, then the entries of the first collection, the "******" line, and the entries of the
second collection. Each entry is "URL|title" between double quotes, so a title may hold a comma
and no title is ever read as a number.

The titles are chosen to exercise the reader: 四 is a Big5 character whose second byte is the
byte of "|", and one title holds an ASCII comma that only the quotes keep in one piece.
"""

import sys
from pathlib import Path

VERSION = "1.7"  # the player's own version: no update question
HOME = "http://127.0.0.1:8950"

# Collection one, "清泉琴曲": the five tunes of the demo site.
FIRST = [
    ("01", "清泉石上流"),
    ("02", "四季流水"),
    ("03", "山居吟"),
    ("04", "松風, 竹韻"),
    ("05", "月下獨酌"),
]

# Collection two, "琴韻精選": the sixth tune and three favourites from collection one.
SECOND = [
    ("06", "溪澗清音"),
    ("03", "山居吟"),
    ("01", "清泉石上流"),
    ("05", "月下獨酌"),
]


def entry(track, title):
    return f'"{HOME}/tracks/{track}.wav|{title}"'


def catalogue():
    lines = [VERSION]
    lines += [entry(t, title) for t, title in FIRST]
    lines.append("******")
    lines += [entry(t, title) for t, title in SECOND]
    text = "".join(line + "\r\n" for line in lines)
    # Only characters that Big5 has, and no quote inside an item: both would break the catalogue.
    for _, title in FIRST + SECOND:
        if '"' in title:
            sys.exit(f"make_demo_catalogue: a title may not hold a double quote: {title}")
    return text.encode("cp950")  # raises on a character outside Big5


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "demo" / "site" / "file"
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(catalogue())


if __name__ == "__main__":
    main()
