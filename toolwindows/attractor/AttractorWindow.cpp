// The attractor parameter window: its page, whose tabs show the observer
// sliders, the lights and the formula slots, the colouring removal button
// and its row of the tool-window list.
#include "document/Fractal.h"
#include "document/FractalType.h"
#include "document/QuaternionParameters.h"
#include "document/Selection.h"
#include "document/TypeParameters.h"
#include "document/AttractorFormula.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/FormulaSlots.h"
#include "toolwindows/LightBindings.h"
#include "toolwindows/PageButtons.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/QuaternionAttractorLayouts.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"

// Its binding list (AttractorBindings.cpp).
extern const BindingList g_AttractorBindings;

namespace {

// The bound fields come from the binder; the observer sliders, the
// lights, the formula slots and the buttons the animation folders lock are
// shown here.
void AttractorTab(Fractal* f, int n)
{
    AttractorParameters* a = TypeParameters<AttractorParameters>(f);
    switch (n) {
    case 1:
        ResetObserverSliders(g_AttractorView.horizontal, g_AttractorView.vertical, g_AttractorView.rotation,
                             g_AttractorView.distance);
        break;
    case 2:
        ShowLightExtras(f);
        break;
    case 3:
        ReloadFormulaSlot(f, nullptr, 1);
        break;
    case 4:
        ShowSlotName(FT_ATTRACTOR, 2, a->colouring, "<no coloring formula assigned>");
        for (PControl* button : {g_AttractorColoring.selectColoring, g_AttractorColoring.removeColoring})
            EnableRow(button, !InAnimationFolder(f));
        ReloadFormulaSlot(f, a->colouring.holder, 2);
        break;
    default:
        break;
    }
}

// An attractor's colouring falls back to the default colouring formula.
bool PageButton(int id)
{
    if (id != AttractorColoringControls::removeColoringId)
        return false;
    Fractal* f = CurrentFractal();
    AttractorParameters* a = f != nullptr ? TypeParameters<AttractorParameters>(f) : nullptr;
    if (a != nullptr)
        RemoveColouringAndRecord(f, &a->colouring);
    return true;
}

}  // namespace

ParameterPage g_AttractorPage(WID_PARM_ATTRACTOR, &g_AttractorMain.tab, FT_ATTRACTOR, &AttractorTab);

const ParameterWindowRow g_AttractorWindow = {&g_AttractorPage, nullptr, &g_AttractorBindings, nullptr,
                                              AttractorMainControls::tabId, false, &PageButton};
