// The description block of a formula: statements "name.property = value;"
// that give parameters and selectable functions their captions, hints,
// limits, defaults, enumerations and visibility, set properties of the
// formula itself through the name "this", and insert separators into the
// parameter window. The order of the entries orders the parameters.
//
// Import statements are in compiler/Import.cpp.
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "foundation/Messages.h"
#include "compiler/FormulaCompiler.h"
#include "compiler/Scanners.h"
#include "foundation/Buffers.h"
#include "compiler/EnumValues.h"
#include "compiler/CodeEmit.h"

namespace {

enum { TEXT_CONSTANT = 10 };  // value type of a constant in double quotes

// The integer part of a value, kept inside the int range.
int IntegerPart(double v)
{
    // NaN is the one value that differs from itself. It has to leave here because both range tests
    // below are false for it and converting it to int is undefined.
    if (!(v == v))
        return 0;
    // A double outside the int range must not reach the cast, whose result would be undefined: 3e9
    // is held at 2147483647.
    if (v >= 2147483647.0)
        return 2147483647;
    // The lowest int is written as a difference because 2147483648 without its sign does not fit
    // an int.
    if (v <= -2147483648.0)
        return (int)-2147483647 - 1;
    // The cast cuts towards zero, so 2.7 gives 2 and -2.7 gives -2. A caller that wants rounding
    // adds 0.5 first, as functionorder does.
    return (int)v;
}

bool IsNumber(int valueType) { return valueType == DT_REAL || valueType == DT_INT; }

// The copy comes from malloc and belongs to the caller, who releases it with free and not with
// delete. The result is null for a null text and when memory runs out.
char* CopyText(const char* text)
{
    if (!text)
        return nullptr;
    size_t length = strlen(text) + 1;
    char* copy = static_cast<char*>(malloc(length));
    if (copy)
        memcpy(copy, text, length);
    return copy;
}

// Whom the entry being described names.
enum DescribedKind { DESCRIBES_NOTHING, DESCRIBES_FORMULA, DESCRIBES_SYMBOL, DESCRIBES_FUNCTION };

// kind tells which pointer may be used: symbol for DESCRIBES_SYMBOL, function for
// DESCRIBES_FUNCTION, neither for the other two. The nodes stay in the lists of the compiler and
// are not owned here.
struct Described {
    DescribedKind kind;
    FormulaSymbol* symbol;
    FormulaFuncParameter* function;
};

// Resolves the name that checkIdentifier left in nameBuffer. The actions for the property and its
// value call it again instead of passing a result along, so nameBuffer must stay unchanged until
// the entry is complete. The order of the tests decides equal names: "this" comes before a symbol,
// and a symbol hides a function parameter of the same name.
Described Lookup(FormulaCompiler& c)
{
    Described d = {DESCRIBES_NOTHING, nullptr, nullptr};
    if (strcmp(c.nameBuffer, "this") == 0) {
        d.kind = DESCRIBES_FORMULA;
    } else if ((d.symbol = static_cast<FormulaSymbol*>(c.symbols.Find(c.nameBuffer))) != nullptr) {
        d.kind = DESCRIBES_SYMBOL;
    } else if ((d.function = static_cast<FormulaFuncParameter*>(
                    findNodeByName(c.funcParameters.GetHead(), c.nameBuffer))) != nullptr) {
        d.kind = DESCRIBES_FUNCTION;
    }
    return d;
}

void Warn(FormulaCompiler& c, const char* text, int start, int end, const char* format, const char* a,
          const char* b = nullptr)
{
    // Longer messages are cut at 599 characters. A format with a single %s leaves b null and
    // unread, since snprintf ignores surplus arguments.
    char message[600];
    snprintf(message, sizeof message, format, a, b);
    c.report(text, start, end, message, false, MSG_WARNING);
}

// Replaces *target by a copy of the n elements and the terminating 0 of the
// expression buffer.
void KeepStream(GrowBuffer** target, const GrowBuffer* expression, int n)
{
    // Elements are 32 bits wide and one more is needed for the end: a stream of 3 elements takes 3
    // * 4 + 4 = 16 bytes.
    int bytes = n * 4 + 4;
    // Tested before the old buffer is deleted, so a missing or too short expression leaves the
    // stream kept earlier in place.
    if (!expression || !expression->GetData() || expression->GetCapacity() < bytes)
        return;
    delete *target;
    *target = new GrowBuffer(bytes);
    if ((*target)->GetCapacity() < bytes)
        return;
    memcpy((*target)->GetData(), expression->GetData(), (size_t)n * 4);
    static_cast<int32_t*>((*target)->GetData())[n] = 0;
}

// The buffer of a symbol that keeps the stream of a property, or null for
// a property whose expression is not kept.
GrowBuffer** SymbolStream(FormulaSymbol* s, const char* property)
{
    if (strcmp(property, "default") == 0) return &s->defaultExpr;
    if (strcmp(property, "visible") == 0) return &s->visibleExpr;
    if (strcmp(property, "randomizable") == 0) return &s->randomizableExpr;
    if (strcmp(property, "randomizationType") == 0) return &s->randomizationTypeExpr;
    if (strcmp(property, "randomizeMin") == 0) return &s->randomizeMinExpr;
    if (strcmp(property, "randomizeMax") == 0) return &s->randomizeMaxExpr;
    if (strcmp(property, "enabled") == 0) return &s->enabledExpr;
    return nullptr;
}

// Steps over a preprocessor directive at p ("#" and its word, and the name
// of a #define, #undef or #ifdef) without carrying it out.
int SkipDirective(const char* text, int p)
{
    ++p;
    int word = p;
    while (isalnum((unsigned char)text[p]))
        ++p;
    int length = p - word;
    // The length is compared along with the letters, so a longer word such as "defined" does not
    // match. Case is ignored. For "#define DEBUG" the result is the position after DEBUG, for
    // "#endif" the one after the word itself.
    bool named = (length == 6 && _strnicmp(text + word, "define", 6) == 0) ||
                 (length == 5 && _strnicmp(text + word, "undef", 5) == 0) ||
                 (length == 5 && _strnicmp(text + word, "ifdef", 5) == 0);
    if (named) {
        while (text[p] == ' ' || text[p] == '\t')
            ++p;
        while (isalnum((unsigned char)text[p]) || text[p] == '_')
            ++p;
    }
    return p;
}

}  // namespace

// Scans the raw text by hand, apart from the rule actions, and picks out the entries of the form
// name.enum = "..."; the named symbols become enumerations. Other statements, unknown names and
// malformed entries are passed over without a message. The scan ends at the closing brace, at the
// end of the text or at a statement without its semicolon.
void FormulaCompiler::parseDescriptionBlock(const char* text)
{
    if (!text)
        return;
    const char* found = strstr(text, "description(");
    if (!found)
        return;
    // 12 is the length of "description(", so p stands on the first character after the
    // parenthesis.
    int p = (int)(found - text) + 12;
    while (isBlank(text[p]))
        ++p;
    for (int i = 0; i < 4 && text[p]; ++i)  // "void", required there by the grammar
        ++p;
    while (isBlank(text[p]) || text[p] == ')')
        ++p;
    if (text[p] != '{')
        return;
    ++p;

    for (;;) {
        while (isBlank(text[p]))
            ++p;
        // A directive has no semicolon. Left in place, it would be taken as the beginning of the
        // next statement and spoil the name read from there.
        if (text[p] == '#') {
            p = SkipDirective(text, p);
            while (isBlank(text[p]))
                ++p;
        }
        if (text[p] == '}' || text[p] == 0)
            return;
        int statement = p;
        // A semicolon between double quotes belongs to the text: in a.hint = "x; y"; the statement
        // ends at the second one.
        bool inString = false;
        while (text[p] && (inString || text[p] != ';')) {
            if (text[p] == '"')
                inString = !inString;
            ++p;
        }
        if (!text[p])
            return;
        int semicolon = p++;

        // The search is bounded by the semicolon, so a statement without a dot cannot pick up the
        // dot of a later one. Four letters are compared here; a longer property such as "enumx"
        // passes this test and is dropped below, where "=" must follow.
        const char* dot = static_cast<const char*>(memchr(text + statement, '.', (size_t)(semicolon - statement)));
        if (!dot || strncmp(dot + 1, "enum", 4) != 0)
            continue;
        // Five characters are stepped over: the dot and the four letters of "enum".
        int q = (int)(dot - text) + 5;
        while (isBlank(text[q]))
            ++q;
        if (text[q] != '=')
            continue;
        ++q;
        while (isBlank(text[q]))
            ++q;
        if (text[q] != '"' || q >= semicolon)
            continue;
        int open = q;
        // The closing quote is searched backwards from the semicolon. The range therefore reaches
        // from the first quote after "=" to the last quote of the statement, and the values are
        // taken from between them.
        int close = semicolon - 1;
        while (close > open && text[close] != '"')
            --close;
        if (close <= open)
            continue;
        int nameLength = (int)(dot - text) - statement;
        if (nameLength <= 0 || nameLength > ListNode::NODE_NAME_MAX)
            continue;  // longer than any symbol name
        char name[ListNode::NODE_NAME_SIZE];
        memcpy(name, text + statement, (size_t)nameLength);
        name[nameLength] = 0;
        FormulaSymbol* s = static_cast<FormulaSymbol*>(symbols.Find(name));
        if (!s)
            continue;
        // The scan runs before every function head; the list is made anew
        // each time rather than appended to, so the names appear once.
        int room = (semicolon - statement) * 4 + 120;
        if (!s->enumList)
            s->enumList = new GrowBuffer(room);
        else
            s->enumList->Reserve(room);
        if (s->enumList->GetData() && s->enumList->GetCapacity() >= 4) {
            // The end mark in the first element makes the list empty before the values are parsed
            // into it, whatever an earlier scan left behind.
            int32_t endMark = -1;
            memcpy(s->enumList->GetData(), &endMark, 4);
        }
        ParseEnumValues(s->enumList, text + open + 1, close - open - 1);
        // An enumeration is stored as an int, which takes a slot of 4 bytes. The precision field
        // is free for the DT_ENUM mark because the slot functions do not read it as a floating
        // precision for an int.
        s->dataType = DT_INT;
        s->precision = DT_ENUM;
    }
}

// Handles the name in front of the dot: it puts the name into nameBuffer for the actions that
// follow and moves the described parameter or function to the end of its list. The formula itself
// has no place in that order. An unsuitable name costs a warning and the parse goes on.
int FormulaCompiler::checkIdentifier(const char* text, int start, int end, int row)
{
    copyTextRange(nameBuffer, sizeof nameBuffer, text, start, end);
    Described d = Lookup(*this);
    switch (d.kind) {
    case DESCRIBES_FORMULA:
        break;
    case DESCRIBES_SYMBOL:
        if (d.symbol->symbolClass == SYM_PARAMETER) {
            // Parameters end up in the order of their first entries.
            symbols.Remove(d.symbol);
            // The serial is renewed together with the place in the list, so that sorting by either
            // gives the same order.
            d.symbol->serial = serialCounter++;
            symbols.Append(d.symbol);
        } else {
            Warn(*this, text, start, end,
                 "Compiler warning 602: Identifier %s specifies a known variable, but the variable has not "
                 "been declared as a parameter.\nOnly parameters can have properties.\nStatement will be ignored",
                 nameBuffer);
        }
        break;
    case DESCRIBES_FUNCTION:
        funcParameters.Remove(d.function);
        // Functions, parameters and separators draw from the same counter, so their numbers can be
        // compared across the two lists.
        d.function->order = serialCounter++;
        funcParameters.Append(d.function);
        break;
    default:
        Warn(*this, text, start, end,
             "Compiler warning 601: Identifier %s specifies neither the formula nor a known parameter/user "
             "function.\nStatement will be ignored",
             nameBuffer);
        break;
    }
    return ACTION_NEXT_STATE;
}

// Runs once the property name is known and before its value is. It keeps the name in propertyName
// for the value actions and reports a name the described object does not have, so that those
// actions need to judge just the value.
int FormulaCompiler::assignProperty(const char* text, int start, int end, int row)
{
    copyTextRange(propertyName, sizeof propertyName, text, start, end);
    static const double zeros[4] = {0, 0, 0, 0};
    Described d = Lookup(*this);
    switch (d.kind) {
    case DESCRIBES_FORMULA:
        // The property is set back to its neutral value; a value of the
        // wrong type then leaves it there.
        if (strcmp(propertyName, "title") == 0) {
            strcpy(title, " ");
        } else if (strcmp(propertyName, "maxiter") == 0) {
            maxIter = 0;
        } else if (strcmp(propertyName, "periodicity") == 0) {
            periodicity = 0;
        } else if (strcmp(propertyName, "angle") == 0) {
            angle = 0.0;
        } else if (strcmp(propertyName, "magn") == 0) {
            magnification = 0.0;
        } else if (strcmp(propertyName, "functionorder") == 0) {
            functionOrder = 0;
        } else if (strcmp(propertyName, "center") == 0) {
            center[0] = center[1] = 0.0;
        } else if (strcmp(propertyName, "helpfile") != 0 && strcmp(propertyName, "helptopic") != 0 &&
                   strcmp(propertyName, "method") != 0) {
            // helpfile, helptopic and method are valid names but are not reset. The help texts are
            // kept from the first cycle and would be lost in a later pass, and method stores
            // nothing.
            Warn(*this, text, start, end,
                 "Compiler warning 603: formula does not have any property called %s.\nStatement will be ignored",
                 propertyName);
        }
        break;
    case DESCRIBES_SYMBOL:
        // No value exists yet: the null text, the zeros and the type -1 stand in its place. The
        // result 0 means that the property name is unknown.
        if (d.symbol->setProperty(propertyName, nullptr, zeros, -1) == 0)
            Warn(*this, text, start, end,
                 "Compiler warning 605: Variables do not have a property called %s.\nStatement will be ignored.",
                 propertyName);
        break;
    case DESCRIBES_FUNCTION:
        if (d.function->setProperty(propertyName, nullptr, -1) == 0)
            Warn(*this, text, start, end,
                 "Compiler warning 605: Functions do not have a property called %s.\nStatement will be ignored",
                 propertyName);
        break;
    default:
        break;  // warning 601 has been given
    }
    return ACTION_NEXT_STATE;
}

// Assigns a constant to the property named by nameBuffer and propertyName. constantType and
// constantValue must be set before the call; start and end enclose the constant in the text and
// matter for a text constant and for the place of a warning.
int FormulaCompiler::assignThisProperty(const char* text, int start, int end, int row)
{
    char* valueText = nullptr;
    if (constantType == TEXT_CONSTANT) {
        // end is inclusive: start 10 and end 14 give 5 characters. An empty text has end = start -
        // 1 and gives 0.
        int length = end - start + 1;
        if (length < 0)
            length = 0;
        if (!messageText)
            messageText = new GrowBuffer(1000);
        messageText->Reserve(length + 1);
        if (messageText->GetData() && messageText->GetCapacity() >= length + 1) {
            // The text lies in the shared messageText buffer and lasts until that is used again,
            // so a property that keeps it has to copy it. If the buffer could not be had,
            // valueText stays null and a text property of the formula answers with -1.
            valueText = static_cast<char*>(messageText->GetData());
            memcpy(valueText, text + start, (size_t)length);
            valueText[length] = 0;
        }
    }
    Described d = Lookup(*this);
    switch (d.kind) {
    case DESCRIBES_FORMULA:
        // Just -1, the wrong type, is reported here. For 0, an unknown property, assignProperty
        // has already given warning 603.
        if (setFormulaProperty(propertyName, valueText, constantValue[0], constantValue[1],
                               IntegerPart(constantValue[0]), constantType) == -1)
            Warn(*this, text, start, end,
                 "Compiler warning 606: The property this.%s expects another type than provided.\n"
                 "Statement will be ignored.",
                 propertyName);
        break;
    case DESCRIBES_SYMBOL:
        if (d.symbol->setProperty(propertyName, valueText, constantValue, constantType) == -1)
            Warn(*this, text, start, end,
                 "Compiler warning 606: The property %s.%s expects another type than provided.\n"
                 "Statement will be ignored.",
                 d.symbol->name, propertyName);
        break;
    case DESCRIBES_FUNCTION:
        if (d.function->setProperty(propertyName, valueText, constantType) != 1)
            Warn(*this, text, start, end,
                 "Compiler warning 606: The property %s.%s expects another type than provided.\n"
                 "Statement will be ignored.",
                 d.function->name, propertyName);
        break;
    default:
        break;
    }
    return ACTION_NEXT_STATE;
}

// Returns 1 when the property accepts the value, -1 when the type does not fit and 0 when the
// formula has no such property. A new property must be added here and in assignProperty, which
// otherwise warns about its name.
int FormulaCompiler::setFormulaProperty(const char* property, const char* text, double re, double im,
                                        int intPart, int valueType)
{
    if (strcmp(property, "title") == 0) {
        if (valueType != TEXT_CONSTANT || !text)
            return -1;
        snprintf(title, sizeof title, "%s", text);
        return 1;
    }
    if (strcmp(property, "helpfile") == 0 || strcmp(property, "helptopic") == 0) {
        if (valueType != TEXT_CONSTANT || !text)
            return -1;
        // Every pass parses the description again; the help texts are kept
        // from the first cycle of the compile only, so none is listed twice.
        if (!isFirstCycle())
            return 1;
        // The fifth letter tells the two names apart: "f" in helpfile, "t" in helptopic.
        if (property[4] == 'f') {
            // helpFileCount is the slot written next. It stops at 9, so a tenth file goes to slot
            // 9 and a further one replaces it; the free releases the text that stood there.
            free(helpFiles[helpFileCount]);
            helpFiles[helpFileCount] = CopyText(text);
            if (helpFileCount < 9)
                ++helpFileCount;
        } else {
            // The count already stands one past the file stored last: after two helpfile entries
            // it is 2 and the topic goes to slot 1, beside the second file. A topic before the
            // first file takes slot 0.
            int index = helpFileCount > 0 ? helpFileCount - 1 : 0;
            free(helpTopics[index]);
            helpTopics[index] = CopyText(text);
        }
        return 1;
    }
    if (strcmp(property, "maxiter") == 0) {
        maxIter = intPart;
        return IsNumber(valueType) ? 1 : -1;
    }
    if (strcmp(property, "periodicity") == 0) {
        periodicity = intPart;
        return IsNumber(valueType) ? 1 : -1;
    }
    if (strcmp(property, "method") == 0) {
        // The value is checked and then dropped: a number or one of three names, in upper or lower
        // case, is accepted without being stored.
        if (IsNumber(valueType))
            return 1;
        if (valueType == TEXT_CONSTANT && text &&
            (_stricmp(text, "multipass") == 0 || _stricmp(text, "guessing") == 0 ||
             _stricmp(text, "onepass") == 0))
            return 1;
        return -1;
    }
    if (strcmp(property, "angle") == 0) {
        angle = re;
        return IsNumber(valueType) ? 1 : -1;
    }
    if (strcmp(property, "functionorder") == 0) {
        // Rounded instead of cut, which is why intPart is not used: 2.6 becomes 3.1 and then 3.
        functionOrder = IntegerPart(re + 0.5);
        return IsNumber(valueType) ? 1 : -1;
    }
    if (strcmp(property, "magn") == 0) {
        magnification = re;
        return IsNumber(valueType) ? 1 : -1;
    }
    if (strcmp(property, "center") == 0) {
        // The centre needs both parts of the constant, so a plain real number is answered with -1.
        center[0] = re;
        center[1] = im;
        return valueType == DT_COMPLEX ? 1 : -1;
    }
    return 0;
}

// Takes the whole right side of an entry. A constant goes to assignThisProperty at once; anything
// else is compiled, and the resulting stream is kept with the parameter or function if the
// property has a buffer for it.
int FormulaCompiler::assignPropertyExpression(char* text, int start, int end, int row)
{
    // A property expression belongs to no user function, so the function compiled last must not
    // remain current here.
    currentFunction = nullptr;
    int last = end;
    while (last >= start && isBlank(text[last]))
        --last;

    // A constant value is taken as such.
    int cs, ce, next;
    double v[4];
    int type = scanConstant(text + start, &cs, &ce, &next, v, false);
    // The constant must fill the expression up to its last character that is not blank. For 12 the
    // scan stops at offset 2 and start + 2 - 1 is last; for 2 + x it stops earlier and the
    // expression is compiled.
    if (type >= 0 && start + next - 1 == last) {
        constantType = type;
        memcpy(constantValue, v, sizeof constantValue);
        // cs and ce count from start, since the scan was given text + start.
        return assignThisProperty(text, start + cs, start + ce, row);
    }

    Described d = Lookup(*this);
    if (d.kind == DESCRIBES_SYMBOL) {
        FormulaSymbol* s = d.symbol;
        // checkIdentifier has given warning 602 for this name, so the expression is passed over in
        // silence.
        if (s->symbolClass != SYM_PARAMETER)
            return ACTION_NEXT_STATE;
        if ((s->dataType == DT_ARRAY || s->dataType == DT_PREDEFINED_ARRAY) &&
            strcmp(propertyName, "default") == 0) {
            // The default of an array parameter is kept as the text inside
            // its enclosing brackets.
            int length = last - start - 1;
            if (length < 0)
                length = 0;
            // enumList serves two purposes: characters for an array parameter, 32-bit elements
            // ended by -1 for an enumeration. The data type of the symbol tells which one it
            // holds.
            if (!s->enumList)
                s->enumList = new GrowBuffer(length + 1);
            else
                s->enumList->Reserve(length + 1);
            if (s->enumList->GetData() && s->enumList->GetCapacity() >= length + 1) {
                char* data = static_cast<char*>(s->enumList->GetData());
                // Both brackets are left out: with start 10 and last 16 the 5 characters from 11
                // to 15 are copied.
                memcpy(data, text + start + 1, (size_t)length);
                data[length] = 0;
            }
            s->defaultValue[0] = 2;
            s->defaultValue[1] = s->defaultValue[2] = s->defaultValue[3] = 0;
            return ACTION_NEXT_STATE;
        }
        // Compiled before the property is looked at, so a faulty expression stops the compile even
        // for a property whose stream is not kept.
        int n = compilePropertyExpression(text, start, last);
        if (n <= 0)
            return ACTION_FAILED;
        if (GrowBuffer** target = SymbolStream(s, propertyName))
            KeepStream(target, expressionBuffer, n);
        return ACTION_NEXT_STATE;
    }
    if (d.kind == DESCRIBES_FUNCTION) {
        FormulaFuncParameter* f = d.function;
        GrowBuffer** target = strcmp(propertyName, "visible") == 0   ? &f->visibleExpr
                              : strcmp(propertyName, "enabled") == 0 ? &f->enabledExpr
                                                                     : nullptr;
        // Functions keep streams for visible and enabled alone. For another property the
        // expression is not compiled, unlike for a parameter.
        if (!target)
            return ACTION_NEXT_STATE;
        int n = compilePropertyExpression(text, start, last);
        if (n <= 0)
            return ACTION_FAILED;
        KeepStream(target, expressionBuffer, n);
    }
    return ACTION_NEXT_STATE;
}

// A separator is a symbol without data. Being in the parameter list with a serial of its own, it
// takes its place among the parameters and can receive properties by its name.
int FormulaCompiler::declareSeparator(const char* text, int start, int end, int row)
{
    // Cut to a symbol name, so that the properties that follow find it.
    copyTextRange(nameBuffer, ListNode::NODE_NAME_SIZE, text, start, end);
    // A name that is already in the list, whether of a separator or a variable, is left as it
    // stands, so the same entry does not create a second node.
    if (symbols.Find(nameBuffer))
        return ACTION_NEXT_STATE;
    FormulaSymbol* s = new FormulaSymbol();
    s->SetName(nameBuffer);
    s->dataType = DT_SEPARATOR;
    s->symbolClass = SYM_PARAMETER;
    // WriteSlot adds the slot size in 64 bits and finds this offset beyond the end of the block,
    // so nothing is written for it.
    s->dataOffset = 2147483647;  // no slot
    s->value[0] = 1.0;
    s->defaultValue[0] = 1.0;
    s->variability = 0;
    s->assigned = FACT_NO;
    s->constant = FACT_YES;
    s->id = symbols.nextIds[0]++;
    s->serial = serialCounter++;
    // Appended directly and not through registerVariable, which would also try to store a value in
    // the data block.
    symbols.Append(s);
    return ACTION_NEXT_STATE;
}
