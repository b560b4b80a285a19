#!/usr/bin/env python3
# The view of a deep-zoom animation frame computed independently with
# Python decimals: the centre splined (or Hermite-interpolated) over all
# keys, moving in step with the view width, and the half sizes as the
# exponentials of their splined logarithms.
#   anim_reference.py write MODE FILE     writes the animation-data file
#   anim_reference.py check MODE FRAME    reads a frame's dump on stdin,
#                                         prints "ok" or what differs
import math
import sys
from decimal import Decimal, getcontext

getcontext().prec = 120

# Three keys 10 frames apart; their centres share the first 50 digits.
SHARED_X = "-0.74364388703715870475219150611477416004499737591298"
SHARED_Y = "0.13182590420531197049800409094451737047304981034543"
OFFSETS = [(Decimal(7), Decimal(-3)), (Decimal(19), Decimal(4)), (Decimal(11), Decimal(9))]
HALF_WIDTHS = [1e-47, 3e-49, 2e-51]
GAPS = [10, 8, 12]


def keys():
    out = []
    for (ox, oy), hw in zip(OFFSETS, HALF_WIDTHS):
        cx = Decimal(SHARED_X) + ox * Decimal("1e-52")
        cy = Decimal(SHARED_Y) + oy * Decimal("1e-52")
        out.append((cx, cy, hw, hw * 0.75))
    return out


def times():
    t = [0.0]
    for g in GAPS[1:]:
        t.append(t[-1] + g)
    return t


def natural_spline(x, y):
    n = len(x) - 1
    m = [y[0] * 0 for _ in x]
    if n < 2:
        return m
    # Tridiagonal system of the natural spline's second derivatives.
    a = [0] * (n + 1)
    r = [y[0] * 0] * (n + 1)
    for k in range(1, n):
        h0, h1 = x[k] - x[k - 1], x[k + 1] - x[k]
        a[k] = 2 * (h0 + h1)
        r[k] = 6 * ((y[k + 1] - y[k]) / type(y[0])(h1) - (y[k] - y[k - 1]) / type(y[0])(h0))
    for k in range(2, n):
        h = x[k] - x[k - 1]
        f = h / a[k - 1]
        a[k] -= f * h
        r[k] -= type(y[0])(f) * r[k - 1]
    for k in range(n - 1, 0, -1):
        m[k] = (r[k] - type(y[0])(x[k + 1] - x[k]) * m[k + 1]) / type(y[0])(a[k])
    return m


def interval(x, t):
    for j in range(1, len(x)):
        if x[j - 1] <= t <= x[j]:
            return j
    return len(x) - 1


def spline_at(x, y, m, t, smooth):
    num = type(y[0])
    j = interval(x, t)
    h = x[j] - x[j - 1]
    if not smooth or len(x) == 2:
        return y[j - 1] + (y[j] - y[j - 1]) * num((t - x[j - 1]) / h)
    A, B = num(x[j] - t), num(t - x[j - 1])
    H = num(h)
    return (A ** 3 / (6 * H) * m[j - 1] + B ** 3 / (6 * H) * m[j]
            + (y[j] / H - m[j] * H / 6) * B + (y[j - 1] / H - m[j - 1] * H / 6) * A)


def hermite_at(x, y, t):
    num = type(y[0])
    if t <= x[0]:
        return y[0]
    if t >= x[-1]:
        return y[-1]
    i = 0
    while i + 2 < len(x) and t >= x[i + 1]:
        i += 1
    dx = num(x[i + 1] - x[i])
    s = (y[i + 1] - y[i]) / dx
    m0 = num(0) if i == 0 else None
    if i > 0:
        sp = (y[i] - y[i - 1]) / num(x[i] - x[i - 1])
        m0 = sp + dx * (s - sp) / num(x[i + 1] - x[i - 1])
    m1 = num(0)
    if i + 2 < len(x):
        sn = (y[i + 2] - y[i + 1]) / num(x[i + 2] - x[i + 1])
        m1 = s + num(x[i + 2] - x[i + 1]) * (sn - s) / num(x[i + 2] - x[i])
    u = num(t - x[i])
    return y[i] + ((m0 + m1 - 2 * s) / dx ** 2 * u + (3 * s - 2 * m0 - m1) / dx) * u * u + m0 * u


class Curve:
    def __init__(self, values, mode):
        self.x, self.y, self.mode = times(), values, mode
        self.m = natural_spline(self.x, values) if mode == 1 else None

    def at(self, t):
        if self.mode >= 2:
            return hermite_at(self.x, self.y, t)
        return spline_at(self.x, self.y, self.m, t, self.mode == 1)


def expected(mode, frame):
    k = keys()
    x = times()
    t = frame - 1.0
    j = interval(x, t)
    t0, t1 = x[j - 1], x[j]
    f = (t - t0) / (t1 - t0)
    logw = Curve([math.log(v[2]) for v in k], mode)
    logh = Curve([math.log(v[3]) for v in k], mode)
    centre_time = t
    if mode < 2:
        whole = passed = 0.0
        v = t0 + 1
        while v <= t1 + 0.01:
            w = math.exp(logw.at(v))
            whole += w
            if v <= t + 0.01:
                passed += w
            v += 1
        centre_time = t0 + passed / whole * (t1 - t0)
    cx = Curve([v[0] for v in k], mode).at(centre_time)
    cy = Curve([v[1] for v in k], mode).at(centre_time)
    return cx, cy, math.exp(logw.at(t)), math.exp(logh.at(t))


def write(mode, path):
    with open(path, "w", newline="\r\n") as out:
        out.write("AnimDataSpecification {\n  Width=64 Height=48 AnimName=Deep Interpolation=%d\n}\n" % mode)
        for n, ((cx, cy, hw, hh), gap) in enumerate(zip(keys(), GAPS), 1):
            hw, hh = Decimal(repr(hw)), Decimal(repr(hh))
            corners = "/".join(str(v) for v in (cx - hw, cx + hw, cy - hh, cy + hh))
            out.write("$%d$Key%d {\n  Type=Escapetime Subtype=0 NumFrames=%d\n  Corners=%s\n"
                      "formula:\n  filename=\"Spiralix.sfm\" entry=\"Mandelbrot\" maxiter=100\n}\n"
                      % (n, n, gap, corners))


def check(mode, frame):
    dump = dict(line.strip().split("=", 1) for line in sys.stdin if "=" in line)
    tlr, brr = Decimal(dump["TopLeftR"]), Decimal(dump["BottomRightR"])
    tli, bri = Decimal(dump["TopLeftI"]), Decimal(dump["BottomRightI"])
    cx, cy, hw, hh = expected(mode, frame)
    k = keys()
    spread = max(abs(a[0] - b[0]) + abs(a[1] - b[1]) for a, b in zip(k, k[1:]))
    problems = []
    for name, got, want in (("centre x", (tlr + brr) / 2, cx), ("centre y", (tli + bri) / 2, cy)):
        if abs(got - want) > spread * Decimal("1e-9"):
            problems.append("%s %s, expected %s" % (name, got, want))
    for name, got, want in (("half width", (brr - tlr) / 2, hw), ("half height", (tli - bri) / 2, hh)):
        if abs(float(got) / want - 1) > 1e-9:
            problems.append("%s %s, expected %r" % (name, got, want))
    print("; ".join(problems) if problems else "ok")


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(int(sys.argv[2]), sys.argv[3])
    else:
        check(int(sys.argv[2]), int(sys.argv[3]))
