// The compiler object, its holder and the compile driver: the passes and
// cycles of a compile, the statement loop over the parse table and the
// checks of the functions a formula kind requires.
#include "compiler/FormulaCompiler.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <vector>

#include "foundation/FailureReport.h"
#include "foundation/Messages.h"
#include "compiler/CompileHost.h"
#include "foundation/Buffers.h"
#include "foundation/Guard.h"
#include "compiler/CodeEmit.h"

// The working state of a compile lives in the object's members, so one FormulaCompiler runs one
// compile at a time.
FormulaCompiler g_FormulaCompiler;

namespace {

// The copy comes from malloc, so its owner releases it with free(), as FormulaHolder does. Null
// comes back for a null text and for a failed allocation alike. The text "abc" takes 4 bytes, its
// closing 0 included.
char* CopyString(const char* text)
{
    if (!text)
        return nullptr;
    size_t size = strlen(text) + 1;
    char* copy = static_cast<char*>(malloc(size));
    if (copy)
        memcpy(copy, text, size);
    return copy;
}

// Expects an array of ten entries, each null or from malloc. Nulling the entries lets doCompile()
// call this at the start of every compile and the destructor call it again.
void FreeHelpTexts(char** texts)
{
    for (int i = 0; i < 10; i++) {
        free(texts[i]);
        texts[i] = nullptr;
    }
}

// Settles four facts of a copied symbol (or array, or array element) for
// the next optimizer cycle.
void SettleFacts(int32_t* assigned, int32_t* constant, int32_t* constantSure, int32_t* runtimeRead)
{
    // Evidence against constancy wins: either fact alone sets the pair to assigned and not
    // constant. Otherwise any doubt makes both unknown, and here runtimeRead keeps its value. With
    // assigned FACT_NO, constant FACT_YES and constantSure not FACT_NO, the last branch settles on
    // constant. In each case constantSure starts the next cycle unknown.
    if (*constant == FACT_NO || *assigned == FACT_YES) {
        *assigned = FACT_YES;
        *constant = FACT_NO;
        *runtimeRead = FACT_UNKNOWN;
    } else if (*assigned != FACT_NO || *constantSure == FACT_NO) {
        *assigned = FACT_UNKNOWN;
        *constant = FACT_UNKNOWN;
    } else {
        *assigned = FACT_NO;
        *constant = FACT_YES;
        *runtimeRead = FACT_UNKNOWN;
    }
    *constantSure = FACT_UNKNOWN;
}

// An array keeps its facts in fields of its own, but shares runtimeRead with the plain case. The
// element records are settled one by one besides the array as a whole, so one element can stay
// constant while another is assigned.
void SettleSymbolFacts(FormulaSymbol* s)
{
    if (s->dataType == DT_ARRAY || s->dataType == DT_PREDEFINED_ARRAY)
        SettleFacts(&s->arrayAssigned, &s->arrayConstant, &s->arrayConstantSure, &s->runtimeRead);
    else
        SettleFacts(&s->assigned, &s->constant, &s->constantSure, &s->runtimeRead);
    for (int i = 0; i < s->elementCount; i++) {
        ArrayElementRecord& e = s->elements[i];
        SettleFacts(&e.assigned, &e.constant, &e.constantSure, &e.runtimeRead);
    }
}

// A name in a list: through its name index where that finds it, else by
// walking (names beginning "INFO:" are never in a name index).
FormulaSymbol* FindByNameAnyway(const NodeList* list, const char* name)
{
    ListNode* n = list->Find(name);
    // The walk is kept for "INFO:" names; any other name that Find() misses counts as absent.
    if (!n && IsInfoName(name))
        n = findNodeByName(list->GetHead(), name);
    return static_cast<FormulaSymbol*>(n);
}

// Copies the symbols of from into to (appending); mode as copySymbols. An
// existing name only takes the shared flag.
void AppendSymbolCopies(const NodeList* from, NodeList* to, int mode)
{
    for (ListNode* n = from->GetHead(); n; n = n->next) {
        const FormulaSymbol* s = static_cast<const FormulaSymbol*>(n);
        // The lexer makes constant symbols while it reads the text, so a copy for the next cycle
        // (mode 0) leaves them out. Mode 1 takes them along.
        if ((mode == 0 || mode == 2) && s->symbolClass == SYM_CONSTANT)
            continue;
        FormulaSymbol* existing = FindByNameAnyway(to, s->name);
        if (existing) {
            // The first symbol of a name wins: a later one adds its shared flag and neither its
            // type nor its facts.
            existing->shared |= s->shared;
            continue;
        }
        FormulaSymbol* copy = new FormulaSymbol();
        s->copyTo(copy);
        // Facts are settled on the copy, so the source list keeps what the finished cycle found
        // out.
        if (mode == 0)
            SettleSymbolFacts(copy);
        to->Append(copy);
    }
}

// Rank of a data type for the optimizer notes; -1 for a vector (no note).
int TypeRank(int type)
{
    // One entry per data type, indexed by the type's number. A higher rank marks a type that the
    // notes may suggest in place of a lower-ranked one; types of equal rank are never suggested
    // for each other.
    static const int ranks[DATA_TYPE_COUNT] = {1, 2, 2, 2, 0, 2, 3, 3, 3, 3, 3, -1};
    if (type < 0 || type >= DATA_TYPE_COUNT)
        return -1;
    return ranks[type];
}

bool OptimizerNoteDue(const FormulaSymbol* s)
{
    // The lexer names its constants "INFO:some constant value N". They have no declaration in the
    // formula that a note could improve.
    if (strstr(s->name, "some constant value"))
        return false;
    int declared = TypeRank(s->dataType);
    int current = TypeRank(s->currentType);
    if (declared < 0 || current < 0 || s->dataType == DT_VECTOR)
        return false;
    // Strictly greater: declared rank 1 and current rank 3 give a note, while rank 2 against rank
    // 2, or a current rank below the declared one, gives none.
    return current > declared;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

FormulaCompiler::FormulaCompiler()
    : passIndex(0), cycle(0), precisionLevel(0), formulaNode(nullptr), sharedVariables(nullptr),
      librarySource(nullptr), libraryIndex(nullptr), matchScratch(nullptr), dataTop(0),
      dataBottom(-128), initialDataTop(0), initialDataBottom(-128), textPosition(0), parseState(0),
      inputSymbols(nullptr), inputFuncParameters(nullptr), kind(FK_ITERATION), insideColoring(0),
      insideMode(0), subKind(SK_PLANE), subKindMask(SUBKIND_MASK_PLANE), symmetry(0), errorCount(0),
      pendingFunction(nullptr), currentFunction(nullptr), savedFunction(nullptr),
      blockStack(new BlockStack()), jumpStack(new IntStack(200)), functionCode(nullptr),
      outputCode(nullptr), messageText(nullptr), generatedText(nullptr), dataBlock(nullptr),
      fractal(nullptr), parametersConstant(0), codePosition(0), outputPosition(0), declParameter(0),
      declFunction(0), declConst(0), declShared(0), declType(DT_COMPLEX), declPrecision(PREC_DOUBLE),
      declByReference(0), serialCounter(0), constantType(-1), helpFileCount(0),
      maxIter(PROPERTY_NOT_GIVEN), periodicity(PROPERTY_NOT_GIVEN), angle(PROPERTY_NOT_GIVEN_DOUBLE),
      magnification(PROPERTY_NOT_GIVEN_DOUBLE), functionOrder(0), generatedTextPending(0),
      generatedTextMode(0), workingText(nullptr), pristineText(nullptr), savedText(nullptr),
      savedPosition(0), importsDone(0), compileFailed(0), compileAborted(0),
      clearMessagesEachCycle(0), typePosition(0), arraySymbol(nullptr), identifierPosition(0),
      libraryNode(nullptr),
      expressionLog(nullptr), expressionLogCount(0), expressionBuffer(nullptr)
{
    // A 3 ends the list, so this one runs passes 0, 1 and 2. doCompile() replaces it at each
    // compile.
    static const int32_t passes[4] = {0, 1, 2, 3};
    memcpy(passList, passes, sizeof passList);
    memset(actionHistory, 0, sizeof actionHistory);
    memset(positionHistory, 0, sizeof positionHistory);
    name[0] = 0;
    // Null entries tell reset() to make the stacks at the first compile, and let the destructor
    // run on an object that never compiled.
    memset(workStacks, 0, sizeof workStacks);
    identifier[0] = 0;
    nameBuffer[0] = propertyName[0] = aliasName[0] = 0;
    memset(constantValue, 0, sizeof constantValue);
    strcpy(title, "New Formula");
    memset(helpFiles, 0, sizeof helpFiles);
    memset(helpTopics, 0, sizeof helpTopics);
    errorText[0] = 0;
    center[0] = center[1] = PROPERTY_NOT_GIVEN_DOUBLE;
}

// Releases what the compiler owns: blocks from malloc with free(), objects with delete, list nodes
// through DeleteAllNodes(). Null members need no test, as both free() and delete accept null. The
// fractal and the formula node were handed in by the caller and are left alone.
FormulaCompiler::~FormulaCompiler()
{
    for (IntStack*& s : workStacks) {
        delete s;
        s = nullptr;
    }
    FreeHelpTexts(helpFiles);
    FreeHelpTexts(helpTopics);
    free(matchScratch);
    delete functionCode;
    delete outputCode;
    delete messageText;
    delete generatedText;
    delete expressionLog;
    delete expressionBuffer;
    delete valueStack;
    delete targetStack;
    delete rangeStack;
    delete snippetCode;
    delete dataBlock;
    delete blockStack;
    delete jumpStack;
    free(workingText);
    free(pristineText);
    free(librarySource);
    free(libraryIndex);
    DeleteAllNodes(&symbols);
    DeleteAllNodes(&funcParameters);
    DeleteAllNodes(&savedSignatures);
    DeleteAllNodes(&savedSymbols);
    // Functions nobody took (freeResults / takeFunctions) still belong to
    // the compiler.
    DeleteAllNodes(&functions);
    freeExpressionBuffers();
    // doCompile() releases these lists at its end, so they are still here after a compile that
    // left early. The nodes go first, then the list object.
    if (inputSymbols) {
        DeleteAllNodes(inputSymbols);
        delete inputSymbols;
    }
    if (inputFuncParameters) {
        DeleteAllNodes(inputFuncParameters);
        delete inputFuncParameters;
    }
}

// The kind outlives a compile, since reset() does not touch it. It therefore has to be set once,
// before the first compile, and clears any inside setting made through setKind2().
void FormulaCompiler::setKind(int k)
{
    kind = k;
    insideColoring = 0;
}

// With FK_COLORING and inside equal to 1, the lexer writes OP_GRADIENT_INSIDE where it would
// otherwise write OP_GRADIENT.
void FormulaCompiler::setKind2(int k, int inside)
{
    kind = k;
    insideColoring = inside;
}

// Brings the object to the state a compile starts from. Buffers that exist are reused and missing
// ones are made, so it works both on a new object and after freeWorkBuffers() or freeCode(). The
// results of the last compile, such as the functions and symbols, stay until doCompile() deletes
// them.
void FormulaCompiler::reset()
{
    fractal = nullptr;
    // The pointers are cleared without freeing: doCompile() has deleted both lists just before its
    // call, and this keeps them from dangling.
    inputSymbols = nullptr;
    inputFuncParameters = nullptr;
    subKind = SK_PLANE;
    subKindMask = SUBKIND_MASK_PLANE;
    errorCount = 0;
    if (functionCode)
        functionCode->Reset(5000);
    else
        functionCode = new GrowBuffer(5000);
    if (outputCode)
        outputCode->Reset(5000);
    else
        outputCode = new GrowBuffer(5000, true);
    codePosition = 0;
    outputPosition = 0;
    if (!dataBlock)
        dataBlock = new AlignedBuffer(3000, 3000);
    if (!generatedText)
        generatedText = new GrowBuffer(300);
    for (int i = 0; i < 8; i++) {
        // The first four stacks are made with 200, the other four with 100. Stacks left by an
        // abandoned compile are kept and emptied below.
        if (!workStacks[i])
            workStacks[i] = new IntStack(i < 4 ? 200 : 100);
        workStacks[i]->clear();
    }
    // Entries left by an abandoned compile would make the next one fail, because doCompile()
    // reports success only with an empty block stack.
    blockStack->clear();
    jumpStack->clear();
}

// Run at the end of each complete doCompile(). The pointers are nulled so that reset() makes the
// buffers again; the output code stays, as it is a result.
void FormulaCompiler::freeWorkBuffers()
{
    delete functionCode;
    functionCode = nullptr;
    for (IntStack*& s : workStacks) {
        delete s;
        s = nullptr;
    }
}

// Separate from freeResults(), so the code can be dropped while functions and messages are kept,
// or the other way round.
void FormulaCompiler::freeCode()
{
    delete outputCode;
    outputCode = nullptr;
}

// Deletes the functions still in the compiler's list. A caller that wants to keep them calls
// takeFunctions() first, which moves them out of reach of this method.
void FormulaCompiler::freeResults()
{
    DeleteAllNodes(&functions);
    free(librarySource);
    librarySource = nullptr;
    free(libraryIndex);
    libraryIndex = nullptr;
    delete messageText;
    messageText = nullptr;
    delete expressionBuffer;
    expressionBuffer = nullptr;
}

// Hands the function nodes over without copying: the target owns them afterwards and the
// compiler's list is empty. The target's earlier nodes are deleted first. With a null target the
// functions stay with the compiler.
void FormulaCompiler::takeFunctions(NodeList* target)
{
    if (!target)
        return;
    DeleteAllNodes(target);
    while (ListNode* n = functions.GetHead()) {
        // A node is linked through its own next field, so it must leave one list before it joins
        // the other. Taking the head each time keeps the order.
        functions.Remove(n);
        target->Append(n);
    }
}

FormulaSymbol* FormulaCompiler::findVariableByName(const char* symbolName) const
{
    if (!symbolName)
        return nullptr;
    if (currentFunction) {
        // Locals are searched first, so a local hides a global of the same name while its function
        // is current. Outside a function the search goes straight to the globals.
        ListNode* local = currentFunction->locals.Find(symbolName);
        if (local)
            return static_cast<FormulaSymbol*>(local);
    }
    return FindByNameAnyway(&symbols, symbolName);
}

FormulaSymbol* FormulaCompiler::findVariable(int32_t id) const
{
    // A local id means something only together with the current function. One that is not found
    // there still goes on to the globals, where the exact comparison below turns it down unless a
    // global carries that very id.
    if (((uint32_t)id & SYMBOL_ID_LOCAL) && currentFunction) {
        FormulaSymbol* local = findSymbolById(&currentFunction->locals, id);
        if (local && local->id == id)
            return local;
    }
    // The id index ignores bit 31, so a local's id could land on a global's
    // slot: only an exact id counts.
    FormulaSymbol* global = findSymbolById(&symbols, id);
    return global && global->id == id ? global : nullptr;
}

// ---------------------------------------------------------------------------
// Required functions

namespace {

// Walks the callees of a function; path holds the functions on the current
// call path, so that functions calling each other in a cycle end the walk.
int CheckCallees(FormulaCompiler* compiler, FormulaFunction* function, FormulaFunction** path,
                 int depth)
{
    // Must match the size of the path array in checkFunctionPresent(). The test of depth below
    // keeps the write to path[depth] inside it and ends the walk on deeper call chains.
    enum { CALL_PATH_MAX = 256 };
    int result = 0;
    for (int i = 0; i < function->callSitePairs(); i++) {
        FormulaFunction* callee = function->callSiteCallee(i);
        if (!callee)
            continue;
        // The error is noted and the loop goes on, so one compile can report several undefined
        // callees.
        if (callee->stateWord != FUNCTION_DEFINED) {
            compiler->reportf(nullptr, 0, 0, true, MSG_ERROR,
                              "Compiler error 708: Function %s references function %s, but that "
                              "function has not been defined",
                              function->name, callee->name);
            result = 1;
            continue;
        }
        // Example: a calls b and b calls a. The path starts as [a], b is added at index 1, and b's
        // callee a is found at index 0, which ends that branch.
        bool onPath = callee == function;
        for (int k = 0; k < depth && !onPath; k++)
            onPath = path[k] == callee;
        if (onPath || depth >= CALL_PATH_MAX)
            continue;
        // Siblings overwrite the same slot, so the path holds the current chain and not every
        // function visited. A function reached over two chains is therefore walked, and its errors
        // are reported, twice.
        path[depth] = callee;
        if (CheckCallees(compiler, callee, path, depth + 1))
            result = 1;
    }
    return result;
}

}  // namespace

// Returns 0 when the function and the callees it reaches are in order and 1 after reporting an
// error, so callers test for a nonzero failure. The number appears in the message about a missing
// function. A null signature makes that message show the decorated name instead of a readable
// declaration.
int FormulaCompiler::checkFunctionPresent(const char* decoratedName, int number, const char* signature)
{
    FormulaFunction* function = findFunction(&functions, decoratedName);
    if (!function) {
        if (signature)
            reportf(nullptr, 0, 0, true, MSG_ERROR,
                    "Compiler error %d: Formula does not contain function \"%s\".", number, signature);
        else
            reportf(nullptr, 0, 0, true, MSG_ERROR,
                    "Compiler error %d: Function with signature \"%s\" is missing.", number,
                    decoratedName);
        return 1;
    }
    // The function itself takes slot 0, so the walk starts at depth 1 and a call back to it ends
    // there.
    FormulaFunction* path[256];
    path[0] = function;
    return CheckCallees(this, function, path, 1);
}

bool FormulaCompiler::checkRequiredFunctions()
{
    switch (kind) {
    case FK_ITERATION:
        // The tests run in order and stop at the first failure. An attractor needs loop() alone;
        // the other iteration formulas need init(), loop() and bailout().
        if (subKind != SK_ATTRACTOR && checkFunctionPresent("Vinit@@", 910, "void init(void)"))
            return false;
        if (checkFunctionPresent("Vloop@@", 911, "void loop(void)"))
            return false;
        if (subKind != SK_ATTRACTOR && checkFunctionPresent("Bbailout@@", 912, "bool bailout(void)"))
            return false;
        return true;
    case FK_TRANSFORMATION:
        return checkFunctionPresent("Vtransform@@", 913, "void transform(void)") == 0;
    case FK_COLORING:
        if (subKind == SK_ATTRACTOR)
            return checkFunctionPresent("Vloop@@", 916, "void loop(void)") == 0;
        return checkFunctionPresent("Vfinal@@", 916, "void final(void)") == 0;
    // A library has no fixed entry points. Each function it defines is checked for undefined
    // callees, and the loop runs on after a failure. A function that is merely declared gives a
    // warning and does not fail the library.
    case FK_LIBRARY: {
        bool ok = true;
        for (ListNode* n = functions.GetHead(); n; n = n->next) {
            FormulaFunction* f = static_cast<FormulaFunction*>(n);
            if (f->stateWord == FUNCTION_DECLARED) {
                reportf(nullptr, 0, 0, false, MSG_WARNING,
                        "Compiler warning 709: Function %s has been declared, but has not been defined",
                        f->name);
            } else if (f->stateWord == FUNCTION_DEFINED) {
                if (checkFunctionPresent(f->decoratedName, 917, nullptr))
                    ok = false;
            }
        }
        return ok;
    }
    default:
        return true;
    }
}

// ---------------------------------------------------------------------------
// Copies between cycles

void FormulaCompiler::copySymbols(const NodeList* source, NodeList* target, int mode)
{
    // The target is replaced, not extended, and ends up empty for a null source. Source and target
    // must be different lists, as the target is emptied before the source is read. Mode 0 leaves
    // out constants and settles the facts for the next cycle; mode 1 copies everything unchanged.
    if (!target)
        return;
    DeleteAllNodes(target);
    if (source)
        AppendSymbolCopies(source, target, mode);
}

void FormulaCompiler::copyFuncParameters(const NodeList* source, NodeList* target)
{
    if (!target)
        return;
    DeleteAllNodes(target);
    if (!source)
        return;
    for (ListNode* n = source->GetHead(); n; n = n->next) {
        const FormulaFuncParameter* p = static_cast<const FormulaFuncParameter*>(n);
        FormulaFuncParameter* copy = new FormulaFuncParameter();
        p->copyTo(copy);
        target->Append(copy);
    }
}

// Keeps name, types, state and symbols of each function, but not its code. It appends, so the
// caller has to empty savedSignatures first, as runCycle() does.
void FormulaCompiler::copyFunctionSignatures()
{
    for (ListNode* n = functions.GetHead(); n; n = n->next) {
        const FormulaFunction* f = static_cast<const FormulaFunction*>(n);
        FormulaFunction* copy = new FormulaFunction();
        copy->SetName(f->name);
        memcpy(copy->decoratedName, f->decoratedName, sizeof copy->decoratedName);
        copy->resultType = f->resultType;
        copy->resultPrecision = f->resultPrecision;
        copy->stateWord = f->stateWord;
        // The source is the complete list of locals, although the copy stores it under parameters.
        // The facts are settled as for the globals.
        AppendSymbolCopies(&f->locals, &copy->parameters, 0);
        savedSignatures.Append(copy);
    }
}

// ---------------------------------------------------------------------------
// The driver

bool FormulaCompiler::pollCommand()
{
    // The main thread writes this word while the compile runs, hence volatile. Without a fractal
    // there is nobody to send commands.
    volatile int* word = fractal ? fractal->HostCommandWord() : nullptr;
    if (!word)
        return false;
    // Read once into a local, so that all tests below judge the same command even if the word
    // changes meanwhile.
    int command = *word;
    if (command == FTC_REDRAW3D) {
        // Dropped, unless the main thread has written another command since.
        InterlockedCompareExchange(reinterpret_cast<volatile LONG*>(word), 0, FTC_REDRAW3D);
        return false;
    }
    // The thread's answers are no requests: a stopped fractal's word keeps
    // FTC_STOPPED while the main thread reads an undo step or an entry over
    // it and compiles its formulas.
    return command != 0 && command != FTC_STOPPED && command != FTC_QUIT_DONE;
}

// Runs doCompile() under a guard, so a software exception ends as a failed compile and not as a
// crash. The members then keep whatever the abandoned compile had built; the next doCompile()
// clears these leftovers at its start.
bool FormulaCompiler::compile(const char* text, int dataTopIn, int dataBottomIn, NodeList* symbolsIn,
                              NodeList* funcParametersIn, CompileHost* fractalIn, const char* nameIn,
                              int subKindIn, FormulaNode* node, bool clearMessages, bool constantParams)
{
    bool result = false;
    DWORD code = Guarded([&] {
        result = doCompile(text, dataTopIn, dataBottomIn, symbolsIn, funcParametersIn, fractalIn, nameIn,
                           subKindIn, node, clearMessages, constantParams);
    }, &IsSoftwareException);
    // Code 0 means that no exception came up, so result holds the answer of doCompile().
    if (code == 0)
        return result;
    // A request to stop the thread is an intended end, so it returns without a failure report.
    if (code == EXCEPTION_STOP_THREAD)
        return false;
    // Hardware faults never reach here: the filter leaves them to the
    // guard outside, with their original context.
    char location[200];
    snprintf(location, sizeof location, "compile(): Tried to compile the formula \"%s\"", nameIn ? nameIn : "");
    ReportSoftwareFailure(code, location);
    return false;
}

bool FormulaCompiler::doCompile(const char* text, int dataTopIn, int dataBottomIn, NodeList* symbolsIn,
                                NodeList* funcParametersIn, CompileHost* fractalIn, const char* nameIn,
                                int subKindIn, FormulaNode* node, bool clearMessages, bool constantParams)
{
    // Leftovers of a compile an exception abandoned.
    free(workingText);
    free(pristineText);
    workingText = pristineText = nullptr;
    if (inputSymbols) {
        DeleteAllNodes(inputSymbols);
        delete inputSymbols;
    }
    if (inputFuncParameters) {
        DeleteAllNodes(inputFuncParameters);
        delete inputFuncParameters;
    }

    // 1. Reset and arguments.
    reset();
    // The arguments are stored after reset(), which would overwrite fractal, subKind and the input
    // lists.
    formulaNode = node;
    parametersConstant = constantParams ? 1 : 0;
    clearMessagesEachCycle = clearMessages ? 1 : 0;
    // Made once and kept for later compiles until the destructor. The statement loop reads it by
    // parse table row.
    if (!matchScratch)
        matchScratch = static_cast<MatchRecord*>(calloc(MATCH_SCRATCH_RECORDS, sizeof(MatchRecord)));
    if (!matchScratch)
        return false;
    // A sub kind outside the three tested here keeps the plane mask that reset() has set.
    subKind = subKindIn;
    if (subKindIn == SK_PLANE)
        subKindMask = SUBKIND_MASK_PLANE;
    else if (subKindIn == SK_QUATERNION)
        subKindMask = SUBKIND_MASK_QUATERNION;
    else if (subKindIn == SK_ATTRACTOR)
        subKindMask = SUBKIND_MASK_ATTRACTOR;
    errorCount = 0;
    if (!nameIn)
        name[0] = 0;
    else if (!nameIn[0])
        strcpy(name, "<Unnamed>");
    else
        snprintf(name, sizeof name, "%s", nameIn);

    // 2. Copies of the handed-in lists.
    if (symbolsIn) {
        // The compile works on its own copies, so the caller's lists stay as they are. The indexes
        // are set before copying because the copy looks up each name in the target to find
        // duplicates.
        inputSymbols = new NodeList();
        inputSymbols->SetIndexes(NL_INDEX_NAME | NL_INDEX_ID, FormulaSymbolId);
        copySymbols(symbolsIn, inputSymbols, 1);
    }
    if (funcParametersIn) {
        inputFuncParameters = new NodeList();
        inputFuncParameters->SetIndexes(NL_INDEX_NAME);
        copyFuncParameters(funcParametersIn, inputFuncParameters);
    }

    // 3. Fractal, data counters, help texts.
    fractal = fractalIn;
    setPrecisionLevel();
    // Kept apart from dataBottom, which moves during a cycle and is put back to this start value
    // by the next one.
    initialDataTop = dataTopIn;
    initialDataBottom = dataBottomIn;
    FreeHelpTexts(helpFiles);
    FreeHelpTexts(helpTopics);
    helpFileCount = 0;

    // 4. Working copies of the text and the formula properties.
    size_t length = text ? strlen(text) : 0;
    // The 100 extra zeroed bytes also end the text, so the copy below needs no terminator of its
    // own. A null text gives an empty one.
    workingText = static_cast<char*>(calloc(length + 100, 1));
    pristineText = static_cast<char*>(calloc(length + 100, 1));
    if (!workingText || !pristineText) {
        free(workingText);
        free(pristineText);
        workingText = pristineText = nullptr;
        return false;
    }
    if (length)
        memcpy(workingText, text, length);
    maxIter = periodicity = PROPERTY_NOT_GIVEN;
    angle = magnification = PROPERTY_NOT_GIVEN_DOUBLE;
    center[0] = center[1] = PROPERTY_NOT_GIVEN_DOUBLE;
    insideMode = 0;
    symmetry = 0;
    functionOrder = 0;
    dataTop = dataTopIn;
    dataBottom = dataBottomIn;
    stripComments(workingText);

    // 5. Records of an earlier compile.
    DeleteAllNodes(&savedSymbols);
    // The handed-in lists were copied in step 2, before these deletions, so a caller may pass
    // lists that this compiler filled in an earlier compile.
    DeleteAllNodes(&savedSignatures);
    DeleteAllNodes(&symbols);
    DeleteAllNodes(&functions);
    DeleteAllNodes(&funcParameters);
    // The copy is taken after the comments were stripped, so each restored cycle starts without
    // them. Here length still counts the text before stripping; the buffers are 100 bytes longer,
    // so length + 1 stays inside both.
    memcpy(pristineText, workingText, length + 1);

    // 6. Pass list and lists. The made constants are numbered afresh, so a
    // compile again gives the tables a first compile gives.
    serialCounter = 0;
    constantCounter = 0;
    static const int32_t allPasses[4] = {0, 1, 2, 3};
    static const int32_t givenPasses[4] = {1, 2, 3, 3};
    // With symbols handed in, pass 0 is skipped and passes 1 and 2 run. The first 3 ends the list.
    memcpy(passList, symbolsIn ? givenPasses : allPasses, sizeof passList);
    clearParseCache();
    parseCache.Clear(true);
    parseCache.SetIndexes(NL_INDEX_KEY);
    optimizing = optimizationOff ? 0 : 1;
    symbols.Clear(true);
    symbols.SetIndexes(NL_INDEX_NAME | NL_INDEX_ID, FormulaSymbolId);
    savedSymbols.SetIndexes(NL_INDEX_NAME);
    pendingFunction = currentFunction = savedFunction = nullptr;
    arraySymbol = nullptr;
    compileFailed = compileAborted = 0;

    // 7. Passes and cycles.
    for (passIndex = 0; passIndex < 4 && passList[passIndex] != 3; passIndex++) {
        int pass = passList[passIndex];
        // Pass 0 runs one cycle. The others repeat while runCycle() asks for it, at most five
        // times.
        for (cycle = 0;; cycle++) {
            if (runCycle(pass))
                continue;
            break;
        }
        // Without a fractal the compile ends after the first pass of the list: pass 0, or pass 1
        // when symbols were handed in.
        if (compileFailed || compileAborted || !fractal)
            break;
    }

    // 8. The parse cache.
    clearParseCache();

    // 9. A command that arrived during the last pass.
    if (pollCommand())
        compileAborted = 1;

    // 10. Optimizer notes.
    if (!compileFailed && !compileAborted && typesAnalysed())
        reportOptimizerNotes();

    // 11. Working state.
    DeleteAllNodes(&savedSymbols);
    DeleteAllNodes(&savedSignatures);
    // The text is gone from here on, so the checks of step 12 report without a text or a position.
    free(workingText);
    free(pristineText);
    workingText = pristineText = nullptr;
    savedText = nullptr;
    freeWorkBuffers();
    free(librarySource);
    librarySource = nullptr;
    free(libraryIndex);
    libraryIndex = nullptr;
    if (inputSymbols) {
        DeleteAllNodes(inputSymbols);
        delete inputSymbols;
        inputSymbols = nullptr;
    }
    if (inputFuncParameters) {
        DeleteAllNodes(inputFuncParameters);
        delete inputFuncParameters;
        inputFuncParameters = nullptr;
    }

    // 12. Required functions.
    bool functionsPresent = true;
    // Checked after a complete parse only: a failed or aborted one has not seen every function,
    // and messages about missing ones would mislead.
    if (!compileFailed && !compileAborted)
        functionsPresent = checkRequiredFunctions();

    // 13.
    pollCommand();
    // The state is -1 once the rule of the formula's closing brace has run. The empty block stack
    // shows in addition that each block opened was closed.
    return !compileFailed && parseState == -1 && blockStack->isEmpty() && functionsPresent;
}

// One cycle of a pass. Returns true when another cycle of the same pass is
// to run.
bool FormulaCompiler::runCycle(int pass)
{
    // 1. Messages of the previous cycle.
    if (clearMessagesEachCycle) {
        // Cycles parse the same text again and would repeat the same messages; with this flag the
        // list shows those of the latest cycle.
        ClearCompilerMessages();
        RefreshMessageList(true);
    }

    // 2. Generated text and compiler-made symbols.
    generatedText->Reset(300);
    generatedTextPending = 0;
    generatedTextMode = 0;
    for (ListNode* n = functions.GetHead(); n; n = n->next)
        removeCompilerSymbols(&static_cast<FormulaFunction*>(n)->locals);
    removeCompilerSymbols(&symbols);
    currentFunction = nullptr;

    // 3. Data bottom, read lists, declaration state, id counter.
    dataBottom = initialDataBottom;
    clearReadLists();
    declParameter = declFunction = declConst = declShared = 0;
    declType = DT_COMPLEX;
    declPrecision = PREC_DOUBLE;
    declByReference = 0;
    identifier[0] = 0;
    memset(actionHistory, 0, sizeof actionHistory);
    memset(positionHistory, 0, sizeof positionHistory);
    symbols.nextIds[1] = 1;
    expressionLogCount = 0;

    // 4. Directive symbols.
    static const char* const directives[] = {"ULTRAFRACTAL", "SPIRALIX", "UF_VER20",
                                             "UF_VER30", "VERSION300", "VERSION310"};
    for (const char* d : directives)
        defineDirectiveSymbol(d);

    // 5. The statement loop.
    parseState = 0;
    textPosition = 0;
    importsDone = 0;
    savedText = nullptr;
    // The loop gets this pointer by reference and turns it to generatedText while it parses
    // generated text.
    char* text = workingText;
    bool loopCompleted = runStatementLoop(text);

    // 6. Back from generated text.
    if (savedText) {
        // The loop ended inside generated text. Position and text must go back to the formula
        // together, or the end-of-text test of step 8 would look at the wrong place.
        textPosition = savedPosition;
        savedText = nullptr;
        generatedTextMode = 0;
    }
    text = workingText;

    // 7. A pending command ends the compile.
    if (pollCommand()) {
        compileAborted = 1;
        return false;
    }
    // The loop has already set compileFailed or compileAborted, which ends the passes in
    // doCompile().
    if (!loopCompleted)
        return false;

    // 8. The text ended inside the formula.
    if (text[textPosition] == 0 && parseState >= 0) {
        // A state of 0 or above means that the closing brace has not been reached.
        reportError(text, parseState, textPosition);
        compileFailed = 1;
        return false;
    }

    // 9. An unfinished formula takes no copies.
    if (parseState != -1 || !blockStack->isEmpty())
        return false;

    // 10. / 11. Copies for the next cycle or pass.
    bool again = false;
    if (pass != 0) {
        again = needsAnotherRound(pass, cycle);
        releaseReads();
    }
    // This deletion is needed because copyFunctionSignatures() only appends; copySymbols() empties
    // its target itself.
    DeleteAllNodes(&savedSignatures);
    DeleteAllNodes(&savedSymbols);
    copySymbols(&symbols, &savedSymbols, 0);
    copyFunctionSignatures();
    if (pass != 0) {
        // Each further cycle, and the pass after this one, starts from the same text again. Pass 0
        // skips this, so the next pass reads the working text as pass 0 left it.
        memcpy(workingText, pristineText, strlen(pristineText) + 1);
        // The limit ends a pass whose facts do not settle: cycles count from 0, so after cycle 4
        // the test 5 < 5 fails and the fifth cycle is the last.
        return again && cycle + 1 < 5;
    }
    return false;
}

// Each round takes one statement: it picks the text to read, skips blanks, lets the preprocessor
// have its turn, finds the matching rule and runs its action. False means an error or a command,
// with the flag for it already set. True means that the text or the formula ended; runCycle() then
// tells the two apart by parseState.
bool FormulaCompiler::runStatementLoop(char*& text)
{
    do {
        // 1. Generated text waiting to be parsed.
        if (generatedTextPending && !savedText && generatedText->GetData() &&
            static_cast<char*>(generatedText->GetData())[0]) {
            // The place in the formula is saved once, not stacked. The test on savedText therefore
            // holds back new generated text until the current one is finished.
            savedText = text;
            savedPosition = textPosition;
            text = static_cast<char*>(generatedText->GetData());
            textPosition = 0;
            generatedTextPending = 0;
        }

        // 2. Thread commands.
        if (pollCommand()) {
            // Tested at each statement, so a long compile gives way to a command soon after it
            // arrives.
            compileAborted = 1;
            return false;
        }

        // 3. White space; the end of the text.
        while (text[textPosition] == ' ' || text[textPosition] == '\t' ||
               text[textPosition] == '\n' || text[textPosition] == '\r')
            textPosition++;
        if (text[textPosition] == 0) {
            if (!savedText)
                return true;
            // The generated text is used up: reading goes on in the formula where it was
            // interrupted. That place may have nothing but blanks after it, so the end is tested
            // again.
            text = savedText;
            textPosition = savedPosition;
            savedText = nullptr;
            generatedTextMode = 0;
            while (text[textPosition] == ' ' || text[textPosition] == '\t' ||
                   text[textPosition] == '\n' || text[textPosition] == '\r')
                textPosition++;
            if (text[textPosition] == 0)
                return true;
        }

        // 4. Preprocessor directives.
        int position = textPosition;
        int directive = preprocess(text, &position);
        textPosition = position;
        if (directive == PREPROCESS_ERROR) {
            compileFailed = 1;
            return false;
        }
        // In a do loop, continue goes to the test of parseState at the bottom, not straight to the
        // top.
        if (directive == PREPROCESS_HANDLED)
            continue;

        // 5. The statement.
        int row = matchStatementRule(text, textPosition, parseState);
        // The row serves twice: as the index of the rule and of the match record holding the
        // statement's start, end and following position.
        if (row < 0) {
            reportError(text, parseState, textPosition);
            compileFailed = 1;
            return false;
        }
        const ParseRule& rule = g_ParseTable[row];
        const MatchRecord& match = matchScratch[row];

        // 6. At the formula's closing brace the imported functions that are
        // called are parsed first.
        if (rule.next == -1 && !importsDone) {
            // Neither position nor state has moved, so after the generated definitions the same
            // brace is matched again. importsDone then lets it through.
            appendImportedBodies();
            importsDone = 1;
            continue;
        }

        // 7. The rule action.
        textPosition = match.next;
        // The newest entry sits at index 0 and the oldest of five drops out: 7, 5, 3, 2, 1 becomes
        // new, 7, 5, 3, 2. The ranges overlap, hence memmove. It happens before the action runs,
        // so the action finds itself at index 0 and its predecessor at index 1.
        memmove(actionHistory + 1, actionHistory, 4 * sizeof(int32_t));
        memmove(positionHistory + 1, positionHistory, 4 * sizeof(int32_t));
        actionHistory[0] = rule.action;
        positionHistory[0] = match.start;
        int result = executeRuleAction(text, match.start, match.end, row);
        if (result == ACTION_FAILED) {
            compileFailed = 1;
            return false;
        }
        // The statement is used up, since textPosition has moved on, but neither the state nor the
        // block stack follows the rule.
        if (result == ACTION_KEEP_STATE)
            continue;
        parseState = rule.next;
        if (rule.blockOp == BLOCK_PUSH)
            blockStack->push(rule.blockId);
        else if (rule.blockOp == BLOCK_POP)
            blockStack->pop();
    } while (parseState >= 0);
    return true;
}

namespace {

// The dot counts as part of a name, so a call of "m.f" is not taken for a call of "f".
bool IsImportNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

// Whether text calls name: the whole name followed by blanks and "(".
bool CallsByName(const char* text, const char* name)
{
    size_t length = strlen(name);
    // Searching "xf(2) + f (3)" for "f": the first hit is refused for the x before it, the second
    // is accepted across the blank. In "f2(1)" the character after the hit is 2 and not a bracket,
    // so it is no call.
    for (const char* p = strstr(text, name); p != nullptr; p = strstr(p + 1, name)) {
        if (p != text && IsImportNameCharacter(p[-1]))
            continue;
        const char* q = p + length;
        while (isBlank(*q))
            q++;
        if (*q == '(')
            return true;
    }
    return false;
}

// Null marks a function that was not imported or has no kept source, which leaves it out of the
// generated text.
const char* ImportedSource(const FormulaFunction* f)
{
    if (!f->imported || !f->sourceText || !f->sourceText->GetData())
        return nullptr;
    return static_cast<const char*>(f->sourceText->GetData());
}

}  // namespace

// Writes the definitions of the imported functions the formula calls into
// generatedText: result type, the alias-qualified name and the rest of the
// kept source from its "(" on. An imported function called only by another
// imported function is needed as well: the set grows by the imported
// functions called in the bodies already taken until nothing new is found.
void FormulaCompiler::appendImportedBodies()
{
    std::vector<FormulaFunction*> imported;
    std::vector<char> needed;
    for (ListNode* n = functions.GetHead(); n; n = n->next) {
        FormulaFunction* f = static_cast<FormulaFunction*>(n);
        if (!ImportedSource(f))
            continue;
        imported.push_back(f);
        // The lexer raises callCount at each call it reads, so these are the functions called
        // directly. The two vectors run in parallel by index.
        needed.push_back(f->callCount > 0);
    }
    // If the formula calls a, a calls b and b calls c, the flags spread from a to b to c. A round
    // that sets no new flag is the last, and as flags are never cleared the loop must end.
    for (bool grown = true; grown;) {
        grown = false;
        for (size_t i = 0; i < imported.size(); i++) {
            if (!needed[i])
                continue;
            const char* source = ImportedSource(imported[i]);
            // The search starts at the brace, so the function's own name in its header does not
            // count as a call. A source without a brace adds nothing.
            const char* body = strchr(source, '{');
            for (size_t j = 0; body && j < imported.size(); j++) {
                if (!needed[j] && CallsByName(body, imported[j]->name)) {
                    needed[j] = 1;
                    grown = true;
                }
            }
        }
    }

    generatedText->Reset(300);
    int used = 0;
    for (size_t i = 0; i < imported.size(); i++) {
        FormulaFunction* f = imported[i];
        if (!needed[i])
            continue;
        const char* source = static_cast<const char*>(f->sourceText->GetData());
        const char* p = source;
        while (isBlank(*p))
            p++;
        const char* typeStart = p;
        while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
            p++;
        int typeLength = (int)(p - typeStart);
        // Whatever stands between the type and the first bracket, the original name included, is
        // replaced by f->name. With the name "m.sq", "real sq(real x) {...}" becomes "real
        // m.sq(real x) {...}".
        const char* paren = strchr(p, '(');
        if (!paren)
            continue;
        int nameLength = (int)strlen(f->name);
        int restLength = (int)strlen(paren);
        // From here to the end of the round this byte count hides the vector of the same name. The
        // 3 stands for the line break and the closing 0: lengths of 4, 4 and 20 give 4 + 1 + 4 +
        // 20 + 3 = 32 for the first definition.
        int needed = used + typeLength + 1 + nameLength + restLength + 3;
        generatedText->ReserveSlack(needed, 300);
        if (generatedText->GetCapacity() < needed)
            return;
        // Fetched after the buffer has grown, since growing may move the data.
        char* out = static_cast<char*>(generatedText->GetData()) + used;
        memcpy(out, typeStart, (size_t)typeLength);
        out[typeLength] = ' ';
        memcpy(out + typeLength + 1, f->name, (size_t)nameLength);
        memcpy(out + typeLength + 1 + nameLength, paren, (size_t)restLength);
        memcpy(out + typeLength + 1 + nameLength + restLength, "\r\n", 3);
        // Adds 2 where 3 bytes were written, so the next definition overwrites the closing 0 and
        // the buffer remains one string.
        used += typeLength + 1 + nameLength + restLength + 2;
    }
    if (used > 0) {
        // The kept sources may still hold comments, while the parser expects text without them, as
        // doCompile() prepares for the formula. The pending flag makes the statement loop switch
        // to this text in its next round.
        stripComments(static_cast<char*>(generatedText->GetData()));
        generatedTextPending = 1;
        generatedTextMode = 2;
    }
}

bool FormulaCompiler::typesAnalysed() const
{
    // The current types are settled across cycles (a variable read
    // narrower than it ended up asks for another cycle), so what they say
    // about the declarations holds.
    return true;
}

// Called after the last pass, and only when the compile neither failed nor was aborted, because
// the current types are final by then. The notes are tips and do not affect the result.
void FormulaCompiler::reportOptimizerNotes()
{
    for (ListNode* n = symbols.GetHead(); n; n = n->next) {
        FormulaSymbol* s = static_cast<FormulaSymbol*>(n);
        if (OptimizerNoteDue(s))
            reportf(nullptr, 0, 0, true, MSG_TIP,
                    "Optimizer Info: Global variable %s can be defined as %s instead of %s", s->name,
                    DataTypeName(s->currentType), DataTypeName(s->dataType));
    }
    for (ListNode* fn = functions.GetHead(); fn; fn = fn->next) {
        FormulaFunction* f = static_cast<FormulaFunction*>(fn);
        for (ListNode* n = f->locals.GetHead(); n; n = n->next) {
            FormulaSymbol* s = static_cast<FormulaSymbol*>(n);
            if (OptimizerNoteDue(s))
                reportf(nullptr, 0, 0, true, MSG_TIP,
                        "Optimizer Info: Local variable %s in function \"%s\" can be defined as %s "
                        "instead of %s",
                        s->name, f->name, DataTypeName(s->currentType), DataTypeName(s->dataType));
        }
    }
}

// ---------------------------------------------------------------------------
// FormulaHolder

FormulaHolder::FormulaHolder(int formulaKind)
    : text(nullptr), word(0), compiler(new FormulaCompiler())
{
    // The compiler keeps this kind through all later compiles, as its reset() leaves it alone.
    compiler->setKind(formulaKind);
    memset(texts, 0, sizeof texts);
}

// The holder owns its source text, the table of texts and the compiler, so the compiler's
// remaining results go with it.
FormulaHolder::~FormulaHolder()
{
    free(text);
    for (auto& row : texts) {
        for (char*& t : row) {
            free(t);
            t = nullptr;
        }
    }
    delete compiler;
}

void FormulaHolder::SetSource(const char* source)
{
    // The old text is freed before the new one is copied, so source must not point into the text
    // held here. A null source leaves the holder without text.
    free(text);
    text = CopyString(source);
}
