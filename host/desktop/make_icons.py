#!/usr/bin/python3
"""Draws the application icon from the sign-in page's emblem: the "home_iot_device" symbol of
the outlined Material Symbols font in the primary colour, on a disc of the primary colour at
12 % over the dark surface. Writes icons/com.dravik.draviks.svg and the PNG sizes beside it.

    host/desktop/make_icons.py

Run it from anywhere after scripts/setup (the font comes from npm); the PNGs need rsvg-convert
(Debian's librsvg2-bin). The results are kept in the repository.
"""

import pathlib
import subprocess

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

HERE = pathlib.Path(__file__).resolve().parent
FONT = HERE.parents[1] / "node_modules/material-symbols/material-symbols-outlined.woff2"
ICON_ID = "com.dravik.draviks"
PNG_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)

# The emblem on the sign-in page: a 96 px disc with the 56 px symbol at its centre.
DISC = 96
SYMBOL = 56
PRIMARY = "#8AD6B8"  # the dark theme's primary, in which the program starts
DISC_FILL = "#1E2C26"  # 12 % of it over the dark surface #0F1512


def symbol_path():
    font = TTFont(FONT)
    glyphs = font.getGlyphSet()
    em = font["head"].unitsPerEm
    scale = SYMBOL / em
    offset = (DISC - SYMBOL) / 2
    pen = SVGPathPen(glyphs, ntos=lambda value: f"{value:.2f}".rstrip("0").rstrip("."))
    # The font's em square, y upwards, onto the symbol's square, y downwards.
    glyphs["home_iot_device"].draw(TransformPen(pen, (scale, 0, 0, -scale, offset, offset + SYMBOL)))
    return pen.getCommands()


def main():
    icons = HERE / "icons"
    icons.mkdir(exist_ok=True)
    svg = icons / f"{ICON_ID}.svg"
    svg.write_text(
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{DISC}" height="{DISC}" viewBox="0 0 {DISC} {DISC}">\n'
        f'  <circle cx="{DISC / 2:g}" cy="{DISC / 2:g}" r="{DISC / 2:g}" fill="{DISC_FILL}"/>\n'
        f'  <path fill="{PRIMARY}" d="{symbol_path()}"/>\n'
        "</svg>\n"
    )
    for size in PNG_SIZES:
        folder = icons / f"{size}x{size}"
        folder.mkdir(exist_ok=True)
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", str(folder / f"{ICON_ID}.png"), str(svg)],
                       check=True)


if __name__ == "__main__":
    main()
