// The UltraFractal converter's passes: the first pass over the entry
// (comments, continued lines), the statement loop with the scored rule
// matcher, comments and directives, and the declarations inserted in front
// of the first section. The rows' output is UltraFractalActions.cpp.
#include "formulas/convert/UltraFractalConverter.h"

#include <string.h>

#include "compiler/FormulaSymbol.h"
#include "formulas/FormulaNode.h"
#include "formulas/convert/UltraFractalRules.h"
#include "foundation/Guard.h"
#include "foundation/Util.h"

using namespace convert;

namespace {

// One row of the rule table. The fields stand in the order of the arguments of ULTRAFRACTAL_RULES,
// because UF_ROW fills them by position; most are plain ints, so swapped columns would still
// compile.
struct UfRule {
    int mode, stack, state, match;
    const char* pattern;
    int action, next, priority;
};

#define UF_ROW(mode, stack, state, match, pattern, action, next, priority) \
    {mode, stack, state, match, pattern, action, next, priority},
// A row's index is its identity: matches holds its result at the same index, ApplyAction receives
// it as row, and on a full tie the lower index wins. Moving a row can therefore change which rule
// applies.
const UfRule kRules[] = {ULTRAFRACTAL_RULES(UF_ROW)};
#undef UF_ROW
const int kRuleCount = sizeof(kRules) / sizeof(kRules[0]);

bool IsExpressionChar(char c)
{
    // The test for 0 has to come first, since strchr also finds the terminator of its list and the
    // scan in MatchRules would run past the end of the text. Characters absent from the list, such
    // as ":", ";", "{" and "}", end an expression; blanks, quotes and commas are handled by the
    // scan itself.
    return c != 0 && (IsLetter(c) || IsDigit(c) || strchr("_!+-*/()[]^=%&|<>.@#", c) != NULL);
}

const char* const kDirectives[] = {"define", "undef", "ifdef", "else", "endif"};

// The directive word at text ("$" already passed), or null.
const char* DirectiveAt(const char* text)
{
    // The result points to the table's lower-case word, not into the text, so "$IFDEF" is later
    // written as "#ifdef".
    for (const char* word : kDirectives)
        if (StartsNoCase(text, word))
            return word;
    return NULL;
}

const char* TypeName(int type)
{
    switch (type) {
    case 0: return "complex";
    case 1: return "double";
    case 2: return "int";
    case 3: return "bool";
    case 8: return "color";
    default: return "complex";
    }
}

}  // namespace

int UltraFractalRuleAction(int row)
{
    // A row outside the table, including the -1 that MatchRules returns for no match, gives -1.
    return row >= 0 && row < kRuleCount ? kRules[row].action : -1;
}

UltraFractalConverter::UltraFractalConverter() {}

UltraFractalConverter::~UltraFractalConverter() {}

bool UltraFractalConverter::Convert(const char* entryText)
{
    // Stays false when ConvertEntry throws, because the assignment inside the lambda is then never
    // reached.
    bool ok = false;
    failure.clear();
    if (Guarded([&] { ok = ConvertEntry(entryText); }) != 0)
        return false;
    return ok;
}

UltraFractalConverter::Symbol* UltraFractalConverter::FindSymbol(const std::string& name)
{
    // The pointer returned leads into the vector, so it is valid only until symbols grows or is
    // cleared.
    for (Symbol& s : symbols)
        if (EqualNoCase(s.name, name.c_str()))
            return &s;
    return NULL;
}

void UltraFractalConverter::FirstPass(const char* entryText)
{
    input.clear();
    // Toggled at each quote outside comments, so that a ";" within a string starts no comment.
    // Quotes inside a comment do not count, as the comment is copied by its own loop.
    bool inString = false;
    for (const char* p = entryText; *p != 0;) {
        char c = *p;
        if (c == '"')
            inString = !inString;
        if (c == ';' && !inString) {
            // The comment is copied without its backslashes and ends at the line break, so a
            // backslash at its end does not join the next line to it.
            for (; *p != 0 && *p != '\n' && *p != '\r'; p++)
                if (*p != '\\')
                    input += *p;
            if (*p == 0)
                break;
            input += '\n';
            // A run of line breaks after a comment shrinks to the single one just written.
            while (*p == '\n' || *p == '\r')
                p++;
            continue;
        }
        if (c == '\\') {
            const char* q = p + 1;
            while (IsBlank(*q))
                q++;
            // A backslash continues the line only if nothing but blanks follows it up to the
            // line's end. The breaks and the next line's leading blanks are dropped with it: "a +
            // \" followed by "   b" gives "a + b". Elsewhere the backslash is copied as an
            // ordinary character.
            if (*q == '\n' || *q == '\r' || *q == 0) {
                while (*q == '\n' || *q == '\r' || IsBlank(*q))
                    q++;
                p = q;
                continue;
            }
        }
        input += c;
        p++;
    }
}

bool UltraFractalConverter::ConvertEntry(const char* entryText)
{
    // One slot per table row, which MatchRules writes by index; it must not be called before this
    // has run. The resets around it let one converter object take several entries, while mode
    // stays as the caller set it.
    matches.assign(kRuleCount, Match());
    hasInit = hasLoop = hasBailout = hasFinal = hasTransform = false;
    output.Clear();
    indentation = statementStart = statementEnd = 0;
    symbols.clear();
    declarationPosition = -1;
    pendingType = -1;
    bailoutState = -1;
    headingCounter = 1;
    currentName.clear();

    FirstPass(entryText);
    const char* text = input.c_str();
    int length = (int)input.size();
    int position = 0;
    int state = 0;
    // Each round copies blanks to the output, drops separating commas, and then handles one
    // comment, directive or rule. The state changes only through a matched row, and a row whose
    // next state is -1 is the regular way out.
    while (state >= 0) {
        while (position < length && isBlank(text[position]))
            output.Write(text[position++]);
        while (text[position] == ',')
            position++;
        while (IsBlank(text[position]))
            position++;
        if (position >= length)
            break;
        // Comments and directives are taken before the rules in every state and leave the state
        // alone, so the table needs no rows for them.
        if (text[position] == ';') {
            WriteCommentOrDirective(text, &position, false, state);
            continue;
        }
        if (text[position] == '$' && DirectiveAt(text + position + 1) != NULL) {
            WriteCommentOrDirective(text, &position, true, state);
            continue;
        }
        int row = MatchRules(text, position, state);
        if (row < 0)
            break;
        // A copy that the action may move further on when it reads more text than its rule
        // matched.
        int next = matches[row].next;
        if (!ApplyAction(text, matches[row].start, matches[row].end, row, &next))
            return false;
        position = next;
        state = kRules[row].next;
    }
    // A state that is not negative means the loop was left early: the text ran out before a
    // closing brace was matched, or no row fitted.
    if (state >= 0)
        return false;
    // This waits until the whole entry is read, because symbols is complete only then; the text
    // goes back in at declarationPosition.
    WriteDeclarations();
    symbols.clear();
    return true;
}

void UltraFractalConverter::WriteCommentOrDirective(const char* text, int* position, bool directive, int state)
{
    std::string& out = output.text;
    bool reopen = false;
    if (!out.empty() && out.back() == '{' && state == 110) {
        // A block was just opened: the comment goes beside its condition and
        // the brace below it.
        out.pop_back();
        while (!out.empty() && isBlank(out.back()))
            out.pop_back();
        reopen = true;
        if (directive)
            out += '\n';
        else
            out += "  ";
    } else {
        // Looks at the output line being written. If it already holds text, a comment goes two
        // spaces behind it, while a directive needs a line of its own. On an empty line only a
        // comment is indented.
        size_t lineStart = out.rfind('\n');
        lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
        bool hasText = out.find_first_not_of(" \t\r", lineStart) != std::string::npos;
        if (hasText) {
            if (directive) {
                out += '\n';
            } else {
                while (IsBlank(out.back()))
                    out.pop_back();
                out += "  ";
            }
        } else if (!directive) {
            output.IndentAt(indentation);
        }
    }
    int p = *position;
    if (!directive) {
        p++;
        int end = p;
        while (text[end] != 0 && text[end] != '\n' && text[end] != '\r')
            end++;
        out += "//" + std::string(text + p, (size_t)(end - p));
        p = end;
    } else {
        p++;
        const char* word = DirectiveAt(text + p);
        out += '#';
        out += word;
        p += (int)strlen(word);
        if (IsBlank(text[p])) {
            out += ' ';
            while (IsBlank(text[p]))
                p++;
        }
        int nameEnd = p;
        while (IsWordChar(text[nameEnd]))
            nameEnd++;
        std::string name(text + p, (size_t)(nameEnd - p));
        // Version names get a prefix: "$ifdef VER40" becomes "#ifdef UF_VER40". The length test
        // comes first because name[4] is read.
        if (name.size() >= 5 && StartsNoCase(name.c_str(), "VER") && IsDigit(name[3]) && IsDigit(name[4]))
            name = "UF_" + name;
        out += name;
        p = nameEnd;
        // The rest of the line is copied with ";" turned into a comment mark. The line break is
        // left in the text for the statement loop to copy.
        for (; text[p] != 0 && text[p] != '\n' && text[p] != '\r'; p++) {
            if (text[p] == ';')
                out += "  //";
            else
                out += text[p];
        }
    }
    *position = p;
    // The line must end before the brace is put back, or the brace would become part of the
    // comment or directive.
    if (reopen) {
        output.LineEnd();
        // Without the test, an indentation of 0 would turn into a huge count when cast to size_t.
        out.append(indentation > 1 ? (size_t)(indentation - 1) : 0, '\t');
        out += '{';
    }
}

int UltraFractalConverter::MatchRules(const char* text, int position, int state)
{
    const char* at = text + position;
    int best = -1;
    // All rows are tried, since a later one can still win on score or priority. A row of another
    // mode or state keeps -1000, one that applies but does not fit the text gets -1, and neither
    // can become best.
    for (int r = 0; r < kRuleCount; r++) {
        const UfRule& rule = kRules[r];
        Match& m = matches[r];
        m.score = -1000;
        if ((rule.mode != mode && rule.mode != UF_ANY) || rule.state != state)
            continue;
        m.priority = rule.priority;
        // The state stack always stays empty.
        m.score = rule.stack == UF_NONE ? 0 : 1;
        // A length of -1 means no match, while 0 is a valid empty one. If consumed is set, it
        // counts from position and overrides the end of the match as the place to read on.
        int start = position, length = -1, consumed = -1;
        switch (rule.match) {
        case UM_IDENTIFIER: {
            int p = at[0] == '@' ? 1 : 0;
            int q = p;
            while (IsWordChar(at[q]))
                q++;
            if (q > p) {
                start = position + p;
                length = q - p;
            }
            break;
        }
        case UM_ENTRY_NAME: {
            char name[64];
            if (FindEntryName(text, name, NULL, 1) == 0 && name[0] != 0) {
                int n = 0;
                // The cast keeps characters above 127 in the name, which as signed chars would be
                // negative and end it. For "Mandel(XAXIS) {" the count stops at 6.
                while ((unsigned char)text[n] >= '!' && text[n] != '(' && text[n] != '{')
                    n++;
                length = n - position;
            }
            break;
        }
        case UM_EXPRESSION: {
            int p = 0, paren = 0, bracket = 0, first = -1, last = -1;
            for (;;) {
                char c = at[p];
                if (IsBlank(c)) {
                    p++;
                    continue;
                }
                if (c == '"') {
                    if (first < 0)
                        first = p;
                    p++;
                    while (at[p] != 0 && at[p] != '"')
                        p++;
                    // An unterminated string runs to the end of the text, and last then stays on
                    // its final character rather than on the terminator.
                    last = at[p] == '"' ? p : p - 1;
                    if (at[p] == 0)
                        break;
                    p++;
                    continue;
                }
                // A closing bracket without its opening one belongs to the surroundings and ends
                // the expression. A comma does so only outside all brackets: "a[1,2], b" gives
                // "a[1,2]", 6 characters.
                if ((c == ')' && paren == 0) || (c == ']' && bracket == 0))
                    break;
                if (c == ',' ? paren == 0 && bracket == 0 : !IsExpressionChar(c))
                    break;
                paren += c == '(' ? 1 : c == ')' ? -1 : 0;
                bracket += c == '[' ? 1 : c == ']' ? -1 : 0;
                if (first < 0)
                    first = p;
                last = p;
                p++;
            }
            if (first >= 0) {
                start = position + first;
                length = last - first + 1;
            } else if (at[p] == ',' || at[p] == ';') {
                // A lone separator counts as an empty expression. It is consumed, so the caller
                // still moves on by one character.
                start = position + p;
                length = 0;
                consumed = p + 1;
            }
            break;
        }
        case UM_ONE_OF:
        case UM_ONE_OF_NOCASE: {
            const char* alt = rule.pattern;
            while (*alt != 0 && length < 0) {
                const char* bar = strchr(alt, '|');
                int n = bar != NULL ? (int)(bar - alt) : (int)strlen(alt);
                std::string word(alt, (size_t)n);
                alt += bar != NULL ? n + 1 : n;
                char marker = word.empty() ? 0 : word.back();
                // The marker is a condition on the next character and not part of the word, so it
                // is cut off before comparing.
                if (marker == ' ' || marker == '.')
                    word.pop_back();
                bool same = rule.match == UM_ONE_OF ? strncmp(at, word.c_str(), word.size()) == 0
                                                    : StartsNoCase(at, word.c_str());
                if (!same)
                    continue;
                char after = at[word.size()];
                int taken = (int)word.size();
                if (marker == ' ') {
                    if (!isBlank(after))
                        continue;
                    taken++;
                } else if (marker == '.') {
                    // "int n" matches "int." with 4 characters, the blank included, but "integer"
                    // does not. At the end of the text the terminator is not taken, which keeps
                    // next from passing it.
                    if (IsLetter(after) || IsDigit(after))
                        continue;
                    if (after != 0)
                        taken++;
                }
                length = taken;
            }
            break;
        }
        case UM_LITERAL:
            if (StartsWith(at, rule.pattern))
                length = (int)strlen(rule.pattern);
            break;
        case UM_KEYWORD: {
            int n = (int)strlen(rule.pattern);
            if (StartsNoCase(at, rule.pattern) && !IsWordChar(at[n]))
                length = n;
            break;
        }
        case UM_PREFIX:
            if (StartsNoCase(at, rule.pattern))
                length = (int)strlen(rule.pattern);
            break;
        case UM_REST_OF_LINE: {
            int n = 0;
            while (at[n] != 0 && at[n] != '\n' && at[n] != '\r')
                n++;
            length = n;
            // The line breaks are consumed but not counted in the length, so the action gets the
            // line without them.
            consumed = n;
            while (at[consumed] == '\n' || at[consumed] == '\r')
                consumed++;
            break;
        }
        }
        if (length < 0) {
            m.score = -1;
            continue;
        }
        m.start = start;
        // The end is inclusive, so an empty match has an end one below its start.
        m.end = start + length - 1;
        m.next = consumed >= 0 ? position + consumed : start + length;
        // Both comparisons are strict, which keeps the earlier row on a full tie. Priority counts
        // only between equal scores.
        if (best < 0 || m.score > matches[best].score ||
            (m.score == matches[best].score && m.priority > matches[best].priority))
            best = r;
    }
    return best;
}

void UltraFractalConverter::WriteDeclarations()
{
    std::string decl;
    // These describe the declaration line still open. A symbol joins it only if type, name length
    // and class all agree: doubles x, y and foo give "double x,y;" and then "double foo;".
    int lineType = -1, lineLength = -1, lineClass = -1;
    bool first = true, lastWasArray = false;
    static const char* const kUndeclared[] = {"z", "e", "maxit", "pi", "pixel", "scrnmax", "rand", "scrnpix",
                                              "whitesq"};
    for (Symbol& s : symbols) {
        // Done before the class is tested, so these four names are declared as parameters even
        // when the entry used them as variables.
        if (s.name == "p1" || s.name == "p2" || s.name == "p3" || s.name == "p4")
            s.symbolClass = SYM_PARAMETER;
        if (s.symbolClass == SYM_VARIABLE) {
            bool skip = false;
            // Only variables are checked against this list; a parameter with one of these names is
            // still declared.
            for (const char* name : kUndeclared)
                skip = skip || s.name == name;
            if (skip)
                continue;
            if (!s.dimension.empty()) {
                if (!first && !lastWasArray)
                    decl += ";\n";
                decl += std::string(TypeName(s.dataType)) + " " + s.name + s.dimension + "\n";
                // An array's dimension text brings its own ";", so no line is left open. With
                // first set again, the next symbol writes no second ";" in front of itself.
                first = true;
                lastWasArray = true;
                // No symbol has a type, length and class of -1, so the next one cannot be joined
                // to the array's line by a comma.
                lineType = lineLength = lineClass = -1;
                continue;
            }
        }
        if (s.dataType == lineType && (int)s.name.size() == lineLength && s.symbolClass == lineClass) {
            decl += "," + s.name;
        } else {
            if (!first)
                decl += ";\n";
            decl += (s.symbolClass == SYM_PARAMETER ? "parameter " : "") + std::string(TypeName(s.dataType)) +
                    " " + s.name;
            lineType = s.dataType;
            lineLength = (int)s.name.size();
            lineClass = s.symbolClass;
        }
        first = false;
        lastWasArray = false;
    }
    if (!first)
        decl += ";\n";
    if (declarationPosition < 0)
        return;
    size_t at = (size_t)declarationPosition;
    // Steps back over the indentation already written, so the declarations go in front of it and
    // the section's own line keeps it.
    while (at > 0 && IsBlank(output.text[at - 1]))
        at--;
    // The insertion shifts all text behind it, so offsets into the output taken earlier no longer
    // hold there.
    output.text.insert(at, decl);
}
