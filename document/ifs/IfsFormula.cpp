// The IFS formula records, the compilation of their coefficients and the
// operations on the list: select a formula and map, take an edited
// coefficient, rename, recalculate the fractals using a formula.
#include "document/ifs/IfsFormula.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <windows.h>
#include <vector>

#include "compiler/FormulaSymbol.h"
#include "document/DefinitionName.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/PlainBlocks.h"
#include "document/TypeParameters.h"
#include "document/ifs/IfsParser.h"
#include "foundation/Messages.h"

// SelectIfsFormula sets this and the map index below together. The index may equal the number of
// maps, one past the last.
IfsFormula* g_CurrentIfsFormula = nullptr;
int g_CurrentIfsTransformation = 0;

// Indexed by coefficient number, in the order Text and Stream use: matrix row by row, vector,
// probability. The order here must match theirs.
const char* const IfsElementDescription[IFS_COEFFICIENTS] = {
    "Parsing Matrix element row 1, column 1", "Parsing Matrix element row 1, column 2",
    "Parsing Matrix element row 1, column 3", "Parsing Matrix element row 2, column 1",
    "Parsing Matrix element row 2, column 2", "Parsing Matrix element row 2, column 3",
    "Parsing Matrix element row 3, column 1", "Parsing Matrix element row 3, column 2",
    "Parsing Matrix element row 3, column 3", "Parsing Vector element 1",
    "Parsing Vector element 2",               "Parsing Vector element 3",
    "Parsing Probability",
};

namespace {

CRITICAL_SECTION& FormulasLock()
{
    // Function statics, so the lock is initialised on first use and exactly once, even if that use
    // comes during start-up.
    static CRITICAL_SECTION lock;
    static bool ready = (InitializeCriticalSection(&lock), true);
    (void)ready;
    return lock;
}

struct HeldLock {
    // Ties the lock to a scope, so early returns such as those in SetIfsCoefficient release it
    // too.
    HeldLock() { LockIfsFormulas(); }
    ~HeldLock() { UnlockIfsFormulas(); }
};

// Deletes the symbol records a parse added.
struct ScratchSymbols {
    NodeList list;
    ~ScratchSymbols() { list.DeleteAllNodes(); }
};

uint32_t* CopyStream(const uint32_t* scratch, int size)
{
    // size counts bytes, and 10 more are copied after them, so scratch must be readable that far.
    // The caller owns the result and releases it with free; null means no memory.
    auto* stream = static_cast<uint32_t*>(malloc(size + 10));
    if (stream)
        memcpy(stream, scratch, size + 10);
    return stream;
}

// Parses text into scratch; the result of ParseFormula, with variables
// refused as code 9.
int ParseCoefficient(const char* text, uint32_t* scratch)
{
    ScratchSymbols symbols;
    // The limit stays 12 bytes below the buffer size, which leaves room for the 10 extra bytes
    // CopyStream reads. A positive result is the stream's size; zero or less is a failure.
    int size = ParseFormula(text, scratch, &symbols.list, IFS_SCRATCH_BYTES - 12);
    if (size > 0 && !symbols.list.IsEmpty())
        return -9;
    return size;
}

}  // namespace

// A critical section may be entered again by the thread that holds it, so a caller already holding
// it can call CompileIfsTransformation. Each entry needs its own UnlockIfsFormulas.
void LockIfsFormulas() { EnterCriticalSection(&FormulasLock()); }
void UnlockIfsFormulas() { LeaveCriticalSection(&FormulasLock()); }

// Every pointer must start null, because the destructor, SetText and CompileIfsTransformation free
// whatever they find.
IfsTransformation::IfsTransformation()
    : matrixTexts(), matrixTextSizes(), vectorTexts(), vectorTextSizes(), probabilityText(nullptr),
      probabilityTextSize(0), matrixStreams(), matrixStreamSizes(), vectorStreams(), vectorStreamSizes(),
      probabilityStream(nullptr), probabilityStreamSize(0)
{
}

IfsTransformation::~IfsTransformation()
{
    for (int i = 0; i < IFS_COEFFICIENTS; i++) {
        free(Text(i));
        free(Stream(i));
    }
}

char*& IfsTransformation::Text(int i)
{
    // Maps the flat coefficient number to its field: below IFS_MATRIX the matrix, then IFS_T1 as
    // vector element 0, and anything after the vector the probability. The index is not checked,
    // so callers keep it within 0..IFS_COEFFICIENTS - 1. TextSize, Stream and StreamSize split the
    // range the same way.
    return i < IFS_MATRIX ? matrixTexts[i] : i < IFS_T1 + IFS_VECTOR ? vectorTexts[i - IFS_T1] : probabilityText;
}

const char* IfsTransformation::Text(int i) const
{
    return const_cast<IfsTransformation*>(this)->Text(i);
}

int32_t& IfsTransformation::TextSize(int i)
{
    return i < IFS_MATRIX ? matrixTextSizes[i]
                          : i < IFS_T1 + IFS_VECTOR ? vectorTextSizes[i - IFS_T1] : probabilityTextSize;
}

uint32_t*& IfsTransformation::Stream(int i)
{
    return i < IFS_MATRIX ? matrixStreams[i] : i < IFS_T1 + IFS_VECTOR ? vectorStreams[i - IFS_T1] : probabilityStream;
}

int32_t& IfsTransformation::StreamSize(int i)
{
    return i < IFS_MATRIX ? matrixStreamSizes[i]
                          : i < IFS_T1 + IFS_VECTOR ? vectorStreamSizes[i - IFS_T1] : probabilityStreamSize;
}

void IfsTransformation::SetText(int i, const char* text)
{
    // The old text goes first, so text must not point to the string stored here. Empty or null
    // text leaves a null pointer and size 0. The compiled stream is not touched.
    free(Text(i));
    Text(i) = nullptr;
    TextSize(i) = 0;
    if (!text || !*text)
        return;
    // The recorded size includes 10 bytes of zeroed padding, terminator among them: "0.5" is
    // stored with size 13.
    size_t size = strlen(text) + 10;
    Text(i) = static_cast<char*>(calloc(size, 1));
    if (!Text(i))
        return;
    strcpy(Text(i), text);
    TextSize(i) = (int32_t)size;
}

IfsFormula::IfsFormula(const char* name) : text(nullptr)
{
    SetName(name);
}

IfsFormula::~IfsFormula()
{
    free(text);
    transformations.DeleteAllNodes();
}

int CompileIfsExpression(const char* formulaName, const char* elementDescription, const char* text,
                         uint32_t** stream, int32_t* size, int quiet)
{
    *stream = nullptr;
    *size = 0;
    // An empty coefficient is no error: the result is 0 with a null stream. 1 is returned for text
    // that does not parse, so a caller must test the stream as well as the result.
    if (!text || !*text)
        return 0;
    std::vector<uint32_t> scratch(IFS_SCRATCH_BYTES / 4);
    int n = ParseCoefficient(text, scratch.data());
    if (n <= 0) {
        if (!quiet) {
            char title[300];
            snprintf(title, sizeof title, "Formula %s: %s", formulaName, elementDescription);
            ReportParseError(title, text, n);
        }
        return 1;
    }
    *stream = CopyStream(scratch.data(), n);
    *size = *stream ? n + 10 : 0;
    return 0;
}

void CompileIfsTransformation(IfsTransformation* t, const char* formulaName, int quiet)
{
    // Held across the whole loop, so a thread that takes the lock does not meet a stream already
    // freed but not yet replaced.
    HeldLock held;
    for (int i = 0; i < IFS_COEFFICIENTS; i++) {
        // CompileIfsExpression overwrites the pointer without freeing it, so the old stream has to
        // go here. An element that fails ends with a null stream and the loop carries on with the
        // next.
        free(t->Stream(i));
        CompileIfsExpression(formulaName, IfsElementDescription[i], t->Text(i), &t->Stream(i), &t->StreamSize(i),
                             quiet);
    }
}

void SetIfsCoefficient(IfsTransformation* t, int i, const char* text)
{
    if (!t || i < 0 || i >= IFS_COEFFICIENTS)
        return;
    std::vector<uint32_t> scratch(IFS_SCRATCH_BYTES / 4);
    // Parsing uses local scratch memory and needs no lock; the lock is taken once the record
    // itself changes.
    int n = ParseCoefficient(text, scratch.data());
    HeldLock held;
    // The text is stored even when it does not parse, so the user's input is kept while the
    // previous stream stays in force.
    t->SetText(i, text);
    if (n <= 0) {
        ReportParseError("Parsing", text, n);
        return;
    }
    if (n > 2000)
        n = 2000;
    // Copied before the old stream is freed, so running out of memory leaves the old one in place.
    uint32_t* stream = CopyStream(scratch.data(), n);
    if (!stream)
        return;
    free(t->Stream(i));
    t->Stream(i) = stream;
    t->StreamSize(i) = n + 10;
}

IfsFormula* FindIfsFormula(const char* name)
{
    return static_cast<IfsFormula*>(g_IfsFormulas.FindNoCase(name));
}

IfsFormula* SelectIfsFormula(IfsFormula* formula, int index)
{
    // Null counts as position 0 and selects the first formula with the index kept. A formula that
    // is not in the list also falls back to the first, but with index 0.
    int position = formula ? g_IfsFormulas.IndexOf(formula) : 0;
    if (position < 0)
        index = 0;
    if (position <= 0)
        formula = static_cast<IfsFormula*>(g_IfsFormulas.GetHead());
    g_CurrentIfsFormula = formula;
    // With an empty list the current formula becomes null and the map index keeps its old value.
    if (!formula)
        return nullptr;
    int count = formula->transformations.Count();
    // index == count passes unchanged; others are clamped. With 5 maps, 7 becomes 4 and -1 becomes
    // 0, while 5 stays. With no maps, 3 becomes -1 and then 0.
    if (index != count) {
        index = index < 0 ? 0 : index > count - 1 ? count - 1 : index;
        if (index < 0)
            index = 0;
    }
    g_CurrentIfsTransformation = index;
    return formula;
}

namespace {

// Calls visit for every IFS fractal of every folder whose formula is name.
template <typename Visit>
void ForEachIfsFractalUsing(const char* name, Visit visit)
{
    for (ListNode* n = FolderList.GetHead(); n; n = n->next)
        for (ListNode* m = static_cast<FractalFolder*>(n)->fractals.GetHead(); m; m = m->next) {
            auto* f = static_cast<Fractal*>(m);
            // The null test picks out the IFS fractals and must come before Formula is read. Names
            // compare without regard to case, as in FindIfsFormula.
            if (TypeParameters<IFSParameters>(f) != nullptr &&
                _stricmp(TypeParameters<IFSParameters>(f)->Formula, name) == 0)
                visit(f);
        }
}

}  // namespace

std::vector<Fractal*> IfsFractalsUsing(const char* name)
{
    // The pointers still belong to their folders and hold only as long as those fractals exist.
    std::vector<Fractal*> fractals;
    ForEachIfsFractalUsing(name, [&](Fractal* f) { fractals.push_back(f); });
    return fractals;
}

bool RenameIfsFormula(IfsFormula* formula, const char* newName)
{
    // A name the files cannot hold is refused, not cut: the fractals that
    // name the formula would lose it on the way back.
    if (RefuseDefinitionName("IFS", formula->name, newName))
        return false;
    // The fractals are matched against this copy of the old name, before the formula itself is
    // renamed.
    char oldName[ListNode::NODE_NAME_SIZE];
    strcpy(oldName, formula->name);
    char wanted[ListNode::NODE_NAME_SIZE];
    snprintf(wanted, sizeof wanted, "%s", newName);
    ForEachIfsFractalUsing(oldName, [&](Fractal* f) {
        char* field = TypeParameters<IFSParameters>(f)->Formula;
        snprintf(field, 64, "%s", wanted);
    });
    HeldLock held;
    // The list keeps name order: take the formula out, rename it, put it back.
    bool listed = g_IfsFormulas.IndexOf(formula) >= 0;
    // While it is out of the list, the formula's own old name cannot count as a clash in
    // MakeUniqueName, and InsertSorted then places it by its new name. A formula that was not
    // listed is renamed but not added.
    if (listed)
        g_IfsFormulas.Remove(formula);
    char unique[ListNode::NODE_NAME_SIZE];
    g_IfsFormulas.MakeUniqueName(wanted, unique, false);
    formula->SetName(unique);
    if (listed)
        g_IfsFormulas.InsertSorted(formula, false);
    return true;
}
