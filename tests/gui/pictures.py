#!/usr/bin/env python3
# Picture checks of the GUI tests on binary PPM captures of a fractal
# window. zoom and shift print the share (0..1) of the compared pixels that
# agree:
#   zoom BEFORE AFTER CX CY [FACTOR]
#                             AFTER is BEFORE magnified FACTOR times (2 when
#                             not given) about (CX, CY), which became the
#                             centre: pixel (x, y) of AFTER against pixel
#                             (CX + (x - W/2) / FACTOR, CY + (y - H/2) /
#                             FACTOR) of BEFORE. Only the inside
#                             of the set (black) is compared: the colouring
#                             of the outside follows the new view, the set
#                             does not (a view 4 pixels off scores 0.93, a
#                             zoom about the centre 0.55)
#   shift BEFORE AFTER DX DY  AFTER is BEFORE moved DX right and DY down:
#                             exact equality where both show the picture.
#                             The outside's colouring also follows the view
#                             a little, so the share is below 1 (0.86 here,
#                             0.76 a pixel off); exit code 3 when a shift up
#                             to 2 pixels away matches better
#   frame BEFORE AFTER X1 Y1 X2 Y2
#                             the selection box (X1, Y1)-(X2, Y2) drawn in
#                             AFTER over BEFORE: prints "edge E inside I",
#                             the share of the pixels of the frame's outer
#                             ring (x1 - 1 to x2, y1 - 1 to y2, where the
#                             sunken edge is drawn) that changed, and the share of the pixels more
#                             than 6 inside the box that did not
# Exit code 0 otherwise; the smoke test sets the share it needs.
#   outline BEFORE AFTER WIDTH
#                             two captures of the same rectangle, AFTER with
#                             an outline over it: prints "ring R inside I",
#                             the share of the pixels less than WIDTH from
#                             the edge that changed and the share of the
#                             others that changed (a frame: R well above 0,
#                             I 0)
#   differ A B                prints the share of pixels of two captures of
#                             the same size that differ by more than 24 in
#                             a channel
#   panes CAPTURE STRIP       the capture less a strip of STRIP rows at the
#                             bottom, cut into 2 x 2 panes: prints the number
#                             of distinct colours of each (top left, top
#                             right, bottom left, bottom right)
#   facts CAPTURE R G B [REFERENCE TOLERANCE]
#                             prints "corner R G B drawn D colours N" and,
#                             with a reference, " alike A": the top left
#                             pixel, the share of pixels that are not the
#                             background colour R G B (each channel within
#                             55 of it), the number of distinct colours, and
#                             the share of pixels within TOLERANCE per
#                             channel of REFERENCE (24-bit bottom-up BGR rows
#                             of the same size, as spxcalc --dump-bgr writes)
#   bounds CAPTURE            the box of the pixels that are not black:
#                             prints "width W height H off X Y", the shares
#                             of the capture's width and height it spans and
#                             how far (in shares of them) its centre lies
#                             from the capture's
#   blocks CAPTURE            the share of the pixels that are not black
#                             which are the top left of a 2 x 2 block of
#                             such pixels: a picture drawn point by point
#                             (an IFS) scores low, the same picture
#                             stretched from a smaller one high
#   framebuffer FILE X Y W H OUT
#                             the rectangle (X, Y, W x H) of the screen that
#                             Xvfb keeps in FILE (its -fbdir file, XWD) as
#                             the binary PPM OUT, an indexed screen's pixels
#                             looked up in the colormap the server has
#                             installed: the colours shown, not those a
#                             program reads back through its own driver.
#                             Prints "depth D class C"
#   shows OWN SCREEN X Y      exit code 0 when the screen capture SCREEN shows
#                             the window capture OWN at (X, Y): at least half
#                             of OWN's pixels that are not black (a window's
#                             child windows read black through its own device
#                             context), every second row and column, match
#   part BIG PART DX DY       exit code 0 when PART is, pixel for pixel, the
#                             part of BIG whose top left corner is (DX, DY)
#   finds CAPTURE BMP...      where each of the program's pictures (its
#                             resource files, 24-bit or 32-bit with alpha,
#                             whose clear pixels are not compared) shows in
#                             CAPTURE: one line "X Y" of its top left
#                             corner per picture, "-1 -1" when it shows
#                             nowhere whole (every pixel within 8 per
#                             channel); exit code 1 when one is missing
#   checker CAPTURE X Y W H   the number of rows of the rectangle (X, Y, W x H)
#                             that show a run of a checkerboard (cells of 1,
#                             2 or 4 pixels of two colours taking turns, 8
#                             cells long, the row a cell below in the other
#                             phase): the dock column's background
#   pixel CAPTURE FX FY [FX FY ...]
#                             prints "R G B", the pixel at (FX x width,
#                             FY x height), rounded down, a line per point
#   highlight CAPTURE         prints "TOP HEIGHT" of the first run of 8 rows or
#                             more whose most common colour is not the one most
#                             rows have (a menu's highlighted item; the border
#                             and separators are thinner), "-1 0" without one
#   colormap FILE REFERENCE   which colours the colormap in Xvfb's screen file
#                             holds: prints "fractal F of N cube C", F of
#                             the N distinct colours of REFERENCE (24-bit
#                             BGR, as spxcalc --dump-bgr writes) and C of
#                             the 216 colours of the program's colour cube
#                             of 8-bit screens (steps of 0x33)
#   grab SECONDS X Y W H DIR  records the rectangle (X, Y, W x H) of the
#                             screen of $DISPLAY (ffmpeg's X11 grabber, 30
#                             frames a second, the pointer left out) for at
#                             most SECONDS, or until stopped by SIGTERM:
#                             every frame that differs from the one before
#                             becomes DIR/NNNN.ppm, the first at once
#   stale DIR TOP BOTTOM      DIR's frames (as grab keeps them) checked for
#                             pixels carried along on the way from the
#                             first frame to the last: a frame is either
#                             the first one but in rows TOP to BOTTOM
#                             (where the clicked window lies), or shows
#                             only pixels of the last frame, its most
#                             common colour (the background) or white
#                             (where a field is cleared before its text
#                             is drawn). Prints "frame F wrong N", the
#                             frame with the most other pixels and their
#                             number ("-" and 0 when none has any)
import os
import re
import signal
import struct
import subprocess
import sys
from collections import Counter


def read_ppm_bytes(path):
    with open(path, "rb") as f:
        data = f.read()
    parts = data.split(maxsplit=4)
    assert parts[0] == b"P6", path
    width, height = int(parts[1]), int(parts[2])
    return width, height, parts[4][: width * height * 3]


def read_ppm(path):
    width, height, pixels = read_ppm_bytes(path)
    return width, height, lambda x, y: pixels[(y * width + x) * 3 : (y * width + x) * 3 + 3]


def inside(pixel):
    return pixel == b"\0\0\0"


def zoom(before, after, cx, cy, factor=2.0):
    w, h, old = read_ppm(before)
    _, _, new = read_ppm(after)
    alike = total = 0
    for y in range(h):
        for x in range(w):
            sx, sy = int(cx + (x - w // 2) / factor), int(cy + (y - h // 2) / factor)
            if 0 <= sx < w and 0 <= sy < h:
                total += 1
                alike += inside(new(x, y)) == inside(old(sx, sy))
    return alike / max(total, 1)


def shift(before, after, dx, dy):
    w, h, old = read_ppm(before)
    _, _, new = read_ppm(after)
    alike = total = 0
    for y in range(max(0, dy), min(h, h + dy)):
        for x in range(max(0, dx), min(w, w + dx)):
            total += 1
            alike += new(x, y) == old(x - dx, y - dy)
    return alike / max(total, 1)


def frame(before, after, x1, y1, x2, y2):
    w, h, old = read_ppm(before)
    _, _, new = read_ppm(after)
    left, top, right, bottom = x1 - 1, y1 - 1, x2, y2
    edge = [(x, y) for x in range(left, right + 1) for y in (top, bottom)]
    edge += [(x, y) for y in range(top + 1, bottom) for x in (left, right)]
    inner = [(x, y) for x in range(x1 + 6, x2 - 5) for y in range(y1 + 6, y2 - 5)]
    def share(points, changed):
        points = [(x, y) for x, y in points if 0 <= x < w and 0 <= y < h]
        return sum((new(x, y) != old(x, y)) == changed for x, y in points) / max(len(points), 1)
    return "edge %.3f inside %.3f" % (share(edge, True), share(inner, False))


def facts(capture, background, reference=None, tolerance=0):
    w, h, pixel = read_ppm(capture)
    px = [tuple(pixel(x, y)) for y in range(h) for x in range(w)]
    drawn = sum(1 for p in px if any(abs(c - b) > 55 for c, b in zip(p, background))) / len(px)
    line = "corner %d %d %d drawn %.3f colours %d" % (px[0] + (drawn, len(set(px))))
    if reference:
        bgr = open(reference, "rb").read()
        alike = 0
        for y in range(h):
            for x in range(w):
                at = ((h - 1 - y) * w + x) * 3
                b, g, r = bgr[at : at + 3]
                p = px[y * w + x]
                alike += abs(p[0] - r) <= tolerance and abs(p[1] - g) <= tolerance and abs(p[2] - b) <= tolerance
        line += " alike %.3f" % (alike / (w * h))
    return line


def read_xwd(path):
    data = open(path, "rb").read()
    # Xvfb writes the header's 25 words and the colormap's pixel words
    # most significant byte first, the colour words in its own order.
    header = struct.unpack(">25I", data[:100])
    header_size, entries = header[0], header[19]
    colormap = {}
    for i in range(entries):
        at = header_size + 12 * i
        pixel = struct.unpack(">I", data[at : at + 4])[0]
        colormap[pixel] = tuple(c >> 8 for c in struct.unpack("=3H", data[at + 4 : at + 10]))
    return data, header, colormap, header_size + 12 * entries


def colormap_holds(path, reference):
    _, _, colormap, _ = read_xwd(path)
    held = set(colormap.values())
    bgr = open(reference, "rb").read()
    wanted = {(bgr[i + 2], bgr[i + 1], bgr[i]) for i in range(0, len(bgr) - 2, 3)}
    steps = range(0, 256, 0x33)
    cube = {(r, g, b) for r in steps for g in steps for b in steps}
    return "fractal %d of %d cube %d" % (len(wanted & held), len(wanted), len(cube & held))


def framebuffer(path, left, top, width, height, out):
    data, header, colormap, image = read_xwd(path)
    depth, bits, line, visual = header[3], header[11], header[12], header[13]
    step = bits // 8
    rows = []
    for y in range(top, top + height):
        row = bytearray()
        for x in range(left, left + width):
            at = image + y * line + x * step
            value = int.from_bytes(data[at : at + step], "little")
            if bits == 8:
                row += bytes(colormap.get(value, (0, 0, 0)))
            else:
                row += bytes(((value >> 16) & 255, (value >> 8) & 255, value & 255))
        rows.append(bytes(row))
    with open(out, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height) + b"".join(rows))
    return "depth %d class %d" % (depth, visual)


def outline(before, after, width):
    w, h, old = read_ppm(before)
    w2, h2, new = read_ppm(after)
    assert (w, h) == (w2, h2), "captures of different sizes"
    changed = [0, 0]
    counted = [0, 0]
    for y in range(h):
        for x in range(w):
            inner = min(x, y, w - 1 - x, h - 1 - y) >= width
            counted[inner] += 1
            changed[inner] += old(x, y) != new(x, y)
    return "ring %.3f inside %.3f" % (changed[0] / max(counted[0], 1), changed[1] / max(counted[1], 1))


def differ(first, second):
    w, h, a = read_ppm(first)
    w2, h2, b = read_ppm(second)
    assert (w, h) == (w2, h2), "captures of different sizes"
    changed = sum(1 for y in range(h) for x in range(w) if any(abs(p - q) > 24 for p, q in zip(a(x, y), b(x, y))))
    return changed / (w * h)


# Cells of two different colours taking turns in a row, four times each:
# for cells of 1, 2 and 4 pixels (the brush's pattern may be scaled).
CHECKER_RUNS = [(cell, re.compile(rb"((...)\2{%d})((?!\2)(...)\4{%d})(?:\1\3){3}" % (cell - 1, cell - 1), re.DOTALL))
                for cell in (1, 2, 4)]


def checker(capture, x, y, w, h):
    width, height, pixels = read_ppm_bytes(capture)
    rows = [pixels[((y + r) * width + x) * 3 : ((y + r) * width + x + w) * 3] for r in range(min(h + 4, height - y))]
    counted = 0
    for r, row in enumerate(rows[:h]):
        found = False
        for cell, run in CHECKER_RUNS:
            for match in run.finditer(row):
                start = match.start() - match.start() % 3
                length = 18 * cell
                # The row a cell below shows the same run a cell along.
                if r + cell < len(rows) and rows[r + cell][start : start + length] == row[start + 3 * cell : start + 3 * cell + length]:
                    found = True
                    break
            if found:
                break
        counted += found
    return counted


def bounds(capture):
    w, h, pixel = read_ppm(capture)
    drawn = [(x, y) for y in range(h) for x in range(w) if not inside(pixel(x, y))]
    if not drawn:
        return "width 0 height 0 off 1 1"
    xs, ys = [x for x, _ in drawn], [y for _, y in drawn]
    left, right, top, bottom = min(xs), max(xs) + 1, min(ys), max(ys) + 1
    return "width %.3f height %.3f off %.3f %.3f" % (
        (right - left) / w, (bottom - top) / h, abs(left + right - w) / 2 / w, abs(top + bottom - h) / 2 / h)


def blocks(capture):
    w, h, pixel = read_ppm(capture)
    lit = [[not inside(pixel(x, y)) for x in range(w)] for y in range(h)]
    drawn = sum(row.count(True) for row in lit)
    whole = sum(1 for y in range(h - 1) for x in range(w - 1)
                if lit[y][x] and lit[y][x + 1] and lit[y + 1][x] and lit[y + 1][x + 1])
    return whole / drawn if drawn else 0.0


def panes(capture, strip):
    w, h, pixel = read_ppm(capture)
    hw, hh = w // 2, (h - strip) // 2
    counts = []
    for top, left in ((0, 0), (0, hw), (hh, 0), (hh, hw)):
        counts.append(len({pixel(x, y) for y in range(top + 1, top + hh - 1) for x in range(left + 1, left + hw - 1)}))
    return counts


def shows(own, screen, x0, y0):
    w, h, pixel = read_ppm(own)
    sw, sh, shown = read_ppm(screen)
    same = total = 0
    for y in range(0, h, 2):
        for x in range(0, w, 2):
            if 0 <= x0 + x < sw and 0 <= y0 + y < sh and not inside(pixel(x, y)):
                total += 1
                same += pixel(x, y) == shown(x0 + x, y0 + y)
    return total > 0 and same >= 0.5 * total


def part_of(big, part, dx, dy):
    bw, bh, whole = read_ppm_bytes(big)
    pw, ph, piece = read_ppm_bytes(part)
    return pw + dx <= bw and ph + dy <= bh and all(
        piece[y * pw * 3 : (y + 1) * pw * 3] == whole[((y + dy) * bw + dx) * 3 : ((y + dy) * bw + dx + pw) * 3]
        for y in range(ph))


def read_bmp(path):
    """A BMP file's pixels as rows of (r, g, b) tuples, top row first; None
    for a pixel an alpha channel makes clear."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    size = bits // 8
    stride = (width * size + 3) & ~3
    rows = []
    for y in range(abs(height)):
        start = offset + (abs(height) - 1 - y if height > 0 else y) * stride
        row = []
        for x in range(width):
            b, g, r = data[start + x * size : start + x * size + 3]
            clear = size == 4 and data[start + x * size + 3] < 255
            row.append(None if clear else (r, g, b))
        rows.append(row)
    return rows


def finds(capture, picture):
    w, h, pixels = read_ppm_bytes(capture)
    rows = read_bmp(picture)
    marks = [(x, y, c) for y, row in enumerate(rows) for x, c in enumerate(row) if c is not None]
    pw, ph = len(rows[0]), len(rows)

    def near(px, py, c):
        at = (py * w + px) * 3
        return all(abs(pixels[at + k] - c[k]) <= 8 for k in range(3))
    # The candidates: where the picture's colour that the capture shows
    # least often shows exactly.
    shown = Counter(pixels[i : i + 3] for i in range(0, len(pixels), 3))
    ax, ay, anchor = min(marks, key=lambda m: shown[bytes(m[2])])
    at = pixels.find(bytes(anchor))
    while at >= 0:
        if at % 3 == 0:
            x, y = at // 3 % w - ax, at // 3 // w - ay
            if 0 <= x <= w - pw and 0 <= y <= h - ph and all(near(x + mx, y + my, c) for mx, my, c in marks):
                return x, y
        at = pixels.find(bytes(anchor), at + 1)
    return -1, -1


def highlight(capture):
    w, h, pixels = read_ppm_bytes(capture)
    rows = [pixels[y * w * 3 : (y + 1) * w * 3] for y in range(h)]
    common = [Counter(row[x * 3 : x * 3 + 3] for x in range(w)).most_common(1)[0][0] for row in rows]
    background = Counter(common).most_common(1)[0][0]
    start = None
    for y in range(h + 1):
        other = y < h and common[y] != background
        if other and start is None:
            start = y
        elif not other and start is not None:
            if y - start >= 8:
                return start, y - start
            start = None
    return -1, 0


def grab(seconds, left, top, width, height, folder):
    command = ["ffmpeg", "-loglevel", "error", "-f", "x11grab", "-draw_mouse", "0", "-framerate", "30",
               "-video_size", "%dx%d" % (width, height), "-i", "%s+%d,%d" % (os.environ["DISPLAY"], left, top),
               "-t", str(seconds), "-f", "rawvideo", "-pix_fmt", "rgb24", "-"]
    ffmpeg = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE)
    signal.signal(signal.SIGTERM, lambda *_: ffmpeg.terminate())
    size, previous, kept = width * height * 3, None, 0
    os.makedirs(folder, exist_ok=True)
    while True:
        frame = ffmpeg.stdout.read(size)
        if len(frame) < size:
            break
        if frame == previous:
            continue
        previous, kept = frame, kept + 1
        path = os.path.join(folder, "%04d.ppm" % kept)
        # Written whole before the name appears: the test polls for it.
        with open(path + ".part", "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (width, height) + frame)
        os.replace(path + ".part", path)
    ffmpeg.wait()


def stale(folder, top, bottom):
    names = sorted(n for n in os.listdir(folder) if n.endswith(".ppm"))
    frames = [read_ppm_bytes(os.path.join(folder, n))[2] for n in names]
    width = read_ppm_bytes(os.path.join(folder, names[0]))[0]
    row, first, last = 3 * width, frames[0], frames[-1]
    pixels = [last[i : i + 3] for i in range(0, len(last), 3)]
    allowed = (Counter(pixels).most_common(1)[0][0], b"\xff\xff\xff")
    worst, most = "-", 0
    for name, frame in zip(names, frames):
        if frame[: top * row] == first[: top * row] and frame[bottom * row :] == first[bottom * row :]:
            continue
        wrong = 0
        for y in range(0, len(frame), row):
            if frame[y : y + row] != last[y : y + row]:
                wrong += sum(1 for i in range(y // 3, (y + row) // 3)
                             if frame[3 * i : 3 * i + 3] not in (pixels[i],) + allowed)
        if wrong > most:
            worst, most = name, wrong
    return "frame %s wrong %d" % (worst, most)


if __name__ == "__main__":
    if sys.argv[1] == "grab":
        grab(*(int(c) for c in sys.argv[2:7]), sys.argv[7])
        sys.exit(0)
    if sys.argv[1] == "stale":
        print(stale(sys.argv[2], int(sys.argv[3]), int(sys.argv[4])))
        sys.exit(0)
    if sys.argv[1] in ("shows", "part"):
        test = {"shows": shows, "part": part_of}[sys.argv[1]]
        sys.exit(0 if test(sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])) else 1)
    if sys.argv[1] == "checker":
        print(checker(sys.argv[2], *(int(c) for c in sys.argv[3:7])))
        sys.exit(0)
    if sys.argv[1] == "pixel":
        w, h, pixel = read_ppm(sys.argv[2])
        for fx, fy in zip(sys.argv[3::2], sys.argv[4::2]):
            print(*pixel(int(w * float(fx)), int(h * float(fy))))
        sys.exit(0)
    if sys.argv[1] == "highlight":
        print(*highlight(sys.argv[2]))
        sys.exit(0)
    if sys.argv[1] == "finds":
        places = [finds(sys.argv[2], picture) for picture in sys.argv[3:]]
        for place in places:
            print(*place)
        sys.exit(0 if all(place[0] >= 0 for place in places) else 1)
    if sys.argv[1] == "outline":
        print(outline(sys.argv[2], sys.argv[3], int(sys.argv[4])))
        sys.exit(0)
    if sys.argv[1] == "differ":
        print("%.4f" % differ(sys.argv[2], sys.argv[3]))
        sys.exit(0)
    if sys.argv[1] == "blocks":
        print("%.3f" % blocks(sys.argv[2]))
        sys.exit(0)
    if sys.argv[1] == "bounds":
        print(bounds(sys.argv[2]))
        sys.exit(0)
    if sys.argv[1] == "panes":
        print(" ".join(str(n) for n in panes(sys.argv[2], int(sys.argv[3]))))
        sys.exit(0)
    if sys.argv[1] == "facts":
        args = sys.argv[2:]
        background = tuple(int(c) for c in args[1:4])
        if len(args) > 4:
            print(facts(args[0], background, args[4], int(args[5])))
        else:
            print(facts(args[0], background))
        sys.exit(0)
    if sys.argv[1] == "framebuffer":
        print(framebuffer(sys.argv[2], *(int(c) for c in sys.argv[3:7]), sys.argv[7]))
        sys.exit(0)
    if sys.argv[1] == "colormap":
        print(colormap_holds(sys.argv[2], sys.argv[3]))
        sys.exit(0)
    if sys.argv[1] == "frame":
        print(frame(sys.argv[2], sys.argv[3], *(int(c) for c in sys.argv[4:8])))
        sys.exit(0)
    check, a, b, u, v = sys.argv[1:6]
    u, v = int(u), int(v)
    extra = [float(f) for f in sys.argv[6:7]]
    share = {"zoom": zoom, "shift": shift}[check](a, b, u, v, *extra)
    print("%.4f" % share)
    if check == "shift":
        for du in range(-2, 3):
            for dv in range(-2, 3):
                if (du or dv) and shift(a, b, u + du, v + dv) > share:
                    sys.exit(3)
