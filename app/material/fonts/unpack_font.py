#!/usr/bin/python3
"""Writes a WOFF or WOFF2 font as a plain TrueType file, so that it is not expanded again on
every open."""

import pathlib
import sys

from fontTools.ttLib import TTFont


def main():
    if len(sys.argv) != 3:
        print("usage: unpack_font.py <font.woff2> <font.ttf>", file=sys.stderr)
        return 2
    font = TTFont(sys.argv[1])
    font.flavor = None
    output = pathlib.Path(sys.argv[2])
    temporary = output.with_suffix(".partial")
    font.save(str(temporary))
    temporary.replace(output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
