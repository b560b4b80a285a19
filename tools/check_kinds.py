#!/usr/bin/env python3
"""Fails when code outside the fractal types' own rooms tests for a type
more often than it did. Counted, each on its own (two on one line count
two):
- a comparison of anything with a type code (`header->Type == FT_x`,
  `type != FT_x`, `FT_x == kind`) or a switch on one (`case FT_x`);
- a conditional expression that yields a type code (`a ? FT_x : b`);
- a lookup of a type's block used as a type test: `TypeParameters<XParameters>(f)`
  in the condition of an if, while or for (an `else if` chain of them
  switches on the type), or as an operand of `==`, `!=`, `!`, `&&`, `||` or
  the condition of `?:`, where the file is not one of X's own rooms; the
  blocks are read from the kind rows (FRACTAL_KINDS), so a new type's block
  counts from its first row.
A type's rooms are the folders and files named for it (fractals/quaternion/,
calc/escapetime/, files/entry/QuaternionSections.cpp; kind_rooms below): there a
lookup of the type's own block is its own business. fractals/ and the rows
(document/FractalKinds.h, .cpp) are not read at all.
What a type can do is a question to its row in document/FractalKinds.h
(IsLayered(f), KindOf(type).ownRenderer); a test that remains is one the
rows cannot answer yet. ALLOWANCE is the count reached: a count above it
fails, and so does one below it until ALLOWANCE is lowered to match, so
the allowance only shrinks.

--list prints each test counted (file:line: text); --self-test counts a
small fixture of each form and fails when one goes unseen.
"""
import os
import re
import sys
import tempfile

ALLOWANCE = 13

# The rows themselves, the types' own code, and the tests of it.
SKIPPED_FOLDERS = {"build", "tests", "fractals", ".git", ".deps", "third_party", "external"}
KIND_ROWS = {"document/FractalKinds.h", "document/FractalKinds.cpp"}
SOURCES = (".cpp", ".h")

# The blocks are those the kind rows name (FRACTAL_KINDS in KIND_LIST); a
# block's rooms are the folders and files whose name starts (without case)
# with its name less "Parameters" ("Plasma" for PlasmaParameters), or with
# one of the further stems a block's folders go by here.
KIND_LIST = "document/FractalType.h"
MORE_STEMS = {
    "LayeredParameters": ("layer",),
    "DynamicSystemParameters": ("dynsys",),
}
KIND_ROW = re.compile(r"\bX\(\s*(FT_\w+)\s*,\s*((?:\"[^\"]*\"|nullptr)\s*,\s*){3}(\w+)\s*,")

COMPARISON = re.compile(r"[!=]=\s*FT_[A-Z0-9_]+\b|\bFT_[A-Z0-9_]+\s*[!=]=|\bcase\s+FT_[A-Z0-9_]+")
TYPE_MAP = re.compile(r"\?\s*FT_[A-Z0-9_]+\b")
LOOKUP = re.compile(r"\bTypeParameters\s*<\s*(\w+)\s*>\s*\(")
CONDITION_KEYWORD = re.compile(r"\b(if|while|for)\s*$")
# What before or after a lookup makes it a test of its result.
TEST_BEFORE = re.compile(r"(!|&&|\|\||[!=]=)\s*$")
TEST_AFTER = re.compile(r"^\s*(\?|&&|\|\||[!=]=)")


def blank_comments_and_strings(text):
    """The text with comments, strings and characters blanked, newlines and
    offsets kept, so a test inside one is not counted."""
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
    return pattern.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def closing_paren(text, start):
    """The offset after the parenthesis that closes the one before start."""
    depth = 1
    i = start
    while i < len(text) and depth:
        if text[i] == "(":
            depth += 1
        elif text[i] == ")":
            depth -= 1
        i += 1
    return i


def in_condition(text, at):
    """Whether offset at lies inside the parentheses of an if, while or for."""
    depth = 0
    i = at - 1
    while i >= 0:
        c = text[i]
        if c == ")":
            depth += 1
        elif c == "(":
            if depth == 0:
                if CONDITION_KEYWORD.search(text[max(0, i - 12):i]):
                    return True
            else:
                depth -= 1
        elif c in ";{}" and depth == 0:
            return False
        i -= 1
    return False


def kind_rooms(root):
    """Each block the kind rows name, with the name stems of its rooms. A
    list without rows fails: a check that reads no block counts nothing."""
    path = os.path.join(root, KIND_LIST)
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    start = text.find("#define FRACTAL_KINDS(X)")
    blocks = [m.group(3) for m in KIND_ROW.finditer(text, start if start >= 0 else len(text))]
    if not blocks:
        raise SystemExit(f"check_kinds: no kind rows (FRACTAL_KINDS) in {KIND_LIST}")
    rooms = {}
    for block in blocks:
        stem = block[:-len("Parameters")] if block.endswith("Parameters") else block
        rooms[block] = (stem.lower(),) + MORE_STEMS.get(block, ())
    return rooms


def in_room(rel, block, rooms):
    stems = rooms.get(block, ())
    return any(part.lower().startswith(stem) for part in rel.split("/") for stem in stems)


def tests_in(rel, text, rooms):
    code = blank_comments_and_strings(text)
    lines = text.splitlines()
    found = []

    def note(offset):
        number = code.count("\n", 0, offset) + 1
        found.append(f"{rel}:{number}: {lines[number - 1].strip()}")

    for pattern in (COMPARISON, TYPE_MAP):
        for m in pattern.finditer(code):
            note(m.start())
    for m in LOOKUP.finditer(code):
        block = m.group(1)
        if block not in rooms or in_room(rel, block, rooms):
            continue
        end = closing_paren(code, m.end())
        line_start = code.rfind("\n", 0, m.start()) + 1
        if (in_condition(code, m.start()) or TEST_BEFORE.search(code[line_start:m.start()])
                or TEST_AFTER.match(code[end:end + 4])):
            note(m.start())
    found.sort(key=lambda t: (t.split(":")[0], int(t.split(":")[1])))
    return found


def type_tests(root):
    rooms = kind_rooms(root)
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
                found += tests_in(rel, f.read(), rooms)
    return found


# Each form once, and what must not count: a type's own block in its room,
# a lookup whose result is only used, and tests inside comments and strings.
# The rows name a block no list here knows (SpiralParameters): its lookups
# count outside its room, and its room is its name's.
FIXTURE = {
    KIND_LIST: (
        "#define FRACTAL_KINDS(X) \\\n"
        "    X(FT_ESCAPETIME, \"Escapetime\", \"Escapetime\", \"Escapetime\", EscapetimeParameters, \"Help\", \\\n"
        "      EscapetimeTable, SK_PLANE, KC_RECOLOUR) \\\n"
        "    X(FT_IMAGE, \"Image\", nullptr, \"Image\", ImageParameters, \"Help\", EmptyTable, SK_PLANE, 0) \\\n"
        "    X(FT_SPIRAL, \"Spiral\", \"Spiral\", \"Spiral\", SpiralParameters, \"Help\", SpiralTable, SK_PLANE, 0) \\\n"
        "    X(FT_ATTRACTOR, \"Attractor\", \"Attractor\", \"Attractor\", AttractorParameters, \"Help\", \\\n"
        "      AttractorTable, SK_ATTRACTOR, 0) \\\n"
        "    X(FT_QUATERNION, \"Quaternion\", \"Quaternion\", \"Quaternion\", QuaternionParameters, \"Help\", \\\n"
        "      QuaternionTable, SK_QUATERNION, 0)\n",
        0),
    "app/Spin.cpp": (
        "bool Spins(Fractal* f) { return TypeParameters<SpiralParameters>(f) != nullptr; }\n",
        1),
    "calc/spiral/Own.cpp": (
        "bool Spins(Fractal* f) { return TypeParameters<SpiralParameters>(f) != nullptr; }\n",
        0),
    "app/Chain.cpp": (
        "void Chain(Fractal* f)\n"
        "{\n"
        "    if (EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(f))\n"
        "        Use(e);\n"
        "    else if (TypeParameters<AttractorParameters>(f) != nullptr)\n"
        "        Use(TypeParameters<AttractorParameters>(f)->lights);\n"
        "    bool q = !TypeParameters<QuaternionParameters>(f);\n"
        "    int type = id == 14 ? FT_ESCAPETIME : id == 16 ? FT_QUATERNION : -1;\n"
        "    if (type == FT_LAYERED || type != FT_IMAGE) {}\n"
        "    // type == FT_PLASMA\n"
        "    Say(\"case FT_IFS\");\n"
        "}\n",
        7),
    "calc/escapetime/Own.cpp": (
        "void Own(Fractal* f)\n"
        "{\n"
        "    if (TypeParameters<EscapetimeParameters>(f) == nullptr)\n"
        "        return;\n"
        "    switch (f->header->Type) {\n"
        "    case FT_ESCAPETIME: break;\n"
        "    }\n"
        "}\n",
        1),
}


def self_test():
    failed = False
    with tempfile.TemporaryDirectory() as root:
        for rel, (text, _) in FIXTURE.items():
            os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w") as f:
                f.write(text)
        found = type_tests(root)
        for rel, (_, expected) in FIXTURE.items():
            counted = [t for t in found if t.startswith(rel + ":")]
            if len(counted) != expected:
                failed = True
                print(f"check_kinds self-test: {rel} counts {len(counted)} type tests, not {expected}:")
                for t in counted:
                    print("  " + t)
    if not failed:
        print("check_kinds self-test: every form counted")
    return 1 if failed else 0


def main():
    if "--self-test" in sys.argv:
        return self_test()
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), ".."))
    found = type_tests(root)
    if "--list" in sys.argv:
        for line in found:
            print(line)
    count = len(found)
    if count > ALLOWANCE:
        print(f"check_kinds: {count} type tests outside the kind rows and the types' rooms, {ALLOWANCE} allowed: "
              "ask the kind's row (document/FractalKinds.h) instead (--list names them)")
        return 1
    if count < ALLOWANCE:
        print(f"check_kinds: {count} type tests, fewer than the {ALLOWANCE} allowed: "
              f"lower ALLOWANCE in tools/check_kinds.py to {count}")
        return 1
    print(f"check_kinds: {count} type tests outside the kind rows and the types' rooms (the allowance)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
