// Formula slots of the formula-driven blocks: finding and compiling their
// formulas, and copying them for a new owner. A copy never shares a
// compiled formula: every holder compiles its own copy of the source.
#include "document/FormulaSlot.h"
#include <windows.h>
#include <stdlib.h>
#include <string.h>
#include "compiler/FormulaCompiler.h"
#include "document/AttractorFormula.h"
#include "document/FormulaInstance.h"
#include "document/Fractal.h"
#include "document/FractalKinds.h"
#include "formulas/FormulaLookup.h"

// Finds, compiles, copies and releases the formulas held in slots and transformation lists. A
// lookup puts source text into a holder, CompileHolder compiles it, and the holder's word records
// the outcome. The compiled tables can be dropped and made again on demand: ReleaseCompileTables
// notes the sub kind in releasedSubKind, and CompileTables compiles with it and clears the note.
// Copies take over names, stored values and source text, then compile for themselves.
SEAM_SLOT(g_ReleaseTextureUser);

void ReleaseTextures(Fractal* owner, int slot, const void* holder)
{
    g_ReleaseTextureUser(owner, slot, holder);
}

namespace {

// The target must hold 64 bytes, as the slot's name arrays do; lstrcpynA counts the terminator, so
// at most 63 characters are kept. A null source leaves an empty name.
void CopyName(char* target, const char* source)
{
    target[0] = 0;
    if (source)
        lstrcpynA(target, source, 64);
}

}  // namespace

// The holder must have a compiler and source text; the callers here test the text first. The
// results are freed after success and failure alike.
int CompileHolder(FormulaHolder* holder, Fractal* fractal, const char* name, int subKind)
{
    bool ok = holder->compiler->compile(holder->text, 0, -128, nullptr, nullptr, fractal, name, subKind,
                                        nullptr, false, false);
    holder->compiler->freeResults();
    return ok ? 1 : 0;
}

void ReleaseCompileTables(FormulaHolder* holder, int subKind)
{
    // Only a source that compiled well can give the same tables again, so a failed or empty holder
    // is left untouched.
    if (!holder || holder->word != 1 || !holder->text || !holder->compiler)
        return;
    FormulaCompiler* c = holder->compiler;
    c->freeResults();
    c->freeWorkBuffers();
    c->freeExpressionBuffers();
    DeleteAllNodes(&c->symbols);
    DeleteAllNodes(&c->funcParameters);
    DeleteAllNodes(&c->savedSymbols);
    DeleteAllNodes(&c->savedSignatures);
    // The code is made again by the compiler's reset. The data block and
    // the small work blocks stay: the data block holds the formula's
    // predefined arrays, which are given back through it.
    c->freeCode();
    // word stays 1, so the holder still counts as compiled; this field alone tells CompileTables
    // that the tables are gone.
    holder->releasedSubKind = subKind;
}

FormulaCompiler* CompileTables(FormulaHolder* holder, Fractal* fractal)
{
    if (!holder)
        return nullptr;
    FormulaCompiler* c = holder->compiler;
    // A negative value means nothing was released, and the compiler is returned as it stands.
    if (holder->releasedSubKind < 0 || !c)
        return c;
    const int subKind = holder->releasedSubKind;
    // Cleared before the return below too, so a holder that has gained new tables is not compiled
    // again by a later call.
    holder->releasedSubKind = -1;
    // A compile since the release (a formula assigned) made tables of its own.
    if (c->symbols.GetHead() || !holder->text)
        return c;
    // Works on a local copy, since c->name belongs to the very compiler that is about to run and
    // could be rewritten during the compile.
    char name[sizeof c->name];
    lstrcpynA(name, c->name, sizeof name);
    holder->word = CompileHolder(holder, fractal, name[0] ? name : nullptr, subKind);
    return c;
}

void ReleaseFormulaTables(Fractal* fractal)
{
    if (!fractal || !fractal->header)
        return;
    const int subKind = SlotFormulaSubKind(fractal->header->Type);
    // A type may lack some of these places; FormulaSlotAt then gives null and the place is
    // skipped.
    for (int place : {FS_ITERATION, FS_INSIDE, FS_OUTSIDE})
        if (FormulaSlot* slot = FormulaSlotAt(fractal, place))
            ReleaseCompileTables(slot->holder, subKind);
    if (NodeList* transformations = TransformationList(fractal))
        for (ListNode* n = transformations->GetHead(); n; n = n->next)
            ReleaseCompileTables(static_cast<FormulaInstance*>(n)->holder, subKind);
    // Attractor maps nest one level deeper: each map has its own list of transformations, and
    // every one of those has a holder.
    if (NodeList* maps = FormulaMapList(fractal))
        for (ListNode* m = maps->GetHead(); m; m = m->next)
            for (ListNode* t = static_cast<AttractorFormula*>(m)->transformations.GetHead(); t; t = t->next)
                ReleaseCompileTables(static_cast<AttractorTransformation*>(t)->holder, subKind);
}

void FormulaSlot::SetNames(const char* file, const char* entry, const char* found)
{
    CopyName(fileName, file);
    CopyName(entryName, entry);
    CopyName(foundName, found);
}

void FormulaSlot::CopyFrom(const FormulaSlot& other, int kind, int subKind)
{
    memcpy(fileName, other.fileName, sizeof fileName);
    memcpy(entryName, other.entryName, sizeof entryName);
    memcpy(foundName, other.foundName, sizeof foundName);
    FormulaCompiler::copySymbols(&other.parameters, &parameters, 1);
    FormulaCompiler::copyFuncParameters(&other.functions, &functions);
    // The pointer is overwritten without a delete, so the slot must not own a holder yet, as in a
    // freshly constructed block.
    holder = new FormulaHolder(kind);
    CopyFormulaSource(holder, other.holder, subKind);
}

void FormulaSlot::Release()
{
    delete holder;
    // Nulled so that a second Release deletes nothing.
    holder = nullptr;
    parameters.DeleteAllNodes();
    functions.DeleteAllNodes();
}

void FormulaSlot::Clear()
{
    parameters.DeleteAllNodes();
    functions.DeleteAllNodes();
    if (holder)
        holder->SetSource(nullptr);
}

// Mapping is the index into this list, so the order is fixed: 2 is Sqr, 3 is Sqrt and 9 is ArcTan.
const char* const g_TransferNames[] = {"None", "Linear", "Sqr", "Sqrt", "Cube", "CubeRoot",
                                       "Exp",  "Log",    "Sin", "ArcTan", nullptr};

void ColouringSettings::SetDefaults(int mapping)
{
    Density = 1.0;
    Accel = 1.0;
    Smooth = 0.0;
    Offset = 0.0;
    Mapping = mapping;
    WrapAround = 1;
    // Solid pixels start black. The fourth byte is zeroed as well; the opacity that
    // SolidOpacitiesOf reports comes from SolidOpacity.
    memset(SolidColor, 0, sizeof SolidColor);
    SolidOpacity = 255;
}

void LookupAndCompile(FormulaSlot& slot, Fractal* owner, int fractalType, int kind, int subKind)
{
    LookupFormula(owner, SlotFormulaSubKind(fractalType), slot.fileName, sizeof slot.fileName, slot.entryName, slot.foundName,
                  slot.holder);
    // A holder that has compiled well is skipped, as is one the lookup left without text. After a
    // failed compile word is 0 again, so a later call retries.
    if (slot.holder->word == 0 && slot.holder->text) {
        // The kind has to be set before the compile, which works for whatever kind the compiler
        // holds.
        slot.holder->compiler->setKind(kind);
        slot.holder->word = CompileHolder(slot.holder, owner, slot.foundName, subKind);
    }
}

int SlotFormulaSubKind(int fractalType)
{
    const FractalKind& kind = KindOf(fractalType);
    return kind.formulaSlots ? kind.formulaSubKind : SK_NONE;
}

void CopyFormulaSource(FormulaHolder* holder, const FormulaHolder* source, int subKind)
{
    // Source and result are cleared first, so a null or empty source leaves the holder empty and
    // marked as not compiled.
    holder->SetSource(nullptr);
    holder->word = 0;
    if (!source || !source->text)
        return;
    holder->SetSource(source->text);
    // Compiled without a fractal or a name. The kind is not set here either: callers create the
    // holder with the right one.
    holder->word = CompileHolder(holder, nullptr, nullptr, subKind);
}

void CopyFormulaInstanceList(Fractal* owner, const NodeList* source, NodeList* destination)
{
    // Emptied first, so source and destination must be different lists.
    destination->DeleteAllNodes();
    for (ListNode* n = source->GetHead(); n; n = n->next) {
        const FormulaInstance* from = static_cast<const FormulaInstance*>(n);
        FormulaInstance* copy = new FormulaInstance(owner, from->entryName, from->fileName);
        delete copy->holder;
        copy->holder = new FormulaHolder(FK_TRANSFORMATION);
        // The sub kind follows the new owner's type, not the source's. An owner may be null, which
        // looks up type -1, but one that is given must have a header.
        CopyFormulaSource(copy->holder, from->holder, KindOf(owner ? owner->header->Type : -1).formulaSubKind);
        FormulaCompiler::copySymbols(&from->parameters, &copy->parameters, 1);
        FormulaCompiler::copyFuncParameters(&from->functions, &copy->functions);
        copy->SetName(from->name);
        destination->Append(copy);
    }
}
