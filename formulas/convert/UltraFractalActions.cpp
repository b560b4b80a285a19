// What each row of the UltraFractal rule table writes: sections become
// functions, control statements the own language's blocks, the "default:"
// section the description, and statements and values are translated name
// by name ("@" parameters, "#" predefined values, reserved names).
#include "formulas/convert/UltraFractalConverter.h"

#include <stdio.h>
#include <string.h>

#include "compiler/ElementStream.h"
#include "compiler/FormulaCompiler.h"
#include "compiler/Scanners.h"
#include "formulas/convert/UltraFractalRules.h"

using namespace convert;

namespace {

// Names of the own language that an UltraFractal name must not take.
const char* const kReserved[] = {"angle", "alpha", "center", "color", "height", "index", "magn",
                                 "maxiter", "numiter", "random", "screenmax", "screenpixel", "solid",
                                 "randomrange", "width", "separator", "x", "y", "z"};

// Ignores case, so "Angle" is caught as well as "angle". Callers avoid the clash by putting "Var_"
// before variables and "Parm_" before parameters.
bool IsReserved(const std::string& name)
{
    for (const char* r : kReserved)
        if (EqualNoCase(name, r))
            return true;
    return false;
}

// Pairs a type word of a declaration with the code that Statement stores as the symbol's dataType.
struct TypeWord {
    const char* word;
    int type;
};
// The codes must agree with those that action 135 puts into pendingType, because both end up in
// the same dataType field.
const TypeWord kDeclarationWords[] = {{"complex", 0}, {"float", 1}, {"color", 8}, {"int", 2}, {"bool", 3}};

// The builtin row of the own language named exactly name, or null.
const BuiltinName* FindBuiltin(const std::string& name)
{
    // The comparison is exact, so a caller has to pass the name in the spelling of the table;
    // TranslateExpression lowers it first.
    for (int r = 0; r < BUILTIN_NAME_ROWS; r++)
        if (name == g_BuiltinNames[r].name)
            return &g_BuiltinNames[r];
    return NULL;
}

}  // namespace

// Writes the left side only and leaves the line open, so that the value can follow directly behind
// it.
void UltraFractalConverter::PropertyLine(const std::string& property)
{
    // Blank lines left by dropped block lines ("param", "endparam") go.
    output.NewLineAt(indentation);
    output.Write(property);
}

// Copies a property value from *position and ends it with ";". It stops at the end of the line, at
// a ";" outside a string, or at a "," or "}" outside parentheses. For example " = (1,2) ; start"
// gives " = (1,2);". *position is left on the character that stopped the copy.
void UltraFractalConverter::CopyValue(const char* text, int* position)
{
    int p = *position, depth = 0;
    bool inString = false;
    std::string value;
    for (;; p++) {
        char c = text[p];
        if (c == 0 || c == '\n' || c == '\r')
            break;
        if (c == '"')
            inString = !inString;
        if (!inString) {
            // The depth test keeps the comma of a complex constant such as (1,2) in the value,
            // while a comma after the closing parenthesis ends it.
            if (c == ';' || ((c == ',' || c == '}') && depth == 0))
                break;
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        }
        value += c;
    }
    // Blanks in front of a comment were copied too; they go so that the ";" sits right behind the
    // value.
    while (!value.empty() && IsBlank(value.back()))
        value.pop_back();
    output.Write(value + ";");
    *position = p;
}

// Copies the rest of the line, but writes each ";" as "  //", because ";" opens a comment in
// UltraFractal text. The line break itself is not consumed.
void UltraFractalConverter::CopyLine(const char* text, int* position)
{
    int p = *position;
    for (; text[p] != 0 && text[p] != '\n' && text[p] != '\r'; p++)
        output.Write(text[p] == ';' ? std::string("  //") : std::string(1, text[p]));
    *position = p;
}

// Works like CopyValue, but puts the first word after "=" in quotes: " = guessing ; note" becomes
// " = "guessing";". Only letters belong to that word, and once it is closed, later words are
// copied as they are.
void UltraFractalConverter::CopyMethodValue(const char* text, int* position)
{
    int p = *position;
    bool inString = false, afterEquals = false, inWord = false, done = false;
    std::string value;
    for (; text[p] != 0 && text[p] != '\n' && text[p] != '\r'; p++) {
        char c = text[p];
        if (c == '"')
            inString = !inString;
        if (c == ';' && !inString)
            break;
        if (afterEquals && !done) {
            if (!inWord && IsLetter(c)) {
                value += '"';
                inWord = true;
            } else if (inWord && !IsLetter(c)) {
                value += '"';
                done = true;
            }
        }
        if (c == '=')
            afterEquals = true;
        value += c;
    }
    // A word that runs up to the end of the text has met no character to close it, so its second
    // quote is added here.
    if (inWord && !done)
        value += '"';
    while (!value.empty() && IsBlank(value.back()))
        value.pop_back();
    output.Write(value + ";");
    *position = p;
}

// Looks ahead at the constant behind "=" to find a better type for the current parameter. It
// writes nothing and takes the position by value, so the value can still be copied or translated
// afterwards.
void UltraFractalConverter::TypeFromDefault(const char* text, int position)
{
    Symbol* symbol = FindSymbol(currentName);
    if (symbol == NULL)
        return;
    int p = position;
    // The "=" has to turn up within ten characters on from the position; otherwise the type stays
    // as it is.
    for (int k = 0; k < 10 && text[p] != 0 && text[p] != '='; k++)
        p++;
    if (text[p] != '=')
        return;
    p++;
    while (IsBlank(text[p]))
        p++;
    int start, end, next;
    double value[4];
    int kind = scanConstant(text + p, &start, &end, &next, value, false);
    if (kind >= DT_COMPLEX && kind <= DT_BOOL) {
        // DT_COMPLEX is also what a symbol gets when no type was given, so only that type gives
        // way to the constant's. A parameter declared as float stays float even if its default
        // looks like an integer.
        if (symbol->dataType == DT_COMPLEX)
            symbol->dataType = kind;
    } else if (kind == DT_ENUM) {
        symbol->dataType = DT_INT;
    }
}

// Turns the last statement of the loop function into the return value of a new bailout function.
// It relies on the offsets Statement recorded, so nothing before statementEnd may have been
// inserted or removed since. With "|z| < 4" as the last statement, the loop is closed and
// "return(|z| < 4" is written, followed by close.
void UltraFractalConverter::CutBailoutStatement(const char* close)
{
    std::string& out = output.text;
    std::string statement = out.substr((size_t)statementStart, (size_t)(statementEnd - statementStart));
    // What followed the statement (a comment) is put aside; its ";" goes.
    size_t afterAt = (size_t)statementEnd < out.size() && out[(size_t)statementEnd] == ';' ? statementEnd + 1
                                                                                            : statementEnd;
    std::string aside = afterAt < out.size() ? out.substr(afterAt) : std::string();
    size_t from = aside.find_first_not_of(" \t\r\n");
    // The line break and indentation before the comment are dropped, as the comment gets a new
    // place.
    aside = from == std::string::npos ? std::string() : aside.substr(from);
    out.resize((size_t)statementStart);
    output.IndentAt(1);
    out += "}\n\tbool bailout(void)\n\t{\n\t\treturn(" + statement + close;
    if (!aside.empty()) {
        // The comment stays inside the bailout function.
        size_t closing = out.rfind("\t}\n");
        // This holds only when close already contained the function's brace. With the shorter
        // close the text is simply appended, and EndOfCode writes the brace after it.
        if (closing != std::string::npos && closing + 3 == out.size())
            out.insert(closing, "\t\t" + aside + (aside.back() == '\n' ? "" : "\n"));
        else
            out += aside;
    }
    hasBailout = true;
}

// Ends the last open function and adds the missing ones. Then it either opens the description
// function (true), which stays open for the properties, or closes the whole formula (false).
void UltraFractalConverter::EndOfCode(bool description)
{
    // Has to come first: it finishes an explicit bailout section and takes bailoutState from 3 to
    // -1, so the tests for state 1 below do not cut a statement a second time.
    CloseBailoutSection();
    if (description) {
        // State 1 means that the loop had no separate bailout section, so its last statement is
        // the bailout condition.
        if (bailoutState == 1)
            CutBailoutStatement(");\n");
        else
            output.NewLineAt(0);
        output.Write("\t}\n");
        // The added functions are complete, so they can only go where the previous function is
        // closed and the description has not begun.
        AddEmptySections();
        output.Write("\tvoid description(void)\n\t{");
        indentation = 2;
        // -1 stands for "no type word read", so a type met earlier cannot stick to the first
        // parameter of the description.
        pendingType = -1;
    } else {
        output.NewLineAt(0);
        if (bailoutState == 1) {
            CutBailoutStatement(");\n\t}\n");
        } else {
            output.Write("\t}\n");
        }
        AddEmptySections();
        output.Write("}");
    }
    bailoutState = -1;
}

// Writes an empty body for each function that the current mode needs and no section supplied:
// init, loop and bailout for mode 1, final for mode 2, transform for mode 0. The has... flags must
// be up to date, so the bailout statement has to be cut out before this runs.
void UltraFractalConverter::AddEmptySections()
{
    if (mode == 1) {
        if (!hasInit)
            output.Write("\tvoid init(void)\n\t{\n\t\t// empty init section\n\t}\n");
        if (!hasLoop)
            output.Write("\tvoid loop(void)\n\t{\n\t\t// empty loop section\n\t}\n");
        if (!hasBailout)
            output.Write(
                "\tbool bailout(void)\n\t{\n\t\treturn(false); // bailout section empty, always returning false!\n\t}\n");
    } else if (mode == 2) {
        if (!hasFinal)
            output.Write("\tvoid final(void)\n\t{\n\t\t// empty final section\n\t}\n");
    } else if (mode == 0) {
        if (!hasTransform)
            output.Write("\tvoid transform(void)\n\t{\n\t\t// empty init section\n\t}\n");
    }
}

// Takes the type words out of one statement, records the declared names as symbols, and writes the
// translated rest as a line of its own. For example "float r = 2" records r with type 1 and writes
// "r = 2;". On an array it cannot convert, it sets failure and writes nothing.
void UltraFractalConverter::Statement(const std::string& matched)
{
    std::string s = matched;
    size_t p = 0;
    bool declaredArray = false;
    for (;;) {
        while (p < s.size() && IsBlank(s[p]))
            p++;
        const TypeWord* word = NULL;
        for (const TypeWord& w : kDeclarationWords) {
            size_t n = strlen(w.word);
            // The blank after the word is required, so a variable such as "intensity" is not read
            // as "int" plus a name.
            if (StartsNoCase(s.c_str() + p, w.word) && p + n < s.size() && s[p + n] == ' ')
                word = &w;
        }
        if (word == NULL)
            break;
        size_t q = p + strlen(word->word);
        while (q < s.size() && IsBlank(s[q]))
            q++;
        s.erase(p, q - p);
        // A "#" name is a predefined value, so it loses the type word but is not recorded as a
        // variable.
        if (p < s.size() && s[p] == '#')
            break;
        size_t nameEnd = p;
        while (nameEnd < s.size() && IsWordChar(s[nameEnd]))
            nameEnd++;
        std::string name = LowerText(s.substr(p, nameEnd - p));
        Symbol* existing = FindSymbol(name);
        // The statement text keeps the plain name here. TranslateExpression applies the same
        // renaming to it later, so "float angle" is recorded as Var_angle and also used as
        // Var_angle.
        if (IsReserved(name) || (existing != NULL && existing->symbolClass == SYM_PARAMETER)) {
            name = "Var_" + name;
            existing = FindSymbol(name);
        }
        // A name that is already known keeps the type it was first given.
        if (existing == NULL) {
            symbols.push_back({name, word->type, SYM_VARIABLE, std::string()});
            existing = &symbols.back();
        }
        size_t after = nameEnd;
        while (after < s.size() && IsBlank(s[after]))
            after++;
        if (after < s.size() && s[after] == '[') {
            // The own language's arrays have a size fixed by the text.
            size_t close = s.find(']', after);
            std::string size = s.substr(after + 1, close == std::string::npos ? std::string::npos : close - after - 1);
            // Accepts only digits, commas and blanks with at least one digit: "[3, 4]" passes,
            // while "[n]" and "[]" are refused.
            if (size.find_first_not_of("0123456789, \t") != std::string::npos || size.find_first_of("0123456789") == std::string::npos) {
                failure = "the array " + name + " is sized while the formula runs";
                return;
            }
            // Translating may add symbols, so the record is looked up again.
            std::string dimension = TranslateExpression(s.substr(after)) + ";";
            existing = FindSymbol(name);
            existing->dimension = dimension;
            declaredArray = true;
            break;
        }
        // Goes on behind a single "=", as another declaration may follow there: "float a = float b
        // = 1" becomes "a = b = 1" with both names recorded. A "==" is a comparison and ends the
        // search.
        if (after < s.size() && s[after] == '=' && (after + 1 >= s.size() || s[after + 1] != '=')) {
            p = after + 1;
            continue;
        }
        break;
    }
    if (declaredArray)
        return;
    size_t lead = s.find_first_not_of(" \t");
    // A print statement survives only as a comment: "print(z)" is written as "//print(z)".
    if (lead != std::string::npos && StartsNoCase(s.c_str() + lead, "print") &&
        (s[lead + 5] == ' ' || s[lead + 5] == '(')) {
        output.IndentAt(indentation);
        output.Write("//" + TranslateExpression(s.substr(lead)));
        return;
    }
    std::string translated = TranslateExpression(s);
    size_t a = translated.find_first_not_of(" \t");
    size_t b = translated.find_last_not_of(" \t");
    std::string core = a == std::string::npos ? std::string() : translated.substr(a, b - a + 1);
    bool singleName = !core.empty() && (IsLetter(core[0]) || core[0] == '_');
    for (char c : core)
        singleName = singleName && IsWordChar(c);
    // A declaration without a value leaves only its name, which does nothing as a statement, so it
    // is dropped once the symbol is recorded. In a bailout section a lone name may be the
    // section's value and has to stay.
    if (core.empty() || (singleName && bailoutState != 3))
        return;
    // Statements that shared a line in the entry get a line each.
    size_t lineStart = output.text.rfind('\n');
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    if (output.text.find_first_not_of(" \t", lineStart) != std::string::npos)
        output.LineEnd();
    output.IndentAt(indentation);
    // Taken after the indentation and, for the end, before the ";", so the two offsets enclose the
    // bare expression. CutBailoutStatement and CloseBailoutSection cut the text by them.
    statementStart = (int)output.text.size();
    output.Write(core);
    statementEnd = (int)output.text.size();
    output.Write(';');
    if (bailoutState == 3)
        bailoutStatements++;
}

// A "bailout:" section's value is its last expression. The own bailout
// function holds nothing but its return, so the statements before that
// expression end the loop function, which runs just before it.
void UltraFractalConverter::CloseBailoutSection()
{
    // Does nothing outside a bailout section, so each section start and EndOfCode can call it
    // without checking.
    if (bailoutState != 3)
        return;
    bailoutState = -1;
    // Used when the section held no statement at all; the formula then never bails out.
    std::string value = "false";
    if (bailoutStatements > 0) {
        value = output.text.substr((size_t)statementStart, (size_t)(statementEnd - statementStart));
        // The extra character is the ";" that Statement wrote directly behind the expression.
        output.text.erase((size_t)statementStart, (size_t)(statementEnd - statementStart) + 1);
    }
    output.NewLineAt(1);
    // The new function is left without its closing brace; the next section's header or EndOfCode
    // supplies it.
    output.Write("}\n\tbool bailout(void)\n\t{\n\t\treturn(" + value + ");");
}

// Goes through the text once and copies strings, numbers and operators unchanged, while names are
// lowered, renamed on a clash and recorded as symbols when new. In mode 1, "Z = sqr(Z) + @C"
// becomes "z = sqr(z) + c", and an unknown c is added as a complex parameter. Because it can add
// symbols, a caller must look up its Symbol pointers again afterwards.
std::string UltraFractalConverter::TranslateExpression(const std::string& textIn)
{
    std::string out;
    const char* t = textIn.c_str();
    size_t n = textIn.size();
    for (size_t i = 0; i < n;) {
        char c = t[i];
        if (c == '"') {
            size_t j = i + 1;
            while (j < n && t[j] != '"')
                j++;
            // Includes the closing quote; a string that is never closed runs to the end of the
            // text.
            j = j < n ? j + 1 : n;
            out.append(t + i, j - i);
            i = j;
            continue;
        }
        int number = IsDigit(c) || (c == '.' && IsDigit(t[i + 1])) ? NumberLength(t + i) : 0;
        if (number > 0) {
            out.append(t + i, (size_t)number);
            i += (size_t)number;
            // Keeps the suffix of an imaginary number such as "2i" attached. Left to the name
            // branch, the "i" would turn into "(0,1)".
            if (t[i] == 'i' || t[i] == 'I')
                out += t[i++];
            continue;
        }
        char sign = 0;
        size_t nameStart = i;
        // The sign counts only in front of a name and is not written out; a lone "@" or "#" is
        // copied like an operator.
        if ((c == '@' || c == '#') && (IsLetter(t[i + 1]) || t[i + 1] == '_')) {
            sign = c;
            nameStart = i + 1;
        } else if (!(IsLetter(c) || c == '_')) {
            out += c;
            i++;
            continue;
        }
        size_t j = nameStart;
        while (j < n && IsWordChar(t[j]))
            j++;
        std::string name = LowerText(textIn.substr(nameStart, j - nameStart));
        i = j;
        size_t k = j;
        while (k < n && IsBlank(t[k]))
            k++;
        char follow = k < n ? t[k] : 0;
        // Tells an assignment from a comparison, since "==" also begins with "=".
        bool assigned = follow == '=' && (k + 1 >= n || t[k + 1] != '=');

        if (sign == 0) {
            const BuiltinName* builtin = FindBuiltin(name);
            // A builtin name is taken as such when its element changes the stack or when the next
            // character suggests a call or an operand. Otherwise it goes on below as an ordinary
            // name and may become a variable.
            if (builtin != NULL &&
                (OperationStackEffect(builtin->element) != 0 || follow == '(' || follow == '.' ||
                 IsLetter(follow) || IsDigit(follow))) {
                out += name;
                continue;
            }
        }
        // Other names before "(" are functions: "@fn1(z)" gives "fn1(z)" and adds no symbol for
        // fn1.
        if (follow == '(') {
            out += name;
            continue;
        }
        // In mode 1 the formula's z is the language's own z and must keep its name; in other modes
        // it is a variable like the rest and becomes Var_z. Names with "#" get no prefix, as they
        // refer to the predefined value itself.
        if (sign == 0 && IsReserved(name) && !(name == "z" && mode == 1))
            name = "Var_" + name;
        else if (sign == '@' && IsReserved(name))
            name = "Parm_" + name;
        if (name == "true" || name == "false" || name == "pixel") {
            out += name;
            continue;
        }
        // An assignment such as "i = 0" skips this branch and records a variable i. From then on,
        // reading i gives the variable instead of the constant.
        if (name == "i" && !assigned && sign == 0) {
            // The imaginary unit, unless the entry has a variable i.
            out += FindSymbol("i") != NULL ? "i" : "(0,1)";
            continue;
        }
        if (sign == '#' && (name == "color" || name == "skew" || name == "stretch")) {
            out += name == "color" ? "pixelcolor" : name == "skew" ? "UF_skew" : "UF_stretch";
            continue;
        }
        Symbol* symbol = FindSymbol(name);
        // UltraFractal keeps "c" and "@c" apart, but here they share one symbol list. The kind
        // recorded first keeps the plain name and the other gets the prefix: with a variable c
        // present, "@c" becomes Parm_c.
        if (symbol != NULL && sign == 0 && symbol->symbolClass == SYM_PARAMETER) {
            name = "Var_" + name;
            symbol = FindSymbol(name);
        } else if (symbol != NULL && sign == '@' && symbol->symbolClass == SYM_VARIABLE) {
            name = "Parm_" + name;
            symbol = FindSymbol(name);
        }
        if (symbol != NULL) {
            out += symbol->name;
        } else if (sign == '#') {
            // An unlisted predefined value is written by its plain name, so "#maxiter" gives
            // "maxiter", without a symbol.
            out += name;
        } else {
            symbols.push_back({name, DT_COMPLEX, sign == '@' ? SYM_PARAMETER : SYM_VARIABLE, std::string()});
            out += name;
        }
    }
    return out;
}

// Carries out the action of one matched rule row on text[start..end], end included. *position
// moves only in actions that take more of the line than the match. False means either an action
// not handled here or an entry that cannot be converted; in the second case failure holds the
// reason.
bool UltraFractalConverter::ApplyAction(const char* text, int start, int end, int row, int* position)
{
    static const struct {
        int action;
        const char* property;
    } kPlainProperties[] = {
        {30, "this.title"}, {33, "this.helpfile"}, {34, "// (removed) this.helptopic"},
        {160, "// (removed) this.precision"}, {161, "// (removed) this.skew"},
        {162, "// (removed) this.stretch"}, {163, "// (removed) this.render"}, {35, "this.maxiter"},
        {36, "this.periodicity"}, {38, "this.angle"}, {39, "this.magn"}, {40, "this.center"},
    };
    // These are written behind currentName, so action 42 or 61 must have named the parameter or
    // function before.
    static const struct {
        int action;
        const char* property;
    } kNamedProperties[] = {
        {43, "caption"}, {62, "caption"}, {44, "min"}, {45, "max"}, {46, "hint"}, {63, "hint"},
    };
    std::string matched(text + start, (size_t)(end >= start ? end - start + 1 : 0));
    int action = UltraFractalRuleAction(row);
    // Each of these begins another function, so an open bailout section has to be written out
    // before the new header.
    static const int kSectionStarts[] = {8, 9, 100, 101, 102, 104, 105, 106, 120, 121, 122, 123, 124, 125, 126, 127};
    for (int a : kSectionStarts)
        if (a == action)
            CloseBailoutSection();

    for (const auto& p : kPlainProperties)
        if (p.action == action) {
            PropertyLine(p.property);
            CopyValue(text, position);
            return true;
        }
    for (const auto& p : kNamedProperties)
        if (p.action == action) {
            PropertyLine(currentName + "." + p.property);
            CopyValue(text, position);
            return true;
        }

    char label[80];
    switch (action) {
    case 1:
        output.Write(matched);
        break;
    // These rows are recognized but leave nothing in the output.
    case 2: case 3: case 7: case 90: case 104: case 105: case 899:
        break;
    case 4:
        output.Write("{");
        break;
    // Only the three symmetry words are carried over, as in "(XAXIS)"; other matches are dropped.
    case 5: case 6:
        if (EqualNoCase(matched, "XAXIS") || EqualNoCase(matched, "YAXIS") || EqualNoCase(matched, "ORIGIN"))
            output.Write("(" + matched + ")");
        break;
    case 91:
        failure = "it has a builtin: section, which names one of UltraFractal's own fractal types";
        // Drops what was written so far, so that no half-converted formula is left beside the
        // failure.
        output.Clear();
        symbols.clear();
        return false;
    case 8: case 9: case 100: case 120: case 101: case 121: case 124: {
        const char* function = action <= 9 ? "transform" : action == 121 || action == 124 ? "loop" : "init";
        if (action <= 9)
            hasTransform = true;
        else if (action == 121 || action == 124)
            hasLoop = true;
        else
            hasInit = true;
        if (action != 101)
            output.NewLineAt(0);
        char header[80];
        // A negative value means that no function has been opened yet. The first header therefore
        // has no brace to close, and its offset is recorded; later headers begin with the "}" of
        // the function before them.
        if (declarationPosition < 0) {
            declarationPosition = (int)output.text.size();
            snprintf(header, sizeof header, "\n\tvoid %s(void)\n\t{", function);
        } else {
            snprintf(header, sizeof header, "\t}\n\tvoid %s(void)\n\t{", function);
        }
        output.Write(header);
        if (action == 101)
            output.Write('\n');
        indentation = 2;
        break;
    }
    case 102:
        hasLoop = true;
        if (!output.EndsWith('\n'))
            output.Write('\n');
        // The header starts with a closing brace, so a function, normally init, has to be open
        // here.
        output.Write("\t}\n\tvoid loop(void)\n\t{");
        indentation = 2;
        // Marks the loop's last statement as the bailout condition. This holds until EndOfCode
        // cuts it out or a "bailout:" section (action 103) takes over.
        bailoutState = 1;
        break;
    case 103:
        hasBailout = true;
        // In state 1 the loop function is still open, and the statements of the section simply
        // continue it until CloseBailoutSection takes out the last one.
        if (bailoutState != 1) {
            // No loop section came just before: the statements need one.
            hasLoop = true;
            output.NewLineAt(0);
            output.Write("\t}\n\tvoid loop(void)\n\t{");
        }
        indentation = 2;
        bailoutState = 3;
        bailoutStatements = 0;
        break;
    case 122: case 123: case 125:
        hasFinal = true;
        output.NewLineAt(0);
        if (action != 125 && declarationPosition < 0)
            declarationPosition = (int)output.text.size();
        // Action 125 follows a function that is still open and closes it first; 122 and 123 do
        // not.
        output.Write(action != 125 ? "\n\tvoid final(void)\n\t{" : "\t}\n\tvoid final(void)\n\t{");
        indentation = 2;
        break;
    case 106: case 126: case 127:
        output.NewLineAt(0);
        declarationPosition = (int)output.text.size();
        output.Write("\n\tvoid init_once(void)\n\t{");
        indentation = 2;
        break;
    case 20:
        Statement(matched);
        // Statement reports an array of unknown size only through failure, so it is checked here
        // to stop the conversion.
        if (!failure.empty())
            return false;
        break;
    case 10:
        output.IndentAt(indentation);
        // Only the keyword is written; action 21 adds the condition and opens the block.
        output.Write("if ");
        break;
    case 12:
        output.IndentAt(indentation);
        output.Write("while ");
        break;
    case 21: {
        std::string condition = TranslateExpression(matched);
        // Removes parentheses around the whole condition, since a new pair is written below. The
        // first one must match the very last: "(a && b)" is stripped, but in "(a) && (b)" the
        // first closes at index 2 of 9, so it stays.
        if (!condition.empty() && condition[0] == '(' && condition.back() == ')') {
            int depth = 0;
            size_t partner = 0;
            for (size_t k = 0; k < condition.size(); k++) {
                depth += condition[k] == '(' ? 1 : condition[k] == ')' ? -1 : 0;
                if (depth == 0) {
                    partner = k;
                    break;
                }
            }
            if (partner == condition.size() - 1)
                condition = condition.substr(1, condition.size() - 2);
        }
        output.Write("(" + condition + ")");
        output.LineEnd();
        output.IndentAt(indentation);
        output.Write("{");
        indentation++;
        break;
    }
    case 27:
        // Leaves the finished block; action 21 raises the indentation again when it opens the next
        // one.
        indentation--;
        output.IndentAt(indentation);
        output.Write("}");
        output.LineEnd();
        output.IndentAt(indentation);
        output.Write("else if ");
        break;
    case 24:
        // One block closes and another opens at the same level, so the indentation is used less
        // one but not changed.
        output.IndentAt(indentation - 1);
        output.Write("}");
        output.LineEnd();
        output.IndentAt(indentation - 1);
        output.Write("else\n");
        output.IndentAt(indentation - 1);
        output.Write("{");
        output.LineEnd();
        break;
    case 16: case 22:
        indentation--;
        output.IndentAt(indentation);
        output.Write("}");
        break;
    case 14:
        output.IndentAt(indentation);
        output.Write("do\n");
        output.IndentAt(indentation);
        output.Write("{");
        output.LineEnd();
        indentation++;
        break;
    case 18:
        output.IndentAt(indentation - 1);
        // UltraFractal repeats until the condition is true, while "do ... while" runs as long as
        // it is true, hence the "!". Action 50 completes the line: "|z| > 4" gives "} while (!(|z|
        // > 4));".
        output.Write("} while (!");
        break;
    case 50:
        output.Write("(" + TranslateExpression(matched) + "));");
        output.LineEnd();
        indentation--;
        break;
    case 81: {
        int p = *position;
        bool inString = false;
        // Skips the value without writing it but stops before a comment's ";", so the comment can
        // still be handled.
        for (; text[p] != 0 && text[p] != '\n' && text[p] != '\r'; p++) {
            if (text[p] == '"')
                inString = !inString;
            if (text[p] == ';' && !inString)
                break;
        }
        *position = p;
        break;
    }
    case 29: case 80:
        EndOfCode(true);
        break;
    case 31: case 82:
        EndOfCode(false);
        break;
    case 70:
        output.NewLineAt(0);
        // Closes the description function and then the formula itself.
        output.Write("\t}\n}");
        break;
    case 37:
        PropertyLine("this.method");
        CopyMethodValue(text, position);
        break;
    case 135:
        // The type word comes before the parameter's name, so it waits in pendingType until action
        // 42 uses it.
        if (matched.compare(0, 7, "complex") == 0)
            pendingType = 0;
        else if (matched.compare(0, 6, "double") == 0 || matched.compare(0, 5, "float") == 0 ||
                 matched.compare(0, 4, "real") == 0)
            pendingType = 1;
        else if (matched.compare(0, 3, "int") == 0)
            pendingType = 2;
        else if (matched.compare(0, 4, "bool") == 0)
            pendingType = 3;
        else if (matched.compare(0, 5, "color") == 0)
            pendingType = 8;
        break;
    case 41: case 60:
        output.NewLineAt(0);
        break;
    case 42: {
        std::string name = matched;
        // Follows the renaming of TranslateExpression, so that the "@" uses in the code and the
        // description mean the same symbol. p1, p2 and p3 keep their plain names even if recorded
        // as variables.
        if (IsReserved(name))
            name = "Parm_" + name;
        Symbol* symbol = FindSymbol(name);
        if (symbol != NULL && symbol->symbolClass == SYM_VARIABLE && name != "p1" && name != "p2" &&
            name != "p3") {
            name = "Parm_" + name;
            symbol = FindSymbol(name);
        }
        if (symbol == NULL) {
            symbols.push_back({name, pendingType >= 0 ? pendingType : DT_COMPLEX, SYM_PARAMETER, std::string()});
            symbol = &symbols.back();
        }
        currentName = symbol->name;
        // The code may have used the parameter before its description and recorded it as complex;
        // the declared type replaces that.
        if (pendingType >= 0)
            symbol->dataType = pendingType;
        pendingType = -1;
        break;
    }
    case 61:
        currentName = LowerText(matched);
        break;
    case 47: {
        PropertyLine(currentName + ".enum");
        // The value is written by CopyValue to get its stopping rules, then read back from this
        // offset, changed and written again.
        size_t before = output.text.size();
        CopyValue(text, position);
        // Strings in a row become one, their parts separated by "\n".
        std::string value = output.text.substr(before);
        for (size_t q = value.find('"'); q != std::string::npos;) {
            size_t close = value.find('"', q + 1);
            if (close == std::string::npos)
                break;
            size_t next = value.find_first_not_of(" \t", close + 1);
            if (next != std::string::npos && value[next] == '"') {
                // Replaces everything from the closing quote to the next opening one by a
                // backslash and an "n": "a" "b" "c" ends up as "a\nb\nc".
                value.replace(close, next - close + 1, "\\n");
                q = close;   // the joined string goes on
                // Goes back to the opening quote of the joined string, so that the next round
                // finds its new end and can attach a third part.
                q = value.rfind('"', close);
                continue;
            }
            q = value.find('"', close + 1);
        }
        output.text.resize(before);
        output.Write(value);
        if (Symbol* symbol = FindSymbol(currentName))
            symbol->dataType = DT_INT;
        break;
    }
    case 48:
        PropertyLine(currentName + ".default");
        // This only looks ahead; the position stays in front of the value, which is not written
        // here.
        TypeFromDefault(text, *position);
        break;
    case 64: {
        PropertyLine(currentName + ".default");
        TypeFromDefault(text, *position);
        size_t before = output.text.size();
        CopyValue(text, position);
        std::string value = output.text.substr(before);
        // A function's default becomes a quoted name: " = sin();" gets a quote before "sin", "("
        // turns into the closing quote and ")" into a blank, giving " = "sin" ;".
        size_t q = value.find_first_not_of(" \t=");
        if (q != std::string::npos) {
            value.insert(q, "\"");
            size_t paren = value.find('(', q);
            if (paren != std::string::npos) {
                value[paren] = '"';
                if (paren + 1 < value.size())
                    value[paren + 1] = ' ';
            }
        }
        output.text.resize(before);
        output.Write(value);
        break;
    }
    case 128: case 65:
        PropertyLine(currentName + ".visible");
        break;
    case 129: case 66:
        PropertyLine(currentName + ".enabled");
        break;
    case 220:
        PropertyLine("// commented out as Spiralix cannot handle this property");
        // The value is copied onto the same line and thus becomes part of the comment.
        PropertyLine("// " + currentName + ".exponential");
        CopyValue(text, position);
        break;
    case 49: case 69:
        // A type word that was not used by a parameter name is forgotten here.
        pendingType = -1;
        break;
    case 200: case 202: case 67:
        output.Write("= ");
        break;
    case 201: case 203: case 68:
        output.Write(TranslateExpression(matched) + ";");
        break;
    case 130:
        // Counted up before use, so the caption, visible, enabled and text rows that follow all
        // carry the number of this heading.
        headingCounter++;
        output.LineEnd();
        break;
    case 131: case 132: case 133: case 137:
        snprintf(label, sizeof label,
                 action == 131   ? "separator.label%d.caption "
                 : action == 132 ? "separator.label%d.visible"
                 : action == 133 ? "separator.label%d.enabled"
                                 : "// separator.label%d.text ",
                 headingCounter);
        PropertyLine(label);
        // The other two write only the left side and leave the position where it was.
        if (action == 131 || action == 137)
            CopyValue(text, position);
        break;
    case 136:
        PropertyLine("// commented out as Spiralix cannot handle this property");
        PropertyLine("// separator.expanded");
        CopyValue(text, position);
        break;
    case 134:
        output.LineEnd();
        break;
    default:
        // An unknown action leaves failure empty, which tells it apart from an entry that was
        // refused.
        return false;
    }
    return true;
}
