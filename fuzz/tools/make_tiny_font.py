#!/usr/bin/env python3
"""Writes the font seed of the fuzz corpus: the smallest TrueType file the engine
accepts (a space, a '?' made of one square, and .notdef), so the fuzzer starts from a
font that opens instead of from the 700 KB shipped one.  Usage: make_tiny_font.py OUT
With --composite the '?' is a composite glyph, the square drawn twice (the second
moved), so the fuzzer starts from component records too: tiny_composite.ttf.
With --kern the font has a 'kern' table (tiny_kern.ttf), with --gpos a 'GPOS' pair
adjustment lookup (tiny_gpos.ttf) — a subtable of format 1 and one of format 2, with
coverage and class definitions of both formats — so the fuzzer starts from what stb's
kerning reads: '? ' is kerned by -50 units, '??' by -100."""
import struct
import sys


def glyph_square():
    # One contour of four on-curve points: a 400x600 box.
    pts = [(100, 0), (500, 0), (500, 600), (100, 600)]
    head = struct.pack('>hhhhh', 1, 100, 0, 500, 600)
    body = struct.pack('>H', 3) + struct.pack('>H', 0)  # endPts, no instructions
    body += bytes([1] * 4)  # flags: on curve, long coordinates
    x = y = 0
    xs = ys = b''
    for px, py in pts:
        xs += struct.pack('>h', px - x)
        ys += struct.pack('>h', py - y)
        x, y = px, py
    g = head + body + xs + ys
    return g + b'\0' * (len(g) % 2)


def glyph_composite(part):
    # Two components, both the glyph `part`, offsets in bytes (flag 2), the first with
    # "more components" (0x20).
    head = struct.pack('>hhhhh', -1, 100, 0, 520, 620)
    return head + struct.pack('>HHbb', 0x22, part, 0, 0) + struct.pack('>HHbb', 0x02, part, 20, 20)


def cmap_table():
    # Format 4, segments for ' ', '?' and the closing 0xFFFF.
    starts = [0x20, 0x3F, 0xFFFF]
    ends = [0x20, 0x3F, 0xFFFF]
    deltas = [(1 - 0x20) & 0xFFFF, (2 - 0x3F) & 0xFFFF, 1]
    seg = len(starts)
    sub = struct.pack('>HHH', 4, 16 + seg * 8, 0)
    sub += struct.pack('>HHHH', seg * 2, 4, 1, seg * 2 - 4)
    sub += b''.join(struct.pack('>H', e) for e in ends) + struct.pack('>H', 0)
    sub += b''.join(struct.pack('>H', s) for s in starts)
    sub += b''.join(struct.pack('>H', d) for d in deltas)
    sub += b''.join(struct.pack('>H', 0) for _ in starts)
    return struct.pack('>HHHHI', 0, 1, 3, 1, 12) + sub


def kern_table():
    # Version 0, one horizontal subtable of format 0 (coverage 1), its pairs sorted.
    pairs = [(1, 2, -30), (2, 1, -50), (2, 2, -100)]
    sub = struct.pack('>HHHHHHH', 0, 14 + 6 * len(pairs), 1, len(pairs), 12, 1, 6)
    sub += b''.join(struct.pack('>HHh', a, b, v) for a, b, v in pairs)
    return struct.pack('>HH', 0, 1) + sub


def gpos_table():
    # Version 1.0, empty script and feature lists, one lookup of type 2 with two
    # subtables, both kerning '?' (glyph 2) by an x advance (valueFormat1 4).
    # Format 1: '?' then ' ' (glyph 1), by a pair set; coverage format 1.
    cov1 = struct.pack('>HHH', 1, 1, 2)
    pairset = struct.pack('>HHh', 1, 1, -50)
    fmt1 = struct.pack('>HHHHHH', 1, 12, 4, 0, 1, 12 + len(cov1))
    fmt1 += cov1 + pairset
    # Format 2: '?' then '?', by classes (first: format 2 ranges, second: format 1);
    # coverage format 2.
    cov2 = struct.pack('>HHHHH', 2, 1, 2, 2, 0)
    class1 = struct.pack('>HHHHH', 2, 1, 2, 2, 1)
    class2 = struct.pack('>HHHH', 1, 2, 1, 1)
    records = struct.pack('>hhhh', 0, 0, 0, -100)  # 2 x 2 classes
    at = 16 + len(records)
    fmt2 = struct.pack('>HHHHHHHH', 2, at, 4, 0, at + len(cov2), at + len(cov2) + len(class1), 2, 2)
    fmt2 += records + cov2 + class1 + class2
    lookup = struct.pack('>HHHHH', 2, 0, 2, 10, 10 + len(fmt1)) + fmt1 + fmt2
    lookups = struct.pack('>HH', 1, 4) + lookup
    return struct.pack('>HHHHH', 1, 0, 10, 12, 14) + struct.pack('>HH', 0, 0) + lookups


def main(out, composite=False, kern=False, gpos=False):
    glyphs = [b'', b'', glyph_composite(3), glyph_square()] if composite else [b'', b'', glyph_square()]
    glyf = b''.join(glyphs)
    offsets = [0]
    for g in glyphs:
        offsets.append(offsets[-1] + len(g))
    loca = b''.join(struct.pack('>H', o // 2) for o in offsets)  # short format
    n = len(glyphs)
    tables = {
        'cmap': cmap_table(),
        'glyf': glyf,
        'head': struct.pack('>IIIIHHQQhhhhHHhhh', 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0, 1000, 0, 0,
                            0, 0, 500, 600, 0, 8, 2, 0, 0),
        'hhea': struct.pack('>IhhhHhhhhhhhhhhhH', 0x00010000, 800, -200, 0, 600, 0, 0, 500, 1, 0, 0,
                            0, 0, 0, 0, 0, n),
        'hmtx': b''.join(struct.pack('>Hh', 600, 0) for _ in range(n)),
        'loca': loca,
        'maxp': struct.pack('>IH', 0x00005000, n),
    }
    if kern:
        tables['kern'] = kern_table()
    if gpos:
        tables['GPOS'] = gpos_table()
    tags = sorted(tables)
    offset = 12 + 16 * len(tags)
    directory = struct.pack('>IHHHH', 0x00010000, len(tags), 64, 2, len(tags) * 16 - 64)
    data = b''
    for tag in tags:
        t = tables[tag]
        directory += struct.pack('>4sIII', tag.encode(), 0, offset + len(data), len(t))
        data += t + b'\0' * (-len(t) % 4)
    open(out, 'wb').write(directory + data)


if __name__ == '__main__':
    if len(sys.argv) == 3 and sys.argv[1] in ('--composite', '--kern', '--gpos'):
        main(sys.argv[2], **{sys.argv[1][2:]: True})
    else:
        main(sys.argv[1])
