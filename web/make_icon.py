#!/usr/bin/env python3
"""Draws the app's icon for the page and the home screen: make_icon.py SIZE OUT.png

A small red engine with a yellow wagon on a rail under a sky-blue square, drawn from a few
shapes with 4x4 supersampling, written as an RGB PNG with the standard library only. The shapes
keep to the middle 80% so that a launcher's round or rounded mask does not cut them.
"""
import struct
import sys
import zlib

SKY = (110, 190, 240)
RED = (220, 50, 45)
YELLOW = (250, 200, 40)
DARK = (50, 50, 60)
WINDOW = (230, 245, 255)

# Shapes in a 100x100 box, y down; later shapes are drawn over earlier ones.
SHAPES = [
    ("rect", (12, 72, 88, 75), DARK),         # the rail
    ("rect", (52, 46, 84, 66), YELLOW),       # the wagon
    ("rect", (16, 42, 48, 66), RED),          # the engine's boiler
    ("rect", (34, 28, 48, 66), RED),          # its cab
    ("rect", (37, 32, 45, 40), WINDOW),       # the cab's window
    ("rect", (20, 30, 26, 42), DARK),         # the chimney
    ("rect", (47, 58, 53, 61), DARK),         # the coupling
    ("circle", (24, 67, 6), DARK),
    ("circle", (41, 67, 6), DARK),
    ("circle", (60, 67, 6), DARK),
    ("circle", (77, 67, 6), DARK),
]


def colour_at(x, y):
    c = SKY
    for kind, g, colour in SHAPES:
        if kind == "rect":
            if g[0] <= x < g[2] and g[1] <= y < g[3]:
                c = colour
        elif (x - g[0]) ** 2 + (y - g[1]) ** 2 <= g[2] ** 2:
            c = colour
    return c


def draw(size):
    rows = []
    n = 4
    for py in range(size):
        row = bytearray([0])  # filter: none
        for px in range(size):
            acc = [0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    x = (px + (sx + 0.5) / n) * 100 / size
                    y = (py + (sy + 0.5) / n) * 100 / size
                    c = colour_at(x, y)
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
            row += bytes(v // (n * n) for v in acc)
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 3 or not sys.argv[1].isdigit() or not 16 <= int(sys.argv[1]) <= 1024:
        sys.exit("usage: make_icon.py SIZE(16-1024) OUT.png")
    size = int(sys.argv[1])
    with open(sys.argv[2], "wb") as f:
        f.write(png(size, draw(size)))


if __name__ == "__main__":
    main()
