// The help buttons of the parameter pages open the help of the formula in
// their slot; a slot without a formula (no transformation selected, no
// colouring chosen) says there is no help instead of opening anything.
#include <stdio.h>

#include "compiler/FormulaCompiler.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "formulas/FormulaKind.h"
#include "foundation/MessageBox.h"
#include "toolwindows/FormulaBrowser.h"
#include "toolwindows/FormulaCommands.h"
#include "toolwindows/FormulaSlots.h"

namespace {

struct HelpButton {
    int id, type, slot, kind;
    const char* missing;
};

const HelpButton kHelpButtons[] = {
#define HELP_BUTTON(id, type, slot, kind, missing) {id, type, slot, kind, missing},
#include "toolwindows/FormulaHelpButtonList.h"
#undef HELP_BUTTON
};

// The browser's mask of a slot: 1 transformation, 2 iteration, 4 inside
// or only colouring, 8 outside colouring.
int SlotMask(int slot)
{
    return 1 << slot;
}

void ShowSlotHelp(Fractal* fractal, const HelpButton& button)
{
    SlotContents contents;
    BrowserSlot names;
    const bool hasFormula = GetSlotContents(fractal, button.slot, &contents) && contents.holder != nullptr &&
                            contents.holder->compiler != nullptr &&
                            FindBrowserSlot(fractal, SlotMask(button.slot), 0, nullptr, &names);
    if (!hasFormula) {
        char text[80];
        snprintf(text, sizeof text, "Sorry, no help for this %s available.", button.missing);
        g_InfoBox.Show("Info", text);
        return;
    }
    g_FormulaSlotHooks.showFormulaHelp(contents.holder, button.kind, names.entryName, names.fileName);
}

}  // namespace

bool HandleFormulaHelpButton(int id)
{
    for (const HelpButton& button : kHelpButtons) {
        if (button.id != id)
            continue;
        Fractal* fractal = CurrentFractal();
        if (fractal != nullptr && fractal->header->Type == button.type)
            ShowSlotHelp(fractal, button);
        return true;
    }
    return false;
}
