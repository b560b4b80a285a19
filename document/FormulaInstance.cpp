// A transformation of a fractal: construction with a holder of its own,
// the lookup of its source and its release. Its texture users go through
// the document's texture seam, which the texture cache binds to its release
// and purge.
#include "document/FormulaInstance.h"

#include <windows.h>

#include "compiler/FormulaCompiler.h"
#include "document/FormulaSlot.h"
#include "document/Fractal.h"
#include "formulas/FormulaKind.h"
#include "formulas/FormulaLookup.h"

FormulaInstance::FormulaInstance(Fractal* ownerIn, const char* entry, const char* file)
    : owner(ownerIn), holder(new FormulaHolder(FK_TRANSFORMATION)), active(1)
{
    entryName[0] = fileName[0] = foundName[0] = 0;
    if (entry)
        lstrcpynA(entryName, entry, sizeof entryName);
    if (file)
        lstrcpynA(fileName, file, sizeof fileName);
}

FormulaInstance::~FormulaInstance()
{
    ReleaseTextures(owner, 0, holder);
    parameters.DeleteAllNodes();
    functions.DeleteAllNodes();
    delete holder;
}

void FormulaInstance::Lookup()
{
    int type = owner && owner->header && owner->header->Type >= 0 ? owner->header->Type : FT_ESCAPETIME;
    LookupFormula(owner, SlotFormulaSubKind(type), fileName, sizeof fileName, entryName, foundName, holder);
}

