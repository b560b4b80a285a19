#!/usr/bin/env python3
"""Fails naming every project include that reaches up the layers.

Layers, lowest first; folders of one layer may include each other, and a
folder's subfolders belong to it. tests/ and tools/ may include anything.
An include that must reach up for a while is listed in EXCEPTIONS with
why (the list is empty); one that is no longer made fails too, so the
list only shrinks.
"""
import os
import re
import sys

LAYERS = [
    ["foundation"],
    ["compiler", "formulas"],
    ["document"],
    ["files", "calc"],
    ["fractals", "view3d", "animation"],
    ["ui"],
    ["toolwindows"],
    ["app"],
]

# (file, included header): why it may still reach up. Empty: every
# include keeps to the layers. An entry that is no longer needed fails, so
# the list can only shrink again.
EXCEPTIONS = {}

LEVEL = {folder: level for level, folders in enumerate(LAYERS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCES = (".h", ".hpp", ".cpp", ".c", ".S", ".rc")


def report(check, found, stale, failed, passed):
    """Prints what a check found and its summary (failed when it found
    anything, else passed); answers its exit code."""
    for line in found + stale:
        print(line)
    if found or stale:
        print(f"{check}: {failed}")
        return 1
    print(f"{check}: {passed}")
    return 0


def layer_of(path):
    top = path.replace("\\", "/").split("/", 1)[0]
    return top, LEVEL.get(top)


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    upward = []
    excused = set()
    for folder in LEVEL:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                _, own = layer_of(rel)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m or "/" not in m.group(1):
                            continue  # system headers and same-folder includes
                        target, level = layer_of(m.group(1))
                        if level is None or level <= own:
                            continue
                        if (rel, m.group(1)) in EXCEPTIONS:
                            excused.add((rel, m.group(1)))
                            continue
                        upward.append(f"{rel}:{number}: includes {m.group(1)} ({target} is above {rel.split('/')[0]})")
    stale = [f"{rel}: no longer includes {header}: drop it from EXCEPTIONS"
             for rel, header in sorted(set(EXCEPTIONS) - excused)]
    return report("check_layers", upward, stale, f"{len(upward)} upward include(s), {len(stale)} stale exception(s)",
                  f"no upward include ({len(EXCEPTIONS)} listed exceptions)")


if __name__ == "__main__":
    sys.exit(main())
