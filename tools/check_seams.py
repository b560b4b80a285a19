#!/usr/bin/env python3
"""Fails naming every raw seam: a lower layer must reach the application only
through the slots of foundation/Seam.h, which the program's completeness test
can see. Reported (file:line) in the headers outside tests/:
- an extern global function pointer, written out or through a
  function-pointer typedef or alias;
- an extern global of a struct whose members include function pointers,
  unless the struct is a SEAM_TABLE;
and, in every source outside foundation/ and tests/, a call of .IsBound():
callers call a slot, they never test it. Also reported: a slot bound from
its own layer or a lower one (a seam exists only where a lower layer must
reach up; there the caller can include and call the function itself), and
a slot bound outside app/ (tools/ and tests/ bind for themselves): every
binding the program makes is found in app/.
"""
import os
import re
import sys

SKIPPED = {"tests", "build", ".git", "third_party", "external"}
HEADERS = (".h", ".hpp")
SOURCES = HEADERS + (".cpp", ".c")

# Function pointers that are not seams: tables of entry points loaded from a
# system library, and saved system window procedures.
NOT_SEAMS = {
    "g_GL": "OpenGL entry points loaded from opengl32.dll",
    "g_GLU": "GLU entry points loaded from glu32.dll",
    "g_MdiClientClassProc": "the system MDI client's window procedure, kept for subclassing",
    "FormulaOpTable": "the IFS machine's opcode routines, filled by the machine itself",
}

# Objects that carry a function pointer of their own, set by whoever makes
# or drives the object: not a way up the layers.
NOT_SEAM_TYPES = {
    "NodeList": "each list's id reader, chosen where the list is made",
    "FormulaCompiler": "the observer of one compile's code stream, set by its driver",
}

# Slots bound from their own layer that stay for now, each with what keeps
# it; a new one fails. Each entry is a test's recorder still to be
# rewritten against the real function (then the slot goes).
SAME_LAYER = {}

# Sources outside app/ that still bind slots, each with what keeps it; a
# new one fails, and so does an entry that binds nothing any more, so the
# list only shrinks.
OUTSIDE_APP = {
    "calc/escapetime/PredefinedVariables.cpp": "the escape-time calculation installs its variable binder before it compiles",
    "fractals/quaternion/QuaternionCode.cpp": "the quaternion calculation installs its variable binder before it compiles",
}

# The layers of tools/check_layers.py, lowest first: a binding is the
# assignment of a slot in a source of one of these folders.
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_layers import LAYERS  # noqa: E402

LEVEL = {folder: level for level, folders in enumerate(LAYERS) for folder in folders}

# Function-pointer typedefs of the system headers that a global may use.
SYSTEM_POINTER_TYPES = {"WNDPROC", "DLGPROC", "FARPROC", "PROC", "LPTHREAD_START_ROUTINE", "TIMERPROC", "HOOKPROC"}

TYPEDEF_POINTER = re.compile(r"\btypedef\b[^;{]*\(\s*(?:\w+\s+)*\*\s*(\w+)\s*\)\s*\(")
USING_POINTER = re.compile(r"\busing\s+(\w+)\s*=\s*[^;{]*\(\s*(?:\w+\s+)*\*\s*\)\s*\(")
POINTER_MEMBER = re.compile(r"\(\s*(?:\w+\s+)*\*\s*\w+\s*\)\s*\(")
PLAIN_MEMBER = re.compile(r"^(?:static\s+)?(?:const\s+)?(\w+)\s+\w+\s*(?:=[^,]*)?$")
POINTER_NAME = re.compile(r"\(\s*(?:\w+\s+)*\*\s*(\w+)\s*\)\s*\(")
STRUCT_HEAD = re.compile(r"\b(?:struct|class)\s+(\w+)\s*(?:final\s*)?(?::[^{;]*)?\{")
SEAM_TABLE = re.compile(r"\bSEAM_TABLE\s*\(\s*(\w+)")
EXTERN = re.compile(r"^[ \t]*extern\s+(?!\"C\")([^;]*);", re.M)
IS_BOUND = re.compile(r"\.\s*IsBound\s*\(|->\s*IsBound\s*\(")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
SEAM_OBJECT = re.compile(r"\bSEAM_GLOBAL\(\s*\w+\s*,\s*(\w+)\s*\)|\bSEAM_(?:SLOT|REGISTER_)\(\s*(\w+)\s*\)")
# A writable reference to a seam global ("AnimationShell& s = g_AnimationShell;").
SEAM_ALIAS = re.compile(r"(?<!const )\b\w+\s*&\s*(\w+)\s*=\s*(\w+)\s*;")
ASSIGNMENT = re.compile(r"(?<![\w.>:])(\w+)((?:\s*\.\s*\w+|\s*\[[^\]]*\])*)\s*=(?!=)")


def sources(root, extensions):
    for dirpath, dirnames, files in os.walk(root):
        dirnames[:] = sorted(d for d in dirnames if d not in SKIPPED and not d.startswith("build"))
        for name in sorted(files):
            if name.endswith(extensions):
                path = os.path.join(dirpath, name)
                yield os.path.relpath(path, root).replace(os.sep, "/"), path


def strip_comments(text):
    # Keeps the line numbers: a comment becomes as many newlines as it had.
    return COMMENT.sub(lambda m: "\n" * m.group(0).count("\n"), text)


def is_pointer_member(member, pointer_types):
    member = member.strip()
    if POINTER_MEMBER.search(member) and not re.search(r"\(\s*\*\s*this\s*\)", member):
        return True
    plain = PLAIN_MEMBER.match(member)
    return bool(plain) and plain.group(1) in pointer_types


def struct_bodies(text):
    """(name, body) of every struct or class defined in text."""
    for m in STRUCT_HEAD.finditer(text):
        depth, i = 1, m.end()
        while i < len(text) and depth:
            depth += {"{": 1, "}": -1}.get(text[i], 0)
            i += 1
        yield m.group(1), text[m.end():i - 1]


def misplaced_bindings(root):
    """file:line of every binding of a slot from the layer that declares it
    or a lower one, but those SAME_LAYER keeps, and of every binding outside
    app/ but in the files OUTSIDE_APP keeps (and each of those that binds
    nothing)."""
    texts = {}
    for folder in LEVEL:
        for rel, path in sources(os.path.join(root, folder), SOURCES):
            texts[folder + "/" + rel] = strip_comments(open(path, encoding="utf-8", errors="replace").read())
    declared = {}
    for rel, text in texts.items():
        if rel == "foundation/Seam.h":
            continue  # the macros' own parameters
        for m in SEAM_OBJECT.finditer(text):
            declared[m.group(1) or m.group(2)] = rel
    found = []
    binding_outside = set()
    for rel, text in texts.items():
        names = {name: name for name in declared}
        names.update({m.group(1): m.group(2) for m in SEAM_ALIAS.finditer(text) if m.group(2) in declared})
        for m in ASSIGNMENT.finditer(text):
            name = names.get(m.group(1))
            before = text[text.rfind("\n", 0, m.start()) + 1:m.start()].strip()
            if before and re.search(r"\w$", before):
                continue  # the definition with its initial functions, not a binding
            if name is None:
                continue
            slot = name + "".join(m.group(2).split())
            line = text.count("\n", 0, m.start()) + 1
            if not rel.startswith("app/"):
                binding_outside.add(rel)
                if rel not in OUTSIDE_APP:
                    found.append(f"{rel}:{line}: {slot} (declared in {declared[name]}) is bound outside app/; bind "
                                 f"it in app/ where the program's other bindings are")
                    continue
            if LEVEL[rel.split("/")[0]] > LEVEL[declared[name].split("/")[0]]:
                continue
            if slot in SAME_LAYER or name in SAME_LAYER:
                continue
            found.append(f"{rel}:{line}: {slot} (declared in {declared[name]}) is bound from its own layer or a "
                         f"lower one; call the function directly")
    for rel in sorted(set(OUTSIDE_APP) - binding_outside):
        found.append(f"tools/check_seams.py: {rel} binds no slot any more; take it out of OUTSIDE_APP")
    return found


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    headers = {rel: strip_comments(open(path, encoding="utf-8", errors="replace").read())
               for rel, path in sources(root, HEADERS)}

    pointer_types = set(SYSTEM_POINTER_TYPES)
    tables = set()
    for text in headers.values():
        pointer_types.update(TYPEDEF_POINTER.findall(text))
        pointer_types.update(USING_POINTER.findall(text))
        tables.update(SEAM_TABLE.findall(text))
    hooked_structs = set()
    for rel, text in headers.items():
        if rel == "foundation/Seam.h":
            continue  # the slots themselves
        for name, body in struct_bodies(text):
            if name not in tables and name not in NOT_SEAM_TYPES and any(is_pointer_member(m, pointer_types) for m in body.split(";")):
                hooked_structs.add(name)

    found = []
    for rel, text in headers.items():
        for m in EXTERN.finditer(text):
            declaration = re.sub(r"\[[^\]]*\]", "", " ".join(m.group(1).split()))
            line = text.count("\n", 0, m.start()) + 1
            pointer = POINTER_NAME.search(declaration)
            if pointer:
                if pointer.group(1) not in NOT_SEAMS:
                    found.append(f"{rel}:{line}: {pointer.group(1)} is a raw function pointer; declare it Required "
                                 f"or Optional")
                continue
            if "(" in declaration or "*" in declaration:
                continue  # a function, a slot, or a pointer to an object
            words = re.findall(r"\w+", declaration)
            constant = "const" in words[:-1]
            words = [w for w in words if w not in ("const", "volatile", "struct", "class")]
            if len(words) < 2 or words[-1] in NOT_SEAMS or constant:
                continue  # a constant is fixed where it is defined: nobody binds it later
            name, type_name = words[-1], words[-2]
            if type_name in pointer_types:
                found.append(f"{rel}:{line}: {name} is a raw function pointer ({type_name}); declare it Required or "
                             f"Optional")
            elif type_name in hooked_structs:
                found.append(f"{rel}:{line}: {name} is a {type_name}, a struct of function pointers; declare it "
                             f"with SEAM_TABLE")

    for rel, path in sources(root, SOURCES):
        if rel.startswith("foundation/"):
            continue
        text = strip_comments(open(path, encoding="utf-8", errors="replace").read())
        for m in IS_BOUND.finditer(text):
            line = text.count("\n", 0, m.start()) + 1
            if "SeamRegistration" in "\n".join(text.split("\n")[max(0, line - 6):line]):
                continue  # a lister of the completeness check, which must ask
            found.append(f"{rel}:{line}: tests a slot with IsBound(); call it, and give it a fallback if its empty "
                         f"case differs")

    found += misplaced_bindings(root)

    for line in found:
        print(line)
    if found:
        print(f"check_seams: {len(found)} raw seam(s)")
        return 1
    print("check_seams: no raw seam")
    return 0


if __name__ == "__main__":
    sys.exit(main())
