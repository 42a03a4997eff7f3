#!/usr/bin/env python3
"""Draws the seven small flag pictures in Images/ beside this script.

Made-up designs of stripes and crosses, written as 8-bit RGBA PNG files
with nothing but the standard library, so that anyone can remake them:

    python3 resources/makeflags.py
"""

import os
import struct
import zlib

WIDTH = 28

NAVY = (24, 38, 92)
CREAM = (246, 236, 206)
TEAL = (0, 128, 128)
ORANGE = (236, 120, 32)
PLUM = (112, 40, 110)
GOLD = (230, 184, 40)
LIME = (150, 210, 60)
CHARCOAL = (52, 52, 60)
AMBER = (250, 170, 20)
ROSE = (214, 70, 100)
SKY = (110, 170, 230)
WHITE = (255, 255, 255)


def stripes_with_square(x, y, w, h):
    if x < 10 and y < 8:
        return ORANGE
    return TEAL if (y * 5 // h) % 2 == 0 else CREAM


def diagonal_halves(x, y, w, h):
    # Compare x / w with y / h without rounding.
    return PLUM if x * h + y * w < w * h else GOLD


def offset_cross(x, y, w, h):
    if 8 <= x < 12 or (h // 2 - 2) <= y < (h // 2 + 2):
        return LIME
    return PLUM


def chequers(x, y, w, h):
    return NAVY if (x // 7 + y * 3 // h) % 2 == 0 else SKY


def saltire(x, y, w, h):
    d1 = abs(x * h - y * w)
    d2 = abs(x * h - (h - 1 - y) * w)
    return AMBER if min(d1, d2) < 2 * w else CHARCOAL


def framed_diamond(x, y, w, h):
    if x < 3 or x >= w - 3 or y < 3 or y >= h - 3:
        return ROSE
    if abs(2 * x - (w - 1)) * h + abs(2 * y - (h - 1)) * w <= w * h // 2:
        return GOLD
    return WHITE


def chevron(x, y, w, h):
    # The point of the triangle reaches a third of the way across.
    if 3 * x * (h - 1) < 2 * w * min(y, h - 1 - y):
        return NAVY
    return ROSE if y < h // 2 else CREAM


FLAGS = [
    ("flag1.png", 18, stripes_with_square),
    ("flag2.png", 18, diagonal_halves),
    ("flag3.png", 18, offset_cross),
    ("flag4.png", 17, chequers),
    ("flag5.png", 17, saltire),
    ("flag6.png", 17, framed_diamond),
    ("flag7.png", 18, chevron),
]


def pixel(design, x, y, w, h):
    corner = (x in (0, w - 1)) and (y in (0, h - 1))
    if corner:
        return (0, 0, 0, 0)
    edge = x in (0, w - 1) or y in (0, h - 1)
    r, g, b = design(x, y, w, h)
    # A half-transparent rim with clear corners lets the picture sit on any
    # background.
    return (r, g, b, 160 if edge else 255)


def chunk(kind, data):
    body = kind + data
    return (struct.pack(">I", len(data)) + body
            + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF))


def png(width, height, rows):
    # Bit depth 8, colour type 6 (RGBA), deflate, adaptive filter, no interlace.
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Images")
    os.makedirs(out, exist_ok=True)
    for name, height, design in FLAGS:
        rows = []
        for y in range(height):
            row = []
            for x in range(WIDTH):
                row.extend(pixel(design, x, y, WIDTH, height))
            rows.append(row)
        with open(os.path.join(out, name), "wb") as f:
            f.write(png(WIDTH, height, rows))


if __name__ == "__main__":
    main()
