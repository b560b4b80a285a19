#!/usr/bin/env python3
"""Writes layered fractals of many layers for measuring and testing what
they cost: a parameter file whose first entry is one layered fractal, or an
animation whose keys are layered fractals. Bodies can be compressed as the
reader accepts them ("::", then the sextets of four length bytes and a zlib
stream), so that a thousand layers fit in a few hundred bytes.

  layered_files.py par  KIND LAYERS OUT [--compress]
  layered_files.py anim KIND LAYERS KEYS OUT [--compress] [--gap N]
  layered_files.py keys OUT TREE... [--size WxH] [--gap N]

keys writes an animation (AnimName=keys) of one key per TREE, a layered
fractal whose layers are given in brackets at every depth:
"[[escape],plasma]" is a layered fractal of a layered fractal of one
escape-time layer, and a plasma. A layered layer's body is compressed, as
the program writes it.

KIND is escape (one-pass Mandelbrot views), attractor (the default
attractor), plasma, quaternion (ten iterations), lost (a quaternion
whose formula is in no file: it cannot be calculated) or padded (escape-time views, each layer's entry compressed on
its own and padded with blanks to just under the most one compressed body
may inflate to, 8 MB: what a reader that bounds only each body pays for a
few kilobytes). Text is written with CR LF, as the program writes it.
"""
import argparse
import zlib

ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"

LAYERS = {
    "escape": " Type=Escapetime Width=64 Height=48 Corners={corners}\r\nformula:\r\n passes=\"1 Pass\" elimination=\"Off\"\r\n",
    "attractor": " Type=Attractor Width=64 Height=48\r\n",
    "plasma": " Type=Plasma Width=64 Height=48\r\n",
    "quaternion": " Type=Quaternion Width=64 Height=48 DisplayDepth=24\r\nformula:\r\n"
                  " filename=\"Spiralix.sfm\" entry=\"Hybrid\" p_julia=1 p_c=0.3/0.2/0.3/-0.4 p_bailout=16"
                  " maxiter=10\r\ninside:\r\n filename=\"Quaternions.scl\" entry=\"SX_None\"\r\n",
}
LAYERS["lost"] = LAYERS["quaternion"].replace("Spiralix.sfm", "Lost.sfm")
LAYERS["padded"] = LAYERS["escape"]

# The most one compressed body may inflate to (MAX_INFLATED_BYTES), less
# room for the "\r\n}" the reader appends.
PADDED_BYTES = 8 * 1024 * 1024 - 16


def compressed(body):
    data = len(body).to_bytes(4, "little") + zlib.compress(body, 9)
    text = ""
    for i in range(0, len(data), 3):
        chunk = data[i:i + 3]
        v = int.from_bytes(chunk, "little")
        text += "".join(ALPHABET[(v >> (6 * k)) & 63] if k <= len(chunk) else "=" for k in range(4))
    return "::" + "\r\n".join(text[i:i + 64] for i in range(0, len(text), 64)) + "\r\n"


def layered_body(kind, layers, key, extra=""):
    # Each key looks at a slightly different part of the plane, so that
    # every frame between two keys is calculated again.
    corners = "-2.5/1.5/-1.5/1.5" if key == 0 else "-2.4/1.4/-1.4/1.4"
    text = " Type=Layered_Fractal Width=64 Height=48" + extra + "\r\n"
    layer = LAYERS[kind].format(corners=corners)
    if kind == "padded":
        layer = compressed(layer.ljust(PADDED_BYTES).encode("ascii"))
    for _ in range(layers):
        text += "layer:\r\nlayerfractal:\r\n" + layer
    return text


def tree_body(tree, key, size):
    """The body of the layered fractal "[...]" at the start of tree, and
    the rest of tree."""
    assert tree[0] == "["
    text = " Type=Layered_Fractal Width=64 Height=48\r\n"
    rest = tree[1:]
    while rest[0] != "]":
        if rest[0] == "[":
            inner, rest = tree_body(rest, key, size)
            layer = compressed(inner.encode("ascii"))
        else:
            kind = rest[:min(i for i in (rest.find(","), rest.find("]")) if i >= 0)]
            rest = rest[len(kind):]
            layer = LAYERS[kind].format(corners="-2.5/1.5/-1.5/1.5" if key % 2 == 0 else "-2.4/1.4/-1.4/1.4")
        text += "layer:\r\nlayerfractal:\r\n" + layer
        rest = rest[1:] if rest[0] == "," else rest
    return text.replace("Width=64 Height=48", "Width=%d Height=%d" % size), rest[1:]


def entry(name, body, compress):
    return name + " {\r\n" + (compressed(body.encode("ascii")) if compress else body) + "}\r\n"


def main():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="what", required=True)
    par = sub.add_parser("par")
    anim = sub.add_parser("anim")
    for p in (par, anim):
        p.add_argument("kind", choices=sorted(LAYERS))
        p.add_argument("layers", type=int)
    anim.add_argument("keys", type=int)
    for p in (par, anim):
        p.add_argument("out")
        p.add_argument("--compress", action="store_true")
    anim.add_argument("--gap", type=int, default=2)
    keys = sub.add_parser("keys")
    keys.add_argument("out")
    keys.add_argument("trees", nargs="+")
    keys.add_argument("--size", default="64x48")
    keys.add_argument("--gap", type=int, default=2)
    a = parser.parse_args()
    if a.what == "keys":
        size = tuple(int(v) for v in a.size.split("x"))
        text = "AnimDataSpecification {\r\n  Width=%d Height=%d AnimName=keys\r\n}\r\n" % size
        for k, tree in enumerate(a.trees):
            body, rest = tree_body(tree, k, size)
            assert rest == "", "text after the tree: " + rest
            body = body.replace("\r\n", " NumFrames=%d\r\n" % a.gap, 1)
            text += entry("$%d$K%d" % (k + 1, k + 1), body, False)
    elif a.what == "par":
        text = entry("Layers", layered_body(a.kind, a.layers, 0), a.compress)
    else:
        text = "AnimDataSpecification {\r\n  Width=64 Height=48 AnimName=layers\r\n}\r\n"
        for k in range(a.keys):
            body = layered_body(a.kind, a.layers, k % 2, " NumFrames=%d" % a.gap)
            text += entry("$%d$K%d" % (k + 1, k + 1), body, a.compress)
    with open(a.out, "w", newline="") as f:
        f.write(text)


if __name__ == "__main__":
    main()
