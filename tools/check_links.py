#!/usr/bin/env python3
"""Fails naming every object of the core library that calls up the layers at
link time: a symbol it leaves undefined that only objects of higher layers
define (a member function of a document class defined with the calculation,
say). tools/check_layers.py sees the includes; a header of a lower layer can
still declare what a higher one defines, and this sees the calls.

Reads `nm` of the objects the built core library is made of (build/, or
the folder given, or $SPIRALIX_BUILD), each in the layer of its source
folder. An
object that must still call up is listed in ALLOWED with why; an entry
that no longer calls up fails too, so the list only shrinks.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_layers import LAYERS, report  # noqa: E402

LEVEL = {folder: level for level, folders in enumerate(LAYERS) for folder in folders}
OBJECTS = os.path.join("CMakeFiles", "spiralix_core.dir")

# Source: why its object may still call up. An entry whose object no
# longer does fails, so the list can only shrink.
ALLOWED = {
}


def layer_of(source):
    return LEVEL.get(source.split("/", 1)[0])


def read_symbols(folder, objects):
    """(defined: symbol -> sources, undefined: source -> symbols)."""
    nm = os.environ.get("NM", "i686-w64-mingw32-nm")
    defined, undefined = {}, {}
    for start in range(0, len(objects), 200):
        batch = objects[start:start + 200]
        output = subprocess.run([nm, "-A"] + [os.path.join(folder, o) for o in batch], check=True,
                                capture_output=True, text=True).stdout
        for line in output.splitlines():
            path, separator, rest = line.partition(".obj:")
            if not separator:
                continue
            source = os.path.relpath(path, folder).replace(os.sep, "/")
            fields = rest.split()
            if len(fields) < 2:
                continue
            kind, name = fields[-2], fields[-1]
            if kind == "U":
                undefined.setdefault(source, set()).add(name)
            elif kind.isupper():
                defined.setdefault(name, set()).add(source)
    return defined, undefined


def demangle(names):
    try:
        output = subprocess.run(["c++filt", "-_"], input="\n".join(names), check=True, capture_output=True,
                                text=True).stdout
        return output.splitlines()
    except (OSError, subprocess.CalledProcessError):
        return list(names)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    build = sys.argv[1] if len(sys.argv) > 1 else os.environ.get("SPIRALIX_BUILD", os.path.join(root, "build"))
    folder = os.path.join(build, OBJECTS)
    # The objects the library is made of, as its archive command lists them
    # (an object of a source moved or removed stays in the folder).
    objects = []
    try:
        with open(os.path.join(folder, "link.txt"), encoding="utf-8") as f:
            for word in f.read().split():
                if word.startswith(OBJECTS.replace(os.sep, "/") + "/") and word.endswith(".obj"):
                    rel = word[len(OBJECTS) + 1:]
                    if layer_of(rel) is not None:
                        objects.append(rel)
    except OSError:
        pass
    if not objects:
        print(f"check_links: no objects of the core library under {folder}: build first")
        return 1
    defined, undefined = read_symbols(folder, sorted(objects))

    upward, excused = [], set()
    for source in sorted(undefined):
        own = layer_of(source)
        calls = []
        for name in sorted(undefined[source]):
            where = defined.get(name)
            if where and all(layer_of(d) > own for d in where):
                calls.append((name, sorted(where)[0]))
        if not calls:
            continue
        if source in ALLOWED:
            excused.add(source)
            continue
        for (name, where), readable in zip(calls, demangle([n for n, _ in calls])):
            upward.append(f"{source}.obj: calls {readable}, defined only above it in {where}.obj")
    stale = [f"{source}: no longer calls up: drop it from ALLOWED" for source in sorted(set(ALLOWED) - excused)]
    return report("check_links", upward, stale, f"{len(upward)} upward call(s), {len(stale)} stale allowance(s)",
                  f"no object calls up ({len(objects)} objects, {len(ALLOWED)} allowed)")


if __name__ == "__main__":
    sys.exit(main())
