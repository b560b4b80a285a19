#!/usr/bin/env python3
"""Evaluates Fractint formula files (".frm") the plain way, by Fractint's
rules, and writes the iteration counts of chosen pixels to
tests/data/formulas/fractint_counts.txt, which tests/formulas/
test_fractint_reference.cpp compares with the converted formulas. It also
runs some of Fractint's built-in types with Fractint's arithmetic for them
(tests/data/formulas/fractint_types_counts.txt, compared with the shipped
FractInt.sfm by tests/files/test_fractintentries.cpp).

Fractint's rules as this evaluator applies them:
- Blanks are dropped; ";" starts a comment; a backslash at a line end joins
  lines; statements end at "," or a line end; ":" ends the init section.
- The loop runs its statements; the value of the last one decides: the
  loop goes on while its real part is not 0. The count is the number of
  loop runs (at most maxiter).
- Operators from loose to tight: "&&" "||"; comparisons; "="; "+" "-";
  "*" "/"; "^" and the sign (-a^2 is (-a)^2); each level left to right.
  "=" stores into the variable just before it and yields the value; every
  operator after an "=" in the statement binds 15 levels tighter than the
  store, across closing parentheses, so (z=a)*(b) stores a*b.
- Operands are evaluated left to right; an assignment inside an expression
  always runs. Comparisons and "&&" "||" look at real parts and give 1 or
  0; |x| is the squared modulus. "(a,b)" with two numbers is a complex
  constant, also as a function's argument.
- if/elseif/else/endif test the real part of their condition.
- real(x) = v and imag(x) = v set one part of x to the real part of v.
- fn1..fn4 are sin, sqr, sinh, cosh unless chosen; every variable starts
  at 0 for each pixel.

Run: python3 tests/formulas/fractint_reference.py
"""
import cmath
import math
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data", "formulas")
OUT = os.path.join(DATA, "fractint_counts.txt")
TYPES_OUT = os.path.join(DATA, "fractint_types_counts.txt")


class Overflow(Exception):
    pass


def cosxx(z):
    return cmath.cos(z).conjugate()


def cotan(z):
    return cmath.cos(z) / cmath.sin(z)


def cotanh(z):
    return cmath.cosh(z) / cmath.sinh(z)


def rnd(x):
    return math.floor(x + 0.5)


FUNCTIONS = {
    "sin": cmath.sin, "cos": cmath.cos, "sinh": cmath.sinh, "cosh": cmath.cosh, "cosxx": cosxx,
    "tan": cmath.tan, "cotan": cotan, "tanh": cmath.tanh, "cotanh": cotanh,
    "sqr": lambda z: z * z, "log": cmath.log, "exp": cmath.exp,
    "abs": lambda z: complex(abs(z.real), abs(z.imag)), "conj": lambda z: z.conjugate(),
    "real": lambda z: complex(z.real, 0), "imag": lambda z: complex(z.imag, 0),
    "flip": lambda z: complex(z.imag, z.real), "asin": cmath.asin, "asinh": cmath.asinh,
    "acos": cmath.acos, "acosh": cmath.acosh, "atan": cmath.atan, "atanh": cmath.atanh,
    "sqrt": cmath.sqrt, "cabs": lambda z: complex(abs(z), 0),
    "floor": lambda z: complex(math.floor(z.real), math.floor(z.imag)),
    "ceil": lambda z: complex(math.ceil(z.real), math.ceil(z.imag)),
    "trunc": lambda z: complex(math.trunc(z.real), math.trunc(z.imag)),
    "round": lambda z: complex(rnd(z.real), rnd(z.imag)),
    "ident": lambda z: z, "zero": lambda z: 0j, "one": lambda z: 1 + 0j, "recip": lambda z: 1 / z,
}
DEFAULT_FUNCTIONS = {"fn1": "sin", "fn2": "sqr", "fn3": "sinh", "fn4": "cosh"}


def power(a, b):
    if a == 0:
        return 0j
    if b.imag == 0 and b.real == int(b.real) and abs(b.real) <= 64:
        n = int(b.real)
        r = 1 + 0j
        for _ in range(abs(n)):
            r *= a
        return r if n >= 0 else 1 / r
    return cmath.exp(b * cmath.log(a))


# --- Reading entries ------------------------------------------------------

def strip_comments(text):
    lines = []
    for line in text.split("\n"):
        lines.append(line.split(";", 1)[0])
    return re.sub(r"\\[ \t]*\n[ \t]*", "", "\n".join(lines))


HEADER = re.compile(r"^[ \t]*([^\s;{(]+)[ \t]*(\([^)]*\))?[ \t]*\{", re.M)


def read_entries(path):
    """name -> body (between the braces), comments removed. An entry ends
    at its first "}" outside comments, or where the next entry begins."""
    text = open(path).read()
    heads = list(HEADER.finditer(text))
    entries = {}
    for k, m in enumerate(heads):
        stop = heads[k + 1].start() if k + 1 < len(heads) else len(text)
        body = strip_comments(text[m.end():stop])
        entries[m.group(1)] = body.split("}", 1)[0]
    return entries


def statements(body):
    """Splits a body into (init, loop) lists of statement texts."""
    parts = []
    current = ""
    depth = 0
    for c in body:
        if c in "([":
            depth += 1
        elif c in ")]":
            depth -= 1
        if (c in ",\n" and depth == 0) or (c == ":" and depth == 0):
            if current.strip():
                parts.append(current.strip())
            if c == ":":
                parts.append(":")
            current = ""
        else:
            current += c
    if current.strip():
        parts.append(current.strip())
    if ":" in parts:
        k = parts.index(":")
        return parts[:k], parts[k + 1:]
    return [], parts


# --- Expressions ----------------------------------------------------------

TOKEN = re.compile(r"\d+\.?\d*(?:[eE][-+]?\d+)?|\.\d+(?:[eE][-+]?\d+)?|[A-Za-z_]\w*|&&|\|\||<=|>=|==|!=|[-+*/^()<>=|,]")


def tokens(text):
    text = re.sub(r"\s+", "", text)
    out, pos = [], 0
    while pos < len(text):
        m = TOKEN.match(text, pos)
        if not m:
            raise SyntaxError("bad character at " + text[pos:])
        out.append(m.group(0))
        pos = m.end()
    return out


class Parser:
    """Fractint's own parse: each operation gets its operator's level less
    15 for every open parenthesis and for every "=" before it in the
    statement; operations are then run in the order Fractint's RecSortPrec
    gives (an operation waits for every following one with a smaller
    number). Returns a function that runs the statement against an
    environment."""

    LEVELS = {"&&": 7, "||": 7, "<": 6, "<=": 6, ">": 6, ">=": 6, "==": 6, "!=": 6,
              "+": 4, "-": 4, "*": 3, "/": 3, "^": 2}

    def __init__(self, text):
        self.t = tokens(text)
        self.k = 0

    def peek(self, n=0):
        return self.t[self.k + n] if self.k + n < len(self.t) else None

    def number(self, at):
        sign = 1
        if self.peek(at) == "-":
            sign, at = -1, at + 1
        tok = self.peek(at)
        if tok is not None and re.match(r"[\d.]", tok):
            return sign * float(tok), at + 1
        return None, at

    def constant_pair(self):
        """At "(": "(re,im)" with two numbers is a complex constant."""
        re_, at = self.number(1)
        if re_ is None or self.peek(at) != ",":
            return None
        im, at = self.number(at + 1)
        if im is None or self.peek(at) != ")":
            return None
        self.k += at + 1
        return complex(re_, im)

    def parse(self):
        ops = []          # [precedence, kind, data]
        opened = []       # "(" and "|" still open
        equals = 0
        operand = True

        def prec(level, extra=0):
            return level - (len(opened) + extra + equals) * 15

        def load(value, extra=0):
            if ops and ops[-1][1] == "neg" and isinstance(value, complex):
                ops.pop()     # a sign right before a number belongs to it
                value = -value
            ops.append([prec(1, extra), "load", value])

        while self.k < len(self.t):
            tok = self.t[self.k]
            if operand:
                operand = False
                if tok == "(":
                    pair = self.constant_pair()
                    if pair is not None:
                        load(pair, 1)
                        continue
                    opened.append("(")
                    operand = True
                elif tok == "-":
                    ops.append([prec(2), "neg", None])
                    operand = True
                elif tok == "+":
                    operand = True
                elif tok == "|":
                    ops.append([prec(2), "mod", None])
                    opened.append("|")
                    operand = True
                elif re.match(r"[\d.]", tok):
                    load(complex(float(tok), 0))
                else:
                    name = tok.lower()
                    if self.peek(1) == "(":
                        if name in ("real", "imag") and self.peek(3) == ")" and self.peek(4) == "=":
                            ops.append([prec(5), "storepart", (name, self.peek(2).lower())])
                            equals += 1
                            self.k += 5
                            operand = True
                            continue
                        ops.append([prec(1), "call", name])
                        operand = True
                    elif self.peek(1) == "=":
                        ops.append([prec(5), "store", name])
                        equals += 1
                        self.k += 1
                        operand = True
                    else:
                        load(name)
                self.k += 1
                continue
            if tok in (")", "|"):
                if not opened or opened[-1] != tok.replace(")", "("):
                    raise SyntaxError("unbalanced " + tok)
                opened.pop()
            elif tok in self.LEVELS:
                ops.append([prec(self.LEVELS[tok]), "bin", tok])
                operand = True
            else:
                raise SyntaxError("unexpected " + tok)
            self.k += 1
        if operand or opened:
            raise SyntaxError("incomplete")

        order = []
        nxt = [0]

        def sort():
            this = nxt[0]
            nxt[0] += 1
            while nxt[0] < len(ops) and ops[this][0] > ops[nxt[0]][0]:
                sort()
            order.append(ops[this])

        while nxt[0] < len(ops):
            sort()

        def run(env):
            stack = []
            for _, kind, data in order:
                if kind == "load":
                    stack.append(data if isinstance(data, complex) else env.get(data, 0j))
                elif kind == "bin":
                    b = stack.pop()
                    a = stack.pop()
                    stack.append(binary(data, a, b))
                else:
                    v = stack.pop()
                    if kind == "neg":
                        v = -v
                    elif kind == "mod":
                        v = complex(abs(v) ** 2, 0)
                    elif kind == "call":
                        f = env["__functions"].get(data, data) if data.startswith("fn") else data
                        v = complex(FUNCTIONS[f](v))
                    elif kind == "store":
                        env[data] = v
                    else:
                        part, name = data
                        old = env.get(name, 0j)
                        env[name] = complex(v.real, old.imag) if part == "real" else complex(old.real, v.real)
                        v = complex(env[name].real if part == "real" else env[name].imag, 0)
                    stack.append(v)
            if len(stack) != 1:
                raise SyntaxError("no formula Fractint can run")
            return stack[0]
        return run


def binary(op, a, b):
    if op == "+":
        return a + b
    if op == "-":
        return a - b
    if op == "*":
        return a * b
    if op == "/":
        return a / b
    if op == "^":
        return power(a, b)
    x, y = a.real, b.real
    result = {"<": x < y, "<=": x <= y, ">": x > y, ">=": x >= y, "==": x == y, "!=": x != y,
              "&&": x != 0 and y != 0, "||": x != 0 or y != 0}[op]
    return complex(1 if result else 0, 0)


# --- Running --------------------------------------------------------------

def compile_section(lines):
    """A list of ('s', expr) / ('if', expr) / ('elseif', expr) / ('else',) /
    ('endif',) items."""
    out = []
    for text in lines:
        low = text.lower()
        m = re.match(r"(elseif|else\s*if|if)\b(.*)$", low, re.S)
        if m:
            kind = "elseif" if m.group(1) != "if" else "if"
            out.append((kind, Parser(text[len(text) - len(m.group(2)):]).parse()))
        elif re.match(r"else$", low.replace(" ", "")):
            out.append(("else",))
        elif re.match(r"endif$", low.replace(" ", "")):
            out.append(("endif",))
        else:
            out.append(("s", Parser(text).parse()))
    return out


def run_section(items, env):
    """Runs the items; returns the value of the last statement run."""
    value = 0j
    stack = []   # per open if: (running, taken)
    for item in items:
        running = all(s[0] for s in stack)
        kind = item[0]
        if kind == "if":
            test = running and item[1](env).real != 0
            stack.append([test, test])
        elif kind == "elseif":
            outer = all(s[0] for s in stack[:-1])
            test = outer and not stack[-1][1] and item[1](env).real != 0
            stack[-1] = [test, stack[-1][1] or test]
        elif kind == "else":
            outer = all(s[0] for s in stack[:-1])
            stack[-1] = [outer and not stack[-1][1], True]
        elif kind == "endif":
            stack.pop()
        elif running:
            value = item[1](env)
            if not (math.isfinite(value.real) and math.isfinite(value.imag)):
                raise Overflow()
    return value


def count(body, pixel, maxiter, settings):
    init, loop = statements(body)   # without ":" every statement is a loop statement
    init_items, loop_items = compile_section(init), compile_section(loop)
    functions = dict(DEFAULT_FUNCTIONS)
    env = {"pixel": pixel, "__functions": functions, "pi": complex(math.pi, 0), "e": complex(math.e, 0)}
    for key, value in settings.items():
        if key.startswith("fn"):
            functions[key] = value
        else:
            env[key] = value
    try:
        run_section(init_items, env)
        k = 0
        while k < maxiter:
            value = run_section(loop_items, env)
            k += 1
            if value.real == 0:
                break
        return k
    except (Overflow, ZeroDivisionError, OverflowError, ValueError):
        return None


# --- The cases --------------------------------------------------------------

# (entry, settings, maxiter, pixels). Settings name formula parameters as
# the converted formula declares them.
CASES = [
    ("IfThenA1", {"fn1": "sin", "fn2": "sqr"}, 100, [(-0.4, 0.3), (-0.4, 0.12), (-0.1, 0.5), (0.1, 0.1)]),
    ("IfThenA2", {"fn1": "sin", "fn2": "sqr"}, 100, [(-0.4, 0.3), (0.26, 0.0), (0.3, 0.3)]),
    ("IfThenB1", {"fn1": "sin", "fn2": "sqr"}, 100, [(-0.4, 0.3), (0.26, 0.0), (0.3, 0.3)]),
    ("IfThenB2", {"fn1": "sin", "fn2": "sqr"}, 100, [(-0.4, 0.3), (0.26, 0.0), (0.3, 0.3)]),
    ("Tail", {}, 100, [(-0.75, 0.12), (-0.1, 0.65), (0.3, 0.5)]),
    ("NoColon", {}, 100, [(-0.75, 0.12), (-0.1, 0.65), (0.3, 0.5)]),
    ("Selector", {"p1": complex(-0.2, 0.6)}, 200, [(-0.75, 0.0), (0.26, 0.5), (0.1, 0.1)]),
    ("InTest", {}, 100, [(-0.75, 0.12), (-0.1, 0.65), (0.3, 0.5)]),
    ("StoreFirst", {}, 100, [(-0.75, 0.12), (-0.4, 0.65), (0.3, 0.5)]),
    ("Literals", {}, 100, [(-0.75, 0.3), (-0.4, 0.65), (0.3, 0.5)]),
    ("Blanks", {"fn1": "sin", "p1": complex(0.3, -0.1)}, 100, [(-0.75, 0.0), (-0.75, 0.5), (0.5, 0.5)]),
    ("PartAssign", {}, 100, [(0.26, 0.0), (-0.75, 0.5), (0.3, 0.5)]),
    ("ComplexIf", {}, 100, [(-0.75, 0.12), (-0.1, 0.65), (0.3, 0.5), (1.5, 1.5)]),
    ("Defaults", {}, 100, [(-0.4, 0.65), (-0.75, 0.3), (0.3, 0.5)]),
]


# --- Fractint's built-in types ---------------------------------------------
# Each follows Fractint's own arithmetic for the type; params are the
# numbers of the parameter entry's "params=" in Fractint's order.

def cpow(z, n):
    r = 1 + 0j
    for _ in range(n):
        r *= z
    return r


def phoenix_step(z, y, p, q, degree):
    if degree == 0:
        return z * z + p + q * y
    if degree >= 2:
        return cpow(z, degree - 1) * (z + p) + q * y
    return cpow(z, -degree - 2) * (z * z + p) + q * y


def phoenix_degree(value):
    d = int(value)
    return 0 if -3 < d < 2 else d


def run_phoenix(pixel, p, q, degree, maxiter):
    z, y = pixel, 0j
    for k in range(1, maxiter + 1):
        z, y = phoenix_step(z, y, p, q, degree), z
        if abs(z) ** 2 >= 4:
            return k
    return maxiter


def t_phoenix(pixel, params, maxiter):
    # p and q real (the first two numbers), the degree the third.
    return run_phoenix(pixel, params[0], params[1], phoenix_degree(params[2]), maxiter)


def t_phoenixcplx(pixel, params, maxiter):
    return run_phoenix(pixel, complex(params[0], params[1]), complex(params[2], params[3]),
                       phoenix_degree(params[4]), maxiter)


def t_mandphoenixclx(pixel, params, maxiter):
    # The pixel is p; q is the third and fourth number, the degree the fifth.
    return run_phoenix(pixel, pixel, complex(params[2], params[3]), phoenix_degree(params[4]), maxiter)


def t_halley(pixel, params, maxiter):
    # Roots of z^(a+1) - z; order a, relaxation (second, fourth), epsilon third.
    a = max(2, int(params[0]))
    relax = complex(params[1], params[3])
    x, y = pixel.real, pixel.imag
    for k in range(1, maxiter + 1):
        old = complex(x, y)
        xa_less1 = cpow(old, a - 1)
        xa = xa_less1 * old
        fx = xa * old - old
        f2 = (a + 1) * a * xa_less1
        f1 = (a + 1) * xa - 1
        numer = f2 * fx / (2 * f1)
        step = relax * (fx / (f1 - numer))
        x, y = old.real - step.real, old.imag - step.imag
        if abs((x * x + y * y) - (old.real ** 2 + old.imag ** 2)) < params[2]:
            return k
    return maxiter


def t_volterra_lotka(pixel, params, maxiter):
    h = min(max(params[0], 0.0), 1.0)
    pp = min(max(params[1], 0.0), 1.0)
    x, y = pixel.real, pixel.imag
    for k in range(1, maxiter + 1):
        half = h / 2.0
        xy = x * y
        u = x - xy
        w = -y + xy
        a = x + pp * u
        b = y + pp * w
        ab = a * b
        x, y = x + half * (u + (a - ab)), y + half * (w + (-b + ab))
        if x * x + y * y >= 256:
            return k
    return maxiter


SQRT3 = math.sqrt(3)


FROTH_CRITICAL_A = 1.028713768218725


def t_frothybasin(pixel, params, maxiter):
    # Fractint's calcfroth: z^2 - (1 + a i) conj(z), once or twice, until
    # |z|^2 reaches the type's bailout 7 or the orbit comes within 1e-6
    # (measured along y) of a point on one of the attracting segments: on
    # Im z = a/2 between the first two images of x = 0.5, or on that
    # segment turned by 120 degrees either way, y = sqrt(3) x - a and
    # y = -sqrt(3) x - a. Below the critical a the part between the third
    # and the fourth image does not count.
    a = params[2] if len(params) > 2 and params[2] != 0 else FROTH_CRITICAL_A
    twice = params[0] == 2
    half = a / 2
    top = [0.5]
    for _ in range(4):
        top.append(top[-1] * top[-1] - top[-1] - 3 * a * a / 4)
    top = top[1:]
    right = [t * -0.5 + half * SQRT3 / 2 for t in top]
    left = [t * -0.5 - half * SQRT3 / 2 for t in top]
    every = abs(a) > FROTH_CRITICAL_A
    x, y = pixel.real, pixel.imag
    for k in range(1, maxiter + 1):
        for _ in range(2 if twice else 1):
            x, y = x * x - y * y - x - a * y, y + 2 * x * y - a * x
        found = False
        if abs(half - y) < 1e-6 and top[0] <= x <= top[1]:
            found = every or x <= top[2] or x >= top[3]
        elif abs(SQRT3 * x - a - y) < 1e-6 and right[1] <= x <= right[0]:
            found = every or x >= right[2] or x <= right[3]
        elif abs(-SQRT3 * x - a - y) < 1e-6 and left[1] <= x <= left[0]:
            found = every or x >= left[2] or x <= left[3]
        if found or x * x + y * y >= 7:
            return k
    return maxiter


# (type, params, maxiter, pixels)
TYPE_CASES = [
    ("phoenix", [0.56667, -0.5, 0], 200, [(0.3, 0.4), (-0.4, 0.9), (0.0, 0.3)]),
    ("phoenix", [0.3, 1.402, 2], 200, [(0.3, 0.4), (-0.4, 0.0), (-1.2, 0.3)]),
    ("phoenix", [-0.4, 0.2, -3], 200, [(0.5, 0.6), (-0.8, 0.6)]),
    ("phoenixcplx", [0.2, 0.1, 0.3, -0.1, 0], 200, [(0.3, 0.4), (-0.8, 0.3), (0.8, 0.3)]),
    ("mandphoenixclx", [0, 0, 0.5, 0, 0], 200, [(0.3, 0.4), (-0.5, 0.3), (0.1, 0.7)]),
    ("halley", [6, 1.0, 0.0001, 0], 200, [(0.3, 0.4), (-0.9, 0.6), (1.1, -0.2)]),
    ("halley", [4, 0.8, 0.001, 0.2], 200, [(0.3, 0.4), (0.7, 0.7)]),
    ("volterra-lotka", [0.739, 0.25], 300, [(1.0, 2.0), (3.0, 0.5), (4.5, 3.0)]),
    ("frothybasin", [1, 0, 1.028713768218725], 200, [(0.3, 0.4), (-0.8, 0.1), (0.2, -0.7)]),
    ("frothybasin", [2, 0, 1.028713768218725], 200, [(0.3, 0.4), (0.2, -0.7), (0.6, 0.1)]),
    ("frothybasin", [1, 0, 1.02], 200, [(0.3, 0.4), (0.2, -0.7), (-0.2, -0.3)]),
    ("frothybasin", [1, 0, 1.1], 200, [(0.1, -0.6), (0.2, -0.7), (-0.2, -0.3)]),
]
TYPES = {"phoenix": t_phoenix, "phoenixcplx": t_phoenixcplx, "mandphoenixclx": t_mandphoenixclx,
         "halley": t_halley, "volterra-lotka": t_volterra_lotka, "frothybasin": t_frothybasin}


def type_lines():
    lines = ["# Written by tests/formulas/fractint_reference.py: Fractint type, params=, pixel, maxiter",
             "# and the iterations Fractint's arithmetic for the type gives."]
    for name, params, maxiter, pixels in TYPE_CASES:
        for re_, im in pixels:
            counts = {TYPES[name](complex(re_ + d, im - d), params, maxiter) for d in (0, 1e-9, -1e-9)}
            if len(counts) != 1:
                raise SystemExit("%s at %g,%g: unstable; pick another pixel" % (name, re_, im))
            lines.append("%s %s %.17g %.17g %d %d" % (name, "/".join("%.17g" % v for v in params), re_, im,
                                                      maxiter, counts.pop()))
    return lines


def stable_count(body, pixel, maxiter, settings):
    """The count, or None when a nudge of the pixel changes it (rounding
    of either side could then decide)."""
    counts = set()
    for d in (0, 1e-9, -1e-9):
        counts.add(count(body, complex(pixel.real + d, pixel.imag - d), maxiter, settings))
    return counts.pop() if len(counts) == 1 else None


def setting_text(value):
    if isinstance(value, complex):
        return "(%.17g,%.17g)" % (value.real, value.imag)
    return value


def main():
    entries = read_entries(os.path.join(DATA, "fractint_rules.frm"))
    lines = ["# Written by tests/formulas/fractint_reference.py from fractint_rules.frm: entry,",
             "# pixel, maxiter, the iterations Fractint's rules give, then the settings."]
    for name, settings, maxiter, pixels in CASES:
        body = entries[name]
        for re_, im in pixels:
            k = stable_count(body, complex(re_, im), maxiter, settings)
            if k is None:
                raise SystemExit("%s at %g,%g: unstable or overflowing; pick another pixel" % (name, re_, im))
            parts = [name, "%.17g" % re_, "%.17g" % im, str(maxiter), str(k)]
            parts += ["%s=%s" % (key, setting_text(v)) for key, v in sorted(settings.items())]
            lines.append(" ".join(parts))
    with open(OUT, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote %s (%d cases)" % (OUT, len(lines) - 2))
    types = type_lines()
    with open(TYPES_OUT, "w", newline="\n") as f:
        f.write("\n".join(types) + "\n")
    print("wrote %s (%d cases)" % (TYPES_OUT, len(types) - 2))


if __name__ == "__main__":
    main()
