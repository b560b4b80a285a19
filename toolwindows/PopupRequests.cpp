// The popup requests: the preset menus of the formula slots, the attractor's
// search menu and the view menu of an attractor window. The menus are
// built as item tables and shown through one tracking function, so the
// choice they lead to is the same whoever shows them.
#include <stdio.h>
#include <windows.h>

#include "document/FractalTask.h"
#include "compiler/FormulaSymbol.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/QuaternionParameters.h"
#include "document/Selection.h"
#include "document/AttractorFormula.h"
#include "document/TypeParameters.h"
#include "fractals/attractor/AttractorProgram.h"
#include "toolwindows/FormulaBrowser.h"
#include "toolwindows/ListRequests.h"
#include "toolwindows/QuaternionAttractorLayouts.h"
#include "toolwindows/RenderJobWindows.h"
#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/MenuPictures.h"
#include "ui/Toolkit.h"
#include "ui/ToolTipsHeld.h"

// HandlePopup turns a button id into a menu: the add-job menu, the attractor search menu or a
// formula slot's presets, while ShowAttractorViewMenu is entered separately with a screen point.
// The two attractor menus fill a MenuItem array on the stack, wait for the chosen id and act on
// it. The search choice becomes a mode stored in the fractal's task before the search starts; the
// view choice changes flags on the formulas and recalculates. Tracking and the preset menu both go
// through g_ListWindowHooks, so what is bound there decides how they appear.
SEAM_GLOBAL(ListWindowHooks, g_ListWindowHooks);

// TrackPopupMenu on the main frame, the chosen command returned.
int TrackSystemMenu(const MenuItem* items, int count, int x, int y)
{
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr)
        return 0;
    for (int i = 0; i < count; i++) {
        if (items[i].flags & MF_SEPARATOR)
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuA(menu, MF_STRING | items[i].flags, items[i].id, items[i].text);
        // Each pass appends one item, separators included, so the table index doubles as the menu
        // position.
        if (items[i].picture != nullptr)
            SetMenuPicture(menu, i, items[i].picture);
    }
    HWND owner = g_Toolkit.mainFrame != nullptr ? g_Toolkit.mainFrame->hwnd : nullptr;
    ToolTipsHeld hidden;
    // TPM_RETURNCMD makes the call wait and return the item's id, with x and y in screen
    // coordinates. A dismissed menu gives 0, so no choosable item may have id 0.
    int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, x, y, 0, owner, nullptr);
    DestroyMenu(menu);
    return chosen;
}

namespace {

// Parameters of a formula's transformations that the search may vary.
int CountVariables(const AttractorFormula* formula)
{
    int count = 0;
    for (ListNode* t = formula->transformations.GetHead(); t != nullptr; t = t->next)
        for (ListNode* p = static_cast<AttractorTransformation*>(t)->parameters.GetHead(); p != nullptr; p = p->next)
            if (static_cast<FormulaSymbol*>(p)->randomizable)
                count++;
    return count;
}

}  // namespace

int TrackPopupItems(const MenuItem* items, int count, int x, int y)
{
    return g_ListWindowHooks.trackMenu(items, count, x, y);
}

// The low byte tells the scope, 2 for the current formula and 0 for all formulas; the next byte
// holds the variable count, with 0 for all and 0xFF for keep. Item 103, "10 Vars" of the current
// formula, gives 0xA02. Other ids, including the 0 of a dismissed menu, give -1.
int AttractorSearchMode(int item)
{
    switch (item) {
    case 101: return 2;
    case 102: return 0x502;
    case 103: return 0xA02;
    case 104: return 0xFF02;
    case 201: return 0;
    case 202: return 0x500;
    case 203: return 0xA00;
    case 204: return 0xFF00;
    default: return -1;
    }
}

void ShowAttractorVariablesMenu(Fractal* fractal, const RECT* button)
{
    AttractorParameters* block = TypeParameters<AttractorParameters>(fractal);
    if (block == nullptr)
        return;
    // current stays 0 when the current formula is not in the list; its variables are also part of
    // all.
    int all = 0, current = 0;
    for (ListNode* n = block->formulas.GetHead(); n != nullptr; n = n->next) {
        int count = CountVariables(static_cast<AttractorFormula*>(n));
        all += count;
        if (n == block->currentFormula)
            current = count;
    }
    // Two full groups of five and the separator take 11 entries; a longer group needs a larger
    // array.
    MenuItem items[12];
    int n = 0;
    auto group = [&](const char* title, int base, int variables) {
        if (variables > 0) {
            items[n++] = {0, title, MF_GRAYED};
            items[n++] = {base + 2, "  5 Vars", 0};
            items[n++] = {base + 3, "  10 Vars", 0};
            items[n++] = {base + 1, "  All Vars", 0};
            items[n++] = {base + 4, "  Keep", 0};
        } else {
            // With nothing to vary, the title itself becomes the "Keep" choice: for base 100 it
            // returns 104, mode 0xFF02.
            items[n++] = {base + 4, title, 0};
        }
    };
    group("Current Formula", 100, current);
    items[n++] = {0, nullptr, MF_SEPARATOR};
    group("All Formulas", 200, all);
    int chosen = TrackPopupItems(items, n, button != nullptr ? button->left : 0, button != nullptr ? button->bottom : 0);
    int mode = AttractorSearchMode(chosen);
    if (mode < 0 || fractal->task == nullptr)
        return;
    // StartSearch is not passed the mode, so it is put in the task first.
    fractal->task->commandArgument = mode;
    fractal->StartSearch(1);
}

void ShowAttractorViewMenu(Fractal* fractal, int screenX, int screenY)
{
    AttractorParameters* block = TypeParameters<AttractorParameters>(fractal);
    if (block == nullptr)
        return;
    enum { MOST_FORMULAS = 64 };
    MenuItem items[MOST_FORMULAS + 3];
    // The items point into these buffers, so they must live until tracking returns.
    char texts[MOST_FORMULAS][80];
    int n = 0;
    items[n++] = {100, "Show Attractor", 0};
    items[n++] = {101, "Show Constructors", 0};
    items[n++] = {0, nullptr, MF_SEPARATOR};
    int index = 0;
    for (ListNode* f = block->formulas.GetHead(); f != nullptr && index < MOST_FORMULAS; f = f->next, index++) {
        AttractorFormula* formula = static_cast<AttractorFormula*>(f);
        const AttractorTransformation* first = static_cast<AttractorTransformation*>(formula->transformations.GetHead());
        snprintf(texts[index], sizeof texts[index], "%d. %s", index + 1,
                 first != nullptr ? first->entryName : formula->name);
        // The id counts from 0 and the label from 1: the third formula reads "3. ..." and returns
        // 1002.
        items[n++] = {1000 + index, texts[index],
                      (unsigned)((formula->flags & ATTRACTOR_SHOW_CONSTRUCTOR) ? MF_CHECKED : 0)};
    }
    int chosen = TrackPopupItems(items, n, screenX, screenY);
    if (chosen == 0)
        return;
    index = 0;
    // This walk has no limit of 64, so "Show Attractor" and "Show Constructors" also reach
    // formulas the menu did not list. A single choice is matched by position, which relies on the
    // list order staying as it was when the menu was built.
    for (ListNode* f = block->formulas.GetHead(); f != nullptr; f = f->next, index++) {
        AttractorFormula* formula = static_cast<AttractorFormula*>(f);
        if (chosen == 100)
            formula->flags &= ~ATTRACTOR_SHOW_CONSTRUCTOR;
        else if (chosen == 101)
            formula->flags |= ATTRACTOR_SHOW_CONSTRUCTOR;
        else if (chosen == 1000 + index)
            formula->flags ^= ATTRACTOR_SHOW_CONSTRUCTOR;
    }
    fractal->Recalculate();
}

void HandlePopup(int id, HWND buttonWindow)
{
    Fractal* fractal = CurrentFractal();
    // Handled before the null check because adding a job needs no current fractal.
    if (id == 2702) {
        ShowAddJobMenu();
        return;
    }
    if (fractal == nullptr)
        return;
    if (id == AttractorFormulaControls::searchId) {
        // The menu opens at the button's lower left corner.
        RECT button = {0, 0, 0, 0};
        if (PControl* control = g_AttractorFormula.search)
            GetWindowRect(control->hwnd, &button);
        ShowAttractorVariablesMenu(fractal, &button);
        return;
    }
    // The slot buttons' preset menus.
    const SlotButton* button = FindSlotButton(id);
    // Presets are offered only when the button belongs to the current fractal's type.
    if (button != nullptr && fractal->header->Type == button->type)
        g_ListWindowHooks.showPresetMenu(buttonWindow, button->type, button->mask, button->mode, nullptr, nullptr);
}
