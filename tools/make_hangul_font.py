#!/usr/bin/env python3
"""Writes assets/fonts/HangulFallback.ttf, the fallback font for Korean text: a subset of
NanumBarunGothic from Debian's fonts-nanum with the 2350 Hangul syllables of KS X 1001
(the ones in common use), the compatibility jamo and every character of the Korean
localization table, without hinting (the atlas rasterises at the size it draws).

    /usr/bin/python3 tools/make_hangul_font.py      # needs fonttools and fonts-nanum

The whole font is 4.2 MB with all 11172 syllables; the subset keeps the installed game
small. Syllables outside the set show as the missing-glyph box, so a new Korean text
with a rare syllable means running this again after tools/localization_texts.py.

NanumBarunGothic is under the SIL Open Font License with reserved font names, which a
modified version may not carry: the subset is renamed "Palvo Hangul Fallback".
"""
import json
import os
import sys

SOURCE = "/usr/share/fonts/truetype/nanum/NanumBarunGothic.ttf"
FAMILY = "Palvo Hangul Fallback"
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "assets", "fonts", "HangulFallback.ttf")


def characters():
    chars = set()
    for hi in range(0xB0, 0xC9):  # the Hangul rows of KS X 1001 (EUC-KR)
        for lo in range(0xA1, 0xFF):
            try:
                chars.add(bytes([hi, lo]).decode("euc-kr"))
            except UnicodeDecodeError:
                pass
    chars.update(chr(c) for c in range(0x3131, 0x318F))  # compatibility jamo
    with open(os.path.join(ROOT, "assets", "localization", "localization_korean.json"), encoding="utf-8") as f:
        for text in json.load(f).values():
            chars.update(c for c in text if ord(c) >= 0x1100)  # Latin and punctuation: the main font's
    return chars


def main():
    try:
        from fontTools import subset
        from fontTools.ttLib import TTFont
    except ImportError:
        sys.exit("make_hangul_font: fontTools is missing (Debian: apt-get install fonttools; run /usr/bin/python3)")
    if not os.path.exists(SOURCE):
        sys.exit(f"make_hangul_font: {SOURCE} is missing (Debian: apt-get install fonts-nanum)")
    font = TTFont(SOURCE)
    options = subset.Options()
    options.hinting = False
    options.layout_features = []
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]  # copyright, names, version, licence
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in characters()])
    subsetter.subset(font)
    for record in font["name"].names:
        if record.nameID in (1, 3, 4, 6):
            value = {1: FAMILY, 3: FAMILY + " subset", 4: FAMILY, 6: FAMILY.replace(" ", "")}[record.nameID]
            record.string = value
    font.save(OUT)
    print(f"{OUT}: {os.path.getsize(OUT)} bytes, {len(font.getGlyphOrder())} glyphs")


if __name__ == "__main__":
    main()
