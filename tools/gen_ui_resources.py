#!/usr/bin/env python3
"""Draws the window toolkit's pictures (the logo, the help link, the two
blend-preview images, of which the first is also the checker behind the
colour chooser's opacity bar, the window icons, the timeline's key and
palette icons, the tree views' images, the toolbar's ten own button images
and the 30 fractal-type pictures of the owner-drawn lists) and writes them
as BMP and ICO files into ui/resources/; draws the interface pictures of
the buttons and owner-drawn lists and writes them as PNG files into
UserInterface/, the folder the program reads them from. The pictures are
simple geometric drawings made here; run again after changing a drawing
and commit the files."""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "ui", "resources")
PICTURES = os.path.join(ROOT, "UserInterface")


def bmp_bytes(width, height, pixel):
    """24-bit bottom-up BMP; pixel(x, y) gives (r, g, b) with y = 0 at the top."""
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (stride - width * 3)
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header, data


def write_bmp(name, width, height, pixel):
    header, data = bmp_bytes(width, height, pixel)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(data), 0, 0, 14 + len(header))
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(file_header + header + data)


def write_bmp_alpha(name, width, height, pixel):
    """32-bit bottom-up BMP with premultiplied alpha, as a menu blends its
    item pictures; pixel(x, y) gives (r, g, b, a)."""
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b, a = pixel(x, y)
            row += bytes((b * a // 255, g * a // 255, r * a // 255, a))
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 32, 0, len(data), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(data), 0, 0, 14 + len(header))
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(file_header + header + data)


def write_ico(name, sizes, pixel):
    images = []
    for size in sizes:
        stride = size * 4
        rows = b"".join(
            bytes(b for x in range(size) for b in (lambda c: (c[2], c[1], c[0], 255))(pixel(x, y, size)))
            for y in range(size - 1, -1, -1))
        mask_stride = ((size + 31) // 32) * 4
        mask = b"\0" * (mask_stride * size)
        header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(rows) + len(mask), 0, 0, 0, 0)
        images.append((size, header + rows + mask))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, blob in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    for _, blob in images:
        out += blob
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(out)


def spiral(x, y, cx, cy, turns):
    """Brightness of an Archimedean spiral band at (x, y)."""
    dx, dy = x - cx, y - cy
    r = math.hypot(dx, dy)
    a = math.atan2(dy, dx)
    phase = (r / turns - a / (2 * math.pi)) % 1.0
    return 1.0 - abs(phase - 0.5) * 2


# Lettering of the logo and the help link: a 5-pixel-wide font drawn on a
# grid of 9 rows (7 above the base line, 2 below for the descenders), only
# the letters the pictures spell.
GLYPHS = {
    "S": [".###.", "#...#", "#....", ".###.", "....#", "#...#", ".###."],
    "?": [".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    "c": [".....", ".....", ".###.", "#....", "#....", "#...#", ".###."],
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    "f": ["..##.", ".#..#", ".#...", "###..", ".#...", ".#...", ".#..."],
    "g": [".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#", ".###."],
    "h": ["#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#"],
    "i": ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."],
    "l": [".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "n": [".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"],
    "o": [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
    "p": [".....", ".....", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "t": [".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##."],
    "x": [".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"],
    " ": [],
}


def lettering(text, scale=1):
    """The set pixels of text at the given scale, from (0, 0) at the top left
    of the first letter; the width of the whole text."""
    dots = set()
    for i, letter in enumerate(text):
        for row, line in enumerate(GLYPHS[letter]):
            for col, mark in enumerate(line):
                if mark == "#":
                    for dy in range(scale):
                        for dx in range(scale):
                            dots.add(((i * 6 + col) * scale + dx, row * scale + dy))
    return dots, (len(text) * 6 - 1) * scale


def mix(a, b, t):
    return tuple(int(round(a[k] + (b[k] - a[k]) * t)) for k in range(3))


def spiral_disc(x, y, cx, cy, radius, turns):
    """The program's spiral in its blues, on a disc of the radius with a soft
    edge (None outside it); turns: rings from the middle to the edge."""
    r = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
    if r > radius + 0.5:
        return None
    v = spiral(x + 0.5, y + 0.5, cx, cy, radius / turns)
    inner = mix((20, 50, 130), (90, 160, 250), v)
    shade = mix(inner, (10, 30, 90), min(1.0, r / radius) ** 3 * 0.6)
    if r > radius - 0.5:
        return mix(shade, (255, 255, 255), r - (radius - 0.5))
    return shade


LOGO_TITLE, _ = lettering("Spiralix", 2)
LOGO_NOTE, _ = lettering("fractal generator")
WHITE = (255, 255, 255)
NAVY = (25, 55, 130)


def logo(x, y):
    # On the tip's white card: the spiral, the name in navy with a lighter
    # shadow, a fading rule and the kind of program below it.
    disc = spiral_disc(x, y, 23, 24, 22, 4.5)
    if disc is not None:
        return disc
    tx, ty = x - 52, y - 4
    if (tx, ty) in LOGO_TITLE:
        return NAVY
    if (tx - 1, ty - 1) in LOGO_TITLE:
        return (170, 190, 230)
    if y in (30, 31) and 52 <= x <= 151:
        return mix((60, 120, 220), WHITE, (x - 52) / 100.0)
    if (x - 52, y - 36) in LOGO_NOTE:
        return (90, 90, 90)
    return WHITE


LINK_TEXT, LINK_TEXT_WIDTH = lettering("More help")
LINK_MARK, _ = lettering("?", 2)
LINK_BLUE = (20, 70, 190)


def link(x, y):
    # A blue disc with a white question mark, and "More help" underlined in
    # the blue of a link, on the tip's white card.
    r = math.hypot(x + 0.5 - 12, y + 0.5 - 13)
    if r <= 10.5:
        if (x - 7, y - 6) in LINK_MARK:
            return WHITE
        shade = mix((60, 130, 230), (20, 60, 150), (y - 3) / 20.0)
        return mix(shade, WHITE, (r - 10.0) * 2) if r > 10 else shade
    if (x - 28, y - 9) in LINK_TEXT:
        return LINK_BLUE
    if y == 19 and 28 <= x < 28 + LINK_TEXT_WIDTH:
        return LINK_BLUE
    return WHITE


def blend_a(x, y):
    # A light checker of 5-pixel cells: what shows through a transparent
    # colour.
    return (255, 255, 255) if (x // 5 + y // 5) % 2 else (200, 200, 200)


def blend_b(x, y):
    # Black background with a white ring: black pixels keep the first image.
    r = math.hypot(x - 50, y - 25)
    return (255, 255, 255) if 12 <= r <= 20 else (0, 0, 0)


# The timeline copies its key icon over 27 x 21 pixels and a palette toggle
# over 19 x 19: the rows and columns past those stay the timeline's white.
def key_icon(x, y):
    # The timeline's key: a film frame whose picture holds a gold diamond,
    # the mark of a key frame.
    if y >= 21:
        return WHITE
    if (x in (0, 26)) and (y in (0, 20)):
        return WHITE
    if x in (0, 26) or y in (0, 20):
        return (60, 60, 70)
    if y in (2, 18) and x % 4 == 2 and 1 < x < 25:
        return (235, 235, 235)
    if not (3 <= x <= 23 and 4 <= y <= 16):
        return (60, 60, 70)
    if abs(x - 13) + abs(y - 10) <= 5:
        edge = abs(x - 13) + abs(y - 10) == 5
        return (150, 100, 10) if edge else mix((255, 230, 120), (230, 170, 20), (x - 8 + y - 5) / 20.0)
    return mix((150, 195, 245), (90, 140, 210), (y - 4) / 12.0)


def palette_toggle(on):
    # The palette switch of a key: colour stripes when the key brings its
    # palette, faded grey ones when it does not.
    colours = [(230, 60, 50), (240, 200, 40), (60, 180, 80), (50, 110, 220)]

    def pixel(x, y):
        if x >= 19 or y >= 19 or (x in (0, 18) and y in (0, 18)):
            return WHITE
        if x in (0, 18) or y in (0, 18):
            return (80, 80, 80) if on else (150, 150, 150)
        r, g, b = colours[(x - 1) * 4 // 17]
        if not on:
            grey = (r + g + b) // 3
            r = g = b = 175 + grey // 6
        return (r, g, b)
    return pixel


def tree_image(kind):
    # 16 x 16 pictures of the tree views: folders (open and closed), files,
    # formula entries; kind picks the drawing and the colour.
    colours = {28000: (230, 190, 70), 28001: (210, 170, 50), 28002: (120, 120, 120), 28003: (120, 200, 120),
               28004: (90, 170, 90), 28009: (250, 250, 250), 28010: (235, 235, 235), 28011: (200, 110, 200),
               28012: (80, 130, 220), 28013: (220, 120, 60), 28015: (60, 170, 170)}
    colour = colours[kind]

    def pixel(x, y):
        if kind in (28000, 28001, 28003, 28004):
            tab = y == 3 and 1 <= x <= 6
            body = 4 <= y <= 13 and 1 <= x <= 14
            if (tab or body) and (x in (1, 14) or y in (3, 4, 13)):
                return (90, 70, 20)
            if body:
                return colour
        elif kind in (28009, 28010):
            if 3 <= x <= 12 and 1 <= y <= 14:
                if x in (3, 12) or y in (1, 14):
                    return (80, 80, 80)
                return (150, 150, 150) if y % 3 == 0 and 5 <= x <= 10 else colour
        else:
            if abs(x - 7.5) + abs(y - 7.5) <= 6:
                return colour if abs(x - 7.5) + abs(y - 7.5) <= 5 else (50, 50, 50)
        return (255, 255, 255)
    return pixel


TREE_BITMAPS = [28000, 28001, 28002, 28003, 28004, 28009, 28010, 28011, 28012, 28013, 28015]


def icon(colour):
    def pixel(x, y, size):
        v = spiral(x, y, size / 2, size / 2, size / 6.0)
        return tuple(int(c * (0.35 + 0.65 * v)) for c in colour)
    return pixel


# ---------------------------------------------------------------------------
# Interface pictures. The grey (192, 192, 192) is transparent: the program
# shows the button face (or the hover gradient) there.

CLEAR = (192, 192, 192)
INK = (40, 40, 40)
BLUE = (40, 90, 190)
LIGHT_BLUE = (150, 185, 235)
GREEN = (30, 150, 60)
RED = (200, 40, 40)
PAPER = (250, 250, 245)
YELLOW = (230, 190, 60)


class Picture:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[CLEAR] * width for _ in range(height)]

    def dot(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def box(self, x0, y0, x1, y1, colour):
        """Filled rectangle, both corners included."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        for x in range(x0, x1 + 1):
            self.dot(x, y0, colour)
            self.dot(x, y1, colour)
        for y in range(y0, y1 + 1):
            self.dot(x0, y, colour)
            self.dot(x1, y, colour)

    def line(self, x0, y0, x1, y1, colour):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.dot(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), colour)

    def triangle(self, points, colour):
        """Filled triangle: pixel centres inside the three edges."""
        (ax, ay), (bx, by), (cx, cy) = points
        def side(px, py, x0, y0, x1, y1):
            return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0)
        for y in range(self.height):
            for x in range(self.width):
                px, py = x + 0.5, y + 0.5
                d = (side(px, py, ax, ay, bx, by), side(px, py, bx, by, cx, cy), side(px, py, cx, cy, ax, ay))
                if all(v >= 0 for v in d) or all(v <= 0 for v in d):
                    self.dot(x, y, colour)

    def disc(self, cx, cy, r, colour, ring=None):
        for y in range(self.height):
            for x in range(self.width):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if ring is not None and d <= r and d >= r - ring:
                    self.dot(x, y, colour)
                elif ring is None and d <= r:
                    self.dot(x, y, colour)

    def png(self):
        raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in self.pixels)
        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
        head = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


def page(p, x0, y0, x1, y1):
    """A sheet of paper with a folded corner."""
    p.box(x0, y0, x1, y1, PAPER)
    p.frame(x0, y0, x1, y1, INK)
    p.triangle(((x1 - 3, y0), (x1 + 1, y0), (x1 + 1, y0 + 4)), CLEAR)
    p.line(x1 - 3, y0, x1 - 3, y0 + 3, INK)
    p.line(x1 - 3, y0 + 3, x1, y0 + 3, INK)
    p.line(x1 - 3, y0, x1, y0 + 3, INK)


def plus(p, cx, cy, r, colour):
    p.box(cx - r, cy - 1, cx + r, cy, colour)
    p.box(cx - 1, cy - r, cx, cy + r, colour)


def minus(p, cx, cy, r, colour):
    p.box(cx - r, cy - 1, cx + r, cy, colour)


def arrow(p, up, colour, x0=3, x1=12, y0=2, y1=13):
    mid = (x0 + x1 + 1) / 2
    if up:
        p.triangle(((mid, y0), (x1 + 1, y0 + 6), (x0, y0 + 6)), colour)
        p.box(int(mid) - 2, y0 + 6, int(mid) + 1, y1, colour)
    else:
        p.triangle(((mid, y1 + 1), (x1 + 1, y1 - 5), (x0, y1 - 5)), colour)
        p.box(int(mid) - 2, y0, int(mid) + 1, y1 - 5, colour)


def layers(p):
    """Three stacked sheets seen from the side."""
    for i, colour in enumerate(((120, 160, 220), (90, 135, 205), BLUE)):
        y = 3 + 3 * i
        p.triangle(((1, y + 2), (7, y - 1), (13, y + 2)), colour)
        p.triangle(((1, y + 2), (13, y + 2), (7, y + 5)), colour)


def transformation(p):
    """A slanted grid: a plane being transformed."""
    for i in range(4):
        p.line(2 + i * 3, 12, 5 + i * 3, 3, BLUE)
        p.line(2 + i, 12 - i * 3, 11 + i, 12 - i * 3, BLUE)


def trafo_add():
    p = Picture(16, 16)
    transformation(p)
    plus(p, 11, 11, 3, GREEN)
    return p


def trafo_del():
    p = Picture(16, 16)
    transformation(p)
    minus(p, 11, 11, 3, RED)
    return p


def arrow_picture(up):
    def draw():
        p = Picture(16, 16)
        arrow(p, up, BLUE)
        return p
    return draw


def copy_template():
    p = Picture(16, 16)
    page(p, 1, 1, 9, 11)
    page(p, 5, 4, 14, 14)
    for y in (8, 10, 12):
        p.line(7, y, 11, y, BLUE)
    return p


def reset_credits():
    p = Picture(16, 16)
    p.disc(8, 8, 6.5, GREEN, ring=2)
    p.box(8, 0, 15, 7, CLEAR)
    p.triangle(((8, 0), (13, 4), (8, 8)), GREEN)
    return p


def layer_with(mark):
    def draw():
        p = Picture(16, 16)
        layers(p)
        mark(p)
        return p
    return draw


def layer_clone():
    p = Picture(16, 16)
    layers(p)
    page(p, 8, 7, 15, 15)
    return p


def texture_select():
    p = Picture(16, 16)
    for y in range(2, 14):
        for x in range(2, 14):
            p.dot(x, y, YELLOW if ((x - 2) // 3 + (y - 2) // 3) % 2 else (150, 90, 40))
    p.frame(1, 1, 14, 14, INK)
    return p


def new_page():
    p = Picture(16, 16)
    page(p, 3, 1, 12, 14)
    return p


def trash():
    p = Picture(16, 16)
    p.box(3, 4, 12, 14, (170, 175, 185))
    p.frame(3, 4, 12, 14, INK)
    p.box(2, 2, 13, 3, INK)
    p.box(6, 1, 9, 1, INK)
    for x in (5, 8, 10):
        p.line(x, 6, x, 12, (90, 90, 100))
    return p


def open_folder():
    p = Picture(16, 16)
    p.box(1, 3, 6, 4, YELLOW)
    p.box(1, 5, 14, 13, YELLOW)
    p.frame(1, 5, 14, 13, (150, 110, 20))
    p.triangle(((3, 8), (16, 8), (13, 14)), (245, 215, 110))
    return p


def copy_pages():
    p = Picture(16, 16)
    page(p, 1, 1, 9, 11)
    page(p, 6, 4, 14, 14)
    return p


def help_mark():
    p = Picture(16, 16)
    p.disc(8, 8, 7.5, BLUE)
    white = (255, 255, 255)
    p.box(6, 3, 9, 4, white)
    p.box(10, 4, 11, 7, white)
    p.box(8, 7, 9, 9, white)
    p.box(5, 4, 6, 5, white)
    p.box(8, 11, 9, 12, white)
    return p


def select_formula():
    p = Picture(16, 16)
    page(p, 1, 1, 11, 14)
    # An "f" for the formula.
    p.box(5, 5, 6, 12, INK)
    p.box(6, 4, 8, 4, INK)
    p.box(4, 7, 8, 7, INK)
    p.triangle(((10, 7), (16, 11), (10, 15)), GREEN)
    return p


def clear_formula():
    p = Picture(16, 16)
    page(p, 1, 1, 11, 14)
    p.line(7, 7, 14, 14, RED)
    p.line(8, 7, 15, 14, RED)
    p.line(14, 7, 7, 14, RED)
    p.line(15, 7, 8, 14, RED)
    return p


def lupe():
    p = Picture(16, 16)
    p.disc(6, 6, 5, LIGHT_BLUE)
    p.disc(6, 6, 5.5, INK, ring=1.5)
    for i in range(5):
        p.box(9 + i, 9 + i, 10 + i, 10 + i, (110, 70, 30))
    return p


def play(colour):
    def draw():
        p = Picture(16, 16)
        p.triangle(((4, 2), (13, 8), (4, 14)), colour)
        return p
    return draw


def pause():
    p = Picture(16, 16)
    p.box(4, 3, 6, 12, BLUE)
    p.box(9, 3, 11, 12, BLUE)
    return p


def stopped():
    p = Picture(16, 16)
    p.box(4, 4, 11, 11, RED)
    return p


def job_with(mark):
    def draw():
        p = Picture(16, 16)
        page(p, 1, 1, 10, 13)
        mark(p, 11, 11, 3, GREEN if mark is plus else RED)
        return p
    return draw


def included():
    p = Picture(13, 12)
    for i, (x, y) in enumerate(((2, 6), (3, 7), (4, 8), (5, 9), (6, 8), (7, 7), (8, 6), (9, 5), (10, 4), (11, 3))):
        p.box(x, y - 1, x, y, GREEN)
    return p


def excluded():
    p = Picture(13, 12)
    p.line(3, 2, 10, 9, RED)
    p.line(4, 2, 11, 9, RED)
    p.line(10, 2, 3, 9, RED)
    p.line(11, 2, 4, 9, RED)
    return p


def options():
    """A cog on the left and the drop-down arrow part on the right."""
    p = Picture(27, 16)
    p.disc(8, 8, 6.5, (110, 110, 120))
    for angle in range(0, 360, 45):
        a = math.radians(angle)
        x, y = 8 + 6.5 * math.cos(a), 8 + 6.5 * math.sin(a)
        p.box(int(x) - 1, int(y) - 1, int(x), int(y), (110, 110, 120))
    p.disc(8, 8, 2.5, CLEAR)
    p.line(18, 2, 18, 13, (128, 128, 128))
    p.triangle(((20, 6), (26, 6), (23, 10)), INK)
    return p


def expander(open_):
    def draw():
        p = Picture(9, 9)
        p.box(1, 1, 7, 7, (255, 255, 255))
        p.frame(0, 0, 8, 8, (128, 128, 128))
        p.box(2, 4, 6, 4, INK)
        if not open_:
            p.box(4, 2, 4, 6, INK)
        return p
    return draw


# id, file, drawing: the rows of the program's interface-image table.
INTERFACE_PICTURES = [
    (6001, "trafo_add.png", trafo_add),
    (6002, "trafo_del.png", trafo_del),
    (6003, "trafo_up.png", arrow_picture(True)),
    (6004, "trafo_down.png", arrow_picture(False)),
    (6005, "copy_template.png", copy_template),
    (6006, "reset_credits.png", reset_credits),
    (6007, "layerup.png", layer_with(lambda p: arrow(p, True, GREEN, 9, 14, 6, 15))),
    (6008, "layerdown.png", layer_with(lambda p: arrow(p, False, GREEN, 9, 14, 6, 15))),
    (6009, "layeradd.png", layer_with(lambda p: plus(p, 12, 12, 3, GREEN))),
    (6010, "layerdel.png", layer_with(lambda p: minus(p, 12, 12, 3, RED))),
    (6011, "layerclone.png", layer_clone),
    (6012, "texture_select.png", texture_select),
    (6013, "new.png", new_page),
    (6014, "trash.png", trash),
    (6015, "open.png", open_folder),
    (6016, "copy.png", copy_pages),
    (6017, "help.png", help_mark),
    (6018, "select_formula.png", select_formula),
    (6019, "clear_formula.png", clear_formula),
    (6035, "move_up.png", arrow_picture(True)),
    (6036, "move_down.png", arrow_picture(False)),
    (6020, "lupe.png", lupe),
    (6021, "job_running.png", play(GREEN)),
    (6022, "job_paused.png", pause),
    (6023, "job_stopped.png", stopped),
    (6024, "btn_start.png", play(GREEN)),
    (6025, "btn_pause.png", pause),
    (6026, "btn_stopped.png", stopped),
    (6028, "btn_addjob.png", job_with(plus)),
    (6029, "btn_deljob.png", job_with(minus)),
    (6030, "btn_included.png", included),
    (6031, "btn_excluded.png", excluded),
    (6034, "btn_options.png", options),
    (6037, "expanded.png", expander(True)),
    (6038, "collapsed.png", expander(False)),
]


def write_pictures():
    os.makedirs(PICTURES, exist_ok=True)
    for _, name, draw in INTERFACE_PICTURES:
        with open(os.path.join(PICTURES, name), "wb") as f:
            f.write(draw().png())


# The toolbar's own images, 16 x 15 each, left to right in this order; the
# toolbar takes RGB(192, 192, 192) as their transparent colour.
TOOLBAR_BACK = (192, 192, 192)


def toolbar_image(index, x, y):
    """One of the ten own toolbar images at its own x (0..15), y (0..14)."""
    ink, red, green, blue = (40, 40, 40), (200, 30, 30), (30, 150, 50), (40, 80, 190)
    if index == 0:  # SaveAll: two disks, one behind the other
        for ox, oy in ((4, 0), (0, 4)):
            if ox <= x <= ox + 10 and oy <= y <= oy + 10:
                if x in (ox, ox + 10) or y in (oy, oy + 10):
                    return ink
                if oy + 1 <= y <= oy + 3 and ox + 3 <= x <= ox + 7:
                    return (230, 230, 230)
                return blue
    elif index == 1:  # Calculate: a green triangle pointing right
        if 3 <= x <= 13 and abs(y - 7) <= (13 - x) * 0.7:
            return green
    elif index == 2:  # StopPic: a window with a red cross
        if 1 <= x <= 14 and 1 <= y <= 13:
            if y <= 3:
                return blue
            if x in (1, 14) or y == 13:
                return ink
            if abs((x - 7.5) - (y - 8)) < 1 or abs((x - 7.5) + (y - 8)) < 1:
                return red
            return (250, 250, 250)
    elif index == 3:  # Clone: two overlapping frames
        for ox, oy in ((1, 1), (6, 5)):
            if ox <= x <= ox + 8 and oy <= y <= oy + 8 and (x in (ox, ox + 8) or y in (oy, oy + 8)):
                return ink
    elif index == 4:  # DefValues: a circular arrow
        r = math.hypot(x - 7.5, y - 7.5)
        if 4 <= r <= 6 and not (x > 8 and y < 7):
            return blue
        if 9 <= x <= 13 and 3 <= y <= 7 and x - 9 <= y - 3:
            return blue
    elif index == 5:  # DeletePic: a red cross
        if abs(x - y - 0.5) <= 1.2 and 2 <= x <= 13 or abs(x + y - 14.5) <= 1.2 and 2 <= x <= 13:
            return red
    elif index == 6:  # Resume: a blue triangle after a bar
        if 3 <= x <= 4 and 3 <= y <= 11:
            return blue
        if 6 <= x <= 13 and abs(y - 7) <= (13 - x) * 0.6:
            return blue
    elif index == 7:  # Size: a frame with a diagonal two-way arrow
        if x in (1, 14) and 1 <= y <= 13 or y in (1, 13) and 1 <= x <= 14:
            return ink
        if abs(x - y) <= 0.5 and 3 <= x <= 11 or (x == 3 and 3 <= y <= 6) or (y == 3 and 3 <= x <= 6) \
                or (x == 11 and 8 <= y <= 11) or (y == 11 and 8 <= x <= 11):
            return green
    elif index == 8:  # Stop: two pause bars
        if 3 <= y <= 11 and (4 <= x <= 6 or 9 <= x <= 11):
            return red
    elif index == 9:  # Presets: a palette of four swatches
        swatches = ((1, 1, red), (8, 1, green), (1, 8, blue), (8, 8, (230, 180, 30)))
        for ox, oy, colour in swatches:
            if ox <= x <= ox + 5 and oy <= y <= oy + 5:
                return ink if x in (ox, ox + 5) or y in (oy, oy + 5) else colour
    return TOOLBAR_BACK


def toolbar_strip(x, y):
    return toolbar_image(x // 16, x % 16, y)


# The fractal-type pictures, 16 x 16, resource ids 28100 + FractalType
# (0..29): each type that the program makes shows a small drawing of what
# it calculates on a tile of its own colour, so that the lists and the
# fractal tree tell the types apart at a glance; the codes of no current
# type (old files map them to others) share one plain spiral tile.
TYPE_PICTURE_FIRST = 28100
TILE_EDGE = (70, 70, 80)


def supersampled(shade, n=4):
    """A 16 x 16 pixel function that averages shade(u, v) (u, v in 0..16)
    over n x n points of each pixel."""
    def pixel(x, y):
        total = [0, 0, 0]
        for j in range(n):
            for i in range(n):
                c = shade(x + (i + 0.5) / n, y + (j + 0.5) / n)
                for k in range(3):
                    total[k] += c[k]
        return tuple(int(round(t / (n * n))) for t in total)
    return pixel


def tile(inner):
    """inner(x, y) inside a rounded dark edge on the list's white."""
    def pixel(x, y):
        corner = (x in (0, 15)) and (y in (0, 15))
        if corner:
            return WHITE
        if x in (0, 15) or y in (0, 15):
            return TILE_EDGE
        return inner(x, y)
    return pixel


def escapetime_shade(u, v):
    # The Mandelbrot set in black on bands of blue and gold.
    c = complex(-2.05 + u / 16 * 2.7, (v - 8) / 16 * 2.7)
    z = 0j
    for n in range(40):
        z = z * z + c
        if abs(z) > 2:
            return mix((20, 40, 120), (250, 200, 60), min(1.0, n / 10.0))
    return (0, 0, 0)


def quaternion_shade(u, v):
    # A lit ball with a dent: a body in space.
    dx, dy = (u - 8) / 6.2, (v - 8) / 6.2
    d = dx * dx + dy * dy
    if d > 1:
        return mix((30, 30, 50), (70, 70, 110), v / 16)
    dz = math.sqrt(1 - d)
    light = max(0.0, -0.5 * dx - 0.6 * dy + 0.62 * dz)
    ridge = 0.15 * math.cos(6 * math.atan2(dy, dx))
    level = min(1.0, 0.15 + 0.85 * light + ridge * dz)
    return mix((60, 20, 80), (250, 170, 230), max(0.0, level))


def attractor_shade(u, v):
    # Two loops of an orbit glowing on black.
    glow = 0.0
    for k in range(240):
        t = k / 240 * 2 * math.pi
        x = 8 + 6.0 * math.sin(t) * (1 + 0.25 * math.cos(2 * t))
        y = 8 + 3.6 * math.sin(2 * t) + 0.8 * math.cos(t)
        d2 = (u - x) ** 2 + (v - y) ** 2
        glow += math.exp(-d2 * 4) * 0.5
    return mix((5, 5, 20), (120, 240, 255), min(1.0, glow))


def ifs_shade(u, v):
    # The Sierpinski triangle: a point is out once a halving puts it in a
    # middle hole.
    paper, ink = (245, 245, 230), (20, 110, 50)
    a, b = (u - 1.5) / 13 - ((14.5 - v) / 13) / 2, (14.5 - v) / 13
    if a < 0 or b < 0 or a + b > 1:
        return paper
    for _ in range(3):
        a, b = a * 2, b * 2
        if a >= 1:
            a -= 1
        elif b >= 1:
            b -= 1
        elif a + b > 1:
            return paper
    return ink


def lsystem_shade(u, v):
    # A branching plant from the ground.
    def branches(x, y, angle, length, depth, out):
        x2, y2 = x + length * math.sin(angle), y - length * math.cos(angle)
        out.append((x, y, x2, y2, depth))
        if depth > 0:
            branches(x2, y2, angle - 0.5, length * 0.68, depth - 1, out)
            branches(x2, y2, angle + 0.45, length * 0.72, depth - 1, out)
    if not hasattr(lsystem_shade, "segments"):
        lsystem_shade.segments = []
        branches(8, 15, 0.0, 5.2, 4, lsystem_shade.segments)
    for x1, y1, x2, y2, depth in lsystem_shade.segments:
        ex, ey = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((u - x1) * ex + (v - y1) * ey) / (ex * ex + ey * ey)))
        if math.hypot(u - x1 - t * ex, v - y1 - t * ey) < 0.25 + 0.2 * depth:
            return (110, 70, 30) if depth >= 3 else (40, 150, 50)
    return mix((200, 230, 250), (250, 250, 240), v / 16)


def plasma_shade(u, v):
    # Soft clouds of colour.
    a = math.sin(u * 0.7) + math.sin(v * 0.55 + u * 0.3) + math.sin(math.hypot(u - 11, v - 4) * 0.9)
    t = (a + 3) / 6
    return tuple(int(128 + 120 * math.cos(2 * math.pi * (t + k / 3.0))) for k in range(3))


def dynamic_shade(u, v):
    # The path of a damped system spiralling into its rest point.
    r = math.hypot(u - 8, v - 8)
    a = math.atan2(v - 8, u - 8)
    best = 9.0
    for turn in range(4):
        angle = a + 2 * math.pi * turn
        radius = 7.0 * math.exp(-0.16 * angle)
        best = min(best, abs(r - radius))
    if best < 0.55:
        return (230, 80, 40)
    return (250, 245, 230)


def layered_shade(u, v):
    # Three sheets stacked over each other.
    for k, colour in enumerate(((60, 140, 220), (230, 160, 40), (200, 60, 80))):
        x0, y0 = 2.5 + 2.2 * (2 - k), 2.5 + 2.2 * k
        if x0 <= u <= x0 + 7.5 and y0 <= v <= y0 + 6.5:
            edge = min(u - x0, x0 + 7.5 - u, v - y0, y0 + 6.5 - v)
            return (40, 40, 40) if edge < 0.6 else colour
    return (245, 245, 245)


def image_shade(u, v):
    # A picture: a sun over hills.
    if math.hypot(u - 11, v - 5) < 2.3:
        return (250, 210, 50)
    if v > 10 + 2.5 * math.sin(u * 0.5):
        return (60, 150, 60)
    return mix((110, 170, 240), (200, 225, 250), v / 12)


TYPE_SHADES = {6: plasma_shade, 8: dynamic_shade, 9: lsystem_shade, 10: ifs_shade, 14: escapetime_shade,
               15: layered_shade, 16: quaternion_shade, 17: image_shade, 18: attractor_shade}


def type_picture(kind):
    if kind in TYPE_SHADES:
        return tile(supersampled(TYPE_SHADES[kind]))

    def plain(x, y):
        return WHITE if spiral(x, y, 7.5, 7.5, 3.0) > 0.75 else (150, 150, 160)
    return tile(plain)


def main():
    write_pictures()
    os.makedirs(OUT, exist_ok=True)
    write_bmp("logo.bmp", 154, 48, logo)
    write_bmp("helplink.bmp", 85, 26, link)
    write_bmp("blend_a.bmp", 100, 50, blend_a)
    write_bmp("blend_b.bmp", 100, 50, blend_b)
    write_bmp("key.bmp", 27, 23, key_icon)
    write_bmp("palette_on.bmp", 20, 20, palette_toggle(True))
    write_bmp("palette_off.bmp", 20, 20, palette_toggle(False))
    for kind in TREE_BITMAPS:
        write_bmp("tree%d.bmp" % kind, 16, 16, tree_image(kind))
    write_ico("fractal_open.ico", (16,), icon((230, 120, 60)))
    write_ico("fractal.ico", (16,), icon((200, 90, 40)))
    write_ico("main.ico", (16, 32), icon((60, 120, 255)))
    write_ico("child.ico", (16, 32), icon((255, 160, 40)))
    write_ico("tool.ico", (16, 32), icon((80, 200, 120)))
    write_bmp("toolbar.bmp", 160, 15, toolbar_strip)
    for kind in range(30):
        write_bmp("type%d.bmp" % (TYPE_PICTURE_FIRST + kind), 16, 16, type_picture(kind))


if __name__ == "__main__":
    main()
