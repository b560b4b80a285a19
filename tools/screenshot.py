#!/usr/bin/env python3
"""usage: screenshot.py SCREEN.ppm OUT.png|OUT.ppm LEFT TOP RIGHT BOTTOM

Cuts the rectangle (a window's outer rectangle as spxprobe rect prints it,
clipped to the screen) out of a binary PPM capture and writes it as a PNG
of at most 256 indexed colours: the window's own colours stay exact, a
picture with more keeps its 256 most frequent ones and maps every other
colour to the nearest of them. An OUT ending in .ppm gets the rectangle's
pixels as they are, at once (a script that compares captures). Plain
Python (zlib), no imaging library."""
import struct
import sys
import zlib
from collections import Counter


def read_ppm(path):
    data = open(path, "rb").read()
    parts = data.split(maxsplit=4)
    if parts[0] != b"P6" or int(parts[3]) != 255:
        raise SystemExit("screenshot.py: %s is no 8-bit binary PPM" % path)
    return int(parts[1]), int(parts[2]), parts[4]


def crop(width, height, pixels, left, top, right, bottom):
    left, top = max(0, left), max(0, top)
    right, bottom = min(width, right), min(height, bottom)
    if right <= left or bottom <= top:
        raise SystemExit("screenshot.py: the rectangle lies off the screen")
    rows = [pixels[(y * width + left) * 3:(y * width + right) * 3] for y in range(top, bottom)]
    return right - left, rows


def palette_of(rows):
    counts = Counter()
    for row in rows:
        counts.update(row[i:i + 3] for i in range(0, len(row), 3))
    colours = [c for c, _ in counts.most_common(256)]
    index = {c: i for i, c in enumerate(colours)}
    for colour in counts:
        if colour not in index:
            r, g, b = colour
            index[colour] = min(range(len(colours)), key=lambda i: (colours[i][0] - r) ** 2 +
                                (colours[i][1] - g) ** 2 + (colours[i][2] - b) ** 2)
    return colours, index


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def main():
    if len(sys.argv) != 7:
        raise SystemExit(__doc__)
    width, height, pixels = read_ppm(sys.argv[1])
    w, rows = crop(width, height, pixels, *(int(v) for v in sys.argv[3:7]))
    if sys.argv[2].endswith(".ppm"):
        with open(sys.argv[2], "wb") as out:
            out.write(b"P6\n%d %d\n255\n" % (w, len(rows)) + b"".join(rows))
        return
    colours, index = palette_of(rows)
    raw = b"".join(b"\0" + bytes(index[row[i:i + 3]] for i in range(0, len(row), 3)) for row in rows)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, len(rows), 8, 3, 0, 0, 0)) +
           chunk(b"PLTE", b"".join(colours)) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(sys.argv[2], "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main()
