#!/usr/bin/env python3
"""Draws the pictures of Spiralix.exe's resource script (app/resources/):
the interface bitmaps, the check marks of the context menu, the icons of
the tree views, the full-preset picture of the preset menu, the program's
own cursor and the two splash pictures. Each
is a small geometric drawing made here; run again after changing a drawing
and commit the files. The sound that tells of a long calculation's end is
made here too: a short two-note chime."""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_ui_resources as ui  # noqa: E402  (BMP and ICO writers)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "resources")

# Interface bitmaps loaded by PApplication::LoadBitmaps (28073-28075, 28082
# and 28083 are the toolkit's own, in ui/resources).
INTERFACE_BITMAPS = ([28006, 28007] + list(range(28018, 28022)) + list(range(28025, 28046))
                     + list(range(28065, 28073)) + [28080, 28081, 28084])
CHECK_MARKS = list(range(28047, 28063))
# The pictures of the tool windows' bitmap buttons: the palette editor's
# colour picker and presets, a light switched on and off, and the manual
# and automatic adjustment of the quaternion's depth of field and fog.
BUTTON_BITMAPS = [28014, 28016, 28017, 28022, 28063, 28064]
TREE_ICONS = list(range(28206, 28237))
# The picture beside a full preset in the preset menu.
FULL_PRESET_PICTURE = 28085


def hue(index, count):
    """An RGB colour spread evenly around the colour wheel."""
    a = 2 * math.pi * index / count
    return tuple(int(128 + 100 * math.cos(a + k * 2 * math.pi / 3)) for k in range(3))


def interface_bitmap(rid, index):
    # A framed square with a diagonal band in a colour of its own, so that
    # every bitmap is told apart at a glance.
    colour = hue(index, len(INTERFACE_BITMAPS))

    def pixel(x, y):
        if x in (0, 15) or y in (0, 15):
            return (64, 64, 64)
        if abs(x - y) <= 2 or abs(x + y - 15) <= 1 and rid % 2:
            return colour
        return (236, 233, 216)
    return pixel


def button_bitmap(rid):
    face, dark = (236, 233, 216), (64, 64, 64)

    def picker(x, y):
        # A pipette from the top right down to a red drop.
        if abs(x + y - 15) <= 1 and x >= 5:
            return dark
        if (x - 3) ** 2 + (y - 12) ** 2 <= 5:
            return (220, 40, 40)
        return face

    def presets(x, y):
        # Three by three swatches of the colour wheel.
        if x % 5 == 0 or y % 5 == 0:
            return dark
        return hue(y // 5 * 3 + x // 5, 9)

    def light(on):
        def pixel(x, y):
            d = (x - 7.5) ** 2 + (y - 7.5) ** 2
            if d <= 16:
                return (255, 220, 40) if on else (150, 150, 150)
            if on and d <= 49 and (abs(x - 7.5) < 1 or abs(y - 7.5) < 1 or abs(abs(x - 7.5) - abs(y - 7.5)) < 1):
                return (230, 180, 20)
            return face
        return pixel

    def manual(x, y):
        # A slider: a groove and its knob.
        if y == 8 and 1 <= x <= 14:
            return dark
        if 4 <= x <= 7 and 4 <= y <= 12:
            return (80, 130, 220)
        return face

    def automatic(x, y):
        # The letter A.
        if 2 <= y <= 13 and (abs(2 * x - 15 + (y - 13) * 5 // 11) <= 1 or abs(2 * x - 15 - (y - 13) * 5 // 11) <= 1):
            return dark
        if y == 9 and 5 <= x <= 10:
            return dark
        return face
    return {28014: picker, 28016: light(True), 28017: light(False), 28022: presets,
            28063: manual, 28064: automatic}[rid]


def check_mark(rid):
    # Even ids are the checked state (a tick), odd ids the plain state (an
    # empty box): the context menu pairs them.
    checked = rid % 2 == 0

    def pixel(x, y):
        if x in (0, 12) or y in (0, 12):
            return (0, 0, 0)
        if checked and (y == x + 3 and 2 <= x <= 5 or y == 13 - x and 5 <= x <= 10 or
                        y == x + 2 and 2 <= x <= 5 or y == 12 - x and 5 <= x <= 10):
            return (0, 0, 0)
        return (255, 255, 255)
    return pixel


def tree_icon(index):
    colour = hue(index, len(TREE_ICONS))

    def pixel(x, y, size):
        cx = cy = (size - 1) / 2
        r = math.hypot(x - cx, y - cy)
        if r > size / 2 - 0.5:
            return (255, 255, 255)
        v = ui.spiral(x, y, cx, cy, 2.0 + index % 4)
        return tuple(int(c * (0.5 + 0.5 * v)) for c in colour)
    return pixel


def full_preset(x, y):
    # The four parts a full preset sets at once (transformations, formula,
    # inside and outside colouring) as four rounded tiles; the menu shows
    # its own background through the clear pixels.
    colours = {(0, 0): (60, 120, 220), (1, 0): (40, 160, 70), (0, 1): (235, 175, 30), (1, 1): (210, 60, 60)}
    cell = (x >= 8, y >= 8)
    u, v = x - (8 if cell[0] else 0), y - (8 if cell[1] else 0)
    if not (0 <= u <= 6 and 0 <= v <= 6) or (u in (0, 6) and v in (0, 6)):
        return (0, 0, 0, 0)
    if u in (0, 6) or v in (0, 6):
        return (50, 50, 60, 255)
    r, g, b = colours[(int(cell[0]), int(cell[1]))]
    if u + v <= 3:  # a highlight in the upper left corner
        r, g, b = (min(255, c + 50) for c in (r, g, b))
    return (r, g, b, 255)


def splash(width, height, levels):
    # A spiral of blue bands; the palette version keeps to a few levels so
    # that it shows the same on a 256-colour display.
    def pixel(x, y):
        v = ui.spiral(x, y, width * 0.3, height * 0.45, 9.0)
        if levels:
            v = round(v * levels) / levels
        return (int(20 + 60 * v), int(40 + 110 * v), int(90 + 165 * v))
    return pixel


def write_cursor(name):
    # 32 x 32 monochrome cursor: a cross with a small spiral, hot spot in the
    # middle (16, 16).
    size = 32
    xor_rows, and_rows = [], []
    for y in range(size - 1, -1, -1):
        xor_bits, and_bits = 0, 0
        for x in range(size):
            on = (x == 16 and abs(y - 16) <= 10) or (y == 16 and abs(x - 16) <= 10)
            on = on or (4 <= math.hypot(x - 16, y - 16) <= 5 and (x + y) % 3 == 0)
            # Drawn pixels are opaque black (AND 0, XOR 0); the rest is
            # transparent (AND 1).
            if not on:
                and_bits |= 1 << (31 - x)
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    colours = struct.pack("<II", 0x000000, 0xFFFFFF)
    blob = header + colours + b"".join(xor_rows) + b"".join(and_rows)
    out = struct.pack("<HHH", 0, 2, 1)
    out += struct.pack("<BBBBHHII", size, size, 2, 0, 16, 16, len(blob), 22)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(out + blob)


def write_chime(name):
    # 8-bit mono PCM at 11025 Hz, a fifth upwards (880 Hz, then 1320 Hz),
    # each note fading out: about 0.3 s, 3.3 KB.
    rate, note = 11025, 0.15
    samples = bytearray()
    for frequency in (880.0, 1320.0):
        count = int(rate * note)
        for i in range(count):
            t = i / rate
            fade = math.exp(-6.0 * i / count) * min(1.0, i / 40.0)
            samples.append(128 + int(round(90 * fade * math.sin(2 * math.pi * frequency * t))))
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
    body += b"data" + struct.pack("<I", len(samples)) + bytes(samples)
    if len(samples) % 2:
        body += b"\0"
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def main():
    os.makedirs(OUT, exist_ok=True)
    ui.OUT = OUT
    for index, rid in enumerate(INTERFACE_BITMAPS):
        ui.write_bmp("ui%d.bmp" % rid, 16, 16, interface_bitmap(rid, index))
    for rid in BUTTON_BITMAPS:
        ui.write_bmp("button%d.bmp" % rid, 16, 16, button_bitmap(rid))
    for rid in CHECK_MARKS:
        ui.write_bmp("check%d.bmp" % rid, 13, 13, check_mark(rid))
    for index, rid in enumerate(TREE_ICONS):
        ui.write_ico("tree%d.ico" % rid, [16], tree_icon(index))
    ui.write_bmp_alpha("fullpreset.bmp", 16, 16, full_preset)
    ui.write_bmp("splash24.bmp", 328, 248, splash(328, 248, 0))
    ui.write_bmp("splash8.bmp", 328, 248, splash(328, 248, 6))
    write_cursor("spiral.cur")
    write_chime("finish.wav")
    # The resource lines of the pictures and the sound, included by
    # Spiralix.rc.
    with open(os.path.join(OUT, "pictures.rc"), "w", newline="\n") as f:
        f.write("// Written by tools/gen_app_resources.py: the pictures of Spiralix.exe.\n")
        for rid in INTERFACE_BITMAPS:
            f.write('%d BITMAP "ui%d.bmp"\n' % (rid, rid))
        for rid in BUTTON_BITMAPS:
            f.write('%d BITMAP "button%d.bmp"\n' % (rid, rid))
        for rid in CHECK_MARKS:
            f.write('%d BITMAP "check%d.bmp"\n' % (rid, rid))
        for rid in TREE_ICONS:
            f.write('%d ICON "tree%d.ico"\n' % (rid, rid))
        f.write('%d BITMAP "fullpreset.bmp"\n' % FULL_PRESET_PICTURE)
        f.write('SPLASH24 BITMAP "splash24.bmp"\nSPLASH8 BITMAP "splash8.bmp"\n')
        f.write('125 CURSOR "spiral.cur"\n')
        f.write('28300 WAVE "finish.wav"\n')


if __name__ == "__main__":
    main()
