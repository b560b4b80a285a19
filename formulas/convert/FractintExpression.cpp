// Fractint's expression rules: the statement with its blanks removed is
// parsed as Fractint's parser does it (operator levels from loose to tight
// "&&" "||", comparisons, the store "=", "+" "-", "*" "/", "^" and the
// sign, each left to right, with everything after an "=" binding tighter
// than the store), then a walk writes assignments as statements in the
// order Fractint runs them and the rest as one expression of the own
// language, whose operators share these levels.
#include "formulas/convert/FractintExpression.h"

#include <string.h>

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
enum Level { L_OPERAND = 0, L_POWER = 2, L_PRODUCT = 3, L_SUM = 4, L_COMPARE = 6, L_LOGIC = 7 };

struct Node {
    enum Kind { NUMBER, COMPLEX, NAME, CALL, NEGATE, BINARY, MODULUS, ASSIGN } kind;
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

// Fractint's way: every operation of the statement gets a precedence, its
// operator's own level less 15 for each open parenthesis and for each "="
// seen before it in the statement (an operation with a smaller number runs
// first). So all that follows an "=" binds tighter than the store, across
// closing parentheses: (z=a)*(b) stores a*b. The operations, sorted as
// Fractint sorts them, then build the tree.
class Parser {
public:
    Parser(const std::string& source, const NameSource& names) : names(names)
    {
        for (char c : source)
            if (!isBlank(c))
                text += c;
    }

    NodePtr Statement()
    {
        Scan();
        if (failed)
            return nullptr;
        size_t next = 0;
        std::vector<size_t> order;
        while (next < ops.size())
            Sort(next, order);
        std::vector<NodePtr> stack;
        for (size_t k : order) {
            Op& op = ops[k];
            size_t operands = op.node ? 0 : op.kind == Node::BINARY ? 2 : 1;
            if (stack.size() < operands)
                return Fail("\"" + text + "\" is no formula Fractint can run");
            if (operands == 0) {
                stack.push_back(std::move(op.node));
                continue;
            }
            NodePtr n = Make(op.kind, op.text);
            n->part = op.part;
            n->kids.resize(operands);
            for (size_t j = operands; j-- > 0;) {
                n->kids[j] = std::move(stack.back());
                stack.pop_back();
            }
            stack.push_back(std::move(n));
        }
        if (stack.size() != 1)
            return Fail("\"" + text + "\" is no formula Fractint can run");
        return std::move(stack.back());
    }

    std::string error;

private:
    struct Op {
        Node::Kind kind;
        std::string text;   // operator, function, variable stored into
        std::string part;   // "real" or "imag" for a store into one part
        int precedence;
        NodePtr node;       // an operand: loaded as it is
    };

    std::string text;
    size_t at = 0;
    bool failed = false;
    const NameSource& names;
    std::vector<Op> ops;
    std::string open;   // "(" and "|" still open
    int equals = 0;

    NodePtr Fail(const std::string& why)
    {
        if (!failed)
            error = why;
        failed = true;
        return nullptr;
    }

    int Precedence(int level, int extra = 0) const { return level - ((int)open.size() + extra + equals) * 15; }

    void Add(Node::Kind kind, const std::string& op, int precedence, NodePtr node = nullptr, const std::string& part = "")
    {
        ops.push_back({kind, op, part, precedence, std::move(node)});
    }

    // Fractint's RecSortPrec: an operation waits for every following one
    // that binds tighter.
    void Sort(size_t& next, std::vector<size_t>& order)
    {
        size_t self = next++;
        while (next < ops.size() && ops[self].precedence > ops[next].precedence)
            Sort(next, order);
        order.push_back(self);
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

    // At an opening parenthesis: "(re,im)" is Fractint's complex constant,
    // whether the parenthesis groups or holds a function's argument.
    NodePtr ComplexConstant()
    {
        if (at >= text.size() || text[at] != '(')
            return nullptr;
        size_t end = 0;
        std::string re = SignedNumber(at + 1, &end);
        if (re.empty() || end >= text.size() || text[end] != ',')
            return nullptr;
        std::string im = SignedNumber(end + 1, &end);
        if (im.empty() || end >= text.size() || text[end] != ')')
            return nullptr;
        at = end + 1;
        return Make(Node::COMPLEX, "(" + re + "," + im + ")");
    }

    // An operand (at one level inside for a constant in parentheses, so
    // that a function's constant argument is its argument).
    void Operand(NodePtr node, int extra = 0)
    {
        // A sign right before a number belongs to it, as in z^-1.
        if (!ops.empty() && ops.back().kind == Node::NEGATE && !ops.back().node &&
            (node->kind == Node::NUMBER || node->kind == Node::COMPLEX)) {
            NodePtr negated = Make(Node::NEGATE, "-");
            negated->kids.push_back(std::move(node));
            node = std::move(negated);
            ops.pop_back();
        }
        Add(Node::NUMBER, "", Precedence(1, extra), std::move(node));
    }

    void Scan()
    {
        bool operand = true;   // an operand is expected
        while (!failed) {
            if (at >= text.size()) {
                if (operand)
                    Fail("an operand is missing");
                else if (!open.empty())
                    Fail(open.back() == '(' ? "a missing \")\"" : "a modulus without its closing \"|\"");
                return;
            }
            char c = text[at];
            if (operand) {
                operand = false;
                if (NodePtr constant = ComplexConstant()) {
                    Operand(std::move(constant), 1);
                } else if (Take("(")) {
                    open += '(';
                    operand = true;
                } else if (Take("-")) {
                    Add(Node::NEGATE, "-", Precedence(2));
                    operand = true;
                } else if (Take("+")) {
                    operand = true;
                } else if (Take("|")) {
                    Add(Node::MODULUS, "", Precedence(2));
                    open += '|';
                    operand = true;
                } else if (NumberEnd(at) > at) {
                    size_t end = NumberEnd(at);
                    std::string number = text.substr(at, end - at);
                    at = end;
                    if (at < text.size() && IsLetter(text[at])) {
                        Fail("\"" + number + text[at] + "\" is no number");
                        return;
                    }
                    Operand(Make(Node::NUMBER, number));
                } else if (IsLetter(c) || c == '_') {
                    operand = Name();
                } else {
                    Fail(std::string("the character \"") + c + "\"");
                }
                continue;
            }
            // A "|" that is no "||" closes the modulus.
            if (c == ')' || (c == '|' && text.compare(at, 2, "||") != 0)) {
                if (open.empty() || open.back() != (c == ')' ? '(' : '|')) {
                    Fail(c == '|' ? "a modulus without its closing \"|\""
                         : open.empty() ? "\"" + text.substr(at) + "\" cannot follow the expression"
                                        : "a missing \")\"");
                    return;
                }
                open.pop_back();
                at++;
                continue;
            }
            static const struct {
                const char* op;
                int level;
            } kBinary[] = {{"&&", 7}, {"||", 7}, {"<=", 6}, {">=", 6}, {"==", 6}, {"!=", 6}, {"<", 6},
                           {">", 6},  {"+", 4},  {"-", 4},  {"*", 3},  {"/", 3},  {"^", 2}};
            bool found = false;
            for (const auto& b : kBinary)
                if (Take(b.op)) {
                    Add(Node::BINARY, b.op, Precedence(b.level));
                    found = operand = true;
                    break;
                }
            if (!found)
                Fail(c == ',' ? "a \",\" inside parentheses"
                              : "\"" + text.substr(at) + "\" cannot follow the expression");
        }
    }

    // A name at the position: a function call, a store or a variable.
    // Returns whether an operand is still expected.
    bool Name()
    {
        size_t end = at;
        while (end < text.size() && IsWordChar(text[end]))
            end++;
        std::string name = convert::LowerText(text.substr(at, end - at));
        at = end;
        if (at < text.size() && text[at] == '(') {
            if (!IsFractintFunction(name)) {
                Fail("the function \"" + name + "\" is not one of Fractint's");
                return false;
            }
            names.function(name);
            // real(x) = ... and imag(x) = ... set one part of the variable x.
            if (name == "real" || name == "imag") {
                size_t close = at + 1;
                while (close < text.size() && IsWordChar(text[close]))
                    close++;
                if (close > at + 1 && close + 1 < text.size() && text[close] == ')' && text[close + 1] == '=' &&
                    (close + 2 >= text.size() || text[close + 2] != '=') && IsLetter(text[at + 1])) {
                    std::string variable = names.variable(convert::LowerText(text.substr(at + 1, close - at - 1)));
                    at = close + 2;
                    Add(Node::ASSIGN, variable, Precedence(5), nullptr, name);
                    equals++;
                    return true;
                }
            }
            Add(Node::CALL, name, Precedence(1));
            return true;
        }
        if (Take("=")) {
            Add(Node::ASSIGN, names.variable(name), Precedence(5));
            equals++;
            return true;
        }
        Operand(Make(Node::NAME, names.variable(name)));
        return false;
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
    const Node& top = *root;
    out.value = writer.Value(top).text;
    out.boolean = top.kind == Node::BINARY && LevelOfOperator(top.text) >= L_COMPARE;
    out.topLevelOr = root->kind == Node::BINARY && root->text == "||";
    return true;
}

}  // namespace fractint
