// Attractor formulas and their transformations: construction from a
// formula entry and deep copies.
#include "document/AttractorFormula.h"
#include <windows.h>
#include <string.h>
#include "compiler/FormulaCompiler.h"
#include "document/FormulaSlot.h"
#include "document/Fractal.h"
#include "formulas/FormulaLookup.h"

// Builds, copies and destroys the transformations of attractor formulas. A formula keeps its
// transformations in a list and deletes them with itself; each transformation in turn owns its
// FormulaHolder and two symbol lists, while parent and owner are plain pointers it does not free.
// A formula made from an entry gets one transformation, filled through LookupFormula, and
// CopyAttractorTransformations rebuilds a whole list node by node.
AttractorTransformation::AttractorTransformation(AttractorFormula* parentIn)
    : parent(parentIn), number(0), final(0), hidden(0), expanded(1), owner(nullptr), holder(nullptr)
{
    foundName[0] = entryName[0] = fileName[0] = 0;
}

AttractorTransformation::~AttractorTransformation()
{
    // The calculation and the search record its texture uses in slot 1.
    ReleaseTextures(owner, 1, holder);
    // Comes after ReleaseTextures, which is still handed the holder; deleting a null holder does
    // nothing.
    delete holder;
    parameters.DeleteAllNodes();
    functions.DeleteAllNodes();
}

AttractorFormula::AttractorFormula() : weight(1.0), colour(0), flags(0)
{
}

AttractorFormula::AttractorFormula(Fractal* owner, const char* fileName, const char* entryName)
    : weight(1.0), colour(0), flags(0)
{
    AttractorTransformation* t = new AttractorTransformation(this);
    t->owner = owner;
    // A null name becomes an empty one, and lstrcpynA cuts a longer name to 63 characters plus the
    // terminator.
    lstrcpynA(t->fileName, fileName ? fileName : "", sizeof t->fileName);
    lstrcpynA(t->entryName, entryName ? entryName : "", sizeof t->entryName);
    t->holder = new FormulaHolder(FK_ITERATION);
    LookupFormula(owner, SK_ATTRACTOR, t->fileName, sizeof t->fileName, t->entryName, t->foundName, t->holder);
    SetName(t->entryName);
    t->SetName(t->entryName);
    transformations.Append(t);
}

AttractorFormula::~AttractorFormula()
{
    transformations.DeleteAllNodes();
}

void CopyAttractorTransformations(const NodeList* source, AttractorFormula* formula, NodeList* destination)
{
    // The destination is emptied before the source is read, so the two must be different lists.
    destination->DeleteAllNodes();
    for (ListNode* n = source->GetHead(); n; n = n->next) {
        const AttractorTransformation* from = static_cast<const AttractorTransformation*>(n);
        AttractorTransformation* copy = new AttractorTransformation(formula);
        memcpy(copy->foundName, from->foundName, sizeof copy->foundName);
        memcpy(copy->entryName, from->entryName, sizeof copy->entryName);
        memcpy(copy->fileName, from->fileName, sizeof copy->fileName);
        copy->number = from->number;
        copy->final = from->final;
        copy->hidden = from->hidden;
        copy->expanded = from->expanded;
        // The copy keeps the source's fractal, and its destructor later passes that pointer to
        // ReleaseTextures.
        copy->owner = from->owner;
        // Each copy needs a holder of its own, since every transformation deletes its holder; a
        // shared one would be freed twice.
        copy->holder = new FormulaHolder(FK_ITERATION);
        CopyFormulaSource(copy->holder, from->holder, SK_ATTRACTOR);
        FormulaCompiler::copySymbols(&from->parameters, &copy->parameters, 1);
        FormulaCompiler::copyFuncParameters(&from->functions, &copy->functions);
        copy->SetName(from->name);
        destination->Append(copy);
    }
}
