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
  "=" stores into the variable just before it and yields the value.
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
    """Builds closures that evaluate against an environment."""

    def __init__(self, text):
        self.t = tokens(text)
        self.k = 0

    def peek(self, n=0):
        return self.t[self.k + n] if self.k + n < len(self.t) else None

    def take(self, tok):
        if self.peek() == tok:
            self.k += 1
            return True
        return False

    def parse(self):
        e = self.logical()
        if self.k != len(self.t):
            raise SyntaxError("left over: " + "".join(self.t[self.k:]))
        return e

    def chain(self, ops, sub):
        left = sub()
        while self.peek() in ops:
            op = self.t[self.k]
            self.k += 1
            right = sub()
            left = binary(op, left, right)
        return left

    def logical(self):
        return self.chain(("&&", "||"), self.comparison)

    def comparison(self):
        return self.chain(("<", "<=", ">", ">=", "==", "!="), self.sum)

    def sum(self):
        return self.chain(("+", "-"), self.product)

    def product(self):
        return self.chain(("*", "/"), self.power)

    def power(self):
        return self.chain(("^",), self.signed)

    def signed(self):
        if self.take("-"):
            inner = self.signed()
            return lambda env: -inner(env)
        if self.take("+"):
            return self.signed()
        return self.operand()

    def number(self, at):
        sign = 1
        if self.peek(at) == "-":
            sign, at = -1, at + 1
        tok = self.peek(at)
        if tok is not None and re.match(r"[\d.]", tok):
            return sign * float(tok), at + 1
        return None, at

    def constant_pair(self):
        re_, at = self.number(0)
        if re_ is None or self.peek(at) != ",":
            return None
        im, at = self.number(at + 1)
        if im is None or self.peek(at) != ")":
            return None
        self.k += at + 1
        value = complex(re_, im)
        return lambda env: value

    def operand(self):
        tok = self.peek()
        if tok is None:
            raise SyntaxError("operand missing")
        self.k += 1
        if re.match(r"[\d.]", tok):
            value = complex(float(tok), 0)
            return lambda env: value
        if tok == "(":
            pair = self.constant_pair()
            if pair:
                return pair
            inner = self.logical()
            if not self.take(")"):
                raise SyntaxError(") missing")
            return inner
        if tok == "|":
            inner = self.logical()
            if not self.take("|"):
                raise SyntaxError("| missing")
            return lambda env: complex(abs(inner(env)) ** 2, 0)
        name = tok.lower()
        if self.take("("):
            arg = self.constant_pair() or self.group()
            if name in ("real", "imag") and self.peek() == "=":
                self.k += 1
                value = self.sum()
                var = arg.var_name
                return assign_part(name, var, value)
            return call(name, arg)
        if self.peek() == "=":
            self.k += 1
            value = self.sum()
            return assign(name, value)
        f = lambda env: env.get(name, 0j)
        f.var_name = name
        return f

    def group(self):
        save = self.k
        if re.match(r"[A-Za-z_]", self.peek() or "") and self.peek(1) == ")":
            name = self.peek().lower()
            self.k += 2
            f = lambda env: env.get(name, 0j)
            f.var_name = name
            return f
        self.k = save
        inner = self.logical()
        if not self.take(")"):
            raise SyntaxError(") missing")
        return inner


def binary(op, left, right):
    def ev(env):
        a = left(env)
        b = right(env)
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
    ev.comparison = op in ("<", "<=", ">", ">=", "==", "!=", "&&", "||")
    return ev


def call(name, arg):
    def ev(env):
        value = arg(env)
        f = env["__functions"].get(name, name) if name.startswith("fn") else name
        return complex(FUNCTIONS[f](value))
    return ev


def assign(name, value):
    def ev(env):
        v = value(env)
        env[name] = v
        return v
    return ev


def assign_part(part, name, value):
    def ev(env):
        v = value(env)
        old = env.get(name, 0j)
        env[name] = complex(v.real, old.imag) if part == "real" else complex(old.real, v.real)
        return complex(env[name].real if part == "real" else env[name].imag, 0)
    return ev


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
    init, loop = statements(body)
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


def t_frothybasin(pixel, params, maxiter):
    # z^2 - (1 + a i) conj(z) until the orbit is within 1e-6 of one of the
    # attracting lines Im z = a/2, y = sqrt(3) x - a, y = -sqrt(3) x - a.
    a = params[2] if len(params) > 2 and params[2] != 0 else 1.028713768218725
    x, y = pixel.real, pixel.imag
    twice = params[0] == 2
    for k in range(1, maxiter + 1):
        for _ in range(2 if twice else 1):
            x, y = x * x - y * y - x - a * y, 2 * x * y - a * x + y
        if x * x + y * y >= 4:
            return k
        d = min(abs(y - a / 2), abs(SQRT3 * x - y - a) / 2, abs(-SQRT3 * x - y - a) / 2)
        if d < 1e-6:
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
