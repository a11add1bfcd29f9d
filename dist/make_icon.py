#!/usr/bin/env python3
"""Draws the desktop icon (dist/palvo.png, 256x256): a runner's round head and body on
a warm tile with the target arrow above, in the game's flat colours. Plain Python, no
imaging library.  Usage: make_icon.py OUT"""
import struct
import sys
import zlib

S = 256


def inside_round_rect(x, y, r):
    cx = min(max(x, r), S - 1 - r)
    cy = min(max(y, r), S - 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def pixel(x, y):
    if not inside_round_rect(x, y, 44):
        return (0, 0, 0, 0)
    colour = (247, 166, 64, 255)  # tile
    if y > 196:
        colour = (112, 178, 84, 255)  # grass
    if (x - 128) ** 2 + (y - 118) ** 2 <= 24 ** 2:
        colour = (250, 214, 176, 255)  # head
    if 100 <= x <= 156 and 146 <= y <= 206 and (x - 128) ** 2 / 28 ** 2 + (y - 176) ** 2 / 34 ** 2 <= 1:
        colour = (52, 104, 196, 255)  # suit
    # The arrow: a triangle pointing down at the head.
    if 40 <= y <= 84 and abs(x - 128) <= (84 - y) * 0.6:
        colour = (226, 54, 54, 255)
    return colour


def main(out):
    rows = b''
    for y in range(S):
        rows += b'\0' + b''.join(struct.pack('BBBB', *pixel(x, y)) for x in range(S))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', S, S, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b'')
    open(out, 'wb').write(png)


if __name__ == '__main__':
    main(sys.argv[1])
