#!/usr/bin/python3
"""Writes an icon font cut down to the symbols the program draws, as a plain TrueType file.

The symbols are found in the sources: every quoted word that names a ligature of the font
("home") and every code point literal of the private-use area (0xE1F4). A variable font is
fixed at its default instance, the only one the program draws. Before the font is written,
every symbol that a QML file names for an icon must be in it; otherwise the build fails
with the file and line of each missing one.
"""

import argparse
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

SOURCE_SUFFIXES = {".qml", ".js", ".cpp", ".h"}
NAME_CHARACTER = re.compile(r"[a-z0-9_]")
WORD = re.compile(r'"([a-z0-9_]+)"')
CODE_POINT = re.compile(r"0x([0-9A-Fa-f]{4})\b|\\u([0-9A-Fa-f]{4})")
# QML properties that name an icon, wherever they are set.
ICON_PROPERTY = re.compile(
    r"\b(iconName|leadingIcon|trailingIcon|trailingIconName|selectedIcon|icon|codePoint|iconCodePoint)\s*:(.*)")
# "name" and "codePoint" name an icon inside an Icon { } block.
ICON_BLOCK_PROPERTY = re.compile(r"^\s*(name|codePoint)\s*:(.*)")
OBJECT_START = re.compile(r"^\s*([A-Z][\w.]*)\s*\{")


def is_private_use(code_point):
    return 0xE000 <= code_point <= 0xF8FF


def code_points_in(text):
    found = set()
    for match in CODE_POINT.finditer(text):
        value = int(match.group(1) or match.group(2), 16)
        if is_private_use(value):
            found.add(value)
    return found


def ligature_subtables(font):
    if "GSUB" not in font:
        return
    for lookup in font["GSUB"].table.LookupList.Lookup:
        for table in lookup.SubTable:
            if lookup.LookupType == 7:
                table = table.ExtSubTable
            if table.LookupType == 4:
                yield table


def ligatures_of(font):
    """The font's ligatures as {text: glyph name}."""
    characters = {}
    for code_point, glyph in font.getBestCmap().items():
        # Capitals may share the small letters' glyphs; names are written in small letters.
        if glyph not in characters or NAME_CHARACTER.match(chr(code_point)):
            characters[glyph] = chr(code_point)
    ligatures = {}
    for table in ligature_subtables(font):
        for first, entries in table.ligatures.items():
            for entry in entries:
                parts = [first] + list(entry.Component)
                if all(part in characters for part in parts):
                    ligatures["".join(characters[part] for part in parts)] = entry.LigGlyph
    return ligatures


def source_files(roots):
    for root in roots:
        for path in sorted(pathlib.Path(root).rglob("*")):
            if path.suffix in SOURCE_SUFFIXES and path.is_file():
                yield path


def icon_references(path, text):
    """(line number, word or code point) for each icon that a QML file names."""
    blocks = []
    for number, line in enumerate(text.splitlines(), 1):
        stripped = line.split("//", 1)[0]
        match = ICON_PROPERTY.search(stripped)
        if not match and blocks and blocks[-1] == "Icon":
            match = ICON_BLOCK_PROPERTY.match(stripped)
        if match:
            for word in WORD.findall(match.group(2)):
                yield number, word
            for code_point in code_points_in(match.group(2)):
                yield number, code_point
        start = OBJECT_START.match(stripped)
        opened = stripped.count("{")
        closed = stripped.count("}")
        if start:
            blocks.append(start.group(1))
            opened -= 1
        blocks.extend([""] * max(0, opened - closed))
        for _ in range(max(0, closed - opened)):
            if blocks:
                blocks.pop()


def wanted_symbols(font, roots):
    ligatures = ligatures_of(font)
    cmap = font.getBestCmap()
    words, code_points, missing = set(), set(), []
    for path in source_files(roots):
        text = path.read_text(encoding="utf-8")
        words.update(word for word in WORD.findall(text) if word in ligatures)
        code_points.update(value for value in code_points_in(text) if value in cmap)
        if path.suffix != ".qml":
            continue
        for number, symbol in icon_references(path, text):
            if isinstance(symbol, str) and symbol not in ligatures:
                missing.append(f"{path}:{number}: no symbol named {symbol!r}")
            elif isinstance(symbol, int) and symbol not in cmap:
                missing.append(f"{path}:{number}: no symbol at U+{symbol:04X}")
    return words, code_points, missing


def default_instance(font):
    if "fvar" not in font:
        return font
    from fontTools.varLib import instancer
    location = {axis.axisTag: axis.defaultValue for axis in font["fvar"].axes}
    return instancer.instantiateVariableFont(font, location)


def cut(font, words, code_points):
    ligatures = ligatures_of(font)
    options = subset.Options()
    options.layout_features = ["*"]
    # Only the ligatures of the words found; all the others share their letters.
    options.layout_closure = False
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.drop_tables += ["STAT"]
    subsetter = subset.Subsetter(options)
    letters = {ord(letter) for word in words for letter in word}
    subsetter.populate(unicodes=letters | code_points, glyphs=[ligatures[word] for word in words])
    subsetter.subset(font)
    return font


def verify(path, words, code_points):
    font = TTFont(path)
    ligatures = ligatures_of(font)
    cmap = font.getBestCmap()
    lost = [word for word in sorted(words) if word not in ligatures]
    lost += [f"U+{value:04X}" for value in sorted(code_points) if value not in cmap]
    return lost


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--font", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--sources", nargs="+", required=True)
    parser.add_argument("--check", action="store_true", help="fail when a QML icon names no symbol of this font")
    arguments = parser.parse_args()

    font = TTFont(arguments.font)
    words, code_points, missing = wanted_symbols(font, arguments.sources)
    if arguments.check and missing:
        print("\n".join(missing), file=sys.stderr)
        print(f"{arguments.font}: {len(missing)} icon(s) named in QML are not in the font", file=sys.stderr)
        return 1
    font = default_instance(cut(font, words, code_points))
    font.flavor = None
    output = pathlib.Path(arguments.output)
    temporary = output.with_suffix(".partial")
    font.save(str(temporary))
    lost = verify(temporary, words, code_points)
    if lost:
        temporary.unlink()
        print(f"{arguments.output}: the cut lost {', '.join(lost)}", file=sys.stderr)
        return 1
    temporary.replace(output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
