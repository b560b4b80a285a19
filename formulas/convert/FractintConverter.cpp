// The Fractint converter: line joining, the rule machine over the entry
// text, the output of each rule (statements and conditions go through
// Fractint's expression rules), the bailout test made of the loop's last
// statement, and the description and declarations added at the end.
#include "formulas/convert/FractintConverter.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "compiler/FormulaCompiler.h"
#include "formulas/FormulaNode.h"
#include "formulas/convert/FractintExpression.h"
#include "formulas/convert/FractintRules.h"
#include "foundation/Guard.h"
#include "foundation/Util.h"

using namespace convert;

namespace {

// One row of the rule machine. A row is tried only in its own state; match tells how pattern is
// read (the FM_ cases), priority decides between rows that match, action is an FA_ case, and next
// is the following state, where a negative value ends the entry.
struct FractintRule {
    int state;
    int match;
    const char* pattern;
    int priority;
    int action;
    int next;
};

#define FRACTINT_ROW(state, match, pattern, priority, action, next) {state, match, pattern, priority, action, next},
// The order of the rows counts: between matching rows of equal priority the earlier one wins.
const FractintRule kRules[] = {FRACTINT_RULES(FRACTINT_ROW)};
#undef FRACTINT_ROW
// Also sizes the converter's matches vector, so matches[r] holds the result for kRules[r].
const int kRuleCount = sizeof(kRules) / sizeof(kRules[0]);

// Names the own language predefines that a Fractint formula may use as its
// own variables: they get the prefix "var_".
const char* const kOwnPredefined[] = {
    "center", "angle", "rotation_center", "screenmax", "maxiter", "corner_lefttop", "corner_rightbottom",
    "magn", "width", "height", "index", "numiter", "random", "screenpixel", "solid", "x", "y", "alpha",
};

// Words of the own language no variable may be called, and the names of
// Fractint's own predefined values, which the own language shares.
const char* const kOwnWords[] = {
    "as", "break", "default", "do", "else", "enabled", "for", "if", "of", "randomizable", "return",
    "separator", "visible", "void", "while", "vector", "quaternion", "double", "complex", "float", "bool",
    "real", "int", "color", "parameter", "this", "import", "true", "false",
};
// OwnVariable leaves these unprefixed even though the own language predefines them, because the
// meaning is shared.
const char* const kFractintPredefined[] = {"z", "pixel", "e", "pi", "scrnmax", "maxit", "rand", "scrnpix", "whitesq"};

// Looks the name up, ignoring case, in the table for iteration formulas on a plane. The table ends
// at a row without a name, and a NULL table counts as empty.
bool IsOwnPredefined(const std::string& name)
{
    for (const PredefinedVariable* p = PredefinedTable(FK_ITERATION, SK_PLANE); p != NULL && p->name != NULL; p++)
        if (EqualNoCase(name, p->name))
            return true;
    return false;
}

// Characters an expression is made of (besides letters and digits).
bool IsExpressionChar(char c)
{
    // The test for 0 is needed because strchr also finds the terminator of its list; without it an
    // expression would run past the end of the text.
    return c != 0 && (IsLetter(c) || IsDigit(c) || (unsigned char)c >= 0x80 || strchr("_!+-*/()^=%&|<>.@#", c) != NULL);
}

// Fractint's choices for fn1..fn4 when an entry names none.
const char* const kFunctionDefaults[4] = {"sin", "sqr", "sinh", "cosh"};

// Accepts exactly p1 to p5; p6 or p12 is an ordinary variable.
bool IsParameterName(const std::string& name)
{
    return name.size() == 2 && name[0] == 'p' && name[1] >= '1' && name[1] <= '5';
}

// Case-insensitive: the first word of the "|"-separated list the text
// begins with, its length, or -1.
int MatchOneOf(const char* text, const char* list)
{
    const char* word = list;
    while (*word != 0) {
        const char* bar = strchr(word, '|');
        int n = bar != NULL ? (int)(bar - word) : (int)strlen(word);
        // Compares a prefix only, so the order of the list matters: with "a|ab" the text "ab"
        // gives 1, not 2. A longer word has to stand before its own beginning.
        if (_strnicmp(text, word, (size_t)n) == 0)
            return n;
        // Steps over the word and its bar; after the last word this lands on the terminator and
        // ends the loop.
        word += bar != NULL ? n + 1 : n;
    }
    return -1;
}

}  // namespace

FractintConverter::FractintConverter() : matches(kRuleCount) {}

FractintConverter::~FractintConverter() {}

// Runs the conversion under Guarded. A non-zero result from there gives false as well, and then
// failure may still be empty.
bool FractintConverter::Convert(const char* entryText)
{
    bool ok = false;
    failure.clear();
    if (Guarded([&] { ok = ConvertEntry(entryText); }) != 0)
        return false;
    return ok;
}

void FractintConverter::Fail(const std::string& reason)
{
    // The first reason is kept, since later ones may only follow from it.
    if (failure.empty())
        failure = reason;
}

// Known means already collected in variables or predefined by the own language; neither needs a
// new declaration.
bool FractintConverter::IsKnownName(const std::string& lowerName) const
{
    for (const Variable& v : variables)
        if (EqualNoCase(v.name, lowerName.c_str()))
            return true;
    for (const PredefinedVariable* p = PredefinedTable(FK_ITERATION, SK_PLANE); p != NULL && p->name != NULL; p++)
        if (EqualNoCase(lowerName, p->name))
            return true;
    return false;
}

// Maps a Fractint name to the name used in the output and collects it for declaration on first
// use. "x" becomes "var_x" and is declared complex, while "z" stays as it is. The word lists are
// compared exactly, so the name must come in lower case.
std::string FractintConverter::OwnVariable(const std::string& lowerName)
{
    std::string name = lowerName;
    bool fractintOwn = false;
    for (const char* word : kFractintPredefined)
        fractintOwn = fractintOwn || name == word;
    bool taken = false;
    for (const char* word : kOwnPredefined)
        taken = taken || name == word;
    for (const char* word : kOwnWords)
        taken = taken || name == word;
    if (taken || (!fractintOwn && IsOwnPredefined(name)))
        name = "var_" + name;
    // Checked after prefixing, so the final name is the one compared and a second use adds no
    // second declaration. "ismand" is the one bool; the others start as complex, and
    // NarrowComplexDeclarations may later turn some into real.
    if (!IsKnownName(name))
        variables.push_back({name, name == "ismand" ? "bool" : "complex"});
    return name;
}

// Bundles the callbacks the expression translator uses to name variables, report function calls
// and get temporaries. They capture this and change variables, functionUsed and temporaries, so
// they must not outlive the converter.
fractint::NameSource FractintConverter::Names()
{
    return {[this](const std::string& n) { return OwnVariable(n); },
            [this](const std::string& n) {
                // "fn3" marks functionUsed[2]; AddDescriptionAndDeclarations then writes settings
                // for the marked functions only.
                if (n.size() == 3 && n.compare(0, 2, "fn") == 0 && n[2] >= '1' && n[2] <= '4')
                    functionUsed[n[2] - '1'] = true;
            },
            [this] { return Temporary(); }};
}

// Values an expression reads before one of its own assignments changes
// them are kept in variables of this form.
std::string FractintConverter::Temporary()
{
    std::string name;
    do
        name = "value__" + std::to_string(++temporaries);
    while (IsKnownName(name));
    variables.push_back({name, "complex"});
    return name;
}

// Copies the entry into input, leaving out each backslash that has only blanks between it and the
// line end, together with the blanks and the break after it. Any other backslash is kept.
void FractintConverter::JoinContinuedLines(const char* entryText)
{
    input.clear();
    for (const char* p = entryText; *p != 0; p++) {
        if (*p == '\\') {
            const char* q = p + 1;
            // This loop must stop at a line end, so that the test below can see it; the inner loop
            // must pass it.
            while (IsBlank(*q))
                q++;
            if (*q == '\n' || *q == '\r' || *q == 0) {
                while (isBlank(*q))
                    q++;
                // The for loop's p++ then moves to q, the first character kept, or to the
                // terminator when the backslash ended the text.
                p = q - 1;
                continue;
            }
        }
        input += *p;
    }
}

// Resets the state left by an earlier entry, then alternates between copying blanks and comments
// and applying the best rule, until a rule leads to a negative state, a step fails or the text
// ends.
bool FractintConverter::ConvertEntry(const char* entryText)
{
    output.Clear();
    indentation = 0;
    // -1 means that no init section has been opened, so there is no place for declarations yet.
    declarationPosition = -1;
    memset(functionUsed, 0, sizeof(functionUsed));
    variables.clear();
    title.clear();
    failure.clear();
    statementCount = totalStatements = temporaries = 0;
    last = LastStatement();
    dropGroup = elseIfPending = loopStarted = false;

    JoinContinuedLines(entryText);
    const char* text = input.c_str();
    int length = (int)input.size();
    int position = 0;
    int state = 0;
    while (state >= 0 && failure.empty()) {
        // Blanks go straight to the output, which keeps the entry's layout; the rules themselves
        // start at a character that is not blank.
        while (position < length && isBlank(text[position]))
            output.Write(text[position++]);
        if (position >= length)
            break;
        // Comments are taken before the rules are asked, so they may stand between any two matched
        // pieces in every state. The line end is left in place and handled by the next round.
        if (text[position] == ';') {
            int end = position;
            while (end < length && text[end] != '\n' && text[end] != '\r')
                end++;
            output.Write("//" + input.substr((size_t)position + 1, (size_t)(end - position - 1)));
            position = end;
            continue;
        }
        int row = MatchRules(text, position, state);
        if (row < 0) {
            char shown[24];
            snprintf(shown, sizeof shown, "%.20s", text + position);
            for (char* c = shown; *c != 0; c++)
                if (*c == '\n' || *c == '\r')
                    *c = 0;
            Fail(std::string("nothing in a formula can stand at \"") + shown + "\"");
            break;
        }
        // The action may call Fail; the loop condition then ends the run before another rule is
        // matched.
        ApplyAction(text, matches[row].start, matches[row].end, row);
        state = kRules[row].next;
        // A rule that matches without consuming text leaves position where it was, so its next
        // state must differ from its own or the loop would repeat it forever.
        if (state >= 0)
            position = matches[row].next;
    }
    if (!failure.empty())
        return false;
    // Only a row with a negative next state ends an entry properly; here the text ran out first.
    if (state >= 0) {
        Fail("the entry has no closing brace");
        return false;
    }
    AddDescriptionAndDeclarations();
    return true;
}

// Tries each row of the given state at position and returns the index of the one with the highest
// priority, or -1. Start, end and next of a match are valid only while its score is not negative;
// end is the last matched character, not the one behind it.
int FractintConverter::MatchRules(const char* text, int position, int state)
{
    int best = -1;
    const char* at = text + position;
    for (int r = 0; r < kRuleCount; r++) {
        Match& m = matches[r];
        m.score = -1;
        const FractintRule& rule = kRules[r];
        if (rule.state != state)
            continue;
        int length = -1;
        switch (rule.match) {
        case FM_ENTRY_NAME: {
            char name[64];
            // The name itself is only checked here; the match covers the characters up to a blank,
            // a control character, "(" or "{".
            if (FindEntryName(at, name, NULL, 1) == 0 && name[0] != 0) {
                length = 0;
                while ((unsigned char)at[length] >= '!' && at[length] != '(' && at[length] != '{')
                    length++;
            }
            break;
        }
        case FM_LITERAL:
            if (StartsWith(at, rule.pattern))
                length = (int)strlen(rule.pattern);
            break;
        case FM_KEYWORD: {
            // A keyword that ends in a letter is a whole word: "iffy" is a name.
            int n = (int)strlen(rule.pattern);
            if (StartsNoCase(at, rule.pattern) && !(n > 0 && IsWordChar(rule.pattern[n - 1]) && IsWordChar(at[n])))
                length = n;
            break;
        }
        case FM_ONE_OF:
            length = MatchOneOf(at, rule.pattern);
            break;
        case FM_EXPRESSION: {
            // The local last counts offsets from at and hides the member of the same name.
            int p = 0, depth = 0, count = 0, first = -1, last = -1;
            for (;; p++) {
                char c = at[p];
                // Blanks inside an expression are passed without moving last, so trailing blanks
                // stay outside the match and are copied later by ConvertEntry.
                if (IsBlank(c))
                    continue;
                // A ")" without its own "(" belongs to something outside, such as the parentheses
                // around a condition, and is left for another rule.
                if (c == ')' && depth == 0)
                    break;
                // A comma between statements ends the expression, while one inside parentheses is
                // part of it: "a=f(b,c),d" stops before ",d".
                if (c == ',' ? depth == 0 : !IsExpressionChar(c))
                    break;
                if (c == '(')
                    depth++;
                else if (c == ')')
                    depth--;
                if (first < 0)
                    first = p;
                last = p;
                count++;
            }
            // Any expression is a statement, a lone "z" or "0" too.
            if (count > 0) {
                m.start = position + first;
                m.end = position + last;
                m.next = m.end + 1;
                m.score = rule.priority;
            }
            break;
        }
        }
        // An empty match gets end = position - 1, which ApplyAction turns into an empty string.
        if (rule.match != FM_EXPRESSION && length >= 0) {
            m.start = position;
            m.end = position + length - 1;
            m.next = position + length;
            m.score = rule.priority;
        }
        // The strict comparison keeps the earlier row on equal priority.
        if (m.score >= 0 && (best < 0 || m.score > matches[best].score))
            best = r;
    }
    return best;
}

void FractintConverter::WriteStatements(const std::vector<std::string>& statements)
{
    for (size_t k = 0; k < statements.size(); k++) {
        if (k > 0)
            output.Write('\n');
        output.NewLineAt(indentation);
        output.Write(statements[k] + ";");
    }
}

// Writes one statement on its own line and records in last where it begins and ends, since Finish
// may have to take it back as the bailout test.
void FractintConverter::Statement(const std::string& text)
{
    // statementCount covers the current section and is reset when the loop starts; totalStatements
    // covers the whole entry. Finish needs both to tell an empty formula from an empty loop.
    statementCount++;
    totalStatements++;
    // Blanks copied from the entry would otherwise remain at the end of the previous line.
    while (output.EndsWith(' ') || output.EndsWith('\t'))
        output.text.pop_back();
    if (!output.EndsWith('\n'))
        output.Write('\n');
    output.NewLineAt(indentation);
    last.start = (int)output.text.size();
    last.text = text;
    // A section body has indentation 2 and each open if block adds one, so 2 means outside all
    // blocks.
    last.topLevel = indentation == 2;

    fractint::NameSource names = Names();
    fractint::Lowered lowered;
    std::string error;
    if (!fractint::TranslateStatement(text, false, names, lowered, error)) {
        Fail("\"" + text + "\": " + error);
        return;
    }
    last.target = lowered.target;
    if (lowered.statements.empty())
        output.Write("// " + text);   // no effect in Fractint either, unless it is the bailout test
    else
        WriteStatements(lowered.statements);
    // Whatever is written after this point, such as a trailing comment, can be told apart from the
    // statement in Finish.
    last.end = (int)output.text.size();
}

// Writes the head and opening brace of an if or else if block and raises the indentation for its
// body. Assignments inside the condition are written as statements before the if.
void FractintConverter::Condition(const std::string& text)
{
    fractint::NameSource names = Names();
    fractint::Lowered lowered;
    std::string error;
    if (!fractint::TranslateStatement(text, true, names, lowered, error)) {
        Fail("\"" + text + "\": " + error);
        return;
    }
    // Fractint tests the real part of any value.
    std::string condition = lowered.boolean ? lowered.value : lowered.value + " != 0";
    bool enclosed = false;
    // Outer parentheses count only if the first one closes at the very end. "(a)&&(b)" reaches
    // depth 0 after "(a)", so it is enclosed once more; "(a&&b)" stays as it is.
    if (!condition.empty() && condition[0] == '(' && condition.back() == ')') {
        int depth = 0;
        enclosed = true;
        for (size_t k = 0; k < condition.size(); k++) {
            depth += condition[k] == '(' ? 1 : condition[k] == ')' ? -1 : 0;
            if (depth == 0 && k + 1 < condition.size()) {
                enclosed = false;
                break;
            }
        }
    }
    if (!enclosed)
        condition = "(" + condition + ")";
    if (elseIfPending) {
        // Statements written here would stand between the closing brace and the else and break the
        // chain, so such a condition is refused.
        if (!lowered.statements.empty()) {
            Fail("\"" + text + "\": an assignment inside an elseif condition");
            return;
        }
        output.NewLineAt(indentation);
        output.Write("else if " + condition);
    } else {
        WriteStatements(lowered.statements);
        output.NewLineAt(indentation);
        output.Write("if " + condition);
    }
    elseIfPending = false;
    output.Write('\n');
    output.NewLineAt(indentation);
    output.Write('{');
    indentation++;
}

// Carries out the action of the matched row on the text from start to end, both included.
void FractintConverter::ApplyAction(const char* text, int start, int end, int row)
{
    std::string matched(text + start, (size_t)(end >= start ? end - start + 1 : 0));
    switch (kRules[row].action) {
    case FA_TITLE:
        title = matched;
        output.Write(matched);
        break;
    case FA_GROUP_WORD: {
        std::string word;
        for (char c : matched)
            word += (char)toupper((unsigned char)c);
        // The length must equal the whole word, as MatchOneOf also accepts a mere beginning.
        if (MatchOneOf(word.c_str(), FRACTINT_KEPT_GROUPS) == (int)word.size()) {
            output.Write(word);
        } else {
            // The opening parenthesis has already been written, so it is cut off again with
            // whatever follows it; dropGroup then keeps the closing one out.
            size_t open = output.text.rfind('(');
            if (open != std::string::npos)
                output.text.resize(open);
            dropGroup = true;
        }
        break;
    }
    case FA_CLOSE_GROUP:
        if (!dropGroup)
            output.Write(matched);
        break;
    case FA_OPEN_GROUP:
    case FA_OPEN_BODY:
    case FA_NOTHING:
        output.Write(matched);
        break;
    case FA_DROP_COMMA:
        break;
    case FA_START_INIT:
        output.NewLineAt(0);
        // Declarations are inserted here at the end, in front of init. The text written next must
        // stay equal to kInit in InitIntoLoop, which finds the start of the body by its length.
        declarationPosition = (int)output.text.size();
        output.Write("\n\tvoid init(void)\n\t{");
        indentation = 2;
        break;
    case FA_START_LOOP:
        if (!output.EndsWith('\n'))
            output.Write('\n');
        output.Write("\t}\n\tvoid loop(void)\n\t{\n");
        indentation = 2;
        // Forgetting the init statements keeps the last of them from being taken as the bailout
        // test when the loop is empty.
        statementCount = 0;
        last = LastStatement();
        loopStarted = true;
        break;
    case FA_STATEMENT:
        Statement(matched);
        break;
    case FA_IF:
        // Nothing is written yet, because the condition may need statements before the if.
        // Clearing topLevel here and at the other block words makes Finish refuse a section that
        // ends with an if block.
        last.topLevel = false;
        break;
    case FA_CONDITION:
        Condition(matched);
        break;
    case FA_ELSE_IF:
        last.topLevel = false;
        // Condition raises the indentation again for the new block; a plain else keeps the level,
        // since its body is as deep as the one before.
        indentation--;
        output.NewLineAt(indentation);
        output.Write("}\n");
        elseIfPending = true;
        break;
    case FA_ELSE:
        last.topLevel = false;
        output.NewLineAt(indentation - 1);
        output.Write("}\n");
        output.NewLineAt(indentation - 1);
        output.Write("else\n");
        output.NewLineAt(indentation - 1);
        output.Write("{\n");
        break;
    case FA_END_IF:
        last.topLevel = false;
        indentation--;
        output.NewLineAt(indentation);
        output.Write('}');
        break;
    case FA_FINISH:
    case FA_FINISH_LOOP:
        // Must come before Finish, which cuts and appends at the positions in last.
        if (!loopStarted)
            InitIntoLoop();
        Finish();
        break;
    }
}

// An entry without ":" has no init section: Fractint runs all its
// statements at every iteration, so they go into the loop.
void FractintConverter::InitIntoLoop()
{
    if (declarationPosition < 0)
        return;
    static const char kInit[] = "\n\tvoid init(void)\n\t{";
    static const char kLoop[] = "\n\t}\n\tvoid loop(void)\n\t{";
    // Just behind the opening brace of init: the inserted text closes init empty and opens loop,
    // so all statements written so far fall into the loop.
    size_t at = (size_t)declarationPosition + strlen(kInit);
    output.text.insert(at, kLoop);
    int shift = (int)strlen(kLoop);
    // The last statement lies behind the insertion and moves with it; otherwise Finish would cut
    // the text at the wrong place.
    if (last.start >= (int)at) {
        last.start += shift;
        last.end += shift;
    }
    loopStarted = true;
}

// The value of the section's last statement is the bailout test (Fractint
// goes on while its real part is not 0): an assignment stays in the loop
// and its variable is tested; a bare expression moves into the test, after
// the assignments inside it.
void FractintConverter::Finish()
{
    // Tested first, because statementCount is 0 in this case too and would give the less fitting
    // message.
    if (totalStatements == 0) {
        Fail("it holds no formula");
        return;
    }
    if (statementCount == 0) {
        Fail("its loop section is empty");
        return;
    }
    if (!last.topLevel) {
        Fail("its last statement, the bailout test, stands inside an if block");
        return;
    }
    std::string test, comment;
    if (!last.target.empty()) {
        // With z as the target the bailout returns "z!=0 && !overflowOccurred".
        test = last.target + "!=0";
        output.NewLineAt(1);
    } else {
        // A comment behind the test goes behind the return.
        std::string after = output.text.substr((size_t)last.end);
        // Skips the blanks and the comment mark, which is written anew behind the return. Further
        // comment lines keep their own marks.
        size_t from = after.find_first_not_of(" \t\r\n/;");
        comment = from == std::string::npos ? std::string() : after.substr(from);
        while (!comment.empty() && isBlank(comment.back()))
            comment.pop_back();
        // Removes the bare expression as first written; it is translated again as a condition, so
        // that its value is available for the test.
        output.text.resize((size_t)last.start);
        fractint::NameSource names = Names();
        fractint::Lowered lowered;
        std::string error;
        fractint::TranslateStatement(last.text, true, names, lowered, error);
        WriteStatements(lowered.statements);
        test = lowered.value;
        output.NewLineAt(1);
    }
    output.Write("}\n\tbool bailout(void)\n\t{\n\t\treturn(" + test + " && !overflowOccurred);");
    if (!comment.empty())
        output.Write("\t\t//" + comment);
    output.Write("\n\t}\n}");
}

// Puts title, function and parameter settings into the description method and the variable
// declarations in front of init. It runs after Finish, when the names are complete and the last
// brace closes the entry.
void FractintConverter::AddDescriptionAndDeclarations()
{
    std::string& out = output.text;
    size_t insertion;
    size_t found = out.find("void description(void)");
    if (found == std::string::npos) {
        size_t brace = out.rfind('}');
        if (brace == std::string::npos)
            return;
        out.replace(brace, 1, "\tvoid description(void)\n\t{\n\t}\n}");
        // Points behind the opening brace of the new method; this string must match the beginning
        // of the one inserted above.
        insertion = brace + strlen("\tvoid description(void)\n\t{\n");
    } else {
        // The first line end closes the signature line and the second the line with the brace, so
        // the settings start on the line after it.
        size_t open = out.find('\n', found);
        if (open == std::string::npos)
            return;
        open = out.find('\n', open + 1);
        insertion = open == std::string::npos ? out.size() : open + 1;
    }
    char line[600];
    snprintf(line, sizeof line, "\t\tthis.title=\"%s\";\n\n", title.c_str());
    out.insert(insertion, line);
    // Moves behind the title, so that the title stays first in the method.
    insertion += strlen(line);

    // Counts down because each block is inserted at the same place and pushes the earlier ones
    // back: fn1 ends up first.
    for (int f = 4; f >= 1; f--) {
        if (!functionUsed[f - 1])
            continue;
        snprintf(line, sizeof line,
                 "\t\tfn%d.caption=\"Function %d\";\n\t\tfn%d.default=\"%s\";\n"
                 "\t\tfn%d.hint=\"Choose a function and watch the result.\";\n\n",
                 f, f, f, kFunctionDefaults[f - 1], f);
        out.insert(insertion, line);
    }
    auto declare = [&](const std::string& declaration) {
        if (declarationPosition < 0)
            return;
        out.insert((size_t)declarationPosition, declaration);
        // The declaration goes in ahead of the description, so the insertion point there shifts by
        // its length.
        insertion += declaration.size();
    };
    for (const Variable& v : variables) {
        const char* n = v.name.c_str();
        // Parameters get a declaration and settings the user can see; the remaining variables get
        // a declaration alone.
        if (IsParameterName(v.name)) {
            declare("parameter complex " + v.name + ";\n");
            snprintf(line, sizeof line,
                     "\t\t%s.caption=\"%s\";\n\t\t%s.default=(0,0);\n"
                     "\t\t%s.hint=\"Parameter for formula. Change it and watch the result.\";\n\n",
                     n, n, n, n);
            out.insert(insertion, line);
        } else if (v.name == "ismand") {
            declare("parameter bool " + v.name + ";\n");
            snprintf(line, sizeof line,
                     "\t\tismand.caption=\"Mandelbrot Mode\";\n\t\t%s.default=true;\n"
                     "\t\t%s.hint=\"Flag which indicates whether you want to render a Mandelbrot set or a "
                     "Julia set.\";\n\n",
                     n, n);
            out.insert(insertion, line);
        } else {
            declare(std::string(v.typeName) + " " + v.name + ";\n");
        }
    }
}

// Compiles the converted text once and turns into real those variables that were declared complex
// but that the compiler found to hold real values. Returns whether the compile succeeded; on
// failure the text is unchanged.
bool NarrowComplexDeclarations(FormulaCompiler* compiler, std::string& convertedText, CompileHost* fractal)
{
    compiler->setKind(FK_ITERATION);
    // Without a name the compiler reports nothing: the notes this compile
    // raises are acted on here.
    bool ok = compiler->compile(convertedText.c_str(), 0, -128, nullptr, nullptr, fractal, nullptr, SK_PLANE,
                                nullptr, false, false);
    if (ok) {
        // The symbols are read before freeResults below releases the compile's results.
        for (ListNode* n = compiler->symbols.GetHead(); n != NULL; n = n->next) {
            FormulaSymbol* s = static_cast<FormulaSymbol*>(n);
            if (strstr(s->name, "some constant value") != NULL || s->symbolClass != SYM_VARIABLE)
                continue;
            if (s->dataType != DT_COMPLEX || s->currentType != DT_REAL)
                continue;
            // The word before the declared name; "complex" becomes "real   ".
            size_t at = 0;
            std::string name = s->name;
            // Looks through the places where the name occurs until one has the word "complex"
            // before it and no word character behind it; uses of the variable are passed over.
            while ((at = convertedText.find(name, at)) != std::string::npos) {
                size_t p = at;
                while (p > 0 && isBlank(convertedText[p - 1]))
                    p--;
                size_t w = p;
                while (w > 0 && IsLetter(convertedText[w - 1]))
                    w--;
                if (convertedText.compare(w, p - w, "complex") == 0 && p - w == 7 &&
                    !IsWordChar(convertedText[at + name.size()])) {
                    // The replacement has the same seven characters, so the length of the text and
                    // the position of everything behind it stay the same: "complex t;" becomes
                    // "real    t;".
                    convertedText.replace(w, 7, "real   ");
                    break;
                }
                at += name.size();
            }
        }
    }
    compiler->freeResults();
    return ok;
}
