// Fractint's expression rules: a precedence parser over the statement with
// its blanks removed (logical "&&" and "||" lowest, then comparisons, then
// "=", "+" "-", "*" "/", and "^" with the sign at the top, each left to
// right), then a walk that writes assignments as statements in the order
// Fractint runs them and the rest as one expression of the own language,
// whose operators share these levels.
#include "formulas/convert/FractintExpression.h"

#include <string.h>

#include <initializer_list>
#include <memory>

#include "formulas/convert/ConvertText.h"

namespace fractint {

namespace {

using convert::IsDigit;
using convert::IsLetter;
using convert::IsWordChar;

const char* const kFunctions[] = {
    "sin",  "cos",  "sinh", "cosh", "cosxx", "tan",  "cotan", "tanh",  "cotanh", "sqr",  "log",   "exp",
    "abs",  "conj", "real", "imag", "flip",  "fn1",  "fn2",   "fn3",   "fn4",    "srand", "asin", "asinh",
    "acos", "acosh", "atan", "atanh", "sqrt", "cabs", "floor", "ceil", "trunc", "round", "ident", "zero",
    "one",  "recip",
};

// Levels of the operators (smaller binds tighter); 0 is an operand.
enum Level { L_OPERAND = 0, L_POWER = 2, L_PRODUCT = 3, L_SUM = 4, L_ASSIGN = 5, L_COMPARE = 6, L_LOGIC = 7 };

struct Node {
    enum Kind { NUMBER, COMPLEX, NAME, CALL, NEGATE, BINARY, MODULUS, PAREN, ASSIGN } kind;
    std::string text;   // number, own name, function, operator, assigned variable
    std::string part;   // "real" or "imag" for an assignment to a part
    std::vector<std::unique_ptr<Node>> kids;
};
typedef std::unique_ptr<Node> NodePtr;

NodePtr Make(Node::Kind kind, const std::string& text)
{
    NodePtr n(new Node());
    n->kind = kind;
    n->text = text;
    return n;
}

int LevelOfOperator(const std::string& op)
{
    if (op == "&&" || op == "||")
        return L_LOGIC;
    if (op == "<" || op == "<=" || op == ">" || op == ">=" || op == "==" || op == "!=")
        return L_COMPARE;
    if (op == "+" || op == "-")
        return L_SUM;
    if (op == "*" || op == "/")
        return L_PRODUCT;
    return L_POWER;
}

bool HasAssignment(const Node& n)
{
    if (n.kind == Node::ASSIGN)
        return true;
    for (const NodePtr& k : n.kids)
        if (HasAssignment(*k))
            return true;
    return false;
}

// --- Parsing -------------------------------------------------------------

class Parser {
public:
    Parser(const std::string& source, const NameSource& names) : names(names)
    {
        for (char c : source)
            if (!convert::IsSpace(c))
                text += c;
    }

    NodePtr Statement()
    {
        NodePtr n = Logical();
        if (n && at < text.size())
            Fail("\"" + text.substr(at) + "\" cannot follow the expression");
        return failed ? nullptr : std::move(n);
    }

    std::string error;

private:
    std::string text;
    size_t at = 0;
    bool failed = false;
    const NameSource& names;

    NodePtr Fail(const std::string& why)
    {
        if (!failed)
            error = why;
        failed = true;
        return nullptr;
    }

    bool Take(const char* op)
    {
        size_t n = strlen(op);
        if (text.compare(at, n, op) != 0)
            return false;
        // "=" is no comparison's first character, and "|" no "||".
        if (n == 1 && (op[0] == '<' || op[0] == '>' || op[0] == '=' || op[0] == '!') && at + 1 < text.size() &&
            text[at + 1] == '=')
            return false;
        at += n;
        return true;
    }

    NodePtr Binary(const std::string& op, NodePtr left, NodePtr right)
    {
        if (!left || !right)
            return nullptr;
        NodePtr n = Make(Node::BINARY, op);
        n->kids.push_back(std::move(left));
        n->kids.push_back(std::move(right));
        return n;
    }

    // One level: operands of the next tighter level joined left to right
    // by the level's operators (longer ones listed first).
    NodePtr Chain(std::initializer_list<const char*> ops, NodePtr (Parser::*tighter)())
    {
        NodePtr left = (this->*tighter)();
        while (left) {
            const char* op = nullptr;
            for (const char* o : ops)
                if (Take(o)) {
                    op = o;
                    break;
                }
            if (!op)
                break;
            left = Binary(op, std::move(left), (this->*tighter)());
        }
        return left;
    }

    NodePtr Logical() { return Chain({"&&", "||"}, &Parser::Comparison); }
    NodePtr Comparison() { return Chain({"<=", ">=", "==", "!=", "<", ">"}, &Parser::Sum); }
    NodePtr Sum() { return Chain({"+", "-"}, &Parser::Product); }
    NodePtr Product() { return Chain({"*", "/"}, &Parser::Power); }
    // "^" and the sign share a level and go left to right: -a^2 is (-a)^2.
    NodePtr Power() { return Chain({"^"}, &Parser::Signed); }

    NodePtr Signed()
    {
        if (Take("-")) {
            NodePtr operand = Signed();
            if (!operand)
                return nullptr;
            NodePtr n = Make(Node::NEGATE, "-");
            n->kids.push_back(std::move(operand));
            return n;
        }
        if (Take("+"))
            return Signed();
        return Operand();
    }

    size_t NumberEnd(size_t p) const
    {
        size_t q = p;
        while (q < text.size() && IsDigit(text[q]))
            q++;
        if (q < text.size() && text[q] == '.') {
            q++;
            while (q < text.size() && IsDigit(text[q]))
                q++;
        }
        if (q == p || (q == p + 1 && text[p] == '.'))
            return p;
        if (q < text.size() && (text[q] == 'e' || text[q] == 'E')) {
            size_t r = q + 1;
            if (r < text.size() && (text[r] == '+' || text[r] == '-'))
                r++;
            if (r < text.size() && IsDigit(text[r])) {
                while (r < text.size() && IsDigit(text[r]))
                    r++;
                q = r;
            }
        }
        return q;
    }

    // A signed number at p: its text, the position after it in *end.
    std::string SignedNumber(size_t p, size_t* end) const
    {
        std::string sign;
        if (p < text.size() && (text[p] == '-' || text[p] == '+')) {
            if (text[p] == '-')
                sign = "-";
            p++;
        }
        size_t q = NumberEnd(p);
        *end = q;
        return q == p ? std::string() : sign + text.substr(p, q - p);
    }

    // After an opening parenthesis: "re,im)" is Fractint's complex
    // constant, whether the parenthesis groups or holds a function's
    // argument.
    NodePtr ComplexConstant()
    {
        size_t end = 0;
        std::string re = SignedNumber(at, &end);
        if (re.empty() || end >= text.size() || text[end] != ',')
            return nullptr;
        std::string im = SignedNumber(end + 1, &end);
        if (im.empty() || end >= text.size() || text[end] != ')')
            return nullptr;
        at = end + 1;
        return Make(Node::COMPLEX, "(" + re + "," + im + ")");
    }

    NodePtr Inner()
    {
        NodePtr inner = Logical();
        if (!inner)
            return nullptr;
        if (!Take(")"))
            return Fail(at < text.size() && text[at] == ',' ? "a \",\" inside parentheses"
                                                            : "a missing \")\"");
        return inner;
    }

    NodePtr Operand()
    {
        if (at >= text.size())
            return Fail("an operand is missing");
        char c = text[at];
        size_t number = NumberEnd(at);
        if (number > at) {
            NodePtr n = Make(Node::NUMBER, text.substr(at, number - at));
            at = number;
            if (at < text.size() && IsLetter(text[at]))
                return Fail("\"" + n->text + text[at] + "\" is no number");
            return n;
        }
        if (Take("(")) {
            if (NodePtr constant = ComplexConstant())
                return constant;
            NodePtr inner = Inner();
            if (!inner)
                return nullptr;
            NodePtr n = Make(Node::PAREN, "");
            n->kids.push_back(std::move(inner));
            return n;
        }
        if (Take("|")) {
            NodePtr inner = Logical();
            if (!inner)
                return nullptr;
            if (!Take("|"))
                return Fail("a modulus without its closing \"|\"");
            NodePtr n = Make(Node::MODULUS, "");
            n->kids.push_back(std::move(inner));
            return n;
        }
        if (!IsLetter(c) && c != '_')
            return Fail(std::string("the character \"") + c + "\"");
        size_t end = at;
        while (end < text.size() && IsWordChar(text[end]))
            end++;
        std::string name = convert::LowerText(text.substr(at, end - at));
        at = end;
        if (Take("("))
            return Call(name);
        if (Take("="))
            return Assignment(names.variable(name), "");
        return Make(Node::NAME, names.variable(name));
    }

    NodePtr Call(const std::string& name)
    {
        if (!IsFractintFunction(name))
            return Fail("the function \"" + name + "\" is not one of Fractint's");
        names.function(name);
        NodePtr argument = ComplexConstant();
        if (!argument)
            argument = Inner();
        if (!argument)
            return nullptr;
        // real(x) = ... and imag(x) = ... set one part of the variable x.
        if ((name == "real" || name == "imag") && argument->kind == Node::NAME && Take("="))
            return Assignment(argument->text, name);
        NodePtr n = Make(Node::CALL, name);
        n->kids.push_back(std::move(argument));
        return n;
    }

    // "=" takes what binds tighter than a comparison: z = a < b stores a.
    NodePtr Assignment(const std::string& variable, const std::string& part)
    {
        NodePtr value = Sum();
        if (!value)
            return nullptr;
        NodePtr n = Make(Node::ASSIGN, variable);
        n->part = part;
        n->kids.push_back(std::move(value));
        return n;
    }
};

// --- Writing ---------------------------------------------------------------

struct Text {
    std::string text;
    int level;
};

class Writer {
public:
    Writer(const NameSource& names, Lowered& out) : names(names), out(out) {}

    Text Value(const Node& n)
    {
        switch (n.kind) {
        case Node::NUMBER:
        case Node::COMPLEX:
        case Node::NAME: return {n.text, L_OPERAND};
        case Node::PAREN: return {"(" + Value(*n.kids[0]).text + ")", L_OPERAND};
        case Node::MODULUS: return {"|" + Value(*n.kids[0]).text + "|", L_OPERAND};
        case Node::CALL: {
            std::string argument = Value(*n.kids[0]).text;
            // Fractint's one() is 1 whatever its argument.
            if (n.text == "one")
                return {"1", L_OPERAND};
            return {n.text + "(" + argument + ")", L_OPERAND};
        }
        case Node::NEGATE: {
            Text operand = Value(*n.kids[0]);
            bool wrap = operand.level != L_OPERAND || operand.text[0] == '-';
            return {"-" + (wrap ? "(" + operand.text + ")" : operand.text), L_POWER};
        }
        case Node::ASSIGN: return Assign(n);
        case Node::BINARY: break;
        }
        int level = LevelOfOperator(n.text);
        Text left = Value(*n.kids[0]);
        // What the right side assigns must not change the left side's value.
        if (HasAssignment(*n.kids[1]) && n.kids[0]->kind != Node::NUMBER && n.kids[0]->kind != Node::COMPLEX) {
            std::string temporary = names.temporary();
            out.statements.push_back(temporary + " = " + left.text);
            left = {temporary, L_OPERAND};
        }
        Text right = Value(*n.kids[1]);
        if (left.level > level)
            left.text = "(" + left.text + ")";
        if (right.level >= level && right.level != L_OPERAND)
            right.text = "(" + right.text + ")";
        bool tight = level <= L_PRODUCT;
        return {left.text + (tight ? n.text : " " + n.text + " ") + right.text, level};
    }

    // Only the effects: a value nobody reads is not computed.
    void Effects(const Node& n)
    {
        if (n.kind == Node::ASSIGN) {
            Assign(n);
            return;
        }
        for (const NodePtr& k : n.kids)
            Effects(*k);
    }

private:
    const NameSource& names;
    Lowered& out;

    Text Assign(const Node& n)
    {
        std::string value = Value(*n.kids[0]).text;
        const std::string& v = n.text;
        if (n.part == "real") {
            out.statements.push_back(v + " = complex(real(" + value + "), imag(" + v + "))");
            return {"real(" + v + ")", L_OPERAND};
        }
        if (n.part == "imag") {
            out.statements.push_back(v + " = complex(real(" + v + "), real(" + value + "))");
            return {"imag(" + v + ")", L_OPERAND};
        }
        out.statements.push_back(v + " = " + value);
        return {v, L_OPERAND};
    }
};

const Node& Unwrapped(const Node& n)
{
    return n.kind == Node::PAREN ? Unwrapped(*n.kids[0]) : n;
}

}  // namespace

bool IsFractintFunction(const std::string& lowerName)
{
    for (const char* f : kFunctions)
        if (lowerName == f)
            return true;
    return false;
}

bool TranslateStatement(const std::string& text, bool valueNeeded, const NameSource& names, Lowered& out,
                        std::string& error)
{
    out = Lowered();
    Parser parser(text, names);
    NodePtr root = parser.Statement();
    if (!root) {
        error = parser.error;
        return false;
    }
    Writer writer(names, out);
    if (root->kind == Node::ASSIGN) {
        out.value = writer.Value(*root).text;
        out.target = root->part.empty() ? root->text : out.value;
        return true;
    }
    if (!valueNeeded) {
        writer.Effects(*root);
        return true;
    }
    // Parentheses around the whole are the caller's to add.
    const Node& top = Unwrapped(*root);
    out.value = writer.Value(top).text;
    out.boolean = top.kind == Node::BINARY && LevelOfOperator(top.text) >= L_COMPARE;
    out.topLevelOr = root->kind == Node::BINARY && root->text == "||";
    return true;
}

}  // namespace fractint
