// The three walks that decide whether a postfix stream is well typed: the
// type check against the templates' signatures (with the arguments of
// builtin functions, arrays and calls), the operand count with the rules of
// the array function, and the check of assignments against the current
// types the optimizer keeps.
#include <stdio.h>
#include <string.h>

#include "compiler/ElementStream.h"
#include "compiler/FormulaCompiler.h"
#include "compiler/OperationTypes.h"
#include "foundation/Buffers.h"
#include "foundation/MessageBox.h"

namespace {

// Markers share the type stack with data types, so code that reads a type from it has to rule them
// out first.
bool IsMarker(int32_t t)
{
    return t == OPC_LPAREN || t == OPC_RPAREN;
}

bool InRange(int v, int low, int high)
{
    return v >= low && v <= high;
}

// The code sets here, in IsBinaryOperation and in IsFixedFunction do not overlap, so the order in
// which checkTypes tests them does not matter. A code in none of the three must have its own
// branch there, or it ends in the internal error. A code added here needs a one-operand template
// and a matching entry in OperationStackEffect.
bool IsUnaryOperation(int op)
{
    return InRange(op, 1, 7) || InRange(op, 13, 31) || op == 40 || op == 41 || InRange(op, 45, 49) ||
           InRange(op, 51, 59) || InRange(op, 62, 69) || InRange(op, 71, 76) || op == 80 || op == 84 ||
           op == 85 || op == 114 || op == 115 || op == 137 || op == 139 || op == 140 || op == 146 ||
           op == 147 || op == 152 || op == 154;
}

// Operations whose operands are two separate subexpressions, taken with TakeOperands rather than
// as one bracket group.
bool IsBinaryOperation(int op)
{
    return InRange(op, 8, 12) || InRange(op, 32, 39) || op == 50 || op == 60 || op == 61 || op == 70;
}

// Functions found by their code alone: the template supplies the argument count and kinds, and the
// arguments arrive as one bracket group.
bool IsFixedFunction(int op)
{
    return InRange(op, 103, 113) || InRange(op, 116, 136) || op == 138 || InRange(op, 141, 145) ||
           InRange(op, 148, 151);
}

bool IsRealLike(int type)
{
    return type == DT_REAL || type == DT_INT || type == DT_BOOL;
}

// Number of dimensions of an array symbol.
int Dimensions(const FormulaSymbol* s)
{
    // value[0] holds the dimension count. A null symbol counts as 0, so the callers that pass an
    // unchecked lookup result need no test of their own.
    return s ? (int)s->value[0] : 0;
}

// Number of parameter letters after "@@" of a decorated name.
int ParameterLetters(const FormulaFunction* f)
{
    // A decorated name is "C", the function name, "@@" and one letter per parameter, so two
    // letters after "@@" mean two parameters. A null function or a name without "@@" gives 0.
    const char* at = f ? strstr(f->decoratedName, "@@") : nullptr;
    return at ? (int)strlen(at + 2) : 0;
}

// Capacity of the argument arrays that checkTypes hands to TakeGroup, and the number of letters
// its decorated name buffer has extra room for. These sizes have to change together.
enum { MAX_ARGUMENTS = 64 };

// The operands on top of the parallel type and symbol stacks. Parenthesis
// markers stay on the type stack until the operation that takes their
// contents: every complete subexpression is one type entry, possibly
// enclosed in marker pairs.
class OperandStacks {
public:
    // Borrows both stacks; the caller clears them before use.
    OperandStacks(IntStack* types, IntStack* symbols) : types(types), symbols(symbols) {}

    // Each type gets a symbol entry, 0 for markers and computed values, so that the same peek
    // index means the same operand on both stacks.
    void Push(int32_t type, int32_t symbol)
    {
        types->push(type);
        symbols->push(symbol);
    }

    // Takes the top bracket group (the types between the "(" and ")"
    // markers on top, at any depth) or, without a group, the single type on
    // top. Types are returned left to right. False when the stack does not
    // hold such a group.
    bool TakeGroup(int32_t* typesOut, int32_t* symbolsOut, int* count)
    {
        *count = 0;
        int n = types->count();
        if (n == 0)
            return false;
        // Without a ")" on top there is no group: one bare value is an operand of its own, while a
        // "(" on top means that nothing has been written since the bracket opened.
        if (types->peek(0) != OPC_RPAREN) {
            if (IsMarker(types->peek(0)))
                return false;
            typesOut[0] = types->peek(0);
            symbolsOut[0] = symbols->peek(0);
            *count = 1;
            Drop(1);
            return true;
        }
        // Reading downwards meets ")" before its "(", so depth rises on ")" and the group ends
        // where it returns to 0. Example, bottom to top: ( real ( int ) ) collects int, then real,
        // and stops at k = 5; the result is real, int and six entries are dropped. An empty "( )"
        // succeeds with a count of 0.
        int depth = 0, k = 0, found = 0;
        int32_t collectedTypes[MAX_ARGUMENTS], collectedSymbols[MAX_ARGUMENTS];
        for (;; k++) {
            // The stack ran out before the matching "(". Nothing has been dropped yet, so a
            // refused group leaves both stacks as they were.
            if (k >= n)
                return false;
            int32_t t = types->peek(k);
            if (t == OPC_RPAREN) {
                depth++;
            } else if (t == OPC_LPAREN) {
                if (--depth == 0)
                    break;
            } else if (found < MAX_ARGUMENTS) {
                collectedTypes[found] = t;
                collectedSymbols[found] = symbols->peek(k);
                found++;
            } else {
                return false;
            }
        }
        // The values were collected from the top down, last argument first; this turns them round
        // to source order.
        for (int i = 0; i < found; i++) {
            typesOut[i] = collectedTypes[found - 1 - i];
            symbolsOut[i] = collectedSymbols[found - 1 - i];
        }
        *count = found;
        // k is the index of the matching "(", so k + 1 entries include it.
        Drop(k + 1);
        return true;
    }

    // Takes the last count operands, each of them possibly in brackets,
    // left to right. False when fewer are there.
    bool TakeOperands(int count, int32_t* typesOut, int32_t* symbolsOut)
    {
        // Example for count 2, bottom to top: ( complex ) real. The real fills slot 1 and the
        // complex slot 0; depth is still 1 then, so the loop goes on to take the "(" as well and
        // drops 4 entries. A "(" below that belongs to an enclosing group and stays. On failure
        // the stacks are unchanged, but the output arrays may be partly filled.
        int n = types->count();
        int depth = 0, k = 0, found = 0;
        while (found < count || depth > 0) {
            if (k >= n)
                return false;
            int32_t t = types->peek(k);
            if (t == OPC_RPAREN) {
                depth++;
            } else if (t == OPC_LPAREN) {
                if (depth == 0)
                    return false;   // the "(" of an enclosing group: an operand is missing
                depth--;
            } else if (found < count) {
                // Operands are met last first, so the slots are filled from the end.
                typesOut[count - 1 - found] = t;
                symbolsOut[count - 1 - found] = symbols->peek(k);
                found++;
            }
            // A further value inside a group of the last operand (a stray
            // comma) is dropped with it; the operand count refuses the
            // expression.
            k++;
        }
        Drop(k);
        return true;
    }

    // The one place that removes entries; dropping from one stack alone would pair later types
    // with the wrong symbols.
    void Drop(int n)
    {
        types->drop(n);
        symbols->drop(n);
    }

private:
    IntStack* types;
    IntStack* symbols;
};

void SetText(GrowBuffer* message, const char* text)
{
    // A caller that needs no text may pass null. When the buffer cannot get the room, nothing is
    // copied, so failure has to be told from the return value and not from the text.
    if (!message)
        return;
    int length = (int)strlen(text);
    message->Reserve(length + 1);
    if (message->GetData() && message->GetCapacity() >= length + 1)
        memcpy(message->GetData(), text, (size_t)length + 1);
}

}  // namespace

// ---------------------------------------------------------------------------
// Tables

int OperationStackEffect(int op)
{
    // The result is the net number of values removed, operands minus the one result: 1 for two
    // operands, 2 for three, 3 for four. The counts for functions must agree with the drop values
    // in checkReturntype, which are one higher: code 104 gives 3 here and drops 4 there.
    if (InRange(op, 8, 12) || InRange(op, 32, 39) || op == 43 || op == 61 || InRange(op, 118, 136) ||
        op == 138 || op == 145 || op == 148)
        return 1;
    if (op == 103 || op == 105 || op == 116 || op == 117 || op == 141 || op == 150 || op == 151)
        return 2;
    if (op == 104 || op == 106 || op == 149)
        return 3;
    // Negative: the stack grows by one value.
    if (op == 42 || op == 50 || op == 60 || op == 153)
        return -1;
    // One operand replaced by one result leaves the depth as it is.
    return 0;
}

int TypeWidth(int type)
{
    // Ranks the numeric types by how much they can hold: real 1, complex 2, quaternion 3.
    // checkReturntype compares these ranks to decide whether a variable's current type widens.
    switch (type) {
    case DT_REAL:
    case DT_INT:
    case DT_BOOL:
        return 1;
    case DT_COMPLEX:
        return 2;
    case DT_QUATERNION:
        return 3;
    default:
        // Types outside the numeric order, such as color and vector, rank above all numbers, so a
        // number's rank is always smaller than theirs.
        return 100;
    }
}

static int PairType(int type, const char** name)
{
    // Ints and bools become real because the binary templates are looked up with real operands.
    // Types not listed fall to color, in the signature as well as in the name.
    switch (type) {
    case DT_COMPLEX: *name = "complex"; return DT_COMPLEX;
    case DT_REAL:
    case DT_INT:
    case DT_BOOL: *name = "real"; return DT_REAL;
    case DT_QUATERNION: *name = "quaternion"; return DT_QUATERNION;
    case DT_VECTOR: *name = "vector"; return DT_VECTOR;
    default: *name = "color"; return DT_COLOR;
    }
}

void typePairName(int left, int right, int32_t types[2], char* text, int size)
{
    const char* leftName;
    const char* rightName;
    // Fills two things in one pass: the signature for FindOperationType and the readable pair for
    // the error text. For int and complex the signature is real, complex and the text "real and
    // complex". The text is cut to size when it is longer.
    types[0] = PairType(left, &leftName);
    types[1] = PairType(right, &rightName);
    snprintf(text, (size_t)size, "%s and %s", leftName, rightName);
}

int32_t SingleOperandType(int type, const char** name)
{
    // Here the fallback is real, not color as in PairType: ints, bools and types not listed are
    // looked up as real. The name then lists the spellings a formula author may have used.
    switch (type) {
    case DT_QUATERNION: *name = "quaternion"; return DT_QUATERNION;
    case DT_VECTOR: *name = "vector"; return DT_VECTOR;
    case DT_COMPLEX: *name = "complex"; return DT_COMPLEX;
    case DT_COLOR: *name = "color"; return DT_COLOR;
    default: *name = "real,float,double,int,bool"; return DT_REAL;
    }
}

FormulaFunction* FormulaCompiler::functionByIndex(int index) const
{
    // Linear search; the cast relies on the list holding FormulaFunction nodes alone. Call
    // elements carry the index as an offset from OPC_USER_FUNCTION, and callers have to handle the
    // nullptr of an unknown one.
    for (ListNode* n = functions.GetHead(); n; n = n->next) {
        FormulaFunction* f = static_cast<FormulaFunction*>(n);
        if (f->index == index)
            return f;
    }
    return nullptr;
}

IntStack* FormulaCompiler::workStack(int i)
{
    // Stacks are created on first use and kept for later walks, so they still hold old entries
    // until a walk clears them. checkTypes uses slots 1 and 2, checkReturntype 3 and 4; sharing a
    // slot would mix their contents.
    if (!workStacks[i])
        workStacks[i] = new IntStack(i < 4 ? 200 : 100);
    return workStacks[i];
}

// ---------------------------------------------------------------------------
// Type check

int FormulaCompiler::checkTypes(const int32_t* input, int inputPosition, GrowBuffer* output, int* outputCount)
{
    // Returns 0 when the stream is well typed, 2 when operands are missing and 1 for other errors.
    // The output receives the stream without parenthesis markers and with user calls bound to the
    // overload that fits. The walk also changes symbols and function parameters, so it is more
    // than a test.
    workStack(1)->clear();
    workStack(2)->clear();
    OperandStacks stacks(workStack(1), workStack(2));
    // Stores add one and OP_ASSIGN takes one away; the count has to be 0 at the end of the stream.
    int openAssignments = 0;
    int written = 0;
    *outputCount = 0;
    errorText[0] = 0;
    checkedType = DT_VOID;

    bool room = true;
    auto emit = [&](int32_t w) {
        // Asks for one word more than is written now. When the buffer cannot grow, the word is
        // dropped and room turns false; the loop then returns 1 before the next element, with
        // errorText still empty.
        output->ReserveSlack((written + 2) * (int)sizeof(int32_t), 200);
        if (!output->GetData() || output->GetCapacity() < (written + 2) * (int)sizeof(int32_t)) {
            room = false;
            return;
        }
        static_cast<int32_t*>(output->GetData())[written++] = w;
    };
    auto missingOperands = [&]() {
        // A result of its own, 2, lets the caller tell a wrong operand count from a type error.
        snprintf(errorText, sizeof errorText, "Number of operands doesn't match the number of operators");
        return 2;
    };

    int32_t argTypes[MAX_ARGUMENTS], argSymbols[MAX_ARGUMENTS];
    int argCount = 0;
    // ElementWords steps over the operand word of two-word elements, so a symbol id is not
    // mistaken for an element.
    for (int i = inputPosition; input[i] != OPC_END; i += ElementWords(input[i])) {
        int32_t e = input[i];
        if (!room)
            return 1;
        if (IsMarker(e)) {
            // The marker goes on the type stack but is not emitted: grouping matters for this
            // check, while the postfix order already carries it for later walks.
            stacks.Push(e, 0);
            continue;
        }
        if (e == OPC_VARIABLE) {
            int32_t id = input[i + 1];
            emit(e);
            emit(id);
            // Ids 1 to 21 are real without a symbol lookup. An id with no symbol pushes no type,
            // so an operation that needs this operand comes up short. The id is kept beside the
            // type for by-reference arguments.
            if (id >= 1 && id <= 21) {
                stacks.Push(DT_REAL, id);
            } else if (FormulaSymbol* s = findVariable(id)) {
                stacks.Push(s->dataType, id);
            }
            continue;
        }
        if (e == OPC_ARRAY_READ || e == OPC_ARRAY_STORE) {
            int32_t id = input[i + 1];
            emit(e);
            emit(id);
            FormulaSymbol* s = findVariable(id);
            // The indexes form one bracket group, or a single bare value for one dimension.
            if (!stacks.TakeGroup(argTypes, argSymbols, &argCount))
                return missingOperands();
            for (int k = 0; k < argCount; k++) {
                // Real is accepted besides int, so a computed index passes; bool and complex are
                // refused.
                if (argTypes[k] != DT_REAL && argTypes[k] != DT_INT) {
                    snprintf(errorText, sizeof errorText,
                             "Compiler Error 764: Array dimension must be an integer value.");
                    return 1;
                }
            }
            // An index on a symbol that is no array does not match its
            // declaration either.
            if (!s || !IsArrayType(s->dataType) || argCount != Dimensions(s)) {
                snprintf(errorText, sizeof errorText,
                         "Compiler Error 765: Array dimension does not match array declaration.");
                return 1;
            }
            // For arrays, precision holds the element type. A read leaves a value of that type; a
            // store leaves none and waits for its OP_ASSIGN. Symbol 0 keeps an element from being
            // treated as a whole variable passed by reference.
            if (e == OPC_ARRAY_READ)
                stacks.Push(s->precision, 0);
            else
                openAssignments++;
            continue;
        }
        if (e == OPC_STORE) {
            emit(e);
            emit(input[i + 1]);
            // Whether the value fits the variable is not tested here; that is the work of
            // checkReturntype.
            openAssignments++;
            continue;
        }
        if (e == OPC_INDEX_MARK) {
            emit(e);
            continue;
        }
        if (e == OP_ASSIGN) {
            emit(e);
            // The assigned value's type stays on the stack as the value of the assignment, so it
            // can be used further or become checkedType.
            openAssignments--;
            continue;
        }
        if (IsUnaryOperation(e)) {
            // Quaternion formulas take the signature of another template for OP_OLDZ, but the
            // element emitted below remains the original one.
            int lookup = e == OP_OLDZ && subKind == SK_QUATERNION ? OP_QUATERNION_OLDZ : e;
            // Brackets with two values, as in f(a, b) for a one-operand f, give a count of 2 and
            // are refused here.
            if (!stacks.TakeGroup(argTypes, argSymbols, &argCount) || argCount != 1)
                return missingOperands();
            const char* listName;
            int32_t signature = SingleOperandType(argTypes[0], &listName);
            const OperationType* t = FindOperationType(lookup, &signature, 1);
            if (!t) {
                snprintf(errorText, sizeof errorText,
                         "Compiler Error 767: Operation \"%s\" with number type \"%s\" not supported",
                         OperationDisplayName(lookup), listName);
                return 1;
            }
            emit(e);
            stacks.Push(t->resultType, 0);
            continue;
        }
        if (IsBinaryOperation(e)) {
            // Each operand may have brackets of its own, as in (a + b) * c, so a single TakeGroup
            // would not fit.
            if (!stacks.TakeOperands(2, argTypes, argSymbols))
                return missingOperands();
            int32_t signature[2];
            char pair[64];
            typePairName(argTypes[0], argTypes[1], signature, pair, sizeof pair);
            const OperationType* t = FindOperationType(e, signature, 2);
            if (!t) {
                snprintf(errorText, sizeof errorText,
                         "Compiler Error 768: Operation \"%s\" with number types \"%s\" not supported",
                         OperationDisplayName(e), pair);
                return 1;
            }
            emit(e);
            stacks.Push(t->resultType, 0);
            continue;
        }
        if (e == OP_ARRAY) {
            if (!stacks.TakeGroup(argTypes, argSymbols, &argCount))
                return missingOperands();
            for (int k = 0; k < argCount; k++) {
                if (argTypes[k] != DT_REAL && argTypes[k] != DT_INT) {
                    snprintf(errorText, sizeof errorText,
                             "Compiler Error 763: Array dimension must be an integer value.");
                    return 1;
                }
            }
            emit(e);
            // The result has no element type; checkArrayFunctionUse makes sure that it goes
            // straight into an array variable.
            stacks.Push(DT_ARRAY, 0);
            continue;
        }
        if (IsFixedFunction(e)) {
            // A null signature looks the template up by code alone, so the argument count and
            // types have to be compared by hand below.
            const OperationType* t = FindOperationType(e, nullptr, 0);
            if (!t || !stacks.TakeGroup(argTypes, argSymbols, &argCount) || argCount != t->operandCount)
                return missingOperands();
            for (int k = 0; k < argCount; k++) {
                const char* need = nullptr;
                // A real parameter also accepts int and bool, and an array parameter takes
                // whatever IsArrayType accepts. Kinds without a case here are not compared.
                switch (t->operandTypes[k]) {
                case DT_REAL:
                    if (!IsRealLike(argTypes[k]))
                        need = "a float value";
                    break;
                case DT_ARRAY:
                    if (!IsArrayType(argTypes[k]))
                        need = "an array";
                    break;
                case DT_COLOR:
                    if (argTypes[k] != DT_COLOR)
                        need = "a color";
                    break;
                case DT_VECTOR:
                    if (argTypes[k] != DT_VECTOR)
                        need = "a vector";
                    break;
                default:
                    break;
                }
                if (need) {
                    snprintf(errorText, sizeof errorText,
                             "Compiler Error 768: Illegal parameter datatype for function: The %d. "
                             "parameter must be %s.",
                             k + 1, need);
                    return 1;
                }
            }
            emit(e);
            stacks.Push(t->resultType, 0);
            continue;
        }
        if (e == OP_RANDOM_REAL) {
            // Takes nothing from the stack, so brackets or values already there belong to the
            // surrounding expression.
            const OperationType* t = FindOperationType(e, nullptr, 0);
            if (!t) {
                snprintf(errorText, sizeof errorText,
                         "Compiler Error 767: Operation \"%s\" with number type \"%s\" not supported",
                         OperationDisplayName(e), "()");
                return 1;
            }
            emit(e);
            stacks.Push(t->resultType, 0);
            continue;
        }
        if (IsFuncParameterCall(e)) {
            FormulaFuncParameter* p = findFuncParameterById(funcParameters.GetHead(), e - OPC_FUNC_PARAMETER);
            argCount = 0;
            // TakeGroup would also take a bare value, so it is called when a ")" is on top.
            // Without that test, a call written without arguments would swallow the operand before
            // it.
            if (workStack(1)->peek(0) == OPC_RPAREN && !stacks.TakeGroup(argTypes, argSymbols, &argCount))
                return missingOperands();
            int32_t type;
            // Two colors mark the parameter as a two-operand function. checkArrayFunctionUse and
            // checkReturntype read functionTable to know how many operands the call takes, so this
            // check has to run before them.
            if (argCount == 2 && argTypes[0] == DT_COLOR && argTypes[1] == DT_COLOR) {
                if (p)
                    p->functionTable = 1;
                type = DT_COLOR;
            } else if (argCount == 1 && (argTypes[0] == DT_COMPLEX || IsRealLike(argTypes[0]))) {
                // With one numeric argument the result has the argument's own type: complex gives
                // complex, int gives int.
                type = argTypes[0];
            } else if (input[i + 1] == OPC_VARIABLE && input[i + 3] == OP_EQUAL) {
                // The selected function's index, compared with a function
                // name.
                type = DT_INT;
            } else {
                snprintf(errorText, sizeof errorText,
                         "Compiler Error 765: Illegal function call: A function with the name \"%s\" has "
                         "not been declared.",
                         p ? p->name : "");
                return 1;
            }
            emit(e);
            stacks.Push(type, 0);
            continue;
        }
        if (IsUserFunctionCall(e)) {
            // The index in the stream supplies the name only; which overload is meant is decided
            // below from the argument types.
            FormulaFunction* named = functionByIndex(e - OPC_USER_FUNCTION);
            argCount = 0;
            if (workStack(1)->peek(0) == OPC_RPAREN && !stacks.TakeGroup(argTypes, argSymbols, &argCount))
                return missingOperands();
            char decorated[FUNCTION_DECORATED_NAME_SIZE + MAX_ARGUMENTS];
            int length = snprintf(decorated, FUNCTION_DECORATED_NAME_SIZE, "C%s@@", named ? named->name : "");
            // snprintf returns the length it wanted to write, so a cut name has to be clamped
            // before letters are appended. At most FUNCTION_DECORATED_NAME_SIZE - 1 characters
            // plus 64 letters and the terminator fill the buffer exactly.
            if (length >= FUNCTION_DECORATED_NAME_SIZE)
                length = FUNCTION_DECORATED_NAME_SIZE - 1;
            for (int k = 0; k < argCount; k++)
                decorated[length++] = DataTypeLetter(argTypes[k]);
            decorated[length] = 0;
            FormulaFunction* f = named ? findFunction(&functions, decorated) : nullptr;
            if (!f) {
                snprintf(errorText, sizeof errorText,
                         "Compiler Error 766: Invalid function call: Function %s has not been defined.",
                         named ? named->name : "");
                return 1;
            }
            // The index of the overload found may differ from the one in the input, so later walks
            // must read the output stream.
            emit(OPC_USER_FUNCTION + f->index);
            for (int k = 0; k < argCount; k++) {
                // Parameters are locals numbered from 1, so argument k = 0 belongs to
                // SYMBOL_ID_LOCAL | 1. An argument symbol of 0 is a computed value and has no
                // variable to update.
                const FormulaSymbol* formal =
                    findSymbolById(&f->locals, (int32_t)(SYMBOL_ID_LOCAL | (uint32_t)(k + 1)));
                if (!formal || !formal->byReference || !argSymbols[k])
                    continue;
                if (FormulaSymbol* argument = findVariable(argSymbols[k])) {
                    // The callee may write the variable, so anything narrower known about its
                    // current type no longer holds: it returns to the declared type and the call
                    // counts as a write.
                    argument->currentType = argument->dataType;
                    argument->writeCount++;
                }
            }
            // Records the callee with the calling function; outside a function there is nothing to
            // record it in.
            if (currentFunction)
                currentFunction->addCallSite(f);
            stacks.Push(f->resultType, 0);
            continue;
        }
        g_ErrorBox.Show("Error", "Internal Compiler Error: Unknown operand, memory corrupt, please inform author");
        snprintf(errorText, sizeof errorText,
                 "Internal Compiler Error: Unknown operand, memory corrupt, please inform author");
        return 1;
    }
    // The end word is written but not counted: a lone variable makes three words and an
    // outputCount of 2.
    emit(OPC_END);
    if (!room)
        return 1;
    *outputCount = written - 1;
    checkedType = DT_VOID;
    // Takes the topmost entry that is no marker, so brackets round the whole expression do not
    // hide its type. With no value left the type stays DT_VOID.
    for (int k = 0; k < workStack(1)->count(); k++) {
        int32_t t = workStack(1)->peek(k);
        if (!IsMarker(t)) {
            checkedType = t;
            break;
        }
    }
    // Tested last, so outputCount and checkedType are already set even when this returns 1.
    if (openAssignments != 0) {
        snprintf(errorText, sizeof errorText,
                 "Compiler Error 769: Assignments do not match: Number of \"=\" signs does not match the "
                 "number of assigned variables.");
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Operand count and the array function

int FormulaCompiler::checkArrayFunctionUse(const int32_t* input)
{
    // depth counts the values on an imagined stack. The result is the index of the end word for a
    // sound stream, -1 for a wrong operand count, and -2 for misuse of the array function, which
    // alone sets errorText.
    int depth = 0;
    FormulaSymbol* target = nullptr;
    for (int i = 0;; i += ElementWords(input[i])) {
        int32_t e = input[i];
        if (e == OPC_END)
            return depth == 1 ? i : -1;
        if (IsFuncParameterCall(e)) {
            FormulaFuncParameter* p = findFuncParameterById(funcParameters.GetHead(), e - OPC_FUNC_PARAMETER);
            // A two-operand call turns two values into one; with one operand the depth does not
            // change.
            if (p && p->functionTable == 1)
                depth -= 1;
        } else if (IsUserFunctionCall(e)) {
            FormulaFunction* f = functionByIndex(e - OPC_USER_FUNCTION);
            int n = ParameterLetters(f);
            // A void function leaves no value, so it has to be the last element and use up all
            // values. i + 1 is then the end word, the same kind of result as the normal exit.
            if (f && f->resultType == DT_VOID) {
                if (input[i + 1] != OPC_END)
                    return -1;
                depth -= n;
                if (depth == 0)
                    return i + 1;
            } else {
                // n arguments become one result: three arguments lower the depth by 2, none raise
                // it by 1.
                depth += 1 - n;
            }
        } else if (e == OP_ARRAY) {
            // The array function is valid solely as the whole right side of an assignment, so the
            // next element has to be OP_ASSIGN.
            if (input[i + 1] != OP_ASSIGN) {
                snprintf(errorText, sizeof errorText, "Result of array function cannot be used for calculations.");
                return -2;
            }
            // target is the variable of the latest plain store, which therefore has to come before
            // the array function in the stream.
            if (!target || target->dataType != DT_ARRAY) {
                snprintf(errorText, sizeof errorText,
                         "Result of array function must be assigned to a variable of type \"array\"");
                return -2;
            }
            // Two values must remain, the store's slot and the function's result. For a target
            // with 2 dimensions the store gives 1, two arguments make 3, and 3 + 1 - 2 = 2; a
            // third argument would give 3 and is refused.
            depth += 1 - Dimensions(target);
            if (depth != 2) {
                snprintf(errorText, sizeof errorText,
                         "Compiler Error 618: Dimension of array variable must match dimension of array "
                         "function.");
                return -2;
            }
            continue;
        } else if (e == OPC_ARRAY_READ || e == OPC_ARRAY_STORE) {
            // The indexes are replaced by one entry, the element read or the slot waiting for its
            // value.
            depth += 1 - Dimensions(findVariable(input[i + 1]));
        } else if (e == OPC_STORE) {
            target = findVariable(input[i + 1]);
            depth += 1;
        } else if (e == OPC_INDEX_MARK) {
            continue;
        } else if (e >= 256) {
            // Elements from 256 up that had no branch above, such as variables, each add one
            // value.
            depth += 1;
        } else {
            depth -= OperationStackEffect(e);
        }
        // An element always leaves at least one value here. A binary operation after a single
        // variable gives 1 - 1 = 0: it took an operand that was not there.
        if (depth < 1)
            return -1;
    }
}

// ---------------------------------------------------------------------------
// Assignments against the current types

int FormulaCompiler::checkReturntype(const int32_t* s, GrowBuffer* message)
{
    // Returns the type of the value left, or -1 with a text in message. The walk updates
    // currentType and readType of the symbols as it goes, so statements have to be passed in the
    // order they run, and running it twice is not neutral.
    IntStack* types = workStack(3);
    IntStack* targets = workStack(4);
    types->clear();
    targets->clear();
    int lastAssigned = DT_VOID;
    auto fail = [&](const char* text) {
        SetText(message, text);
        return -1;
    };
    auto popType = [&]() { return types->pop(); };

    for (int i = 0; s[i] != OPC_END; i += ElementWords(s[i])) {
        int32_t e = s[i];
        if (e == OPC_VARIABLE) {
            int32_t id = s[i + 1];
            // Ids from -1000 to -1 have no symbol to look up and count as real.
            if (id >= -1000 && id <= -1) {
                types->push(DT_REAL);
                continue;
            }
            FormulaSymbol* sym = findVariable(id);
            if (!sym)
                continue;
            // readType keeps the narrowest type the variable had at a read: seen once as real and
            // later as complex, it stays real.
            if (TypeWidth(sym->currentType) < TypeWidth(sym->readType))
                sym->readType = sym->currentType;
            // Arrays use the declared type; currentType does not describe them.
            if (IsArrayType(sym->dataType)) {
                types->push(sym->dataType);
                continue;
            }
            switch (sym->currentType) {
            case DT_COMPLEX:
            case DT_QUATERNION:
            case DT_VECTOR:
            case DT_REAL:
            case DT_COLOR:
                types->push(sym->currentType);
                break;
            case DT_INT:
            case DT_BOOL:
                // Bool is treated as int from here on, as it is for array elements below.
                types->push(DT_INT);
                break;
            default:
                break;
            }
            continue;
        }
        if (e == OP_ASSIGN) {
            // Peeked, not popped: the value stays as the result, so in a chained assignment the
            // next target is checked against the same type.
            int assigned = types->peek(0);
            int32_t id, kind;
            // Pairs are pushed as id, then element kind, so the kind comes off first. With two
            // stores open, the first OP_ASSIGN settles the later one.
            targets->pop2(&kind, &id);
            FormulaSymbol* sym = findVariable(id);
            if (!sym)
                continue;
            lastAssigned = assigned;
            int targetType = sym->dataType;
            if (kind == OPC_STORE) {
                // The current type widens up to the declared type and is not narrowed here. A
                // complex variable now real (1) becomes complex (2) when given a complex value; a
                // quaternion (3) exceeds its declared 2 and leaves it unchanged.
                if (TypeWidth(sym->currentType) < TypeWidth(assigned) &&
                    TypeWidth(sym->dataType) >= TypeWidth(assigned))
                    sym->currentType = assigned;
            } else {
                // An array element is checked against the element type, and no current type is
                // tracked for it.
                targetType = sym->precision;
            }
            // Color and vector values each need a target of the same kind. Other mixtures, such as
            // complex into real, raise no error here.
            if (targetType == DT_COLOR && assigned != DT_COLOR)
                return fail("You cannot assign a numerical value to a color variable");
            if (targetType != DT_COLOR && assigned == DT_COLOR)
                return fail("You cannot assign a color to a numerical variable");
            if (targetType == DT_VECTOR && assigned != DT_VECTOR)
                return fail("You cannot assign a non vector value to a vector variable");
            if (targetType != DT_VECTOR && assigned == DT_VECTOR)
                return fail("You cannot assign a vector to a non vector variable");
            continue;
        }
        if (e == OPC_ARRAY_STORE || e == OPC_STORE) {
            // The index values are used up by the store; dropping them now keeps the assigned
            // value on top when OP_ASSIGN comes.
            if (e == OPC_ARRAY_STORE)
                types->drop(Dimensions(findVariable(s[i + 1])));
            targets->push2(s[i + 1], e);
            continue;
        }
        if (e == OPC_ARRAY_READ) {
            FormulaSymbol* sym = findVariable(s[i + 1]);
            // The indexes come off before the element type goes on.
            types->drop(Dimensions(sym));
            int element = sym ? sym->precision : DT_REAL;
            switch (element) {
            case DT_INT:
            case DT_BOOL: element = DT_INT; break;
            case DT_COMPLEX:
            case DT_QUATERNION:
            case DT_COLOR:
            case DT_VECTOR: break;
            default: element = DT_REAL; break;
            }
            types->push(element);
            continue;
        }
        if (e == OPC_INDEX_MARK)
            continue;
        // Ends the walk: the result is the type of the last assignment completed before this
        // element, DT_VOID when there was none.
        if (e == OP_ARRAY)
            return lastAssigned;
        if (IsUnaryOperation(e)) {
            int lookup = e == OP_OLDZ && subKind == SK_QUATERNION ? OP_QUATERNION_OLDZ : e;
            const char* name;
            int32_t signature = SingleOperandType(popType(), &name);
            const OperationType* t = FindOperationType(lookup, &signature, 1);
            // Without a template the walk goes on with complex instead of failing; refusing
            // unsupported operand types is left to checkTypes.
            types->push(t ? t->resultType : DT_COMPLEX);
            continue;
        }
        if (InRange(e, 8, 12) || InRange(e, 32, 39) || e == 61) {
            // The right operand was pushed last, so it is popped first; the signature needs them
            // left to right.
            int right = popType();
            int left = popType();
            int32_t signature[2];
            char pair[64];
            typePairName(left, right, signature, pair, sizeof pair);
            const OperationType* t = FindOperationType(e, signature, 2);
            types->push(t ? t->resultType : DT_COMPLEX);
            continue;
        }
        // A drop of -1 means that the element is none of these functions. Zero is a real count,
        // used by OP_RANDOM_REAL, hence the test for >= 0 below.
        int drop = -1, result = DT_REAL;
        switch (e) {
        case 103: case 105: case 116: case 117: drop = 3; result = DT_COLOR; break;
        case 104: case 106: drop = 4; result = DT_COLOR; break;
        case 107: case 108: case 109: case 110: case 111: case 112: case 113:
        case 142: case 143: case 144: drop = 1; result = DT_REAL; break;
        case 138: drop = 2; result = DT_REAL; break;
        case 141: case 151: drop = 3; result = DT_VECTOR; break;
        case 145: drop = 2; result = DT_VECTOR; break;
        case 148: drop = 2; result = DT_COMPLEX; break;
        case 149: drop = 4; result = DT_QUATERNION; break;
        case 150: drop = 3; result = DT_REAL; break;
        case OP_RANDOM_REAL: {
            const OperationType* t = FindOperationType(e, nullptr, 0);
            drop = 0;
            result = t ? t->resultType : DT_REAL;
            break;
        }
        default:
            if (InRange(e, 118, 136)) {
                drop = 2;
                result = DT_COLOR;
            }
            break;
        }
        if (drop >= 0) {
            types->drop(drop);
            types->push(result);
            continue;
        }
        if (IsFuncParameterCall(e)) {
            FormulaFuncParameter* p = findFuncParameterById(funcParameters.GetHead(), e - OPC_FUNC_PARAMETER);
            // The call leaves the type of its first argument: with one operand that is the value
            // popped here, with two the second pop replaces it.
            int last = popType();
            if (p && p->functionTable == 1)
                last = popType();
            types->push(last);
            continue;
        }
        if (IsUserFunctionCall(e)) {
            FormulaFunction* f = functionByIndex(e - OPC_USER_FUNCTION);
            // The decorated name gives the argument count. An unknown function drops nothing and
            // leaves DT_VOID.
            types->drop(ParameterLetters(f));
            types->push(f ? f->resultType : DT_VOID);
            continue;
        }
        return fail("Internal Compiler Error: checkReturntype encountered an invalid element. Please inform the "
                    "author");
    }
    // Negative types are turned into DT_VOID because callers read -1 as failure.
    int result = types->isEmpty() ? DT_VOID : types->peek(0);
    return result < 0 ? DT_VOID : result;
}
