// The formula-slot buttons of the parameter pages open the formula browser
// on their slot: its library, its current file and entry (the entry then
// shows in the middle of the tree) and, for attractors, what a choice does.
// The preset menu's "Browse..." opens the browser through the same slot.
#include "document/FormulaInstance.h"
#include "document/DocumentSettings.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/QuaternionParameters.h"
#include "document/Selection.h"
#include "document/AttractorFormula.h"
#include "document/TypeParameters.h"
#include "toolwindows/FormulaBrowser.h"
#include "toolwindows/FormulaSlots.h"

namespace {

// Turns a button id, or a mask and mode, into an opened browser. HandleFormulaBrowserButton looks
// the id up in this table and checks its type against the current fractal's; OpenBrowserOnSlot
// then has FindBrowserSlot fill a BrowserSlot and opens the popup only if that succeeds. The slot
// is looked up afresh on each call, so no state is kept here.
const SlotButton kSlotButtons[] = {
#define SLOT_BUTTON(id, type, mask, mode) {id, type, mask, mode},
#include "toolwindows/FormulaSlotButtonList.h"
#undef SLOT_BUTTON
};

}  // namespace

const SlotButton* FindSlotButton(int id)
{
    for (const SlotButton& button : kSlotButtons)
        if (button.id == id)
            return &button;
    return nullptr;
}

// The name pointers put into browse are borrowed from the slot, instance or transformation, so
// they must be used before its names change. After a false result browse may be partly filled and
// must not be used.
bool FindBrowserSlot(Fractal* fractal, int mask, int mode, AttractorTransformation* row, BrowserSlot* browse)
{
    if (fractal == nullptr)
        return false;
    *browse = BrowserSlot();
    // Every mask other than 1 and 2 counts as colouring here; those other than 4 and 8 are refused
    // further down.
    browse->formulaKind = mask == 1 ? BROWSE_TRANSFORMATION : mask == 2 ? BROWSE_ITERATION : BROWSE_COLOURING;
    const FormulaSlot* slot = nullptr;
    const FormulaInstance* instance = nullptr;
    AttractorParameters* a = TypeParameters<AttractorParameters>(fractal);
    if (mask == 2 && a != nullptr) {
        // An attractor formula iterates a list of transformations: the
        // browser shows the one in view and adds or replaces one there.
        AttractorTransformation* shown = row;
        // Without a row the first transformation supplies the names to show, but it does not
        // become the target.
        if (shown == nullptr && a->currentFormula != nullptr)
            shown = static_cast<AttractorTransformation*>(a->currentFormula->transformations.GetHead());
        if (shown != nullptr) {
            browse->fileName = shown->fileName;
            browse->entryName = shown->entryName;
        }
        browse->action = mode == 2 ? BROWSE_INSERT_AFTER : mode == 3 ? BROWSE_REPLACE : BROWSE_NEW_FORMULA;
        if (row != nullptr) {
            browse->target = row;
            browse->targetList = row->parent != nullptr ? &row->parent->transformations : nullptr;
        }
        // Inserting after and replacing need a row: mode 3 without one returns false although
        // names and action are set, while mode 1 returns true.
        return mode != 2 && mode != 3 ? true : row != nullptr;
    }
    if (mask == 1) {
        if (!KindOf(fractal).transformations)
            return false;
        EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(fractal);
        instance = e != nullptr ? e->selectedTransformation : SelectedQuaternionTransformation(fractal);
    } else if (mask == 2 || mask == 4 || mask == 8) {
        slot = FormulaSlotAt(fractal, mask == 2 ? FS_ITERATION : mask == 4 ? FS_INSIDE : FS_OUTSIDE);
        if (slot == nullptr)
            return false;
        browse->colouringSide = mask == 8 ? 1 : 0;
    } else {
        return false;
    }
    // With no transformation selected both pointers are null; the names keep their defaults and
    // the slot still counts, since ChooseTarget makes a new instance anyway.
    if (slot != nullptr) {
        browse->fileName = slot->fileName;
        browse->entryName = slot->entryName;
    } else if (instance != nullptr) {
        browse->fileName = instance->fileName;
        browse->entryName = instance->entryName;
    }
    return true;
}

bool OpenBrowserOnSlot(Fractal* fractal, int mask, int mode, AttractorTransformation* row)
{
    BrowserSlot browse;
    if (!FindBrowserSlot(fractal, mask, mode, row, &browse))
        return false;
    g_FormulaBrowser.Open(fractal, browse.fileName, browse.entryName, browse.colouringSide, browse.formulaKind,
                          browse.action, browse.targetList, browse.target);
    return true;
}

bool HandleFormulaBrowserButton(int id)
{
    const SlotButton* button = FindSlotButton(id);
    if (button == nullptr)
        return false;
    Fractal* fractal = CurrentFractal();
    // No row is passed, so for an attractor's iteration formula modes 2 and 3 open nothing.
    if (fractal != nullptr && fractal->header->Type == button->type)
        OpenBrowserOnSlot(fractal, button->mask, button->mode, nullptr);
    // True says that the id is a slot button, even when nothing was opened.
    return true;
}
