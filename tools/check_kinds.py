#!/usr/bin/env python3
"""Fails when code outside the fractal types' own folder tests for a type
more often than it did: lines that compare anything with a type code
(`header->Type == FT_x`, `type != FT_x`, `FT_x == kind`) or switch on one
(`case FT_x`).
What a type can do is a question to its row in document/FractalKinds.h
(IsLayered(f), KindOf(type).ownRenderer); a test that remains is one the
rows cannot answer yet. ALLOWANCE is the count reached: a count above it
fails, and so does one below it until ALLOWANCE is lowered to match, so
the allowance only shrinks.

--list prints each test counted (file:line: text).
"""
import os
import re
import sys

ALLOWANCE = 4

# The rows themselves, the types' own code, and the tests of it.
SKIPPED_FOLDERS = {"build", "tests", "fractals", ".git", ".deps", "third_party", "external"}
KIND_ROWS = {"document/FractalKinds.h", "document/FractalKinds.cpp"}
TYPE_TEST = re.compile(r"[!=]= *FT_[A-Z0-9_]+\b|\bFT_[A-Z0-9_]+ *[!=]=|case FT_[A-Z0-9_]+")
SOURCES = (".cpp", ".h")


def type_tests(root):
    found = []
    for dirpath, dirs, files in os.walk(root):
        rel_dir = os.path.relpath(dirpath, root).replace(os.sep, "/")
        if rel_dir == ".":
            dirs[:] = sorted(d for d in dirs if d not in SKIPPED_FOLDERS and not d.startswith("build"))
        else:
            dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCES):
                continue
            rel = os.path.normpath(os.path.join(rel_dir, name)).replace(os.sep, "/")
            if rel in KIND_ROWS:
                continue
            with open(os.path.join(dirpath, name), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    if TYPE_TEST.search(line):
                        found.append(f"{rel}:{number}: {line.strip()}")
    return found


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), ".."))
    found = type_tests(root)
    if "--list" in sys.argv:
        for line in found:
            print(line)
    count = len(found)
    if count > ALLOWANCE:
        print(f"check_kinds: {count} type tests outside the kind rows and fractals/, {ALLOWANCE} allowed: "
              "ask the kind's row (document/FractalKinds.h) instead (--list names them)")
        return 1
    if count < ALLOWANCE:
        print(f"check_kinds: {count} type tests, fewer than the {ALLOWANCE} allowed: "
              f"lower ALLOWANCE in tools/check_kinds.py to {count}")
        return 1
    print(f"check_kinds: {count} type tests outside the kind rows and fractals/ (the allowance)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
