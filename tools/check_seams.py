#!/usr/bin/env python3
"""Fails naming every raw seam: a lower layer must reach the application only
through the slots of foundation/Seam.h, which the program's completeness test
can see. Reported (file:line) in the headers outside tests/:
- an extern global function pointer, written out or through a
  function-pointer typedef or alias;
- an extern global of a struct whose members include function pointers,
  unless the struct is a SEAM_TABLE;
- a setter that swaps a function pointer kept out of sight (a function that
  takes one of a function-pointer type and answers the same type): a
  replacement of a call is an Optional slot with the call as fallback;
and, in every source outside foundation/ and tests/, a call of .IsBound():
callers call a slot, they never test it. Also reported: a slot bound from
its own layer or a lower one (a seam exists only where a lower layer must
reach up; there the caller can include and call the function itself), and
a slot bound outside app/ (tools/ and tests/ bind for themselves): every
binding the program makes is found in app/. And a slot that every one of
its app/ bindings binds to what its callers could call themselves: a
function defined in their layer or a lower one, or a lambda that uses
nothing defined higher (a slot whose callers are all in toolwindows/,
bound to a toolwindows/ or ui/ function, is a detour). And two slots that
app/ binds to the same expression: one of them is a seam too many.

--list prints every seam instead, one line a slot (sorted): the object,
the slot, REQUIRED or OPTIONAL, what serves while it is unbound, and the
files that bind it.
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
OUTSIDE_APP = {}

# Slots whose app/ bindings only call what their callers could call
# themselves, kept for now, each with what keeps it; a new one fails, and
# so does an entry that is no longer found, so the list only shrinks.
REACHABLE = {}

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
SETTER = re.compile(r"^[ \t]*(\w+)\s+(\w+)\s*\(\s*(?:const\s+)?(\w+)\s+\w+\s*\)\s*;", re.M)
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


KEYWORDS = set("""alignas alignof and auto bool break case catch char class const constexpr const_cast continue
decltype default delete do double dynamic_cast else enum explicit extern false float for friend goto if inline int
long mutable namespace new noexcept not nullptr operator or private protected public register reinterpret_cast
return short signed sizeof static static_assert static_cast struct switch template this throw true try typedef
typename union unsigned using virtual void volatile while NULL TRUE FALSE std""".split())

MACRO_LIST = re.compile(r"#[ \t]*define[ \t]+(\w+)\(\s*(\w+)\s*,\s*(\w+)\s*\)((?:[^\n]*\\\n)*[^\n]*)")
TABLE_USE = re.compile(r"\bSEAM_TABLE\(\s*(\w+)\s*,\s*(\w+)\s*\)")
GLOBAL_DEFINITION = re.compile(r"\bSEAM_GLOBAL\(\s*(\w+)\s*,\s*(\w+)\s*\)")
SLOT_DEFINITION = re.compile(r"\bSEAM_SLOT\(\s*(\w+)\s*\)")
SLOT_EXTERN = re.compile(r"\bextern\s+(?:const\s+)?(Required|Optional)\s*<(.*?)>\s*(\w+)\s*;", re.S)
SLOT_ALIAS = re.compile(r"\busing\s+(\w+)\s*=\s*(Required|Optional)\s*<(.*?)>\s*;", re.S)
TABLE_EXTERN = re.compile(r"\bextern\s+(\w+)\s+(\w+)\s*;")
# Where names are defined: functions with their bodies, types, macros,
# statics and globals, enumerators.
FUNCTION_DEFINITION = re.compile(r"^[ \t]*(?:[\w:<>,]+[ \t*&]+)+[*&]*(?:\w+::)*(\w+)\s*\([^;{}]*\)[\w\s]*\{", re.M)
TYPE_DEFINITION = re.compile(r"\b(?:struct|class|union|enum(?:\s+class)?)\s+(\w+)\s*(?:final\s*)?(?::[^;{]*)?\{")
MACRO_DEFINITION = re.compile(r"#[ \t]*define[ \t]+(\w+)")
VARIABLE_DEFINITION = re.compile(r"^(?:static\s+|const\s+|constexpr\s+)*[\w:<>,]+[ \t*&]+(?:const\s+)?[*&]*(\w+)\s*(?:\[[^\]]*\]\s*)*(?:=|;|\{)", re.M)
STATIC_DEFINITION = re.compile(r"\bstatic\s+[^;=(){}]*?\(?\s*\*?\s*\b(\w+)\s*\)?\s*(?:\([^)]*\)\s*)?(?:=|;|\[|\{)")
ENUM_BODY = re.compile(r"\benum\b[^;{]*\{([^}]*)\}")
FUNCTION_REFERENCE = re.compile(r"^\+?&?\s*((?:\w+::)*\w+)$")
TABLE_ACCESSOR = re.compile(r"^\s*(\w+)\s*&\s*(\w+)\s*\(\s*\)\s*;", re.M)
TABLE_REFERENCE = re.compile(r"(?<!const )\b(\w+)\s*&\s*(\w+)\s*=")
LAMBDA = re.compile(r"^\+?\[\s*\]\s*(?:\(([^)]*)\))?[^{]*\{(.*)\}$", re.S)


def split_arguments(text):
    """The top-level comma-separated parts of text (brackets nest)."""
    parts, depth, start = [], 0, 0
    for i, c in enumerate(text):
        if c in "(<[{":
            depth += 1
        elif c in ")>]}":
            depth -= 1
        elif c == "," and depth == 0:
            parts.append(text[start:i].strip())
            start = i + 1
    parts.append(text[start:].strip())
    return [p for p in parts if p]


def invocations(text, names):
    """(macro name, arguments) of every call of one of names in text."""
    for m in re.finditer(r"\b(" + "|".join(map(re.escape, names)) + r")\s*\(", text):
        depth, i = 1, m.end()
        while i < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[i], 0)
            i += 1
        yield m.group(1), split_arguments(text[m.end():i - 1])


def expression_end(text, start):
    """Where the expression starting at start ends: its ';' at depth 0."""
    depth, i = 0, start
    while i < len(text):
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth < 0:
                return i
        elif c == ";" and depth == 0:
            return i
        elif c == '"' or c == "'":
            i += 1
            while i < len(text) and text[i] != c:
                i += 2 if text[i] == "\\" else 1
        i += 1
    return i


class Seam:
    def __init__(self, name, kind, type_name, header, definition):
        self.name, self.kind, self.type_name = name, kind, type_name
        self.header, self.definition = header, definition
        self.slots = []       # (slot, "REQUIRED"/"OPTIONAL", what serves unbound)
        self.bindings = {}    # slot ("" for a single slot) -> [(file, line, expression)]
        self.uses = {}        # slot -> files outside app/ that use it


def layer_texts(root):
    texts = {}
    for folder in LEVEL:
        for rel, path in sources(os.path.join(root, folder), SOURCES):
            texts[folder + "/" + rel] = strip_comments(open(path, encoding="utf-8", errors="replace").read())
    return texts


def unbound_default(kind, arguments):
    if len(arguments) > 1:
        return arguments[1].lstrip("&")
    return "nothing (value-initialised result)" if kind == "OPTIONAL" else "nothing (reported once)"


def seam_inventory(texts):
    """Every seam object of the layers with its slots, bindings and uses."""
    lists = {}
    tables = {}
    for rel, text in texts.items():
        if rel == "foundation/Seam.h":
            continue
        for m in MACRO_LIST.finditer(text):
            lists[m.group(1)] = (m.group(2), m.group(3), m.group(4).replace("\\\n", "\n"))
        for m in TABLE_USE.finditer(text):
            tables[m.group(1)] = m.group(2)
    headers = {}
    slot_types = {}
    for rel, text in texts.items():
        for m in SLOT_ALIAS.finditer(text):
            slot_types[m.group(1)] = (m.group(2), m.group(3))
    for rel, text in texts.items():
        if rel.endswith(HEADERS) and rel != "foundation/Seam.h":
            for m in TABLE_EXTERN.finditer(text):
                headers[m.group(2)] = (rel, m.group(1)) + slot_types.get(m.group(1), ())
            for m in SLOT_EXTERN.finditer(text):
                headers[m.group(3)] = (rel, m.group(1), m.group(2))
    seams = {}
    for rel, text in texts.items():
        if rel == "foundation/Seam.h":
            continue
        for m in GLOBAL_DEFINITION.finditer(text):
            type_name, name = m.group(1), m.group(2)
            seam = Seam(name, "table" if type_name in tables else "bare", type_name,
                        headers.get(name, (rel,))[0], rel)
            if type_name in tables and tables[type_name] in lists:
                required, optional, body = lists[tables[type_name]]
                for kind, arguments in invocations(body, [required, optional]):
                    kind = "REQUIRED" if kind == required else "OPTIONAL"
                    seam.slots.append((arguments[0], kind, unbound_default(kind, arguments[1:])))
            seams[name] = seam
        for m in SLOT_DEFINITION.finditer(text):
            name = m.group(1)
            declared = headers.get(name)
            seam = Seam(name, "slot", "", declared[0] if declared else rel, rel)
            if declared and len(declared) >= 3:
                kind = declared[-2].upper()
                seam.slots.append(("", kind, unbound_default(kind, split_arguments(declared[-1]))))
            seams[name] = seam
    # A table reached through a reference ("ShellServices& s = Services();")
    # or through the function that answers it ("Services().log = ...").
    by_type = {seam.type_name: name for name, seam in seams.items() if seam.kind == "table"}
    accessors = {m.group(2): by_type[m.group(1)] for text in texts.values() for m in TABLE_ACCESSOR.finditer(text)
                 if m.group(1) in by_type}
    for rel, text in texts.items():
        for accessor, name in accessors.items():
            text = re.sub(r"\b" + accessor + r"\s*\(\s*\)", name, text)
        names = {name: name for name in seams}
        names.update({m.group(2): by_type[m.group(1)] for m in TABLE_REFERENCE.finditer(text) if m.group(1) in by_type})
        names.update({m.group(1): m.group(2) for m in SEAM_ALIAS.finditer(text) if m.group(2) in seams})
        for m in re.finditer(r"(?<![\w.>:])(\w+)\b((?:\s*\.\s*\w+)?)", text):
            name = names.get(m.group(1))
            if name is None:
                continue
            seam = seams[name]
            slot = m.group(2).strip(" .\t\n") if seam.kind != "slot" else ""
            if seam.kind == "slot" and m.group(2):
                continue  # .Get(), .IsBound(): a look at the slot, not a use
            rest = text[m.end():m.end() + 3]
            line = text.count("\n", 0, m.start()) + 1
            before = text[text.rfind("\n", 0, m.start()) + 1:m.start()].strip()
            if re.match(r"\s*=(?!=)", rest) and not (before and re.search(r"\w$", before)):
                end = expression_end(text, m.end() + rest.index("=") + 1)
                expression = text[m.end() + rest.index("=") + 1:end].strip()
                seam.bindings.setdefault(slot, []).append((rel, line, expression))
            elif not rel.startswith("app/") and not re.search(r"\bextern\b|\bSEAM_(?:GLOBAL|SLOT)\(", before):
                seam.uses.setdefault(slot, set()).add(rel)
    return seams


def definition_levels(texts):
    """The layers that define each name (a function with its body, a type,
    a macro, a static, a global or an enumerator)."""
    levels = {}

    def add(name, level):
        if name not in KEYWORDS:
            levels.setdefault(name, set()).add(level)

    for rel, text in texts.items():
        level = LEVEL[rel.split("/")[0]]
        for pattern in (FUNCTION_DEFINITION, TYPE_DEFINITION, MACRO_DEFINITION, VARIABLE_DEFINITION,
                        STATIC_DEFINITION, SEAM_OBJECT):
            for m in pattern.finditer(text):
                add(next(g for g in m.groups() if g), level)
        for m in ENUM_BODY.finditer(text):
            for enumerator in split_arguments(m.group(1)):
                add(re.match(r"\w*", enumerator).group(0), level)
    return levels


def binding_level(expression, levels):
    """The highest layer of what a bound expression uses (None: not a
    function nor a lambda that calls one). A member counts with every
    definition of its name."""
    m = FUNCTION_REFERENCE.match(expression)
    if m:
        found = levels.get(m.group(1).split("::")[-1])
        return max(found) if found else None
    m = LAMBDA.match(expression)
    if not m:
        return None
    body = re.sub(r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'', '""', m.group(2))
    own = set(re.findall(r"(\w+)\s*(?:,|$)", m.group(1) or ""))
    if not any(levels.get(call) for call in re.findall(r"(\w+)\s*\(", body) if call not in KEYWORDS):
        return None  # a constant answer, no function of the project
    highest = 0
    for word in re.finditer(r"(?<!::)\b([A-Za-z_]\w*)", body):
        name = word.group(1)
        if name in own or name in KEYWORDS:
            continue
        found = levels.get(name)
        if found:
            highest = max(highest, max(found))
    return highest


def reachable_slots(texts, seams):
    """A report for every slot whose app/ bindings its callers could make
    themselves, but those REACHABLE keeps (and each of those not found)."""
    levels = definition_levels(texts)
    found, kept = [], set()
    for seam in seams.values():
        for slot, bindings in sorted(seam.bindings.items()):
            if seam.kind != "slot" and not slot:
                continue  # the whole table assigned (a reference to it)
            in_app = [b for b in bindings if b[0].startswith("app/")]
            if not in_app or len(in_app) != len(bindings):
                continue
            callers = seam.uses.get(slot) or {seam.header}
            caller_level = min(LEVEL[rel.split("/")[0]] for rel in callers)
            bound_levels = [binding_level(expression, levels) for _, _, expression in in_app]
            if any(level is None or level > caller_level for level in bound_levels):
                continue
            key = seam.name + ("." + slot if slot else "")
            if key in REACHABLE:
                kept.add(key)
                continue
            rel, line, _ = in_app[0]
            where = ", ".join(sorted(callers))
            found.append(f"{rel}:{line}: {key} is bound to what its callers ({where}) can call themselves; call it "
                         f"there and drop the slot")
    for key in sorted(set(REACHABLE) - kept):
        found.append(f"tools/check_seams.py: {key} is no longer bound to what its callers reach; take it out of "
                     f"REACHABLE")
    return found


def duplicate_bindings(seams):
    """A report for every expression that app/ binds to two slots or more:
    one function reached through two slots is one seam too many (the
    callers of one can call the other, or the function itself)."""
    slots_of = {}
    for seam in seams.values():
        for slot, bindings in seam.bindings.items():
            if seam.kind != "slot" and not slot:
                continue  # the whole table assigned (a reference to it)
            key = seam.name + ("." + slot if slot else "")
            for rel, line, expression in bindings:
                if not rel.startswith("app/"):
                    continue
                same = re.sub(r"\s+", " ", expression.strip()).lstrip("+&").strip()
                slots_of.setdefault(same, []).append((rel, line, key))
    found = []
    for expression, places in sorted(slots_of.items()):
        keys = sorted({key for _, _, key in places})
        if len(keys) > 1:
            rel, line, _ = min(places)
            found.append(f"{rel}:{line}: {', '.join(keys)} are bound to one expression, {expression}: keep one slot")
    return found


def print_list(seams):
    """One line a slot: object[.slot], REQUIRED/OPTIONAL, what serves while
    it is unbound, and the files that bind it."""
    for name in sorted(seams):
        seam = seams[name]
        slots = seam.slots or [(slot, "-", "-") for slot in sorted(seam.bindings)]
        for slot, kind, default in slots:
            files = sorted({rel for rel, _, _ in seam.bindings.get(slot, [])})
            key = name + ("." + slot if slot else "")
            print(f"{key}\t{kind}\tunbound: {default}\tbound in: {', '.join(files) if files else '-'}")


def main():
    arguments = [a for a in sys.argv[1:] if not a.startswith("--")]
    root = os.path.abspath(arguments[0] if arguments else os.path.join(os.path.dirname(__file__), ".."))
    if "--list" in sys.argv[1:]:
        print_list(seam_inventory(layer_texts(root)))
        return 0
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

    for rel, text in headers.items():
        if rel.startswith(("tests/", "tools/")):
            continue
        for m in SETTER.finditer(text):
            if m.group(1) == m.group(3) and m.group(1) in pointer_types:
                line = text.count("\n", 0, m.start()) + 1
                found.append(f"{rel}:{line}: {m.group(2)} swaps a hidden {m.group(1)}; make the replaceable call an "
                             f"Optional slot with the real call as its fallback")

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
    texts = layer_texts(root)
    seams = seam_inventory(texts)
    found += reachable_slots(texts, seams)
    found += duplicate_bindings(seams)

    for line in found:
        print(line)
    if found:
        print(f"check_seams: {len(found)} raw seam(s)")
        return 1
    print("check_seams: no raw seam")
    return 0


if __name__ == "__main__":
    sys.exit(main())
