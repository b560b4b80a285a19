// Rule actions: what happens when the statement matcher accepts a rule. This
// file dispatches every action number and carries out those of the formula
// head (options), of declarations (variables, parameters, constants, shared
// variables, selectable function parameters, arrays) and of user-function
// heads, prototypes, definitions, formal parameters and locals.
//
// Declarations run again in every optimizer pass and cycle. In the first
// cycle of the compile the records are made; later cycles clear the existing
// records and fill them again, taking the facts learned so far from the
// copies saved after the previous cycle (savedSymbols, savedSignatures).
#include <stdio.h>
#include <string.h>

#include "foundation/Messages.h"
#include "compiler/FormulaCompiler.h"
#include "compiler/Predefined.h"
#include "compiler/Scanners.h"
#include "foundation/Buffers.h"
#include "compiler/EnumValues.h"
#include "foundation/Util.h"
#include "compiler/CodeEmit.h"

namespace {

// A symbol name: the text cut to the length of a list-node name.
void SymbolName(char* out, const char* text)
{
    // Since lookups and new records both use this cut, two long names that differ only past the
    // cut are one name to the duplicate checks. Message 020 then prints the shortened form.
    snprintf(out, ListNode::NODE_NAME_SIZE, "%s", text);
}

// Offset of the first character of the line holding position.
int LineStart(const char* text, int position)
{
    // Walks back until the character before p is a line feed, or to 0 on the first line. A
    // position that is itself on a line feed belongs to the line that this line feed ends.
    int p = position;
    while (p > 0 && text[p - 1] != '\n')
        --p;
    return p;
}

// Offset of the first character of the line before the one holding
// position (the line itself when it is the first).
int PrecedingLineStart(const char* text, int position)
{
    int p = LineStart(text, position);
    // p - 1 is the line feed that ends the line before, so starting there yields that line's
    // start. In "ab\ncd" with position 4, p is 3, the second call starts at 2 and the result is 0.
    return p > 0 ? LineStart(text, p - 1) : p;
}

bool IsVectorLike(int type) { return type == DT_COMPLEX || type == DT_QUATERNION || type == DT_VECTOR; }

// A row outside the table gives -1, which matches no action number, so executeRuleAction falls
// through to its default and the matcher simply goes on.
int ActionOf(int row) { return row >= 0 && row < PARSE_TABLE_ROWS ? g_ParseTable[row].action : -1; }

FormulaSymbol* FindGlobal(const FormulaCompiler& c, const char* name)
{
    return static_cast<FormulaSymbol*>(c.symbols.Find(name));
}

FormulaSymbol* FindSaved(const FormulaCompiler& c, const char* name)
{
    // Through the name index: every declaration of every later cycle looks
    // its twin up here.
    ListNode* n = c.savedSymbols.Find(name);
    // When the index misses, info names get a second search from the head of the list; other names
    // count as absent.
    if (!n && IsInfoName(name))
        n = findNodeByName(c.savedSymbols.GetHead(), name);
    return static_cast<FormulaSymbol*>(n);
}

FormulaSymbol* FindLocal(const FormulaFunction* f, const char* name)
{
    // The list holds formal parameters and locals together, so a hit may be either one.
    return f ? static_cast<FormulaSymbol*>(findNodeByName(f->locals.GetHead(), name)) : nullptr;
}

// The facts a later cycle takes over from the symbol of the same name saved
// after the previous cycle; with values also the value and the default.
void CarryOver(const FormulaCompiler& c, FormulaSymbol* s, bool withValues)
{
    // The lookup goes by the symbol's own name, so the name must be set before the call. A symbol
    // without a saved twin keeps what its declaration has just written. Callers therefore set
    // their defaults first and call this last, just before registerVariable.
    const FormulaSymbol* saved = FindSaved(c, s->name);
    if (!saved)
        return;
    s->variability = saved->variability;
    s->currentType = saved->currentType;
    s->assigned = saved->assigned;
    s->constant = saved->constant;
    s->constantSure = saved->constantSure;
    s->runtimeRead = saved->runtimeRead;
    s->arrayAssigned = saved->arrayAssigned;
    s->arrayConstant = saved->arrayConstant;
    s->arrayConstantSure = saved->arrayConstantSure;
    // The saved counts go into the previous* fields, not into readCount and writeCount, so this
    // cycle counts afresh. A symbol read three times in the saved cycle arrives here with
    // previousReads 3.
    s->previousReads = saved->readCount;
    s->previousWrites = saved->writeCount;
    // Array declarations pass false because value[0] of an array holds its number of dimensions,
    // which the declaration itself determines.
    if (withValues) {
        memcpy(s->value, saved->value, sizeof s->value);
        memcpy(s->defaultValue, saved->defaultValue, sizeof s->defaultValue);
    }
}

// The global to declare under name: a new record in the first cycle (also
// in a later one that does not find it), else the existing one cleared.
FormulaSymbol* ObtainGlobal(FormulaCompiler& c, const char* name, bool* isNew)
{
    // In the first cycle no lookup is made, so the caller must have ruled out a duplicate, or a
    // second record of the same name would arise. Callers choose dataOffset only when *isNew is
    // set. An existing record thus has to keep its name and its slot through clear(), and the
    // offset stays the same from cycle to cycle.
    FormulaSymbol* s = c.isFirstCycle() ? nullptr : FindGlobal(c, name);
    *isNew = s == nullptr;
    if (s) {
        s->clear();
    } else {
        s = new FormulaSymbol();
        s->SetName(name);
        // The record is not in the symbol list yet; the caller fills it in and passes it on to
        // registerVariable together with isNew.
        s->id = c.symbols.nextIds[0]++;
    }
    return s;
}

// A slot of size bytes above the data-block base, aligned as given.
int TakeSlotAtTop(FormulaCompiler& c, int size, int alignment)
{
    // The alignment works on a copy, and dataTop then moves past the whole slot, so any padding in
    // front of the slot is used up as well.
    int offset = c.dataTop;
    alignSlot(&offset, alignment);
    c.dataTop = offset + size;
    return offset;
}

void ReportError(FormulaCompiler& c, const char* text, int start, int end, const char* message)
{
    // This only reports. The caller has to return ACTION_FAILED itself and drop a pending function
    // head where there is one.
    c.report(text, start, end, message, true, MSG_ERROR);
}

// The number of dimensions of an array declaration (a constant): 616 and
// 617 as for every array. Returns false after reporting.
bool CheckDimensionCount(FormulaCompiler& c, const char* text, int start, int end)
{
    // Judges the constant the scanner read last. A count of 0 or a constant of another type gives
    // 616, 6 gives 617, and 5 still passes.
    if ((c.constantType != DT_REAL && c.constantType != DT_INT) || c.constantValue[0] < 1) {
        ReportError(c, text, start, end,
                    "Compiler error 616: Array dimension must be a positive integer value between 1 and 5.");
        return false;
    }
    if (c.constantValue[0] > 5) {
        ReportError(c, text, start, end,
                    "Compiler error 617: The maximum array dimension supported in Spiralix is 5.");
        return false;
    }
    return true;
}

// Element type and precision of an array whose element type was just read.
void SetElementType(const FormulaCompiler& c, FormulaSymbol* s)
{
    // An array symbol keeps its element type in precision, because dataType already says that it
    // is an array. Complex, quaternion and vector elements are held as PREC_DOUBLE even at
    // precisionLevel 3, where declPrecision would be PREC_EXTENDED.
    s->precision = c.declType;
    s->elementPrecision = IsVectorLike(c.declType) ? PREC_DOUBLE : c.declPrecision;
}

void DropPendingFunction(FormulaCompiler& c)
{
    // The compiler owns a head only while it is pending. Clearing the pointer makes a second call
    // harmless, and a head that was appended to the function list must have its pointer cleared
    // without this call, or the list would keep a deleted node.
    delete c.pendingFunction;
    c.pendingFunction = nullptr;
}

// ----- Formula head

int FormulaBodyOpens(FormulaCompiler& c)
{
    c.createPredefinedSymbols(c.initialDataTop == 0);
    // An insideMode of 0 means that the head of the formula named no mode. A coloring formula then
    // gets 3, the value that FormulaOption stores for BOTH.
    if (c.insideMode == 0 && c.kind == FK_COLORING)
        c.insideMode = 3;
    c.prepareDataBlock(1);
    return ACTION_NEXT_STATE;
}

bool WordIs(const char* text, int start, int end, const char* word)
{
    // end is the last character of the word, not the one after it. Comparing the lengths first
    // keeps a longer word that merely begins with the keyword from matching: with start 10 and end
    // 13 the length is 4, which fits BOTH but not INSIDE.
    int length = end - start + 1;
    return length == (int)strlen(word) && _strnicmp(text + start, word, (size_t)length) == 0;
}

int FormulaOption(FormulaCompiler& c, const char* text, int start, int end, int action)
{
    // QUATERNION is accepted under all three option actions, ATTRACTOR under 4 and 5 only. subKind
    // and subKindMask are set as a pair. A word that matches nothing leaves the settings as they
    // were and is not an error here.
    if (WordIs(text, start, end, "QUATERNION")) {
        c.subKind = SK_QUATERNION;
        c.subKindMask = SUBKIND_MASK_QUATERNION;
    } else if (action != 6 && WordIs(text, start, end, "ATTRACTOR")) {
        c.subKind = SK_ATTRACTOR;
        c.subKindMask = SUBKIND_MASK_ATTRACTOR;
    } else if (action == 4) {
        // The position in the table is the stored value less one: ORIGIN is entry 2 and gives
        // symmetry 3. Reordering the words would change the stored numbers.
        static const char* const symmetries[] = {"XAXIS", "YAXIS", "ORIGIN", "XYAXIS"};
        for (int i = 0; i < 4; ++i)
            if (WordIs(text, start, end, symmetries[i]))
                c.symmetry = i + 1;
    } else if (action == 5) {
        // Numbered like the symmetries, so OUTSIDE gives insideMode 2. FormulaBodyOpens relies on
        // BOTH being 3.
        static const char* const modes[] = {"INSIDE", "OUTSIDE", "BOTH"};
        for (int i = 0; i < 3; ++i)
            if (WordIs(text, start, end, modes[i]))
                c.insideMode = i + 1;
    }
    return ACTION_NEXT_STATE;
}

// ----- Arrays declared with "array " name "[" count "]" "of" type ";"

int DeclareArrayVariable(FormulaCompiler& c, const char* text, int start, int end)
{
    if (!CheckDimensionCount(c, text, c.identifierPosition, end))
        return ACTION_FAILED;
    char name[ListNode::NODE_NAME_SIZE];
    SymbolName(name, c.identifier);
    bool first = c.isFirstCycle();
    // Only the first cycle can tell a duplicate this way; in later cycles the name is found
    // because the same declaration created it.
    if (first && FindGlobal(c, name)) {
        char message[200];
        snprintf(message, sizeof message, "Compiler error 020: Variable %s has already been defined", name);
        ReportError(c, text, c.identifierPosition, end, message);
        return ACTION_FAILED;
    }
    // constantValue still holds the count between the brackets, which CheckDimensionCount has
    // already limited to 5.
    if (c.declParameter && c.constantValue[0] != 2.0) {
        ReportError(c, text, c.identifierPosition, end,
                    "Compiler error 097: Parameter arrays must have two dimensions");
        return ACTION_FAILED;
    }
    bool isNew;
    FormulaSymbol* s = ObtainGlobal(c, name, &isNew);
    if (isNew)
        s->dataOffset = TakeSlotAtTop(c, 16, 16);
    s->sourcePosition = start;
    s->assigned = FACT_YES;
    s->constant = FACT_NO;
    s->arrayAssigned = FACT_YES;
    s->arrayConstant = FACT_NO;
    s->variability = 1;
    s->symbolClass = c.declParameter ? SYM_PARAMETER : SYM_VARIABLE;
    s->dataType = c.declType;
    s->currentType = c.declType;
    s->nextType = c.declType;
    // -1 marks an array whose element type has not been read yet. Action 177 looks for this mark
    // in parseFunctionDatatype and fills in the type that follows "of".
    s->precision = -1;
    s->value[0] = c.constantValue[0];
    if (!first)
        CarryOver(c, s, false);
    c.registerVariable(s, isNew);
    // An empty identifier tells declareVariable that the name has already been dealt with, so the
    // end of the statement does not declare it a second time.
    c.identifier[0] = 0;
    return ACTION_NEXT_STATE;
}

// ----- User-function heads, prototypes, definitions, parameters, locals

bool HasDeclarationKeyword(const FormulaCompiler& c)
{
    // These flags stay set from their keyword until resetDeclarationState clears them, so a
    // keyword in front of the head is still visible here.
    return c.declFunction || c.declParameter || c.declConst || c.declShared;
}

// Actions 21 ("(" after a name) and 102 ("{" of a bailout or stop function).
int FunctionHead(FormulaCompiler& c, char* text, int start, int end, int action)
{
    c.parseDescriptionBlock(text);
    if (HasDeclarationKeyword(c)) {
        ReportError(c, text, LineStart(text, start), end,
                    "Compiler error 024: Invalid function definition: No 'parameter', 'const', "
                    "'shared' or 'function' keyword may precede the function definition.");
        return ACTION_FAILED;
    }
    // A head left over from a statement that failed to match.
    DropPendingFunction(c);
    FormulaFunction* f = new FormulaFunction();
    // From here the head belongs to the compiler. It ends either in c.functions, when it is new,
    // or in DropPendingFunction, when it repeats a known function or an error occurs.
    c.pendingFunction = f;
    f->resultType = c.declType;
    f->resultPrecision = c.declPrecision;
    char letter = DataTypeLetter(c.declType);

    if (action == 21) {
        // The decorated name starts with the letter of the result type, the name and "@@";
        // FormalParameter adds one letter for each parameter. The lookup by signature therefore
        // has to wait for the ";" or "{" that ends the head, and this action leaves the head
        // pending.
        snprintf(f->decoratedName, sizeof f->decoratedName, "%c%s@@", letter, c.identifier);
        f->SetName(c.identifier);
        return ACTION_NEXT_STATE;
    }

    // The bool function of an iteration formula: "stop" for attractors,
    // "bailout" otherwise, whichever keyword was written.
    const char* name = c.subKind == SK_ATTRACTOR ? "stop" : "bailout";
    snprintf(f->decoratedName, sizeof f->decoratedName, "%c%s@@", letter, name);
    f->SetName(name);
    f->stateWord = FUNCTION_DEFINED;
    // No parameters are read for this function, so its signature is complete and the search can be
    // made at once.
    FormulaFunction* existing = findSameFunction(f, &c.functions);
    if (existing && c.isFirstCycle()) {
        ReportError(c, text, PrecedingLineStart(text, start), end,
                    "Compiler Error 091: this function has already been defined.");
        DropPendingFunction(c);
        return ACTION_FAILED;
    }
    if (existing) {
        // A later cycle compiles the function again in its record of the
        // first cycle: its place, its index and the pointers of callers to
        // it stay valid.
        existing->reset();
        // Written after the reset so that they hold whatever the reset clears, and before the
        // drop, which deletes the head that f still points to. Only then may f be pointed at the
        // existing record.
        existing->stateWord = FUNCTION_DEFINED;
        existing->resultType = f->resultType;
        existing->resultPrecision = f->resultPrecision;
        DropPendingFunction(c);
        f = existing;
    } else {
        // Counted before the append, so indices start at 1.
        f->index = c.functions.Count() + 1;
        c.functions.Append(f);
    }
    c.currentFunction = f;
    // Is null when the previous cycle left no such signature, which is also the case DeclareLocal
    // tests for before it takes over facts.
    c.savedFunction = findSameFunction(f, &c.savedSignatures);
    c.pendingFunction = nullptr;
    return ACTION_NEXT_STATE;
}

// Actions 135 and 181: a formal parameter of the function head.
int FormalParameter(FormulaCompiler& c, const char* text, int start, int end)
{
    FormulaFunction* f = c.pendingFunction;
    // The name is recorded even when no head is pending, since other actions use identifier and
    // identifierPosition.
    copyTextRange(c.identifier, sizeof c.identifier, text, start, end);
    c.identifierPosition = start;
    if (!f)
        return ACTION_NEXT_STATE;
    char name[ListNode::NODE_NAME_SIZE];
    SymbolName(name, c.identifier);
    // One bad parameter discards the whole head, so the parameters that follow find no pending
    // function and are only noted.
    if (FindLocal(f, name)) {
        char message[200];
        snprintf(message, sizeof message, "Compiler error 020: Parameter %s has already been defined", name);
        ReportError(c, text, start, end, message);
        DropPendingFunction(c);
        return ACTION_FAILED;
    }
    // Needs room for the letter and for the closing zero. In a buffer of 10 with 8 characters
    // used, the letter goes to index 8 and the zero to index 9.
    size_t length = strlen(f->decoratedName);
    if (length + 1 < sizeof f->decoratedName) {
        f->decoratedName[length] = DataTypeLetter(c.declType);
        f->decoratedName[length + 1] = 0;
    }
    FormulaSymbol* s = new FormulaSymbol();
    s->SetName(name);
    s->sourcePosition = start;
    s->variability = 1;
    s->symbolClass = SYM_VARIABLE;
    s->dataType = c.declType;
    s->currentType = c.declType;
    s->nextType = c.declType;
    s->precision = c.declPrecision;
    s->byReference = c.declByReference;
    int alignment;
    int size = slotSizeAndAlign(c.declType, c.declPrecision, &alignment);
    // Formal parameters take their slots upward from frameTop, while locals go downward from
    // frameBottom. Every parameter is aligned to 8, whatever alignment slotSizeAndAlign returns.
    int offset = f->frameTop;
    alignSlot(&offset, 8);
    s->dataOffset = offset;
    f->frameTop = offset + size;
    // The call supplies the value, so the parameter counts as written once and not constant, even
    // if the body does not assign it.
    s->assigned = FACT_YES;
    s->constant = FACT_NO;
    s->writeCount = 1;
    s->previousWrites = 1;
    // A by-reference parameter also counts as read, because the caller can see what the body
    // stores in it.
    if (s->byReference) {
        s->readCount = 1;
        s->previousReads = 1;
    }
    // Local ids count per function and carry the SYMBOL_ID_LOCAL bits that set them apart from the
    // ids of globals. Two functions can use the same local id.
    s->id = (int32_t)(SYMBOL_ID_LOCAL | (uint32_t)f->nextLocalId++);
    f->locals.Append(s);
    return ACTION_NEXT_STATE;
}

// A definition that completes a prototype takes the definition's formal
// parameters: the body refers to them by the names written there.
void AdoptDefinitionParameters(FormulaFunction* existing, FormulaFunction* definition)
{
    // The prototype's parameters are deleted first, then the definition's nodes are moved over one
    // by one. Each is unlinked before it is appended, and the definition's list ends up empty, so
    // dropping the definition afterwards does not delete the nodes just moved.
    DeleteAllNodes(&existing->locals);
    while (ListNode* n = definition->locals.GetHead()) {
        definition->locals.Remove(n);
        existing->locals.Append(n);
    }
    // The frame room and the id counter must move with the parameters. Otherwise the locals of the
    // body would be numbered from the prototype's state and could share ids with the adopted
    // parameters.
    existing->frameTop = definition->frameTop;
    existing->nextLocalId = definition->nextLocalId;
    existing->textPositions[0] = definition->textPositions[0];
    existing->textPositions[1] = definition->textPositions[1];
}

// Action 138: ";" after a head, a prototype.
int FunctionPrototype(FormulaCompiler& c, const char* text, int start, int end)
{
    FormulaFunction* f = c.pendingFunction;
    if (!f)
        return ACTION_NEXT_STATE;
    f->stateWord = FUNCTION_DECLARED;
    if (c.generatedTextMode == 1)
        c.takeImportedFunctionSource(f);
    FormulaFunction* existing = findSameFunction(f, &c.functions);
    if (!c.isFirstCycle() && existing) {
        // A defined function is made clean by its definition; resetting it
        // here would throw away a body compiled earlier in this cycle.
        if (existing->stateWord != FUNCTION_DEFINED)
            existing->reset();
        DropPendingFunction(c);
        return ACTION_NEXT_STATE;
    }
    // A new prototype passes into the function list, which is why the pointer is cleared here and
    // the head is not dropped.
    if (!existing) {
        f->index = c.functions.Count() + 1;
        c.functions.Append(f);
        c.pendingFunction = nullptr;
        return ACTION_NEXT_STATE;
    }
    // Only the first cycle reaches this point with a known function. A repeated prototype gets the
    // warning; a prototype after the definition is dropped silently. Both let the compile go on.
    if (existing->stateWord == FUNCTION_DECLARED) {
        c.report(text, LineStart(text, start), end,
                 "Compiler warning 089: A function with the same signature has already been declared.\n"
                 "Statement will be ignored.",
                 false, MSG_WARNING);
    }
    DropPendingFunction(c);
    return ACTION_NEXT_STATE;
}

// Action 139: "{" after a head, a definition.
int FunctionDefinition(FormulaCompiler& c, const char* text, int start, int end)
{
    FormulaFunction* f = c.pendingFunction;
    if (!f)
        return ACTION_NEXT_STATE;
    f->stateWord = FUNCTION_DEFINED;
    // typePosition was noted by action 15 where the statement's type began. With textPositions[1]
    // from action 137 it marks places in the source text of the function.
    f->textPositions[0] = c.typePosition;
    FormulaFunction* existing = findSameFunction(f, &c.functions);
    // Four cases follow: a later cycle reuses the record, an unknown signature is appended, a
    // second definition is error 090, and a definition after its prototype completes that
    // prototype's record. Apart from the error, each ends with currentFunction set to a record in
    // c.functions.
    if (!c.isFirstCycle() && existing) {
        existing->reset();
        existing->frameTop = f->frameTop;  // the reset forgot the formal parameters' room
        c.currentFunction = existing;
        DropPendingFunction(c);
    } else if (!existing) {
        f->index = c.functions.Count() + 1;
        c.functions.Append(f);
        c.currentFunction = f;
        c.pendingFunction = nullptr;
    } else if (existing->stateWord == FUNCTION_DEFINED) {
        ReportError(c, text, PrecedingLineStart(text, start), end,
                    "Compiler Error 090: A function with the same signature has already been defined.");
        DropPendingFunction(c);
        return ACTION_FAILED;
    } else {
        existing->stateWord = FUNCTION_DEFINED;
        AdoptDefinitionParameters(existing, f);
        c.currentFunction = existing;
        DropPendingFunction(c);
    }
    // Searched with currentFunction and not with f, because f has been deleted in the cases that
    // dropped the head.
    c.savedFunction = findSameFunction(c.currentFunction, &c.savedSignatures);
    c.pendingFunction = nullptr;
    return ACTION_NEXT_STATE;
}

// Action 142: the name of a local variable of the current function.
int DeclareLocal(FormulaCompiler& c, const char* text, int start, int end)
{
    copyTextRange(c.identifier, sizeof c.identifier, text, start, end);
    c.identifierPosition = start;
    FormulaFunction* f = c.currentFunction;
    if (!f)
        return ACTION_NEXT_STATE;
    char name[ListNode::NODE_NAME_SIZE];
    SymbolName(name, c.identifier);
    bool first = c.isFirstCycle();
    FormulaSymbol* s = FindLocal(f, name);
    // Formal parameters are in the same list, so a local that repeats a parameter's name is also
    // refused here.
    if (s && first) {
        char message[200];
        snprintf(message, sizeof message, "Compiler error 020: Local variable %s has already been defined",
                 name);
        ReportError(c, text, start, end, message);
        return ACTION_FAILED;
    }
    bool isNew = s == nullptr;
    if (s) {
        s->clear();
    } else {
        s = new FormulaSymbol();
        s->SetName(name);
        s->id = (int32_t)(SYMBOL_ID_LOCAL | (uint32_t)f->nextLocalId++);
    }
    s->sourcePosition = start;
    s->variability = 1;
    s->symbolClass = SYM_VARIABLE;
    s->dataType = c.declType;
    s->precision = c.declPrecision;
    int alignment;
    int size = slotSizeAndAlign(c.declType, c.declPrecision, &alignment);
    // The size is subtracted before aligning, as the slot's offset is its lowest byte. Unlike a
    // global's slot, this one is taken again in every cycle, not just when the record is new.
    f->frameBottom -= size;
    alignSlot(&f->frameBottom, alignment);
    s->dataOffset = f->frameBottom;
    s->currentType = FormulaCompiler::initialCurrentType(c.declType);
    s->nextType = -1;
    if (isNew)
        f->locals.Append(s);
    if (!first && c.savedFunction) {
        // The saved signature keeps its copies of the locals in its second
        // list.
        const FormulaSymbol* saved = static_cast<const FormulaSymbol*>(
            findNodeByName(c.savedFunction->parameters.GetHead(), name));
        // The second list is tried first, and the signature's own locals list serves as the
        // fallback.
        if (!saved)
            saved = FindLocal(c.savedFunction, name);
        if (saved) {
            memcpy(s->value, saved->value, sizeof s->value);
            s->variability = saved->variability;
            s->currentType = saved->currentType;
            s->runtimeRead = saved->runtimeRead;
            s->assigned = saved->assigned;
            s->constant = saved->constant;
            s->previousReads = saved->readCount;
            s->previousWrites = saved->writeCount;
        }
    }
    c.identifier[0] = 0;
    return ACTION_NEXT_STATE;
}

bool IsControlAction(int action)
{
    // Numbers listed here go to compileControlAction before the switch in executeRuleAction is
    // reached, so a case added there for one of them would have no effect.
    switch (action) {
    case 28: case 29: case 32: case 33: case 34: case 35: case 36: case 37:
    case 39: case 49: case 70: case 91: case 106: case 141:
        return true;
    default:
        return false;
    }
}

bool IsStatementExpressionAction(int action)
{
    // These go to compileStatementExpression, also ahead of the switch. The number of an action
    // must be in at most one of the two lists, as the control list is tested first.
    switch (action) {
    case 40: case 43: case 53: case 56: case 58: case 59: case 73: case 86: case 104: case 152:
        return true;
    default:
        return false;
    }
}

}  // namespace

void FormulaCompiler::resetDeclarationState()
{
    declParameter = 0;
    declFunction = 0;
    declConst = 0;
    declShared = 0;
    // Until a type word is read, a declaration is complex, with the same precision that the word
    // "complex" would select. declByReference is not touched here; parseFunctionDatatype clears
    // it.
    declType = DT_COMPLEX;
    declPrecision = precisionLevel == 3 ? PREC_EXTENDED : PREC_DOUBLE;
    arraySymbol = nullptr;
}

int FormulaCompiler::initialCurrentType(int type)
{
    // Numeric and bool variables start with the assumption that they hold a real, whatever type
    // was declared. A declared complex thus has currentType DT_REAL in the first cycle, and later
    // cycles replace that with the type saved for the symbol. Other types start as themselves.
    switch (type) {
    case DT_COMPLEX:
    case DT_REAL:
    case DT_INT:
    case DT_BOOL:
    case DT_QUATERNION:
        return DT_REAL;
    default:
        return type;
    }
}

int FormulaCompiler::executeRuleAction(char* text, int start, int end, int row)
{
    // Made on the first rule action and kept for those that follow.
    if (!messageText)
        messageText = new GrowBuffer(1000);
    int action = ActionOf(row);

    if (IsControlAction(action))
        return compileControlAction(text, start, end, row);
    if (IsStatementExpressionAction(action))
        return compileStatementExpression(text, start, end, row);

    switch (action) {
    // Formula head.
    case 3:
        return FormulaBodyOpens(*this);
    case 4:
    case 5:
    case 6:
        return FormulaOption(*this, text, start, end, action);

    // Declaration keywords.
    case 10: declParameter = 1; return ACTION_NEXT_STATE;
    // The flag stays on for each name in a list such as "a, b"; only the action that ends the
    // declaration takes it back.
    case 13: declConst = 1; return ACTION_NEXT_STATE;
    case 270: declShared = 1; return ACTION_NEXT_STATE;
    case 280: declFunction = 1; return ACTION_NEXT_STATE;

    // Types.
    case 15:
        typePosition = start;
        return parseFunctionDatatype(text, start, end, row);
    case 131:
    case 132:
    case 140:
    case 177:
    case 186:
        return parseFunctionDatatype(text, start, end, row);

    // Arrays declared with "array ".
    case 16:
        // A selectable function chooses from complex math functions or color merge modes, so an
        // array cannot be its type.
        if (declFunction) {
            ReportError(*this, text, start, end,
                        "Compiler error 817: Datatype for function must be complex or color.");
            return ACTION_FAILED;
        }
        declType = DT_ARRAY;
        return ACTION_NEXT_STATE;
    case 172:
        return DeclareArrayVariable(*this, text, start, end);
    case 178:
        resetDeclarationState();
        return ACTION_NEXT_STATE;

    // Names, variables and bracketed arrays.
    case 20:
    case 170:
    case 135:
    case 181:
        // Actions 20 and 170 only note the name, while 135 and 181 add a formal parameter to the
        // pending head.
        return declareParameter(text, start, end, row);
    case 22:
        return declareVariable(text, start, end, row);
    case 23: {
        int result = declareVariable(text, start, end, row);
        // Action 22 keeps the type and keywords for the next name in the list; 23 ends the
        // declaration and clears them, but leaves them alone after an error.
        if (result != ACTION_FAILED)
            resetDeclarationState();
        return result;
    }
    case 190:
        return declareArray(text, start, end, row);
    case 192:
        return declareArrayDimension(text, start, end, row);
    case 194:
        return declareParameterArray(text, start, end, row);

    // Function heads and formal parameters.
    case 21:
    case 102:
        return FunctionHead(*this, text, start, end, action);
    case 133:
        // Has to come after the type word, since parseFunctionDatatype sets this flag to 0.
        declByReference = 1;
        return ACTION_NEXT_STATE;
    case 180:
        // Array parameters go by reference. FormalParameter copies the flag into the symbol, so
        // the element type read afterwards by action 186 can clear the flag without changing the
        // parameter.
        declType = DT_ARRAY;
        declByReference = 1;
        return ACTION_NEXT_STATE;
    case 183: {
        if (!CheckDimensionCount(*this, text, identifierPosition, end)) {
            DropPendingFunction(*this);
            return ACTION_FAILED;
        }
        // The dimension count belongs to the parameter appended last, which is the tail of the
        // list. Its value[0] holds the count, as for array variables.
        FormulaSymbol* last = pendingFunction
                                  ? static_cast<FormulaSymbol*>(pendingFunction->locals.GetTail())
                                  : nullptr;
        if (last)
            last->value[0] = constantValue[0];
        return ACTION_NEXT_STATE;
    }
    case 137:
        if (pendingFunction)
            pendingFunction->textPositions[1] = start;
        return ACTION_NEXT_STATE;
    case 138:
        return FunctionPrototype(*this, text, start, end);
    case 139:
        return FunctionDefinition(*this, text, start, end);
    case 142:
        return DeclareLocal(*this, text, start, end);

    // Description block.
    case 113:
        return checkIdentifier(text, start, end, row);
    case 115:
    case 119:
        return assignProperty(text, start, end, row);
    case 117:
        return assignThisProperty(text, start, end, row);
    case 120:
        return assignPropertyExpression(text, start, end, row);
    case 123:
        return declareSeparator(text, start, end, row);

    // Import statements.
    case 160:
    case 162:
    case 164:
    case 165:
        return importStatement(text, start, end, row);

    default:
        // Reached by rules that need no work of their own, and by a row outside the table.
        return ACTION_NEXT_STATE;
    }
}

int FormulaCompiler::parseFunctionDatatype(const char* text, int start, int end, int row)
{
    struct TypeKeyword {
        const char* word;
        int type;
        int precision[4];  // by precisionLevel 0..3
    };
    // The first word that the text starts with wins. The last column is for precisionLevel 3:
    // "float" gives PREC_FLOAT at levels 0 and 1, PREC_DOUBLE at 2 and PREC_EXTENDED at 3, while
    // "real" is extended at each level. Types with -1 have no precision to choose.
    static const TypeKeyword keywords[] = {
        {"complex", DT_COMPLEX, {PREC_DOUBLE, PREC_DOUBLE, PREC_DOUBLE, PREC_EXTENDED}},
        {"quaternion", DT_QUATERNION, {PREC_DOUBLE, PREC_DOUBLE, PREC_DOUBLE, PREC_EXTENDED}},
        {"vector", DT_VECTOR, {PREC_DOUBLE, PREC_DOUBLE, PREC_DOUBLE, PREC_EXTENDED}},
        {"double", DT_REAL, {PREC_DOUBLE, PREC_DOUBLE, PREC_DOUBLE, PREC_EXTENDED}},
        {"float", DT_REAL, {PREC_FLOAT, PREC_FLOAT, PREC_DOUBLE, PREC_EXTENDED}},
        {"real", DT_REAL, {PREC_EXTENDED, PREC_EXTENDED, PREC_EXTENDED, PREC_EXTENDED}},
        {"int", DT_INT, {-1, -1, -1, -1}},
        {"bool", DT_BOOL, {-1, -1, -1, -1}},
        {"void", DT_VOID, {-1, -1, -1, -1}},
        {"color", DT_COLOR, {-1, -1, -1, -1}},
    };
    const TypeKeyword* keyword = nullptr;
    for (const TypeKeyword& k : keywords) {
        if (StartsWith(text + start, k.word)) {
            keyword = &k;
            break;
        }
    }
    if (!keyword)
        return ACTION_NEXT_STATE;

    // Tested before any declaration state changes, so a refused type leaves declType and
    // declPrecision as they were.
    if (declFunction && keyword->type != DT_COMPLEX && keyword->type != DT_COLOR) {
        ReportError(*this, text, start, end,
                    "Compiler error 819: Function datatype must be either complex or color");
        return ACTION_FAILED;
    }
    // Keeps the index within the four columns: -1 becomes 0 and 7 becomes 3.
    int level = precisionLevel < 0 ? 0 : precisionLevel > 3 ? 3 : precisionLevel;
    declType = keyword->type;
    declPrecision = keyword->precision[level];
    declByReference = 0;

    int action = ActionOf(row);
    if (action == 177) {
        // All arrays still marked -1 get the type just read; arrays of earlier declarations have
        // lost the mark and are passed over.
        for (ListNode* n = symbols.GetHead(); n; n = n->next) {
            FormulaSymbol* s = static_cast<FormulaSymbol*>(n);
            if (s->dataType == DT_ARRAY && s->precision == -1)
                SetElementType(*this, s);
        }
    } else if (action == 186 && pendingFunction) {
        FormulaSymbol* last = static_cast<FormulaSymbol*>(pendingFunction->locals.GetTail());
        if (last)
            SetElementType(*this, last);
    }
    return ACTION_NEXT_STATE;
}

int FormulaCompiler::declareParameter(const char* text, int start, int end, int row)
{
    // A plain name is only noted here, because what follows decides what it is: "(" makes it a
    // function head, a bracket an array, and "," or ";" a variable.
    int action = ActionOf(row);
    if (action == 135 || action == 181)
        return FormalParameter(*this, text, start, end);
    copyTextRange(identifier, sizeof identifier, text, start, end);
    identifierPosition = start;
    return ACTION_NEXT_STATE;
}

int FormulaCompiler::declareVariable(const char* text, int start, int end, int row)
{
    bool first = isFirstCycle();
    if (identifier[0] == 0) {
        // The "," or ";" after a bracketed array, which declareArray has
        // declared. The names that follow in the same declaration are plain
        // variables of the element type again.
        if (declType == DT_PREDEFINED_ARRAY && arraySymbol) {
            // declareArray replaced declType with the array type and kept the element type in the
            // symbol. In "int a[3], b;" the comma brings back DT_INT, so b becomes an int.
            declType = arraySymbol->precision;
            declPrecision = arraySymbol->elementPrecision;
        }
        return ACTION_NEXT_STATE;
    }
    char name[ListNode::NODE_NAME_SIZE];
    SymbolName(name, identifier);
    char hidden[ListNode::NODE_NAME_SIZE];
    snprintf(hidden, sizeof hidden, "__%s", identifier);
    // Both spellings are tested because a selectable function f is stored as "__f". A variable f
    // declared after it would not be found under its plain name, nor would a function f declared
    // after a variable f be found under the hidden one.
    if (first && (FindGlobal(*this, name) || FindGlobal(*this, hidden))) {
        char message[200];
        snprintf(message, sizeof message, "Compiler error 020: Variable %s has already been defined", name);
        ReportError(*this, text, identifierPosition, end, message);
        return ACTION_FAILED;
    }

    if (declFunction) {
        // A selectable function parameter: the hidden int "__name" holds the
        // index of the chosen function.
        bool isNew;
        FormulaSymbol* s = ObtainGlobal(*this, hidden, &isNew);
        if (isNew)
            s->dataOffset = TakeSlotAtTop(*this, 4, 4);
        // Set in every cycle: clearing the symbol for a later cycle drops
        // the enumerators, and the compiled symbols must keep them.
        SetEnumValues(s, declType == DT_COLOR ? g_MergeModeChoices : g_MathFunctionChoices);
        if (inputFuncParameters) {
            // The caller's list uses the name as written in the formula, without the "__" prefix.
            // If the list has no such name, value[0] is left alone.
            FormulaFuncParameter* given = static_cast<FormulaFuncParameter*>(
                findNodeByName(inputFuncParameters->GetHead(), identifier));
            if (given)
                s->value[0] = given->selected;
        }
        s->sourcePosition = start;
        // The choice is settled before the formula runs, so the symbol counts as constant and not
        // assigned.
        s->variability = 0;
        s->shared = 0;
        s->dataType = DT_INT;
        s->precision = DT_ENUM;
        s->symbolClass = SYM_VARIABLE;
        s->currentType = DT_INT;
        s->nextType = DT_INT;
        s->assigned = FACT_NO;
        s->constant = FACT_YES;
        if (!first)
            CarryOver(*this, s, true);
        registerVariable(s, isNew);
    } else if (declType != DT_PREDEFINED_ARRAY) {
        // A variable of a formula compiled earlier for the same calculation
        // may share its slot.
        FormulaSymbol* linked = nullptr;
        // Sharing needs the same name, type and precision, and a shared mark on at least one side.
        // With any difference the variable gets a slot of its own.
        if (sharedVariables) {
            FormulaSymbol* other = static_cast<FormulaSymbol*>(findNodeByName(sharedVariables->GetHead(), name));
            if (other && other->dataType == declType && other->precision == declPrecision &&
                (declShared || other->shared))
                linked = other;
        }
        bool isNew;
        FormulaSymbol* s = ObtainGlobal(*this, name, &isNew);
        if (isNew) {
            if (linked) {
                // Both formulas then read and write the same bytes, and dataTop does not move.
                s->dataOffset = linked->dataOffset;
            } else {
                int alignment;
                int size = slotSizeAndAlign(declType, declPrecision, &alignment);
                s->dataOffset = TakeSlotAtTop(*this, size, alignment);
            }
        }
        s->sourcePosition = start;
        s->variability = declConst ? 0 : 1;
        // Counted as read and written once even if this text does not touch it, because another
        // formula may use the slot. The variability of 1 overrides the 0 that a const keyword has
        // just set.
        if (declShared) {
            s->shared = 1;
            s->readCount = 1;
            s->writeCount = 1;
            s->variability = 1;
        } else {
            s->shared = 0;
        }
        s->dataType = declType;
        s->precision = declPrecision;
        if (declParameter) {
            s->symbolClass = SYM_PARAMETER;
            s->currentType = declType;
            s->nextType = declType;
            // A linked parameter may be changed through the other formula, so its value must not
            // be folded, even when parametersConstant is set.
            if (linked) {
                s->assigned = FACT_YES;
                s->constant = FACT_NO;
                s->variability = 1;
            } else if (parametersConstant) {
                // The optimizer may fold the parameter's value into the code.
                s->assigned = FACT_NO;
                s->constant = FACT_YES;
            } else {
                s->assigned = FACT_YES;
                s->constant = FACT_NO;
                s->variability = 1;
            }
        } else {
            s->symbolClass = SYM_VARIABLE;
            s->currentType = initialCurrentType(declType);
            s->nextType = -1;
            if (linked) {
                s->assigned = FACT_YES;
                s->constant = FACT_NO;
                s->variability = 1;
            }
        }
        // Comes after all the defaults above, which would otherwise overwrite the saved facts, and
        // before registerVariable, so that the symbol is registered with its carried value.
        if (!first)
            CarryOver(*this, s, true);
        registerVariable(s, isNew);
    }
    identifier[0] = 0;
    return ACTION_NEXT_STATE;
}

int FormulaCompiler::declareArray(const char* text, int start, int end, int row)
{
    char name[ListNode::NODE_NAME_SIZE];
    SymbolName(name, identifier);
    bool first = isFirstCycle();
    if (first && FindGlobal(*this, name)) {
        char message[200];
        snprintf(message, sizeof message, "Compiler error 020: Variable %s has already been defined", name);
        ReportError(*this, text, identifierPosition, end, message);
        return ACTION_FAILED;
    }
    bool isNew;
    FormulaSymbol* s = ObtainGlobal(*this, name, &isNew);
    if (isNew) {
        s->dataOffset = dataTop;  // the address of the array's block
        dataTop += 4;
    }
    s->sourcePosition = start;
    s->symbolClass = declParameter ? SYM_PARAMETER : SYM_VARIABLE;
    s->dataType = DT_PREDEFINED_ARRAY;
    // Both lines must run before declType is replaced below, as this is where the element type is
    // kept for declareVariable to restore.
    s->precision = declType;
    s->elementPrecision = declPrecision;
    s->currentType = DT_PREDEFINED_ARRAY;
    s->nextType = DT_PREDEFINED_ARRAY;
    s->value[0] = 0;  // the dimensions are counted as they are read
    declType = DT_PREDEFINED_ARRAY;
    if (!first) {
        // The values are left out so that value[0] stays 0 and the dimensions are counted again
        // from the start; the default is copied separately.
        CarryOver(*this, s, false);
        if (const FormulaSymbol* saved = FindSaved(*this, name))
            memcpy(s->defaultValue, saved->defaultValue, sizeof s->defaultValue);
    }
    // declareArrayDimension and declareParameterArray, which run for the brackets that follow,
    // find the array through this pointer.
    arraySymbol = s;
    registerVariable(s, isNew);
    identifier[0] = 0;
    return ACTION_NEXT_STATE;
}

int FormulaCompiler::declareArrayDimension(char* text, int start, int end, int row)
{
    // The statement compiler records the expression and evaluates a size
    // given as one (evaluatedDimension); the dimensions are counted here.
    int result = compileStatementExpression(text, start, end, row);
    FormulaSymbol* s = arraySymbol;
    if (!s || result == ACTION_FAILED)
        return result;
    // The number of dimensions read so far is also the index of this one. For "[4, 5]" the calls
    // see 0 and 1 and leave value[0] at 2. The limit is tested before dimensions[] is written.
    int count = (int)s->value[0];
    if (count >= SYMBOL_MAX_DIMENSIONS) {
        ReportError(*this, text, start, end,
                    "Compiler error 617: The maximum array dimension supported in Spiralix is 5.");
        return ACTION_FAILED;
    }
    // Blanks before the bracket or comma are dropped, or the test that the constant fills the
    // whole range would fail for "10 ".
    int last = end;
    while (last >= start && isBlank(text[last]))
        --last;
    int size = 0;
    int cs, ce, next;
    double v[4];
    // next counts from text + start, so start + next - 1 is the constant's last character. For
    // "10" at start 5 that is 6, equal to last, and the literal is used. In "10+2" the constant
    // ends too early and the evaluated size is taken. The upper bound keeps the cast to int in
    // range.
    int type = scanConstant(text + start, &cs, &ce, &next, v, true);
    if ((type == DT_INT || type == DT_REAL) && start + next - 1 == last && v[0] >= 0 && v[0] < 2147483647.0)
        size = (int)v[0];
    else if (evaluatedDimension >= 0)
        size = evaluatedDimension;   // an expression, computed by the statement compiler
    // Stays 0 when the size is neither a plain constant nor an expression that could be evaluated.
    s->dimensions[count] = size;
    s->value[0] = count + 1;
    return result;
}

int FormulaCompiler::declareParameterArray(const char* text, int start, int end, int row)
{
    FormulaSymbol* s = arraySymbol;
    if (!s)
        return ACTION_NEXT_STATE;
    // Can only be tested once the whole bracket has been read, when value[0] holds the final
    // count.
    if (s->symbolClass == SYM_PARAMETER && s->value[0] != 2.0) {
        ReportError(*this, text, identifierPosition, end,
                    "Compiler error 097: Parameter arrays must have two dimensions");
        return ACTION_FAILED;
    }
    int dimensions = (int)s->value[0];
    if (dimensions > SYMBOL_MAX_DIMENSIONS)
        dimensions = SYMBOL_MAX_DIMENSIONS;
    // A 64-bit product, checked after each factor, so the loop stops at the first one that passes
    // the limit and huge dimensions are not multiplied further. Sizes 10 and 20 give 10, then 200.
    int64_t count = 1;
    for (int d = 0; d < dimensions; ++d) {
        count *= s->dimensions[d];
        if (count > ARRAY_MAX_ELEMENT_RECORDS || count < 0)
            break;
    }
    // Parameter arrays and arrays above the limit get no element records. They are still declared;
    // facts are just not kept for their single elements.
    if (count >= 0 && count <= ARRAY_MAX_ELEMENT_RECORDS && s->symbolClass != SYM_PARAMETER &&
        s->makeElements((int)count)) {
        for (int i = 0; i < s->elementCount; ++i) {
            ArrayElementRecord& e = s->elements[i];
            e.assigned = e.constant = e.constantSure = e.runtimeRead = FACT_UNKNOWN;
        }
        // Saved element facts are used only when the element count is unchanged, since otherwise
        // an index could stand for a different element or lie outside the saved records.
        const FormulaSymbol* saved = isFirstCycle() ? nullptr : FindSaved(*this, s->name);
        if (saved && saved->elementCount == s->elementCount && saved->elements) {
            for (int i = 0; i < s->elementCount; ++i) {
                ArrayElementRecord& e = s->elements[i];
                const ArrayElementRecord& o = saved->elements[i];
                e.assigned = o.assigned;
                e.constant = o.constant;
                e.constantSure = o.constantSure;
                e.runtimeRead = o.runtimeRead;
                memcpy(e.value, o.value, sizeof e.value);
                // Entries 0 and 1 of the saved record move to 2 and 3 here, much as CarryOver
                // moves saved counts into the previous* fields. Entries 0 and 1 of the new record
                // are not filled from the saved one.
                e.reserved[2] = o.reserved[0];
                e.reserved[3] = o.reserved[1];
            }
        }
    }
    return ACTION_NEXT_STATE;
}
